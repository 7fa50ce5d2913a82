// What screen readers say for a caption.
#include "controls/Accessibility.h"
#include "test_einstellungen_support.h"

#include <gtest/gtest.h>

namespace {

// Runs spokenName over a table of captions and compares each result with the text expected to be
// read aloud. Each row becomes a test of its own, with a name that caseName makes from the row's
// first field.
struct Case {
    const char* name;
    const char* caption;
    const char* spoken;
};

const Case cases[] = {
    { "the accelerator's marker goes", "&Abbrechen", "Abbrechen" },
    { "blanks around the caption go", " a&usblenden (nur Werkzeugsymbol)",
        "ausblenden (nur Werkzeugsymbol)" },
    { "a field label loses its colon", "&Linker Rand:", "Linker Rand" },
    { "and the blanks before it", "Breite : ", "Breite" },
    { "a colon within stays", "Mit Klick auf 'Fertig': Ende", "Mit Klick auf 'Fertig': Ende" },
    { "a doubled marker is one ampersand", "Drucken && Speichern", "Drucken & Speichern" },
    { "a marker at the end goes", "Ende&", "Ende" },
    { "an empty caption stays empty", "", "" },
};

class SpokenName : public testing::TestWithParam<Case> { };

TEST_P(SpokenName, IsTheCaptionAsReadAloud)
{
    // The result becomes a UTF-8 std::string, so it is compared with the literal by content and
    // not by pointer.
    EXPECT_EQ(spokenName(QString::fromUtf8(GetParam().caption)).toStdString(), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(Captions, SpokenName, testing::ValuesIn(cases), einstellungentest::caseName<Case>);

} // namespace
