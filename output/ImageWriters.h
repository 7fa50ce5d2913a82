#pragma once

#include <QString>

class QImage;
class ReplacingFile;

// The encoders behind BildSpeichern. Each takes a picture in
// QImage::Format_RGB32 and writes the whole file into `file`. They return an
// empty string when the picture was encoded, otherwise the encoder's reason
// in the program's language; a failure of the file itself is told by the file.

// PNG: colour type RGB, 8 bits per channel, no alpha, not interlaced, zlib level 5,
// with libpng's choice of row filters. Deflated on all processor threads.
QString writePng(const QImage& picture, ReplacingFile& file);

// The same, deflating stripes of rows on `threads` threads and joining them
// into one stream. One thread, or a picture too small for two stripes, gives
// libpng's own file byte for byte.
QString writePng(const QImage& picture, ReplacingFile& file, unsigned threads);

// JPEG: baseline, YCbCr, quality 99 with the library's standard tables,
// colour at full resolution.
QString writeJpeg(const QImage& picture, ReplacingFile& file);

// Windows BMP: 24 bits per pixel, BI_RGB, rows bottom-up, each padded to four bytes.
QString writeBmp(const QImage& picture, ReplacingFile& file);
