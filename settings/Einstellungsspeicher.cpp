#include "settings/Einstellungsspeicher.h"

#include "app/Allgemein.h"
#include "app/ProgramTexts.h"
#include "output/ReplacingFile.h"

#include <QFile>
#include <QStandardPaths>

#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <variant>

namespace {

// Our own file is well under a kilobyte; anything this large is not ours,
// and reading it must not cost the start-up time or memory.
constexpr qint64 GroessteDatei = 64 * 1024;

using Feld
    = std::variant<int Einstellungen::*, bool Einstellungen::*, std::optional<double> Einstellungen::*>;

struct Eintrag {
    // Written to the file without escaping, so it must not contain "=" or a line break, nor differ
    // from another row's name only by case.
    const char* name;
    // The member says where the value lives and, by its type, how it is stored.
    Feld feld;
    // Rows with false are still written; only EinstellungenAusText() skips them.
    bool gelesen;
};

// The settings file, in the order the values are written and read. The
// defaults of the reading are the values the caller hands in.
constexpr Eintrag Eintraege[] = {
    { "MauszeigerMode", &Einstellungen::MauszeigerMode, true },
    { "AutoOpen", &Einstellungen::AutoOpen, true },
    { "AutoClose", &Einstellungen::AutoClose, true },
    { "MausradZoom", &Einstellungen::MausradZoom, true },
    { "StiftdickeMode", &Einstellungen::StiftdickeMode, true },
    { "FarbMode", &Einstellungen::FarbMode, true },
    { "WerkzeugMode", &Einstellungen::WerkzeugMode, true },
    { "BereichRect-Left", &Einstellungen::BereichRectLeft, false },
    { "BereichRect-Top", &Einstellungen::BereichRectTop, false },
    { "BereichRect-Right", &Einstellungen::BereichRectRight, false },
    { "BereichRect-Bottom", &Einstellungen::BereichRectBottom, false },
    { "Drucken-LiRand", &Einstellungen::DruckenLiRand, true },
    { "Drucken-ObRand", &Einstellungen::DruckenObRand, true },
    { "Drucken-Breite", &Einstellungen::DruckenBreite, true },
    { "Drucken-Hoehe", &Einstellungen::DruckenHoehe, true },
    { "Drucken-SeitRatio", &Einstellungen::DruckenSeitRatio, true },
    { "WinPos-Left", &Einstellungen::WinPosLeft, true },
    { "WinPos-Top", &Einstellungen::WinPosTop, true },
    // Our own, after the eighteen: a file without it, written before it
    // existed, reads as the primary screen.
    { "BildschirmMode", &Einstellungen::BildschirmMode, true },
};

// The whole text must be the number; from_chars stops at the first character it cannot use.
template <typename Zahl> std::optional<Zahl> zahlAusText(const std::optional<QByteArray>& text)
{
    // A line such as "AutoOpen=" yields an empty text, which counts like a missing one.
    if (!text || text->isEmpty())
        return std::nullopt;
    const char* const ende = text->constData() + text->size();
    Zahl zahl {};
    const auto [bis, fehler] = std::from_chars(text->constData(), ende, zahl);
    // "12abc" stops before the end and "99999999999" is out of range for an int; both are refused.
    // So is "+5", as from_chars takes no leading plus sign.
    if (fehler != std::errc() || bis != ende)
        return std::nullopt;
    return zahl;
}

void zeileAnhaengen(QByteArray& text, const char* name, const QByteArray& wert)
{
    text += name;
    text += '=';
    text += wert;
    text += '\n';
}

void wertSchreiben(QByteArray& text, const char* name, int zahl)
{
    zeileAnhaengen(text, name, QByteArray::number(zahl));
}

void wertSchreiben(QByteArray& text, const char* name, bool wahr)
{
    zeileAnhaengen(text, name, wahr ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

// The shortest text that reads back as the same double, whatever the locale.
void wertSchreiben(QByteArray& text, const char* name, const std::optional<double>& zahl)
{
    // Leaving the line out is how "no value" is stored: the next reading finds no such key and
    // keeps its default.
    if (!zahl)
        return;
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 are enough. The text has no terminating NUL, hence the explicit length below.
    char puffer[32];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, *zahl);
    Q_ASSERT(fehler == std::errc());
    zeileAnhaengen(text, name, QByteArray(puffer, ende - puffer));
}

// These three overloads give the visitor in EinstellungenAusText() one name to call; the type of
// ziel picks the reading routine.
void wertLesen(const Einstellungsschluessel& s, QByteArrayView name, int& ziel, int vorgabe)
{
    RegIntegerLesen(s, name, ziel, vorgabe);
}

void wertLesen(const Einstellungsschluessel& s, QByteArrayView name, bool& ziel, bool vorgabe)
{
    RegBoolLesen(s, name, ziel, vorgabe);
}

void wertLesen(const Einstellungsschluessel& s, QByteArrayView name, std::optional<double>& ziel,
    std::optional<double> vorgabe)
{
    RegDoubleLesen(s, name, ziel, vorgabe);
}

// At most GroessteDatei bytes of a regular file; nothing for anything else.
// A FIFO or device at the path is never opened, so the start cannot hang on
// it; nor when one takes the file's place between the look and the opening:
// that opens without waiting, and what it opened is looked at once more.
QByteArray dateiinhalt(const QString& pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    struct stat info { };
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > GroessteDatei)
        return {};
    const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return {};
    QFile datei;
    if (!datei.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return {};
    }
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // The size can change between the look and the read.
    const QByteArray inhalt = datei.read(GroessteDatei + 1);
    return inhalt.size() > GroessteDatei ? QByteArray() : inhalt;
}

// Holds the path set by EinstellungsdateiSetzen(). Empty means that none is set.
QString& gesetzteDatei()
{
    static QString pfad;
    return pfad;
}

SaveResult fehlschlag(const QString& pfad, const QString& grund)
{
    return { translated(Texts::SettingsNotSaved).arg(pfad, grund) };
}

} // namespace

