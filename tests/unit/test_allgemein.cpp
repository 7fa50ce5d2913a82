/*
 * Pins down the exact results of the small helper routines at their edges: text replacement,
 * number formatting, swapping memory, minimum and maximum, sign, rounding and waiting with a live
 * event loop. Most tests run a local table of cases through one routine and put the case name into
 * the failure message. The waiting tests instead post events or start timers and then check that
 * these arrived and that the wait was not too short. The tests share no state, and the one that
 * changes the locales puts them back itself.
 */
#include "app/Allgemein.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>
#include <QObject>
#include <QTimer>

#include <array>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// The characters go in as Latin-1. Besides the text, the length is compared, since one character
// replaces one character and nothing may be added or dropped, not even for the empty text.
TEST(ZeichenErsetzen, Cases)
{
    struct Case {
        const char* name;
        const char* text;
        char alt;
        char neu;
        const char* expected;
    };
    const Case cases[] = {
        { "point to comma", "2.5", '.', ',', "2,5" },
        { "comma back to point", "2,5", ',', '.', "2.5" },
        { "every occurrence", "1.2.3.", '.', ',', "1,2,3," },
        { "alt equal to neu leaves the text", "2.5", '.', '.', "2.5" },
        { "alt not present", "25", '.', ',', "25" },
        { "empty text", "", '.', ',', "" },
        { "replaced by a blank", "a-b", '-', ' ', "a b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = ZeichenErsetzen(
            QString::fromLatin1(c.text), QChar::fromLatin1(c.alt), QChar::fromLatin1(c.neu));
        EXPECT_EQ(result, QString::fromLatin1(c.expected));
        EXPECT_EQ(result.size(), qsizetype(std::strlen(c.text)));
    }
}

TEST(ZeichenErsetzen, LeavesTheArgumentAlone)
{
    const QString text = QStringLiteral("2.5");
    // The result is dropped on purpose; only the effect on the argument matters here.
    ZeichenErsetzen(text, '.', ',');
    EXPECT_EQ(text, QStringLiteral("2.5"));
}

struct NumberCase {
    const char* name;
    double x;
    // The least number of characters, filled with blanks on the left. A longer number is never
    // cut: 123.456 with width 3 and two decimals still gives the six characters of "123.46".
    int breite;
    int nachkommastellen;
    const char* expected;
};

// The ties are exact only where binary can hold the value, as with 0.125 and 0.375. These go to
// the even digit, so 0.125 gives 0.12 and 0.375 gives 0.38.
const NumberCase numberCases[] = {
    { "2.5, width 0, 1 decimal", 2.5, 0, 1, "2.5" },
    { "7, width 6, 2 decimals: two blanks", 7.0, 6, 2, "  7.00" },
    { "width smaller than the text adds nothing", 123.456, 3, 2, "123.46" },
    { "width equal to the text adds nothing", 1.5, 3, 1, "1.5" },
    { "no decimals, no point", 42.0, 0, 0, "42" },
    { "negative carries a leading minus", -3.25, 0, 2, "-3.25" },
    { "negative padded on the left", -1.5, 6, 1, "  -1.5" },
    { "zero", 0.0, 4, 1, " 0.0" },
    { "minus zero prints as zero", -0.0, 0, 1, "0.0" },
    { "small negative rounding to zero keeps its sign", -0.001, 0, 2, "-0.00" },
    { "rounds up above the half", 0.126, 0, 2, "0.13" },
    { "exact tie goes to even, down", 0.125, 0, 2, "0.12" },
    { "exact tie goes to even, up", 0.375, 0, 2, "0.38" },
    { "exact tie at the units goes to even", 2.5, 0, 0, "2" },
    { "binary value of 2.675 lies below the half", 2.675, 0, 2, "2.67" },
    { "large value in fixed notation", 1e20, 0, 1, "100000000000000000000.0" },
    { "carry into a new digit", 9.96, 0, 1, "10.0" },
};

class ZahlAlsTextTest : public testing::TestWithParam<NumberCase> { };

