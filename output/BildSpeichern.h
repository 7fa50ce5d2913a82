#pragma once

#include <QString>

#include <optional>

class QImage;

enum class ImageFileFormat { Png, Jpeg, Bmp };

// The format a file name asks for by its extension: the text from the last
// "." of the name's last path component on, compared in lower case. Only
// ".png", ".jpg" and ".bmp" name a format; any other extension, ".jpeg"
// included, and a name without one name none.
std::optional<ImageFileFormat> imageFileFormat(const QString& fileName);

// What the user is told when the extension names no format.
QString invalidExtensionMessage();

// The outcome of a save. An empty message means the file was written;
// otherwise the message is the text for the user's error box, in the
// program's language.
struct SaveResult {
    QString message;

    bool succeeded() const
    {
        return message.isEmpty();
    }
};

// Writes the picture to the file in the format its name's extension names.
// The picture is expected in QImage::Format_RGB32 (others are converted).
// An existing file is replaced only by a completely written one: on any
// failure it stays as it was and no temporary file is left. A link is
// followed to the file it names where TargetPath.h allows it; anything but a
// regular file there (a folder, device, FIFO or socket) is refused and left
// alone. Shows the hourglass while it works, so a QGuiApplication must exist.
[[nodiscard]] SaveResult BildSpeichern(const QImage& bitmap, const QString& fileName);
