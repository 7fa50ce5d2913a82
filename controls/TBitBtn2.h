#pragma once

#include "controls/GlyphList.h"

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QString>

class QShortcut;

// Standard kinds: each brings its Default, Cancel and ModalResult and a glyph
// of two sub-images (normal, disabled) from the resources ":/buttons/".
enum class TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// Stored and reported only; it does not change the drawing.
enum class TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// The push button of the program's dialogs. It draws its own face: the
// classic raised frame (a flat shadow outline while pressed), an optional
// glyph stretched over the face and a centred caption with a drop shadow,
// whose font shrinks until the caption fits the width.
//
// Caption is the button's text, Default QPushButton's default property,
// Enabled the widget's. The caption is always drawn as plain text; "&" marks
// the accelerator letter, which also becomes the button's Alt shortcut.
//
// Clicking, by any means, runs the clicked() receivers first; then a
// ModalResult other than 0 ends the modal QDialog that holds the button with
// that result. bkHelp and bkClose replace the ordinary click, see Kind.
class TBitBtn2 : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn2(QWidget* parent = nullptr);
    ~TBitBtn2() override;

    QString Caption() const
    {
        return text();
    }
    void setCaption(const QString& caption)
    {
        setText(caption);
    }
    // Esc in the button's window clicks it.
    bool Cancel() const
    {
        return m_cancel;
    }
    void setCancel(bool cancel);
    int ModalResult() const
    {
        return m_modalResult;
    }
    void setModalResult(int modalResult)
    {
        m_modalResult = modalResult;
    }

    const QImage& Glyph() const
    {
        return m_glyph.Glyph();
    }
    // Assigning a glyph makes Kind read as bkCustom.
    void setGlyph(const QImage& glyph);
    // A kind other than bkCustom reads back only while Default, Cancel,
    // ModalResult and the glyph are still those it set. Setting a kind sets
    // them and NumGlyphs 2; the caption stays. A bkHelp click asks for help
    // (HilfeAngefordert) with the help context of the nearest widget, itself
    // or a parent, whose dynamic property "HelpContext" is not 0; a bkClose
    // click closes the button's window. Either replaces the ordinary click;
    // without such a widget or window the ordinary click follows.
    TBitBtnKind Kind() const;
    void setKind(TBitBtnKind kind);
    // Horizontal offset of the glyph; values below -1 are ignored.
    int Margin() const
    {
        return m_margin;
    }
    void setMargin(int margin);
    // Sub-images in Glyph: 1 up, 2 disabled, 3 down. Values above 4 store 4,
    // values below 1 are ignored.
    int NumGlyphs() const
    {
        return m_glyph.NumGlyphs();
    }
    void setNumGlyphs(int numGlyphs);
    TButtonStyle Style() const
    {
        return m_style;
    }
    using QPushButton::setStyle;
    void setStyle(TButtonStyle style);
    // 1 draws the glyph one pixel larger on every side.
    int Style3D() const
    {
        return m_style3D;
    }
    void setStyle3D(int style3D);
    // Offset of the caption's black shadow, right and down; 0 lies under the
    // caption, negative values move it up and left.
    int Shadow() const
    {
        return m_shadow;
    }
    void setShadow(int shadow);
    // The glyph's transparent colour (its lower-left pixel) shows the button face.
    bool Transparent() const
    {
        return m_glyph.Transparent();
    }
    void setTransparent(bool transparent);
    // The checked look: the glyph blended half and half with SelColor. The
    // button never becomes checkable; this hides QAbstractButton's checked state.
    bool Checked() const
    {
        return m_glyph.Checked();
    }
    void setChecked(bool checked);
    QColor SelColor() const
    {
        return m_glyph.SelColor();
    }
    void setSelColor(QColor selColor);
    // Fill of the face; an invalid colour (the default) is the palette's button face.
    QColor Color() const
    {
        return m_color;
    }
    void setColor(QColor color);

    // The image list holding this button's state pictures, or none.
    const TGlyphList* GlyphList() const
    {
        return m_glyph.GlyphList();
    }

signals:
    void HilfeAngefordert(int helpContext);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void nextCheckState() override;

private:
    enum class KindAction { Ordinary, Help, Close };

    KindAction kindAction(int& helpContext) const;
    void afterClick();
    void focusChanged(QWidget* now);
    TButtonState state() const;
    // The palette's button face, and the fill of the face (Color or the button face).
    QColor buttonFace() const;
    QColor faceFill() const;
    void drawFace(QPainter& painter) const;
    void drawCaption(QPainter& painter, QRect captionRect, TButtonState state) const;

    TButtonGlyph m_glyph;
    // A one-button group: QAbstractButton signals its group after clicked(),
    // which gives the modal result its place after the receivers.
    QButtonGroup m_clickGroup;
    QShortcut* m_escape = nullptr;
    QMetaObject::Connection m_focusWatch;
    // Reading Kind falls back to bkCustom for good once the button no longer matches its kind.
    mutable TBitBtnKind m_kind = TBitBtnKind::bkCustom;
    KindAction m_pendingAction = KindAction::Ordinary;
    int m_pendingHelpContext = 0;
    bool m_cancel = false;
    int m_modalResult = 0;
    int m_margin = 0;
    TButtonStyle m_style = TButtonStyle::bsAutoDetect;
    int m_style3D = 2;
    int m_shadow = 1;
    QColor m_color;
    bool m_focusedLook = false;
    bool m_glyphModified = false;
    bool m_windowCreated = false;
};

// A push button of the program's dialogs, named and placed: no glyph,
// Style3D 1, no shadow, SelColor black and a black caption in font. The
// dialog sets what else the button does (Default, Cancel, ModalResult).
TBitBtn2* dialogButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& geometry, const QFont& font);

// The font lowered one point at a time, down to 1 point, until the caption
// fits the width on one line. A caption that fits keeps the font unchanged.
QFont SchriftFuerBreite(QFont font, const QString& caption, int breite);
