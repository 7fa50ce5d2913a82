#pragma once

#include "gdi/Canvas.h"
#include "surface/ShiftState.h"

#include <QWidget>

#include <future>
#include <optional>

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
    // Starts copying the picture, on other threads, into the image the
    // window's next paint draws into, at this control's place in it, while
    // the window is being shown; that paint then finds it there. The image
    // must be the one Qt paints this control into, at the window's size, so
    // that Qt has no reason to make it anew before that paint.
    void prefill(QImage& backBuffer);
    // Waits for a copy started by prefill and forgets it: before anything
    // else may write into that image or let it go.
    void dropPrefill();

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
    // The area of this control whose picture the window's image holds
    // already, from a copy prefill started; empty when there is none.
    QRect prefilledArea();

    gdi::Canvas& m_canvas;
    // The copy prefill started: done once the image holds the picture.
    struct Prefill {
        std::future<void> done;
        const QImage* into = nullptr;
        const uchar* bits = nullptr; // the image's memory then
        gdi::Bitmap picture;
        QRect area; // of this control, copied
    };
    std::optional<Prefill> m_prefill;
};
