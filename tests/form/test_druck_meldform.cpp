// The notice window that the print command shows while the page is prepared.
#include "FormFixture.h"
#include "app/MeldForm.h"
#include "controls/TShadowLabel.h"

#include <QFrame>
#include <QImage>
#include <QMetaObject>

#include <gtest/gtest.h>
#include <vector>

namespace {

using MeldFenster = FormFixture;

TEST_F(MeldFenster, AStayOnTopDialogWithOnlyACloseButton)
{
    EXPECT_EQ(MeldForm->windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(MeldForm->size(), QSize(313, 97));
    EXPECT_EQ(MeldForm->minimumSize(), MeldForm->maximumSize());
    const Qt::WindowFlags flags = MeldForm->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(MeldForm->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(MeldForm->font().pointSize(), 8);
    // The window exists from the start but stays hidden until a message is shown.
    EXPECT_FALSE(MeldForm->isVisible());
}

// Each child is looked up by object name and compared with the form's member, so name and pointer
// must refer to the same widget.
TEST_F(MeldFenster, AFramedPanelHoldsACentredTransparentLabelWithoutShadow)
{
    ASSERT_EQ(MeldForm->findChild<QFrame*>(QStringLiteral("Panel1")), MeldForm->Panel1);
    // Leaves a margin of 8 pixels on all sides: 8 + 297 + 8 = 313 and 8 + 81 + 8 = 97, the
    // window's size.
    EXPECT_EQ(MeldForm->Panel1->geometry(), QRect(8, 8, 297, 81));
    EXPECT_EQ(MeldForm->Panel1->frameShape(), QFrame::Box);
    EXPECT_EQ(MeldForm->Panel1->frameShadow(), QFrame::Plain);
    EXPECT_EQ(MeldForm->Panel1->lineWidth(), 1);
    ASSERT_EQ(MeldForm->findChild<TShadowLabel*>(QStringLiteral("InfoLab")), MeldForm->InfoLab);
    EXPECT_EQ(MeldForm->InfoLab->parentWidget(), MeldForm->Panel1);
    EXPECT_EQ(MeldForm->InfoLab->geometry(), QRect(6, 6, 281, 65));
    EXPECT_FALSE(MeldForm->InfoLab->AutoSize());
    EXPECT_TRUE(MeldForm->InfoLab->Transparent());
    EXPECT_EQ(MeldForm->InfoLab->Alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(MeldForm->InfoLab->Shadow(), 0);
}

TEST_F(MeldFenster, MeldungZeigenShowsTheTextAndHandlesPendingEventsBeforeItReturns)
{
    bool erledigt = false;
    // A queued call runs when events are processed, not here. The flag can be true after
    // MeldungZeigen only if that method has handled the pending events itself.
    QMetaObject::invokeMethod(
        MeldForm, [&erledigt] { erledigt = true; }, Qt::QueuedConnection);

    MeldForm->MeldungZeigen(QStringLiteral("Ausdruck wird vorbereitet.||Bitte warten."));

    EXPECT_TRUE(erledigt);
    EXPECT_TRUE(MeldForm->isVisible());
    EXPECT_FALSE(MeldForm->isModal());
    // The caption keeps its bars as given; they become line breaks when the label is drawn.
    EXPECT_EQ(MeldForm->InfoLab->Caption(), QStringLiteral("Ausdruck wird vorbereitet.||Bitte warten."));
    MeldForm->hide();
}

// The rows of the label that hold text, as bands of consecutive rows.
struct Band {
    // The first row is included and the last is not, so unten - oben is the height: text in rows
    // 10 to 18 gives { 10, 19 }.
    int oben, unten; // half-open
};

struct Textbild {
    std::vector<Band> baender;
    int links = 0, rechts = 0; // half-open columns of the text
};

// Scans the rows from top to bottom and joins neighbouring rows with text into one band. Without
// any text the result has no bands, links equals the image width and rechts is 0.
Textbild textbild(const QImage& label)
{
    Textbild t;
    t.links = label.width();
    bool inBand = false;
    for (int y = 0; y < label.height(); ++y) {
        bool text = false;
        for (int x = 0; x < label.width(); ++x) {
            // A gray value below 100 counts as text, so the background and the paler edge pixels
            // of letters are left out.
            if (qGray(label.pixel(x, y)) < 100) {
                text = true;
                t.links = std::min(t.links, x);
                t.rechts = std::max(t.rechts, x + 1);
            }
        }
        if (text && !inBand)
            t.baender.push_back({ y, y + 1 });
        else if (text)
            t.baender.back().unten = y + 1;
        // A row without text ends the band, and the next row with text opens a new one.
        inBand = text;
    }
    return t;
}

// One text with its expected layout. The empty line between two bars holds no text, so it is not
// counted in zeilen but shows as a wide gap.
struct LineCase {
    const char* name;
    const char* text;
    std::size_t zeilen; // lines holding text
    bool leereZeileDazwischen;
};

TEST_F(MeldFenster, TheTextIsCentredAndBarsBreakTheLines)
{
    const LineCase cases[] = {
        { "no bar: one line", "Ausdruck wird vorbereitet.", 1, false },
        { "two bars: a sentence, an empty line, a sentence", "Ausdruck wird vorbereitet.||Bitte warten.", 2,
            true },
        { "one bar: two lines next to each other", "Ausdruck wird|vorbereitet.", 2, false },
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeldForm->MeldungZeigen(QString::fromUtf8(c.text));
        // The label's geometry is relative to the panel, while grab expects coordinates of the
        // form; adding the panel's position turns (6, 6) into (14, 14).
        const QImage bild = MeldForm->grab(MeldForm->InfoLab->geometry().translated(MeldForm->Panel1->pos()))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const Textbild t = textbild(bild);

        // Must stop the test on a mismatch, because front, back and the index 1 below need the
        // bands to be there.
        ASSERT_EQ(t.baender.size(), c.zeilen);
        const int mitteX = (t.links + t.rechts) / 2;
        const int mitteY = (t.baender.front().oben + t.baender.back().unten) / 2;
        EXPECT_NEAR(mitteX, bild.width() / 2, 2);
        EXPECT_NEAR(mitteY, bild.height() / 2, 2);
        if (c.zeilen == 2) {
            // The first line's height serves as the measure, so the check does not depend on the
            // font: an empty line makes the gap larger than it, a plain break leaves it smaller.
            const int zeilenhoehe = t.baender[0].unten - t.baender[0].oben;
            const int luecke = t.baender[1].oben - t.baender[0].unten;
            if (c.leereZeileDazwischen)
                EXPECT_GT(luecke, zeilenhoehe);
            else
                EXPECT_LT(luecke, zeilenhoehe);
        }
        MeldForm->hide();
    }
}

} // namespace
