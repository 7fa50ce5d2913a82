#include "controls/TNumEditQ.h"

#include "app/Allgemein.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

#include <charconv>
#include <system_error>

namespace {

bool ziffer(char c)
{
    return c >= '0' && c <= '9';
}

// The text X11 gives the Delete key. It types nothing, like the other editing keys.
constexpr char16_t entf = 0x7F;

} // namespace

double TextAlsZahl(const QString& text)
{
    const QByteArray t = ZeichenErsetzen(text, QLatin1Char(','), QLatin1Char('.')).toLatin1();
    const char* const end = t.constData() + t.size();
    const char* p = t.constData();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // std::from_chars takes the rest of the grammar (digits, point, exponent)
    // but also a sign and the words inf and nan: the digits or the point must
    // come first.
    if (p == end || !(ziffer(*p) || *p == '.'))
        return 0.0;
    double value = 0.0;
    const auto [last, error] = std::from_chars(p, end, value);
    if (error != std::errc() || last != end)
        return 0.0;
    return negative ? -value : value;
}

TNumEditQ::TNumEditQ(QWidget* parent)
    : QLineEdit(parent)
{
    // An input method would hand in composed text past the key filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(81, sizeHint().height());
    WertSetzen(0.0);
}

void TNumEditQ::WertSetzen(double x)
{
    const QChar separator = QLocale().decimalPoint().front();
    setText(ZeichenErsetzen(ZahlAlsText(x, 0, Nkst), QLatin1Char('.'), separator));
}

double TNumEditQ::WertLesen() const
{
    return TextAlsZahl(text());
}

bool TNumEditQ::ZeichenErlaubt(QChar zeichen)
{
    const char16_t c = zeichen.unicode();
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'.' || c < 0x20;
}

void TNumEditQ::keyPressEvent(QKeyEvent* event)
{
    // Ctrl and Ctrl+Shift combinations only edit (copy, paste, undo, ...). On
    // X11 their text is a control character, in synthesised events the letter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool editing
        = modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!editing) {
        for (const QChar zeichen : event->text()) {
            if (!ZeichenErlaubt(zeichen) && zeichen.unicode() != entf) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEditQ::focusOutEvent(QFocusEvent* event)
{
    // A context menu or another window taking the focus does not leave the
    // field: it stays the focused control of its window.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        WertSetzen(WertLesen());
    QLineEdit::focusOutEvent(event);
}
