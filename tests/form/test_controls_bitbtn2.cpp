/*
 * Checks a glyph button by setting its properties, drawing it into an image and comparing pixels,
 * and by sending it clicks, keys and focus changes in real windows. Most cases stand in tables
 * whose rows run under a SCOPED_TRACE, so a failure names its row. The drawing tests go through
 * renderOver and sort the pixels by colour, which works because frame, face, caption and glyph are
 * given colours that can be told apart. The click and focus tests first wait until their window is
 * active, since focus cannot move before that. Image lists and kind bitmaps are shared between
 * buttons, so the tests about them depend on when buttons are created, drawn and destroyed.
 */
#include "controls/TBitBtn2.h"
#include "test_controls_support.h"

#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The drawing tests tell parts of the button apart by exact colour, so two parts examined in the
// same picture must not share one. background is deliberately unlike the rest: where it appears in
// a rendering, the button painted nothing.
const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb grey = qRgb(0x80, 0x80, 0x80);
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb olive = qRgb(0x80, 0x80, 0x00);
const QRgb face = qRgb(0xC0, 0xC0, 0xC0);
const QRgb background = qRgb(0x12, 0x34, 0x56);

// An image of vertical stripes, one pixel wide each, in the given colours.
QImage stripes(std::initializer_list<QRgb> colours, int height = 1)
{
    // The width is the number of colours, so stripes({ red, green, blue }) is 3 x 1 pixels. The
    // tests rely on the button stretching such a tiny picture over its face.
    QImage image(static_cast<int>(colours.size()), height, QImage::Format_RGB32);
    int x = 0;
    for (const QRgb colour : colours) {
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, colour);
        ++x;
    }
    return image;
}

// Reads the Active group by name, because a hidden or inactive widget would otherwise answer with
// the colours of its current state.
QRgb role(const QWidget& widget, QPalette::ColorRole colourRole)
{
    return widget.palette().color(QPalette::Active, colourRole).rgb();
}

// A hidden 60 x 24 button with a grey face and a crisp font.
class BitBtn2 : public ::testing::Test {
protected:
    // The face colour is set explicitly so that a test can recognise face pixels without knowing
    // the palette of the running style.
    void SetUp() override
    {
        button.setFont(crispFont(9));
        button.resize(60, 24);
        button.setColor(QColor(face));
    }

    // palette() gives read-only access, so the palette is copied, changed and set again. Without a
    // colour group, setColor changes the active, inactive and disabled groups alike.
    void setTextColour(QRgb colour)
    {
        QPalette palette = button.palette();
        palette.setColor(QPalette::ButtonText, QColor(colour));
        button.setPalette(palette);
    }

    // The pixels of a colour inside the caption's rectangle, where the frame cannot reach.
    PixelSet captionPixels(const QImage& image, QRgb colour) const
    {
        PixelSet inside;
        // Leaves out two pixels on each side: for 60 x 24 the rectangle covers x 2 to 57 and y 2
        // to 21. The frame occupies columns 0, 1, 58 and 59 at most, so a frame colour equal to
        // the text colour is not counted as caption.
        const QRect caption(2, 2, button.width() - 4, button.height() - 4);
        for (const auto& pixel : pixelsOf(image, colour)) {
            if (caption.contains(pixel.first, pixel.second))
                inside.insert(pixel);
        }
        return inside;
    }

    // The middle of a glyph drawn with Style3D 1 and Margin 0, which covers x 1 to 57 and y 1 to
    // 21 of a 60 x 24 button. The result there is (1 + 57 / 2, 1 + 21 / 2) = (29, 11). A pressed
    // button needs one more pixel in both directions, which the caller adds.
    QPoint glyphCentre() const
    {
        return { 1 + (button.width() - 3) / 2, 1 + (button.height() - 3) / 2 };
    }

    // Several tests draw fresh buttons instead and take just the size or the palette colours from
    // this one.
    TBitBtn2 button;
};

// ---------------------------------------------------------------- kinds