TEST_P(ZahlAlsTextTest, Formats)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(ZahlAlsText(c.x, c.breite, c.nachkommastellen), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ZahlAlsTextTest, testing::ValuesIn(numberCases),
    [](const testing::TestParamInfo<NumberCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ within the table after the replacement too.
        std::string name = info.param.name;
        for (char& ch : name) {
            // std::isalnum is undefined for negative values, which a plain char can have, hence
            // the cast.
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(ZahlAlsText, PointEvenUnderAGermanLocale)
{
    // Both the C locale and Qt's default locale are switched to German, as a
    // user's desktop may have them.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // A default-constructed QLocale is a copy of the current default, so it must be taken before
    // setDefault. The name of the C locale is copied into a string for the same reason, as a later
    // setlocale may overwrite it.
    const QLocale previousQt;
    // The German C locale may not be installed. The test then still covers Qt's default locale,
    // and the failure message tells which of the two situations it ran in.
    const bool haveGermanC = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const QString result = ZahlAlsText(1234.5, 0, 2);

    // Both locales are restored before the check, so that the tests that follow do not run under
    // German settings.
    QLocale::setDefault(previousQt);
    std::setlocale(LC_NUMERIC, previousC.c_str());
    EXPECT_EQ(result, QStringLiteral("1234.50")) << "German C locale installed: " << haveGermanC;
}

TEST(SpeicherTauschen, Cases)
{
    struct Case {
        const char* name;
        std::size_t anzahl;
    };
    const Case cases[] = {
        { "nothing", 0 },
        { "one byte", 1 },
        { "a rectangle's corners", 16 },
        { "the largest block", 256 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One guard byte behind the block shows that no byte beyond it moves.
        std::array<unsigned char, 257> a {};
        std::array<unsigned char, 257> b {};
        // The two bytes at an index always differ, because i = 255 - i has no whole solution, so a
        // byte that was not swapped cannot pass as swapped. At the guard index 256 the values wrap
        // to 0 and 255.
        for (std::size_t i = 0; i < a.size(); ++i) {
            a[i] = static_cast<unsigned char>(i);
            b[i] = static_cast<unsigned char>(255 - i);
        }
        const auto originalA = a;
        const auto originalB = b;

        SpeicherTauschen(a.data(), b.data(), c.anzahl);

        for (std::size_t i = 0; i < a.size(); ++i) {
            // With a count of 0 no index is below it, so both blocks must be unchanged; with 256
            // only the guard byte stays.
            const bool swapped = i < c.anzahl;
            ASSERT_EQ(a[i], swapped ? originalB[i] : originalA[i]) << "byte " << i;
            ASSERT_EQ(b[i], swapped ? originalA[i] : originalB[i]) << "byte " << i;
        }
    }
}

TEST(SpeicherTauschen, SwapsTypedValues)
{
    // The count is in bytes, so a whole 32-bit value takes sizeof and not 1.
    std::int32_t left = 500;
    std::int32_t right = -7;
    SpeicherTauschen(&left, &right, sizeof left);
    EXPECT_EQ(left, -7);
    EXPECT_EQ(right, 500);
}

TEST(MinWertMaxWert, Cases)
{
    // The distance between these two does not fit into 32 bits, so a comparison made by
    // subtracting would overflow and pick the wrong one.
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t a;
        std::int32_t b;
        std::int32_t min;
        std::int32_t max;
    };
    const Case cases[] = {
        { "first smaller", 1, 2, 1, 2 },
        { "second smaller", 2, 1, 1, 2 },
        { "equal", 5, 5, 5, 5 },
        { "negative and positive", -3, 3, -3, 3 },
        { "both negative", -10, -20, -20, -10 },
        { "extremes", lowest, highest, lowest, highest },
        { "extremes swapped", highest, lowest, lowest, highest },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MinWert(c.a, c.b), c.min);
        EXPECT_EQ(MaxWert(c.a, c.b), c.max);
    }
}

TEST(Vorzeichen, Cases)
{
    struct Case {
        const char* name;
        double x;
        int expected;
    };
    // Zero of either sign gives 0, and there is no tolerance around it: even the smallest denormal
    // number counts as positive or negative. NaN fails every comparison and ends at -1.
    const Case cases[] = {
        { "zero", 0.0, 0 },
        { "minus zero", -0.0, 0 },
        { "minus a half", -0.5, -1 },
        { "plus a half", 0.5, 1 },
        { "smallest positive", std::numeric_limits<double>::denorm_min(), 1 },
        { "smallest negative", -std::numeric_limits<double>::denorm_min(), -1 },
        { "large", 1e300, 1 },
        { "minus infinity", -std::numeric_limits<double>::infinity(), -1 },
        { "NaN is not above or at zero", std::numeric_limits<double>::quiet_NaN(), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vorzeichen(c.x), c.expected);
    }
}

TEST(Nearest, HalvesGoToEven)
{
    struct Case {
        const char* name;
        double x;
        int expected;
    };
    // Only exact halves go to the even neighbour, 10.5 to 10 but 11.5 to 12. A value just beside
    // the half goes to the nearer integer, on the negative side as well.
    const Case cases[] = {
        { "10.5 down to even", 10.5, 10 },
        { "24.5 down to even", 24.5, 24 },
        { "11.5 up to even", 11.5, 12 },
        { "0.5 down to 0", 0.5, 0 },
        { "1.5 up to 2", 1.5, 2 },
        { "-0.5 up to 0", -0.5, 0 },
        { "-1.5 down to -2", -1.5, -2 },
        { "-2.5 up to -2", -2.5, -2 },
        { "below the half", 10.499999, 10 },
        { "above the half", 10.500001, 11 },
        { "negative below the half", -3.4, -3 },
        { "negative beyond the half", -3.6, -4 },
        { "integer stays", 7.0, 7 },
        { "zero", 0.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearest(c.x), c.expected);
    }
}

// Counts the events it receives of one custom type.
class EventCounter : public QObject {
public:
    static constexpr QEvent::Type type = QEvent::User;
    int received = 0;

protected:
    // Events of the counted type end here; the others go on to QObject, which needs them for its
    // own work.
    bool event(QEvent* e) override
    {
        if (e->type() == type) {
            ++received;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(Warten, ZeroProcessesAPostedEvent)
{
    EventCounter counter;
    // The queue owns the event from here on and delivers it only when events are processed, which
    // the check before the wait confirms.
    QCoreApplication::postEvent(&counter, new QEvent(EventCounter::type));
    ASSERT_EQ(counter.received, 0);

    // A duration of zero must not return at once but still process what is waiting.
    Warten(0);

    EXPECT_EQ(counter.received, 1);
}

TEST(Warten, LastsAtLeastTheDuration)
{
    QElapsedTimer clock;
    clock.start();
    Warten(50);
    // Only the lower bound is a property of the routine; how much longer it
    // takes depends on the machine.
    EXPECT_GE(clock.elapsed(), 50);
}

// A moment between whole milliseconds is neither rounded down nor lost
// to the event loop's timers firing early.
TEST(Warten, WaitUntilDoesNotReturnBeforeTheMoment)
{
    // The first wait is shorter than a millisecond and the second has 0.7 ms beyond a whole one,
    // so a timer in whole milliseconds alone would end too early if it rounded down.
    for (const auto wait : { std::chrono::microseconds(300), std::chrono::microseconds(20700) }) {
        const auto moment = std::chrono::steady_clock::now() + wait;
        waitUntil(moment);
        EXPECT_GE(std::chrono::steady_clock::now(), moment) << wait.count() << " us";
    }
}

TEST(Warten, HandlesEventsThatArriveDuringTheWait)
{
    bool fired = false;
    // The timer is due 30 ms before the wait ends, so it fires only if events are handled during
    // the wait.
    QTimer::singleShot(10, [&fired] { fired = true; });

    Warten(40);

    EXPECT_TRUE(fired);
}

} // namespace
