// The page routines on a real PDF printer: the page rasterised again shows
// the picture where the margins and the size put it.
#include "app/MeldForm.h"
#include "controls/TBitBtn2.h"
#include "controls/TShadowLabel.h"
#include "output/DrucSpez.h"
#include "test_druck_support.h"

#include <QCheckBox>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Ties a printer border and a requested position to the place expected on the paper. lage and
// erwartet agree unless the border pushes the picture inwards or the paper's edge cuts it.
struct PdfCase {
    const char* name;
    // Margins of the PDF printer's page layout in mm, none for Qt's own (10 pt).
    std::optional<double> druckrandMm;
    // Left, top, width and height in 0.1 mm: { 20, 180, 1600, 1200 } asks for 160 by 120 mm, 2 mm
    // from the left and 18 mm from the top.
    Drucklage lage;
    QRect erwartet; // on the paper, 0.1 mm
    // False skips richtigHerum, whose sample points are fractions of the dark area and fit the
    // white block only when nothing is cut off.
    bool ganz = true; // the whole picture lies on the paper
};

// googletest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const PdfCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first three rows ask for the same place under different borders, so a border must not shift
// a picture that already lies inside it. A margin smaller than the border moves the picture to the
// border and keeps its size: 20 becomes 39, the width stays 1600. In the last row A4 leaves 2100 -
// 1500 = 600 across and 2970 - 2500 = 470 down.
const PdfCase pdfCases[] = {
    { "defaults_printable_area_at_the_paper_edge", 0.0, { 250, 180, 1600, 1700 }, { 250, 180, 1600, 1700 } },
    { "defaults_printable_area_from_4mm", 4.0, { 250, 180, 1600, 1700 }, { 250, 180, 1600, 1700 } },
    { "defaults_with_Qts_own_pdf_margins", std::nullopt, { 250, 180, 1600, 1700 }, { 250, 180, 1600, 1700 } },
    { "aspect_size_160_by_120", 4.0, { 250, 180, 1600, 1200 }, { 250, 180, 1600, 1200 } },
    // Qt holds page margins in whole points: 4 mm become 11 pt, 3.88 mm.
    { "left_margin_2mm_inside_a_4mm_border_prints_at_its_edge", 4.0, { 20, 180, 1600, 1200 },
        { 39, 180, 1600, 1200 } },
    { "both_margins_zero_inside_a_4mm_border", 4.0, { 0, 0, 500, 500 }, { 39, 39, 500, 500 } },
    { "distorted_as_entered", 0.0, { 100, 300, 500, 1500 }, { 100, 300, 500, 1500 } },
    { "beyond_the_paper_is_cut_off", 0.0, { 1500, 2500, 1600, 1700 }, { 1500, 2500, 600, 470 }, false },
};

class PdfPage : public ::testing::TestWithParam<PdfCase> { };

