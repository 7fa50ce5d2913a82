/*
 * Tests the way a translated value travels from a key in a file to the text a user sees. The first
 * tests pin the rows of the table: its keys, targets and the characters put around a value. The
 * next ones feed file contents through UebersetzungAnwenden with a callback that only records, so
 * they need no widgets. The Zielform tests then write texts to real Qt controls found by object
 * name. The last ones check the conversions for tooltips, window titles and file filters against
 * what Qt makes of them.
 */
#include "palette/Uebersetzung.h"
#include "settings/Uebersetzungsdatei.h"
#include "settings/Uebersetzungstabelle.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Linear search with an exact, case-sensitive comparison. The result points at an element of the
// container that Uebersetzungstabelle() hands out, so it is usable only while that container
// lives. An unknown key gives nullptr, which is why the callers assert before they read a row.
const Uebersetzungseintrag* eintragMit(const char* schluessel)
{
    for (const Uebersetzungseintrag& eintrag : Uebersetzungstabelle()) {
        if (std::strcmp(eintrag.schluessel, schluessel) == 0)
            return &eintrag;
    }
    return nullptr;
}

TEST(Uebersetzungstabelle, SeventyDistinctKeysByForm)
{
    // Counts keys by the part before the first underscore, so btn_start counts for btn. A key
    // without an underscore would count under its whole text, because find() then returns npos.
    std::map<std::string, int> jePraefix;
    QSet<QString> schluessel;
    for (const Uebersetzungseintrag& eintrag : Uebersetzungstabelle()) {
        const std::string key = eintrag.schluessel;
        jePraefix[key.substr(0, key.find('_'))]++;
        // Keys go into the set case-folded, so two that differ only in case collapse into one and
        // the set ends up smaller than the table.
        schluessel.insert(QString::fromLatin1(eintrag.schluessel).toCaseFolded());
    }
    EXPECT_EQ(Uebersetzungstabelle().size(), 70u);
    EXPECT_EQ(schluessel.size(), 70);
    // The five counts add up to the whole table: 43 + 2 + 11 + 3 + 11 = 70. A key with a new
    // prefix therefore needs a line of its own here as well as a new total.
    EXPECT_EQ(jePraefix["btn"], 43);
    EXPECT_EQ(jePraefix["speichern"], 2);
    EXPECT_EQ(jePraefix["druck"], 11);
    EXPECT_EQ(jePraefix["info"], 3);
    EXPECT_EQ(jePraefix["einstellungen"], 11);
}

// One expected table row. The cases are a sample of the 70 rows that covers the different kinds of
// target, not a copy of the whole table.
struct ZeileCase {
    const char* schluessel;
    const char* form;
    Zielart art;
    const char* objekt;
    // Tells apart entries that share one object: btn_start is entry 0 and btn_fertig entry 1 of
    // Beschriftungen. The cases with a kind other than Tabelleneintrag expect 0.
    int index;
    // Compared only when zweitesObjekt is set, so rows with a single target can leave it as {}.
    Zielart zweiteArt;
    const char* zweitesObjekt; // nullptr: one target only
    // Text put before and after the value. A row without decoration holds empty strings rather
    // than nullptr, since EXPECT_STREQ treats the two as different.
    const char* vor;
    const char* nach;
};

