// The English translation file shipped with the program.
#include "app/ProgramTexts.h"
#include "palette/Uebersetzung.h"
#include "settings/Uebersetzungsdatei.h"
#include "settings/Uebersetzungstabelle.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The fixture loads the shipped English file afresh for each test and keeps its raw bytes. One
// test splits those bytes into lines itself to check the keys, another first checks their
// encoding, and the value checks hand the same bytes to Uebersetzungsdatei.
class EnglishTranslation : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(QStringLiteral(SCRAWLPAD_TRANSLATIONS "/scrawlpad_translation_en.ini"));
        // A fatal failure in SetUp makes googletest skip the test body, so no check runs on empty
        // bytes.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        bytes = file.readAll();
    }

    QByteArray bytes;
};

// German words that no English text holds; whole words, in this case.
const char* const germanWords[] = { "Datei", "Speichern", "Abbrechen", "Fehler", "Bildschirm", "Drucken",
    "Drucker", "Einstellungen", "Strg", "Umschalt", "läuft", "nicht", "und", "oder", "der", "die", "das",
    "Zeichenfläche", "Rücktaste", "Entf", "Zahlenblock", "Aufruf", "Optionen" };

TEST_F(EnglishTranslation, HoldsEveryKeyOfTheTableOnceAndNothingElse)
{
    QSet<QString> table;
    // Keys are case-folded here and in the file's lines below, so spellings that differ only in
    // letter case count as one key.
    for (const Uebersetzungseintrag& entry : Uebersetzungstabelle())
        table.insert(QString::fromLatin1(entry.schluessel).toCaseFolded());
    for (const ProgramText* text : programTexts())
        table.insert(QString::fromLatin1(text->key).toCaseFolded());
    // The set drops repeats, so its size falls short of the sum when the two tables share a key or
    // when one table holds a key twice.
    EXPECT_EQ(table.size(), qsizetype(Uebersetzungstabelle().size() + programTexts().size()))
        << "a key is in both tables";

    QStringList inFile;
    bool inSection = false;
    // Splitting the raw bytes keeps repeated lines apart, so a key written twice gives two entries
    // in inFile. Trimming also takes off the carriage return of a Windows line end.
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            // The header of another section ends the state again, so an entry below it fails the
            // assertion that follows.
            inSection = line == QStringLiteral("[scrawlpad_translation]");
            continue;
        }
        if (line.startsWith(u';') || line.isEmpty())
            continue;
        ASSERT_TRUE(inSection) << "outside the section: " << line.toStdString();
        ASSERT_TRUE(line.contains(u'=')) << "no entry: " << line.toStdString();
        // Only the text before the first equals sign is the key: "a = b=c" gives "a".
        inFile.append(line.section(u'=', 0, 0).trimmed().toCaseFolded());
    }
    const QSet<QString> keys(inFile.cbegin(), inFile.cend());
    EXPECT_EQ(inFile.size(), keys.size()) << "a key is there twice";
    // The sets are subtracted in both directions, and ADD_FAILURE does not stop the test, so one
    // run names all missing and all unknown keys.
    for (const QString& key : table - keys)
        ADD_FAILURE() << "missing: " << key.toStdString();
    for (const QString& key : keys - table)
        ADD_FAILURE() << "not a key of the program: " << key.toStdString();
}

TEST_F(EnglishTranslation, EveryValueIsReadAsTheProgramDecoratesIt)
{
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would keep it and wait for more data.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call returns a lazy object, and the conversion to QString does the decoding. Without
    // this variable hasError() would have nothing to report.
    [[maybe_unused]] const QString text = utf8(bytes);
    EXPECT_FALSE(utf8.hasError()) << "not UTF-8";

    const Uebersetzungsdatei file(bytes);
    for (const Uebersetzungseintrag& entry : Uebersetzungstabelle()) {
        SCOPED_TRACE(entry.schluessel);
        const QString value = file.UebersetzungLesen(QString::fromLatin1(entry.schluessel));
        EXPECT_NE(value, QStringLiteral("xxx"));
        EXPECT_FALSE(value.trimmed().isEmpty());
        // The program frames group boxes with blanks and puts the colon after field labels.
        if (std::strcmp(entry.vor, " ") == 0) {
            EXPECT_EQ(value, value.trimmed());
        }
        if (std::strcmp(entry.nach, ":") == 0) {
            // A value "Width:" would be shown as "Width::" once the program adds its own colon.
            EXPECT_FALSE(value.endsWith(u':'));
        }
    }
}

