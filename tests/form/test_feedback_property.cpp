// Random gestures leave no pointer feedback behind, and undo always returns
// to the picture before the last press: across tool and width changes from
// the toolbar and the keyboard, into and out of the zoom view and the magnifier.
#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "surface/PictureView.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>

#include <random>
#include <sstream>
#include <string>

namespace {

enum class Op {
    Move,
    Press,
    Release,
    ShiftDown,
    ShiftUp,
    Tool,
    KeyTool,
    Width,
    Colour,
    Menu,
    RightClick,
    Hide,
    Undo,
    Type,
    Return,
    Escape,
    Wheel,
    ZoomOut,
    Clear
};

struct Step {
    Op op;
    int a = 0;
    int b = 0;
};

const char* opName(Op op)
{
    static const char* names[] = { "move", "press", "release", "shift down", "shift up", "tool", "key tool",
        "width", "colour", "menu", "right click", "hide", "undo", "type", "return", "escape", "wheel",
        "zoom out", "clear" };
    return names[int(op)];
}

// How often each step comes, and whether it can come while the left button is held.
struct Frequency {
    Op op;
    int weight;
    bool whileHeld;
};

const Frequency frequencies[] = {
    { Op::Move, 34, true },
    { Op::Press, 12, false },
    { Op::Release, 12, true },
    { Op::ShiftDown, 4, true },
    { Op::ShiftUp, 4, true },
    { Op::Tool, 6, false },
    { Op::KeyTool, 4, false },
    { Op::Width, 3, false },
    { Op::Colour, 2, true },
    { Op::Menu, 2, true },
    { Op::RightClick, 2, false },
    { Op::Hide, 4, false },
    { Op::Undo, 8, false },
    { Op::Type, 2, true },
    { Op::Return, 2, true },
    { Op::Escape, 2, true },
    { Op::Wheel, 3, false },
    { Op::ZoomOut, 2, false },
    { Op::Clear, 1, false },
};

// A sequence a user could make: the left button goes down before it goes up,
// and the pointer leaves for the palette only with the button up. The views
// come up more often than the other tools, so that undo meets them often.
std::vector<Step> randomSequence(std::mt19937& random, int width, int height)
{
    std::vector<int> weights;
    for (const Frequency& f : frequencies)
        weights.push_back(f.weight);
    std::discrete_distribution<std::size_t> opDist(weights.begin(), weights.end());
    const int tools[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 14, 15, 14, 15 };
    std::uniform_int_distribution<std::size_t> toolDist(0, std::size(tools) - 1);
    std::uniform_int_distribution<int> xDist(0, width - 1), yDist(0, height - 1), offDist(-30, 30);
    std::uniform_int_distribution<int> widthDist(1, 4), colourDist(0, 9), edgeDist(0, 9), signDist(0, 1);
    const int colours[] = { 1, 2, 3, 4, 11, 12, 13, 14, 15, 16 };
    std::vector<Step> steps;
    bool held = false;
    while (steps.size() < 60) {
        const Frequency& f = frequencies[opDist(random)];
        if ((held && !f.whileHeld) || (f.op == Op::Release && !held))
            continue;
        switch (f.op) {
        case Op::Move: {
            int x = xDist(random), y = yDist(random);
            // A drag may leave the picture at either side.
            if (held && edgeDist(random) == 0)
                x = signDist(random) ? offDist(random) : width + offDist(random);
            steps.push_back({ Op::Move, x, y });
            break;
        }
        case Op::Press:
        case Op::Release:
        case Op::RightClick:
            steps.push_back({ f.op, xDist(random), yDist(random) });
            held = f.op == Op::Press;
            break;
        case Op::Tool:
        case Op::KeyTool:
            steps.push_back({ f.op, tools[toolDist(random)] });
            break;
        case Op::Width:
            steps.push_back({ f.op, widthDist(random) });
            break;
        case Op::Colour:
            steps.push_back({ f.op, colours[colourDist(random)] });
            break;
        case Op::Menu:
            steps.push_back({ f.op });
            held = false;
            break;
        case Op::Type:
            steps.push_back({ f.op, int(steps.size()) });
            break;
        case Op::Wheel:
            steps.push_back({ f.op, signDist(random) ? 1 : -1 });
            break;
        default:
            steps.push_back({ f.op });
            break;
        }
    }
    if (held)
        steps.push_back({ Op::Release, xDist(random), yDist(random) });
    steps.push_back({ Op::Hide });
    return steps;
}

// Empty when the two pictures are the same, else how they differ.
std::string differences(const gdi::Bitmap& a, const gdi::Bitmap& b)
{
    if (a == b)
        return {};
    if (a.width() != b.width() || a.height() != b.height())
        return "the sizes differ";
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first << "(" << x << ", " << y << ")";
        }
    }
    return std::to_string(count) + " pixels differ, the first at " + first.str();
}

