#pragma once

#include "gdi/Canvas.h"
#include "gdi/Image32.h"
#include "surface/ShiftState.h"

#include <QWidget>

class PictureView;
class QFrame;
class QLineEdit;

// The drawing surface: a borderless window over the primary screen that shows
// the frozen picture, on which every tool draws.
class TScreenForm : public QWidget {
    Q_OBJECT
public:
    explicit TScreenForm(QWidget* parent = nullptr);
    ~TScreenForm() override;

    // Controls.
    PictureView* Img1 = nullptr;
    gdi::TImage32* Img2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QFrame* BereichX1Pan = nullptr;
    QFrame* BereichX2Pan = nullptr;
    QFrame* BereichY1Pan = nullptr;
    QFrame* BereichY2Pan = nullptr;
    QFrame* BereichInfoPan = nullptr;
    QFrame* FadenkreuzInfoPan = nullptr;
    QFrame* ZoomInfoPan = nullptr;

    // The picture being drawn, shown by Img1, and the canvas all drawing goes through.
    gdi::Bitmap Zeichenbitmap;
    gdi::Canvas ZeichenCanvas{Zeichenbitmap};

    // Pointer state of the gesture in progress; -1 means none.
    int AktX = -1;
    int AktY = -1;
    int StartX = -1;
    int StartY = -1;
    int VorigesAktX = -1;
    int VorigesAktY = -1;
    int VorigesStartX = -1;
    int VorigesStartY = -1;
    bool LinksGedrueckt = false;
    gdi::TBitmapLayer* LupenLayer = nullptr;
    gdi::Color Zeigerfarbe = 0;
    bool FTasteGedrueckt = false;

    // Replaces the picture (at Start, undo and clear) and repaints it.
    void ZeichenbitmapSetzen(const gdi::Bitmap& picture);
    // Sets all four points and their undo copies to -1.
    void PunkteZuruecksetzen();

    void MauszeigerAnpassen();

    // Pen set-up for committed drawing.
    void StiftEinstellen();
    void FuellungEinstellen();

    // Inverted pointer feedback; each call toggles it at (AktX, AktY).
    void StiftKreisZeichnen(int r);
    void RadierRahmenZeichnen(int hx, int hy);
    void TextCursorZeichnen();
    void FadenkreuzZeichnen();
    void HaekchenUmrissZeichnen();
    void KreuzUmrissZeichnen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    // Pen width 1, solid, inverting, hollow brush; false while the pointer point is unset.
    bool feedbackStiftEinstellen();
};