TEST(Uebersetzungstabelle, RowsSayWhatTheirKeySets)
{
    const ZeileCase cases[] = {
        { "btn_start", "ToolForm", Zielart::Tabelleneintrag, "Beschriftungen", 0, {}, nullptr, "", "" },
        { "btn_fertig", "ToolForm", Zielart::Tabelleneintrag, "Beschriftungen", 1, {}, nullptr, "", "" },
        { "btn_starthint", "ToolForm", Zielart::Tabelleneintrag, "Hinweise", 0, {}, nullptr, "", "" },
        { "btn_fertighint", "ToolForm", Zielart::Tabelleneintrag, "Hinweise", 1, {}, nullptr, "", "" },
        { "btn_groesse", "ToolForm", Zielart::Menuepunkt, "Strichdicke1", 0, {}, nullptr, "", "" },
        { "btn_groesse3", "ToolForm", Zielart::Hinweis, "Dicke3Btn", 0, {}, nullptr, "", "" },
        { "btn_transrot", "ToolForm", Zielart::Menuepunkt, "MarkCol1", 0, Zielart::Hinweis, "MarkCol1Btn", "",
            "" },
        { "btn_radiergummi", "ToolForm", Zielart::Menuepunkt, "Radiergummi1", 0, Zielart::Hinweis,
            "SchwammBtn", "", "" },
        { "btn_zoomansicht", "ToolForm", Zielart::Menuepunkt, "Zoom1", 0, {}, nullptr, "", "" },
        { "btn_loeschen", "ToolForm", Zielart::Menuepunkt, "Alleslschen1", 0, Zielart::Hinweis, "ClearBtn",
            "", "" },
        { "btn_info", "ToolForm", Zielart::Menuepunkt, "Info1", 0, Zielart::Hinweis, "InfoBtn", "", "" },
        { "speichern_bildschirmspeichern", "ToolForm", Zielart::Fenstertitel, "SaveBMP", 0, {}, nullptr, "",
            "" },
        { "speichern_filter", "ToolForm", Zielart::Dateifilter, "SaveBMP", 0, {}, nullptr, "", "" },
        { "druck_bildschirmdrucken", "DruckForm", Zielart::Fenstertitel, "DruckForm", 0, {}, nullptr, "",
            "" },
        { "druck_positiongroesse", "DruckForm", Zielart::Beschriftung, "PosGroupBox", 0, {}, nullptr, " ",
            " " },
        { "druck_drucker", "DruckForm", Zielart::Beschriftung, "DruckerGroupBox", 0, {}, nullptr, " ", " " },
        { "druck_links", "DruckForm", Zielart::Beschriftung, "LiRandLab", 0, {}, nullptr, "", ":" },
        { "druck_hoehe", "DruckForm", Zielart::Beschriftung, "HoeheLab", 0, {}, nullptr, "", ":" },
        { "druck_seitenverhaeltnis", "DruckForm", Zielart::Beschriftung, "SeitRatio", 0, {}, nullptr, "",
            "" },
        { "info_schliessenbtn", "InfoBox", Zielart::Beschriftung, "OkBtn", 0, {}, nullptr, "", "" },
        { "einstellungen_einstellungen", "EinstellungenForm", Zielart::Fenstertitel, "EinstellungenForm", 0,
            {}, nullptr, "", "" },
        { "einstellungen_zoomansicht", "EinstellungenForm", Zielart::Beschriftung, "GroupBox3", 0, {},
            nullptr, " ", " " },
        { "einstellungen_mauszeigernormal", "EinstellungenForm", Zielart::Beschriftung, "RadioMauszeiger1", 0,
            {}, nullptr, "", "" },
        { "einstellungen_okbtn", "EinstellungenForm", Zielart::Beschriftung, "OkBtn", 0, {}, nullptr, "",
            "" },
    };
    for (const ZeileCase& c : cases) {
        SCOPED_TRACE(c.schluessel);
        const Uebersetzungseintrag* eintrag = eintragMit(c.schluessel);
        // Has to be an ASSERT, because the following lines dereference the pointer. It ends the
        // whole test, so cases after a missing key are not checked in that run.
        ASSERT_NE(eintrag, nullptr);
        EXPECT_STREQ(eintrag->form, c.form);
        EXPECT_EQ(eintrag->ziel.art, c.art);
        EXPECT_STREQ(eintrag->ziel.objekt, c.objekt);
        EXPECT_EQ(eintrag->ziel.index, c.index);
        if (c.zweitesObjekt) {
            EXPECT_EQ(eintrag->zweitesZiel.art, c.zweiteArt);
            EXPECT_STREQ(eintrag->zweitesZiel.objekt, c.zweitesObjekt);
        } else {
            EXPECT_EQ(eintrag->zweitesZiel.objekt, nullptr);
        }
        EXPECT_STREQ(eintrag->vor, c.vor);
        EXPECT_STREQ(eintrag->nach, c.nach);
    }
}