class FeedbackProperty : public FormFixture {
protected:
    struct Run {
        std::vector<gdi::Bitmap> afterHide; // the picture each time the feedback was taken off
        std::vector<gdi::Bitmap> afterUndo;
        // Without feedback: the picture just before the last press, for each
        // undo that has no typed text to commit.
        std::vector<std::pair<gdi::Bitmap, gdi::Bitmap>> undoAndBeforePress;
    };

    Run play(const std::vector<Step>& steps, bool feedback)
    {
        FormenFreigeben();
        FormenErzeugen();
        showPalette();
        ToolForm->StartFertigBtnClick();
        // The wheel acts only while the surface or the palette is active.
        ScreenForm->activateWindow();
        QApplication::setActiveWindow(ScreenForm);
        ScreenForm->drawFeedback = feedback;
        Run run;
        bool shift = false;
        bool held = false;
        QPoint pointer(0, 0);
        gdi::Bitmap beforePress = ScreenForm->Zeichenbitmap;
        auto state = [&] { return (shift ? ssShift : 0u) | (held ? ssLeft : 0u); };
        auto hideFeedback = [&] {
            ToolForm->ZeigerAusblenden();
            run.afterHide.push_back(ScreenForm->Zeichenbitmap);
        };
        for (const Step& step : steps) {
            switch (step.op) {
            case Op::Move:
                pointer = { step.a, step.b };
                QCursor::setPos(ScreenForm->Img1->mapToGlobal(pointer));
                ScreenForm->Img1MouseMove(state(), step.a, step.b);
                break;
            case Op::Press:
                pointer = { step.a, step.b };
                QCursor::setPos(ScreenForm->Img1->mapToGlobal(pointer));
                held = true;
                beforePress = ScreenForm->Zeichenbitmap;
                ScreenForm->Img1MouseDown(TMouseButton::mbLeft, state(), step.a, step.b);
                break;
            case Op::Release:
                held = false;
                ScreenForm->Img1MouseUp(TMouseButton::mbLeft, state(), step.a, step.b);
                break;
            case Op::ShiftDown:
            case Op::ShiftUp: {
                shift = step.op == Op::ShiftDown;
                QKeyEvent key(shift ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Shift,
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
                shift ? ScreenForm->FormKeyDown(key) : ScreenForm->FormKeyUp(key);
                break;
            }
            case Op::Tool:
                // From the toolbar: the pointer crosses the palette first.
                ToolForm->ZeigerAusblenden();
                ToolForm->runToolCommand(step.a);
                break;
            case Op::KeyTool:
                // From the keyboard: the feedback is still on the picture.
                ToolForm->runToolCommand(step.a);
                break;
            case Op::Width:
                ToolForm->ZeigerAusblenden();
                ToolForm->selectWidth(step.a);
                break;
            case Op::Colour:
                ToolForm->selectColour(step.a);
                break;
            case Op::Menu:
                held = false;
                ToolForm->PopupMenu1Popup();
                break;
            case Op::RightClick:
                ScreenForm->Img1MouseDown(
                    TMouseButton::mbRight, ssRight | (shift ? ssShift : 0u), step.a, step.b);
                ToolForm->PopupMenu1Popup();
                break;
            case Op::Hide:
                hideFeedback();
                break;
            case Op::Undo: {
                // Undo commits a text still being typed, on top of the restored picture.
                const bool typing = ScreenForm->Edit1->isVisible() && !ScreenForm->Edit1->text().isEmpty();
                ToolForm->RueckgaengigBtnClick();
                run.afterUndo.push_back(ScreenForm->Zeichenbitmap);
                if (!typing)
                    run.undoAndBeforePress.emplace_back(ScreenForm->Zeichenbitmap, beforePress);
                break;
            }
            case Op::Type:
                if (ScreenForm->Edit1->isVisible())
                    ScreenForm->Edit1->setText(QStringLiteral("Ab%1").arg(step.a));
                break;
            case Op::Return:
            case Op::Escape: {
                // To the field, as its own keys; a hidden one has none.
                QKeyEvent key(QEvent::KeyPress, step.op == Op::Return ? Qt::Key_Return : Qt::Key_Escape,
                    Qt::NoModifier);
                QApplication::sendEvent(ScreenForm->Edit1, &key);
                break;
            }
            case Op::Wheel:
                ScreenForm->MausradNachricht(step.a);
                break;
            case Op::ZoomOut:
                ToolForm->ZoomOutBtnClick();
                break;
            case Op::Clear:
                ToolForm->ClearBtnClick();
                break;
            }
        }
        return run;
    }

    static std::string describe(const std::vector<Step>& steps)
    {
        std::ostringstream text;
        for (const Step& step : steps)
            text << opName(step.op) << "(" << step.a << "," << step.b << ") ";
        return text.str();
    }

    // Plays the steps with and without the feedback: each time the feedback is
    // taken off and after each undo both runs show the same picture, and undo
    // shows the one before the last press.
    void expectOnlyCommittedDrawing(const std::vector<Step>& steps, const std::string& label)
    {
        const Run withFeedback = play(steps, true);
        const Run drawingAlone = play(steps, false);
        ASSERT_EQ(withFeedback.afterHide.size(), drawingAlone.afterHide.size());
        for (std::size_t i = 0; i < withFeedback.afterHide.size(); ++i)
            ASSERT_EQ(differences(withFeedback.afterHide[i], drawingAlone.afterHide[i]), "")
                << label << ", feedback left after hiding #" << i << ": " << describe(steps);
        ASSERT_EQ(withFeedback.afterUndo.size(), drawingAlone.afterUndo.size());
        for (std::size_t i = 0; i < withFeedback.afterUndo.size(); ++i)
            ASSERT_EQ(differences(withFeedback.afterUndo[i], drawingAlone.afterUndo[i]), "")
                << label << ", feedback left after undo #" << i << ": " << describe(steps);
        for (const auto& [afterUndo, beforePress] : drawingAlone.undoAndBeforePress)
            ASSERT_EQ(differences(afterUndo, beforePress), "")
                << label << ": undo missed the picture before the press: " << describe(steps);
    }
};

TEST_F(FeedbackProperty, RandomGesturesLeaveOnlyTheCommittedDrawingAndUndoRestoresIt)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        expectOnlyCommittedDrawing(randomSequence(random, 320, 200), "seed " + std::to_string(seed));
    }
}

