// The program's language from the user's locale variables, and the files
// and Qt translations that follow from it.
#include "app/ProgramTexts.h"
#include "settings/Language.h"
#include "settings/Uebersetzungsdatei.h"
#include "test_environment_support.h"
#include "tests/helpers/EnglishTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace {

using Variables = std::map<std::string, QString>;

// Makes an environment lookup that reads from a map, so the results do not depend on the locale of
// the machine running the tests. The map is captured by copy and stays valid after the caller's
// argument is gone. A name not in the map gives a null string, while one set to "" gives an empty
// string; the cases expect both to count as unset.
EnvironmentLookup lookup(const Variables& variables)
{
    return [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? QString() : found->second;
    };
}

TEST(Language, FromTheLocaleVariables)
{
    const struct {
        const char* name;
        Variables variables;
        // The expected list keeps the order of preference and also holds languages the program
        // lacks. Codeset and modifier are cut off, so "de_AT.ISO-8859-15@euro" gives "de_AT", and
        // both "C.UTF-8" and "POSIX" give "C".
        QStringList languages;
        // The first entry that is German or English decides, and English is the answer when there
        // is none: "fr_FR:de_DE:en_US" gives German, "fr:it" gives English.
        Language language;
    } cases[] = {
        { "nothing set: English", {}, {}, Language::English },
        { "a German LANG", { { "LANG", "de_DE.UTF-8" } }, { "de_DE" }, Language::German },
        { "German of Austria with a modifier", { { "LANG", "de_AT.ISO-8859-15@euro" } }, { "de_AT" },
            Language::German },
        { "German without a territory", { { "LANG", "de" } }, { "de" }, Language::German },
        { "an American LANG", { { "LANG", "en_US.UTF-8" } }, { "en_US" }, Language::English },
        { "a French LANG", { { "LANG", "fr_FR.UTF-8" } }, { "fr_FR" }, Language::English },
        { "C", { { "LANG", "C" } }, { "C" }, Language::English },
        { "C.UTF-8", { { "LANG", "C.UTF-8" } }, { "C" }, Language::English },
        { "POSIX", { { "LANG", "POSIX" } }, { "C" }, Language::English },
        { "LC_MESSAGES before LANG", { { "LANG", "en_US.UTF-8" }, { "LC_MESSAGES", "de_DE.UTF-8" } },
            { "de_DE" }, Language::German },
        { "LC_ALL before LC_MESSAGES", { { "LC_ALL", "fr_FR.UTF-8" }, { "LC_MESSAGES", "de_DE.UTF-8" } },
            { "fr_FR" }, Language::English },
        { "LC_ALL C before a German LANG", { { "LC_ALL", "C" }, { "LANG", "de_DE.UTF-8" } }, { "C" },
            Language::English },
        { "LANGUAGE before all of them", { { "LANGUAGE", "de" }, { "LC_ALL", "C.UTF-8" } }, { "de" },
            Language::German },
        { "LANGUAGE English before a German LANG", { { "LANGUAGE", "en_GB" }, { "LANG", "de_DE.UTF-8" } },
            { "en_GB" }, Language::English },
        { "LANGUAGE naming only languages the program lacks",
            { { "LANGUAGE", "fr:it" }, { "LANG", "de_DE" } }, { "fr", "it" }, Language::English },
        { "LANGUAGE: the first the program has decides, German", { { "LANGUAGE", "fr_FR:de_DE:en_US" } },
            { "fr_FR", "de_DE", "en_US" }, Language::German },
        { "LANGUAGE: the first the program has decides, English", { { "LANGUAGE", "fr:en:de" } },
            { "fr", "en", "de" }, Language::English },
        { "empty entries of LANGUAGE are left out", { { "LANGUAGE", "::de::" } }, { "de" },
            Language::German },
        { "an empty LANGUAGE is unset", { { "LANGUAGE", "" }, { "LANG", "de_DE.UTF-8" } }, { "de_DE" },
            Language::German },
        { "an empty LC_ALL is unset", { { "LC_ALL", "" }, { "LANG", "de_CH.UTF-8" } }, { "de_CH" },
            Language::German },
        { "a locale that no system generates", { { "LANG", "de_XX.UTF-8" } }, { "de_XX" }, Language::German },
        { "a language whose code only starts like German", { { "LANG", "deu_DEU" } }, { "deu_DEU" },
            Language::English },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList languages = messageLanguages(lookup(c.variables));
        EXPECT_EQ(languages, c.languages);
        // The list just computed is passed on, not the expected one, so both functions are tested
        // as a chain and a wrong list may fail both checks.
        EXPECT_EQ(programLanguage(languages), c.language);
    }
}

