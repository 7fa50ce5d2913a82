#include "settings/Uebersetzungsdatei.h"

#include "settings/DokumentOeffnen.h"
#include "settings/Einstellungsspeicher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringView>

#include <array>
#include <utility>

namespace {

bool istLeer(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// QStringView::trimmed would also drop Unicode blanks such as U+00A0, which
// the platform keeps.
QStringView ohneRand(QStringView text)
{
    while (!text.isEmpty() && istLeer(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && istLeer(text.back()))
        text.chop(1);
    return text;
}

bool istAnfuehrungszeichen(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The first n characters of text; a surrogate pair counts as one.
QStringView ersteZeichen(QStringView text, int n)
{
    qsizetype ende = 0;
    for (int gezaehlt = 0; ende < text.size() && gezaehlt < n; ++gezaehlt) {
        const bool paar
            = text[ende].isHighSurrogate() && ende + 1 < text.size() && text[ende + 1].isLowSurrogate();
        ende += paar ? 2 : 1;
    }
    return text.first(ende);
}

// The value as a lookup hands it out, from the text after "=" without blanks.
QString wertAusgeben(QStringView wert)
{
    if (const qsizetype nul = wert.indexOf(QChar(u'\0')); nul >= 0)
        wert = ohneRand(wert.first(nul));
    if (wert.size() >= 2 && istAnfuehrungszeichen(wert.front()) && wert.back() == wert.front())
        wert = wert.sliced(1, wert.size() - 2);
    return ersteZeichen(wert, UebersetzungHoechstlaenge).toString();
}

// The name of the section a line starts, or nothing for any other line.
std::optional<QStringView> abschnittsname(QStringView zeile)
{
    if (!zeile.startsWith(u'['))
        return std::nullopt;
    const qsizetype ende = zeile.lastIndexOf(u']');
    if (ende < 0)
        return std::nullopt;
    return ohneRand(zeile.sliced(1, ende - 1));
}

// Bytes 0x80 to 0x9F of Windows-1252. The five it leaves undefined map to the
// control characters of the same number, as the platform's conversion does.
constexpr std::array<char16_t, 32> cp1252Oben {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

QString cp1252Dekodieren(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte <= 0x9F) ? QChar(cp1252Oben[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString& pfadErsatz()
{
    static QString pfad;
    return pfad;
}

// The file at pfadErsatz as it was read when it was set with its contents.
std::optional<std::optional<Uebersetzungsdatei>>& gelesen()
{
    static std::optional<std::optional<Uebersetzungsdatei>> datei;
    return datei;
}

} // namespace

QString DateitextDekodieren(const QByteArray& bytes)
{
    // Stateless: an incomplete sequence at the end is an error, not a remainder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? cp1252Dekodieren(bytes) : text;
}

Uebersetzungsdatei::Uebersetzungsdatei(const QByteArray& inhalt)
{
    const QString text = DateitextDekodieren(inhalt);
    const QLatin1StringView abschnitt(UebersetzungsAbschnitt);
    bool imAbschnitt = false;
    for (const QStringView roheZeile : QStringView(text).tokenize(u'\n')) {
        const QStringView zeile = ohneRand(roheZeile);
        if (const std::optional<QStringView> name = abschnittsname(zeile)) {
            // Behind the first section of that name nothing more is read.
            if (imAbschnitt)
                break;
            imAbschnitt = name->compare(abschnitt, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype gleich = zeile.indexOf(u'=');
        if (!imAbschnitt || gleich < 0)
            continue;
        const QString schluessel = ohneRand(zeile.first(gleich)).toString().toCaseFolded();
        if (!m_werte.contains(schluessel))
            m_werte.insert(schluessel, wertAusgeben(ohneRand(zeile.sliced(gleich + 1))));
    }
}

std::optional<Uebersetzungsdatei> Uebersetzungsdatei::Oeffnen(const QString& pfad)
{
    // A folder, a pipe or a device of that name is no file, as on the platform.
    if (!QFileInfo(pfad).isFile())
        return std::nullopt;
    QFile datei(pfad);
    return Uebersetzungsdatei(datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray());
}

QString Uebersetzungsdatei::UebersetzungLesen(const QString& schluessel) const
{
    return m_werte.value(schluessel.toCaseFolded(), QString::fromLatin1(FehlenderSchluesselText));
}

QStringList translationFileCandidates()
{
    const QLatin1StringView name(UebersetzungsdateiName);
    QStringList candidates { ProgrammVerzeichnis() + name,
        QFileInfo(Einstellungsdatei()).dir().filePath(name) };
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates.append(QDir(folder).filePath(QStringLiteral("scrawlpad/")) + name);
    return candidates;
}

QString usersTranslationFile()
{
    for (const QString& candidate : translationFileCandidates()) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QString UebersetzungsdateiPfad()
{
    if (!pfadErsatz().isEmpty())
        return pfadErsatz();
    return usersTranslationFile();
}

void setTranslationFilePath(const QString& path)
{
    pfadErsatz() = path;
    gelesen().reset();
}

void setTranslationFile(const QString& path, std::optional<Uebersetzungsdatei> file)
{
    pfadErsatz() = path;
    gelesen() = std::move(file);
}

std::optional<Uebersetzungsdatei> UebersetzungsdateiLesen()
{
    if (gelesen())
        return *gelesen();
    return Uebersetzungsdatei::Oeffnen(UebersetzungsdateiPfad());
}
