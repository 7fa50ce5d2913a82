#pragma once

#include "gdi/Bitmap.h"

#include <QChar>
#include <QString>

// The stamps are one symbol glyph each, always in their own colour. The font
// has the heavy check mark and ballot X that the symbol font's 0xFC and 0xFB are.
struct Stempel {
    QChar zeichen;
    gdi::Color farbe;
};

inline const QString Symbolschrift = QStringLiteral("DejaVu Sans");
inline constexpr Stempel Haekchenstempel{QChar(0x2714), 0x00C400};
inline constexpr Stempel Kreuzstempel{QChar(0x2718), 0x0000DC};
