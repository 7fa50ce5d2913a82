#pragma once

#include <QString>

class QImage;
class ReplacingFile;

// The encoders behind BildSpeichern. Each takes a picture in
// QImage::Format_RGB32 and writes the whole file into `file`. They return an
// empty string when the picture was encoded, otherwise the encoder's reason
// in German; a failure of the file itself is told by the file.

// PNG: colour type RGB, 8 bits per channel, no alpha, not interlaced, zlib level 5.
QString writePng(const QImage& picture, ReplacingFile& file);

// JPEG: baseline, YCbCr, quality 99 with the library's standard tables,
// colour at full resolution.
QString writeJpeg(const QImage& picture, ReplacingFile& file);

// Windows BMP: 24 bits per pixel, BI_RGB, rows bottom-up, each padded to four bytes.
QString writeBmp(const QImage& picture, ReplacingFile& file);
