/*
 * Checks a number field in three stages: which characters typing lets through, how text becomes a
 * number, and how a number is written back with a set count of decimals. Typing is filtered by
 * character alone, so text that is no number can stand in the field until it is read as 0 or
 * rewritten when the focus leaves. Output follows the default locale, which the tests switch
 * between comma and point, while reading accepts both separators. The fixture shows a real window
 * with a second control, because leaving the field needs somewhere for the focus to go.
 */
#include "controls/TNumEditQ.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QLocale commaLocale(QLocale::German, QLocale::Germany);
const QLocale pointLocale(QLocale::English, QLocale::UnitedStates);

// A shown, active window with the field and a second control to move the
// focus to, under a chosen locale.
class NumEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the field is created, because a new field already shows its zero in the
        // default locale.
        QLocale::setDefault(commaLocale);
        layout = new QVBoxLayout(&window);
        field = new TNumEditQ(&window);
        other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
    }

    void focusField()
    {
        // The assertion after it ends just this helper, not the calling test, which would carry on
        // after a failure.
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus());
    }

    // Enters text as the user would, then moves the focus on.
    void typeAndLeave(const QString& text)
    {
        focusField();
        // With the old text selected, the first typed character replaces it.
        field->selectAll();
        QTest::keyClicks(field, text);
        other->setFocus(Qt::TabFocusReason);
    }

    // Takes the default locale when the fixture is constructed, which is before SetUp changes it.
    // TearDown puts it back, since the default applies to the whole program and would reach other
    // tests.
    const QLocale savedLocale;
    QWidget window;
    QVBoxLayout* layout = nullptr;
    TNumEditQ* field = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumEdit, ANewFieldShowsZeroWithOneDecimalInTheLocale)
{
    struct Case {
        const char* name;
        QLocale locale;
        const char* expected;
    };
    const Case cases[] = { { "comma locale", commaLocale, "0,0" }, { "point locale", pointLocale, "0.0" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        // Created after the locale is switched, without a window: the start text, the width and
        // the number of decimals come from the constructor.
        const TNumEditQ fresh;
        EXPECT_EQ(fresh.text(), QString(c.expected));
        EXPECT_EQ(fresh.width(), 81);
        EXPECT_EQ(fresh.Nkst, 1);
    }
}

TEST(ZeichenErlaubt, DigitsCommaMinusPointAndControlCharacters)
{
    // The rows test the borders of the permitted characters. Comma, minus and point are 0x2C to
    // 0x2E and the digits 0x30 to 0x39, so plus (0x2B), slash (0x2F) and colon (0x3A) are the
    // nearest ones refused. Control characters up to 0x1F pass, as keys such as Backspace and
    // Ctrl+C bring them as their text.
    struct Case {
        const char* name;
        char16_t character;
        bool allowed;
    };
    const Case cases[] = {
        { "0", u'0', true },
        { "9", u'9', true },
        { "comma", u',', true },
        { "hyphen-minus", u'-', true },
        { "point", u'.', true },
        { "backspace", 0x08, true },
        { "tab", 0x09, true },
        { "return", 0x0D, true },
        { "escape", 0x1B, true },
        { "Ctrl+C", 0x03, true },
        { "Ctrl+V", 0x16, true },
        { "unit separator", 0x1F, true },
        { "blank", u' ', false },
        { "plus, below the comma", u'+', false },
        { "slash, after the point", u'/', false },
        { "colon, after the 9", u':', false },
        { "letter", u'a', false },
        { "exponent letter", u'e', false },
        { "delete", 0x7F, false },
        { "umlaut", u'ä', false },
        { "no-break space", 0xA0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TNumEditQ::ZeichenErlaubt(QChar(c.character)), c.allowed);
    }
}

TEST_F(NumEdit, TypingEntersOnlyWhatANumberNeeds)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* shown;
    };
    // The filter judges single characters, not the whole text: "-1,2.3" appears as typed although
    // it is no number.
    const Case cases[] = {
        { "digits, comma, point and minus appear", "-1,2.3", "-1,2.3" },
        { "letters have no effect", "a1b2E", "12" },
        { "blanks and other signs have no effect", " 1+2%3/", "123" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusField();
        field->clear();
        QTest::keyClicks(field, QString(c.typed));
        EXPECT_EQ(field->text(), QString(c.shown));
    }
}

