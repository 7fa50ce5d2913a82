/*
 * Drives the palette and the drawing surface through keys, pointer events, menu items and direct
 * calls, then reads the result from the state they share: ToolForm->drawing, the settings and the
 * surface's Zeichenbitmap. Palette shows the palette and starts a drawing pass before each test.
 * The fixtures for stored values leave that to the test, because codes must be planted before
 * showPalette applies them. Pointer feedback is drawn into Zeichenbitmap, so comparing whole
 * bitmaps shows both what was drawn and whether the feedback is gone.
 */
#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "output/BildSpeichern.h"
#include "output/DruckForm.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "surface/PictureView.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Gathers the buttons in the order findChildren yields them, so a caller that compares names has
// to sort them first.
QList<QToolButton*> checkedButtonsOf(TToolForm* form)
{
    QList<QToolButton*> checked;
    for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>())
        if (button->isChecked())
            checked << button;
    return checked;
}

class Palette : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        showPalette();
        ToolForm->StartFertigBtnClick();
    }

    // Sends a key the way the keyboard does: to the focused control of the active window.
    static void keyOn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The window is activated first because focusWidget() reports the focus of the active
        // window. When nothing has the focus, or the focus is in another window, the key goes to
        // the window itself, so it cannot land on the wrong form.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
    }
};

struct ShortcutCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Called after the key press. It holds just the expected value and reads the current state at
    // each call.
    std::function<bool()> ran;
};

TEST_F(Palette, EveryShortcutRunsItsCommandFromEitherWindow)
{
    // Each helper returns a closure that keeps its argument by value, since the parameter itself
    // is gone by the time the row is checked.
    auto width = [](int w) { return [w] { return ToolForm->drawing.Strichdicke == w; }; };
    auto colour = [](int code) { return [code] { return settings().FarbMode == code; }; };
    auto tool = [](int code) { return [code] { return ToolForm->drawing.Werkzeug == code; }; };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
                                shiftAlt = Qt::ShiftModifier | Qt::AltModifier;
    // Within each kind of command, neighbouring rows expect different values, so a dead shortcut
    // cannot pass on what the row before it left behind. The same holds between the windows: the
    // first round ends with width 13, colour 16 and the pen, and the second begins by expecting
    // width 3, colour 1 and the eraser.
    const ShortcutCase cases[] = {
        { "Ctrl+1", Qt::Key_1, ctrl, width(3) },
        { "Ctrl+2", Qt::Key_2, ctrl, width(7) },
        { "Ctrl+4", Qt::Key_4, ctrl, width(21) },
        { "Ctrl+3", Qt::Key_3, ctrl, width(13) },
        { "Alt+1", Qt::Key_1, alt, colour(1) },
        { "Alt+2", Qt::Key_2, alt, colour(2) },
        { "Alt+3", Qt::Key_3, alt, colour(3) },
        { "Alt+4", Qt::Key_4, alt, colour(4) },
        { "Shift+Alt+1", Qt::Key_1, shiftAlt, colour(11) },
        { "Shift+Alt+2", Qt::Key_2, shiftAlt, colour(12) },
        { "Shift+Alt+3", Qt::Key_3, shiftAlt, colour(13) },
        { "Shift+Alt+4", Qt::Key_4, shiftAlt, colour(14) },
        { "Shift+Alt+5", Qt::Key_5, shiftAlt, colour(15) },
        { "Shift+Alt+6", Qt::Key_6, shiftAlt, colour(16) },
        { "Alt+G", Qt::Key_G, alt, tool(Tool::Eraser) },
        { "Alt+L", Qt::Key_L, alt, tool(Tool::Line) },
        { "Alt+P", Qt::Key_P, alt, tool(Tool::Arrow) },
        { "Alt+R", Qt::Key_R, alt, tool(Tool::Rectangle) },
        { "Shift+Alt+R", Qt::Key_R, shiftAlt, tool(Tool::FilledRectangle) },
        { "Alt+E", Qt::Key_E, alt, tool(Tool::Ellipse) },
        { "Shift+Alt+E", Qt::Key_E, shiftAlt, tool(Tool::FilledEllipse) },
        { "Alt+D", Qt::Key_D, alt, tool(Tool::DoubleArrow) },
        { "Alt+T", Qt::Key_T, alt, tool(Tool::Text) },
        { "Alt+H", Qt::Key_H, alt, tool(Tool::CheckMark) },
        { "Alt+K", Qt::Key_K, alt, tool(Tool::Cross) },
        { "Alt+B", Qt::Key_B, alt, tool(Tool::Area) },
        { "Alt+U", Qt::Key_U, alt, tool(Tool::Magnifier) },
        { "Alt+S", Qt::Key_S, alt, tool(Tool::Pen) },
    };
    // The casts give both list elements one type, which the braced list needs because the two
    // forms are of different classes.
    for (QWidget* window : { static_cast<QWidget*>(ToolForm), static_cast<QWidget*>(ScreenForm) }) {
        for (const ShortcutCase& c : cases) {
            keyOn(window, c.key, c.modifiers);
            EXPECT_TRUE(c.ran()) << c.name << " on " << window->objectName().toStdString();
        }
    }
}

