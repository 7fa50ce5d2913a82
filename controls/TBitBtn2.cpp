#include "controls/TBitBtn2.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

struct KindEntry {
    bool isDefault;
    bool cancel;
    int modalResult;
    const char* resource;
};

// By TBitBtnKind. The modal results are those of the standard dialog buttons.
constexpr std::array<KindEntry, 11> kinds { {
    { false, false, 0, nullptr }, // bkCustom
    { true, false, 1, "BBOK" }, // bkOK
    { false, true, 2, "BBCANCEL" }, // bkCancel
    { false, false, 0, "BBHELP" }, // bkHelp
    { true, false, 6, "BBYES" }, // bkYes
    { false, true, 7, "BBNO" }, // bkNo
    { false, false, 0, "BBCLOSE" }, // bkClose
    { false, false, 3, "BBABORT" }, // bkAbort
    { false, false, 4, "BBRETRY" }, // bkRetry
    { false, false, 5, "BBIGNORE" }, // bkIgnore
    { false, false, 8, "BBALL" }, // bkAll
} };

const KindEntry& entry(TBitBtnKind kind)
{
    return kinds[static_cast<std::size_t>(kind)];
}

// A kind's bitmap, loaded the first time any button takes the kind and shared
// (QImage copies share their pixels) until the program ends.
const QImage& kindGlyph(TBitBtnKind kind)
{
    static std::array<QImage, kinds.size()> loaded;
    QImage& glyph = loaded[static_cast<std::size_t>(kind)];
    if (glyph.isNull()) {
        glyph = QImage(QStringLiteral(":/buttons/%1.png").arg(QLatin1String(entry(kind).resource)))
                    .convertToFormat(QImage::Format_RGB32);
    }
    return glyph;
}

// Fills the outline of r, one pixel wide, inside r; each pixel once.
void fillOutline(QPainter& painter, QRect r, const QBrush& brush)
{
    painter.fillRect(QRect(r.x(), r.y(), r.width(), 1), brush);
    painter.fillRect(QRect(r.x(), r.y() + r.height() - 1, r.width(), 1), brush);
    painter.fillRect(QRect(r.x(), r.y() + 1, 1, r.height() - 2), brush);
    painter.fillRect(QRect(r.x() + r.width() - 1, r.y() + 1, 1, r.height() - 2), brush);
}

// The system focus rectangle: every other pixel of the outline of r inverted.
void drawFocusRect(QPainter& painter, QRect r)
{
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setBrushOrigin(0, 0);
    fillOutline(painter, r, QBrush(Qt::white, Qt::Dense4Pattern));
    painter.restore();
}

constexpr int lineFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;
constexpr int captionFlags = Qt::AlignCenter | lineFlags;

} // namespace

