/*
 * Measures and paints a caption with its shadow. The setters store a value and ask for a repaint;
 * those that can change the text's size also call adjustBounds(), which acts only while the label
 * sizes itself. Otherwise paintEvent() has TextEinpassen() fit the text anew at each paint,
 * leaving the stored caption and the widget's font untouched. displayText() and textFlags() serve
 * both measuring and drawing, so the two must keep using them to agree on line breaks and size.
 */
#include "controls/TShadowLabel.h"

#include "controls/Accessibility.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kleinsteSchrift = 7;

bool zuGross(const QFont& font, int flags, QSize size, const QString& text)
{
    // With word wrap among the flags, lines break at the box's width, so surplus text shows mainly
    // as surplus height.
    const QSize measured = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), size), flags, text).size();
    return measured.width() > size.width() || measured.height() > size.height();
}

// text without blanks and control characters at either end.
QString ohneRandzeichen(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first].unicode() <= 0x20)
        ++first;
    while (end > first && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(first, end - first);
}

// Screen readers read the caption as text, on one line.
class ShadowLabelAccessible : public QAccessibleWidget {
public:
    explicit ShadowLabelAccessible(TShadowLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return spokenName(static_cast<TShadowLabel*>(widget())->Caption().replace(u'|', u' '));
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

EingepassterText TextEinpassen(QString text, QFont font, int flags, QSize size)
{
    // QFontInfo gives a point size even for a font set in pixels, where QFont::pointSize() is -1.
    int points = QFontInfo(font).pointSize();
    while (points > kleinsteSchrift && zuGross(font, flags, size, text))
        font.setPointSize(--points);
    QString suffix;
    // "Save the file" becomes "Save the ...", then "Save ...", then "...". The empty text ends the
    // loop, so "..." is returned even if it does not fit either.
    while (!text.isEmpty() && zuGross(font, flags, size, text + suffix)) {
        // Without the trim, a trailing blank would count as the last word and a pass would drop
        // nothing visible.
        text = ohneRandzeichen(text);
        // Only a blank separates words here: "one\ntwo" goes as a whole.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        text = blank < 0 ? QString() : text.left(blank);
        suffix = text.isEmpty() ? QStringLiteral("...") : QStringLiteral(" ...");
    }
    return { text + suffix, font };
}

TShadowLabel::TShadowLabel(QWidget* parent)
    : QWidget(parent)
{
    installAccessible<TShadowLabel, ShadowLabelAccessible>();
    resize(120, 30);
}

void TShadowLabel::setCaption(const QString& caption)
{
    m_caption = caption;
    adjustBounds();
    update();
    // Sent after m_caption is set, because a listener may ask for the new name at once.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void TShadowLabel::setShadow(int shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    update();
}

void TShadowLabel::setShadowColor(QColor shadowColor)
{
    if (shadowColor == m_shadowColor)
        return;
    m_shadowColor = shadowColor;
    update();
}

void TShadowLabel::setColor(QColor color)
{
    m_color = color;
    update();
}

void TShadowLabel::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void TShadowLabel::setAlignment(Qt::Alignment alignment)
{
    // No adjustBounds(): the measured size does not depend on the alignment.
    m_alignment = alignment;
    update();
}

void TShadowLabel::setWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    adjustBounds();
    update();
}

void TShadowLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustBounds();
    update();
}

void TShadowLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustBounds();
}

QString TShadowLabel::displayText() const
{
    QString text = m_caption;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return text;
}

int TShadowLabel::textFlags() const
{
    // Always top-aligned; paintEvent() applies the vertical part itself.
    int flags = Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    switch (m_alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        flags |= Qt::AlignRight;
        break;
    case Qt::AlignHCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
    }
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void TShadowLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    QString text = displayText();
    // An empty label keeps the height of a line.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    const int flags = (textFlags() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    // The current width is the limit at which wrapped lines break.
    const QSize measured = QFontMetrics(font()).boundingRect(rect(), flags, text).size();
    int left = x();
    // At x 10 and width 120, a text 80 wide moves the label to x 50; the right edge stays at 130.
    if ((m_alignment & Qt::AlignHorizontal_Mask) == Qt::AlignRight)
        left += width() - measured.width();
    setGeometry(left, y(), measured.width(), measured.height());
}

void TShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    if (!m_transparent) {
        // fromRgb() drops the alpha, so the fill is opaque.
        const QColor fill = m_color.isValid() ? QColor::fromRgb(m_color.rgb())
                                              : palette().color(QPalette::Active, QPalette::Window);
        painter.fillRect(r, fill);
    }

    const int flags = textFlags();
    EingepassterText shown { displayText(), font() };
    if (!m_autoSize)
        shown = TextEinpassen(shown.text, shown.font, flags, size());
    painter.setFont(shown.font);

    // The text block is placed vertically by moving the box; a block higher
    // than the label starts at its top.
    const Qt::Alignment vertical = m_alignment & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignBottom || vertical == Qt::AlignVCenter) {
        // Height 30 and text 16 leave 14: the box moves down 14 for bottom, 7 for centre.
        const int room = height() - QFontMetrics(shown.font).boundingRect(r, flags, shown.text).height();
        r.translate(0, std::max(0, vertical == Qt::AlignBottom ? room : room / 2));
    }
    // Drawn first, so that the text lies over its shadow.
    if (m_shadow > 0) {
        painter.setPen(QColor::fromRgb(m_shadowColor.rgb()));
        painter.drawText(r.translated(m_shadow, m_shadow), flags, shown.text);
    }
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.drawText(r, flags, shown.text);
}
