/*
 * Pins down how a translation file is decoded, parsed and found. The first part feeds bytes
 * straight into Uebersetzungsdatei and looks up keys, where "xxx" stands for a key that was not
 * found and an empty text for one without a value. The middle part checks the choice between UTF-8
 * and Windows-1252 and the opening of real files. The last part checks the search order, for which
 * the Suche fixture redirects the XDG variables into a temporary folder; these and the two path
 * overrides are process-wide, so they have to be put back after use.
 */
#include "settings/Einstellungsspeicher.h"
#include "settings/Uebersetzungsdatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Passes the size along so that a NUL inside the text survives; the cases with an embedded NUL
// depend on it.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString lesen(const std::string& inhalt, const char* schluessel)
{
    return Uebersetzungsdatei(bytes(inhalt)).UebersetzungLesen(QString::fromLatin1(schluessel));
}

struct LeseCase {
    const char* name;
    std::string inhalt;
    const char* schluessel;
    const char* erwartet; // UTF-8
};

// Has to stand before leseCases, whose initializers append to it: objects in one source file are
// initialized in the order of their definition.
const std::string kopf = "[scrawlpad_translation]\n";

// Blanks and tabs go first, then at most one matching pair of quotes: a value written as two
// blanks, "Los" and two blanks becomes "Los" in quotes and then plain Los, while ""Los"" keeps its
// inner pair. The first section of the name and the first entry of a key win. The NUL cases give
// std::string their lengths, 15 and 17 bytes, because a plain literal would end at the NUL. Names
// must still differ after caseName has replaced their punctuation.
const LeseCase leseCases[] = {
    { "a value is read", kopf + "btn_start=Los\n", "btn_start", "Los" },
    { "a missing key reads as xxx", kopf + "btn_start=Los\n", "btn_fertig", "xxx" },
    { "an empty file reads as xxx", "", "btn_start", "xxx" },
    { "blanks around the value are dropped", kopf + "btn_start =   Los  \n", "btn_start", "Los" },
    { "tabs around the value are dropped", kopf + "btn_start=\tLos\t\n", "btn_start", "Los" },
    { "blanks inside the value stay", kopf + "btn_start=Los  geht's\n", "btn_start", "Los  geht's" },
    { "double quotes keep framing blanks", kopf + "btn_start=\" Los \"\n", "btn_start", " Los " },
    { "single quotes keep framing blanks", kopf + "btn_start=' Los '\n", "btn_start", " Los " },
    { "blanks outside the quotes are dropped first", kopf + "btn_start=  \"Los\"  \n", "btn_start", "Los" },
    { "only one pair of quotes goes", kopf + "btn_start=\"\"Los\"\"\n", "btn_start", "\"Los\"" },
    { "an unclosed quote stays", kopf + "btn_start=\"Los\n", "btn_start", "\"Los" },
    { "two different quotes stay", kopf + "btn_start=\"Los'\n", "btn_start", "\"Los'" },
    { "a lone quote stays", kopf + "btn_start=\"\n", "btn_start", "\"" },
    { "quotes inside the value stay", kopf + "btn_start=Los \"jetzt\" bitte\n", "btn_start",
        "Los \"jetzt\" bitte" },
    { "empty quotes give an empty text", kopf + "btn_start=\"\"\n", "btn_start", "" },
    { "nothing after = gives an empty text", kopf + "btn_start=\n", "btn_start", "" },
    { "only blanks after = give an empty text", kopf + "btn_start=   \n", "btn_start", "" },
    { "a key in capitals is found", kopf + "BTN_START=Los\n", "btn_start", "Los" },
    { "a key in mixed case is found", kopf + "Btn_Start=Los\n", "btn_start", "Los" },
    { "the section in another case is found", "[Scrawlpad_Translation]\nbtn_start=Los\n", "btn_start",
        "Los" },
    { "blanks inside the brackets do not count", "[ scrawlpad_translation ]\nbtn_start=Los\n", "btn_start",
        "Los" },
    { "blanks before the section line do not count", "  [scrawlpad_translation]\nbtn_start=Los\n",
        "btn_start", "Los" },
    { "text after the closing bracket does not count", "[scrawlpad_translation] ; Texte\nbtn_start=Los\n",
        "btn_start", "Los" },
    { "a misspelt section reads as xxx", "[scrawlpad_translations]\nbtn_start=Los\n", "btn_start", "xxx" },
    { "a key before any section does not count", "btn_start=Los\n" + kopf + "btn_fertig=Aus\n", "btn_start",
        "xxx" },
    { "a key of another section does not count", "[andere]\nbtn_start=Los\n" + kopf + "btn_fertig=Aus\n",
        "btn_start", "xxx" },
    { "the section ends at the next section", kopf + "btn_fertig=Aus\n[andere]\nbtn_start=Los\n", "btn_start",
        "xxx" },
    { "a bracket without its closing one starts no section", kopf + "[andere\nbtn_start=Los\n", "btn_start",
        "Los" },
    { "the first entry of a key counts", kopf + "btn_start=Eins\nbtn_start=Zwei\n", "btn_start", "Eins" },
    { "the first entry counts whatever the case", kopf + "BTN_START=Eins\nbtn_start=Zwei\n", "btn_start",
        "Eins" },
    { "a second section of the name is not read",
        kopf + "btn_start=Eins\n[andere]\n" + kopf + "btn_fertig=Zwei\n", "btn_fertig", "xxx" },
    { "a line without = is no entry", kopf + "btn_start\nbtn_start=Los\n", "btn_start", "Los" },
    { "a line starting with ; is no entry for the key", kopf + ";btn_start=Nein\nbtn_start=Los\n",
        "btn_start", "Los" },
    { "a ; after the value belongs to it", kopf + "btn_start=Los ; Start\n", "btn_start", "Los ; Start" },
    { "the value runs from the first =", kopf + "btn_start=a=b\n", "btn_start", "a=b" },
    { "blanks around the key do not count", kopf + "   btn_start   =Los\n", "btn_start", "Los" },
    { "markup is delivered literally", kopf + "btn_start=<b>x</b>\n", "btn_start", "<b>x</b>" },
    { "an entity is delivered literally", kopf + "btn_start=&amp;\n", "btn_start", "&amp;" },
    { "an accelerator mark is delivered literally", kopf + "btn_start=&Los\n", "btn_start", "&Los" },
    { "a vertical bar is delivered literally", kopf + "btn_start=a|b\n", "btn_start", "a|b" },
    { "a no-break space is no blank", kopf + "btn_start=\xC2\xA0Los\xC2\xA0\n", "btn_start",
        "\xC2\xA0Los\xC2\xA0" },
    { "CR LF line ends", "[scrawlpad_translation]\r\nbtn_start=Los\r\nbtn_fertig=Aus\r\n", "btn_fertig",
        "Aus" },
    { "the last line needs no line end", kopf + "btn_start=Los", "btn_start", "Los" },
    { "a lone CR does not end a line", kopf + "btn_start=a\rbtn_fertig=b\n", "btn_start", "a\rbtn_fertig=b" },
    { "a NUL ends the value", kopf + std::string("btn_start=Lo\0s\n", 15), "btn_start", "Lo" },
    { "a NUL in a quoted value leaves the quote open", kopf + std::string("btn_start=\"Lo\0s\"\n", 17),
        "btn_start", "\"Lo" },
};

