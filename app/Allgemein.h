#pragma once

#include <QChar>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>

// General routines shared by the whole program. None of them keeps state.

// Copy of s in which every character equal to alt is replaced by neu; the
// length never changes.
QString ZeichenErsetzen(const QString& s, QChar alt, QChar neu);

// x in fixed notation with exactly nachkommastellen digits after the point,
// padded on the left with blanks to at least breite characters (0: none).
// The point is always "." whatever the locale. The digits are those of the
// exact binary value of x, correctly rounded; an exact tie at the last digit
// goes to the even digit (0.125 with two decimals gives "0.12"), as C's
// printf does. Any negative value but -0 carries a leading "-", also when it
// rounds to zero (-0.001 with two decimals gives "-0.00").
QString ZahlAlsText(double x, int breite, int nachkommastellen);

// Exchanges the first anzahl bytes of a and b, which must not overlap.
// Callers never pass more than 256 bytes.
void SpeicherTauschen(void* a, void* b, std::size_t anzahl);

std::int32_t MinWert(std::int32_t a, std::int32_t b);
std::int32_t MaxWert(std::int32_t a, std::int32_t b);

// 1 when x > 0, 0 when x == 0, -1 otherwise (NaN included).
int Vorzeichen(double x);

// Gives the memory [memory, memory + bytes) its pages on another thread, so
// that the first writes into fresh memory do not wait for them; the result
// is ready once they are there. The memory must stay mapped until then.
std::future<void> makeResidentInBackground(void* memory, std::size_t bytes);

// Returns after at least ms milliseconds, having processed the window
// messages all the while; with 0 it processes the pending ones once. Event
// handlers can therefore run before it returns. Needs a running
// QCoreApplication.
void Warten(int ms);
// The same up to a moment of the steady clock, which it does not return
// before, to the microsecond.
void waitUntil(std::chrono::steady_clock::time_point moment);

// x rounded to the nearest integer, a half going to the even neighbour
// (10.5 gives 10, 11.5 gives 12, -0.5 gives 0). x must fit in an int.
int nearest(double x);
