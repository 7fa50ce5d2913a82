// The memory of a drawing pass. Its pictures share their unchanged pixels:
// random gestures on the surface, checked against full copies taken wherever
// the pass copies a picture, show that the captured picture and the zoom
// view's never change, the undo picture is the drawing as it was before the
// last press, and the output picture is the drawing (or its area) as it was
// when the output was made. Fertig lets go of the pictures only the shown surface
// needs; the window and its back buffer stay for the next pass.
#include "FormFixture.h"
#include "drawing/DrawingState.h"
#include "drawing/DrawingTables.h"

#include <QBackingStore>
#include <QCoreApplication>

#include <random>
#include <string>

namespace {

class PassMemory : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        screenPicture = knownPicture(3 * gdi::Bitmap::TileSize + 40, 2 * gdi::Bitmap::TileSize + 20);
        showPalette();
    }
};

TEST_F(PassMemory, UndoOutputAndCaptureHoldWhatFullCopiesWould)
{
    const int tools[]
        = { Tool::Pen, Tool::Eraser, Tool::Line, Tool::Rectangle, Tool::Arrow, Tool::CheckMark, Tool::Cross,
              Tool::DoubleArrow, Tool::Ellipse, Tool::FilledRectangle, Tool::FilledEllipse, Tool::Area };
    const int colours[] = { 1, 2, 3, 4, 11, 14, 15, 16 };
    const int width = screenPicture.width();
    const int height = screenPicture.height();
    for (unsigned seed = 1; seed <= 15; ++seed) {
        std::mt19937 random(seed);
        auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // Each seed is a pass of its own, after the last one's Fertig.
        ToolForm->StartFertigBtnClick();
        ASSERT_EQ(ToolForm->StartFertigStatus, 1);
        const QImage captured = screenPicture;
        QImage beforePress = captured;
        QImage output;
        bool held = false;
        std::string history;
        auto where = [&seed, &history] { return "seed " + std::to_string(seed) + ": " + history; };
        for (int step = 0; step < 80; ++step) {
            const int roll = below(100);
            const int x = below(width + 20) - 10;
            const int y = below(height + 20) - 10;
            if (roll < 8 && !held) {
                ToolForm->ZeigerAusblenden();
                ToolForm->runToolCommand(tools[below(std::size(tools))]);
                ToolForm->selectWidth(1 + below(4));
                ToolForm->selectColour(colours[below(std::size(colours))]);
                history += "tool " + std::to_string(ToolForm->drawing.Werkzeug) + "; ";
            } else if (roll < 20 && !held) {
                beforePress = ScreenForm->Zeichenbitmap.toImage();
                ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, x, y);
                held = true;
                history += "press; ";
            } else if (roll < 75) {
                ScreenForm->Img1MouseMove(held ? ssLeft : 0u, x, y);
                history += "move; ";
            } else if (roll < 85 && held) {
                ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0u, x, y);
                held = false;
                history += "release; ";
            } else if (roll < 92 && !held) {
                const int left = below(width - 2), top = below(height - 2);
                ToolForm->drawing.Bereich = below(3) == 0
                    ? gdi::Rect { -1, -1, -1, -1 }
                    : gdi::Rect { left, top, left + 2 + below(width - left - 1),
                          top + 2 + below(height - top - 1) };
                ToolForm->AusgabeErstellen();
                // The output leaves the pointer feedback out, as the surface hands the picture out.
                const gdi::Rect area = ToolForm->drawing.Bereich;
                ScreenForm->readPicture([&output, area](const gdi::Bitmap& picture) {
                    const QImage whole = picture.toImage();
                    output = BereichGueltig(area)
                        ? whole.copy(area.Left, area.Top, area.width(), area.height())
                        : whole;
                });
                history += "output; ";
            } else if (roll < 97 && !held) {
                ToolForm->RueckgaengigBtnClick();
                history += "undo; ";
            } else if (!held) {
                ToolForm->ClearBtnClick();
                ASSERT_EQ(ScreenForm->Zeichenbitmap.toImage(), captured) << where();
                history += "clear; ";
            }
            ASSERT_EQ(ToolForm->drawing.OrigBmp.toImage(), captured) << where();
            ASSERT_EQ(ScreenForm->Img2->Bitmap.toImage(), captured) << where();
            ASSERT_EQ(ToolForm->drawing.undo.UndoBmp.toImage(), beforePress) << where();
            if (!output.isNull()) {
                ASSERT_EQ(ToolForm->drawing.AusgabeBmp.toImage(), output) << where();
            }
        }
        if (held)
            ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0u, 0, 0);
        ToolForm->StartFertigBtnClick();
        ASSERT_EQ(ToolForm->StartFertigStatus, 0);
    }
}

