// Random gestures leave no pointer feedback behind, and undo always returns
// to the picture before the last press.
#include "FormFixture.h"

#include "palette/DrawingTables.h"
#include "surface/PictureView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <random>
#include <sstream>

namespace {

enum class Op { Move, Press, Release, ShiftDown, ShiftUp, Tool, Width, Colour, Menu, RightClick, Hide, Undo, Type };

struct Step {
    Op op;
    int a = 0;
    int b = 0;
};

const char* opName(Op op)
{
    static const char* names[] = {"move", "press", "release", "shift down", "shift up", "tool", "width",
                                  "colour", "menu", "right click", "hide", "undo", "type"};
    return names[int(op)];
}

// A sequence a user could make: the left button goes down before it goes up,
// and the pointer leaves for the palette only with the button up.
std::vector<Step> randomSequence(std::mt19937& random, int width, int height)
{
    std::uniform_int_distribution<int> opDist(0, 99);
    std::uniform_int_distribution<int> xDist(0, width - 1), yDist(0, height - 1), offDist(-30, 30);
    std::uniform_int_distribution<int> toolDist(1, 15), widthDist(1, 4), colourDist(0, 9);
    const int colours[] = {1, 2, 3, 4, 11, 12, 13, 14, 15, 16};
    std::vector<Step> steps;
    bool held = false;
    for (int i = 0; i < 40; ++i) {
        const int roll = opDist(random);
        if (roll < 40) {
            int x = xDist(random), y = yDist(random);
            if (held && roll < 5) {
                x = roll < 3 ? offDist(random) : width + offDist(random);
                y = yDist(random);
            }
            steps.push_back({Op::Move, x, y});
        } else if (roll < 50 && !held) {
            steps.push_back({Op::Press, xDist(random), yDist(random)});
            held = true;
        } else if (roll < 62 && held) {
            steps.push_back({Op::Release, xDist(random), yDist(random)});
            held = false;
        } else if (roll < 67) {
            steps.push_back({Op::ShiftDown});
        } else if (roll < 72) {
            steps.push_back({Op::ShiftUp});
        } else if (roll < 77 && !held) {
            steps.push_back({Op::Tool, toolDist(random)});
        } else if (roll < 81 && !held) {
            steps.push_back({Op::Width, widthDist(random)});
        } else if (roll < 84) {
            steps.push_back({Op::Colour, colours[colourDist(random)]});
        } else if (roll < 87) {
            steps.push_back({Op::Menu});
            held = false;
        } else if (roll < 90 && !held) {
            steps.push_back({Op::RightClick, xDist(random), yDist(random)});
        } else if (roll < 94 && !held) {
            steps.push_back({Op::Hide});
        } else if (roll < 97 && !held) {
            steps.push_back({Op::Undo});
        } else {
            steps.push_back({Op::Type, i});
        }
    }
    if (held)
        steps.push_back({Op::Release, xDist(random), yDist(random)});
    steps.push_back({Op::Hide});
    return steps;
}

class FeedbackProperty : public FormFixture {
protected:
    struct Run {
        std::vector<gdi::Bitmap> afterHide;   // the picture each time the feedback was taken off
        std::vector<gdi::Bitmap> afterUndo;
        // Without feedback: the picture just before the last press, for each
        // undo that has no typed text to commit.
        std::vector<std::pair<gdi::Bitmap, gdi::Bitmap>> undoAndBeforePress;
    };

    Run play(const std::vector<Step>& steps, bool feedback)
    {
        FormenFreigeben();
        resetSettings();
        FormenErzeugen();
        showPalette();
        ToolForm->StartFertigBtnClick();
        ScreenForm->RueckmeldungZeichnen = feedback;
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
                pointer = {step.a, step.b};
                QCursor::setPos(ScreenForm->Img1->mapToGlobal(pointer));
                ScreenForm->Img1MouseMove(state(), step.a, step.b);
                break;
            case Op::Press:
                pointer = {step.a, step.b};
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
                ToolForm->ZeigerAusblenden();
                ToolForm->WerkzeugWaehlen(step.a);
                break;
            case Op::Width:
                ToolForm->ZeigerAusblenden();
                ToolForm->DickeBtnClick(step.a);
                break;
            case Op::Colour:
                ToolForm->FarbBtnClick(step.a);
                break;
            case Op::Menu:
                held = false;
                ToolForm->PopupMenu1Popup();
                break;
            case Op::RightClick:
                ScreenForm->Img1MouseDown(TMouseButton::mbRight, ssRight | (shift ? ssShift : 0u), step.a,
                                          step.b);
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
};

TEST_F(FeedbackProperty, RandomGesturesLeaveOnlyTheCommittedDrawingAndUndoRestoresIt)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const std::vector<Step> steps = randomSequence(random, 320, 200);
        const Run withFeedback = play(steps, true);
        const Run drawingAlone = play(steps, false);
        ASSERT_EQ(withFeedback.afterHide.size(), drawingAlone.afterHide.size());
        for (std::size_t i = 0; i < withFeedback.afterHide.size(); ++i)
            ASSERT_EQ(withFeedback.afterHide[i], drawingAlone.afterHide[i])
                << "seed " << seed << ", feedback left after hiding #" << i << ": " << describe(steps);
        ASSERT_EQ(withFeedback.afterUndo.size(), drawingAlone.afterUndo.size());
        for (std::size_t i = 0; i < withFeedback.afterUndo.size(); ++i)
            ASSERT_EQ(withFeedback.afterUndo[i], drawingAlone.afterUndo[i])
                << "seed " << seed << ", undo #" << i << ": " << describe(steps);
        for (const auto& [afterUndo, beforePress] : drawingAlone.undoAndBeforePress)
            ASSERT_EQ(afterUndo, beforePress) << "seed " << seed << ": undo missed the picture before the press: "
                                              << describe(steps);
    }
}

} // namespace
