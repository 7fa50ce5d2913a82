#pragma once

#include "FormFixture.h"
#include "output/DruckForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// One pixel of a page rasterised at 254 dpi is 0.1 mm on the paper.
constexpr int rasterDpi = 254;

// Runs one of poppler's tools on a PDF; false, with the reason added to the
// test's failures, when it fails.
inline bool pdfWerkzeug(const QString& werkzeug, const QStringList& argumente, const QString& pdf)
{
    QProcess prozess;
    prozess.start(werkzeug, argumente);
    if (prozess.waitForFinished(60000) && prozess.exitStatus() == QProcess::NormalExit
        && prozess.exitCode() == 0)
        return true;
    ADD_FAILURE() << werkzeug.toStdString() << " failed on " << pdf.toStdString() << ": "
                  << prozess.readAllStandardError().toStdString() << prozess.errorString().toStdString();
    return false;
}

// Page 1 of a PDF as a grey picture at 254 dpi, made by pdftoppm. A null
// picture, with the reason added to the test's failures, when that fails.
inline QImage pdfSeiteRastern(const QString& pdf)
{
    const QString basis = pdf + QStringLiteral(".raster");
    if (!pdfWerkzeug(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(rasterDpi), QStringLiteral("-gray"),
                QStringLiteral("-singlefile"), pdf, basis },
            pdf))
        return {};
    QImage seite(basis + QStringLiteral(".pgm"));
    if (seite.isNull())
        ADD_FAILURE() << "pdftoppm wrote no readable page for " << pdf.toStdString();
    return seite.convertToFormat(QImage::Format_Grayscale8);
}

// The images of a PDF in their order, as pdfimages decodes them into PNG
// files: the samples the PDF stores, whatever the page does with them.
inline std::vector<QImage> pdfBilder(const QString& pdf)
{
    const QString basis = pdf + QStringLiteral(".bild");
    if (!pdfWerkzeug(QStringLiteral("pdfimages"), { QStringLiteral("-png"), pdf, basis }, pdf))
        return {};
    const QFileInfo datei(basis);
    std::vector<QImage> bilder;
    for (const QString& name :
        datei.dir().entryList({ datei.fileName() + QStringLiteral("-*.png") }, QDir::Files, QDir::Name))
        bilder.push_back(QImage(datei.dir().filePath(name)));
    return bilder;
}

inline bool dunkel(const QImage& seite, int x, int y)
{
    return qGray(seite.pixel(x, y)) < 128;
}

// The smallest rectangle (half-open, in 0.1 mm from the paper's top left)
// holding every dark pixel of the page; empty when there is none.
inline QRect dunkleFlaeche(const QImage& seite)
{
    int links = seite.width(), oben = seite.height(), rechts = 0, unten = 0;
    for (int y = 0; y < seite.height(); ++y) {
        const uchar* zeile = seite.constScanLine(y);
        for (int x = 0; x < seite.width(); ++x) {
            if (zeile[x] < 128) {
                links = std::min(links, x);
                rechts = std::max(rechts, x + 1);
                oben = std::min(oben, y);
                unten = std::max(unten, y + 1);
            }
        }
    }
    return rechts > links ? QRect(links, oben, rechts - links, unten - oben) : QRect();
}

// A dark picture with a white block in its top left quarter, so that a
// mirrored or turned print shows.
inline QImage druckbild(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(qRgb(0, 0, 0x40));
    QPainter maler(&bild);
    maler.fillRect(QRect(breite / 8, hoehe / 8, breite / 4, hoehe / 4), Qt::white);
    return bild;
}