TEST_P(PdfPage, PicturePrintedAtItsMarginsAndSize)
{
    const PdfCase& c = GetParam();
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pdf = ordner.filePath(QStringLiteral("seite.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    // Margins come after the format and the page size, since Qt checks them against the page.
    // Without a value the layout is left as Qt set it up.
    if (c.druckrandMm) {
        const double rand = *c.druckrandMm;
        ASSERT_TRUE(drucker.setPageMargins(QMarginsF(rand, rand, rand, rand), QPageLayout::Millimeter));
    }

    const DruckErgebnis ergebnis = SeiteDrucken(drucker, c.lage, druckbild(1600, 1200));
    ASSERT_TRUE(ergebnis.succeeded()) << ergebnis.message.toStdString();

    const QImage seite = pdfSeiteRastern(pdf);
    ASSERT_FALSE(seite.isNull());
    istA4(seite);
    const double abweichung = lageVergleichen(seite, c.erwartet);
    // In the cut case the white block starts 200 across and about 212 down, so the sample at a
    // quarter of the visible 600 by 470, (150, 117), would hit dark ground.
    if (c.ganz)
        richtigHerum(seite);
    RecordProperty("deviation_mm", std::to_string(abweichung));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Druck, PdfPage, ::testing::ValuesIn(pdfCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every pixel of knownPicture differs from its neighbours: a JPEG of it would
// be off almost everywhere, by many levels at its sharpest edges.
TEST(PdfPage, ThePageHoldsThePicturePixelForPixel)
{
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("seite.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    // 320 by 200 pixels go onto 160 by 100 mm. The picture must still be stored at its own size,
    // so resampling on the way into the PDF would fail the size check below.
    const QImage bild = knownPicture(320, 200);

    ASSERT_TRUE(SeiteDrucken(drucker, { 250, 180, 1600, 1000 }, bild).succeeded());

    const std::vector<QImage> bilder = pdfBilder(pdf);
    ASSERT_EQ(bilder.size(), 1u);
    // RGB32 makes every pixel opaque, so the comparison of whole QRgb values below depends on the
    // colours and not on an alpha channel from the PNG.
    const QImage gedruckt = bilder[0].convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(gedruckt.size(), bild.size());
    int abweichend = 0, groesste = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb a = bild.pixel(x, y), b = gedruckt.pixel(x, y);
            abweichend += a != b;
            groesste = std::max({ groesste, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)) });
        }
    }
    EXPECT_EQ(abweichend, 0) << "pixels off by up to " << groesste << " levels";
}

TEST(PdfPage, AZeroWidthPrintsNothing)
{
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("leer.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);

    // A width of 0 counts as success, not as an error: the job runs and leaves a page that can be
    // rasterised but has no dark pixel.
    ASSERT_TRUE(SeiteDrucken(drucker, { 250, 180, 0, 1700 }, druckbild(160, 120)).succeeded());

    const QImage seite = pdfSeiteRastern(pdf);
    ASSERT_FALSE(seite.isNull());
    EXPECT_TRUE(dunkleFlaeche(seite).isEmpty());
}

TEST(PdfPage, AJobThatCannotStartIsReported)
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the output file cannot be opened and the failure comes at the
    // start of the job, before anything is drawn.
    drucker.setOutputFileName(QStringLiteral("/nonexistent-folder/seite.pdf"));

    const DruckErgebnis ergebnis = SeiteDrucken(drucker, { 250, 180, 1600, 1700 }, druckbild(160, 120));

    EXPECT_EQ(ergebnis.message, QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
}

} // namespace

namespace {

// The dialog's "Drucken" through to the page: fields, aspect option, notice
// window and printer together.
struct DialogCase {
    const char* name;
    // With the aspect kept the height follows from the width: 1600 * 1200 / 1600 = 1200. Without
    // it the dialog's own 1700 stays and the picture is distorted.
    bool seitRatio;
    QRect erwartet; // on the paper, 0.1 mm
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

const DialogCase dialogCases[] = {
    { "defaults_with_aspect_for_1600_by_1200_print_160_by_120", true, { 250, 180, 1600, 1200 } },
    { "defaults_without_aspect_print_160_by_170_distorted", false, { 250, 180, 1600, 1700 } },
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one from the fixture.
class DialogDruck : public DruckDialog, public ::testing::WithParamInterface<DialogCase> { };

TEST_P(DialogDruck, DruckenPrintsThePictureWhereTheFieldsSay)
{
    const DialogCase& c = GetParam();
    // Must come before the click: SetUp leaves the printer without an output file, and Drucken
    // would then end in an error message.
    inPdfDrucken();
    DruckForm->SeitRatio->setChecked(c.seitRatio);
    oeffnen(druckbild(1600, 1200));

    QTest::mouseClick(DruckForm->DruckBtn, Qt::LeftButton);

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(DruckForm->result(), QDialog::Accepted);
    EXPECT_FALSE(DruckForm->isVisible());
    // The caption outlives the notice window, so it proves that the notice was shown although the
    // window is hidden again by now.
    EXPECT_EQ(MeldForm->InfoLab->Caption(), QStringLiteral("Ausdruck wird vorbereitet.||Bitte warten."));
    EXPECT_FALSE(MeldForm->isVisible());
    const QImage seite = pdfSeiteRastern(pdf);
    ASSERT_FALSE(seite.isNull());
    istA4(seite);
    RecordProperty("deviation_mm", std::to_string(lageVergleichen(seite, c.erwartet)));
    richtigHerum(seite);
}

INSTANTIATE_TEST_SUITE_P(Druck, DialogDruck, ::testing::ValuesIn(dialogCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DruckDialog, ThePrintCommandRunsTheDialogModallyAndPrintsOnDrucken)
{
    inPdfDrucken();
    // Set up before DruckenAusfuehren, which blocks until the dialog ends; the step then runs from
    // the dialog's own event loop. nullptr excludes no window.
    wennModal(nullptr, [](QWidget* modal) {
        ASSERT_EQ(modal, DruckForm);
        DruckForm->DruckBtn->click();
    });

    const int ergebnis = DruckenAusfuehren(*DruckForm, druckbild(400, 100));

    EXPECT_EQ(ergebnis, QDialog::Accepted);
    const QImage seite = pdfSeiteRastern(pdf);
    ASSERT_FALSE(seite.isNull());
    // The 400 by 100 picture keeps its proportions at the default width: 1600 * 100 / 400 = 400.
    lageVergleichen(seite, { 250, 180, 1600, 400 });
}

TEST_F(DruckDialog, AbbrechenAndEscapeCloseWithoutPrinting)
{
    struct Case {
        const char* name;
        std::function<void()> schliessen;
    };
    const Case cases[] = {
        { "Abbrechen", [] { QTest::mouseClick(DruckForm->AbbrBtn, Qt::LeftButton); } },
        { "Esc", [] { QTest::keyClick(DruckForm, Qt::Key_Escape); } },
    };
    // A working output file is set so that a print started by mistake would leave a PDF behind,
    // which the check for the file would find.
    inPdfDrucken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wennModal(nullptr, [&c](QWidget*) { c.schliessen(); });

        const int ergebnis = DruckenAusfuehren(*DruckForm, druckbild(400, 100));

        EXPECT_EQ(ergebnis, 2); // Cancel
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(DruckDialog, WithoutAPrinterDruckenSaysSoAndTheDialogStaysOpen)
{
    // Nothing is set up here on purpose: SetUp has left the printer with no queue and no file
    // name, which the dialog treats as no printer.
    oeffnen(druckbild(400, 100));

    QTest::mouseClick(DruckForm->DruckBtn, Qt::LeftButton);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Es ist kein Drucker eingerichtet.")));
    EXPECT_TRUE(DruckForm->isVisible());
    EXPECT_FALSE(MeldForm->isVisible());
    EXPECT_EQ(MeldForm->InfoLab->Caption(), QString()); // the notice was never shown
}

TEST_F(DruckDialog, AJobThatCannotStartIsReportedAndTheDialogStaysOpen)
{
    // Only the file name changes; the PDF format is still the one from SetUp. A printer is thus
    // set up, and the failure comes from the job itself.
    DruckForm->Drucker().setOutputFileName(QStringLiteral("/nonexistent-folder/seite.pdf"));
    oeffnen(druckbild(400, 100));

    QTest::mouseClick(DruckForm->DruckBtn, Qt::LeftButton);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_TRUE(DruckForm->isVisible());
    EXPECT_FALSE(MeldForm->isVisible());
}

} // namespace
