#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

// A text label with an optional drop shadow. A "|" in the caption breaks the
// line. Unless the label sizes itself (AutoSize), a text too large for it is
// drawn with a smaller font, not below 7 points, then shortened word by word
// with " ..." appended. "&" marks an accelerator letter, which is underlined;
// the caption is otherwise plain text.
//
// Alignment holds both directions: its horizontal part aligns the lines, its
// vertical part (AlignTop, AlignVCenter, AlignBottom) places the text block.
// The text colour is the palette's WindowText; a disabled label looks like
// an enabled one.
class TShadowLabel : public QWidget {
    Q_OBJECT
public:
    // A new label is 120 x 30 pixels with the caption "ShadowLabel".
    explicit TShadowLabel(QWidget* parent = nullptr);

    QString Caption() const
    {
        return m_caption;
    }
    void setCaption(const QString& caption);
    // Offset of the shadow, right and down; 0 or less draws none.
    int Shadow() const
    {
        return m_shadow;
    }
    void setShadow(int shadow);
    QColor ShadowColor() const
    {
        return m_shadowColor;
    }
    void setShadowColor(QColor shadowColor);
    // The background fill unless Transparent; an invalid colour (the default)
    // is the palette's Window colour.
    QColor Color() const
    {
        return m_color;
    }
    void setColor(QColor color);
    bool Transparent() const
    {
        return m_transparent;
    }
    void setTransparent(bool transparent);
    Qt::Alignment Alignment() const
    {
        return m_alignment;
    }
    void setAlignment(Qt::Alignment alignment);
    bool WordWrap() const
    {
        return m_wordWrap;
    }
    void setWordWrap(bool wordWrap);
    // While set, changing the caption, the font or the word wrap resizes the
    // label to its text (keeping its width when it wraps, its right edge when
    // it is right-aligned).
    bool AutoSize() const
    {
        return m_autoSize;
    }
    void setAutoSize(bool autoSize);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption with each "|" as a line break.
    QString displayText() const;
    int textFlags() const;
    void adjustBounds();

    QString m_caption = QStringLiteral("ShadowLabel");
    int m_shadow = 1;
    QColor m_shadowColor { Qt::black };
    QColor m_color;
    bool m_transparent = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_autoSize = true;
};

struct EingepassterText {
    QString text;
    QFont font;
};

// Fits text, drawn with the QPainter text flags, into a box of the given
// size: while it is too wide or too high, the font is lowered one point at a
// time while above 7 points; then trailing words are dropped (blanks and
// control characters at either end trimmed first) and " ..." appended, or
// "..." alone when no word is left. A text that fits comes back unchanged.
EingepassterText TextEinpassen(QString text, QFont font, int flags, QSize size);
