// The output picture: printing it, saving it to a file and copying it to the clipboard.
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "output/BildSpeichern.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

void TToolForm::AusgabeErstellen()
{
    // The output leaves the pointer feedback out.
    m_surface->readPicture([this](const gdi::Bitmap& bild) {
        const gdi::Rect& bereich = drawing.Bereich;
        if (!BereichGueltig(bereich)) {
            drawing.AusgabeBmp = bild;
        } else {
            drawing.AusgabeBmp.setSize(bereich.width(), bereich.height());
            gdi::Canvas(drawing.AusgabeBmp)
                .BitBlt(0, 0, bereich.width(), bereich.height(), bild, bereich.Left, bereich.Top);
        }
    });
}

void TToolForm::DruckBtnClick()
{
    AusgabeErstellen();
    DruckenAusfuehren(*DruckForm, drawing.AusgabeBmp.image());
}

void TToolForm::ClipBtnClick()
{
    AusgabeErstellen();
    QGuiApplication::clipboard()->setImage(drawing.AusgabeBmp.image());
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
    const SaveResult ergebnis = BildSpeichern(drawing.AusgabeBmp.image(), dateiname);
    if (!ergebnis.succeeded())
        Meldungsdialog(ergebnis.message, Meldungsart::Fehler);
}
