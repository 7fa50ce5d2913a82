#pragma once

// Shared helpers of the settings store's tests.

#include "settings/Einstellungsspeicher.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Failures show the settings as the file would hold them.
inline void PrintTo(const Einstellungen& e, std::ostream* out)
{
    *out << "\n" << EinstellungenAlsText(e).toStdString();
}

namespace einstellungentest {

// Row names for the test runner: letters and digits, the rest as "_".
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// Values unlike every start value, so that a value taken from the wrong place shows.
inline Einstellungen ungewoehnlicheWerte()
{
    Einstellungen e;
    e.MauszeigerMode = 2;
    e.AutoOpen = true;
    e.AutoClose = true;
    e.MausradZoom = false;
    e.StiftdickeMode = 4;
    e.FarbMode = 14;
    e.BildschirmMode = 2;
    e.WerkzeugMode = 15;
    e.BereichRectLeft = 10;
    e.BereichRectTop = 20;
    e.BereichRectRight = 410;
    e.BereichRectBottom = 120;
    e.DruckenLiRand = 0.2;
    e.DruckenObRand = 3.7;
    e.DruckenBreite = 21.5;
    e.DruckenHoehe = 4.0;
    e.DruckenSeitRatio = false;
    e.WinPosLeft = -37;
    e.WinPosTop = 912;
    return e;
}

// What a read gives for gespeichert over vorgaben: everything but the
// area, which is never read back.
inline Einstellungen ohneBereich(Einstellungen gespeichert, const Einstellungen& vorgaben)
{
    gespeichert.BereichRectLeft = vorgaben.BereichRectLeft;
    gespeichert.BereichRectTop = vorgaben.BereichRectTop;
    gespeichert.BereichRectRight = vorgaben.BereichRectRight;
    gespeichert.BereichRectBottom = vorgaben.BereichRectBottom;
    return gespeichert;
}

} // namespace einstellungentest