Einstellungsschluessel::Einstellungsschluessel(QByteArrayView text)
{
    // Leaves the map empty, so that each lookup finds nothing and each setting keeps its default.
    if (text.contains('\0'))
        return;
    // Starts as true so that lines ahead of the first section header count.
    bool imAbschnitt = true;
    qsizetype anfang = 0;
    while (anfang < text.size()) {
        qsizetype ende = text.indexOf('\n', anfang);
        if (ende < 0)
            ende = text.size();
        // Trimming also removes the "\r" of Windows line ends: "AutoOpen = 1\r\n" ends up as the
        // key "autoopen" with the value "1".
        const QByteArrayView zeile = text.sliced(anfang, ende - anfang).trimmed();
        // Must advance before the continue statements below, or a skipped line would be read
        // forever. After a last line without "\n" it lands beyond the size and ends the loop.
        anfang = ende + 1;

        if (zeile.startsWith('[')) {
            imAbschnitt = zeile.compare("[General]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype gleich = zeile.indexOf('=');
        // gleich is -1 without a "=" and 0 when the name is missing. Only the first "=" separates,
        // so "a=b=c" gives "a" the value "b=c".
        if (!imAbschnitt || zeile.startsWith(';') || zeile.startsWith('#') || gleich <= 0)
            continue;
        const QByteArrayView name = zeile.first(gleich).trimmed();
        // insert() replaces an earlier entry, which makes the last duplicate win. The copies are
        // needed because the views point into the caller's text, which may be gone before the map
        // is.
        if (!name.isEmpty())
            m_werte.insert(name.toByteArray().toLower(), zeile.sliced(gleich + 1).trimmed().toByteArray());
    }
}

std::optional<QByteArray> Einstellungsschluessel::Wert(QByteArrayView name) const
{
    // Lower case here has to match the lower case used when the map was filled.
    const auto gefunden = m_werte.constFind(name.toByteArray().toLower());
    if (gefunden == m_werte.cend())
        return std::nullopt;
    return *gefunden;
}

void RegIntegerLesen(const Einstellungsschluessel& schluessel, QByteArrayView name, int& ziel, int vorgabe)
{
    ziel = zahlAusText<int>(schluessel.Wert(name)).value_or(vorgabe);
}

void RegBoolLesen(const Einstellungsschluessel& schluessel, QByteArrayView name, bool& ziel, bool vorgabe)
{
    const std::optional<int> zahl = zahlAusText<int>(schluessel.Wert(name));
    // "2" gives true and "0" false, while "true" is no integer and gives vorgabe.
    ziel = zahl ? *zahl != 0 : vorgabe;
}

void RegDoubleLesen(const Einstellungsschluessel& schluessel, QByteArrayView name,
    std::optional<double>& ziel, std::optional<double> vorgabe)
{
    const std::optional<double> zahl = zahlAusText<double>(schluessel.Wert(name));
    // from_chars accepts "inf" and "nan" as valid doubles, so they have to be sorted out here.
    ziel = zahl && std::isfinite(*zahl) ? zahl : vorgabe;
}

Einstellungen EinstellungenAusText(QByteArrayView text, const Einstellungen& vorgaben)
{
    const Einstellungsschluessel schluessel(text);
    // Starting from a copy keeps the default for each row the loop skips.
    Einstellungen werte = vorgaben;
    for (const Eintrag& eintrag : Eintraege) {
        if (!eintrag.gelesen)
            continue;
        // The same member pointer is applied to both objects, so target and default have one type
        // and the overload is settled at compile time.
        std::visit([&](auto feld) { wertLesen(schluessel, eintrag.name, werte.*feld, vorgaben.*feld); },
            eintrag.feld);
    }
    return werte;
}

QByteArray EinstellungenAlsText(const Einstellungen& werte)
{
    QByteArray text = QByteArrayLiteral("[General]\n");
    for (const Eintrag& eintrag : Eintraege)
        std::visit([&](auto feld) { wertSchreiben(text, eintrag.name, werte.*feld); }, eintrag.feld);
    return text;
}

QString Einstellungsdatei()
{
    if (!gesetzteDatei().isEmpty())
        return gesetzteDatei();
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
        + QStringLiteral("/Kestrelworks/Scrawlpad.conf");
}

void EinstellungsdateiSetzen(const QString& pfad)
{
    gesetzteDatei() = pfad;
}

Einstellungen EinstellungenLesen(const Einstellungen& vorgaben)
{
    return EinstellungenLesen(Einstellungsdatei(), vorgaben);
}

Einstellungen EinstellungenLesen(const QString& pfad, const Einstellungen& vorgaben)
{
    // Because dateiinhalt() answers each failure with an empty text, a missing file and an
    // unreadable one both end as a plain copy of vorgaben.
    return EinstellungenAusText(dateiinhalt(pfad), vorgaben);
}

SaveResult EinstellungenSchreiben(const Einstellungen& werte)
{
    return EinstellungenSchreiben(Einstellungsdatei(), werte);
}

SaveResult EinstellungenSchreiben(const QString& pfad, const Einstellungen& werte)
{
    // A folder that cannot be made shows in the file's own failure, with its reason.
    const QByteArray text = EinstellungenAlsText(werte);
    ReplacingFile datei(pfad, TargetPath::MissingFolders::Make);
    if (!datei.write(text.constData(), std::size_t(text.size())) || !datei.commit())
        return fehlschlag(pfad, datei.failureReason());
    return {};
}

QPoint PalettenpositionBegrenzen(
    int links, int oben, int bildschirmBreite, int bildschirmHoehe, int palettenBreite)
{
    // On a 1920 by 1080 screen with a palette 300 wide, a stored position of 1900, 1070 becomes
    // 1620, 1059, while -50 stays -50.
    return { MinWert(links, bildschirmBreite - palettenBreite), MinWert(oben, bildschirmHoehe - 21) };
}
