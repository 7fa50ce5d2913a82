#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QRadioButton;
class TBitBtn2;
struct ProgramSettings;

// The settings dialog, shown modally from the info box: the pointer over the
// picture, the wheel zoom and the automatic start and end. It edits the
// program's settings in memory and keeps no state of its own.
class TEinstellungenForm : public QDialog {
    Q_OBJECT
public:
    explicit TEinstellungenForm(ProgramSettings& settings, QWidget* parent = nullptr);

    // Controls.
    QFrame* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioMauszeiger1 = nullptr;
    QRadioButton* RadioMauszeiger2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* MausradZoomCheck = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* AutoOpenCheck = nullptr;
    QCheckBox* AutoCloseCheck = nullptr;
    TBitBtn2* OkBtn = nullptr;
    TBitBtn2* AbbrBtn = nullptr;

    // Fills the controls from the settings. Runs whenever the
    // dialog becomes the active window, so returning to it from another
    // window drops changes not yet taken over.
    void FormActivate();
    // Shows the dialog modally; after OK the settings take the
    // controls' states and the surface's pointer follows at once. Any other
    // ending (Abbrechen, Esc, the close box) changes nothing. Returns the
    // dialog's result, 1 for OK.
    int Bearbeiten();

signals:
    // The pointer mode was taken over: the surface's pointer follows.
    void pointerModeChanged();

protected:
    bool event(QEvent* event) override;

private:
    void Uebernehmen();
    ProgramSettings& m_settings;
};
