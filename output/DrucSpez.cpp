#include "output/DrucSpez.h"

#include "app/Allgemein.h"
#include "app/ProgramTexts.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPrinter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Tenths of a millimetre in an inch.
constexpr double zehntelmmProZoll = 254.0;
// 1 km in centimetres.
constexpr double groessterWertCm = 100000.0;

int zehntelmm(double zentimeter)
{
    return nearest(100.0 * std::clamp(zentimeter, -groessterWertCm, groessterWertCm));
}

} // namespace

DruckerGeometrie DruckerGeometrieLesen(const QPrinter& drucker)
{
    // The painter's origin is the top left of the page rectangle, which lies
    // within the paper by the page layout's margins.
    const QPointF versatz = drucker.pageRect(QPrinter::DevicePixel).topLeft()
        - drucker.paperRect(QPrinter::DevicePixel).topLeft();
    return { drucker.logicalDpiX(), drucker.logicalDpiY(), int(std::lround(versatz.x())),
        int(std::lround(versatz.y())) };
}

QTransform DruckerMassstab(const DruckerGeometrie& geometrie)
{
    return QTransform::fromScale(geometrie.dpiX / zehntelmmProZoll, geometrie.dpiY / zehntelmmProZoll);
}

void DruckerMassstabSetzen(QPainter& leinwand, const QPrinter& drucker)
{
    leinwand.setWorldTransform(DruckerMassstab(DruckerGeometrieLesen(drucker)));
}

void DruckerRandKorrigieren(const DruckerGeometrie& geometrie, int& links, int& oben)
{
    const double fx = zehntelmmProZoll / geometrie.dpiX;
    const double fy = zehntelmmProZoll / geometrie.dpiY;
    links = MaxWert(0, links - nearest(fx * geometrie.offsetX));
    oben = MaxWert(0, oben - nearest(fy * geometrie.offsetY));
}

void DruckerRandKorrigieren(const QPrinter& drucker, int& links, int& oben)
{
    DruckerRandKorrigieren(DruckerGeometrieLesen(drucker), links, oben);
}

void BitmapDrucken(QPainter& leinwand, const gdi::Rect& rechteck, const QImage& bild)
{
    // The page carries the picture's own pixels: a PDF would otherwise hold it
    // as a JPEG, with halos around every sharp edge such as printed text.
    leinwand.setRenderHint(QPainter::LosslessImageRendering);
    leinwand.drawImage(
        QRectF(rechteck.Left, rechteck.Top, rechteck.width(), rechteck.height()), bild, QRectF(bild.rect()));
}

Drucklage DrucklageAusZentimetern(double links, double oben, double breite, double hoehe)
{
    return { zehntelmm(links), zehntelmm(oben), zehntelmm(breite), zehntelmm(hoehe) };
}

DruckErgebnis SeiteDrucken(QPrinter& drucker, const Drucklage& lage, const QImage& bild)
{
    drucker.setDocName(QString());
    QPainter leinwand;
    if (!leinwand.begin(&drucker))
        return { translated(Texts::PrintNotStarted) };
    DruckerMassstabSetzen(leinwand, drucker);
    int links = lage.links;
    int oben = lage.oben;
    DruckerRandKorrigieren(drucker, links, oben);
    BitmapDrucken(leinwand, { links, oben, links + lage.breite, oben + lage.hoehe }, bild);
    if (!leinwand.end())
        return { translated(Texts::PrintNotHandedOver) };
    return {};
}
