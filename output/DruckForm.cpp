/*
 * Builds the print dialog and carries one print from its fields to the printer. The constructor
 * lays out fields and buttons from two tables and then connects the handlers. Each activation goes
 * through FormActivate, which takes the aspect ratio from the picture, refreshes the printer
 * read-out and fits the height to the width. The print button turns the centimetre fields into a
 * page position and hands it, with the picture, to SeiteDrucken. The picture has to be set before
 * the dialog opens, as DruckenAusfuehren does. Set-up, read-out and printing share one QPrinter,
 * so what the set-up changes applies to the next print.
 */
#include "output/DruckForm.h"

#include "app/Forms.h"
#include "app/MeldForm.h"
#include "app/Meldungsdialog.h"
#include "app/ProgramTexts.h"
#include "app/WorkScreen.h"
#include "controls/Accessibility.h"
#include "controls/TBitBtn2.h"
#include "controls/TNumEditQ.h"
#include "output/DrucSpez.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>

namespace {

// One row of the position group: caption label, field and unit label.
struct Feldzeile {
    // Pointers to members, not to widgets, let the table exist before any dialog does; the
    // constructor resolves them with this->*.
    QLabel* TDruckForm::*beschriftung;
    const char* beschriftungName;
    const char* text;
    QPoint beschriftungPos;
    TNumEditQ* TDruckForm::*feld;
    const char* feldName;
    QRect feldRechteck;
    double anfangswert;
    QLabel* TDruckForm::*einheit;
    const char* einheitName;
    QPoint einheitPos;
};

// The constructor creates the fields in this order, which is also Qt's default tab order: left
// margin, top margin, width, height.
const Feldzeile feldzeilen[] = {
    { &TDruckForm::LiRandLab, "LiRandLab", "&Linker Rand:", { 24, 24 }, &TDruckForm::LiRandEdit, "LiRandEdit",
        { 112, 22, 57, 20 }, 2.5, &TDruckForm::Label4, "Label4", { 176, 24 } },
    { &TDruckForm::ObRandLab, "ObRandLab", "&Oberer Rand:", { 24, 48 }, &TDruckForm::ObRandEdit, "ObRandEdit",
        { 112, 46, 57, 20 }, 1.8, &TDruckForm::Label8, "Label8", { 176, 48 } },
    { &TDruckForm::BreiteLab, "BreiteLab", "&Breite:", { 248, 24 }, &TDruckForm::BreiteEdit, "BreiteEdit",
        { 312, 22, 57, 20 }, 16.0, &TDruckForm::Label6, "Label6", { 376, 24 } },
    { &TDruckForm::HoeheLab, "HoeheLab", "&Höhe:", { 248, 48 }, &TDruckForm::HoeheEdit, "HoeheEdit",
        { 312, 46, 57, 20 }, 17.0, &TDruckForm::Label10, "Label10", { 376, 48 } },
};

// Only the left edge differs between the buttons; their top, 200, and size, 97 x 25, are given
// once in the constructor.
struct Knopf {
    TBitBtn2* TDruckForm::*knopf;
    const char* name;
    const char* text;
    int x;
};

// Left edges are 104 apart, which leaves gaps of 7 pixels. The last button ends at 344 + 97 = 441,
// flush with the group boxes (16 + 425).
const Knopf knoepfe[] = {
    { &TDruckForm::DruckBtn, "DruckBtn", "&Drucken", 136 },
    { &TDruckForm::AbbrBtn, "AbbrBtn", "&Abbrechen", 240 },
    { &TDruckForm::DrEinrBtn, "DrEinrBtn", "&Einrichten...", 344 },
};

// A label that sizes itself to its text, as the dialog's labels do.
QLabel* beschriftung(QWidget* parent, const char* name, const char* text, QPoint pos)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(pos);
    // No layout manages these labels, so the size has to be taken here, once text and format are
    // set.
    label->adjustSize();
    return label;
}

