#pragma once

#include <QString>

#include <cerrno>
#include <sys/types.h>

// Why a file could not be written, in the user's words and the program's
// language: the system's error numbers, and what else than a file may stand
// under the name.
QString systemReason(int error);
QString kindReason(mode_t type);

// Runs a system call again for as long as a signal interrupts it; gives its
// last result, with errno set when that is a failure.
template <typename Call> auto retryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}
