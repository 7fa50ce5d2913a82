#pragma once

#include <QLineEdit>
#include <QString>

#include <cstdint>

// A single-line field for a decimal number with a fixed number of decimals.
// Typing lets through only what a number needs; values show with the
// locale's decimal separator, while both comma and point read as one. The
// text is the only state: leaving the field rewrites it as the value it
// denotes, 0 when it denotes none.
//
// textChanged() fires for every change of the text, WertSetzen included;
// editingFinished() follows the rewrite at the focus loss.
class TNumEditQ : public QLineEdit {
    Q_OBJECT
public:
    // A new field is 81 pixels wide and shows 0 with one decimal.
    explicit TNumEditQ(QWidget* parent = nullptr);

    // Digits shown after the decimal separator.
    std::uint8_t Nkst = 1;

    // Shows x with Nkst decimals and the locale's decimal separator.
    void WertSetzen(double x);
    // The number the text denotes, 0 when it denotes none.
    double WertLesen() const;
    // The characters typing may enter: digits, comma, hyphen-minus, point
    // and every control character.
    static bool ZeichenErlaubt(QChar zeichen);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The number a text denotes, with comma or point as decimal separator:
// leading blanks, an optional sign, digits with an optional separator and
// fraction (at least one digit in all), an optional exponent (E or e,
// optional sign, digits), and nothing after it. 0 for any other text and for
// a number beyond the range of double.
double TextAlsZahl(const QString& text);
