// `scrawlpad --start` reaching the palette: Start when idle, nothing otherwise.
#include "FormFixture.h"
#include "palette/Kontextmenue.h"
#include "settings/InfoBox.h"

#include <QApplication>
#include <QTimer>

namespace {

// Sends start requests to the palette in its different states and checks whether a pass is on and
// how often the screen was captured. The fixture puts its own screen reader in place, which counts
// each capture and can run a hook in the middle of one. Both results matter: the count shows a
// second start, while drawing() shows a pass that was ended, which needs no further capture.
class StartRequest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // Counts the captures; a start that runs inside another captures twice.
        setScreenReader([this] {
            ++captures;
            // Empty unless a test sets it, and calling an empty std::function throws. The count is
            // raised first, so it already includes this capture when the hook runs.
            if (duringCapture)
                duringCapture();
            return ScreenAnswer { screenPicture, nullptr };
        });
    }

    bool drawing() const
    {
        return ToolForm->StartFertigStatus == 1 && ScreenForm->isVisible();
    }

    int captures = 0;
    std::function<void()> duringCapture;
};

TEST_F(StartRequest, AnIdlePaletteStarts)
{
    showPalette();
    ToolForm->requestStart();
    EXPECT_TRUE(drawing());
    EXPECT_EQ(captures, 1);
}

TEST_F(StartRequest, DuringAPassNothingChanges)
{
    showPalette();
    ToolForm->StartFertigBtnClick();
    ASSERT_TRUE(drawing());
    // The button's click both starts and ends a pass, so a request passed on as a plain click
    // would end this one with captures still at 1.
    ToolForm->requestStart();
    EXPECT_TRUE(drawing()) << "the request ended the pass";
    EXPECT_EQ(captures, 1);
}

TEST_F(StartRequest, BeforeTheFirstActivationTheStartWaitsForIt)
{
    ToolForm->show();
    ToolForm->requestStart();
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(ToolForm->Timer1->isActive());

    ToolForm->FormActivate();
    EXPECT_TRUE(ToolForm->Timer1->isActive()) << "armed as the automatic start is";
    EXPECT_EQ(captures, 0);
    // Called directly, so the test need not wait for the timer to fire.
    ToolForm->Timer1Timer();
    EXPECT_TRUE(drawing());
    EXPECT_EQ(captures, 1);
}

TEST_F(StartRequest, WhileTheAutomaticStartIsArmedItIsLeftToIt)
{
    settings().AutoOpen = true;
    showPalette();
    ASSERT_TRUE(ToolForm->Timer1->isActive());
    ToolForm->requestStart();
    EXPECT_EQ(captures, 0);
    ToolForm->Timer1Timer();
    EXPECT_TRUE(drawing()) << "the timer's start found the pass on and ended it";
    EXPECT_EQ(captures, 1);
}

TEST_F(StartRequest, ARequestThatArrivesWhileAStartRunsIsDropped)
{
    showPalette();
    // The capture waits with the palette hidden, processing events.
    duringCapture = [] { ToolForm->requestStart(); };
    ToolForm->StartFertigBtnClick();
    EXPECT_TRUE(drawing());
    EXPECT_EQ(captures, 1);
}

TEST_F(StartRequest, ARequestThatArrivesAsTheAutomaticStartBeginsIsDropped)
{
    settings().AutoOpen = true;
    showPalette();
    // Leaves the direct call below as the one automatic start; the armed timer could otherwise
    // fire as well while events are processed.
    ToolForm->Timer1->stop();
    // Runs in the events the automatic start processes before it starts.
    QTimer::singleShot(0, ToolForm, [] { ToolForm->requestStart(); });
    ToolForm->Timer1Timer();
    EXPECT_TRUE(drawing()) << "the automatic start ended the pass the request began";
    EXPECT_EQ(captures, 1);
}

TEST_F(StartRequest, NotWhileADialogOrTheMenuIsOpen)
{
    showPalette();
    // Stays -1 if the queued lambda never runs, so that a box that did not open cannot pass for a
    // refused request.
    int capturesSeen = -1;
    QTimer::singleShot(0, InfoBox, [&] {
        ToolForm->requestStart();
        capturesSeen = captures;
        InfoBox->reject();
    });
    ToolForm->InfoBtnClick();
    EXPECT_EQ(capturesSeen, 0) << "started over the info box";

    ToolForm->PopupMenu1->popup(QPoint(10, 10));
    ASSERT_TRUE(QApplication::activePopupWidget());
    ToolForm->requestStart();
    EXPECT_EQ(captures, 0) << "started over the context menu";
    ToolForm->PopupMenu1->close();

    // The same request now succeeds, so the refusals above came from the open box and menu.
    ToolForm->requestStart();
    EXPECT_TRUE(drawing());
}

} // namespace
