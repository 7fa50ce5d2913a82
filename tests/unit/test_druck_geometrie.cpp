// Page geometry in numbers: margins from the paper's edges against printers
// whose printable area starts 4 mm in, the scale from 0.1 mm to device
// pixels, the centimetre fields in 0.1 mm and the printer read-out.
#include "output/DrucSpez.h"
#include "output/DruckForm.h"

#include <QPrinter>
#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// A printer whose printable area starts 4 mm from the left and top edges, at
// a resolution where 4 mm is a whole number of pixels, and at common ones
// where it is the nearest pixel.
const DruckerGeometrie rand4mmBei254dpi { 254, 254, 40, 40 };
const DruckerGeometrie rand4mmBei600dpi { 600, 600, 94, 94 }; // 3.98 mm
const DruckerGeometrie rand4mmBei300x600dpi { 300, 600, 47, 94 }; // 3.98 mm each way
const DruckerGeometrie ohneRand { 1200, 1200, 0, 0 };

struct MarginCase {
    const char* name;
    DruckerGeometrie geometrie;
    int links, oben;
    int erwartetLinks, erwartetOben;
};

void PrintTo(const MarginCase& c, std::ostream* os)
{
    *os << c.name;
}

const MarginCase marginCases[] = {
    { "defaults_lose_the_4mm_border", rand4mmBei254dpi, 250, 180, 210, 140 },
    { "defaults_at_600dpi_lose_94_pixels_as_40_tenths", rand4mmBei600dpi, 250, 180, 210, 140 },
    { "each_axis_has_its_own_resolution", rand4mmBei300x600dpi, 250, 180, 210, 140 },
    { "left_margin_2mm_lies_inside_the_border_and_becomes_0", rand4mmBei254dpi, 20, 180, 0, 140 },
    { "margin_exactly_the_border_becomes_0", rand4mmBei254dpi, 40, 40, 0, 0 },
    { "margin_just_beyond_the_border_keeps_the_rest", rand4mmBei254dpi, 41, 45, 1, 5 },
    { "negative_margins_become_0", rand4mmBei254dpi, -100, -1, 0, 0 },
    { "no_border_keeps_the_margins", ohneRand, 250, 180, 250, 180 },
};

class RandKorrigieren : public ::testing::TestWithParam<MarginCase> { };

TEST_P(RandKorrigieren, MarginsFromThePaperEdgeBecomeMarginsFromThePrintableArea)
{
    const MarginCase& c = GetParam();
    int links = c.links;
    int oben = c.oben;

    DruckerRandKorrigieren(c.geometrie, links, oben);

    EXPECT_EQ(links, c.erwartetLinks);
    EXPECT_EQ(oben, c.erwartetOben);
}

INSTANTIATE_TEST_SUITE_P(Druck, RandKorrigieren, ::testing::ValuesIn(marginCases),
    [](const auto& info) { return std::string(info.param.name); });

// Where the picture lands on the paper, in 0.1 mm: the margins corrected,
// scaled to device pixels, and moved by the printable area's offset, which
// is where the printer puts device pixel 0.
QRectF aufDemPapier(const DruckerGeometrie& g, const Drucklage& lage)
{
    int links = lage.links;
    int oben = lage.oben;
    DruckerRandKorrigieren(g, links, oben);
    const QRectF geraet = DruckerMassstab(g).mapRect(QRectF(links, oben, lage.breite, lage.hoehe));
    const QRectF papierPixel = geraet.translated(g.offsetX, g.offsetY);
    return { papierPixel.x() * 254.0 / g.dpiX, papierPixel.y() * 254.0 / g.dpiY,
        papierPixel.width() * 254.0 / g.dpiX, papierPixel.height() * 254.0 / g.dpiY };
}

struct PapierCase {
    const char* name;
    DruckerGeometrie geometrie;
    double liRandCm, obRandCm, breiteCm, hoeheCm;
    QRectF erwartet; // 0.1 mm from the paper's top left
};

void PrintTo(const PapierCase& c, std::ostream* os)
{
    *os << c.name;
}

const PapierCase papierCases[] = {
    { "defaults_start_25mm_left_18mm_down_160_by_170", rand4mmBei254dpi, 2.5, 1.8, 16.0, 17.0,
        { 250, 180, 1600, 1700 } },
    { "defaults_at_600dpi", rand4mmBei600dpi, 2.5, 1.8, 16.0, 17.0, { 250, 180, 1600, 1700 } },
    { "aspect_height_for_1600_by_1200_is_160_by_120", rand4mmBei254dpi, 2.5, 1.8, 16.0, 12.0,
        { 250, 180, 1600, 1200 } },
    { "left_margin_2mm_prints_at_the_printable_edge_4mm_in", rand4mmBei254dpi, 0.2, 1.8, 16.0, 12.0,
        { 40, 180, 1600, 1200 } },
    { "left_margin_2mm_at_300_by_600dpi", rand4mmBei300x600dpi, 0.2, 1.8, 16.0, 12.0,
        { 40, 180, 1600, 1200 } },
    { "distorted_size_as_entered", rand4mmBei600dpi, 1.0, 3.0, 5.0, 15.0, { 100, 300, 500, 1500 } },
    { "no_border", ohneRand, 2.5, 1.8, 16.0, 17.0, { 250, 180, 1600, 1700 } },
};

