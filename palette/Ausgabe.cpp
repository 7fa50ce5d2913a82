// The output picture: printing it, saving it to a file and copying it to the clipboard.
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "output/BildSpeichern.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"
#include "surface/ViewGeometry.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

void TToolForm::AusgabeErstellen()
{
    // The pointer feedback is inverted into the picture: it comes off for the
    // copy and goes on again unchanged, with nothing repainted in between.
    ScreenForm->RueckmeldungUmschalten();
    const gdi::Bitmap& bild = ScreenForm->Zeichenbitmap;
    if (!BereichGueltig(Bereich)) {
        AusgabeBmp = bild;
    } else {
        AusgabeBmp.setSize(Bereich.width(), Bereich.height());
        gdi::Canvas(AusgabeBmp).BitBlt(0, 0, Bereich.width(), Bereich.height(), bild, Bereich.Left, Bereich.Top);
    }
    ScreenForm->RueckmeldungUmschalten();
}

void TToolForm::DruckBtnClick()
{
    AusgabeErstellen();
    DruckenAusfuehren(*DruckForm, AusgabeBmp.image());
}

void TToolForm::ClipBtnClick()
{
    AusgabeErstellen();
    QGuiApplication::clipboard()->setImage(AusgabeBmp.image());
}

QFileDialog* TToolForm::SaveBMP()
{
    if (!m_saveBmp) {
        // Lives as long as the palette, so the last name is offered again.
        m_saveBmp = new QFileDialog(this, QStringLiteral("Bildschirminhalt speichern"));
        m_saveBmp->setObjectName(QStringLiteral("SaveBMP"));
        m_saveBmp->setAcceptMode(QFileDialog::AcceptSave);
        m_saveBmp->setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg)"),
                                   QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("Alle Dateien (*.*)")});
        m_saveBmp->setDefaultSuffix(QStringLiteral("jpg"));
    }
    return m_saveBmp;
}

void TToolForm::SaveBtnClick()
{
    QFileDialog* dialog = SaveBMP();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    DateiSpeichern(dialog->selectedFiles().constFirst());
}

void TToolForm::DateiSpeichern(const QString& dateiname)
{
    if (!imageFileFormat(dateiname)) {
        Meldungsdialog(invalidExtensionMessage(), Meldungsart::Fehler);
        return;
    }
    AusgabeErstellen();
    const SaveResult ergebnis = BildSpeichern(AusgabeBmp.image(), dateiname);
    if (!ergebnis.succeeded())
        Meldungsdialog(ergebnis.message, Meldungsart::Fehler);
}
