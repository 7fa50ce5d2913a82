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
    m_surface->readPicture([this](const gdi::Bitmap& picture) {
        const gdi::Rect& area = drawing.Bereich;
        if (!BereichGueltig(area)) {
            drawing.AusgabeBmp = picture;
        } else {
            drawing.AusgabeBmp.setSize(area.width(), area.height());
            gdi::Canvas(drawing.AusgabeBmp)
                .BitBlt(0, 0, area.width(), area.height(), picture, area.Left, area.Top);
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
    saveToFile(dialog->selectedFiles().constFirst());
}

void TToolForm::saveToFile(const QString& fileName)
{
    if (!imageFileFormat(fileName)) {
        Meldungsdialog(invalidExtensionMessage(), Meldungsart::Fehler);
        return;
    }
    AusgabeErstellen();
    const SaveResult result = BildSpeichern(drawing.AusgabeBmp.image(), fileName);
    if (!result.succeeded())
        Meldungsdialog(result.message, Meldungsart::Fehler);
}