TEST_F(NumEdit, EditingKeysStillWork)
{
    focusField();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Home);
    // X11 gives the Delete key the text DEL.
    QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    // ZeichenErlaubt refuses 0x7F, yet the Delete key must still work. The cursor stands before
    // "12", so the 1 goes and "2" remains.
    QCoreApplication::sendEvent(field, &deleteKey);
    EXPECT_EQ(field->text(), QStringLiteral("2"));

    // Pasting is not filtered: the text is examined when read.
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Inserted at the cursor, which is still at the start. The letters are in the field now, and
    // reading gives 0 because the text as a whole is no number.
    EXPECT_EQ(field->text(), QStringLiteral("ab2"));
    EXPECT_EQ(field->WertLesen(), 0.0);
}

TEST(TextAlsZahl, CommaOrPointAndNothingElse)
{
    // Text that is not entirely a number gives 0, not the value of its beginning: "2,5cm" is 0 and
    // not 2.5. Blanks are skipped in front but not accepted behind, one separator is allowed
    // whichever it is, and a value too large for double gives 0 instead of infinity.
    struct Case {
        const char* name;
        const char* text;
        double value;
    };
    const Case cases[] = {
        { "comma", "2,5", 2.5 },
        { "point", "2.5", 2.5 },
        { "negative", "-3,0", -3.0 },
        { "plus sign", "+1,5", 1.5 },
        { "leading blanks are skipped", "   4", 4.0 },
        { "no digits before the separator", ",5", 0.5 },
        { "no digits after the separator", "5,", 5.0 },
        { "exponent", "1,5e3", 1500.0 },
        { "exponent with sign, capital E", "25E-1", 2.5 },
        { "integer", "16", 16.0 },
        { "empty", "", 0.0 },
        { "lone minus", "-", 0.0 },
        { "lone separator", ",", 0.0 },
        { "two separators", "1,2,3", 0.0 },
        { "separator and point", "1,2.3", 0.0 },
        { "trailing blank", "4 ", 0.0 },
        { "blank inside", "1 000", 0.0 },
        { "letters", "abc", 0.0 },
        { "unit after the number", "2,5cm", 0.0 },
        { "exponent without digits", "1e", 0.0 },
        { "exponent sign without digits", "1e+", 0.0 },
        { "two signs", "+-1", 0.0 },
        { "sign after blanks and sign", "- 1", 0.0 },
        { "hexadecimal", "0x10", 0.0 },
        { "infinity", "inf", 0.0 },
        { "not a number", "nan", 0.0 },
        { "beyond the range of double", "1e999", 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAlsZahl(QString::fromUtf8(c.text)), c.value);
    }
}

TEST_F(NumEdit, WertSetzenShowsNkstDecimalsWithTheLocaleSeparator)
{
    struct Case {
        const char* name;
        QLocale locale;
        double value;
        int nkst;
        const char* shown;
    };
    const Case cases[] = {
        { "negative, comma", commaLocale, -3.0, 1, "-3,0" },
        { "rounded to one decimal", commaLocale, 2.54, 1, "2,5" },
        { "no decimals: no separator", commaLocale, 7.4, 0, "7" },
        { "two decimals, point", pointLocale, 2.5, 2, "2.50" },
        { "no grouping of thousands", commaLocale, 1234567.5, 1, "1234567,5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        // Nkst is a plain field, so assigning it leaves the text as it is. It has to be set before
        // WertSetzen, which uses it to write the value.
        field->Nkst = static_cast<std::uint8_t>(c.nkst);
        field->WertSetzen(c.value);
        EXPECT_EQ(field->text(), QString(c.shown));
    }
}

TEST_F(NumEdit, WertLesenReadsWhatWertSetzenShowsInEitherLocale)
{
    // The value read is the one shown, not the one set: 2.54 with one decimal appears as 2,5 and
    // comes back as 2.5. Exact comparison works because the text is turned into the same double as
    // the literal in the row.
    struct Case {
        double value;
        int nkst;
        double read;
    };
    const Case cases[] = {
        { -3.0, 1, -3.0 },
        { 2.54, 1, 2.5 },
        { 16.0, 1, 16.0 },
        { 0.05, 2, 0.05 },
        { 7.4, 0, 7.0 },
        { 1e6, 3, 1e6 },
    };
    for (const QLocale& locale : { commaLocale, pointLocale }) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + ": " + std::to_string(c.value));
            field->Nkst = static_cast<std::uint8_t>(c.nkst);
            field->WertSetzen(c.value);
            EXPECT_EQ(field->WertLesen(), c.read);
        }
    }
}

