/*
 * Paints a TShadowLabel into an image and judges it by exact pixel colours, and calls
 * TextEinpassen directly to check how a text is fitted into a box. The fixture brings one label
 * into a fixed state; its tests then change properties, render the label and compare sets of
 * pixels or whole images. Exact comparison depends on the font without antialiasing, which leaves
 * no mixed colours at the edges of the letters. Expected text sizes are measured with the same
 * font and flags instead of being written as numbers, so they follow the metrics of the font in
 * use.
 */
#include "controls/TShadowLabel.h"
#include "test_controls_support.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>
#include <vector>

namespace {

// qRgb sets alpha to 255, and pixel() on a Format_RGB32 image also returns alpha 255, so these
// values compare equal to rendered pixels without masking.
const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb red = qRgb(255, 0, 0);

// A fixed-size, opaque white label with black crisp text and no shadow.
class ShadowLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        label.setFont(crispFont(12));
        // A new label has AutoSize on, and then each new caption would replace the size set on the
        // next line.
        label.setAutoSize(false);
        label.resize(220, 90);
        label.setColor(QColor(white));
        // The default shadow of 1 is black like the text and would add its pixels to every set of
        // text pixels.
        label.setShadow(0);
        // The tests look for exactly black pixels, so the text colour must not be left to the
        // platform's palette.
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
    }

    // The caption stays set afterwards, so a later renderOver(label) paints the same text again.
    QImage paintedWith(const QString& caption)
    {
        label.setCaption(caption);
        return renderOver(label);
    }

    // Runs of rows that hold black pixels, as (first row, end row).
    static std::vector<std::pair<int, int>> inkBands(const QImage& image)
    {
        std::vector<std::pair<int, int>> bands;
        int start = -1;
        // Runs one row past the image. That row counts as empty and closes a band that touches the
        // bottom edge: with height 90 and ink in rows 88 and 89, the band is closed at y = 90 as
        // (88, 90). The inner loop's test of y keeps the extra row from being read.
        for (int y = 0; y <= image.height(); ++y) {
            bool ink = false;
            for (int x = 0; y < image.height() && x < image.width() && !ink; ++x)
                ink = image.pixel(x, y) == black;
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                bands.push_back({ start, y });
                start = -1;
            }
        }
        return bands;
    }

    TShadowLabel label;
};

TEST_F(ShadowLabel, ANewLabelIs120By30WithItsDefaults)
{
    // The fixture's own label can't be used here, since SetUp has already changed its size, shadow
    // and AutoSize.
    const TShadowLabel fresh;
    EXPECT_EQ(fresh.size(), QSize(120, 30));
    EXPECT_EQ(fresh.Caption(), QStringLiteral("ShadowLabel"));
    EXPECT_EQ(fresh.Shadow(), 1);
    EXPECT_EQ(fresh.ShadowColor(), QColor(Qt::black));
    EXPECT_TRUE(fresh.AutoSize());
}

TEST_F(ShadowLabel, AVerticalBarBreaksTheLine)
{
    const auto one = inkBands(paintedWith(QStringLiteral("Ab|Cd")));
    const auto two = inkBands(paintedWith(QStringLiteral("Ab||Cd")));
    const auto none = inkBands(paintedWith(QStringLiteral("Ab Cd")));

    EXPECT_EQ(none.size(), 1u);
    ASSERT_EQ(one.size(), 2u) << "one bar: two lines";
    ASSERT_EQ(two.size(), 2u) << "two bars: the middle line is empty";
    // Both lines hold a tall letter of the same height (b and d), so the distance between the band
    // tops is the line spacing. If that were 18, two bars would have to give 36.
    const int lineStep = one[1].first - one[0].first;
    EXPECT_GT(lineStep, 0);
    EXPECT_EQ(two[1].first - two[0].first, 2 * lineStep)
        << "two bars: the second text line is the third line";
}