// Returns the widget in its own type, so that creating, naming and storing it fit into one
// expression.
template <class Widget> Widget* benannt(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TDruckForm::TDruckForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_drucker(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("DruckForm"));
    setWindowTitle(QStringLiteral("Bildschirminhalt drucken"));
    setFixedSize(457, 236);
    // Has to come before the labels are made: each one measures itself once, in the font it
    // inherits at that moment.
    setFont(QFont(QStringLiteral("Arial"), 8));

    Panel1 = benannt(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setGeometry(0, 0, 457, 193);

    PosGroupBox = benannt(new QGroupBox(QStringLiteral(" Position und Größe "), Panel1), "PosGroupBox");
    PosGroupBox->setGeometry(16, 12, 425, 97);
    for (const Feldzeile& zeile : feldzeilen) {
        TNumEditQ* feld = benannt(new TNumEditQ(PosGroupBox), zeile.feldName);
        feld->setGeometry(zeile.feldRechteck);
        feld->WertSetzen(zeile.anfangswert);
        QLabel* label = beschriftung(PosGroupBox, zeile.beschriftungName, zeile.text, zeile.beschriftungPos);
        // The buddy makes the caption's shortcut work: Alt+L, from "&Linker Rand:", moves the
        // focus to that field.
        label->setBuddy(feld);
        this->*zeile.feld = feld;
        this->*zeile.beschriftung = label;
        this->*zeile.einheit = beschriftung(PosGroupBox, zeile.einheitName, "cm", zeile.einheitPos);
    }
    SeitRatio
        = benannt(new QCheckBox(QStringLiteral("Korrektes &Seitenverhältnis"), PosGroupBox), "SeitRatio");
    SeitRatio->setGeometry(24, 72, 185, 17);
    SeitRatio->setChecked(true);

    DruckerGroupBox = benannt(new QGroupBox(QStringLiteral(" Drucker "), Panel1), "DruckerGroupBox");
    DruckerGroupBox->setGeometry(16, 124, 425, 53);
    DruckerInfo = benannt(new QLabel(QStringLiteral("-"), DruckerGroupBox), "DruckerInfo");
    // Printer and file names are shown as they are, even if they contain characters that Qt would
    // otherwise take for rich text.
    DruckerInfo->setTextFormat(Qt::PlainText);
    DruckerInfo->setAlignment(Qt::AlignCenter);
    DruckerInfo->setGeometry(10, 16, 399, 29);

    // The buttons use a black 11-pixel font.
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPixelSize(11);
    for (const Knopf& k : knoepfe)
        this->*k.knopf
            = dialogButton(this, k.name, QString::fromUtf8(k.text), { k.x, 200, 97, 25 }, buttonFont);
    DruckBtn->setDefault(true);
    AbbrBtn->setCancel(true);
    // The result Cancel, numbered as the button kinds number it.
    AbbrBtn->setModalResult(2);

    // Connected after the fields have received their starting values, so filling them above runs
    // no handler.
    connect(DruckBtn, &QPushButton::clicked, this, &TDruckForm::DruckBtnClick);
    connect(DrEinrBtn, &QPushButton::clicked, this, &TDruckForm::DrEinrBtnClick);
    // The signal clicked comes from the user's action, not from setChecked. A box set by code
    // takes effect at the next activation.
    connect(SeitRatio, &QCheckBox::clicked, this, &TDruckForm::SeitRatioClick);
    // The signal textChanged also reports values written by code, which is why both size handlers
    // ask for the focus.
    connect(BreiteEdit, &QLineEdit::textChanged, this, &TDruckForm::BreiteEditChange);
    connect(HoeheEdit, &QLineEdit::textChanged, this, &TDruckForm::HoeheEditChange);
    nameAfterCaptions(*this);
}

// Defined here because deleting the QPrinter needs its full type, which the header only declares.
TDruckForm::~TDruckForm() = default;

void TDruckForm::AusgabeSetzen(const QImage& ausgabe)
{
    // QImage shares its pixels, so this copies none. The aspect ratio follows only at the next
    // FormActivate.
    m_ausgabe = ausgabe;
}

QPrinter& TDruckForm::Drucker()
{
    return *m_drucker;
}

// Each opening and each return to the dialog, from the printer set-up for
// instance, counts as its activation. The opening does not wait for the
// window manager's focus, which may come late or not at all.
bool TDruckForm::event(QEvent* event)
{
    const bool ergebnis = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return ergebnis;
}

void TDruckForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FensterZentrieren(*this);
    FormActivate();
}

// The ratio is renewed before SeitRatioClick applies it. With the box ticked the width stands and
// the height follows: a picture of 1600 x 1000 gives 1.6, so a width of 16 cm makes the height 10
// cm. The cast keeps the division from being an integer one, which would give 1.
void TDruckForm::FormActivate()
{
    // Without a picture the last ratio stays, so no division by zero.
    if (m_ausgabe.width() > 0 && m_ausgabe.height() > 0)
        Seitenverhaeltnis = double(m_ausgabe.width()) / m_ausgabe.height();
    DruckerInfoAnzeigen();
    SeitRatioClick();
    DruckBtn->setFocus();
}

