#include "app/Allgemein.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cmath>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

QString ZeichenErsetzen(const QString& s, QChar alt, QChar neu)
{
    QString result = s;
    result.replace(alt, neu);
    return result;
}

QString ZahlAlsText(double x, int breite, int nachkommastellen)
{
    assert(nachkommastellen >= 0);
    // -0 is not negative: print it as 0.
    if (x == 0.0)
        x = 0.0;
    // std::to_chars ignores the locale, unlike printf and QString::number's
    // locale-aware siblings. The largest double has 309 integer digits.
    std::vector<char> buffer(330 + static_cast<std::size_t>(nachkommastellen));
    const auto [end, error] = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, nachkommastellen);
    assert(error == std::errc());
    const QString digits = QString::fromLatin1(buffer.data(), end - buffer.data());
    return digits.rightJustified(breite, QLatin1Char(' '));
}

void SpeicherTauschen(void* a, void* b, std::size_t anzahl)
{
    assert(anzahl <= 256);
    auto* first = static_cast<unsigned char*>(a);
    std::swap_ranges(first, first + anzahl, static_cast<unsigned char*>(b));
}

std::int32_t MinWert(std::int32_t a, std::int32_t b)
{
    return std::min(a, b);
}

std::int32_t MaxWert(std::int32_t a, std::int32_t b)
{
    return std::max(a, b);
}

int Vorzeichen(double x)
{
    if (x > 0.0)
        return 1;
    if (x == 0.0)
        return 0;
    return -1;
}

std::future<void> makeResidentInBackground(void* memory, std::size_t bytes)
{
    return std::async(std::launch::async, [memory, bytes] {
#ifdef MADV_POPULATE_WRITE
        // The kernel fills the page tables in one go, without a fault a page.
        if (madvise(memory, bytes, MADV_POPULATE_WRITE) == 0)
            return;
#endif
        const auto page = std::size_t(sysconf(_SC_PAGESIZE));
        auto* bytesOf = static_cast<volatile unsigned char*>(memory);
        for (std::size_t i = 0; i < bytes; i += page)
            bytesOf[i] = bytesOf[i];
    });
}

void Warten(int ms)
{
    waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void waitUntil(std::chrono::steady_clock::time_point moment)
{
    using std::chrono::milliseconds;
    QCoreApplication::processEvents();
    // A nested event loop sleeps until an event or the timer arrives instead
    // of spinning. Its timers count whole milliseconds and may fire a little
    // early, so the clock decides, and the last fraction of a millisecond is
    // slept here.
    const auto wholeMilliseconds = [moment] {
        return std::chrono::duration_cast<milliseconds>(moment - std::chrono::steady_clock::now());
    };
    for (milliseconds left = wholeMilliseconds(); left.count() > 0; left = wholeMilliseconds()) {
        QEventLoop loop;
        QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::this_thread::sleep_until(moment);
}

int nearest(double x)
{
    // Spelled out rather than std::nearbyint so that the result does not
    // depend on the floating-point rounding mode in force.
    const double below = std::floor(x);
    const double fraction = x - below;
    double result = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        result = below + 1.0;
    return static_cast<int>(result);
}
