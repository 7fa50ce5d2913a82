#pragma once

#include "gdi/Bitmap.h"

#include <QImage>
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

// A picture laid over an image view at a floating-point place, at scale 1,
// with its own bitmap.
class TBitmapLayer {
public:
    bool Visible = true;
    QPointF Location;
    TBitmap32 Bitmap;
};

enum TScaleMode { smNormal, smScale };
enum TBitmapAlign { baTopLeft, baCustom };

// An image view: shows its bitmap enlarged by Scale (in smScale) at a free
// offset (in baCustom), nearest neighbour, then its visible layers. Sizes and
// offsets are in device pixels. Only the part that needs repainting is drawn.
class TImage32 : public QWidget {
    Q_OBJECT
public:
    explicit TImage32(QWidget* parent = nullptr);

    TBitmap32 Bitmap;

    float Scale() const
    {
        return m_scale;
    }
    void setScale(float scale);
    TScaleMode ScaleMode() const
    {
        return m_scaleMode;
    }
    void setScaleMode(TScaleMode mode);
    TBitmapAlign BitmapAlign() const
    {
        return m_align;
    }
    void setBitmapAlign(TBitmapAlign align);
    float OffsetHorz() const
    {
        return m_offsetHorz;
    }
    float OffsetVert() const
    {
        return m_offsetVert;
    }
    void setOffsets(float horz, float vert);

    // The view's size in device pixels.
    int deviceWidth() const;
    int deviceHeight() const;

    // Adds a layer; the view owns it.
    TBitmapLayer* LayerHinzufuegen();
    // Removes and frees a layer of this view.
    void LayerEntfernen(TBitmapLayer* layer);
    const std::vector<std::unique_ptr<TBitmapLayer>>& Layers() const
    {
        return m_layers;
    }
    // Repaints the device-pixel rectangle (after a layer or the bitmap changed).
    void changed(const QRectF& deviceArea);

signals:
    // Pointer events at device pixels of the view.
    void mouseDown(
        Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y);
    void mouseMove(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y);
    void mouseUp(
        Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    float effectiveScale() const
    {
        return m_scaleMode == smScale ? m_scale : 1.0f;
    }
    QPointF effectiveOffset() const;
    // Fills the tile with what the view shows at the device rectangle.
    void fillTile(const QRect& device);

    float m_scale = 1.0f;
    TScaleMode m_scaleMode = smNormal;
    TBitmapAlign m_align = baTopLeft;
    float m_offsetHorz = 0.0f;
    float m_offsetVert = 0.0f;
    std::vector<std::unique_ptr<TBitmapLayer>> m_layers;
    QImage m_tile; // reused between paints
};

} // namespace gdi