TEST_F(EnglishTranslation, EveryProgramTextHasAValueWithTheSamePlaceholders)
{
    const Uebersetzungsdatei file(bytes);
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    // Sorting lets a translation change the word order: "%2 of %1" agrees with "%1 von %2".
    // Repeats are kept, so a text with "%1" twice does not agree with one that has it once.
    auto placeholders = [&](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
            found.append(match.captured());
        found.sort();
        return found;
    };
    for (const ProgramText* text : programTexts()) {
        SCOPED_TRACE(text->key);
        const QString value = file.UebersetzungLesen(QString::fromLatin1(text->key));
        EXPECT_NE(value, QStringLiteral("xxx"));
        EXPECT_FALSE(value.trimmed().isEmpty());
        EXPECT_EQ(placeholders(value), placeholders(QString::fromUtf8(text->german)));
    }
}

TEST_F(EnglishTranslation, NoValueHoldsAGermanWord)
{
    const Uebersetzungsdatei file(bytes);
    for (auto entry = file.values().cbegin(); entry != file.values().cend(); ++entry) {
        for (const char* word : germanWords) {
            // With Unicode properties \b treats umlauts as letters; without them a listed word
            // directly before an "ä" would count as standing alone. Whole words matter because
            // "under" must not be reported for "und".
            const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(word)),
                QRegularExpression::UseUnicodePropertiesOption);
            EXPECT_FALSE(whole.match(entry.value()).hasMatch())
                << entry.key().toStdString() << " holds " << word << ": " << entry.value().toStdString();
        }
    }
}

// Every text of ProgramTexts.h is in programTexts(), which the English file and
// the tests walk.
TEST(ProgramTexts, TheListHoldsEveryTextOfTheHeader)
{
    QFile header(QStringLiteral(SCRAWLPAD_SOURCE_DIR "/app/ProgramTexts.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // The header is searched as source text. The pattern allows a line break between the brace and
    // the key but wants single blanks before that, so a row laid out differently is not found.
    const QRegularExpression row(QStringLiteral("inline constexpr ProgramText \\w+ \\{\\s*\"(\\w+)\""));
    QStringList inHeader;
    for (const QRegularExpressionMatch& match : row.globalMatch(QString::fromUtf8(header.readAll())))
        inHeader.append(match.captured(1));
    QStringList listed;
    for (const ProgramText* text : programTexts())
        listed.append(QString::fromLatin1(text->key));
    // Lists are compared, not sets, so programTexts() must also keep the order of the header.
    EXPECT_EQ(listed, inHeader);
    EXPECT_EQ(QSet<QString>(listed.cbegin(), listed.cend()).size(), listed.size()) << "a key is there twice";
}

TEST_F(EnglishTranslation, TheFilterOffersTheSaveFormatsPngFirst)
{
    const QStringList filters
        = Dateifilter(Uebersetzungsdatei(bytes).UebersetzungLesen(QStringLiteral("speichern_filter")));
    // This must be fatal because the loop below indexes four entries.
    ASSERT_EQ(filters.size(), 4);
    // Only the end of a filter is checked, which leaves its description free, while the index
    // fixes the order: filters[0] must end in "(*.png)".
    const char* const patterns[] = { "(*.png)", "(*.jpg)", "(*.bmp)", "(*.*)" };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(filters[i].endsWith(QLatin1StringView(patterns[i]))) << filters[i].toStdString();
}

} // namespace
