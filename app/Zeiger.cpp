/*
 * Keeps a table from number to cursor, filled by name from the built-in images and read back by
 * number.
 */
#include "app/Zeiger.h"

#include <QHash>
#include <QPixmap>

namespace {

struct ZeigerBild {
    const char* resourceName;
    const char* file;
    int hotX;
    int hotY;
};

// The hot spot is the palm's centre for the hand and the tip for the pipette.
constexpr ZeigerBild zeigerBilder[] = {
    { "HAND", ":/cursors/hand.png", 16, 16 },
    { "PIPETTE", ":/cursors/pipette.png", 1, 30 },
};

// Created at the first call, not during static initialisation.
QHash<int, QCursor>& registrierteZeiger()
{
    static QHash<int, QCursor> zeiger;
    return zeiger;
}

} // namespace

// Registering a number again replaces its cursor; an unknown name changes nothing, so a new number
// still yields the arrow.
void ZeigerRegistrieren(int nummer, const QString& resourceName)
{
    for (const ZeigerBild& bild : zeigerBilder) {
        if (resourceName == QLatin1String(bild.resourceName)) {
            registrierteZeiger().insert(
                nummer, QCursor(QPixmap(QString::fromLatin1(bild.file)), bild.hotX, bild.hotY));
            return;
        }
    }
}

QCursor Zeiger(int nummer)
{
    return registrierteZeiger().value(nummer, QCursor(Qt::ArrowCursor));
}