// The rows build on each other: stufe is the step reached after all the rows before it, so moving
// or adding a row changes the numbers that follow.
struct ZoomKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int stufe; // the zoom step after the key
};

TEST_F(Palette, EachZoomKeyStepsOnceFromEitherWindowAndOnlyWithCtrlAlone)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, keypad = Qt::KeypadModifier,
                                shift = Qt::ShiftModifier;
    // Starting from step 2, the three plus keys lead to 3, 4 and 5. The two rows with Shift stay
    // at 5, the keypad slash goes down to 4, the main slash changes nothing, and the two minus
    // keys lead to 3 and back to 2.
    const ZoomKeyCase cases[] = {
        { "Ctrl with = (the plus key on a US layout)", Qt::Key_Equal, ctrl, 3 },
        { "Ctrl+keypad plus", Qt::Key_Plus, ctrl | keypad, 4 },
        { "Ctrl with + (the plus key on a German layout)", Qt::Key_Plus, ctrl, 5 },
        { "Ctrl+Shift with the plus key", Qt::Key_Plus, ctrl | shift, 5 },
        { "Ctrl+Shift+keypad plus", Qt::Key_Plus, ctrl | shift | keypad, 5 },
        { "Ctrl+keypad slash", Qt::Key_Slash, ctrl | keypad, 4 },
        { "Ctrl with the main keyboard's slash", Qt::Key_Slash, ctrl, 4 },
        { "Ctrl+minus", Qt::Key_Minus, ctrl, 3 },
        { "Ctrl+keypad minus", Qt::Key_Minus, ctrl | keypad, 2 },
    };
    for (QWidget* window : { static_cast<QWidget*>(ToolForm), static_cast<QWidget*>(ScreenForm) }) {
        ToolForm->ZoomInBtnClick();
        // Fatal, because every row below counts from step 2.
        ASSERT_EQ(ToolForm->drawing.ZoomStufe, 2);
        for (const ZoomKeyCase& c : cases) {
            keyOn(window, c.key, c.modifiers);
            EXPECT_EQ(ToolForm->drawing.ZoomStufe, c.stufe)
                << c.name << " on " << window->objectName().toStdString();
        }
        // One more step down from 2 leaves the zoom view and gives the pen back, so the next
        // window can enter at step 2 in the same way.
        keyOn(window, Qt::Key_Minus, ctrl);
        EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::Pen) << "100 % on " << window->objectName().toStdString();
    }
}

TEST_F(Palette, UndoAndClearShortcutsWorkOnTheSurface)
{
    ToolForm->selectColour(16);
    // Taken before the press, so it is what undoing the stroke has to bring back.
    const gdi::Bitmap clean = ScreenForm->Zeichenbitmap;
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);
    ScreenForm->Img1MouseMove(ssLeft, 100, 10);
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 100, 10);

    // Undo is sent to the surface and clear to the palette. Undo is measured against the picture
    // before the press, clear against the captured picture in OrigBmp.
    keyOn(ScreenForm, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(ScreenForm->Zeichenbitmap, clean);

    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 10, 50);
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 10, 50);
    keyOn(ToolForm, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ScreenForm->Zeichenbitmap, ToolForm->drawing.OrigBmp);
}