// Undo back into each view, whose press takes a snapshot without feedback,
// whatever tool came after it; and the text field's keys once it is closed
// or another tool was chosen from the keyboard while typing.
TEST_F(FeedbackProperty, KnownSequencesLeaveNoFeedback)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "undo into the zoom view from the pen",
            { { Op::Tool, 15 }, { Op::Move, 100, 100 }, { Op::Press, 100, 100 }, { Op::Release, 100, 100 },
                { Op::Tool, 1 }, { Op::Move, 150, 120 }, { Op::Undo }, { Op::Tool, 1 }, { Op::Hide } } },
        { "undo in the zoom view",
            { { Op::Tool, 15 }, { Op::Move, 100, 100 }, { Op::Press, 100, 100 }, { Op::Release, 100, 100 },
                { Op::Undo }, { Op::Tool, 1 }, { Op::Hide } } },
        { "undo into the zoom view entered by the wheel, after a width and a key tool",
            { { Op::Move, 60, 50 }, { Op::Wheel, 1 }, { Op::Press, 60, 50 }, { Op::Release, 70, 55 },
                { Op::Width, 4 }, { Op::KeyTool, 2 }, { Op::Move, 200, 150 }, { Op::Undo },
                { Op::Move, 210, 150 }, { Op::Hide } } },
        { "undo into the magnifier from the line",
            { { Op::Tool, 14 }, { Op::Move, 100, 100 }, { Op::Press, 100, 100 }, { Op::Release, 100, 100 },
                { Op::Tool, 3 }, { Op::Move, 150, 120 }, { Op::Undo }, { Op::KeyTool, 1 }, { Op::Hide } } },
        { "Return in the text field with the pen chosen from the keyboard",
            { { Op::KeyTool, 6 }, { Op::Move, 100, 100 }, { Op::Press, 100, 100 }, { Op::Release, 100, 100 },
                { Op::Type, 1 }, { Op::KeyTool, 1 }, { Op::Move, 150, 120 }, { Op::Return }, { Op::Hide } } },
        { "Return and Escape after the text field was closed",
            { { Op::KeyTool, 6 }, { Op::Move, 100, 100 }, { Op::Press, 100, 100 }, { Op::Release, 100, 100 },
                { Op::Escape }, { Op::Move, 150, 120 }, { Op::Return }, { Op::Move, 160, 130 },
                { Op::Escape }, { Op::KeyTool, 1 }, { Op::Move, 170, 140 }, { Op::Return }, { Op::Hide } } },
    };
    for (const auto& c : cases)
        expectOnlyCommittedDrawing(c.steps, c.what);
}

} // namespace
