// Feeds arbitrary bytes to the settings reader. Beyond the sanitizers'
// findings it stops on any broken rule: the area is never read, a print
// field is finite, and whatever was read is written and read back the same.
#include "settings/Einstellungsspeicher.h"

#include <QByteArray>
#include <QList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void pruefen(bool gilt, const char* regel)
{
    if (!gilt) {
        std::fprintf(stderr, "broken rule: %s\n", regel);
        std::abort();
    }
}

Einstellungen vorgaben()
{
    Einstellungen e;
    e.MauszeigerMode = 2;
    e.FarbMode = 14;
    e.BereichRectLeft = 10;
    e.BereichRectTop = 20;
    e.BereichRectRight = 410;
    e.BereichRectBottom = 120;
    e.DruckenLiRand = 2.5;
    e.DruckenObRand = 1.8;
    e.DruckenBreite = 16.0;
    e.DruckenHoehe = 17.0;
    e.WinPosLeft = 1868;
    return e;
}

// The value names as the writer puts them, one per line after the section.
QList<QByteArray> wertnamen()
{
    QList<QByteArray> namen;
    for (const QByteArray& zeile : EinstellungenAlsText(vorgaben()).split('\n')) {
        const qsizetype gleich = zeile.indexOf('=');
        if (gleich > 0)
            namen.append(zeile.left(gleich + 1));
    }
    return namen;
}

bool gleichesVorzeichen(const std::optional<double>& a, const std::optional<double>& b)
{
    return !a || !b || std::signbit(*a) == std::signbit(*b);
}

void lesenPruefen(QByteArrayView text)
{
    const Einstellungen v = vorgaben();
    const Einstellungen gelesen = EinstellungenAusText(text, v);

    pruefen(gelesen.BereichRectLeft == v.BereichRectLeft && gelesen.BereichRectTop == v.BereichRectTop
            && gelesen.BereichRectRight == v.BereichRectRight
            && gelesen.BereichRectBottom == v.BereichRectBottom,
        "the area is never read");
    for (const std::optional<double>& feld :
        { gelesen.DruckenLiRand, gelesen.DruckenObRand, gelesen.DruckenBreite, gelesen.DruckenHoehe })
        pruefen(feld && std::isfinite(*feld), "a print field read is finite");

    const Einstellungen wieder = EinstellungenAusText(EinstellungenAlsText(gelesen), v);
    pruefen(wieder == gelesen, "what was read reads back the same");
    pruefen(gleichesVorzeichen(wieder.DruckenLiRand, gelesen.DruckenLiRand)
            && gleichesVorzeichen(wieder.DruckenObRand, gelesen.DruckenObRand)
            && gleichesVorzeichen(wieder.DruckenBreite, gelesen.DruckenBreite)
            && gleichesVorzeichen(wieder.DruckenHoehe, gelesen.DruckenHoehe),
        "the sign of zero reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView eingabe(reinterpret_cast<const char*>(data), qsizetype(size));
    lesenPruefen(eingabe);

    // The same bytes as values: each line's first byte picks a name, the
    // rest is its value, so that the number readers see every input.
    static const QList<QByteArray> namen = wertnamen();
    QByteArray text;
    for (const QByteArray& zeile : eingabe.toByteArray().split('\n')) {
        if (zeile.isEmpty())
            continue;
        text += namen[std::uint8_t(zeile[0]) % namen.size()] + zeile.mid(1) + '\n';
    }
    lesenPruefen(text);
    return 0;
}
