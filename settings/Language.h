#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The languages the program speaks: German, built in, and English, from the
// translation file that the package installs.
enum class Language { German, English };

// A variable of the environment: its value, empty when it is unset.
using EnvironmentLookup = std::function<QString(const char* name)>;
// The process's own environment.
QString processEnvironment(const char* name);

// The user's languages for messages in the order of preference, read as the
// C library reads them for its messages: LANGUAGE, a list separated by
// colons, when it is set; else the first one set of LC_ALL, LC_MESSAGES and
// LANG. Each entry as "language" or "language_TERRITORY" without encoding
// and modifier ("de_AT.UTF-8@euro" gives "de_AT"); "C" and "POSIX", with or
// without an encoding, give "C". Empty entries are left out. Only the
// variables count: whether such a locale is generated on the system plays no
// part.
QStringList messageLanguages(const EnvironmentLookup& variable);

// The program's language for those: German when the first of them that the
// program has, German or English ("C" counting as English), is German;
// English otherwise, also when none is named at all.
Language programLanguage(const QStringList& languages);

// What the program shows its texts in for one run.
struct LanguageChoice {
    Language language = Language::German;
    // The translation files whose values the program's texts take, the first
    // one's before the next one's: the user's own file, and the installed
    // English file where the language is English. None: the built-in German.
    QStringList files;
    bool usersFile = false;
    // The languages of Qt's own translation to try, in order; none for
    // English, which is Qt's own.
    QStringList qtLanguages;

    // The file whose seventy keys relabel the controls of the palette and the
    // dialogs: the first of files, empty for none.
    QString controlsFile() const
    {
        return files.value(0);
    }
};

// The choice for the user's message languages, the user's own translation
// file (empty when there is none) and the installed English file. A user's
// file always wins. Without one, German is built in and English is the
// installed file. Qt speaks the program's language; with a user's file it
// speaks the user's languages up to the first English one.
LanguageChoice chooseLanguage(
    const QStringList& languages, const QString& usersFile, const QString& englishFile);

// The choice for this process: its environment, the user's translation file
// found where the program looks for one (usersTranslationFile) and the installed
// English file. Needs no application object.
LanguageChoice currentLanguageChoice();

// Puts the choice to use: the values of its files become the translation of
// the program's texts (setTranslation), and the palette's load takes its
// controlsFile (setTranslationFile). Files are read once, here, so a file
// changed while the program runs changes nothing until the next start; one
// that is not there adds nothing.
void useLanguage(const LanguageChoice& choice);

// Where the package installs its translation files: share/scrawlpad/translations
// beside the program's bin folder, or a folder "translations" next to the
// program, as the build tree has it. The first of the two that holds the
// English file, else the first.
QString installedTranslationsFolder();
// The English translation file in that folder.
QString installedEnglishFile();
inline constexpr char EnglishTranslationFileName[] = "scrawlpad_translation_en.ini";