class PapierLage : public ::testing::TestWithParam<PapierCase> { };

// The printable area's offset is rounded to 0.1 mm before it is taken off,
// so the picture may land up to 0.05 mm off; the pixel grid adds less.
TEST_P(PapierLage, PictureLandsAtTheEnteredPlaceOnThePaper)
{
    const PapierCase& c = GetParam();
    const Drucklage lage = DrucklageAusZentimetern(c.liRandCm, c.obRandCm, c.breiteCm, c.hoeheCm);

    const QRectF papier = aufDemPapier(c.geometrie, lage);

    EXPECT_NEAR(papier.left(), c.erwartet.left(), 0.5);
    EXPECT_NEAR(papier.top(), c.erwartet.top(), 0.5);
    EXPECT_NEAR(papier.width(), c.erwartet.width(), 0.01);
    EXPECT_NEAR(papier.height(), c.erwartet.height(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Druck, PapierLage, ::testing::ValuesIn(papierCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DruckerMassstab, TenthsOfAMillimetreToDevicePixelsWithYDownwards)
{
    const QTransform massstab = DruckerMassstab({ 600, 300, 94, 47 });
    EXPECT_EQ(massstab.map(QPointF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(massstab.map(QPointF(254, 254)), QPointF(600, 300)); // one inch each way
    EXPECT_EQ(massstab.map(QPointF(-254, 508)), QPointF(-600, 600));
}

struct ZentimeterCase {
    const char* name;
    double links, oben, breite, hoehe;
    Drucklage erwartet;
};

void PrintTo(const ZentimeterCase& c, std::ostream* os)
{
    *os << c.name;
}

const ZentimeterCase zentimeterCases[] = {
    { "defaults_become_250_180_1600_1700", 2.5, 1.8, 16.0, 17.0, { 250, 180, 1600, 1700 } },
    { "a_fraction_of_a_tenth_rounds_to_the_nearest", 0.204, 0.296, 12.3449, 0.05, { 20, 30, 1234, 5 } },
    { "an_exact_half_goes_to_the_even_tenth", 0.125, 0.375, -0.125, 0.0, { 12, 38, -12, 0 } },
    { "beyond_1km_counts_as_1km", 1e9, -1e9, 1e300, 3.0, { 10000000, -10000000, 10000000, 300 } },
};

class Zentimeter : public ::testing::TestWithParam<ZentimeterCase> { };

TEST_P(Zentimeter, FieldValuesInTenthsOfAMillimetre)
{
    const ZentimeterCase& c = GetParam();
    EXPECT_EQ(DrucklageAusZentimetern(c.links, c.oben, c.breite, c.hoehe), c.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Druck, Zentimeter, ::testing::ValuesIn(zentimeterCases),
    [](const auto& info) { return std::string(info.param.name); });

struct InfoCase {
    const char* name;
    const char* geraet;
    const char* anschluss;
    const char* erwartet;
};

TEST(DruckerInfoText, NameAndPortAsTheReadOutShowsThem)
{
    const InfoCase cases[] = {
        { "name and port", "Laser", "LPT1:", "Laser an LPT1:" },
        { "no port: the name alone", "Laser", "", "Laser" },
        { "no name: no printer, whatever the port", "", "LPT1:", "- Kein Drucker -" },
        { "neither", "", "", "- Kein Drucker -" },
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DruckerInfoText(QString::fromUtf8(c.geraet), QString::fromUtf8(c.anschluss)),
            QString::fromUtf8(c.erwartet));
    }
}

TEST(DruckerAngaben, APdfFileIsADeviceAndAPdfPrinterWithoutFileIsNone)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("bild.pdf"));
    QPrinter drucker;
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString());
    EXPECT_TRUE(DruckerAngabenLesen(drucker).geraet.isEmpty());
    EXPECT_FALSE(DruckerEingerichtet(drucker));

    drucker.setOutputFileName(datei);
    const DruckerAngaben angaben = DruckerAngabenLesen(drucker);
    EXPECT_EQ(angaben.geraet, QStringLiteral("PDF"));
    EXPECT_EQ(angaben.anschluss, datei);
    EXPECT_TRUE(DruckerEingerichtet(drucker));
}

TEST(DruckerGeometrie, ReadFromThePrintersResolutionAndPageMargins)
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setResolution(600);
    ASSERT_TRUE(
        drucker.setPageMargins(QMarginsF(36, 72, 0, 0), QPageLayout::Point)); // half an inch, one inch

    const DruckerGeometrie g = DruckerGeometrieLesen(drucker);

    EXPECT_EQ(g.dpiX, 600);
    EXPECT_EQ(g.dpiY, 600);
    EXPECT_EQ(g.offsetX, 300);
    EXPECT_EQ(g.offsetY, 600);
}

} // namespace
