/*
 * Builds a fixed-size modal dialog in code and moves values between its controls and the
 * ProgramSettings object it holds by reference. The constructor only lays out the controls. Their
 * real states arrive when the window is activated, since event() then calls FormActivate().
 * Bearbeiten() runs the dialog and lets Uebernehmen() write the states back only on the OK result,
 * so the referenced settings must outlive the dialog.
 */
#include "settings/EinstellungenForm.h"

#include "controls/Accessibility.h"
#include "controls/TBitBtn2.h"
#include "settings/ProgramSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// Equal to QDialog::Accepted. The cancel value 2 differs from it and from QDialog::Rejected, which
// is 0, so comparing with 1 is enough to recognise OK.
constexpr int OkErgebnis = 1;
constexpr int AbbrechenErgebnis = 2;

// The new control belongs to its parent, which deletes it, and the geometry counts from the
// parent's corner: AutoCloseCheck at 24, 52 in a box at 16, 172 appears at 40, 224 in the dialog.
template <typename Steuerelement>
Steuerelement* steuerelement(
    QWidget* parent, const char* name, const QString& caption, const QRect& geometrie)
{
    auto* element = new Steuerelement(caption, parent);
    element->setObjectName(QLatin1String(name));
    element->setGeometry(geometrie);
    return element;
}

// An exclusive radio button cannot be unchecked by itself; with a mode
// other than 1 or 2 neither button may show as selected.
void auswahlSetzen(QRadioButton* radio, bool gewaehlt)
{
    // While exclusivity is on, Qt ignores unchecking the group's selected button, so it is lifted
    // for this one call and then restored for the user's clicks.
    radio->setAutoExclusive(false);
    radio->setChecked(gewaehlt);
    radio->setAutoExclusive(true);
}

} // namespace

TEinstellungenForm::TEinstellungenForm(ProgramSettings& settings, QWidget* parent)
    // It opens from the info box, which stays on top: it must come up above it.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("EinstellungenForm"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFixedSize(456, 319);
    // Must come before the buttons are made, as they are handed font() below.
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette schwarz = palette();
    for (QPalette::ColorRole rolle : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        schwarz.setColor(rolle, Qt::black);
    setPalette(schwarz);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(0, 0, 456, 272);

    GroupBox1 = steuerelement<QGroupBox>(
        Panel1, "GroupBox1", QStringLiteral(" Mauszeiger auf Zeichenfläche "), { 16, 12, 425, 61 });
    RadioMauszeiger1 = steuerelement<QRadioButton>(
        GroupBox1, "RadioMauszeiger1", QStringLiteral(" &normal "), { 24, 26, 113, 17 });
    RadioMauszeiger2 = steuerelement<QRadioButton>(GroupBox1, "RadioMauszeiger2",
        QStringLiteral(" a&usblenden (nur Werkzeugsymbol)"), { 152, 26, 257, 17 });
    // Only a starting state: the first activation replaces it with the stored mode.
    RadioMauszeiger1->setChecked(true);

    GroupBox3
        = steuerelement<QGroupBox>(Panel1, "GroupBox3", QStringLiteral(" Zoomansicht "), { 16, 92, 425, 61 });
    MausradZoomCheck = steuerelement<QCheckBox>(GroupBox3, "MausradZoomCheck",
        QStringLiteral(" &Mausrad zum hinein- und herauszoomen verwenden"), { 24, 28, 385, 17 });
    MausradZoomCheck->setChecked(true);

    GroupBox2 = steuerelement<QGroupBox>(
        Panel1, "GroupBox2", QStringLiteral(" Programmstart und -ende "), { 16, 172, 425, 85 });
    AutoOpenCheck = steuerelement<QCheckBox>(GroupBox2, "AutoOpenCheck",
        QStringLiteral(" &Zeichenfunktionen sofort bei Programmstart öffnen "), { 24, 28, 385, 17 });
    AutoCloseCheck = steuerelement<QCheckBox>(GroupBox2, "AutoCloseCheck",
        QStringLiteral(" Mit Klick auf 'Fertig' [F9] gesamtes &Programm beenden "), { 24, 52, 385, 17 });

    OkBtn = dialogButton(this, "OkBtn", QStringLiteral("&OK"), { 239, 279, 97, 25 }, font());
    OkBtn->setDefault(true);
    OkBtn->setModalResult(OkErgebnis);
    AbbrBtn = dialogButton(this, "AbbrBtn", QStringLiteral("&Abbrechen"), { 343, 279, 97, 25 }, font());
    AbbrBtn->setCancel(true);
    AbbrBtn->setModalResult(AbbrechenErgebnis);
    nameAfterCaptions(*this);
}

bool TEinstellungenForm::event(QEvent* event)
{
    // The base class handles the event first and its answer is returned unchanged; filling the
    // controls is an addition.
    const bool erledigt = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return erledigt;
}

void TEinstellungenForm::FormActivate()
{
    auswahlSetzen(RadioMauszeiger1, m_settings.MauszeigerMode == PointerMode::Normal);
    auswahlSetzen(RadioMauszeiger2, m_settings.MauszeigerMode == PointerMode::Hidden);
    AutoOpenCheck->setChecked(m_settings.AutoOpen);
    AutoCloseCheck->setChecked(m_settings.AutoClose);
    MausradZoomCheck->setChecked(m_settings.MausradZoom);
}

int TEinstellungenForm::Bearbeiten()
{
    const int ergebnis = exec();
    if (ergebnis == OkErgebnis)
        Uebernehmen();
    return ergebnis;
}

void TEinstellungenForm::Uebernehmen()
{
    // With neither button selected, as after a stored mode of 3, OK stores Normal.
    m_settings.MauszeigerMode = RadioMauszeiger2->isChecked() ? PointerMode::Hidden : PointerMode::Normal;
    // Emitted after the mode is stored, so a directly connected slot reads the new one, but still
    // finds the old values of the three settings below.
    emit pointerModeChanged();
    m_settings.AutoOpen = AutoOpenCheck->isChecked();
    m_settings.AutoClose = AutoCloseCheck->isChecked();
    m_settings.MausradZoom = MausradZoomCheck->isChecked();
}
