/*
 * Keeps cursors by number in one shared hash: registerPointerShape() fills it from the image table
 * and pointerShape() reads it, so registration has to come before the first lookup that expects
 * the shape.
 */
#include "app/PointerShapes.h"

#include <QHash>
#include <QPixmap>

namespace {

struct ShapeImage {
    const char* resourceName;
    const char* file;
    int hotX;
    int hotY;
};

// The hot spot is the palm's centre for the hand and the tip for the pipette.
constexpr ShapeImage shapeImages[] = {
    { "HAND", ":/cursors/hand.png", 16, 16 },
    { "PIPETTE", ":/cursors/pipette.png", 1, 30 },
};

QHash<int, QCursor>& registeredShapes()
{
    static QHash<int, QCursor> shapes;
    return shapes;
}

} // namespace

void registerPointerShape(int number, const QString& resourceName)
{
    for (const ShapeImage& image : shapeImages) {
        if (resourceName == QLatin1String(image.resourceName)) {
            // Registering a number again replaces its cursor; a resource name missing from the
            // table leaves the hash unchanged.
            registeredShapes().insert(
                number, QCursor(QPixmap(QString::fromLatin1(image.file)), image.hotX, image.hotY));
            return;
        }
    }
}

QCursor pointerShape(int number)
{
    return registeredShapes().value(number, QCursor(Qt::ArrowCursor));
}