// The pointer reaching the palette takes the surface's feedback off, whether
// the window system reports a move over it or only the entering.
TEST_F(Palette, ThePointerReachingThePaletteTakesTheFeedbackOff)
{
    for (const QEvent::Type arrival : { QEvent::MouseMove, QEvent::Enter }) {
        SCOPED_TRACE(arrival == QEvent::Enter ? "entering" : "moving");
        ToolForm->selectTool(Tool::Area);
        ToolForm->ZeigerAusblenden();
        // The copy must follow ZeigerAusblenden, otherwise it could already contain feedback from
        // the round before.
        const gdi::Bitmap clean = ScreenForm->Zeichenbitmap;
        ScreenForm->Img1MouseMove(0, 120, 90);
        // Without this check the comparison at the end would also pass if no crosshair had ever
        // been drawn.
        ASSERT_NE(ScreenForm->Zeichenbitmap, clean) << "the crosshair is shown";

        QWidget* button = ToolForm->ToolBar1->Button(QStringLiteral("InfoBtn"));
        if (arrival == QEvent::Enter) {
            // The event carries the position in the button and on the screen. sendEvent delivers
            // it before returning, so the picture can be compared right away.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(button->mapToGlobal(QPoint(2, 2))));
            QCoreApplication::sendEvent(button, &enter);
        } else {
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(button->mapToGlobal(QPoint(2, 2))),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &move);
        }
        EXPECT_EQ(ScreenForm->Zeichenbitmap, clean);
    }
}

TEST_F(Palette, F9AndEscapeOnThePaletteToggleTheDrawingPass)
{
    // SetUp has already started the pass, so the first key ends it, Escape on the palette starts
    // the next one and F9 ends that: 0, 1, 0. The menu item names what it would do next, "Start"
    // while idle and "Fertig" during a pass.
    keyOn(ScreenForm, Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(ToolForm->StartFertigStatus, 0);
    EXPECT_EQ(ToolForm->PopupMenu1->Item(QStringLiteral("StartFertig1"))->text(), "Start");
    keyOn(ToolForm, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(ToolForm->StartFertigStatus, 1);
    EXPECT_EQ(ToolForm->PopupMenu1->Item(QStringLiteral("StartFertig1"))->text(), "Fertig");
    keyOn(ToolForm, Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(ToolForm->StartFertigStatus, 0);
}

TEST_F(Palette, OpeningTheMenuDuringADragErasesTheRubberBandAndTheReleaseDrawsNothing)
{
    ToolForm->selectTool(Tool::Rectangle);
    ToolForm->ZeigerAusblenden();
    const gdi::Bitmap before = ScreenForm->Zeichenbitmap;
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 20, 20);
    ScreenForm->Img1MouseMove(ssLeft, 120, 90);
    // Makes sure there is a rubber band to erase before the menu opens.
    ASSERT_NE(ScreenForm->Zeichenbitmap, before);

    // popup() returns at once, unlike exec(), so the test can look at the picture while the menu
    // is open.
    ToolForm->PopupMenu1->popup(QPoint(10, 10));
    EXPECT_EQ(ScreenForm->Zeichenbitmap, before);
    ToolForm->PopupMenu1->close();
    // Opening the menu has ended the drag. The release still arrives afterwards and must not
    // complete the rectangle from (20, 20) to (120, 90).
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 120, 90);
    EXPECT_EQ(ScreenForm->Zeichenbitmap, before);
}

TEST_F(Palette, ARightClickOnTheSurfaceOpensTheSharedMenu)
{
    // The event goes to Img1, the picture control, while the global position is worked out from
    // the form.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(50, 50), ScreenForm->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(ScreenForm->Img1, &event);
    EXPECT_TRUE(ToolForm->PopupMenu1->isVisible());
    ToolForm->PopupMenu1->close();
}

TEST_F(Palette, ThePointerOverThePaletteTakesTheFeedbackOffThePicture)
{
    const gdi::Bitmap clean = ScreenForm->Zeichenbitmap;
    ScreenForm->Img1MouseMove(0, 100, 100);
    ASSERT_NE(ScreenForm->Zeichenbitmap, clean);
    for (QWidget* target : { static_cast<QWidget*>(ToolForm->ToolBar1->Button(QStringLiteral("LinieBtn"))),
             static_cast<QWidget*>(ToolForm->StartFertigBtn) }) {
        // The target before this one took the feedback off, so it is brought back for each round.
        ScreenForm->Img1MouseMove(0, 100, 100);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        EXPECT_EQ(ScreenForm->Zeichenbitmap, clean) << target->objectName().toStdString();
        // AktX is -1 while the surface holds no pointer position.
        EXPECT_EQ(ScreenForm->AktX, -1);
    }
}

TEST_F(Palette, MenuItemsAndButtonsOfAGroupAgree)
{
    ToolForm->selectTool(Tool::Ellipse);
    ToolForm->selectWidth(2);
    ToolForm->selectColour(14);
    QStringList checked;
    // One button per group may be checked: colour, width and tool. The names are sorted because
    // the order of the child widgets is not part of the rule. Colour code 14 belongs to DeckCol4,
    // the fourth code counted from 11.
    for (QToolButton* button : checkedButtonsOf(ToolForm))
        checked << button->objectName();
    checked.sort();
    EXPECT_EQ(checked, (QStringList { "DeckCol4Btn", "Dicke2Btn", "EllipseBtn" }));
    for (const char* item : { "Ellipse1", "Dicke2", "DeckCol4" })
        EXPECT_TRUE(ToolForm->PopupMenu1->Item(QString::fromLatin1(item))->isChecked()) << item;
    // Choosing the ellipse must also uncheck the pen's menu item.
    EXPECT_FALSE(ToolForm->PopupMenu1->Item(QStringLiteral("Stift1"))->isChecked());
}

// Codes as they might come from stored settings, without any check of their range.
struct StoredCodes {
    const char* name;
    int width;
    int colour;
    int tool;
};

// Builds on FormFixture rather than Palette, because the codes must be in place before the palette
// is shown.
class OutOfRangeCodes : public FormFixture, public ::testing::WithParamInterface<StoredCodes> { };

TEST_P(OutOfRangeCodes, SelectNothingAndKeepTheStartValues)
{
    const StoredCodes& c = GetParam();
    settings().StiftdickeMode = c.width;
    settings().FarbMode = c.colour;
    ToolForm->drawing.Werkzeug = c.tool;

    showPalette();

    EXPECT_TRUE(checkedButtonsOf(ToolForm).isEmpty());
    // No selection ran, so width, colour and drawing mode keep their start values. The tool code
    // stays as stored, although no button stands for it.
    EXPECT_EQ(ToolForm->drawing.Strichdicke, 0);
    EXPECT_EQ(ToolForm->drawing.Farbe, 0u);
    EXPECT_EQ(ToolForm->drawing.StiftModus, gdi::R2_BLACK);
    EXPECT_EQ(ToolForm->drawing.Werkzeug, c.tool);
    // A pass is started to show that a complete press, move and release with such codes leaves the
    // picture alone.
    ToolForm->StartFertigBtnClick();
    const gdi::Bitmap before = ScreenForm->Zeichenbitmap;
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 30, 30);
    ScreenForm->Img1MouseMove(ssLeft, 60, 60);
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 60, 60);
    EXPECT_EQ(ScreenForm->Zeichenbitmap, before) << "pointer events do nothing until a tool is chosen";
}