// The picture's place on the page agrees with the expected rectangle (in
// 0.1 mm) within 0.5 mm at every edge. Returns the largest deviation of an
// edge in millimetres.
inline double lageVergleichen(const QImage& seite, const QRect& erwartet)
{
    const QRect gedruckt = dunkleFlaeche(seite);
    const int abweichungen[] = { gedruckt.x() - erwartet.x(), gedruckt.y() - erwartet.y(),
        gedruckt.x() + gedruckt.width() - (erwartet.x() + erwartet.width()),
        gedruckt.y() + gedruckt.height() - (erwartet.y() + erwartet.height()) };
    int groesste = 0;
    for (const int a : abweichungen)
        groesste = std::max(groesste, std::abs(a));
    EXPECT_LE(groesste, 5) << "printed (" << gedruckt.x() << ", " << gedruckt.y() << ") " << gedruckt.width()
                           << " x " << gedruckt.height() << ", expected (" << erwartet.x() << ", "
                           << erwartet.y() << ") " << erwartet.width() << " x " << erwartet.height()
                           << " in 0.1 mm";
    return groesste / 10.0;
}

// The white block of druckbild lies in the top left quarter of the printed
// picture, the dark ground in the bottom right one: not mirrored, not turned.
inline void richtigHerum(const QImage& seite)
{
    const QRect gedruckt = dunkleFlaeche(seite);
    ASSERT_FALSE(gedruckt.isEmpty());
    const QPoint block = gedruckt.topLeft() + QPoint(gedruckt.width() / 4, gedruckt.height() / 4);
    const QPoint gegenueber
        = gedruckt.topLeft() + QPoint(gedruckt.width() * 3 / 4, gedruckt.height() * 3 / 4);
    EXPECT_FALSE(dunkel(seite, block.x(), block.y())) << "the white block is not at the top left";
    EXPECT_TRUE(dunkel(seite, gegenueber.x(), gegenueber.y()));
}

// An A4 page at 254 dpi: 2100 x 2970 pixels, give or take the rounding of
// the page's size in points.
inline void istA4(const QImage& seite)
{
    EXPECT_NEAR(seite.width(), 2100, 1);
    EXPECT_NEAR(seite.height(), 2970, 1);
}

// Runs a step as soon as a modal window other than the one given is on top,
// from inside that window's own event loop; gives up after ten seconds.
inline void wennModal(QWidget* ausser, std::function<void(QWidget*)> schritt)
{
    auto* warten = new QTimer;
    auto versuche = std::make_shared<int>(0);
    QObject::connect(warten, &QTimer::timeout, [warten, ausser, schritt, versuche] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool da = modal != nullptr && modal != ausser;
        if (da || ++*versuche > 1000) {
            warten->stop();
            warten->deleteLater();
            if (da)
                schritt(modal);
            else
                ADD_FAILURE() << "no modal window appeared";
        }
    });
    warten->start(10);
}

// The six forms with the print dialog open, not modal, for a picture of a
// given size, and its printer in a known state.
class DruckDialog : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        ASSERT_TRUE(ordner.isValid());
        pdf = ordner.filePath(QStringLiteral("seite.pdf"));
        keinDrucker();
    }

    void TearDown() override
    {
        DruckForm->hide();
        FormFixture::TearDown();
    }

    // No queue and no file: whatever printers this machine has stay untouched.
    void keinDrucker()
    {
        DruckForm->Drucker().setOutputFormat(QPrinter::PdfFormat);
        DruckForm->Drucker().setOutputFileName(QString());
    }

    void inPdfDrucken()
    {
        DruckForm->Drucker().setOutputFormat(QPrinter::PdfFormat);
        DruckForm->Drucker().setOutputFileName(pdf);
        DruckForm->Drucker().setPageSize(QPageSize(QPageSize::A4));
        DruckForm->Drucker().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }

    // Shows the dialog for the picture and waits for its activation.
    void oeffnen(const QImage& bild)
    {
        DruckForm->AusgabeSetzen(bild);
        DruckForm->show();
        DruckForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(DruckForm));
    }

    void oeffnen(QSize groesse)
    {
        oeffnen(druckbild(groesse.width(), groesse.height()));
    }

    QTemporaryDir ordner;
    QString pdf;
};