TBitBtn2* dialogButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& geometry, const QFont& font)
{
    auto* button = new TBitBtn2(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setGeometry(geometry);
    button->setFont(font);
    QPalette black = button->palette();
    black.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(black);
    button->setStyle3D(1);
    button->setShadow(0);
    button->setSelColor(Qt::black);
    return button;
}

QFont SchriftFuerBreite(QFont font, const QString& caption, int breite)
{
    int points = QFontInfo(font).pointSize();
    // Measured without the centring, which can add a pixel in Qt.
    while (points > 1 && QFontMetrics(font).size(lineFlags, caption).width() > breite)
        font.setPointSize(--points);
    return font;
}

TBitBtn2::TBitBtn2(QWidget* parent)
    : QPushButton(parent)
{
    m_clickGroup.setExclusive(false);
    m_clickGroup.addButton(this);
    connect(&m_clickGroup, &QButtonGroup::buttonClicked, this, &TBitBtn2::afterClick);
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &QAbstractButton::click);
    m_focusWatch = connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

TBitBtn2::~TBitBtn2()
{
    // A focused button gives the focus away in QWidget's destructor, when it
    // is no TBitBtn2 any more; QObject's would end the watch only after that.
    disconnect(m_focusWatch);
}

void TBitBtn2::setCancel(bool cancel)
{
    m_cancel = cancel;
    m_escape->setEnabled(cancel);
}

void TBitBtn2::setGlyph(const QImage& glyph)
{
    m_glyph.setGlyph(glyph);
    m_glyphModified = true;
    update();
}

TBitBtnKind TBitBtn2::Kind() const
{
    if (m_kind != TBitBtnKind::bkCustom) {
        const KindEntry& e = entry(m_kind);
        if (isDefault() != e.isDefault || m_cancel != e.cancel || m_modalResult != e.modalResult
            || m_glyphModified)
            m_kind = TBitBtnKind::bkCustom;
    }
    return m_kind;
}

void TBitBtn2::setKind(TBitBtnKind kind)
{
    if (kind == m_kind)
        return;
    if (kind != TBitBtnKind::bkCustom) {
        const KindEntry& e = entry(kind);
        setDefault(e.isDefault);
        setCancel(e.cancel);
        m_modalResult = e.modalResult;
        m_glyph.setGlyph(kindGlyph(kind));
        m_glyph.setNumGlyphs(2);
        m_glyphModified = false;
        update();
    }
    m_kind = kind;
}

void TBitBtn2::setMargin(int margin)
{
    if (margin < -1 || margin == m_margin)
        return;
    m_margin = margin;
    update();
}

void TBitBtn2::setNumGlyphs(int numGlyphs)
{
    if (numGlyphs < 1)
        return;
    numGlyphs = std::min(numGlyphs, 4);
    if (numGlyphs == m_glyph.NumGlyphs())
        return;
    m_glyph.setNumGlyphs(numGlyphs);
    update();
}

void TBitBtn2::setStyle(TButtonStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

void TBitBtn2::setStyle3D(int style3D)
{
    if (style3D == m_style3D)
        return;
    m_style3D = style3D;
    update();
}

void TBitBtn2::setShadow(int shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    update();
}

void TBitBtn2::setTransparent(bool transparent)
{
    if (transparent == m_glyph.Transparent())
        return;
    m_glyph.setTransparent(transparent);
    // The pictures are rebuilt with the new rule. The glyph itself is unchanged,
    // so the kind stays.
    m_glyph.Invalidate();
    update();
}

void TBitBtn2::setChecked(bool checked)
{
    if (checked == m_glyph.Checked())
        return;
    m_glyph.setChecked(checked);
    update();
}

void TBitBtn2::setSelColor(QColor selColor)
{
    if (selColor == m_glyph.SelColor())
        return;
    m_glyph.setSelColor(selColor);
    update();
}

void TBitBtn2::setColor(QColor color)
{
    m_color = color;
    update();
}

// ---------------------------------------------------------------- clicking

TBitBtn2::KindAction TBitBtn2::kindAction(int& helpContext) const
{
    switch (Kind()) {
    case TBitBtnKind::bkHelp:
        for (const QWidget* w = this; w != nullptr; w = w->parentWidget()) {
            helpContext = w->property("HelpContext").toInt();
            if (helpContext != 0)
                return KindAction::Help;
        }
        return KindAction::Ordinary;
    case TBitBtnKind::bkClose:
        return isWindow() ? KindAction::Ordinary : KindAction::Close;
    default:
        return KindAction::Ordinary;
    }
}

// Every way of clicking a QAbstractButton (mouse, Space, Enter, shortcut,
// click(), animateClick()) calls this just before it emits released() and
// clicked(), and signals the button group after them.
void TBitBtn2::nextCheckState()
{
    QPushButton::nextCheckState();
    if (signalsBlocked())
        return;
    m_pendingAction = kindAction(m_pendingHelpContext);
    // The kind's action replaces the ordinary click: clicked() must not reach its receivers.
    if (m_pendingAction != KindAction::Ordinary)
        blockSignals(true);
}

void TBitBtn2::afterClick()
{
    const KindAction action = std::exchange(m_pendingAction, KindAction::Ordinary);
    if (action != KindAction::Ordinary) {
        blockSignals(false);
        if (action == KindAction::Help)
            emit HilfeAngefordert(m_pendingHelpContext);
        else
            window()->close();
        return;
    }
    if (signalsBlocked() || m_modalResult == 0)
        return;
    auto* dialog = qobject_cast<QDialog*>(window());
    if (dialog != nullptr && dialog->isModal())
        dialog->done(m_modalResult);
}

void TBitBtn2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            event->ignore();
        else
            click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In a button group Qt keeps the focus on the button; move it on as for a lone button.
        focusNextPrevChild((event->key() == Qt::Key_Right) != isRightToLeft());
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void TBitBtn2::focusChanged(QWidget* now)
{
    if (now == nullptr || now->window() != window())
        return;
    const bool focusedLook = qobject_cast<QPushButton*>(now) != nullptr ? now == this : isDefault();
    if (focusedLook == m_focusedLook)
        return;
    m_focusedLook = focusedLook;
    update();
}

// ---------------------------------------------------------------- size and painting

void TBitBtn2::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Rebuilt for the new size at the next paint. The glyph itself is
    // unchanged, so the kind stays.
    m_glyph.Invalidate();
    update();
}

void TBitBtn2::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    // The first show stands for the creation of the button's window.
    if (m_windowCreated)
        return;
    m_windowCreated = true;
    // The first request fixes the image list's size, one pixel larger than
    // the glyph unless Style3D is 1: such a glyph is cut at the right and bottom.
    m_glyph.CreateButtonGlyph(isEnabled() ? TButtonState::bsUp : TButtonState::bsDisabled,
        QSize(width() - 3, height() - 3), buttonFace());
}

