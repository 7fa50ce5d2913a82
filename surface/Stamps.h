#pragma once

#include "gdi/Bitmap.h"

#include <QChar>
#include <QString>

// The stamps are one symbol glyph each, always in their own colour. The font
// has the heavy check mark and ballot X that the symbol font's 0xFC and 0xFB are.
struct Stamp {
    QChar glyph;
    gdi::Color colour;
};

inline const QString stampFontFamily = QStringLiteral("DejaVu Sans");
inline constexpr Stamp checkMarkStamp { QChar(0x2714), 0x00C400 };
inline constexpr Stamp crossStamp { QChar(0x2718), 0x0000DC };
