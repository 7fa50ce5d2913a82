/*
 * Checks the picture the program hands out, as the output bitmap, on the clipboard and in a file,
 * against the same area cut from Zeichenbitmap. The fixture starts a drawing pass before each test
 * and takes the pointer feedback off, because that feedback is drawn into Zeichenbitmap itself and
 * would spoil the expected picture. Tests choose the area by writing drawing.Bereich directly, and
 * failed saves show up in the fixture's list of messages.
 */
#include "FormFixture.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

class Output : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        showPalette();
        ToolForm->StartFertigBtnClick();
        ToolForm->ZeigerAusblenden();
    }

    gdi::Bitmap areaOfPicture(const gdi::Rect& r)
    {
        return gdi::Bitmap::fromImage(
            ScreenForm->Zeichenbitmap.image().copy(r.Left, r.Top, r.width(), r.height()));
    }
};

TEST_F(Output, TheOutputIsTheWholePictureOrExactlyTheSelectedArea)
{
    ToolForm->AusgabeErstellen();
    EXPECT_EQ(ToolForm->drawing.AusgabeBmp, ScreenForm->Zeichenbitmap);

    // Right and bottom are exclusive, so the area is 31 - 10 = 21 pixels wide and high.
    ToolForm->drawing.Bereich = { 10, 10, 31, 31 };
    ToolForm->AusgabeErstellen();
    EXPECT_EQ(ToolForm->drawing.AusgabeBmp.width(), 21);
    EXPECT_EQ(ToolForm->drawing.AusgabeBmp.height(), 21);
    EXPECT_EQ(ToolForm->drawing.AusgabeBmp, areaOfPicture({ 10, 10, 31, 31 }));

    ToolForm->drawing.Bereich = { 0, 5, 1, 9 }; // only the column x = 0 counts as no area
    ToolForm->AusgabeErstellen();
    EXPECT_EQ(ToolForm->drawing.AusgabeBmp, ScreenForm->Zeichenbitmap);
}

TEST_F(Output, TheClipboardGetsTheAreaAtItsPixelSize)
{
    ToolForm->drawing.Bereich = { 20, 30, 60, 45 };
    ToolForm->ClipBtnClick();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.size(), QSize(40, 15));
    EXPECT_EQ(gdi::Bitmap::fromImage(copied), areaOfPicture({ 20, 30, 60, 45 }));
}

TEST_F(Output, SavingWritesTheAreaAndRefusesOtherExtensions)
{
    QTemporaryDir folder;
    ToolForm->drawing.Bereich = { 10, 10, 31, 31 };
    // The upper-case extension shows that the check of the file name ignores case.
    const QString png = folder.filePath(QStringLiteral("bild.PNG"));
    ToolForm->saveToFile(png);
    EXPECT_TRUE(messages.empty());
    QImage written(png);
    EXPECT_EQ(gdi::Bitmap::fromImage(written), areaOfPicture({ 10, 10, 31, 31 }));

    const QString jpeg = folder.filePath(QStringLiteral("bild.jpeg"));
    ToolForm->saveToFile(jpeg);
    // This has to be fatal, because the lines below read messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Speichern fehlgeschlagen wegen ungültiger Dateinamenserweiterung.");
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_FALSE(QFile::exists(jpeg));
}

TEST_F(Output, AFailedSaveIsReportedAndTheProgramGoesOn)
{
    QTemporaryDir folder;
    // A plain file takes the name that the path below needs as a folder. The extension is
    // acceptable, so the save gets past that check and fails only when the file is written.
    QFile blocker(folder.filePath(QStringLiteral("kein-ordner")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ToolForm->saveToFile(folder.filePath(QStringLiteral("kein-ordner/bild.png")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(ScreenForm->Zeichenbitmap, ToolForm->drawing.OrigBmp) << "the picture is unchanged";
}

TEST_F(Output, TheSaveDialogIsSetUpAsTheProgramOffersIt)
{
    QFileDialog* dialog = ToolForm->SaveBMP();
    EXPECT_EQ(dialog->windowTitle(), "Bildschirminhalt speichern");
    EXPECT_EQ(dialog->nameFilters(),
        (QStringList { "PNG (*.png)", "JPEG (*.jpg)", "Bitmap (*.bmp)", "Alle Dateien (*.*)" }));
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // This compares pointers: the second call has to return the very same dialog object.
    EXPECT_EQ(ToolForm->SaveBMP(), dialog) << "one dialog for the whole run, offering the last name again";
}

} // namespace
