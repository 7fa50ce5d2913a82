#pragma once

#include "gdi/Canvas.h"
#include "surface/ShiftState.h"

#include <QWidget>

// The picture control of the drawing surface: shows a bitmap from the top-left
// corner, one picture pixel on one device pixel, and reports pointer events
// in picture pixels.
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(gdi::Canvas& canvas, QWidget* parent = nullptr);

    gdi::Canvas& Canvas()
    {
        return m_canvas;
    }
    // Repaints exactly the rectangles the canvas changed since the last call.
    void showChanges();
    // Repaints everything, after the bitmap was replaced.
    void showAll();

    // The picture pixel under a logical widget position.
    QPoint picturePoint(const QPointF& logical) const;

signals:
    void mouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void mouseMove(TShiftState shift, int x, int y);
    void mouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    gdi::Canvas& m_canvas;
};