TEST(TBitBtn2Kind, EachKindSetsItsButtonRoleAndItsBitmap)
{
    // One row per kind: the properties that setKind must leave behind, the resource its bitmap
    // comes from and the height of that bitmap.
    struct Case {
        const char* name;
        TBitBtnKind kind;
        bool isDefault;
        bool cancel;
        int modalResult;
        const char* resource;
        int height;
    };
    const Case cases[] = {
        { "OK", TBitBtnKind::bkOK, true, false, 1, "BBOK", 18 },
        { "Cancel", TBitBtnKind::bkCancel, false, true, 2, "BBCANCEL", 18 },
        { "Help", TBitBtnKind::bkHelp, false, false, 0, "BBHELP", 18 },
        { "Yes", TBitBtnKind::bkYes, true, false, 6, "BBYES", 18 },
        { "No", TBitBtnKind::bkNo, false, true, 7, "BBNO", 18 },
        { "Close", TBitBtnKind::bkClose, false, false, 0, "BBCLOSE", 18 },
        { "Abort", TBitBtnKind::bkAbort, false, false, 3, "BBABORT", 18 },
        { "Retry", TBitBtnKind::bkRetry, false, false, 4, "BBRETRY", 18 },
        { "Ignore", TBitBtnKind::bkIgnore, false, false, 5, "BBIGNORE", 18 },
        { "All", TBitBtnKind::bkAll, false, false, 8, "BBALL", 19 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitBtn2 button;
        // Set before the kind, so that the check further down shows setKind leaving an existing
        // caption alone.
        button.setText(QStringLiteral("Los"));
        button.setKind(c.kind);
        EXPECT_EQ(button.Kind(), c.kind);
        EXPECT_EQ(button.isDefault(), c.isDefault);
        EXPECT_EQ(button.Cancel(), c.cancel);
        EXPECT_EQ(button.ModalResult(), c.modalResult);
        EXPECT_EQ(button.NumGlyphs(), 2);
        EXPECT_EQ(button.text(), QStringLiteral("Los"));
        const QImage resource = QImage(QStringLiteral(":/buttons/%1.png").arg(QLatin1String(c.resource)));
        // Stops here if the resource is not built in, because the comparisons below would then say
        // nothing about the button.
        ASSERT_FALSE(resource.isNull());
        // QImage's comparison also looks at the pixel format, so the PNG is brought to the format
        // in which the button holds its glyph.
        EXPECT_EQ(button.Glyph(), resource.convertToFormat(QImage::Format_RGB32));
        // Two sub-images of 18 pixels side by side give the width of 36, in agreement with
        // NumGlyphs 2.
        EXPECT_EQ(button.Glyph().size(), QSize(36, c.height));
        EXPECT_EQ(button.Glyph().pixel(0, c.height - 1), olive) << "the transparent colour is the background";
    }
}

// The rows start from bkOK and show what Kind() answers after a change. Glyph, default, cancel and
// modal result count as part of the kind; size, transparency and caption do not. The answer
// depends on when Kind() is called: a deviation seen by a read sticks, while one undone before the
// next read goes unnoticed.
TEST(TBitBtn2Kind, AButtonChangedAwayFromItsKindReadsAsCustomForGood)
{
    struct Case {
        const char* name;
        std::function<void(TBitBtn2&)> change;
        TBitBtnKind reads;
    };
    const Case cases[] = {
        { "another glyph", [](TBitBtn2& b) { b.setGlyph(stripes({ red })); }, TBitBtnKind::bkCustom },
        { "not the default button", [](TBitBtn2& b) { b.setDefault(false); }, TBitBtnKind::bkCustom },
        { "a cancel button", [](TBitBtn2& b) { b.setCancel(true); }, TBitBtnKind::bkCustom },
        { "another modal result", [](TBitBtn2& b) { b.setModalResult(2); }, TBitBtnKind::bkCustom },
        { "changed, read, changed back",
            [](TBitBtn2& b) {
                b.setDefault(false);
                // Called for its effect, not its result: this read meets the deviation and turns
                // the kind into custom, so restoring the default flag on the next line comes too
                // late.
                b.Kind();
                b.setDefault(true);
            },
            TBitBtnKind::bkCustom },
        { "changed and back unread",
            [](TBitBtn2& b) {
                // The same two changes as in the row above but with no read between them, so the
                // button matches its kind again by the time it is asked.
                b.setDefault(false);
                b.setDefault(true);
            },
            TBitBtnKind::bkOK },
        { "resized while shown",
            [](TBitBtn2& b) {
                // Shown first so that the resize meets a button that is already in use on screen.
                b.show();
                b.resize(90, 40);
            },
            TBitBtnKind::bkOK },
        { "made transparent", [](TBitBtn2& b) { b.setTransparent(true); }, TBitBtnKind::bkOK },
        { "another caption", [](TBitBtn2& b) { b.setText(QStringLiteral("Ja")); }, TBitBtnKind::bkOK },
        { "the same kind again after a change",
            [](TBitBtn2& b) {
                b.setDefault(false);
                // Setting the kind the button already has does not restore its default flag, so
                // the deviation is still there when Kind() is read.
                b.setKind(TBitBtnKind::bkOK);
            },
            TBitBtnKind::bkCustom },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitBtn2 button;
        button.setKind(TBitBtnKind::bkOK);
        c.change(button);
        EXPECT_EQ(button.Kind(), c.reads);
    }
}

// bkCustom takes nothing back: the default flag, the modal result 6 and the bitmap of bkYes stay
// as they were.
TEST(TBitBtn2Kind, CustomOnlyStoresTheKind)
{
    TBitBtn2 button;
    button.setKind(TBitBtnKind::bkYes);
    const QImage yes = button.Glyph();
    button.setKind(TBitBtnKind::bkCustom);
    EXPECT_EQ(button.Kind(), TBitBtnKind::bkCustom);
    EXPECT_TRUE(button.isDefault());
    EXPECT_EQ(button.ModalResult(), 6);
    EXPECT_EQ(button.Glyph(), yes);
}

TEST(TBitBtn2Kind, KindBitmapsAreLoadedOnceAndShared)
{
    // Declared outside the block so that the key outlives the two buttons and can be compared with
    // that of a button made after them.
    qint64 loaded = 0;
    {
        TBitBtn2 first;
        TBitBtn2 second;
        first.setKind(TBitBtnKind::bkRetry);
        second.setKind(TBitBtnKind::bkRetry);
        // cacheKey identifies the shared pixel data of a QImage. Two separate loads of the same
        // file would have equal pixels but different keys, so equal keys prove that one loaded
        // image is used.
        loaded = first.Glyph().cacheKey();
        EXPECT_EQ(second.Glyph().cacheKey(), loaded);
    }
    TBitBtn2 later;
    later.setKind(TBitBtnKind::bkRetry);
    EXPECT_EQ(later.Glyph().cacheKey(), loaded) << "kept after the buttons went";
}

TEST_F(BitBtn2, NumGlyphsAndMarginIgnoreValuesOutOfRange)
{
    struct Case {
        const char* name;
        int numGlyphs;
        int storedGlyphs;
        int margin;
        int storedMargin;
    };
    const Case cases[] = {
        { "in range", 3, 3, 4, 4 },
        { "above 4: 4; -1 is a margin", 7, 4, -1, -1 },
        { "0 and -5 are ignored", 0, 2, -5, 2 },
        { "negative count ignored", -1, 2, -2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is the same for all rows, so both values go back to 2 first. A rejected value
        // then shows as 2: setNumGlyphs(0) and setMargin(-5) leave 2 and 2, whereas a count of 7
        // is lowered to 4 and a margin of -1 is accepted.
        button.setNumGlyphs(2);
        button.setMargin(2);
        button.setNumGlyphs(c.numGlyphs);
        button.setMargin(c.margin);
        EXPECT_EQ(button.NumGlyphs(), c.storedGlyphs);
        EXPECT_EQ(button.Margin(), c.storedMargin);
    }
}

// ---------------------------------------------------------------- face

TEST_F(BitBtn2, TheFaceIsTheRaisedEdgeOrWhilePressedAShadowOutline)
{
    const int w = button.width();
    const int h = button.height();
    // Frame colours come from the palette, since they belong to the style and are not set by the
    // fixture.
    const QRgb light = role(button, QPalette::Light);
    const QRgb darkShadow = role(button, QPalette::Shadow);
    const QRgb shadow = role(button, QPalette::Dark);
    const QRgb buttonFace = role(button, QPalette::Button);
    // Returns the expected colour as a function of the position. The inner lambda must capture by
    // value, because it lives on in the table after fill has gone out of scope.
    const auto raised = [=](QRgb fill) {
        return [=](int x, int y) {
            // The order of the conditions decides the corners. Right and bottom come first, so
            // (59, 0) and (0, 23) of a 60 x 24 button are dark shadow, (0, 0) is light, and the
            // inner shadow line starts below the light one at (58, 1).
            if (x == w - 1 || y == h - 1)
                return darkShadow;
            if (x == 0 || y == 0)
                return light;
            if (x == w - 2 || y == h - 2)
                return shadow;
            return fill;
        };
    };
    // While pressed, the outermost ring is expected in the background colour, which means the
    // button leaves those pixels unpainted. This holds for a button without the focused look; with
    // it, the ring is drawn too, as the focus test at the end checks.
    const auto pressed = [=](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return background;
        if (x == 1 || y == 1 || x == w - 2 || y == h - 2)
            return shadow;
        return face;
    };
    struct Case {
        const char* name;
        std::function<void(TBitBtn2&)> setUp;
        std::function<QRgb(int, int)> expected;
    };
    const Case cases[] = {
        { "up, no caption, no glyph: frame and face only", [](TBitBtn2&) {}, raised(face) },
        { "disabled: the same", [](TBitBtn2& b) { b.setEnabled(false); }, raised(face) },
        { "no colour: the button face", [](TBitBtn2& b) { b.setColor(QColor()); }, raised(buttonFace) },
        { "pressed: shadow outline inside, the outer ring untouched", [](TBitBtn2& b) { b.setDown(true); },
            pressed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button per row, because setEnabled, setColor and setDown would otherwise carry
        // over into the next row.
        TBitBtn2 fresh;
        fresh.resize(w, h);
        fresh.setColor(QColor(face));
        c.setUp(fresh);
        EXPECT_EQ(firstMismatch(renderOver(fresh, background), c.expected), "");
    }
}

// ---------------------------------------------------------------- caption

TEST_F(BitBtn2, TheCaptionShadowLiesShadowPixelsRightAndDownForEveryValue)
{
    button.setText(QStringLiteral("Ok"));
    setTextColour(white);
    // With Shadow 0 the text covers its own shadow completely, so the white pixels found now are
    // the pure shape of the caption, the measure for the rows below.
    button.setShadow(0);
    const PixelSet text = captionPixels(renderOver(button), white);
    // Without this check an empty caption would satisfy the comparisons that follow.
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(captionPixels(renderOver(button), black).empty()) << "Shadow 0 lies exactly under the text";

    for (const int shadow : { 2, 1, -1 }) {
        SCOPED_TRACE("Shadow " + std::to_string(shadow));
        button.setShadow(shadow);
        const QImage painted = renderOver(button);
        PixelSet expectedShadow;
        // The text is painted over its shadow, so shadow pixels hidden by the text are left out.
        // If the text had pixels (10, 10) and (11, 11), Shadow 1 would shift them to (11, 11) and
        // (12, 12), and just (12, 12) would show black. Both sets are compared within the caption
        // rectangle, so the caption must be short enough for its shifted copy to stay inside.
        for (const auto& pixel : shifted(text, shadow, shadow)) {
            if (!text.count(pixel))
                expectedShadow.insert(pixel);
        }
        EXPECT_EQ(captionPixels(painted, white), text);
        EXPECT_EQ(captionPixels(painted, black), expectedShadow);
    }
}

TEST_F(BitBtn2, PressingMovesCaptionAndGlyphOnePixelRightAndDown)
{
    button.setText(QStringLiteral("Ok"));
    setTextColour(black);
    button.setShadow(0);
    button.setGlyph(stripes({ green }));
    // Style3D 1 places the glyph at x = 1 and Margin -1 moves it one to the left, which gives the
    // expected left edge 0 with a size of 57 x 21. Pressing adds 1 to x and y and leaves the size
    // unchanged.
    button.setStyle3D(1);
    button.setMargin(-1);
    const QImage up = renderOver(button);
    button.setDown(true);
    const QImage down = renderOver(button);

    // Shadow 0 matters here: a visible black shadow would be counted together with the black text.
    EXPECT_EQ(captionPixels(down, black), shifted(captionPixels(up, black), 1, 1));
    EXPECT_EQ(boundingBox(pixelsOf(up, green)), QRect(0, 1, 57, 21));
    EXPECT_EQ(boundingBox(pixelsOf(down, green)), QRect(1, 2, 57, 21));
}

TEST_F(BitBtn2, ADisabledButtonShowsItsCaptionWhiteAndGreyOnTopAndNoGlyph)
{
    button.setText(QStringLiteral("Ok"));
    setTextColour(black);
    button.setShadow(0);
    // Measured while the button is still enabled and has no glyph, so the set holds the caption's
    // shape alone. The disabled picture is then compared with this shape.
    const PixelSet text = captionPixels(renderOver(button), black);
    ASSERT_FALSE(text.empty());
    button.setGlyph(stripes({ green }));
    button.setEnabled(false);
    const QImage painted = renderOver(button);

    PixelSet whiteCopy;
    // The white copy lies one pixel to the right and below, and the grey text is painted over it,
    // so white is expected just where grey does not cover it. The text colour set above has no
    // part in this: a disabled caption is grey even though the palette says black.
    for (const auto& pixel : shifted(text, 1, 1)) {
        if (!text.count(pixel))
            whiteCopy.insert(pixel);
    }
    EXPECT_EQ(captionPixels(painted, grey), text);
    EXPECT_EQ(captionPixels(painted, white), whiteCopy);
    // Looks at the whole picture, not just the caption rectangle, so a glyph remnant at the edge
    // would be found as well.
    EXPECT_TRUE(pixelsOf(painted, green).empty());
}

TEST_F(BitBtn2, ACaptionTooWideIsDrawnWithASmallerFontAndTheFontStays)
{
    const QString caption = QStringLiteral("Einstellungen...");
    // If the caption fitted at 9 points, the test would pass without the font being reduced at
    // all.
    ASSERT_GT(QFontMetrics(button.font()).horizontalAdvance(caption), button.width()) << "precondition";
    button.setText(caption);
    setTextColour(black);
    button.setShadow(0);
    // Looks for black in the whole picture, frame included, so it depends on the frame containing
    // no pure black. The limits below then keep the ink between x 2 and 57 of the 60 pixels.
    const QRect ink = boundingBox(pixelsOf(renderOver(button), black));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 2);
    EXPECT_LE(ink.left() + ink.width(), button.width() - 2);
    // The reduction applies to the drawing alone; the font property still has its 9 points.
    EXPECT_EQ(QFontInfo(button.font()).pointSize(), 9);
}

TEST(SchriftFuerBreite, LowersThePointSizeUntilTheCaptionFitsDownToOne)
{
    // Measures a caption as a single line with mnemonics, so an ampersand that marks a shortcut
    // adds no width. With another measure the expected widths would not match the caption as
    // drawn.
    const auto width = [](const QString& caption, int points) {
        return QFontMetrics(crispFont(points))
            .size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption)
            .width();
    };
    // A font set in pixels reports -1 as its point size, so a search that starts from pointSize()
    // would fail on it. At 96 dots per inch, 11 pixels are 11 * 72 / 96 = 8.25 points, which reads
    // as 8.
    QFont elevenPixels = crispFont();
    elevenPixels.setPixelSize(11);
    struct Case {
        const char* name;
        QFont font;
        QString caption;
        int breite;
        int expectedPoints; // 0: smaller than the start, the largest that fits
    };
    const Case cases[] = {
        { "fits: unchanged", crispFont(12), "OK", 100, 12 },
        { "the ampersand takes no room", crispFont(12), "&OK", width("OK", 12), 12 },
        { "too wide: the largest size that fits", crispFont(12), "Abbrechen", width("Abbrechen", 9), 0 },
        { "cannot fit: 1 point", crispFont(12), "Abbrechen", 1, 1 },
        { "an 11-pixel font is 8 points; one lower is 7", elevenPixels, "Abbrechen", width("Abbrechen", 7),
            7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont result = SchriftFuerBreite(c.font, c.caption, c.breite);
        // QFontInfo gives the size in points even for a font set in pixels, whereas
        // QFont::pointSize() would not.
        const int points = QFontInfo(result).pointSize();
        if (c.expectedPoints != 0) {
            EXPECT_EQ(points, c.expectedPoints);
        } else {
            // The row allows the width of 9 points, but neighbouring sizes can be equally wide, so
            // the exact size is not laid down. The three checks describe it instead: smaller than
            // the start, fitting, and one point more no longer fitting.
            EXPECT_LT(points, QFontInfo(c.font).pointSize());
            EXPECT_LE(width(c.caption, points), c.breite);
            EXPECT_GT(width(c.caption, points + 1), c.breite) << "the largest size that fits";
        }
    }
}

// ---------------------------------------------------------------- glyph

TEST_F(BitBtn2, TheGlyphIsStretchedOverTheFaceAtItsStyleAndMargin)
{
    // The covered rectangle follows from the size of 60 x 24. Style3D 1 starts at (1, 1) with 57 x
    // 21 pixels, that is 3 less than the button; the other values start at (2, 2) with 56 x 20,
    // that is 4 less. Margin 3 moves the left edge from 1 to 4, where 57 pixels would end at 61,
    // so the button's edge cuts the width to 56.
    struct Case {
        const char* name;
        int style3D;
        int margin;
        QRect covered;
    };
    const Case cases[] = {
        { "Style3D 1: one pixel larger on every side", 1, 0, QRect(1, 1, 57, 21) },
        { "Style3D 2", 2, 0, QRect(2, 2, 56, 20) },
        { "other Style3D values place it as 2", 0, 0, QRect(2, 2, 56, 20) },
        { "Margin moves it right, cut at the edge", 1, 3, QRect(4, 1, 56, 21) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitBtn2 fresh;
        fresh.resize(button.size());
        fresh.setStyle3D(c.style3D);
        fresh.setMargin(c.margin);
        fresh.setGlyph(stripes({ green }));
        EXPECT_EQ(boundingBox(pixelsOf(renderOver(fresh), green)), c.covered);
    }
}

TEST_F(BitBtn2, EachStateShowsItsSubImage)
{
    // Six stripes: as two sub-images red red green | green blue blue, as three red | green | blue.
    const QImage glyph = stripes({ red, red, green, green, blue, blue });
    // The sub-images divide the width of the glyph evenly, and the pixel in the middle tells which
    // one was drawn. With two sub-images the first is red, red, green, so its middle is red; with
    // one, the middle of the six stripes is green.
    struct Case {
        const char* name;
        int numGlyphs;
        bool down;
        bool enabled;
        QRgb centre;
    };
    const Case cases[] = {
        { "one glyph, up: the whole picture", 1, false, true, green },
        { "one glyph, down: the up picture", 1, true, true, green },
        { "two glyphs, up: sub-image 0", 2, false, true, red },
        { "two glyphs, down: the up picture", 2, true, true, red },
        { "three glyphs, up: sub-image 0", 3, false, true, red },
        { "three glyphs, down: sub-image 2", 3, true, true, blue },
        { "disabled: no glyph", 3, false, false, face },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitBtn2 fresh;
        fresh.resize(button.size());
        fresh.setColor(QColor(face));
        fresh.setStyle3D(1);
        fresh.setGlyph(glyph);
        fresh.setNumGlyphs(c.numGlyphs);
        fresh.setDown(c.down);
        fresh.setEnabled(c.enabled);
        // A pressed button draws its glyph one pixel to the right and down, so the point examined
        // moves along with it.
        const QPoint centre = glyphCentre() + (c.down ? QPoint(1, 1) : QPoint());
        // Compared as colour names so that a failure prints readable values such as #ff0000
        // instead of plain integers.
        EXPECT_EQ(QColor(renderOver(fresh).pixel(centre)).name(), QColor(c.centre).name());
    }
}

TEST_F(BitBtn2, CheckedBlendsTheGlyphHalfWithSelColorAndTransparentShowsTheFace)
{
    // Checked mixes glyph and SelColor half and half: olive (128, 128, 0) with (200, 0, 0) gives
    // (164, 64, 0), and (0, 0, 200) gives (100, 0, 100). Transparent replaces the colour of the
    // glyph's lower-left pixel with the palette's button face, not with the colour given to
    // setColor.
    struct Case {
        const char* name;
        std::function<void(TBitBtn2&)> setUp;
        QRgb lowerLeft; // the glyph's lower-left quarter
        QRgb upperRight;
    };
    const QRgb buttonFace = role(button, QPalette::Button);
    const Case cases[] = {
        { "plain", [](TBitBtn2&) {}, olive, qRgb(0, 0, 200) },
        { "checked", [](TBitBtn2& b) { b.setChecked(true); }, qRgb(164, 64, 0), qRgb(100, 0, 100) },
        { "transparent: the lower-left colour is the button face",
            [](TBitBtn2& b) { b.setTransparent(true); }, buttonFace, qRgb(0, 0, 200) },
        { "transparent set and cleared",
            [](TBitBtn2& b) {
                b.setTransparent(true);
                // Drawing in between makes the button use its transparent picture, so the row
                // shows that clearing the flag brings the opaque one back and does not reuse what
                // was drawn before.
                renderOver(b);
                b.setTransparent(false);
            },
            olive, qRgb(0, 0, 200) },
    };
    // A 2 x 2 glyph, blue except for olive at the lower left. Stretched over the face, each source
    // pixel fills about a quarter of it.
    QImage glyph = stripes({ qRgb(0, 0, 200), qRgb(0, 0, 200) }, 2);
    glyph.setPixel(0, 1, olive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitBtn2 fresh;
        fresh.resize(button.size());
        fresh.setColor(QColor(face));
        fresh.setStyle3D(1);
        fresh.setSelColor(QColor(200, 0, 0));
        fresh.setGlyph(glyph);
        c.setUp(fresh);
        const QImage painted = renderOver(fresh);
        // Allows a difference of 1 per channel, so the result does not hang on how blending and
        // scaling round.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
                && std::abs(qBlue(a) - qBlue(b)) <= 1;
        };
        // The points (10, 18) and (50, 5) lie well inside the lower-left and upper-right quarters,
        // away from the seams near x 29 and y 11.
        EXPECT_PRED2(near, painted.pixel(10, 18), c.lowerLeft);
        EXPECT_PRED2(near, painted.pixel(50, 5), c.upperRight);
    }
}

TEST(TBitBtn2Glyph, TheFirstRequestFixesTheImageListSizeAndAResizeStartsAgain)
{
    // The window owns both buttons and deletes them. They start without an image list, because
    // nothing has been shown or drawn yet.
    QWidget window;
    auto* button = new TBitBtn2(&window);
    auto* disabled = new TBitBtn2(&window);
    for (TBitBtn2* b : { button, disabled }) {
        b->resize(60, 24);
        b->setGlyph(stripes({ green }));
    }
    disabled->setGeometry(0, 30, 50, 24);
    disabled->setEnabled(false);
    EXPECT_EQ(button->GlyphList(), nullptr);
    window.show();
    ASSERT_NE(button->GlyphList(), nullptr);
    // The request made on showing takes 3 off the width and height: 60 x 24 gives 57 x 21, and the
    // disabled button of 50 x 24 gives 47 x 21.
    EXPECT_EQ(button->GlyphList()->size(), QSize(57, 21)) << "shown: the window's request";
    ASSERT_NE(disabled->GlyphList(), nullptr) << "a disabled button takes its list too, without a picture";
    EXPECT_EQ(disabled->GlyphList()->size(), QSize(47, 21));
    EXPECT_EQ(disabled->GlyphList()->Count(), 0);
    // The drawing wants 56 x 20 at (2, 2), but the list already exists with 57 x 21. The existing
    // picture is used and cut, not made anew.
    EXPECT_EQ(boundingBox(pixelsOf(renderOver(*button), green)), QRect(2, 2, 56, 20))
        << "the larger picture is cut to the drawing size";

    button->resize(80, 30);
    EXPECT_EQ(button->GlyphList(), nullptr) << "a resize drops the pictures";
    // After the resize the drawing is the first request, so its own size counts: 80 x 30 less 4
    // each way gives 76 x 26.
    renderOver(*button);
    ASSERT_NE(button->GlyphList(), nullptr);
    EXPECT_EQ(button->GlyphList()->size(), QSize(76, 26)) << "then the glyph's drawing size";
}

TEST(TBitBtn2Glyph, WithFewerThanThreeGlyphsTheDownStateSharesTheUpPicture)
{
    for (const int numGlyphs : { 1, 2, 3 }) {
        SCOPED_TRACE(std::to_string(numGlyphs) + " glyphs");
        TBitBtn2 button;
        button.resize(60, 24);
        button.setGlyph(stripes({ red, green, blue, red, green, blue }));
        button.setNumGlyphs(numGlyphs);
        // Drawn once up and once down, because pictures enter the list when they are needed. With
        // one or two glyphs the second drawing finds the up picture and the count stays 1; with
        // three it adds sub-image 2. The button dies with its row, so no pictures are carried over
        // into the next one.
        renderOver(button);
        button.setDown(true);
        renderOver(button);
        EXPECT_EQ(button.GlyphList()->Count(), numGlyphs < 3 ? 1 : 2);
    }
}

TEST(TBitBtn2Glyph, ButtonsOfOneSizeShareAnImageListThatOutlivesEachOfThem)
{
    // Held by pointer so that it can be destroyed before second, which shares its list.
    auto first = std::make_unique<TBitBtn2>();
    TBitBtn2 second;
    TBitBtn2 other;
    for (TBitBtn2* b : { first.get(), &second, &other }) {
        b->resize(60, 24);
        b->setGlyph(stripes({ red, green, blue }));
    }
    other.resize(50, 24);
    renderOver(*first);
    const QImage secondBefore = renderOver(second);
    renderOver(other);

    ASSERT_NE(first->GlyphList(), nullptr);
    EXPECT_EQ(first->GlyphList(), second.GlyphList());
    EXPECT_NE(other.GlyphList(), second.GlyphList());
    // One picture from each of the two buttons of 60 x 24, even though their glyphs look the same.
    // The third button is 50 wide and therefore has a list of its own.
    EXPECT_EQ(second.GlyphList()->Count(), 2);

    const TGlyphList* shared = second.GlyphList();
    // Destroying the first button takes its picture out of the shared list, and the count falls
    // from 2 to 1. The list itself stays, and second must still find its own picture there, which
    // the last comparison checks.
    first.reset();
    EXPECT_EQ(second.GlyphList(), shared);
    EXPECT_EQ(shared->Count(), 1);
    EXPECT_EQ(renderOver(second), secondBefore);
}

TEST(TBitBtn2Glyph, TheCacheGoesWithTheLastListAndComesBackOnDemand)
{
    {
        TBitBtn2 button;
        button.resize(40, 20);
        button.setGlyph(stripes({ red }));
        renderOver(button);
        EXPECT_TRUE(TGlyphCache::exists());
    }
    // The cache is one for the whole program, so this holds just as long as no other button with
    // an image list is alive at this point.
    EXPECT_FALSE(TGlyphCache::exists());
    TBitBtn2 again;
    // Creating a button is enough to bring the cache back; nothing has been drawn here.
    EXPECT_TRUE(TGlyphCache::exists());
}

// ---------------------------------------------------------------- clicking

// A dialog, shown and active, with one button of ours and a line edit.
struct DialogWithButton {
    DialogWithButton()
    {
        edit->move(0, 40);
        button->setGeometry(0, 0, 80, 25);
    }
    // open() makes the dialog modal and returns at once, where exec() would block the test. The
    // wait is needed because keys and focus take effect in an active window; callers must check
    // the result before going on.
    bool openAndActivate(bool modal = true)
    {
        modal ? dialog.open() : dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Must stay declared before button and edit, whose initialisers take it as their parent. The
    // dialog deletes both when it goes.
    QDialog dialog;
    TBitBtn2* button = new TBitBtn2(&dialog);
    QLineEdit* edit = new QLineEdit(&dialog);
};

TEST(TBitBtn2Click, TheModalResultEndsTheDialogAfterTheReceiversRan)
{
    struct Case {
        const char* name;
        std::function<void(TBitBtn2&)> click;
    };
    const Case cases[] = {
        { "click()", [](TBitBtn2& b) { b.click(); } },
        { "mouse", [](TBitBtn2& b) { QTest::mouseClick(&b, Qt::LeftButton); } },
        { "Space", [](TBitBtn2& b) { QTest::keyClick(&b, Qt::Key_Space); } },
        { "Enter", [](TBitBtn2& b) { QTest::keyClick(&b, Qt::Key_Return); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWithButton d;
        d.button->setModalResult(6);
        ASSERT_TRUE(d.openAndActivate());
        d.button->setFocus();
        // Starts as false and is set in the receiver, so a true value proves two things: the
        // receiver ran, and the dialog was still open at that moment.
        bool openDuringReceiver = false;
        QObject::connect(
            d.button, &QAbstractButton::clicked, [&] { openDuringReceiver = d.dialog.isVisible(); });
        c.click(*d.button);
        EXPECT_TRUE(openDuringReceiver);
        EXPECT_FALSE(d.dialog.isVisible());
        EXPECT_EQ(d.dialog.result(), 6);
    }
}

// Same click as above but with show() instead of open(): the modal result has no dialog to end,
// and the window stays visible.
TEST(TBitBtn2Click, ADialogNotShownModallyStaysOpen)
{
    DialogWithButton d;
    d.button->setModalResult(1);
    ASSERT_TRUE(d.openAndActivate(false));
    d.button->click();
    EXPECT_TRUE(d.dialog.isVisible());
}

TEST(TBitBtn2Click, EscClicksTheCancelButton)
{
    struct Case {
        const char* name;
        bool cancel;
        int clicks;
        int result;
    };
    const Case cases[] = {
        { "a cancel button is clicked and gives its result", true, 1, 2 },
        { "without one the dialog rejects by itself", false, 0, QDialog::Rejected },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWithButton d;
        d.button->setCancel(c.cancel);
        d.button->setModalResult(2);
        ASSERT_TRUE(d.openAndActivate());
        // The key goes to the line edit, so Esc has to reach the button by way of the dialog. In
        // the second row the button keeps its ModalResult 2, but the dialog ends with Rejected,
        // that is 0, because the button is not involved.
        d.edit->setFocus();
        QSignalSpy clicks(d.button, &QAbstractButton::clicked);
        QTest::keyClick(d.edit, Qt::Key_Escape);
        EXPECT_EQ(clicks.count(), c.clicks);
        EXPECT_FALSE(d.dialog.isVisible());
        EXPECT_EQ(d.dialog.result(), c.result);
    }
}

TEST(TBitBtn2Click, EnterInAnotherControlClicksTheDefaultButton)
{
    DialogWithButton d;
    d.button->setKind(TBitBtnKind::bkOK);
    ASSERT_TRUE(d.openAndActivate());
    d.edit->setFocus();
    QSignalSpy clicks(d.button, &QAbstractButton::clicked);
    QTest::keyClick(d.edit, Qt::Key_Return);
    // Waits for the click, so it does not matter whether it happens within keyClick or in a later
    // event. The kind bkOK supplies both the default flag and the result 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }));
    EXPECT_EQ(d.dialog.result(), 1);
}

TEST(TBitBtn2Click, EnterOnTheFocusedButtonClicksOnlyWithoutShiftCtrlOrAlt)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    };
    const Case cases[] = {
        { "Return", Qt::Key_Return, Qt::NoModifier, 1 },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1 },
        { "Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0 },
        { "Shift+Return", Qt::Key_Return, Qt::ShiftModifier, 0 },
        { "Alt+Return", Qt::Key_Return, Qt::AltModifier, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain window and not a dialog, so no dialog handling of Enter can add clicks to those
        // made by the button itself.
        QWidget window;
        auto* button = new TBitBtn2(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(clicks.count(), c.clicks);
    }
}

TEST(TBitBtn2Click, ADoubleClickCountsAsASecondClick)
{
    TBitBtn2 button;
    button.resize(60, 24);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    const QPoint inside(10, 10);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, inside);
    // On a double click Qt delivers MouseButtonDblClick in place of the second press. The event is
    // built by hand to give exactly that sequence: press, release, double click, release. The
    // button must treat it as a press for the second release to count as a click.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(inside), button.mapToGlobal(QPointF(inside)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &doubleClick);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(TBitBtn2Click, HelpAndCloseKindsReplaceTheOrdinaryClick)
{
    // One row per way a click can go. Help takes the first context other than 0 on the way up from
    // the button: panel 7 wins over window 3, and with panel 0 the 3 is used. If there is nothing
    // to close or no context to ask for, the ordinary click takes place.
    struct Case {
        const char* name;
        TBitBtnKind kind;
        bool inWindow;
        int panelHelpContext;
        int windowHelpContext;
        bool changeGlyph;
        int clicks;
        int helpContext; // 0: no help asked for
        bool windowOpen;
    };
    const Case cases[] = {
        { "Close closes the window instead", TBitBtnKind::bkClose, true, 0, 0, false, 0, 0, false },
        { "Close without a window of its own clicks", TBitBtnKind::bkClose, false, 0, 0, false, 1, 0, true },
        { "Close that reads as custom clicks", TBitBtnKind::bkClose, true, 0, 0, true, 1, 0, true },
        { "Help asks for the nearest help context instead", TBitBtnKind::bkHelp, true, 7, 3, false, 0, 7,
            true },
        { "Help finds a context further up", TBitBtnKind::bkHelp, true, 0, 3, false, 0, 3, true },
        { "Help without a help context clicks", TBitBtnKind::bkHelp, true, 0, 0, false, 1, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setProperty("HelpContext", c.windowHelpContext);
        auto* panel = new QWidget(&window);
        panel->setProperty("HelpContext", c.panelHelpContext);
        auto* button = new TBitBtn2(c.inWindow ? panel : nullptr);
        // Without a parent nobody deletes the button, so this pointer owns it in that row. In the
        // others it stays empty, because the panel already owns the button and a second owner
        // would delete it twice.
        const std::unique_ptr<TBitBtn2> ownWindow(c.inWindow ? nullptr : button);
        button->setKind(c.kind);
        // A different glyph makes the kind read as custom, and with that the closing is off and
        // the click is an ordinary one.
        if (c.changeGlyph)
            button->setGlyph(stripes({ red }));
        window.show();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy help(button, &TBitBtn2::HilfeAngefordert);
        button->click();
        EXPECT_EQ(clicks.count(), c.clicks);
        // Must be fatal, since at(0) below needs a recorded signal.
        ASSERT_EQ(help.count(), c.helpContext != 0 ? 1 : 0);
        if (c.helpContext != 0) {
            EXPECT_EQ(help.at(0).at(0).toInt(), c.helpContext);
        }
        EXPECT_EQ(window.isVisible(), c.windowOpen);
        // The replaced click must not leave the button mute for later clicks.
        EXPECT_FALSE(button->signalsBlocked());
    }
}

TEST(TBitBtn2Click, LeftAndRightMoveTheFocusOn)
{
    QWidget window;
    auto* first = new TBitBtn2(&window);
    auto* second = new TBitBtn2(&window);
    second->move(0, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus is set by hand so that the starting point is known; the arrow keys then move it
    // from first to second and back.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Right);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Left);
    EXPECT_TRUE(first->hasFocus());
}

// ---------------------------------------------------------------- focused look

// The number of pixels of the dotted focus rectangle, three pixels inside the edge, that differ from the
// face.
int focusDots(TBitBtn2& button)
{
    const QImage painted = renderOver(button);
    int dots = 0;
    // Goes along the top line of the rectangle at y = 3 and leaves out three pixels at both ends.
    // The button must have the colour face and nothing else drawn on that line, or other pixels
    // would be counted as dots.
    for (int x = 3; x < button.width() - 3; ++x)
        dots += painted.pixel(x, 3) != face;
    return dots;
}

TEST(TBitBtn2Focus, TheFocusedPushButtonOrElseTheDefaultOneLooksFocused)
{
    QWidget window;
    auto* plain = new TBitBtn2(&window);
    auto* byDefault = new TBitBtn2(&window);
    auto* edit = new QLineEdit(&window);
    for (TBitBtn2* b : { plain, byDefault }) {
        b->resize(60, 24);
        b->setColor(QColor(face));
    }
    byDefault->move(0, 30);
    edit->move(0, 60);
    byDefault->setDefault(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The line is 60 - 6 = 54 pixels long and every second one is inverted, which makes 27.
    const int dotted = (60 - 6) / 2;

    // Three positions of the focus follow. On plain, the default button gives up the look; on the
    // line edit, which is no push button, the default button takes it; at last byDefault has the
    // focus itself.
    plain->setFocus();
    EXPECT_EQ(focusDots(*plain), dotted) << "every other pixel inverted";
    EXPECT_EQ(focusDots(*byDefault), 0);

    edit->setFocus();
    EXPECT_EQ(focusDots(*plain), 0);
    EXPECT_EQ(focusDots(*byDefault), dotted);

    byDefault->setFocus();
    byDefault->setDown(true);
    const QImage pressed = renderOver(*byDefault);
    // With the focused look a pressed button also paints its outer ring, and the shadow outline
    // follows one pixel further in. Without it the outer ring stays unpainted, as the test of the
    // face shows.
    EXPECT_EQ(pressed.pixel(0, 0), role(*byDefault, QPalette::WindowText)) << "the window-frame outline";
    EXPECT_EQ(pressed.pixel(1, 1), role(*byDefault, QPalette::Dark));
}

} // namespace
