// The text field and the stamps.
#include "app/Allgemein.h"
#include "drawing/DrawingState.h"
#include "surface/PaletteLink.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

int TScreenForm::devicePixels(int logical) const
{
    return int(std::lround(logical * devicePixelRatioF()));
}

QFont TScreenForm::pictureFont(const QFont& font) const
{
    QFont scaled = font;
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / logicalDpiY();
    scaled.setPixelSize(std::max(1, int(std::lround(points * logicalDpiY() / 72.0 * devicePixelRatioF()))));
    return scaled;
}

void TScreenForm::fitTextFont()
{
    QFont font = Edit1->font();
    font.setPointSize(textFontSize(m_drawing.Strichdicke));
    Edit1->setFont(font);
    pictureCanvas.setFont(pictureFont(font));
    Edit1->setFixedHeight(QFontMetrics(font).height());
}

void TScreenForm::placeTextField()
{
    QPalette colours = Edit1->palette();
    colours.setColor(QPalette::Text, gdi::toQColor(m_drawing.Farbe));
    Edit1->setPalette(colours);
    const QFontMetrics metrics(Edit1->font());
    Edit1->setFixedHeight(metrics.height());
    const qreal ratio = devicePixelRatioF();
    // The field's lower left corner is at the press point.
    Edit1->move(int(std::lround(AktX / ratio)), int(std::lround(AktY / ratio)) - Edit1->height());
    Edit1Change();
    Edit1->show();
    Edit1->setFocus();
}

void TScreenForm::recolourText()
{
    QPalette colours = Edit1->palette();
    colours.setColor(QPalette::Text, gdi::toQColor(m_drawing.Farbe));
    Edit1->setPalette(colours);
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TScreenForm::Edit1Change()
{
    // Room for about two more characters.
    Edit1->setFixedWidth(QFontMetrics(Edit1->font()).horizontalAdvance(Edit1->text() + QStringLiteral("xx")));
}

void TScreenForm::TextUebernehmen()
{
    pictureCanvas.setFont(pictureFont(Edit1->font()));
    pictureCanvas.setBrush(gdi::BrushStyle::Hollow);
    pictureCanvas.setTextAlign(gdi::TextAlign::LeftTop);
    const int left = devicePixels(Edit1->x());
    const int top = devicePixels(Edit1->y());
    const QString text = Edit1->text();
    closeTextField();
    if (Edit1->font().pointSize() >= 20 && m_drawing.Farbe != 0) {
        pictureCanvas.setFontColor(0x000000);
        pictureCanvas.TextOut(left + 1, top + 1, text);
    }
    pictureCanvas.setFontColor(gdi::fromQColor(Edit1->palette().color(QPalette::Text)));
    pictureCanvas.TextOut(left, top, text);
    Img1->showChanges();
}

void TScreenForm::closeTextField()
{
    // A hidden field that kept the focus would still take the keys typed on
    // the surface, and the window would hand them to it again whenever it
    // is activated.
    setFocus();
    Edit1->hide();
    Edit1->clear();
}

bool TScreenForm::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden field has no keys of its own.
    if (watched != Edit1 || !Edit1->isVisible())
        return QWidget::eventFilter(watched, event);
    // The menu's shortcuts win over the field's own editing keys.
    if (event->type() == QEvent::ShortcutOverride
        && m_palette.isMenuShortcut(*static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            if (key == Qt::Key_Escape)
                closeTextField();
            else
                TextUebernehmen();
            // The bar is the text tool's feedback; a tool chosen from the
            // keyboard while typing keeps its own.
            if (m_drawing.Werkzeug == Tool::Text)
                TextCursorZeichnen();
            Img1->showChanges();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TScreenForm::SymbolZeichnen(int x, int y, QChar glyph, const QString& fontFamily, gdi::Color colour)
{
    QFont font(fontFamily);
    font.setBold(true);
    font.setPointSize(stampFontSize(m_drawing.Strichdicke));
    pictureCanvas.setFont(pictureFont(font));
    pictureCanvas.setBrush(gdi::BrushStyle::Hollow);
    pictureCanvas.setTextAlign(gdi::TextAlign::CenterTop);
    const QString text(glyph);
    pictureCanvas.setFontColor(0x000000);
    int h = pictureCanvas.textExtent(text).height;
    pictureCanvas.TextOut(x + 1, y - h / 2 + 1, text);
    pictureCanvas.setFontColor(colour);
    h = pictureCanvas.textExtent(text).height;
    pictureCanvas.TextOut(x, y - h / 2, text);
}
