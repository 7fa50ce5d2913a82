#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class TBitBtn2;
class TNumEditQ;

// The print dialog: margins from the paper's edges and size of the printed
// picture in centimetres, the option that keeps the picture's aspect ratio,
// and the printer in use. Every control carries its name as object name, so
// that the translation can find the captions.
class TDruckForm : public QDialog {
    Q_OBJECT
public:
    explicit TDruckForm(QWidget* parent = nullptr);
    ~TDruckForm() override;

    // Controls. The fields' values and the check box persist between
    // openings; the settings store saves and restores them.
    QFrame* Panel1 = nullptr;
    QGroupBox* PosGroupBox = nullptr;
    QLabel* LiRandLab = nullptr;
    TNumEditQ* LiRandEdit = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* ObRandLab = nullptr;
    TNumEditQ* ObRandEdit = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* BreiteLab = nullptr;
    TNumEditQ* BreiteEdit = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* HoeheLab = nullptr;
    TNumEditQ* HoeheEdit = nullptr;
    QLabel* Label10 = nullptr;
    QCheckBox* SeitRatio = nullptr;
    QGroupBox* DruckerGroupBox = nullptr;
    QLabel* DruckerInfo = nullptr;
    TBitBtn2* DruckBtn = nullptr;
    TBitBtn2* AbbrBtn = nullptr;
    TBitBtn2* DrEinrBtn = nullptr;

    // Width over height of what will be printed, taken at each activation.
    double Seitenverhaeltnis = 1.0;

    // The picture that "Drucken" prints; its size gives the aspect ratio.
    void AusgabeSetzen(const QImage& ausgabe);
    // The printer in use for the rest of the run, as the set-up dialog leaves it.
    QPrinter& Drucker();

    void FormActivate();
    // Prints the picture and closes the dialog with the result Accepted. A
    // missing printer or a failed job is reported and leaves the dialog open.
    void DruckBtnClick();
    void DrEinrBtnClick();
    void SeitRatioClick();
    void BreiteEditChange();
    void HoeheEditChange();
    void DruckerInfoAnzeigen();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void HoeheAusBreite();

    QImage m_ausgabe;
    std::unique_ptr<QPrinter> m_drucker;
};

// The print command of the palette: shows the dialog modally for the output
// picture, which its "Drucken" prints. Returns the dialog's result
// (QDialog::Accepted once the page went to the printer). The dialog lets go
// of the picture before it returns.
int DruckenAusfuehren(TDruckForm& dialog, const QImage& ausgabe);

// The printer read-out: "- Kein Drucker -" without a device name, the name
// alone without a port, otherwise the name, " an " and the port.
QString DruckerInfoText(const QString& geraet, const QString& anschluss);

// Device name and port of a printer: a CUPS queue's name and the location
// CUPS reports for it; a PDF file is the device "PDF" on the file's name.
// Without either both are empty.
struct DruckerAngaben {
    QString geraet;
    QString anschluss;
};
DruckerAngaben DruckerAngabenLesen(const QPrinter& drucker);

// Whether a job can go anywhere: to a CUPS queue, or into a PDF file.
bool DruckerEingerichtet(const QPrinter& drucker);
