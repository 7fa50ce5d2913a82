/*
 * Saves a picture under a file name whose extension picks the encoder. The name is checked first,
 * then the picture, and only then is the ReplacingFile opened, so a refused save never reaches the
 * file. The encoder writes into it, and commit comes last, once neither the file nor the encoder
 * has reported an error.
 */
#include "output/BildSpeichern.h"

#include "app/ProgramTexts.h"
#include "output/ImageWriters.h"
#include "output/ReplacingFile.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>

namespace {

// The hourglass while the file is written, back to normal on every way out.
class WaitCursor {
public:
    WaitCursor()
    {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        QGuiApplication::restoreOverrideCursor();
    }
    // Qt keeps override cursors on a stack, so a copy's destructor would take off one cursor too
    // many.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

using Writer = QString (*)(const QImage&, ReplacingFile&);

Writer writerFor(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::Png:
        return writePng;
    case ImageFileFormat::Jpeg:
        return writeJpeg;
    case ImageFileFormat::Bmp:
        return writeBmp;
    }
    // Serves only values outside the enumeration; with no default label above, compilers can warn
    // about an enumerator left out.
    return writeBmp;
}

SaveResult failure(const QString& fileName, const QString& reason)
{
    return { translated(Texts::FileNotSaved).arg(fileName, reason) };
}

} // namespace

std::optional<ImageFileFormat> imageFileFormat(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: in "a.b/c" the dot is at 1 and the slash at
    // 3, so no format is named.
    if (dot < 0 || dot < fileName.lastIndexOf(u'/'))
        return std::nullopt;
    const QString extension = fileName.mid(dot).toLower();
    if (extension == u".png")
        return ImageFileFormat::Png;
    if (extension == u".jpg")
        return ImageFileFormat::Jpeg;
    if (extension == u".bmp")
        return ImageFileFormat::Bmp;
    return std::nullopt;
}

QString invalidExtensionMessage()
{
    return translated(Texts::InvalidExtension);
}

SaveResult BildSpeichern(const QImage& bitmap, const QString& fileName)
{
    const std::optional<ImageFileFormat> format = imageFileFormat(fileName);
    if (!format)
        return { invalidExtensionMessage() };
    if (bitmap.isNull())
        return failure(fileName, translated(Texts::EmptyPicture));

    // Declared before the file and so destroyed after it: the hourglass stays until the file's
    // destructor has run.
    const WaitCursor waitCursor;
    // writeBmp reads the scan lines as 32-bit QRgb values, so other formats must be converted
    // first.
    const QImage picture
        = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    ReplacingFile file(fileName);
    if (file.hasFailed())
        return failure(fileName, file.failureReason());
    const QString encoderError = writerFor(*format)(picture, file);
    // A failed write also stops the encoder; the system's reason is the real one.
    if (file.hasFailed())
        return failure(fileName, file.failureReason());
    if (!encoderError.isEmpty())
        return failure(fileName, encoderError);
    if (!file.commit())
        return failure(fileName, file.failureReason());
    return {};
}
