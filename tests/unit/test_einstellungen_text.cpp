// The settings text: how values are read (and when they count as missing),
// how the file's lines are taken, the text written, and the palette's
// position rule.
#include "test_einstellungen_support.h"

#include <QByteArray>

#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

using namespace einstellungentest;
using namespace std::literals;

namespace {

// ------------------------------------------------------------ single values

struct IntegerCase {
    // caseName turns this into the test's name, with blanks and signs becoming "_". Two rows of
    // one table must still differ after that, since GoogleTest refuses duplicate names: "a b" and
    // "a-b" would both end as "a_b".
    const char* name;
    // The whole settings text of the row, without a [General] line; values before any section
    // count as well.
    const char* zeile;
    int erwartet;
};

// No row here or in the line table holds 77 in its text, so a result of 77 can only have come from
// the default.
constexpr int Vorgabe = 77;

// A value counts only if the whole text is a decimal 32-bit integer; otherwise the default is
// taken, with no rounding, clamping or partial reading. So 2147483647 is read, while 2147483648
// gives 77 instead of wrapping to INT_MIN. "0015" must give 15; read as octal it would be 13.
const IntegerCase integerCases[] = {
    { "plain number", "Wert=3", 3 },
    { "zero", "Wert=0", 0 },
    { "negative", "Wert=-1", -1 },
    { "smallest 32-bit", "Wert=-2147483648", INT_MIN },
    { "largest 32-bit", "Wert=2147483647", INT_MAX },
    { "leading zeros", "Wert=0015", 15 },
    { "blanks around the value", "Wert =  12  ", 12 },
    { "one beyond 32 bits", "Wert=2147483648", Vorgabe },
    { "one below 32 bits", "Wert=-2147483649", Vorgabe },
    { "far beyond 32 bits", "Wert=99999999999999999999", Vorgabe },
    { "a word", "Wert=drei", Vorgabe },
    { "empty value", "Wert=", Vorgabe },
    { "trailing letters", "Wert=3x", Vorgabe },
    { "decimal fraction", "Wert=3.5", Vorgabe },
    { "plus sign", "Wert=+3", Vorgabe },
    { "hexadecimal", "Wert=0x10", Vorgabe },
    { "blank inside", "Wert=1 2", Vorgabe },
    { "quoted", "Wert=\"3\"", Vorgabe },
    { "missing", "Anderer=3", Vorgabe },
};

class IntegerTest : public testing::TestWithParam<IntegerCase> { };

TEST_P(IntegerTest, ReadsTheNumberOrTheDefault)
{
    const Einstellungsschluessel schluessel(GetParam().zeile);
    // No row expects -5, so a read that leaves its target untouched fails in the rows for missing
    // values too.
    int ziel = -5;
    RegIntegerLesen(schluessel, "Wert", ziel, Vorgabe);
    EXPECT_EQ(ziel, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(Werte, IntegerTest, testing::ValuesIn(integerCases), caseName<IntegerCase>);

// The default is set per row because a bool has only two values. Where the text has a usable
// number, vorgabe is the opposite of erwartet, and where it counts as missing the two are equal;
// otherwise a row could not tell reading from falling back.
struct BoolCase {
    const char* name;
    const char* zeile;
    bool vorgabe;
    bool erwartet;
};

// Bools are stored as numbers, so the words "true" and "false" are as unusable as "maybe". Each of
// the two stands beside the opposite default, so that accepting the word would show. 4294967296 is
// not zero, yet it lies beyond 32 bits and must give the default false.
const BoolCase boolCases[] = {
    { "1 is true", "Wert=1", false, true },
    { "0 is false", "Wert=0", true, false },
    { "any other number is true", "Wert=7", false, true },
    { "a negative number is true", "Wert=-1", false, true },
    { "maybe is missing, default true", "Wert=maybe", true, true },
    { "maybe is missing, default false", "Wert=maybe", false, false },
    { "the word true is missing", "Wert=true", false, false },
    { "the word false is missing", "Wert=false", true, true },
    { "empty is missing", "Wert=", true, true },
    { "beyond 32 bits is missing", "Wert=4294967296", false, false },
    { "missing keeps default true", "", true, true },
};

class BoolTest : public testing::TestWithParam<BoolCase> { };

TEST_P(BoolTest, ReadsNonZeroAsTrue)
{
    const Einstellungsschluessel schluessel(GetParam().zeile);
    // Starting from the opposite of the expected result makes the test fail if the read never
    // writes its target.
    bool ziel = !GetParam().erwartet;
    RegBoolLesen(schluessel, "Wert", ziel, GetParam().vorgabe);
    EXPECT_EQ(ziel, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(Werte, BoolTest, testing::ValuesIn(boolCases), caseName<BoolCase>);

struct DoubleCase {
    const char* name;
    const char* zeile;
    // Optional like the target of RegDoubleLesen, so that one comparison checks both that there is
    // a value and that it is the right one.
    std::optional<double> erwartet;
};

constexpr double DoubleDefault = 9.75;

// Number parsers often accept "inf" and "nan", but here both count as missing, as does 1e999,
// which is too large for a double. The decimal sign is a point whatever the user's language, so
// "2,5" gives 9.75 and neither 2.5 nor 2.
const DoubleCase doubleCases[] = {
    { "decimal with point", "Wert=2.5", 2.5 },
    { "integer text", "Wert=16", 16.0 },
    { "negative", "Wert=-0.4", -0.4 },
    { "exponent", "Wert=1.5e2", 150.0 },
    { "largest double", "Wert=1.7976931348623157e308", DBL_MAX },
    { "comma is not a separator here", "Wert=2,5", DoubleDefault },
    { "beyond double", "Wert=1e999", DoubleDefault },
    { "infinity", "Wert=inf", DoubleDefault },
    { "not a number", "Wert=nan", DoubleDefault },
    { "a word", "Wert=breit", DoubleDefault },
    { "trailing unit", "Wert=2.5cm", DoubleDefault },
    { "empty", "Wert=", DoubleDefault },
    { "missing", "Breite=2.5", DoubleDefault },
};

class DoubleTest : public testing::TestWithParam<DoubleCase> { };

TEST_P(DoubleTest, ReadsFiniteNumbersOnly)
{
    const Einstellungsschluessel schluessel(GetParam().zeile);
    std::optional<double> ziel = -1.0;
    RegDoubleLesen(schluessel, "Wert", ziel, DoubleDefault);
    // Compares exactly, without a tolerance: "-0.4" has to become the very double that the
    // compiler makes of -0.4.
    EXPECT_EQ(ziel, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(Werte, DoubleTest, testing::ValuesIn(doubleCases), caseName<DoubleCase>);

TEST(RegDoubleLesen, MissingWithoutDefaultStaysUnstored)
{
    const Einstellungsschluessel schluessel("Wert=nan");
    // The target holds a value beforehand, so the test passes only if the read clears it; merely
    // leaving it alone would keep 3.0.
    std::optional<double> ziel = 3.0;
    RegDoubleLesen(schluessel, "Wert", ziel, std::nullopt);
    EXPECT_FALSE(ziel.has_value());
}

// ------------------------------------------------------------ lines of the file

struct LineCase {
    const char* name;
    // A string_view because one row contains a NUL byte, where a plain C string would end. That
    // row needs the sv suffix to keep its full length.
    std::string_view text;
    // The value of "FarbMode"; Vorgabe when it must count as missing.
    int erwartet;
};

// A later line for the same name replaces an earlier one, and names are compared without regard to
// case. A lone "\r" ends no line, so "14\rAutoOpen=1" is all one value, is no integer and gives
// 77. In the NUL row the good line FarbMode=12 comes first and still must not count, because the
// whole text is rejected.
const LineCase lineCases[] = {
    { "name in another case", "farbmode=12", 12 },
    { "blanks and tabs around the name", " \t FarbMode \t= 12", 12 },
    { "the last of two lines counts", "FarbMode=11\nFarbMode=13", 13 },
    { "Windows line ends", "[General]\r\nFarbMode=14\r\nAutoOpen=1\r\n", 14 },
    { "old Mac line ends are one line", "FarbMode=14\rAutoOpen=1", Vorgabe },
    { "before any section", "FarbMode=15\n[General]\nAutoOpen=1", 15 },
    { "in section General, any case", "[general]\nFarbMode=15", 15 },
    { "in another section", "[Andere]\nFarbMode=15", Vorgabe },
    { "General again after another section", "[Andere]\nFarbMode=1\n[General]\nFarbMode=16", 16 },
    { "a comment with semicolon", ";FarbMode=12", Vorgabe },
    { "a comment with hash", "# FarbMode=12", Vorgabe },
    { "no equals sign", "FarbMode 12", Vorgabe },
    { "no name", "=12", Vorgabe },
    { "a second equals sign belongs to the value", "FarbMode=1=2", Vorgabe },
    { "no line end at the end", "AutoOpen=1\nFarbMode=12", 12 },
    { "a NUL byte anywhere makes the text no settings file", "FarbMode=12\nAutoOpen=1\n\0"sv, Vorgabe },
    { "a mangled line costs only itself", "FarbMode=12\n\xff\xfe garbage \x01\x02=\nAutoOpen", 12 },
    { "bytes that are not UTF-8 elsewhere", "Name=\xe4\xf6\xfc\nFarbMode=12", 12 },
};

class ZeilenTest : public testing::TestWithParam<LineCase> { };

TEST_P(ZeilenTest, TakesTheValueFromTheRightLine)
{
    // The size is passed explicitly; from the pointer alone the view would stop at the first NUL
    // byte and the NUL row would wrongly read 12.
    const Einstellungsschluessel schluessel(
        QByteArrayView(GetParam().text.data(), qsizetype(GetParam().text.size())));
    int ziel = 0;
    RegIntegerLesen(schluessel, "FarbMode", ziel, Vorgabe);
    EXPECT_EQ(ziel, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(Zeilen, ZeilenTest, testing::ValuesIn(lineCases), caseName<LineCase>);

// ------------------------------------------------------------ the whole text

TEST(EinstellungenText, WritesEveryValueInTableOrder)
{
    // Compared byte for byte, so names, order and number format are all fixed here. Bools are
    // written as 0 or 1, and doubles in short form without needless zeros, so 4.0 becomes "4".
    // BildschirmMode comes last, after the window position.
    const QByteArray erwartet = "[General]\n"
                                "MauszeigerMode=2\n"
                                "AutoOpen=1\n"
                                "AutoClose=1\n"
                                "MausradZoom=0\n"
                                "StiftdickeMode=4\n"
                                "FarbMode=14\n"
                                "WerkzeugMode=15\n"
                                "BereichRect-Left=10\n"
                                "BereichRect-Top=20\n"
                                "BereichRect-Right=410\n"
                                "BereichRect-Bottom=120\n"
                                "Drucken-LiRand=0.2\n"
                                "Drucken-ObRand=3.7\n"
                                "Drucken-Breite=21.5\n"
                                "Drucken-Hoehe=4\n"
                                "Drucken-SeitRatio=0\n"
                                "WinPos-Left=-37\n"
                                "WinPos-Top=912\n"
                                "BildschirmMode=2\n";
    EXPECT_EQ(EinstellungenAlsText(ungewoehnlicheWerte()), erwartet);
}

TEST(EinstellungenText, LeavesOutPrintFieldsWithoutValue)
{
    Einstellungen e = ungewoehnlicheWerte();
    // An empty print field must lose its whole line; the name with nothing after "=" would not do.
    // The neighbouring lines then have to follow each other directly.
    e.DruckenObRand.reset();
    const QByteArray text = EinstellungenAlsText(e);
    EXPECT_FALSE(text.contains("Drucken-ObRand"));
    EXPECT_TRUE(text.contains("Drucken-LiRand=0.2\nDrucken-Breite=21.5\n"));
}

TEST(EinstellungenText, EmptyTextKeepsEveryDefault)
{
    // Unusual values serve as the defaults here, so falling back to the start values of
    // Einstellungen instead of the given defaults would show.
    const Einstellungen vorgaben = ungewoehnlicheWerte();
    EXPECT_EQ(EinstellungenAusText("", vorgaben), vorgaben);
}

TEST(EinstellungenText, AreaIsWrittenButNeverRead)
{
    const Einstellungen gespeichert = ungewoehnlicheWerte();
    // The start values have -1 for all four edges of the area, while the text holds 10, 20, 410
    // and 120. An edge taken from the text would therefore be noticed.
    const Einstellungen vorgaben;
    const Einstellungen gelesen = EinstellungenAusText(EinstellungenAlsText(gespeichert), vorgaben);
    EXPECT_EQ(gelesen.BereichRectLeft, -1);
    EXPECT_EQ(gelesen.BereichRectTop, -1);
    EXPECT_EQ(gelesen.BereichRectRight, -1);
    EXPECT_EQ(gelesen.BereichRectBottom, -1);
    // Everything else comes back.
    EXPECT_EQ(gelesen, ohneBereich(gespeichert, vorgaben));
}

struct RundeCase {
    const char* name;
    int ganzzahl;
    double zahl;
};

// Numbers at the edges of what the file must carry exactly.
const RundeCase rundeCases[] = {
    { "smallest integers, tenth", INT_MIN, 0.1 },
    { "largest integers, largest double", INT_MAX, DBL_MAX },
    { "zero, negative zero", 0, -0.0 },
    { "minus one, smallest normal double", -1, DBL_MIN },
    { "subnormal double", 5, 4.9406564584124654e-324 },
    { "a third", 1234, 1.0 / 3.0 },
    { "negative fraction", -4321, -123456.789 },
};

class RundeTest : public testing::TestWithParam<RundeCase> { };

TEST_P(RundeTest, TextReadsBackExactly)
{
    Einstellungen e;
    // One number goes into several fields at once, so each row tries its edge value in each of
    // them. Fields not set here keep their start values and make the round trip too.
    e.MauszeigerMode = e.StiftdickeMode = e.FarbMode = e.WerkzeugMode = GetParam().ganzzahl;
    e.WinPosLeft = e.WinPosTop = GetParam().ganzzahl;
    e.DruckenLiRand = e.DruckenObRand = e.DruckenBreite = e.DruckenHoehe = GetParam().zahl;

    // These defaults differ from what was written, so a field that fails to read back takes the
    // default and breaks the comparison below.
    const Einstellungen vorgaben = ungewoehnlicheWerte();
    const Einstellungen gelesen = EinstellungenAusText(EinstellungenAlsText(e), vorgaben);

    // The expected area is the one from vorgaben, since reading skips it. The doubles must match
    // to the last bit, which 1.0 / 3.0 does only if enough digits are written.
    EXPECT_EQ(gelesen, ohneBereich(e, vorgaben));
    // == cannot tell -0 from 0.
    EXPECT_EQ(std::signbit(*gelesen.DruckenHoehe), std::signbit(GetParam().zahl));
}

INSTANTIATE_TEST_SUITE_P(Zahlen, RundeTest, testing::ValuesIn(rundeCases), caseName<RundeCase>);

// ------------------------------------------------------------ palette position

struct PositionCase {
    const char* name;
    // The stored position of the palette's top left corner, which may lie off the present screen.
    int links, oben;
    int bildschirmBreite, bildschirmHoehe, palettenBreite;
    int erwartetLinks, erwartetOben;
};

// The largest left edge is screen width minus palette width, 1920 - 60 = 1860; the largest top is
// screen height minus 21, 1080 - 21 = 1059. On the 800 by 600 screen that gives 740 and 579. The
// INT_MAX row also guards the arithmetic: a check that adds the palette width to the left edge
// would overflow.
const PositionCase positionCases[] = {
    { "inside the screen stays", 500, 300, 1920, 1080, 60, 500, 300 },
    { "right edge exactly stays", 1860, 0, 1920, 1080, 60, 1860, 0 },
    { "one beyond the right edge goes to it", 1861, 0, 1920, 1080, 60, 1860, 0 },
    { "far beyond the right goes to the right edge", 5000, 10, 1920, 1080, 60, 1860, 10 },
    { "top at screen height minus 21 stays", 100, 1059, 1920, 1080, 60, 100, 1059 },
    { "top below that goes 21 above the bottom", 100, 1060, 1920, 1080, 60, 100, 1059 },
    { "far below goes 21 above the bottom", 100, 5000, 1920, 1080, 60, 100, 1059 },
    { "stored on a larger screen, now a smaller one", 1860, 1059, 800, 600, 60, 740, 579 },
    { "negative edges stay", -300, -40, 1920, 1080, 60, -300, -40 },
    { "most negative edges stay", INT_MIN, INT_MIN, 1920, 1080, 60, INT_MIN, INT_MIN },
    { "largest edges clamp", INT_MAX, INT_MAX, 1920, 1080, 60, 1860, 1059 },
};

class PositionTest : public testing::TestWithParam<PositionCase> { };

// Left and top have no lower limit, so negative positions down to INT_MIN must come back
// unchanged.
TEST_P(PositionTest, ClampsRightAndBottomOnly)
{
    const PositionCase& c = GetParam();
    EXPECT_EQ(
        PalettenpositionBegrenzen(c.links, c.oben, c.bildschirmBreite, c.bildschirmHoehe, c.palettenBreite),
        QPoint(c.erwartetLinks, c.erwartetOben));
}

INSTANTIATE_TEST_SUITE_P(Palette, PositionTest, testing::ValuesIn(positionCases), caseName<PositionCase>);

} // namespace