TEST_F(NumEdit, LeavingTheFieldRewritesItsText)
{
    struct Case {
        const char* name;
        QLocale locale;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        { "point typed under a comma locale", commaLocale, "2.54", "2,5" },
        { "integer gains its decimal", commaLocale, "16", "16,0" },
        { "two separators: zero", commaLocale, "1,2,3", "0,0" },
        { "lone minus: zero", commaLocale, "-", "0,0" },
        { "empty: zero", commaLocale, "", "0,0" },
        { "comma typed under a point locale", pointLocale, "2,54", "2.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field was created under the comma locale, so the row with the point shows that the
        // locale is looked up at the moment of rewriting.
        QLocale::setDefault(c.locale);
        QString textAtExit;
        // Records the text at the moment editingFinished is sent, so that receivers of the signal
        // can be shown to see the rewritten text.
        const auto connection
            = QObject::connect(field, &QLineEdit::editingFinished, [&] { textAtExit = field->text(); });
        typeAndLeave(QString(c.typed));
        // The lambda refers to textAtExit, which ends with this row; a connection left in place
        // would write to it in the next one.
        QObject::disconnect(connection);
        EXPECT_EQ(field->text(), QString(c.shown));
        EXPECT_EQ(textAtExit, QString(c.shown)) << "the exit event comes after the rewrite";
    }
}

TEST_F(NumEdit, OnlyAFocusLossWithinTheWindowRewrites)
{
    struct Case {
        const char* name;
        Qt::FocusReason reason;
        const char* shown;
    };
    // With "2.54" under the comma locale, a rewrite shows as "2,5". A context menu or a change to
    // another window is a passing loss of focus and leaves half-finished input alone; QLineEdit
    // holds back editingFinished for the same two reasons.
    const Case cases[] = {
        { "tab", Qt::TabFocusReason, "2,5" },
        { "mouse", Qt::MouseFocusReason, "2,5" },
        { "shortcut", Qt::ShortcutFocusReason, "2,5" },
        { "context menu", Qt::PopupFocusReason, "2.54" },
        { "another window", Qt::ActiveWindowFocusReason, "2.54" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(QStringLiteral("2.54"));
        // Sent directly to the field, so the reason can be chosen freely and no real menu or
        // second window is needed.
        QFocusEvent focusOut(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(field, &focusOut);
        EXPECT_EQ(field->text(), QString(c.shown));
    }
}

TEST_F(NumEdit, TheChangeEventFiresOnceForEachWertSetzenThatChangesTheText)
{
    for (const bool focused : { false, true }) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused)
            focusField();
        // Brings the field to a known text before the spy exists, so this change is not counted.
        field->WertSetzen(0.0);
        QSignalSpy changes(field, &QLineEdit::textChanged);
        field->WertSetzen(2.0);
        EXPECT_EQ(changes.count(), 1);
        field->WertSetzen(2.0);
        // 2.04 is rounded to one decimal and gives "2,0" again. What counts is the text, not the
        // value, so there is no signal.
        field->WertSetzen(2.04);
        EXPECT_EQ(changes.count(), 1) << "the same text again";
        field->WertSetzen(-2.0);
        EXPECT_EQ(changes.count(), 2);
    }
}

} // namespace