TEST_F(ShadowLabel, TheShadowLiesShadowPixelsRightAndDownAndOnlyForPositiveValues)
{
    label.setCaption(QStringLiteral("Hallo Welt"));
    // Taken while the shadow is still 0, so the set holds the text alone and serves as the
    // reference for each shadow value below.
    const PixelSet text = pixelsOf(renderOver(label), black);
    ASSERT_FALSE(text.empty());
    // Red tells shadow pixels from the black text.
    label.setShadowColor(QColor(red));

    // The positive values come first, so the later ones also show that an earlier shadow
    // disappears again.
    for (const int shadow : { 2, 1, 0, -1, -3 }) {
        SCOPED_TRACE("Shadow " + std::to_string(shadow));
        label.setShadow(shadow);
        const PixelSet shadowPixels = shadow > 0 ? shifted(text, shadow, shadow) : PixelSet {};
        // Text is looked up before shadow: where both cover a pixel, black is expected, which
        // means the text lies on top. Shifted pixels outside the image are never asked for.
        const std::string mismatch = firstMismatch(renderOver(label), [&](int x, int y) {
            if (text.count({ x, y }))
                return black;
            return shadowPixels.count({ x, y }) ? red : white;
        });
        EXPECT_EQ(mismatch, "");
    }
}

// ---------------------------------------------------------------- fitting

const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// Without a word-wrap flag the 1000 by 1000 rectangle doesn't break lines; only a newline does.
// The result is the space the text takes, not the rectangle's size.
QSize textSize(const QString& text, int points, int textFlags = flags)
{
    return QFontMetrics(crispFont(points)).boundingRect(QRect(0, 0, 1000, 1000), textFlags, text).size();
}

// A text exactly as large as the box counts as fitting. The cases below rely on this, since they
// build boxes from measured text sizes.
bool fits(const QString& text, const QFont& font, QSize box)
{
    const QSize size = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), flags, text).size();
    return size.width() <= box.width() && size.height() <= box.height();
}