TEST(Uebersetzungstabelle, OnlyGroupBoxesAndThePrintLabelsAreDecorated)
{
    // Sorts the rows by decoration into two lists, with the undecorated rest checked on the spot.
    // The lists are compared as vectors, so the order of the rows in the table counts too.
    std::vector<std::string> gerahmt;
    std::vector<std::string> mitDoppelpunkt;
    for (const Uebersetzungseintrag& eintrag : Uebersetzungstabelle()) {
        const std::string vor = eintrag.vor;
        const std::string nach = eintrag.nach;
        if (vor == " " && nach == " ")
            gerahmt.push_back(eintrag.schluessel);
        else if (vor.empty() && nach == ":")
            mitDoppelpunkt.push_back(eintrag.schluessel);
        else
            EXPECT_TRUE(vor.empty() && nach.empty()) << eintrag.schluessel;
    }
    EXPECT_EQ(gerahmt,
        (std::vector<std::string> { "druck_positiongroesse", "druck_drucker", "einstellungen_mauszeiger",
            "einstellungen_startende", "einstellungen_zoomansicht" }));
    EXPECT_EQ(mitDoppelpunkt,
        (std::vector<std::string> { "druck_links", "druck_oben", "druck_breite", "druck_hoehe" }));
}

// One recorded call of the callback. It holds the strings as copies, so it stays usable after the
// call whatever happens to the row it came from. The form is not recorded.
struct Zuweisung {
    std::string schluessel;
    Zielart art;
    std::string objekt;
    int index;
    QString text;
};

std::vector<Zuweisung> anwenden(const QByteArray& inhalt)
{
    std::vector<Zuweisung> zuweisungen;
    // The temporary Uebersetzungsdatei lives until the end of this full expression, which covers
    // the callbacks made during the call.
    UebersetzungAnwenden(Uebersetzungsdatei(inhalt),
        [&](const Uebersetzungseintrag& eintrag, const Uebersetzungsziel& ziel, const QString& text) {
            // Runs once for each target, not once for each key: a row with a second target leaves
            // two records with the same key. The records keep the order of the calls.
            zuweisungen.push_back({ eintrag.schluessel, ziel.art, ziel.objekt, ziel.index, text });
        });
    return zuweisungen;
}

// Returns the first record for this object and kind. The kind is needed because one object can
// take several texts, as SaveBMP takes a title and a filter. The pair is still not unique: OkBtn
// is a Beschriftung target in both InfoBox and EinstellungenForm. The pointer goes into the
// caller's vector and is lost if that vector changes.
const Zuweisung* zuweisungAn(const std::vector<Zuweisung>& zuweisungen, const char* objekt, Zielart art)
{
    for (const Zuweisung& z : zuweisungen) {
        if (z.objekt == objekt && z.art == art)
            return &z;
    }
    return nullptr;
}

TEST(UebersetzungAnwenden, AFileWithOnlyBtnStartGivesXxxEverywhereElse)
{
    const std::vector<Zuweisung> zuweisungen = anwenden("[scrawlpad_translation]\nbtn_start=Go\n");
    // 70 keys, 32 of which set a menu item and a toolbar button.
    ASSERT_EQ(zuweisungen.size(), 102u);
    for (const Zuweisung& z : zuweisungen) {
        SCOPED_TRACE(z.schluessel + " " + z.objekt);
        const Uebersetzungseintrag* eintrag = eintragMit(z.schluessel.c_str());
        ASSERT_NE(eintrag, nullptr);
        // A key that is absent from the file yields the text xxx, and the decoration still goes
        // around it, so druck_links becomes "xxx:".
        const QString wert = z.schluessel == "btn_start" ? QStringLiteral("Go") : QStringLiteral("xxx");
        EXPECT_EQ(z.text, QString::fromLatin1(eintrag->vor) + wert + QString::fromLatin1(eintrag->nach));
    }
    // Beschriftungen has more than one entry, and the lookup gives the first one recorded. The
    // index check below makes sure it is the entry of btn_start.
    const Zuweisung* start = zuweisungAn(zuweisungen, "Beschriftungen", Zielart::Tabelleneintrag);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->index, 0);
    EXPECT_EQ(start->text, QStringLiteral("Go"));
}

