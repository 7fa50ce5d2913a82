// The output picture: printing it, saving it to a file and copying it to the clipboard.
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "output/BildSpeichern.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {

// The user's pictures folder (XDG_PICTURES_DIR); the home folder while that does not exist.
QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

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
    DruckenAusfuehren(*DruckForm, drawing.AusgabeBmp.toImage());
}

void TToolForm::ClipBtnClick()
{
    AusgabeErstellen();
    QGuiApplication::clipboard()->setImage(drawing.AusgabeBmp.toImage());
}

QFileDialog* TToolForm::SaveBMP()
{
    if (!m_saveBmp) {
        // Lives as long as the palette, so the last name is offered again.
        m_saveBmp = new QFileDialog(this, QStringLiteral("Bildschirminhalt speichern"));
        // Qt's own dialog on every desktop, in the program's language; set
        // before anything else, as the dialog's widgets come from it.
        m_saveBmp->setOption(QFileDialog::DontUseNativeDialog);
        m_saveBmp->setObjectName(QStringLiteral("SaveBMP"));
        m_saveBmp->setAcceptMode(QFileDialog::AcceptSave);
        m_saveBmp->setNameFilters({ QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg)"),
            QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("Alle Dateien (*.*)") });
        m_saveBmp->setDefaultSuffix(QStringLiteral("jpg"));
    }
    return m_saveBmp;
}

void TToolForm::SaveBtnClick()
{
    QFileDialog* dialog = SaveBMP();
    if (!m_saveNameChosen)
        dialog->setDirectory(picturesFolder());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    m_saveNameChosen = true;
    saveToFile(dialog->selectedFiles().constFirst());
}

void TToolForm::saveToFile(const QString& fileName)
{
    if (!imageFileFormat(fileName)) {
        Meldungsdialog(invalidExtensionMessage(), Meldungsart::Fehler);
        return;
    }
    AusgabeErstellen();
    const SaveResult result = BildSpeichern(drawing.AusgabeBmp.toImage(), fileName);
    if (!result.succeeded())
        Meldungsdialog(result.message, Meldungsart::Fehler);
}
