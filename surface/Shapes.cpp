// Rubber band and committed drawing of the shape tools.
#include "drawing/DrawingState.h"
#include "drawing/ToolTable.h"
#include "surface/ScreenForm.h"
#include "surface/ShapeGeometry.h"

namespace {

void line(gdi::Canvas& canvas, gdi::Point from, gdi::Point to)
{
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

} // namespace

// Feedback and committed drawing share this geometry; the caller has to set pen, brush and raster
// operation first. A tool without a table entry draws nothing.
void TScreenForm::drawShapeOutline()
{
    const ToolProperties* tool = toolProperties(m_drawing.Werkzeug);
    if (!tool)
        return;
    // The drag may run in any direction: anchor (10, 5) and pointer (4, 9) give Left 4, Top 5,
    // Right 11, Bottom 10, the far sides being exclusive.
    const gdi::Rect r = RechteckNormieren(AktX, AktY, StartX, StartY);
    switch (tool->outline) {
    case ShapeOutline::Line:
        line(pictureCanvas, { StartX, StartY }, { AktX, AktY });
        break;
    case ShapeOutline::Rectangle:
        pictureCanvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        break;
    case ShapeOutline::Arrow:
        PfeilZeichnen(StartX, StartY, AktX, AktY, true);
        break;
    case ShapeOutline::DoubleArrow:
        DoppelpfeilZeichnen(StartX, StartY, AktX, AktY);
        break;
    case ShapeOutline::Ellipse:
        pictureCanvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
        break;
    case ShapeOutline::AreaBand:
        // The third line inverts the anchor pixel once more, so that it ends
        // up inverted once like every other pixel of the band.
        line(pictureCanvas, { StartX, StartY }, { AktX, StartY });
        line(pictureCanvas, { StartX, StartY }, { StartX, AktY });
        line(pictureCanvas, { StartX, StartY }, { StartX + 1, StartY });
        break;
    case ShapeOutline::None:
        break;
    }
}

// Inverts pixels, so a second call with the same points, tool and width takes the band off again;
// changing one of them in between would leave traces. The width matters because it sets the length
// of an arrowhead's legs.
void TScreenForm::GummibandZeichnen()
{
    if (StartX < 0 || StartY < 0 || AktX < 0 || AktY < 0 || !drawFeedback)
        return;
    // Filled shapes show their outline while they are dragged.
    pictureCanvas.setPen(0, 1);
    pictureCanvas.setRasterOp(gdi::R2_NOT);
    pictureCanvas.setBrush(gdi::BrushStyle::Hollow);
    drawShapeOutline();
}

// The pen is set first because the rubber band leaves its one-pixel inverting pen in the canvas.
void TScreenForm::drawShape()
{
    StiftEinstellen();
    const ToolProperties* tool = toolProperties(m_drawing.Werkzeug);
    if (tool && tool->filled)
        FuellungEinstellen();
    drawShapeOutline();
}

void TScreenForm::PfeilZeichnen(int x1, int y1, int x2, int y2, bool withShaft)
{
    const gdi::Point tip { x2, y2 };
    if (withShaft)
        line(pictureCanvas, { x1, y1 }, tip);
    const ArrowHead head = arrowHead({ x1, y1 }, tip, m_drawing.Strichdicke);
    line(pictureCanvas, tip, head.firstLeg);
    line(pictureCanvas, tip, head.secondLeg);
}

// The second head comes without a shaft: under the rubber band's inverting pen, a second pass over
// the shaft would turn it back.
void TScreenForm::DoppelpfeilZeichnen(int x1, int y1, int x2, int y2)
{
    PfeilZeichnen(x1, y1, x2, y2, true);
    PfeilZeichnen(x2, y2, x1, y1, false);
}