TEST(UebersetzungAnwenden, DecorationsGoAroundTheValue)
{
    // The adjacent literals join into one file. It mixes keys that have a value, keys that are
    // present but empty, and keys that are left out, because the last two must give different
    // texts.
    const std::vector<Zuweisung> zuweisungen = anwenden("[scrawlpad_translation]\n"
                                                        "druck_links=Left margin\n"
                                                        "druck_oben=\n"
                                                        "druck_drucker=Printer\n"
                                                        "einstellungen_mauszeiger=\n"
                                                        "druck_druckenbtn=Print\n");
    // An empty value stays empty inside its decoration: druck_oben gives ":" and
    // einstellungen_mauszeiger gives two blanks. The left-out druck_breite gives "xxx:" instead.
    const struct {
        const char* objekt;
        const char* text;
    } cases[] = {
        { "LiRandLab", "Left margin:" },
        { "ObRandLab", ":" },
        { "BreiteLab", "xxx:" },
        { "DruckerGroupBox", " Printer " },
        { "GroupBox1", "  " },
        { "PosGroupBox", " xxx " },
        { "DruckBtn", "Print" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objekt);
        const Zuweisung* z = zuweisungAn(zuweisungen, c.objekt, Zielart::Beschriftung);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->text, QString::fromUtf8(c.text));
    }
}

TEST(UebersetzungAnwenden, OneValueServesTheMenuItemAndTheToolbarButton)
{
    const std::vector<Zuweisung> zuweisungen = anwenden("[scrawlpad_translation]\nbtn_transrot=Red marker\n");
    // The row of btn_transrot names MarkCol1 as its first target and MarkCol1Btn as its second.
    // The lookups differ in kind as well as in name, so neither can find the other's record.
    const Zuweisung* menue = zuweisungAn(zuweisungen, "MarkCol1", Zielart::Menuepunkt);
    const Zuweisung* knopf = zuweisungAn(zuweisungen, "MarkCol1Btn", Zielart::Hinweis);
    ASSERT_NE(menue, nullptr);
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(menue->text, QStringLiteral("Red marker"));
    EXPECT_EQ(knopf->text, QStringLiteral("Red marker"));
}

// A form with one control of each kind the table writes to.
class Zielform : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test and calls this first, so no test sees texts
    // set by another. The object names matter more than the captions, because targets are found by
    // them.
    void SetUp() override
    {
        // The form carries a name as well, since a Fenstertitel target can be the form itself and
        // not one of its children.
        form.setObjectName(QStringLiteral("DruckForm"));
        auto benannt
            = [](QObject* objekt, const char* name) { objekt->setObjectName(QString::fromLatin1(name)); };
        benannt(knopf = new QPushButton(QStringLiteral("Drucken"), &form), "DruckBtn");
        benannt(check = new QCheckBox(&form), "SeitRatio");
        benannt(label = new QLabel(&form), "LiRandLab");
        benannt(gruppe = new QGroupBox(&form), "PosGroupBox");
        benannt(werkzeug = new QToolButton(&form), "MarkCol1Btn");
        benannt(menue = new QMenu(&form), "Farbe1");
        // The menu and its action get the same name on purpose; a test below depends on this
        // ambiguity.
        benannt(menue->menuAction(), "Farbe1");
        // addAction() makes the menu the owner of the item, so the item is a grandchild of the
        // form and a search among direct children alone would miss it.
        benannt(item = menue->addAction(QStringLiteral("Transparentes rot")), "MarkCol1");
        benannt(dialog = new QFileDialog(&form), "SaveBMP");
    }

    // Builds a target from kind and name, leaving its index at the default, and passes on whether
    // TextZuweisen found something to set.
    bool zuweisen(Zielart art, const char* objekt, const QString& text)
    {
        return TextZuweisen(&form, { art, objekt }, text);
    }

    // Owns the controls below through Qt's parent relation. The raw pointers must not be deleted
    // and are valid as long as the form is.
    QWidget form;
    QPushButton* knopf = nullptr;
    QCheckBox* check = nullptr;
    QLabel* label = nullptr;
    QGroupBox* gruppe = nullptr;
    QToolButton* werkzeug = nullptr;
    QMenu* menue = nullptr;
    QAction* item = nullptr;
    QFileDialog* dialog = nullptr;
};

