#pragma once

#include "gdi/Bitmap.h"

#include <QString>
#include <QTransform>

class QImage;
class QPainter;
class QPrinter;

// Page routines: a page laid out in tenths of a millimetre, measured from the
// paper's edges, whatever the printer's resolution.

// What the page routines need to know of a printer: its resolution in dots
// per inch and the distance, in device pixels, from the paper's left and top
// edges to the printable area, where a painter's origin lies.
struct DruckerGeometrie {
    int dpiX = 0;
    int dpiY = 0;
    int offsetX = 0;
    int offsetY = 0;
};

DruckerGeometrie DruckerGeometrieLesen(const QPrinter& drucker);

// Logical units of 0.1 mm to device pixels: x to the right, y downwards,
// (0, 0) at the top left of the printable area.
QTransform DruckerMassstab(const DruckerGeometrie& geometrie);
// Gives the painter, active on the printer, that coordinate system.
void DruckerMassstabSetzen(QPainter& leinwand, const QPrinter& drucker);

// Turns margins from the paper's edges into margins from the printable area,
// both in 0.1 mm. A margin inside the unprintable border becomes 0, so the
// picture starts at the printable area's edge.
void DruckerRandKorrigieren(const DruckerGeometrie& geometrie, int& links, int& oben);
void DruckerRandKorrigieren(const QPrinter& drucker, int& links, int& oben);

// Stretches the whole picture, its pixels unchanged by any lossy compression,
// onto the rectangle, in the painter's logical units, without keeping its
// aspect ratio. Nothing keeps the rectangle on the page; the printer cuts off
// what lies beyond its printable area.
void BitmapDrucken(QPainter& leinwand, const gdi::Rect& rechteck, const QImage& bild);

// Where and how large the picture is printed, in 0.1 mm, the margins measured
// from the paper's edges.
struct Drucklage {
    int links = 0;
    int oben = 0;
    int breite = 0;
    int hoehe = 0;
    bool operator==(const Drucklage&) const = default;
};

// The dialog's centimetre values in 0.1 mm: nearest(100 * value). Values
// beyond 1 km either way count as 1 km, which keeps the sums of margin and
// size within an int.
Drucklage DrucklageAusZentimetern(double links, double oben, double breite, double hoehe);

// The outcome of a print. An empty message means the page went to the
// printer; otherwise it is the text for the user's error box, in the
// program's language.
struct DruckErgebnis {
    QString message;

    bool succeeded() const
    {
        return message.isEmpty();
    }
};

// Prints the picture as one page of a job without a document name, at the
// given place: starts the job, sets the scale, corrects the margins, draws
// the picture and ends the job.
[[nodiscard]] DruckErgebnis SeiteDrucken(QPrinter& drucker, const Drucklage& lage, const QImage& bild);
