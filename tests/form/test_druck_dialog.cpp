// The print dialog: its controls where and as the translation finds them,
// the accelerators, the aspect ratio kept by the field handlers, and the
// printer read-out and set-up.
#include "controls/TBitBtn2.h"
#include "controls/TNumEditQ.h"
#include "test_druck_support.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPushButton>

namespace {

TEST_F(DruckDialog, WindowCaptionSizeAndFont)
{
    EXPECT_EQ(DruckForm->windowTitle(), QStringLiteral("Bildschirminhalt drucken"));
    EXPECT_EQ(DruckForm->size(), QSize(457, 236));
    // Equal minimum and maximum mean that the user cannot resize the dialog.
    EXPECT_EQ(DruckForm->minimumSize(), DruckForm->maximumSize());
    EXPECT_EQ(DruckForm->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(DruckForm->font().pointSize(), 8);
}

struct ControlCase {
    const char* name;
    const char* parent;
    const char* text; // caption, or the field's text
    QRect rechteck; // within the parent; an empty size: only the position is fixed
};

// The group boxes and fields lie on Panel1; the fields' texts are the
// defaults under a comma locale.
const ControlCase controlCases[] = {
    { "Panel1", "DruckForm", nullptr, { 0, 0, 457, 193 } },
    { "PosGroupBox", "Panel1", " Position und Größe ", { 16, 12, 425, 97 } },
    { "LiRandLab", "PosGroupBox", "&Linker Rand:", { 24, 24, 0, 0 } },
    { "LiRandEdit", "PosGroupBox", "2,5", { 112, 22, 57, 20 } },
    { "Label4", "PosGroupBox", "cm", { 176, 24, 0, 0 } },
    { "ObRandLab", "PosGroupBox", "&Oberer Rand:", { 24, 48, 0, 0 } },
    { "ObRandEdit", "PosGroupBox", "1,8", { 112, 46, 57, 20 } },
    { "Label8", "PosGroupBox", "cm", { 176, 48, 0, 0 } },
    { "BreiteLab", "PosGroupBox", "&Breite:", { 248, 24, 0, 0 } },
    { "BreiteEdit", "PosGroupBox", "16,0", { 312, 22, 57, 20 } },
    { "Label6", "PosGroupBox", "cm", { 376, 24, 0, 0 } },
    { "HoeheLab", "PosGroupBox", "&Höhe:", { 248, 48, 0, 0 } },
    { "HoeheEdit", "PosGroupBox", "17,0", { 312, 46, 57, 20 } },
    { "Label10", "PosGroupBox", "cm", { 376, 48, 0, 0 } },
    { "SeitRatio", "PosGroupBox", "Korrektes &Seitenverhältnis", { 24, 72, 185, 17 } },
    { "DruckerGroupBox", "Panel1", " Drucker ", { 16, 124, 425, 53 } },
    { "DruckerInfo", "DruckerGroupBox", "-", { 10, 16, 399, 29 } },
    { "DruckBtn", "DruckForm", "&Drucken", { 136, 200, 97, 25 } },
    { "AbbrBtn", "DruckForm", "&Abbrechen", { 240, 200, 97, 25 } },
    { "DrEinrBtn", "DruckForm", "&Einrichten...", { 344, 200, 97, 25 } },
};

// Finds the visible text whatever the kind of widget, so one table can cover them all. A widget of
// another kind gives an empty string, which then fails the comparison with the expected caption.
QString textOf(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    return {};
}

TEST(DruckDialogLayout, EveryControlFoundByItsNameWithItsCaptionAndPlace)
{
    // A default-constructed QLocale copies the current default, which is put back as soon as the
    // dialog exists. Only the construction needs the German locale, for field texts such as "2,5";
    // later tests keep the locale they had.
    const QLocale gespeichert;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDruckForm dialog;
    QLocale::setDefault(gespeichert);
    for (const ControlCase& c : controlCases) {
        SCOPED_TRACE(c.name);
        const auto* w = QString::fromLatin1(c.name) == dialog.objectName()
            ? &dialog
            : dialog.findChild<QWidget*>(QString::fromLatin1(c.name));
        // The assertions end the test here because the lines below dereference both pointers.
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        if (c.text) {
            EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(w->pos(), c.rechteck.topLeft());
        // Labels carry the size 0 x 0 in the table, since their size depends on the font; for them
        // the position alone is compared.
        if (!c.rechteck.size().isEmpty()) {
            EXPECT_EQ(w->size(), c.rechteck.size());
        }
    }
    EXPECT_TRUE(dialog.SeitRatio->isChecked());
}

TEST(DruckDialogLayout, ButtonsDefaultCancelAndTheirPlainLook)
{
    TDruckForm dialog;
    EXPECT_TRUE(dialog.DruckBtn->isDefault());
    EXPECT_FALSE(dialog.AbbrBtn->isDefault());
    EXPECT_TRUE(dialog.AbbrBtn->Cancel());
    EXPECT_EQ(dialog.AbbrBtn->ModalResult(), 2);
    EXPECT_FALSE(dialog.DruckBtn->Cancel());
    EXPECT_FALSE(dialog.DrEinrBtn->Cancel());
    for (const TBitBtn2* knopf : { dialog.DruckBtn, dialog.AbbrBtn, dialog.DrEinrBtn }) {
        SCOPED_TRACE(knopf->objectName().toStdString());
        EXPECT_EQ(knopf->Style3D(), 1);
        EXPECT_EQ(knopf->Shadow(), 0);
        EXPECT_EQ(knopf->SelColor(), QColor(Qt::black));
        EXPECT_EQ(knopf->font().pixelSize(), 11);
        EXPECT_TRUE(knopf->Glyph().isNull());
    }
}

// Presses Alt with each label's letter and checks that the focus lands in the field beside it. The
// fields are given as pointers to members, to be applied to whichever form is current.
TEST_F(DruckDialog, EachLabelsLetterFocusesItsField)
{
    struct Case {
        const char* name;
        Qt::Key taste;
        TNumEditQ* TDruckForm::*feld;
    };
    const Case cases[] = {
        { "Alt+L: left margin", Qt::Key_L, &TDruckForm::LiRandEdit },
        { "Alt+O: top margin", Qt::Key_O, &TDruckForm::ObRandEdit },
        { "Alt+B: width", Qt::Key_B, &TDruckForm::BreiteEdit },
        { "Alt+H: height", Qt::Key_H, &TDruckForm::HoeheEdit },
    };
    // Keyboard focus and label shortcuts need a shown window, so the dialog is opened first.
    oeffnen(QSize(400, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus goes back to the button before each case, so that it cannot be left over from
        // the case before.
        DruckForm->DruckBtn->setFocus();
        QTest::keyClick(DruckForm, c.taste, Qt::AltModifier);
        EXPECT_TRUE((DruckForm->*c.feld)->hasFocus());
    }
}

// One opening of the dialog: the picture's size, the option and the width set beforehand, and the
// height expected afterwards. The numbers are written with a comma, as the fields show them. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ActivationCase {
    const char* name;
    QSize bild;
    bool seitRatio;
    const char* breite;
    const char* erwarteteHoehe;
};

void PrintTo(const ActivationCase& c, std::ostream* os)
{
    *os << c.name;
}

// The height is the width divided by the picture's ratio. For 300 x 700 the ratio is about 0.4286,
// and 10 / 0.4286 is 23.33, shown as 23,3. With the option off the default of 17,0 stays.
const ActivationCase activationCases[] = {
    { "area_400_by_100_width_16_gives_height_4", { 400, 100 }, true, "16,0", "4,0" },
    { "screen_1600_by_1200_width_16_gives_height_12", { 1600, 1200 }, true, "16,0", "12,0" },
    { "tall_area_rounds_to_one_decimal", { 300, 700 }, true, "10,0", "23,3" },
    { "option_off_keeps_the_height", { 400, 100 }, false, "16,0", "17,0" },
};

class Aktivierung : public DruckDialog, public ::testing::WithParamInterface<ActivationCase> { };

TEST_P(Aktivierung, OpeningSetsTheHeightFromTheWidthAndFocusesDrucken)
{
    const ActivationCase& c = GetParam();
    // Option and width are set before the opening, because it is the opening that works out the
    // height from them.
    DruckForm->SeitRatio->setChecked(c.seitRatio);
    DruckForm->BreiteEdit->setText(QString::fromUtf8(c.breite));

    oeffnen(c.bild);

    // The cast keeps the division from being one of integers: 1600 x 1200 has to give 1.333...,
    // not 1.
    EXPECT_DOUBLE_EQ(DruckForm->Seitenverhaeltnis, double(c.bild.width()) / c.bild.height());
    EXPECT_EQ(
        DruckForm->HoeheEdit->WertLesen(), QString::fromUtf8(c.erwarteteHoehe).replace(',', '.').toDouble());
    EXPECT_EQ(DruckForm->BreiteEdit->WertLesen(), QString::fromUtf8(c.breite).replace(',', '.').toDouble());
    EXPECT_EQ(DruckForm->LiRandEdit->WertLesen(), 2.5);
    EXPECT_EQ(DruckForm->ObRandEdit->WertLesen(), 1.8);
    EXPECT_TRUE(DruckForm->DruckBtn->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Druck, Aktivierung, ::testing::ValuesIn(activationCases),
    [](const auto& info) { return std::string(info.param.name); });

// The width of 16,0 stays from the first opening, so only the new ratio can change the height: 16
// / (1600 / 1200) is 12. A ratio kept from the first picture would give 4 again.
TEST_F(DruckDialog, EachOpeningTakesTheRatioOfTheNewPicture)
{
    oeffnen(QSize(400, 100));
    ASSERT_EQ(DruckForm->HoeheEdit->WertLesen(), 4.0);
    // Hidden first, so that the second call is a new opening and not a call on a dialog already in
    // view.
    DruckForm->hide();

    oeffnen(QSize(1600, 1200));

    EXPECT_EQ(DruckForm->HoeheEdit->WertLesen(), 12.0);
}

// Enters text into a field as the user types it, the field having the focus.
void tippen(TNumEditQ* feld, const char* text)
{
    // The focus is needed because the dialog adjusts the other side only for the field that has
    // it, as AFieldChangedWithoutTheFocusMovesNothing checks. A failed assertion here ends this
    // helper, not the test that called it.
    feld->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(feld->hasFocus());
    // With everything selected, the first key replaces the old text instead of adding to it.
    feld->selectAll();
    QTest::keyClicks(feld, QString::fromLatin1(text));
}

// One entry typed into one field, with the width and height expected afterwards. The field is a
// pointer to member because the table is built before any form exists.
struct TippenCase {
    const char* name;
    bool seitRatio;
    TNumEditQ* TDruckForm::*getippt;
    const char* text;
    double erwarteteBreite;
    double erwarteteHoehe;
};

void PrintTo(const TippenCase& c, std::ostream* os)
{
    *os << c.name;
}

// A picture of 400 x 100: the height is a quarter of the width, and the
// opening has made it 4,0 for the width 16,0.
const TippenCase tippenCases[] = {
    { "new_width_changes_the_height", true, &TDruckForm::BreiteEdit, "8", 8.0, 2.0 },
    { "new_height_changes_the_width", true, &TDruckForm::HoeheEdit, "3", 12.0, 3.0 },
    { "decimals_typed_in_the_height", true, &TDruckForm::HoeheEdit, "2,25", 9.0, 2.25 },
    { "option_off_width_alone", false, &TDruckForm::BreiteEdit, "8", 8.0, 4.0 },
    { "option_off_height_alone", false, &TDruckForm::HoeheEdit, "3", 16.0, 3.0 },
    { "a_margin_leaves_the_size", true, &TDruckForm::LiRandEdit, "5", 16.0, 4.0 },
};

class Tippen : public DruckDialog, public ::testing::WithParamInterface<TippenCase> { };

TEST_P(Tippen, TheOtherSideFollowsOnlyWithTheOptionAndTheMarginsStay)
{
    const TippenCase& c = GetParam();
    oeffnen(QSize(400, 100));
    // Set only after the opening, so that the height is already 4,0 in every case; with the option
    // off beforehand it would still be 17,0.
    DruckForm->SeitRatio->setChecked(c.seitRatio);
    // No case types into the top margin, so it can be compared in all of them. The left margin is
    // itself typed into in one case.
    const double obRand = DruckForm->ObRandEdit->WertLesen();

    tippen(DruckForm->*c.getippt, c.text);

    // With the ratio 4, a height of 3 gives the width 12, and 2,25 gives 9. A width of 8 gives the
    // height 2.
    EXPECT_DOUBLE_EQ(DruckForm->BreiteEdit->WertLesen(), c.erwarteteBreite);
    EXPECT_DOUBLE_EQ(DruckForm->HoeheEdit->WertLesen(), c.erwarteteHoehe);
    EXPECT_EQ(DruckForm->ObRandEdit->WertLesen(), obRand);
}

INSTANTIATE_TEST_SUITE_P(Druck, Tippen, ::testing::ValuesIn(tippenCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DruckDialog, AFieldChangedWithoutTheFocusMovesNothing)
{
    oeffnen(QSize(400, 100));
    ASSERT_TRUE(DruckForm->DruckBtn->hasFocus());

    // Values set by the program must not set off the adjustment. If they did, the width 8 would
    // make the height 2, and the height 1 below would make the width 4.
    DruckForm->BreiteEdit->WertSetzen(8.0);
    EXPECT_EQ(DruckForm->HoeheEdit->WertLesen(), 4.0);
    DruckForm->HoeheEdit->WertSetzen(1.0);
    EXPECT_EQ(DruckForm->BreiteEdit->WertLesen(), 8.0);
}

TEST_F(DruckDialog, TickingTheOptionSetsTheHeightUntickingKeepsIt)
{
    // Switched off before the opening, so that the height is still the default 17,0 and the click
    // has something to change.
    DruckForm->SeitRatio->setChecked(false);
    oeffnen(QSize(400, 100));
    ASSERT_EQ(DruckForm->HoeheEdit->WertLesen(), 17.0);

    QTest::mouseClick(DruckForm->SeitRatio, Qt::LeftButton);
    ASSERT_TRUE(DruckForm->SeitRatio->isChecked());
    EXPECT_EQ(DruckForm->HoeheEdit->WertLesen(), 4.0);

    // A height that does not fit the ratio is put in, so that a recalculation on unticking would
    // show: it would bring back 4.
    DruckForm->HoeheEdit->WertSetzen(9.0);
    QTest::mouseClick(DruckForm->SeitRatio, Qt::LeftButton);
    ASSERT_FALSE(DruckForm->SeitRatio->isChecked());
    EXPECT_EQ(DruckForm->HoeheEdit->WertLesen(), 9.0);
}

TEST_F(DruckDialog, TheReadOutShowsThePrinterInUse)
{
    oeffnen(QSize(400, 100));
    EXPECT_EQ(DruckForm->DruckerInfo->text(), QStringLiteral("- Kein Drucker -"));

    // The printer changes here without the dialog's own set-up button, so the read-out is
    // refreshed by a direct call.
    inPdfDrucken();
    DruckForm->DruckerInfoAnzeigen();
    EXPECT_EQ(DruckForm->DruckerInfo->text(), QStringLiteral("PDF an ") + pdf);
}

TEST_F(DruckDialog, EinrichtenRunsThePrinterSetUpAndThenRefreshesTheReadOut)
{
    oeffnen(QSize(400, 100));
    ASSERT_EQ(DruckForm->DruckerInfo->text(), QStringLiteral("- Kein Drucker -"));
    QString gezeigt;
    QString okText;
    // Registered before the click, because the click returns only when the set-up dialog has
    // closed. For the same reason the callback may hold references to the locals above.
    wennModal(nullptr, [&](QWidget* modal) {
        gezeigt = modal->objectName();
        // Its default button takes the settings and prints nothing, and says so.
        if (const auto* knoepfe = modal->findChild<QDialogButtonBox*>()) {
            const QPushButton* ok = knoepfe->button(QDialogButtonBox::Ok);
            // A missing OK button, or one that is not the default, leaves a text that fails the
            // comparison below and names the reason.
            okText = ok && ok->isDefault() ? ok->text() : QStringLiteral("(no default OK button)");
        }
        // While it is open the printer changes, as a choice in it would.
        inPdfDrucken();
        // The set-up is left by cancelling, so the test also shows that the read-out is refreshed
        // without an accepted result.
        qobject_cast<QDialog*>(modal)->reject();
    });

    QTest::mouseClick(DruckForm->DrEinrBtn, Qt::LeftButton);

    EXPECT_EQ(gezeigt, QStringLiteral("PrinterSetupDialog1"));
    EXPECT_EQ(okText, QStringLiteral("OK"));
    EXPECT_EQ(DruckForm->DruckerInfo->text(), QStringLiteral("PDF an ") + pdf);
    // Closing the set-up must not close the print dialog beneath it.
    EXPECT_TRUE(DruckForm->isVisible());
}

} // namespace
