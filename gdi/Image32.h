#pragma once

#include "gdi/Bitmap.h"

#include <QPointF>
#include <QWidget>
#include <memory>
#include <vector>

namespace gdi {

// The bitmap of an image view.
class TBitmap32 : public Bitmap {
public:
    TBitmap32() = default;
    TBitmap32& operator=(const Bitmap& other)
    {
        Bitmap::operator=(other);
        return *this;
    }
};

// A picture laid over an image view at a floating-point place, with its own bitmap.
class TBitmapLayer {
public:
    bool Visible = true;
    QPointF Location;
    TBitmap32 Bitmap;
};

// An image view: shows its bitmap from the top-left corner in device pixels,
// then its visible layers above it.
class TImage32 : public QWidget {
    Q_OBJECT
public:
    explicit TImage32(QWidget* parent = nullptr);

    TBitmap32 Bitmap;

    // Adds a layer; the view owns it.
    TBitmapLayer* LayerHinzufuegen();
    // Removes and frees a layer of this view.
    void LayerEntfernen(TBitmapLayer* layer);
    const std::vector<std::unique_ptr<TBitmapLayer>>& Layers() const { return m_layers; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::unique_ptr<TBitmapLayer>> m_layers;
};

} // namespace gdi
