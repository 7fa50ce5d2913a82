/*
 * Puts into translated words why a file could not be written, either from an error number or from
 * the type of what stands under its name. Known numbers are looked up in a table, others are shown
 * with number and symbol. A directory gets the same wording by either route, because kindReason
 * passes it on as EISDIR.
 */
#include "output/FileErrors.h"

#include "app/ProgramTexts.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Holds the text's address only; the translation is fetched at each lookup.
struct Reason {
    int error;
    const ProgramText* text;
};

// The failures of writing a file that a user may meet; anything else is
// named by its number and symbol, which a helper can look up.
constexpr Reason reasons[] = {
    { EACCES, &Texts::AccessDenied },
    { EPERM, &Texts::AccessDenied },
    { EROFS, &Texts::ReadOnlyFileSystem },
    { ENOENT, &Texts::NoSuchFolder },
    { ENOTDIR, &Texts::NotAFolder },
    { EISDIR, &Texts::FolderOfThatName },
    { EEXIST, &Texts::FileAppeared },
    { ELOOP, &Texts::TooManyLinks },
    { ENOSPC, &Texts::DiskFull },
    { EDQUOT, &Texts::QuotaExceeded },
    { EFBIG, &Texts::FileTooLarge },
    { ENAMETOOLONG, &Texts::NameTooLong },
    { EIO, &Texts::InputOutputError },
    { EINTR, &Texts::Interrupted },
    { EAGAIN, &Texts::TemporarilyUnavailable },
    { EBUSY, &Texts::FileBusy },
    { ETXTBSY, &Texts::FileRunning },
    { ENOMEM, &Texts::OutOfMemory },
    { EMFILE, &Texts::ProgramFilesExhausted },
    { ENFILE, &Texts::SystemFilesExhausted },
    { EMLINK, &Texts::FolderFull },
    { EXDEV, &Texts::AcrossFileSystems },
    { EOPNOTSUPP, &Texts::NotSupported },
    { EINVAL, &Texts::Refused },
    { ENXIO, &Texts::NoDevice },
    { ESTALE, &Texts::StaleFile },
    { ETIMEDOUT, &Texts::NetworkTimeout },
    { ENOTCONN, &Texts::NotConnected },
};

} // namespace

// Works on the number passed in and does not read errno, which later calls may have changed.
QString systemReason(int error)
{
    for (const Reason& reason : reasons) {
        if (reason.error == error)
            return translated(*reason.text);
    }
    // A glibc function that gives the symbol itself, such as "EPIPE" for 32 on Linux, and null for
    // a number it does not know.
    const char* symbol = ::strerrorname_np(error);
    return translated(Texts::SystemError)
        .arg(QString::number(error), symbol ? QString::fromLatin1(symbol) : translated(Texts::UnknownSymbol));
}

// Accepts a complete st_mode, since the S_IS macros mask out the permission bits themselves.
QString kindReason(mode_t type)
{
    if (S_ISDIR(type))
        return systemReason(EISDIR);
    if (S_ISCHR(type) || S_ISBLK(type))
        return translated(Texts::DeviceOfThatName);
    if (S_ISFIFO(type))
        return translated(Texts::PipeOfThatName);
    if (S_ISSOCK(type))
        return translated(Texts::SocketOfThatName);
    // Whatever no test above matches ends here, a symbolic link or a regular file included, so
    // callers should ask only about something that is not a regular file.
    return translated(Texts::OtherOfThatName);
}