TEST(Language, TheFilesAndQtsTranslationThatFollow)
{
    // The two paths are plain strings that the test never creates; the choice is expected to
    // follow from the arguments alone.
    const QString users = QStringLiteral("/home/u/.config/Kestrelworks/scrawlpad_translation.ini");
    const QString english = QStringLiteral("/usr/share/scrawlpad/translations/scrawlpad_translation_en.ini");
    const struct {
        const char* name;
        QStringList languages;
        // Decides whether the user's path or an empty one is passed in, and is also the expected
        // value of choice.usersFile.
        bool usersFile;
        Language language;
        // The order is the order of lookup. German never lists the English file, because the
        // built-in German texts stand behind the user's file.
        QStringList files;
        // Without a user's file Qt follows the program's language: "de" for German, nothing for
        // English. With one it gets the user's own languages up to the first English one or "C",
        // so { fr, it, en, de } gives { fr, it }.
        QStringList qt;
    } cases[] = {
        { "German: built in, Qt in German", { "de_DE" }, false, Language::German, {}, { "de" } },
        { "English: the installed file, Qt's own English", { "en_US" }, false, Language::English, { english },
            {} },
        { "French: English as well", { "fr_FR" }, false, Language::English, { english }, {} },
        { "no language named: English", {}, false, Language::English, { english }, {} },
        { "German with the user's file: that alone", { "de_DE" }, true, Language::German, { users },
            { "de_DE" } },
        { "French with the user's file: it before the English one, Qt in French", { "fr_FR" }, true,
            Language::English, { users, english }, { "fr_FR" } },
        { "the user's languages up to the first English one", { "fr", "it", "en", "de" }, true,
            Language::English, { users, english }, { "fr", "it" } },
        { "C with the user's file: Qt's own English", { "C" }, true, Language::English, { users, english },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageChoice choice = chooseLanguage(c.languages, c.usersFile ? users : QString(), english);
        EXPECT_EQ(choice.language, c.language);
        EXPECT_EQ(choice.files, c.files);
        EXPECT_EQ(choice.usersFile, c.usersFile);
        EXPECT_EQ(choice.qtLanguages, c.qt);
        // value(0) of an empty list is an empty string, so German without a user's file expects an
        // empty controls file here instead of an index out of range.
        EXPECT_EQ(choice.controlsFile(), c.files.value(0));
    }
}

// Tests that put a choice into use with useLanguage() and then ask for texts through free
// functions. That state is shared by the whole process, so each test has to leave it reset for the
// next one; the files it writes go into a temporary folder of its own.
class LanguageInUse : public testing::Test {
protected:
    void TearDown() override
    {
        // Drops both the loaded translation and the path set for it. If either stayed, a later
        // test could see this one's texts.
        setTranslation({});
        setTranslationFilePath({});
    }

    // Writes a file into the temporary folder and returns its path. An existing file of that name
    // is replaced. The local QFile closes on return, which flushes the text, so the caller can
    // have it read at once. EXPECT is used because the fatal ASSERT macros cannot stand in a
    // function that returns a value.
    QString write(const char* name, const QByteArray& text)
    {
        const QString path = folder.filePath(QLatin1StringView(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(LanguageInUse, TheUsersFileComesFirstThenTheEnglishThenTheBuiltInGerman)
{
    const QString users
        = write("users.ini", "[scrawlpad_translation]\nmeldung_fehler=Erreur\nbtn_start=Go\n");
    const QString english
        = write("english.ini", "[scrawlpad_translation]\nmeldung_fehler=Error\nmeldung_ok=Okay\n");
    useLanguage(chooseLanguage({ QStringLiteral("fr_FR") }, users, english));
    // Three texts show the three layers: the key in both files comes from the user's, the key only
    // in the English file comes from there, and the text in neither stays German.
    EXPECT_EQ(translated(Texts::ErrorCaption), QStringLiteral("Erreur"));
    EXPECT_EQ(translated(Texts::OkButton), QStringLiteral("Okay"));
    EXPECT_EQ(translated(Texts::AlreadyRunning), QStringLiteral("Die Anwendung läuft bereits."));
    EXPECT_EQ(UebersetzungsdateiPfad(), users);
}

TEST_F(LanguageInUse, UnderGermanTheUsersFileAloneAndTheRestBuiltIn)
{
    const QString users = write("users.ini", "[scrawlpad_translation]\nmeldung_fehler=Panne\n");
    // The English file is passed in as well and must be ignored: the Ctrl key keeps its German
    // name "Strg" although that file has "Ctrl".
    useLanguage(chooseLanguage({ QStringLiteral("de_DE") }, users, languagetest::englishFile()));
    EXPECT_EQ(translated(Texts::ErrorCaption), QStringLiteral("Panne"));
    EXPECT_EQ(translated(Texts::OkButton), QStringLiteral("OK"));
    EXPECT_EQ(translated(Texts::InformationCaption), QStringLiteral("Information"));
    EXPECT_EQ(translated(Texts::KeyCtrl), QStringLiteral("Strg"));
}

TEST_F(LanguageInUse, EnglishWithoutAUsersFileIsTheShippedFile)
{
    useLanguage(chooseLanguage({ QStringLiteral("en_US") }, QString(), languagetest::englishFile()));
    EXPECT_EQ(translated(Texts::AlreadyRunning), QStringLiteral("The application is already running."));
    EXPECT_EQ(translated(Texts::KeyCtrl), QStringLiteral("Ctrl"));
    // With no user's file the English one is first in the list, so it is the path reported.
    EXPECT_EQ(UebersetzungsdateiPfad(), languagetest::englishFile());
}

TEST_F(LanguageInUse, GermanWithoutAUsersFileIsBuiltIn)
{
    useLanguage(chooseLanguage({ QStringLiteral("de_DE") }, QString(), languagetest::englishFile()));
    // Goes through the whole list of texts, so a single one taken from the English file passed
    // above would show up by its key.
    for (const ProgramText* text : programTexts())
        EXPECT_EQ(translated(*text), QString::fromUtf8(text->german)) << text->key;
}

TEST_F(LanguageInUse, TheFileIsReadOnceAChangeWaitsForTheNextStart)
{
    const QString users = write("users.ini", "[scrawlpad_translation]\nbtn_start=Go\n");
    useLanguage(chooseLanguage({ QStringLiteral("de_DE") }, users, QString()));
    // Overwrites the same path after useLanguage() has read it. The lookup below must still give
    // "Go", the text from the first reading.
    write("users.ini", "[scrawlpad_translation]\nbtn_start=Changed\n");
    std::optional<Uebersetzungsdatei> file = UebersetzungsdateiLesen();
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->UebersetzungLesen(QStringLiteral("btn_start")), QStringLiteral("Go"));
    // A test that points the load at a file has it read then.
    setTranslationFilePath(users);
    // The path is the same as before, yet the new text must appear: setting the path is what
    // causes the fresh reading, not a change of path.
    file = UebersetzungsdateiLesen();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->UebersetzungLesen(QStringLiteral("btn_start")), QStringLiteral("Changed"));
}

TEST_F(LanguageInUse, AKeyIsFoundInAnyLetterCase)
{
    // The program's own key is meldung_fehler, so the mixed case in this file matches only if case
    // is ignored.
    const QString users = write("users.ini", "[scrawlpad_translation]\nMELDUNG_Fehler=Failure\n");
    useLanguage(chooseLanguage({ QStringLiteral("de") }, users, QString()));
    EXPECT_EQ(translated(Texts::ErrorCaption), QStringLiteral("Failure"));
}

TEST_F(LanguageInUse, TheProcessChoiceReadsTheVariablesAndTheUsersFolders)
{
    // The folder must exist first, because opening a file for writing further down does not create
    // it.
    QDir(folder.path()).mkpath(QStringLiteral("config/Kestrelworks"));
    // A null value unsets the variable, so LANG alone names the language whatever the caller's
    // environment holds. The temporary strings behind qPrintable live until the end of this
    // declaration, which is long enough because the constructor sets the variables at once. The
    // old values come back when the object goes out of scope at the end of the test.
    const environmenttest::Environment environment({ { "LANGUAGE", nullptr }, { "LC_ALL", nullptr },
        { "LC_MESSAGES", nullptr }, { "LANG", "fr_FR.UTF-8" },
        { "XDG_CONFIG_HOME", qPrintable(folder.filePath(QStringLiteral("config"))) },
        { "XDG_DATA_HOME", qPrintable(folder.filePath(QStringLiteral("data"))) },
        { "XDG_DATA_DIRS", qPrintable(folder.filePath(QStringLiteral("none"))) } });
    // The config folder is still empty, so French falls back to English with the installed file
    // alone.
    LanguageChoice choice = currentLanguageChoice();
    EXPECT_EQ(choice.language, Language::English);
    EXPECT_FALSE(choice.usersFile);
    ASSERT_EQ(choice.files.size(), 1);
    EXPECT_EQ(choice.files[0], installedEnglishFile());
    EXPECT_TRUE(installedEnglishFile().endsWith(QStringLiteral("/scrawlpad_translation_en.ini")));

    const QString users = folder.filePath(QStringLiteral("config/Kestrelworks/scrawlpad_translation.ini"));
    QFile file(users);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty: its presence is enough for the choice, whatever it contains.
    file.close();
    // Asking again must notice the new file, so the choice may not be remembered from the first
    // call.
    choice = currentLanguageChoice();
    EXPECT_TRUE(choice.usersFile);
    EXPECT_EQ(choice.controlsFile(), users);
    // French now reaches Qt because a user's file is there; the list has no English entry that
    // would cut it short.
    EXPECT_EQ(choice.qtLanguages, QStringList { QStringLiteral("fr_FR") });
}

} // namespace
