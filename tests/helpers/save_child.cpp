// One save in a process of its own, for tests that kill a save midway or
// take unnamed files away from it:
//
//   scrawlpad_save_child [--no-unnamed-files] [--file-size-limit=BYTES] image WIDTH HEIGHT TARGET
//   scrawlpad_save_child [--no-unnamed-files] [--file-size-limit=BYTES] settings TARGET
//
// Prints the message of a failed save and exits with 1; exits with 0 when
// the file was written and with 2 when it was not asked properly.
#include "output/BildSpeichern.h"
#include "settings/Einstellungsspeicher.h"

#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t nativeArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t nativeArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "the seccomp filter below knows only x86-64 and AArch64"
#endif

// From here on the kernel answers every O_TMPFILE open with EOPNOTSUPP, as a
// file system without unnamed files does; for this process and its threads.
bool refuseUnnamedFiles()
{
    // The flag bit that only O_TMPFILE sets; O_DIRECTORY is part of it.
    constexpr std::uint32_t unnamedBit = O_TMPFILE & ~O_DIRECTORY;
    // The low half of the flags argument of openat, on a little-endian machine.
    constexpr std::uint32_t flagsOffset = offsetof(seccomp_data, args[2]);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nativeArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsOffset),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, unnamedBit),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unnamedBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter { static_cast<unsigned short>(std::size(program)), program };
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
        || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        return false;
    // The filter must really be in force, or the test would prove nothing.
    const int probe = ::open(".", O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0)
        ::close(probe);
    return probe < 0 && errno == EOPNOTSUPP;
}

// As the disk taking no more data; the signal is ignored so that write()
// reports it.
bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Noise, so that the file is about as large as the pixels and its writing
// takes many steps; the same picture in every run.
QImage noisePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t state = 0x2545f491;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[x] = 0xff000000u | (state & 0xffffffu);
        }
    }
    return picture;
}

int usage()
{
    std::fputs("usage: scrawlpad_save_child [--no-unnamed-files] [--file-size-limit=BYTES] "
               "(image WIDTH HEIGHT | settings) TARGET\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::size_t next = 0;
    for (; next < arguments.size() && arguments[next].starts_with("--"); ++next) {
        const std::string& option = arguments[next];
        if (option == "--no-unnamed-files") {
            if (!refuseUnnamedFiles())
                return 2;
        } else if (option.starts_with("--file-size-limit=")) {
            if (!limitFileSize(
                    std::strtoull(option.c_str() + std::strlen("--file-size-limit="), nullptr, 10)))
                return 2;
        } else {
            return usage();
        }
    }
    const std::vector<std::string> task(arguments.begin() + std::ptrdiff_t(next), arguments.end());

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The save shows the hourglass.
    QGuiApplication application(argc, argv);

    SaveResult result;
    if (task.size() == 4 && task[0] == "image")
        result = BildSpeichern(
            noisePicture(std::stoi(task[1]), std::stoi(task[2])), QString::fromLocal8Bit(task[3].c_str()));
    else if (task.size() == 2 && task[0] == "settings")
        result = EinstellungenSchreiben(QString::fromLocal8Bit(task[1].c_str()), Einstellungen {});
    else
        return usage();
    std::fputs(result.message.toUtf8().constData(), stdout);
    return result.succeeded() ? 0 : 1;
}