TEST_F(Zielform, EachKindSetsItsProperty)
{
    EXPECT_TRUE(zuweisen(Zielart::Beschriftung, "DruckBtn", QStringLiteral("&Print")));
    EXPECT_EQ(knopf->text(), QStringLiteral("&Print"));
    EXPECT_TRUE(zuweisen(Zielart::Beschriftung, "SeitRatio", QStringLiteral("Keep ratio")));
    EXPECT_EQ(check->text(), QStringLiteral("Keep ratio"));
    EXPECT_TRUE(zuweisen(Zielart::Beschriftung, "LiRandLab", QStringLiteral("Left:")));
    EXPECT_EQ(label->text(), QStringLiteral("Left:"));
    // The blanks around the title are part of the text, as the table's decoration supplies them,
    // and must not be trimmed on the way.
    EXPECT_TRUE(zuweisen(Zielart::Beschriftung, "PosGroupBox", QStringLiteral(" Position ")));
    EXPECT_EQ(gruppe->title(), QStringLiteral(" Position "));
    EXPECT_TRUE(zuweisen(Zielart::Hinweis, "MarkCol1Btn", QStringLiteral("red marker")));
    EXPECT_EQ(werkzeug->toolTip(), QStringLiteral("red marker"));
    EXPECT_TRUE(zuweisen(Zielart::Menuepunkt, "MarkCol1", QStringLiteral("Red marker")));
    EXPECT_EQ(item->text(), QStringLiteral("Red marker"));
    EXPECT_TRUE(zuweisen(Zielart::Fenstertitel, "DruckForm", QStringLiteral("Print screen")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Print screen"));
    EXPECT_TRUE(zuweisen(Zielart::Fenstertitel, "SaveBMP", QStringLiteral("Save screen")));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save screen"));
    // The filter arrives in Windows syntax and is converted before it reaches the dialog: the four
    // fields make two entries, and the semicolon between the patterns becomes a blank.
    EXPECT_TRUE(zuweisen(Zielart::Dateifilter, "SaveBMP", QStringLiteral("Pictures|*.png;*.jpg|All|*")));
    EXPECT_EQ(dialog->nameFilters(),
        (QStringList { QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("All (*)") }));
}

TEST_F(Zielform, TheMenuItemIsMeantWhereASubmenuSharesItsName)
{
    // SetUp gave this name to the QMenu and to its menuAction(), so the name alone does not
    // decide. The kind Menuepunkt has to lead to the action.
    EXPECT_TRUE(zuweisen(Zielart::Menuepunkt, "Farbe1", QStringLiteral("Colour")));
    EXPECT_EQ(menue->menuAction()->text(), QStringLiteral("Colour"));
}

TEST_F(Zielform, ALabelShowsMarkupAsPlainText)
{
    // With AutoText the label would show a bold x instead of the characters of the tags. Setting
    // it here proves that the assignment itself switches the format to plain text.
    label->setTextFormat(Qt::AutoText);
    EXPECT_TRUE(zuweisen(Zielart::Beschriftung, "LiRandLab", QStringLiteral("<b>x</b>")));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>x</b>"));
}

TEST_F(Zielform, NothingIsSetWhereNoTargetOfThatKindIs)
{
    // The cases fail for different reasons: no object of that name, a table entry that is not a Qt
    // object, or an object that exists but does not take this kind of text.
    const struct {
        const char* name;
        Zielart art;
        const char* objekt;
    } cases[] = {
        { "unknown name", Zielart::Beschriftung, "GibtEsNicht" },
        { "a palette table is no Qt object", Zielart::Tabelleneintrag, "Beschriftungen" },
        { "a filter on a push button", Zielart::Dateifilter, "DruckBtn" },
        { "a caption on a file dialog", Zielart::Beschriftung, "SaveBMP" },
        { "a menu caption on a push button", Zielart::Menuepunkt, "DruckBtn" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(zuweisen(c.art, c.objekt, QStringLiteral("Neu")));
    }
    // Two of the cases above named this button with a kind that does not fit it, so its caption
    // must still be the one from SetUp.
    EXPECT_EQ(knopf->text(), QStringLiteral("Drucken"));
    // A missing form is reported as false, the same as a missing target.
    EXPECT_FALSE(TextZuweisen(nullptr, { Zielart::Beschriftung, "DruckBtn" }, QStringLiteral("Neu")));
}

TEST(KlartextHinweis, TheTooltipShowsExactlyTheCharacters)
{
    // Mixes real markup, entities, a lone less-than sign and outer blanks. The blanks are a case
    // of their own because HTML collapses white space.
    const char* cases[]
        = { "red marker", "<b>x</b>", "&amp;", "a < b", "  <i>framed</i>  ", "x<br>y", "Zeichen & Co" };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const QString hinweis = KlartextHinweis(QString::fromUtf8(text));
        QString gezeigt = hinweis;
        // As QToolTip decides: markup is rendered, anything else shown as it is.
        if (Qt::mightBeRichText(hinweis)) {
            QTextDocument dokument;
            dokument.setHtml(hinweis);
            gezeigt = dokument.toPlainText();
        }
        EXPECT_EQ(gezeigt, QString::fromUtf8(text));
    }
    // Text that Qt does not take for markup has to come back unchanged. Escaping it anyway would
    // put the escape sequence itself on the screen.
    EXPECT_EQ(KlartextHinweis(QStringLiteral("&amp;")), QStringLiteral("&amp;"));
}

TEST(KlartextFenstertitel, AStarPlaceholderIsShownToo)
{
    // Qt treats [*] in a window title as the place for the modified mark and removes it from an
    // unmodified window, while a doubled [*][*] stands for the literal characters. Without
    // conversion the second case would lose its star and the third would show only one [*].
    const char* cases[] = { "Print screen", "Save [*] now", "[*][*]", "[*]" };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        QWidget fenster;
        fenster.winId(); // creates the native window, which shows the processed title
        fenster.setWindowTitle(KlartextFenstertitel(QString::fromUtf8(text)));
        ASSERT_NE(fenster.windowHandle(), nullptr);
        // Reads the title from the QWindow, because windowTitle() of the widget returns the text
        // as it was set, before Qt resolves the placeholders.
        EXPECT_EQ(fenster.windowHandle()->title(), QString::fromUtf8(text));
    }
}

TEST(Dateifilter, WindowsFilterSyntaxBecomesQtNameFilters)
{
    // Fields alternate between description and patterns, separated by a bar. The patterns go in
    // parentheses behind the description unless it already ends with them: "PNG (*.png)" with
    // *.png stays as it is, but with *.jpg becomes "PNG (*.png) (*.jpg)". Pairs without a pattern
    // drop out, so "xxx", a single field, gives an empty list.
    const struct {
        const char* name;
        const char* filter;
        QStringList erwartet;
    } cases[] = {
        { "the built-in filter keeps its descriptions",
            "PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*",
            { "PNG (*.png)", "JPEG (*.jpg)", "Bitmap (*.bmp)", "Alle Dateien (*.*)" } },
        { "reworded and reordered", "Bitmap|*.bmp|Portable Network Graphics|*.png",
            { "Bitmap (*.bmp)", "Portable Network Graphics (*.png)" } },
        { "several patterns of one entry", "Pictures|*.png;*.jpg", { "Pictures (*.png *.jpg)" } },
        { "blanks around patterns", "Pictures| *.png ; *.jpg ", { "Pictures (*.png *.jpg)" } },
        { "the pattern field decides", "PNG (*.png)|*.jpg", { "PNG (*.png) (*.jpg)" } },
        { "an empty description", "|*.png", { "(*.png)" } },
        { "a description without a pattern is dropped", "PNG|*.png|JPEG", { "PNG (*.png)" } },
        { "an empty pattern is no entry", "PNG||JPEG|*.jpg", { "JPEG (*.jpg)" } },
        { "the missing-key text gives no filter", "xxx", {} },
        { "an empty filter", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dateifilter(QString::fromUtf8(c.filter)), c.erwartet);
    }
}

} // namespace