// gtest finds this by argument-dependent lookup and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const LeseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Lesen : public ::testing::TestWithParam<LeseCase> { };

// Runs once for each row of leseCases. The expected text is decoded from UTF-8, so the no-break
// space written as C2 A0 is compared as one character.
TEST_P(Lesen, GivesTheValueByThePlatformsRules)
{
    const LeseCase& c = GetParam();
    EXPECT_EQ(lesen(c.inhalt, c.schluessel), QString::fromUtf8(c.erwartet));
}

// gtest accepts only letters, digits and underscores in a parameter name and rejects duplicates,
// so "a missing key reads as xxx" becomes a_missing_key_reads_as_xxx.
std::string caseName(const ::testing::TestParamInfo<LeseCase>& info)
{
    std::string name;
    // The cast keeps the argument in the range isalnum is defined for, whatever the sign of char.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Uebersetzungsdatei, Lesen, ::testing::ValuesIn(leseCases), caseName);

// btn_starthint begins with the one key that is present, so a lookup that compared just the
// beginning would wrongly find it.
TEST(Uebersetzungsdatei, ASectionWithOnlyBtnStartGivesXxxForEveryOtherKey)
{
    const Uebersetzungsdatei datei(bytes(kopf + "btn_start=Go\n"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_start")), QStringLiteral("Go"));
    for (const char* key :
        { "btn_fertig", "btn_starthint", "druck_links", "info_hilfebtn", "speichern_filter" })
        EXPECT_EQ(datei.UebersetzungLesen(QString::fromLatin1(key)), QStringLiteral("xxx")) << key;
}

struct LaengeCase {
    const char* name;
    QString wert; // as written after "="
    QString erwartet; // what a lookup gives
};

// The limit counts code points after the quotes are gone, neither UTF-8 bytes nor UTF-16 units.
// 2048 emoji fill 4096 units and come back as 2047 emoji in 4094 units. With 2046 letters and two
// emoji, the first emoji is character 2047 and stays whole, although the result is then 2048 units
// long. A quoted value of 2049 characters loses its quotes first, then its last two characters.
TEST(Uebersetzungsdatei, AValueIsCutAt2047Characters)
{
    const QString a2047(2047, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    const QString quote = QStringLiteral("\"");
    const LaengeCase cases[] = {
        { "2047 characters stay whole", a2047, a2047 },
        { "the 2048th character goes", a2047 + QLatin1Char('b'), a2047 },
        { "a far longer value keeps its start", a2047 + QString(5000, u'b'), a2047 },
        { "quotes do not count", quote + a2047 + quote, a2047 },
        { "quotes of a longer value go before the cut", quote + a2047 + QStringLiteral("bc\""), a2047 },
        { "an umlaut counts once", QString(2048, u'\u00E4'), QString(2047, u'\u00E4') },
        { "a character beyond the BMP counts once", emoji.repeated(2048), emoji.repeated(2047) },
        { "it is never split", QString(2046, u'a') + emoji + emoji, QString(2046, u'a') + emoji },
    };
    for (const LaengeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built as UTF-16 and encoded as UTF-8, so an umlaut takes two bytes in the file and an
        // emoji four.
        const Uebersetzungsdatei datei(("[scrawlpad_translation]\nbtn_start=" + c.wert + "\n").toUtf8());
        EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_start")), c.erwartet);
    }
}

TEST(Uebersetzungsdatei, AUtf8FileShowsItsUmlauts)
{
    const Uebersetzungsdatei datei(bytes(kopf
        + "btn_loeschen=Alles l\xC3\xB6schen\n"
          "btn_deckweiss=Deckendes wei\xC3\x9F\n"
          "druck_hoehe=H\xC3\xB6he\n"
          "btn_info=\xE2\x82\xAC \xE2\x80\x9EZitat\xE2\x80\x9C\n"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_loeschen")), QStringLiteral("Alles löschen"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_deckweiss")), QStringLiteral("Deckendes weiß"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("druck_hoehe")), QStringLiteral("Höhe"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_info")), QStringLiteral("€ „Zitat“"));
}

// If the mark were kept, the first line would begin with U+FEFF instead of the bracket, and the
// section would not be recognized.
TEST(Uebersetzungsdatei, AByteOrderMarkBeforeTheSectionDoesNotHideIt)
{
    // The literal is split before the e because a hex escape takes in all hex digits that follow,
    // and e is one.
    const Uebersetzungsdatei datei(bytes("\xEF\xBB\xBF" + kopf
        + "btn_start=Gr\xC3\xBC\xC3\x9F"
          "e\n"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_start")), QStringLiteral("Grüße"));
}

// Same texts as in the UTF-8 test, one byte per character. F6 followed by an ASCII letter is not
// valid UTF-8, which switches the whole file to Windows-1252; there 80 is the euro sign, and 84
// and 93 are the German quotation marks.
TEST(Uebersetzungsdatei, AWindows1252FileShowsItsUmlauts)
{
    const Uebersetzungsdatei datei(bytes(kopf
        + "btn_loeschen=Alles l\xF6schen\n"
          "btn_deckweiss=Deckendes wei\xDF\n"
          "druck_hoehe=H\xF6he\n"
          "btn_info=\x80 \x84Zitat\x93\n"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_loeschen")), QStringLiteral("Alles löschen"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_deckweiss")), QStringLiteral("Deckendes weiß"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("druck_hoehe")), QStringLiteral("Höhe"));
    EXPECT_EQ(datei.UebersetzungLesen(QStringLiteral("btn_info")), QStringLiteral("€ „Zitat“"));
}

struct DekodierCase {
    const char* name;
    std::string bytes;
    const char16_t* erwartet;
};

// The choice falls once for the whole text. In C3 A4 20 E4 the first two bytes alone would be an
// umlaut, but the last one lacks its continuation bytes, so all four are read singly. C0 AF is an
// overlong slash, ED A0 80 encodes the surrogate U+D800 and F4 90 80 80 would be U+110000; a
// strict decoder refuses all three. The five bytes Windows-1252 leaves undefined keep their number
// as code point, so 81 gives U+0081.
TEST(DateitextDekodieren, Utf8UnlessInvalidThenWindows1252ForTheWholeText)
{
    const DekodierCase cases[] = {
        { "plain ASCII", "Los", u"Los" },
        { "valid UTF-8", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", u"ä€\U0001F600" },
        { "a byte order mark is dropped", "\xEF\xBB\xBFLos", u"Los" },
        { "an overlong sequence is no UTF-8", "\xC0\xAF", u"\u00C0\u00AF" },
        { "a sequence cut at the end is no UTF-8", "a\xE2\x82", u"a\u00E2\u201A" },
        { "an encoded surrogate is no UTF-8", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC" },
        { "beyond U+10FFFF is no UTF-8", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC" },
        { "one bad byte turns the whole text to Windows-1252", "\xC3\xA4 \xE4", u"\u00C3\u00A4 \u00E4" },
        { "the upper half of Windows-1252", "\x80\x8A\x8C\x99\x9F\xA0\xFF", u"€ŠŒ™Ÿ\u00A0ÿ" },
        { "its undefined bytes become control characters", "\x81\x8D\x8F\x90\x9D",
            u"\u0081\u008D\u008F\u0090\u009D" },
    };
    for (const DekodierCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateitextDekodieren(bytes(c.bytes)), QString::fromUtf16(c.erwartet));
    }
}

class Datei : public ::testing::Test {
protected:
    QString pfad(const char* name) const
    {
        return dir.filePath(QString::fromLatin1(name));
    }

    // The folder has to exist already, since QFile creates the file but not its parents. The QFile
    // is closed on return, which flushes the content before a test reads it back. A failing ASSERT
    // leaves this helper only, not the calling test.
    void schreiben(const QString& pfad, const QByteArray& inhalt) const
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        ASSERT_EQ(datei.write(inhalt), inhalt.size());
    }

    QTemporaryDir dir;
};

TEST_F(Datei, ThereIsNothingToOpenWithoutAFile)
{
    EXPECT_FALSE(Uebersetzungsdatei::Oeffnen(pfad(UebersetzungsdateiName)).has_value());
}

// The path exists here, so a check for mere existence would not be enough for Oeffnen.
TEST_F(Datei, AFolderOfThatNameIsNoFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(UebersetzungsdateiName)));
    EXPECT_FALSE(Uebersetzungsdatei::Oeffnen(pfad(UebersetzungsdateiName)).has_value());
}

TEST_F(Datei, AFileIsReadWhole)
{
    schreiben(pfad(UebersetzungsdateiName), bytes(kopf + "btn_start=Los\nbtn_fertig=Aus\n"));
    const std::optional<Uebersetzungsdatei> datei = Uebersetzungsdatei::Oeffnen(pfad(UebersetzungsdateiName));
    ASSERT_TRUE(datei.has_value());
    EXPECT_EQ(datei->UebersetzungLesen(QStringLiteral("btn_start")), QStringLiteral("Los"));
    EXPECT_EQ(datei->UebersetzungLesen(QStringLiteral("btn_fertig")), QStringLiteral("Aus"));
    EXPECT_EQ(datei->UebersetzungLesen(QStringLiteral("btn_info")), QStringLiteral("xxx"));
}

// An empty file differs from a missing one: Oeffnen delivers an object, and the lookup falls back
// to "xxx".
TEST_F(Datei, AnEmptyFileOpensAndEveryKeyReadsAsXxx)
{
    schreiben(pfad(UebersetzungsdateiName), QByteArray());
    const std::optional<Uebersetzungsdatei> datei = Uebersetzungsdatei::Oeffnen(pfad(UebersetzungsdateiName));
    ASSERT_TRUE(datei.has_value());
    EXPECT_EQ(datei->UebersetzungLesen(QStringLiteral("btn_start")), QStringLiteral("xxx"));
}

// The user's config and data folders of a test's own; the program folder
// is the test program's, which no test writes into.
class Suche : public Datei {
protected:
    // The old values have to be saved before ordnerSetzen overwrites them, or TearDown would
    // restore the test's own paths. Clearing the settings path lets the default place below
    // XDG_CONFIG_HOME apply.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS" })
            saved.emplace_back(name, qgetenv(name));
        ordnerSetzen();
        EinstellungsdateiSetzen({});
    }

    // The paths are taken from dir at the time of the call, so this has to run again whenever dir
    // is exchanged. XDG_DATA_DIRS is a colon-separated list in order of preference: local-share is
    // searched before share.
    void ordnerSetzen() const
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(pfad("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(pfad("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(pfad("local-share") + u':' + pfad("share")));
    }

    // Environment and settings path belong to the process and would otherwise carry over into
    // later tests. The path given to setTranslationFilePath is not reset here; a test that sets it
    // has to clear it itself.
    void TearDown() override
    {
        EinstellungsdateiSetzen({});
        for (const auto& [name, value] : saved)
            qputenv(name, value);
    }

    // Where a candidate below the test's folder lies, e.g. "share/scrawlpad".
    QString ort(const char* ordner) const
    {
        return pfad(ordner) + QStringLiteral("/scrawlpad_translation.ini");
    }

    // The names are string literals, so keeping bare pointers to them is enough; the values are
    // held as byte arrays.
    std::vector<std::pair<const char*, QByteArray>> saved;
};

// No folder or file is created here: the candidates are listed whether or not they exist. The data
// folders get a scrawlpad subfolder, whereas the second candidate lies directly in the folder of
// the settings file. Moving that file to anderswo therefore changes entry 1.
TEST_F(Suche, ProgramFolderThenBesideTheSettingsThenTheDataFolders)
{
    const QStringList erwartet = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/scrawlpad_translation.ini"),
        ort("config/Kestrelworks"),
        ort("data/scrawlpad"),
        ort("local-share/scrawlpad"),
        ort("share/scrawlpad"),
    };
    EXPECT_EQ(translationFileCandidates(), erwartet);
    // Beside the settings file wherever that is.
    EinstellungsdateiSetzen(pfad("anderswo/Scrawlpad.conf"));
    EXPECT_EQ(translationFileCandidates().at(1), ort("anderswo"));
}

// Each case puts files at several candidates and expects the earliest one. The program folder
// comes first in the search and is not redirected, so the results hold as long as no translation
// file lies beside the test program.
TEST_F(Suche, TheFirstFileFoundIsRead)
{
    struct Case {
        const char* name;
        std::vector<const char*> dateien; // folders below the test's folder with a file
        std::vector<const char*> ordner; // folders with a folder of the file's name
        const char* gefunden; // nullptr: none
    };
    const Case cases[] = {
        { "none anywhere", {}, {}, nullptr },
        { "only in the system data folder", { "share/scrawlpad" }, {}, "share/scrawlpad" },
        { "the first data folder before the next", { "share/scrawlpad", "local-share/scrawlpad" }, {},
            "local-share/scrawlpad" },
        { "the user's data folder before the system's", { "share/scrawlpad", "data/scrawlpad" }, {},
            "data/scrawlpad" },
        { "beside the settings before every data folder",
            { "share/scrawlpad", "data/scrawlpad", "config/Kestrelworks" }, {}, "config/Kestrelworks" },
        { "a folder of that name is passed over", { "share/scrawlpad" }, { "config/Kestrelworks" },
            "share/scrawlpad" },
        { "not in a data folder itself", { "share" }, {}, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir frisch;
        // The swap hands the previous folder to frisch, which deletes it at the end of the pass,
        // so no file of an earlier case can be found. The variables still name the old folder
        // until ordnerSetzen runs.
        dir.swap(frisch);
        ordnerSetzen();
        for (const char* ordner : c.dateien) {
            ASSERT_TRUE(QDir().mkpath(pfad(ordner)));
            schreiben(ort(ordner), bytes(kopf + "btn_start=Los\n"));
        }
        // Creates a folder called scrawlpad_translation.ini where the file would be.
        for (const char* ordner : c.ordner)
            ASSERT_TRUE(QDir().mkpath(ort(ordner)));
        EXPECT_EQ(UebersetzungsdateiPfad(), c.gefunden ? ort(c.gefunden) : QString());
    }
}

TEST_F(Suche, ATestsPathComesBeforeTheSearch)
{
    ASSERT_TRUE(QDir().mkpath(pfad("share/scrawlpad")));
    schreiben(ort("share/scrawlpad"), bytes(kopf));
    // anders.ini is never created: the path set here is returned without a look at the disk,
    // although a real file waits in share/scrawlpad.
    setTranslationFilePath(pfad("anders.ini"));
    EXPECT_EQ(UebersetzungsdateiPfad(), pfad("anders.ini"));
    // An empty path brings the search back. The check above is an EXPECT, so this reset is reached
    // even when it fails.
    setTranslationFilePath(QString());
    EXPECT_EQ(UebersetzungsdateiPfad(), ort("share/scrawlpad"));
}

} // namespace