void TDruckForm::DruckBtnClick()
{
    if (!DruckerEingerichtet(Drucker())) {
        Meldungsdialog(translated(Texts::NoPrinterSetUp), Meldungsart::Fehler);
        return;
    }
    // The notice stays up while SeiteDrucken runs and is hidden before an error box can appear.
    MeldForm->MeldungZeigen(translated(Texts::PreparingPrintout));
    // For example, a left margin of 2.5 cm becomes 250 units of 0.1 mm.
    const Drucklage lage = DrucklageAusZentimetern(
        LiRandEdit->WertLesen(), ObRandEdit->WertLesen(), BreiteEdit->WertLesen(), HoeheEdit->WertLesen());
    const DruckErgebnis ergebnis = SeiteDrucken(Drucker(), lage, m_ausgabe);
    MeldForm->hide();
    if (!ergebnis.succeeded()) {
        Meldungsdialog(ergebnis.message, Meldungsart::Fehler);
        return;
    }
    done(QDialog::Accepted);
}

void TDruckForm::DrEinrBtnClick()
{
    QPrintDialog einrichten(&Drucker(), this);
    einrichten.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    einrichten.setWindowTitle(translated(Texts::PrinterSetUpCaption));
    // Printing to a file is what lets the user choose the PDF output that DruckerAngabenLesen
    // reports.
    einrichten.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's dialog names its button after printing; here it only takes the
    // printer and its settings, and "Drucken" of this dialog prints.
    if (auto* knoepfe = einrichten.findChild<QDialogButtonBox*>()) {
        // Both lookups may yield null, for instance with a native system dialog; the button then
        // keeps its own caption.
        if (QPushButton* ok = knoepfe->button(QDialogButtonBox::Ok))
            ok->setText(translated(Texts::OkButton));
    }
    // The result is not needed: the read-out is refreshed from whatever the printer holds
    // afterwards.
    einrichten.exec();
    DruckerInfoAnzeigen();
}

// Ticking the box adapts the height to the width; unticking it leaves both as they are.
void TDruckForm::SeitRatioClick()
{
    if (SeitRatio->isChecked())
        HoeheAusBreite();
}

// The field being written never has the focus, so its own change handler
// does nothing and the two handlers do not feed each other.
void TDruckForm::BreiteEditChange()
{
    if (SeitRatio->isChecked() && BreiteEdit->hasFocus())
        HoeheAusBreite();
}

void TDruckForm::HoeheEditChange()
{
    // The inverse of HoeheAusBreite: at a ratio of 1.6, typing a height of 10 cm sets the width to
    // 16 cm.
    if (SeitRatio->isChecked() && HoeheEdit->hasFocus())
        BreiteEdit->WertSetzen(HoeheEdit->WertLesen() * Seitenverhaeltnis);
}

void TDruckForm::HoeheAusBreite()
{
    // The divisor starts at 1.0, and FormActivate replaces it only with the quotient of two
    // positive sizes.
    HoeheEdit->WertSetzen(BreiteEdit->WertLesen() / Seitenverhaeltnis);
}

void TDruckForm::DruckerInfoAnzeigen()
{
    const DruckerAngaben angaben = DruckerAngabenLesen(Drucker());
    DruckerInfo->setText(DruckerInfoText(angaben.geraet, angaben.anschluss));
}

int DruckenAusfuehren(TDruckForm& dialog, const QImage& ausgabe)
{
    dialog.AusgabeSetzen(ausgabe);
    const int ergebnis = dialog.exec();
    // An empty picture has width 0, so a later activation without a new picture keeps the last
    // ratio.
    dialog.AusgabeSetzen(QImage());
    return ergebnis;
}

QString DruckerInfoText(const QString& geraet, const QString& anschluss)
{
    if (geraet.isEmpty())
        return translated(Texts::NoPrinter);
    if (anschluss.isEmpty())
        return geraet;
    // Both values go into one arg call, so a "%1" or "%2" within a device name is not replaced in
    // turn.
    return translated(Texts::PrinterAt).arg(geraet, anschluss);
}

DruckerAngaben DruckerAngabenLesen(const QPrinter& drucker)
{
    // Qt also falls back to PDF output when there is no printer, so the format alone does not
    // prove a destination; the file name decides.
    if (drucker.outputFormat() == QPrinter::PdfFormat) {
        if (drucker.outputFileName().isEmpty())
            return {};
        return { QStringLiteral("PDF"), drucker.outputFileName() };
    }
    // The location may be empty; DruckerInfoText then shows the name alone.
    return { drucker.printerName(), QPrinterInfo::printerInfo(drucker.printerName()).location() };
}

bool DruckerEingerichtet(const QPrinter& drucker)
{
    // Uses the same data as the read-out, so a printer counts as set up exactly when the read-out
    // names a device.
    return !DruckerAngabenLesen(drucker).geraet.isEmpty();
}