// The shortcuts above use widths 1 to 4 and colours 1 to 4 and 11 to 16. So width 5 and colour 17
// lie just past the end, and colour 10 lies in the gap. Colour 5 is left out because it is
// converted, as the next test shows. GoogleTest builds test names from the strings, so they may
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeCodes,
    ::testing::Values(StoredCodes { "zeros", 0, 0, 0 }, StoredCodes { "justAbove", 5, 17, 16 },
        StoredCodes { "negative", -1, -3, -2 }, StoredCodes { "gapInColours", 9, 10, 99 }),
    [](const auto& info) { return std::string(info.param.name); });

// Works without a fixture, so it creates and frees the forms itself. The code must be set after
// FormenErzeugen, because new forms start with the start values, and before FormActivate, which
// replaces 5 with 4 and selects that colour.
TEST(StoredColourFive, SelectsTransparentBlue)
{
    FormenErzeugen();
    FormFixture::settings().FarbMode = 5;
    ToolForm->show();
    ToolForm->FormActivate();
    EXPECT_EQ(FormFixture::settings().FarbMode, 4);
    // Blue sits in the highest of the three colour bytes here, as in a GDI colour value.
    EXPECT_EQ(ToolForm->drawing.Farbe, 0xFF0000u);
    EXPECT_TRUE(ToolForm->ToolBar1->Button(QStringLiteral("MarkCol4Btn"))->isChecked());
    FormenFreigeben();
}

} // namespace

