#pragma once

#include "drawing/UndoRecord.h"
#include "gdi/Canvas.h"
#include "gdi/Image32.h"
#include "gdi/TileOriginals.h"
#include "surface/ShiftState.h"
#include "surface/Surface.h"

#include <QWidget>

#include <future>

struct DrawingState;
struct ToolProperties;
class PaletteLink;
struct ProgramSettings;
class PictureView;
class QLabel;
class QKeyEvent;
class QLineEdit;

// The drawing surface: a borderless window over the primary screen that shows
// the frozen picture, on which every tool draws by the palette's drawing state
// and settings.
class TScreenForm : public QWidget, public Surface {
    Q_OBJECT
public:
    TScreenForm(
        DrawingState& drawing, ProgramSettings& settings, PaletteLink& palette, QWidget* parent = nullptr);
    ~TScreenForm() override;

    // Controls.
    PictureView* Img1 = nullptr;
    gdi::TImage32* Img2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QWidget* BereichX1Pan = nullptr;
    QWidget* BereichX2Pan = nullptr;
    QWidget* BereichY1Pan = nullptr;
    QWidget* BereichY2Pan = nullptr;
    QLabel* BereichInfoPan = nullptr;
    QLabel* FadenkreuzInfoPan = nullptr;
    QLabel* ZoomInfoPan = nullptr;
    QLabel* ZoomPanZoomLab = nullptr;
    QLabel* ZoomPanKlammern = nullptr;
    QLabel* ZoomPanXLab = nullptr;
    QLabel* ZoomPanYLab = nullptr;
    QLabel* ZoomPanColLab2 = nullptr;
    QLabel* ZoomPanColLab = nullptr;

    // The picture being drawn, shown by Img1, and the canvas all drawing goes through.
    gdi::Bitmap Zeichenbitmap;
    gdi::Canvas pictureCanvas { Zeichenbitmap };

    // Pointer state of the gesture in progress; -1 means none.
    int AktX = -1;
    int AktY = -1;
    int StartX = -1;
    int StartY = -1;
    bool LinksGedrueckt = false;
    gdi::TBitmapLayer* LupenLayer = nullptr;
    gdi::Color Zeigerfarbe = 0;
    bool FTasteGedrueckt = false;

    // The inverted pointer feedback and rubber band are drawn only while this
    // is set; without them the picture shows the committed drawing alone,
    // which is what a drawing with feedback must come back to.
    bool drawFeedback = true;

    // The palette's side.
    bool shown() const override;
    void closeSurface() override;
    QWindow* surfaceWindow() const override;
    void prepareBackBuffer(QScreen* screen) override;
    void showCapture(const gdi::Bitmap& capture, QScreen* screen) override;
    void releasePassBuffers() override;
    void setPicture(const gdi::Bitmap& picture) override;
    void readPicture(const std::function<void(const gdi::Bitmap&)>& use) override;
    void unsetPoints() override;
    void unsetPointerPoint() override;
    void restoreUndo() override;
    void abandonGesture() override;
    void takeFeedbackOff() override;
    void applyTool() override;
    void hidePointer(bool keepPointerPoint) override;
    void recolourText() override;
    void showZoomView(float x, float y) override;
    void zoomViewTo(float x, float y, float factor) override;
    void showMagnifierView() override;
    void repeatStep(TShiftState keys) override;
    void setFKeyHeld(bool held) override;

    void MauszeigerAnpassen() override;

    // One step of the current tool at (x, y): take the feedback off, move the
    // pointer point, draw or commit, and draw the feedback again.
    void WerkzeugAktion(TShiftState shift, int x, int y);
    // Draws the current tool's feedback at the stored points (`on`), or takes
    // it off again. Put on, the tiles it copied earlier and does not cover
    // now share their originals again where they hold the same pixels; the
    // tiles it covers at both places are neither compared nor copied again.
    void toggleFeedback(bool on);
    void Img1MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img1MouseMove(TShiftState shift, int x, int y);
    void Img1MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Img2MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img2MouseMove(TShiftState shift, int x, int y);
    void Img2MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // Shapes.
    void GummibandZeichnen();
    void PfeilZeichnen(int x1, int y1, int x2, int y2, bool withShaft);
    void DoppelpfeilZeichnen(int x1, int y1, int x2, int y2);

    // Area selection, zoom view and magnifier.
    void BereichUebernehmen();
    void BereichAnzeigen() override;
    void KoordinatenAnzeigen();
    void ZoomVerschieben(float offH, float offV);
    void ZoomInfoAnzeigen();
    void LupeZeichnen();
    // A wheel turn over the palette or the surface.
    void MausradNachricht(int direction);

    // Text and stamps.
    void placeTextField();
    void TextUebernehmen();
    void SymbolZeichnen(int x, int y, QChar glyph, const QString& fontFamily, gdi::Color colour);
    // Font size, canvas font and field height for the current width.
    void fitTextFont();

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

    // Key preview: see every key before the focused control; true when the key is used up.
    bool FormKeyDown(const QKeyEvent& key);
    bool FormKeyUp(const QKeyEvent& key);

    // The pointer's point on the surface in picture pixels, as the surface's
    // own pointer events last gave it; (-1, -1) while the pointer is not over
    // the surface. Wayland tells a window nothing of the pointer outside it.
    QPoint pointerPosition() const;

    // Device pixels of the picture for a length in the surface's own units.
    int devicePixels(int logical) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    DrawingState& m_drawing;
    ProgramSettings& m_settings;
    PaletteLink& m_palette;
    QPoint m_pointer { -1, -1 };
    // Ready once the back buffer set up before a capture has its pages.
    std::future<void> m_backBufferResident;
    // The size of the back buffer whose pages were last taken.
    QSize m_residentBackBufferSize;
    // The scale the window was shown at in the last pass, which its back
    // buffers have; 0 before the first pass.
    qreal m_bufferScale = 0;
    // The shared tiles the feedback copied, to share again once it has left them.
    gdi::TileOriginals m_feedbackCopies;

    PointerPoints points() const;
    void setPoints(PointerPoints points);

    void FormShow();
    // Makes the window anew where its scale or its back buffers' scale is
    // not the screen's.
    void takeScaleOf(QScreen* screen);
    void drawFeedbackParts(const ToolProperties& tool);
    // One tool step by kind, after the pointer point has moved.
    void penStep(bool left);
    void eraserStep(bool left);
    void shapeStep(const ToolProperties& tool, TShiftState shift);
    void stampStep(bool left);
    void textStep(bool left);
    void areaStep(TShiftState shift);
    bool anchorSet() const;
    // With Shift and an anchor: the pointer point snapped to 45 degrees for
    // line-like shapes, onto the square's diagonal otherwise.
    void constrainPointer(TShiftState shift, bool lineLike);
    // The zoom view's share of a tool step: pan, pick or point.
    void zoomViewStep(TShiftState shift);
    // Logical widget units for a length in picture pixels.
    int logicalUnits(int device) const;
    // Draws the shape from the anchor to the pointer point with the drawing pen.
    void drawShape();
    // The current tool's shape from the anchor to the pointer point, with
    // the canvas's pen and brush as they are.
    void drawShapeOutline();
    void Edit1Change();
    // Empties and hides the text field and gives the keyboard back to the surface.
    void closeTextField();
    // Point size to the pixel size the picture needs, so that the picture's
    // text is as large as the field's text on the screen.
    QFont pictureFont(const QFont& font) const;
    // Pen width 1, solid, inverting, hollow brush; false while the pointer point is unset.
    bool setFeedbackPen();
};