// The crosshair and the rubber band cross every tile of the picture on their
// way; once they are off, the drawing shares every tile with the captured
// picture again instead of keeping a copy of each tile they crossed.
TEST_F(PassMemory, FeedbackMovedOverThePictureKeepsNoCopies)
{
    const gdi::Bitmap& captured = ToolForm->drawing.OrigBmp;
    const gdi::Bitmap& drawing = ScreenForm->Zeichenbitmap;
    auto tilesOfItsOwn = [&] {
        int count = 0;
        for (int row = 0; row * gdi::Bitmap::TileSize < drawing.height(); ++row)
            for (int column = 0; column * gdi::Bitmap::TileSize < drawing.width(); ++column)
                count += drawing.sharesTile(captured, column, row) ? 0 : 1;
        return count;
    };
    ToolForm->StartFertigBtnClick();
    for (const int tool : { Tool::Area, Tool::Line }) {
        ToolForm->runToolCommand(tool);
        const bool held = tool == Tool::Line;
        if (held)
            ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
        for (int step = 1; step < 40; ++step) {
            ScreenForm->Img1MouseMove(
                held ? ssLeft : 0u, step * drawing.width() / 40, step * drawing.height() / 40);
            EXPECT_LE(tilesOfItsOwn(), 8) << "tool " << tool << ", step " << step;
        }
        if (held) {
            ScreenForm->abandonGesture();
            ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0u, 0, 0);
        }
        ToolForm->ZeigerAusblenden();
        EXPECT_EQ(tilesOfItsOwn(), 0) << "tool " << tool;
        EXPECT_EQ(drawing.toImage(), screenPicture) << "tool " << tool;
    }
}

TEST_F(PassMemory, FertigLetsGoOfTheSurfacesPicturesAndKeepsItsBackBuffer)
{
    ToolForm->StartFertigBtnClick();
    ToolForm->LupeBtnClick();
    ScreenForm->Img1MouseMove(0, 100, 80);
    QCoreApplication::processEvents();
    ASSERT_FALSE(ScreenForm->LupenLayer->Bitmap.isEmpty());
    ASSERT_EQ(ScreenForm->backingStore()->size(), ScreenForm->size());
    ToolForm->runToolCommand(Tool::Pen);
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0u, 60, 30);
    ToolForm->ZeigerAusblenden();
    const QImage drawn = ScreenForm->Zeichenbitmap.toImage();

    ToolForm->StartFertigBtnClick();
    EXPECT_TRUE(ScreenForm->Img2->Bitmap.isEmpty());
    ASSERT_NE(ScreenForm->LupenLayer, nullptr) << "the layer stays for the next pass";
    EXPECT_TRUE(ScreenForm->LupenLayer->Bitmap.isEmpty());
    EXPECT_EQ(ScreenForm->backingStore()->size(), ScreenForm->size()) << "kept for the next pass";
    // The palette's commands still work on the last pass's pictures while idle.
    EXPECT_EQ(ScreenForm->Zeichenbitmap.toImage(), drawn);
    EXPECT_EQ(ToolForm->drawing.OrigBmp.toImage(), screenPicture);

    screenPicture = knownPicture(screenPicture.width(), screenPicture.height()).mirrored(true, false);
    ToolForm->StartFertigBtnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(ScreenForm->Img2->Bitmap.toImage(), screenPicture);
    EXPECT_EQ(ScreenForm->Zeichenbitmap.toImage(), screenPicture);
    EXPECT_EQ(ScreenForm->backingStore()->size(), ScreenForm->size());
}

} // namespace