TButtonState TBitBtn2::state() const
{
    if (!isEnabled())
        return TButtonState::bsDisabled;
    return isDown() ? TButtonState::bsDown : TButtonState::bsUp;
}

QColor TBitBtn2::buttonFace() const
{
    return palette().color(QPalette::Active, QPalette::Button);
}

QColor TBitBtn2::faceFill() const
{
    return m_color.isValid() ? QColor::fromRgb(m_color.rgb()) : buttonFace();
}

void TBitBtn2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TButtonState drawnState = state();
    drawFace(painter);

    const int w = width();
    const int h = height();
    const int shift = drawnState == TButtonState::bsDown ? 1 : 0;
    const QRect glyphRect
        = m_style3D == 1 ? QRect(m_margin + 1, 1, w - 3, h - 3) : QRect(m_margin + 2, 2, w - 4, h - 4);
    m_glyph.Draw(painter, drawnState, glyphRect.translated(shift, shift), buttonFace());
    if (!text().isEmpty())
        drawCaption(painter, QRect(2 + shift, 2 + shift, w - 4, h - 4), drawnState);

    if (m_focusedLook)
        drawFocusRect(painter, rect().adjusted(3, 3, -3, -3));
}

void TBitBtn2::drawFace(QPainter& painter) const
{
    const QRect r = rect();
    const int w = r.width();
    const int h = r.height();
    const auto system = [this](QPalette::ColorRole role) { return palette().color(QPalette::Active, role); };
    if (m_focusedLook || hasFocus())
        fillOutline(painter, r, system(QPalette::WindowText));
    if (isDown()) {
        const QRect inner = r.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, faceFill());
        fillOutline(painter, inner, system(QPalette::Dark));
        return;
    }
    // The raised push-button edge: light top and left, dark shadow bottom and
    // right outside, shadow bottom and right inside. The face then covers the
    // inner light line.
    painter.fillRect(QRect(0, 0, w, 1), system(QPalette::Light));
    painter.fillRect(QRect(0, 0, 1, h), system(QPalette::Light));
    painter.fillRect(QRect(0, h - 1, w, 1), system(QPalette::Shadow));
    painter.fillRect(QRect(w - 1, 0, 1, h), system(QPalette::Shadow));
    painter.fillRect(QRect(1, h - 2, w - 2, 1), system(QPalette::Dark));
    painter.fillRect(QRect(w - 2, 1, 1, h - 2), system(QPalette::Dark));
    painter.fillRect(QRect(1, 1, w - 3, h - 3), faceFill());
}

void TBitBtn2::drawCaption(QPainter& painter, QRect captionRect, TButtonState drawnState) const
{
    const QString caption = text();
    // The shadow pass finds the size; the text pass uses the same.
    painter.setFont(SchriftFuerBreite(font(), caption, captionRect.width()));
    if (drawnState == TButtonState::bsDisabled) {
        painter.setPen(Qt::white);
        painter.drawText(captionRect.translated(1, 1), captionFlags, caption);
        painter.setPen(QColor(0x80, 0x80, 0x80));
    } else {
        painter.setPen(Qt::black);
        painter.drawText(captionRect.translated(m_shadow, m_shadow), captionFlags, caption);
        painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    }
    painter.drawText(captionRect, captionFlags, caption);
}
