#pragma once

#include "output/BildSpeichern.h"
#include "settings/ProgramSettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QPoint>
#include <QString>

#include <optional>

// The eighteen values the program keeps between runs, and BildschirmMode of
// our own, under the names of the settings file: the settings the program consults while it runs, and the
// twelve whose live places are elsewhere (the tool and area in the drawing
// state, the print dialog's fields, the palette's position). The member
// initializers are the built-in start values of a first run; the palette's
// position has none of its own (it is wherever the palette was placed at its
// creation).
struct Einstellungen : ProgramSettings {
    int WerkzeugMode = 1;
    // The selected area, written at every end but never read back: each run
    // starts without an area.
    int BereichRectLeft = -1;
    int BereichRectTop = -1;
    int BereichRectRight = -1;
    int BereichRectBottom = -1;
    // The print dialog's fields in centimetres. None means "not stored": the
    // field keeps the text it has ("2,5", "1,8", "16,0", "17,0" at the start).
    std::optional<double> DruckenLiRand;
    std::optional<double> DruckenObRand;
    std::optional<double> DruckenBreite;
    std::optional<double> DruckenHoehe;
    bool DruckenSeitRatio = true;
    // The palette's outer frame edges in screen pixels, not yet clamped.
    int WinPosLeft = 0;
    int WinPosTop = 0;

    friend bool operator==(const Einstellungen&, const Einstellungen&) = default;
};

// The values of a settings file by name, standing for the open registry key
// of the reading routines. The text is INI: "Name=Wert" lines, names compared
// without regard to case, blanks around name and value ignored, the last of
// several lines with one name counting. Lines before any section and in the
// section [General] count; other sections, comments (";" or "#") and lines
// without "=" are skipped. A text holding a NUL byte is not a settings file
// and yields no values at all.
class Einstellungsschluessel {
public:
    explicit Einstellungsschluessel(QByteArrayView text);

    // The text of the named value; none when it is missing.
    std::optional<QByteArray> Wert(QByteArrayView name) const;

private:
    QHash<QByteArray, QByteArray> m_werte;
};

// When the named value holds a decimal integer within 32 bits (an optional
// "-", digits), ziel becomes that number; otherwise (missing, other text, out
// of range) ziel becomes vorgabe.
void RegIntegerLesen(const Einstellungsschluessel& schluessel, QByteArrayView name, int& ziel, int vorgabe);
// The same for a boolean, stored as an integer: any integer but 0 is true.
// Words such as "true" or "maybe" count as missing.
void RegBoolLesen(const Einstellungsschluessel& schluessel, QByteArrayView name, bool& ziel, bool vorgabe);
// The same for a double, stored as a decimal number with "." (an exponent is
// allowed); infinities, NaN and numbers beyond double's range count as missing.
void RegDoubleLesen(const Einstellungsschluessel& schluessel, QByteArrayView name,
    std::optional<double>& ziel, std::optional<double> vorgabe);

// The settings that a settings text holds, each missing or unreadable value
// taken from vorgaben (pass the current values). The four BereichRect values
// are never read: they always come from vorgaben.
Einstellungen EinstellungenAusText(QByteArrayView text, const Einstellungen& vorgaben);
// The settings file's text: a [General] section with every value in the
// order of the settings table, numbers in C notation; a print field without
// a value is left out, and so is BildschirmMode at its start value. EinstellungenAusText reads it back
// exactly.
QByteArray EinstellungenAlsText(const Einstellungen& werte);

// The settings file in use: the one set for tests, otherwise
// Kestrelworks/Scrawlpad.conf in the user's XDG config folder.
QString Einstellungsdatei();
// Makes Einstellungsdatei() return pfad; an empty path returns to the user's file.
void EinstellungsdateiSetzen(const QString& pfad);

// Reads the settings file. Whatever goes wrong (no file, a folder or other
// non-file at the path, no read access, more than 64 KiB, binary or mangled
// text, values of the wrong kind) costs only the values concerned, which keep
// their vorgaben; it never fails and never blocks.
Einstellungen EinstellungenLesen(const Einstellungen& vorgaben);
Einstellungen EinstellungenLesen(const QString& pfad, const Einstellungen& vorgaben);

// Writes the settings file, making its folders as needed. The old file is
// replaced only by a completely written new one: after a failure it is
// there byte for byte as before. A link is followed to the file it names;
// anything but a regular file there (a device, FIFO, socket or folder) is
// refused and left alone. The message of a failure is in the program's
// language, for the user.
[[nodiscard]] SaveResult EinstellungenSchreiben(const Einstellungen& werte);
[[nodiscard]] SaveResult EinstellungenSchreiben(const QString& pfad, const Einstellungen& werte);

// Where the palette goes for a stored position: no further right than the
// screen width minus the palette's (outer) width, no lower than the screen
// height minus 21. There is no lower bound: negative edges stay.
QPoint PalettenpositionBegrenzen(
    int links, int oben, int bildschirmBreite, int bildschirmHoehe, int palettenBreite);
