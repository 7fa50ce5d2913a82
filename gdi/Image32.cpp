#include "gdi/Image32.h"

#include "gdi/DeviceDisplay.h"

#include <QPainter>
#include <QPaintEvent>
#include <algorithm>

namespace gdi {

TImage32::TImage32(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TBitmapLayer* TImage32::LayerHinzufuegen()
{
    m_layers.push_back(std::make_unique<TBitmapLayer>());
    return m_layers.back().get();
}

void TImage32::LayerEntfernen(TBitmapLayer* layer)
{
    std::erase_if(m_layers, [layer](const auto& own) { return own.get() == layer; });
    update();
}

void TImage32::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const qreal ratio = devicePixelRatioF();
    drawDevicePixels(painter, event->rect(), Bitmap.image(), ratio);
    for (const auto& layer : m_layers) {
        if (layer->Visible)
            drawDevicePixels(painter, event->rect(), layer->Bitmap.image(), ratio,
                             layer->Location / ratio);
    }
}

} // namespace gdi
