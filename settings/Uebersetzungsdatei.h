#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The translation file: an optional INI file whose one section replaces the
// built-in German texts. It is read, never written.
//
// Reading rules, those of the Windows private-profile functions:
// - A line is split off at each line feed; a carriage return before it is a
//   blank. Blanks are space, tab, CR, LF, vertical tab and form feed.
// - A line whose first non-blank character is "[" and that holds a "]" starts
//   a section; its name lies between the "[" and the last "]", without blanks
//   at either end. Only the first section named scrawlpad_translation counts;
//   a later one of that name is not read.
// - In it, a line holding "=" is an entry: the key is what stands before the
//   first "=", the value what follows it, both without blanks at either end.
//   Only the first entry of a key counts. Other lines are not entries, so a
//   line starting with ";" or "#" is a comment only in effect, and a ";"
//   after a value belongs to the value.
// - Section and key names match without regard to case.
// - A value is cut at a NUL character, as the platform's text buffer would.
//   A value of at least two characters that starts and ends with the same
//   quotation mark, " or ', loses that pair, so quoting keeps framing blanks.
//   Then at most 2047 characters of it are used.
// - The file's bytes are UTF-8 without or with a byte order mark; bytes that
//   are not valid UTF-8 are read as Windows-1252 instead, the whole file so.
class Uebersetzungsdatei {
public:
    // The entries of scrawlpad_translation in the file contents given.
    explicit Uebersetzungsdatei(const QByteArray& inhalt);

    // Reads the file at pfad. Returns nothing when no regular file is there.
    // A file that is there but cannot be read opens without entries, so that
    // every key reads as "xxx".
    static std::optional<Uebersetzungsdatei> Oeffnen(const QString& pfad);

    // The value of the key, or "xxx" when the file has no entry for it. A key
    // written with nothing after "=" gives an empty text.
    QString UebersetzungLesen(const QString& schluessel) const;

    // Every entry: the value by case-folded key.
    const QHash<QString, QString>& values() const
    {
        return m_werte;
    }

private:
    // Values by case-folded key.
    QHash<QString, QString> m_werte;
};

inline constexpr char UebersetzungsdateiName[] = "scrawlpad_translation.ini";
inline constexpr char UebersetzungsAbschnitt[] = "scrawlpad_translation";
// What a missing key reads as; it is shown on the control like a translation.
inline constexpr char FehlenderSchluesselText[] = "xxx";
// The longest value used, in characters; the rest of a value is dropped.
inline constexpr int UebersetzungHoechstlaenge = 2047;

// Where the file is looked for, in this order: the program folder; the folder
// of the settings file (Kestrelworks in the user's XDG config folder); the
// folder "scrawlpad" in each XDG data folder, $XDG_DATA_HOME first and then
// those of $XDG_DATA_DIRS (by default ~/.local/share, /usr/local/share,
// /usr/share).
QStringList translationFileCandidates();
// The user's own translation file: the first candidate that is a regular
// file, empty when none is.
QString usersTranslationFile();
// The file's full path that the palette's load reads: the one set with
// setTranslationFilePath, else the user's own file.
QString UebersetzungsdateiPfad();
// Points the palette's load at a file, which it reads then: tests at one of
// their own. An empty path restores the search of usersTranslationFile.
void setTranslationFilePath(const QString& path);
// Points the palette's load at a file already read, as the program's start
// does with the file of its language (useLanguage), so that the file is read
// once per run: nothing stands for no regular file there.
void setTranslationFile(const QString& path, std::optional<Uebersetzungsdatei> file);
// The file for the palette's load: as it was read by setTranslationFile, else
// read now from UebersetzungsdateiPfad(); nothing when no file is there.
std::optional<Uebersetzungsdatei> UebersetzungsdateiLesen();

// Text of the file's bytes: UTF-8 when they are valid UTF-8 (a leading byte
// order mark dropped), otherwise Windows-1252.
QString DateitextDekodieren(const QByteArray& bytes);