namespace {

class StoredZoomView : public FormFixture { };

TEST_F(StoredZoomView, ComesBackAtTheFirstActivationReturningToThePen)
{
    ToolForm->drawing.Werkzeug = Tool::ZoomView;
    showPalette();
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::ZoomView);
    // The stored tool is the zoom view itself, so the pen is noted as the tool to go back to.
    EXPECT_EQ(ToolForm->drawing.WerkzeugVorZoom, Tool::Pen);
    EXPECT_EQ(ToolForm->drawing.ZoomStufe, 2);
    // The pen is only waiting to return, so its button stays unchecked while the zoom view is on.
    EXPECT_FALSE(ToolForm->ToolBar1->Button(QStringLiteral("StiftBtn"))->isChecked());
    EXPECT_TRUE(ToolForm->PopupMenu1->Item(QStringLiteral("Zoom1"))->isChecked());
}

TEST_F(StoredZoomView, ComesBackAboutTheScreensCentreBeforeTheSurfaceWasShown)
{
    ToolForm->drawing.Werkzeug = Tool::ZoomView;
    showPalette();
    // At 200 % the picture point under the centre stays there: the offsets are minus the centre.
    const QSize screen = primaryScreenSize();
    // At 200 % a picture point p appears at 2p + offset. For the centre w/2 to stay in place the
    // offset must be w/2 - w = -w/2, for example -400 on a screen 800 wide.
    EXPECT_FLOAT_EQ(ScreenForm->Img2->OffsetHorz(), -screen.width() / 2.0f);
    EXPECT_FLOAT_EQ(ScreenForm->Img2->OffsetVert(), -screen.height() / 2.0f);
}

} // namespace

namespace {

// The palette writes the settings from the one place it keeps them, and the
// next palette reads them back into it, where the surface and the settings
// dialog find them.
class StoredSettings : public FormFixture { };

TEST_F(StoredSettings, WhatOnePaletteWritesTheNextReadsBackForTheSurfaceAndTheDialog)
{
    showPalette();
    ProgramSettings chosen;
    chosen.MauszeigerMode = PointerMode::Hidden;
    chosen.AutoOpen = true;
    chosen.AutoClose = true;
    chosen.MausradZoom = false;
    chosen.StiftdickeMode = 2;
    chosen.FarbMode = 13;
    // If the chosen values equalled the start values, reading them back would prove nothing.
    ASSERT_NE(chosen, ProgramSettings {});
    settings() = chosen;
    ToolForm->selectTool(Tool::Text);
    ASSERT_TRUE(ToolForm->writeSettings().succeeded());

    // Freeing and recreating the forms drops the values held in memory, so whatever showPalette
    // brings back must come from what writeSettings stored.
    FormenFreigeben();
    FormenErzeugen();
    ASSERT_EQ(settings(), ProgramSettings {}) << "new forms start with the start values";
    showPalette();

    EXPECT_EQ(settings(), chosen);
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::Text);
    // Width code 2 stands for 7 pixels, the same pair as in the Ctrl+2 shortcut.
    EXPECT_EQ(ToolForm->drawing.Strichdicke, 7);
    EXPECT_TRUE(ToolForm->Timer1->isActive()) << "the automatic start is armed";
    EXPECT_EQ(ScreenForm->Img1->cursor().shape(), Qt::BlankCursor);
    // The dialog fills its controls from the settings on activation, so that step is called
    // directly instead of showing the dialog.
    EinstellungenForm->FormActivate();
    EXPECT_TRUE(EinstellungenForm->RadioMauszeiger2->isChecked());
    EXPECT_TRUE(EinstellungenForm->AutoCloseCheck->isChecked());
    EXPECT_FALSE(EinstellungenForm->MausradZoomCheck->isChecked());
}

} // namespace

namespace {

class DialogCommands : public FormFixture { };

TEST_F(DialogCommands, PrintAndInfoShowTheirDialogsModally)
{
    showPalette();
    ToolForm->StartFertigBtnClick();
    const struct {
        const char* item;
        QDialog* dialog;
    } cases[] = { { "Drucken1", DruckForm }, { "Info1", InfoBox } };
    for (const auto& c : cases) {
        bool shownModally = false;
        // trigger() does not return while the modal dialog is open, so the check is queued
        // beforehand and runs in the dialog's own event loop. It notes the state and then rejects
        // the dialog, without which trigger() would wait forever.
        QTimer::singleShot(0, c.dialog, [&] {
            shownModally = c.dialog->isVisible() && c.dialog->isModal();
            c.dialog->reject();
        });
        ToolForm->PopupMenu1->Item(QString::fromLatin1(c.item))->trigger();
        EXPECT_TRUE(shownModally) << c.item;
        EXPECT_FALSE(c.dialog->isVisible()) << c.item;
    }
}

} // namespace