TEST(TextEinpassen, ShrinksTheFontToSevenPointsThenDropsWords)
{
    // High enough that the width alone decides in the cases that use it.
    const int tall = 100;
    struct Case {
        const char* name;
        QString text;
        int points;
        QSize box;
        QString expectedText;
        int expectedPoints; // 0: smaller than the start, the largest that fits
    };
    // Each box is cut to the measured size of a chosen text, so the outcome is known in advance.
    // In the case with trailing blanks the box has room for "Aaa Bbb ...", yet "Aaa ..." is
    // expected: the blanks and the last word go in one step, so the longer form is never tried.
    const Case cases[] = {
        { "a text that fits comes back unchanged", "Aaa Bbb", 12, textSize("Aaa Bbb", 12), "Aaa Bbb", 12 },
        { "slightly too wide: smaller font, whole text", "Aaa Bbb Ccc", 12,
            QSize(textSize("Aaa Bbb Ccc", 10).width(), tall), "Aaa Bbb Ccc", 0 },
        { "too high: smaller font, whole text", "Aaa|Bbb", 12, QSize(200, textSize("Aaa\nBbb", 9).height()),
            "Aaa\nBbb", 0 },
        { "too wide at 7 points: trailing words dropped, \" ...\" appended", "Aaa Bbb Ccc Ddd", 12,
            QSize(textSize("Aaa Bbb ...", 7).width(), tall), "Aaa Bbb ...", 7 },
        { "no word left: \"...\" alone", "Aaaaaaaa Bbbbbbbb", 12, QSize(textSize("...", 7).width(), tall),
            "...", 7 },
        { "one long word: \"...\" alone", "Abcdefghijklmnop", 12,
            QSize(textSize("Abcdefgh", 7).width(), tall), "...", 7 },
        { "trailing blanks are trimmed before the last word goes", "Aaa Bbb      ", 12,
            QSize(textSize("Aaa Bbb ...", 7).width(), tall), "Aaa ...", 7 },
        { "a font below 7 points keeps its size", "Aaa Bbb Ccc Ddd", 6,
            QSize(textSize("Aaa Bbb ...", 6).width(), tall), "Aaa Bbb ...", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString(c.text).replace('|', '\n');
        const bool unchanged = c.expectedPoints == c.points && c.expectedText == text;
        // Makes sure the box really forces a change, or really doesn't. With unusual font metrics
        // a case could otherwise pass without testing anything.
        ASSERT_EQ(fits(text, crispFont(c.points), c.box), unchanged) << "precondition";
        const EingepassterText result = TextEinpassen(text, crispFont(c.points), flags, c.box);
        EXPECT_EQ(result.text, QString(c.expectedText));
        const int points = QFontInfo(result.font).pointSize();
        if (c.expectedPoints != 0) {
            EXPECT_EQ(points, c.expectedPoints);
        } else {
            // No fixed size is expected here, only that the result fits and one point more does
            // not. For the box as wide as the text at 10 points, 10 passes if 11 is wider; if 11
            // measured the same, 11 would be required.
            EXPECT_LT(points, c.points);
            EXPECT_TRUE(fits(text, result.font, c.box));
            EXPECT_FALSE(fits(text, crispFont(points + 1), c.box)) << "the largest size that fits";
        }
    }
}

TEST_F(ShadowLabel, WithoutAutoSizeTheFittedTextIsDrawnAndTheLabelKeepsItsFont)
{
    const QString caption = QStringLiteral("Aaa Bbb Ccc Ddd Eee");
    // Room for two words and the dots at 7 points, with 2 pixels to spare; the five words of the
    // caption don't fit.
    label.resize(textSize("Aaa Bbb ...", 7).width() + 2, 40);
    const QImage painted = paintedWith(caption);

    // Fitting is repeated with the label's own font and size, so this test checks what is drawn,
    // while the choice of text and font is checked above.
    const EingepassterText fitted = TextEinpassen(caption, label.font(), flags, label.size());
    // If the caption fitted unchanged, the comparison would say nothing about fitting.
    ASSERT_NE(fitted.text, caption);
    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(white);
    QPainter painter(&expected);
    painter.setFont(fitted.font);
    painter.setPen(Qt::black);
    painter.drawText(expected.rect(), flags, fitted.text);
    painter.end();
    EXPECT_EQ(painted, expected);
    // The smaller font and shortened text are for painting only and must not be written back to
    // the label.
    EXPECT_EQ(QFontInfo(label.font()).pointSize(), 12);
    EXPECT_EQ(label.Caption(), caption);
}

TEST_F(ShadowLabel, WithAutoSizeTheCaptionIsDrawnAsIsEvenWhenCut)
{
    label.setAutoSize(true);
    const QImage wide = paintedWith(QStringLiteral("Aaa Bbb Ccc Ddd Eee"));
    // The caption isn't set again, so AutoSize leaves this narrower width alone.
    label.resize(40, label.height());
    // The left 40 columns must match the full-width picture, which rules out a smaller font or
    // added dots.
    EXPECT_EQ(renderOver(label), wide.copy(0, 0, 40, wide.height()));
}

TEST_F(ShadowLabel, AutoSizeFitsTheLabelToItsLines)
{
    label.setAutoSize(true);
    label.move(50, 10);
    label.setCaption(QStringLiteral("Ab|Cdefgh"));
    EXPECT_EQ(label.size(), textSize("Ab\nCdefgh", 12));
    EXPECT_EQ(label.pos(), QPoint(50, 10));

    label.setAlignment(Qt::AlignRight);
    // Computed from x and width because QRect::right() is one less. If the width fell from 60 to
    // 20 at x = 50, x would have to become 90 to keep the edge at 110.
    const int right = label.x() + label.width();
    label.setCaption(QStringLiteral("Ab"));
    EXPECT_EQ(label.size(), textSize("Ab", 12));
    EXPECT_EQ(label.x() + label.width(), right) << "right-aligned: the right edge stays";
}

// ---------------------------------------------------------------- layout

TEST_F(ShadowLabel, TheLayoutMovesTheTextDownUnlessItIsHigherThanTheLabel)
{
    const QString caption = QStringLiteral("Ab|Cd|Ef");
    const int textHeight = textSize("Ab\nCd\nEf", 12).height();
    // AutoSize keeps the text from being fitted into a label too small for it.
    label.setAutoSize(true);
    struct Case {
        const char* name;
        int height;
        Qt::Alignment layout;
        int down;
    };
    // The odd room of 31 shows the truncation: 31 / 2 gives 15. With the label 10 pixels too low,
    // the room is negative and would move the text up, so 0 is expected instead.
    const Case cases[] = {
        { "bottom: moved by the room left", textHeight + 31, Qt::AlignBottom, 31 },
        { "centre: moved by half the room, truncated", textHeight + 31, Qt::AlignVCenter, 15 },
        { "top: in place", textHeight + 31, Qt::AlignTop, 0 },
        { "bottom, text higher than the label: at the top", textHeight - 10, Qt::AlignBottom, 0 },
        { "centre, text higher than the label: at the top", textHeight - 10, Qt::AlignVCenter, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label.setCaption(caption);
        // Must follow setCaption, which under AutoSize sizes the label to the text.
        label.resize(200, c.height);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const PixelSet atTop = pixelsOf(renderOver(label), black);
        label.setAlignment(Qt::AlignLeft | c.layout);
        const PixelSet placed = pixelsOf(renderOver(label), black);
        PixelSet expected;
        for (const auto& [x, y] : shifted(atTop, 0, c.down)) {
            if (y < c.height)
                expected.insert({ x, y });
        }
        // Two empty sets would compare equal, so a label without any text has to fail here.
        EXPECT_FALSE(placed.empty());
        EXPECT_EQ(placed, expected);
    }
}

// ---------------------------------------------------------------- background and text

TEST_F(ShadowLabel, AnOpaqueLabelFillsItsColourATransparentOneLeavesTheBackground)
{
    const QRgb background = qRgb(0, 0, 255);
    struct Case {
        const char* name;
        bool transparent;
        QColor color;
        QRgb expected;
    };
    // An invalid QColor() means the label has no colour of its own.
    const Case cases[] = {
        { "opaque, own colour", false, QColor(0, 200, 0), qRgb(0, 200, 0) },
        { "opaque, no colour: the palette's window colour", false, QColor(),
            label.palette().color(QPalette::Active, QPalette::Window).rgb() },
        { "transparent", true, QColor(0, 200, 0), background },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label.setTransparent(c.transparent);
        label.setColor(c.color);
        label.setCaption(QStringLiteral("Ab"));
        const QImage painted = renderOver(label, background);
        // The bottom corners are far from the short text at the top left, so they show only the
        // background.
        EXPECT_EQ(painted.pixel(label.width() - 1, label.height() - 1), c.expected);
        EXPECT_EQ(painted.pixel(0, label.height() - 1), c.expected);
    }
}

TEST_F(ShadowLabel, AnAmpersandUnderlinesTheNextLetterAndIsNotShown)
{
    const PixelSet plain = pixelsOf(paintedWith(QStringLiteral("Ab")), black);
    const PixelSet marked = pixelsOf(paintedWith(QStringLiteral("&Ab")), black);
    // What the ampersand adds to the picture: the part of the underline that no letter covers.
    PixelSet extra;
    for (const auto& pixel : marked) {
        if (!plain.count(pixel))
            extra.insert(pixel);
    }
    const QFontMetrics metrics(label.font());
    ASSERT_FALSE(extra.empty()) << "the A is underlined";
    // The text starts at row 0, so row ascent() is the first one below the baseline; one row of
    // tolerance is allowed above it.
    EXPECT_GE(boundingBox(extra).top(), metrics.ascent() - 1)
        << "the underline lies at the baseline or below";
    EXPECT_LE(boundingBox(extra).left() + boundingBox(extra).width(), metrics.horizontalAdvance('A') + 1)
        << "under the A only";
    for (const auto& pixel : plain)
        EXPECT_TRUE(marked.count(pixel)) << "the letters sit where they sit without the ampersand";
}

TEST_F(ShadowLabel, ADisabledLabelLooksLikeAnEnabledOne)
{
    QPalette palette = label.palette();
    // Grey for the disabled state alone, so a label that painted with the disabled colours would
    // differ from the first image.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label.setPalette(palette);
    // With the shadow on, the comparison covers it as well as the text.
    label.setShadow(1);
    label.setCaption(QStringLiteral("Ab Cd"));
    const QImage enabled = renderOver(label);
    label.setEnabled(false);
    EXPECT_EQ(renderOver(label), enabled);
}

} // namespace
