#include "app/ProgramRun.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// A started program, watched through its pidfd, which becomes readable when
// the program ends; waiting on it then reaps it.
class RunningProgram : public QObject {
public:
    RunningProgram(int pidfd, QObject* context, std::function<void(bool)> done)
        : QObject(context)
        , m_pidfd(pidfd)
        , m_done(std::move(done))
    {
        auto* notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            notifier->setEnabled(false);
            ended();
        });
    }

    ~RunningProgram() override
    {
        ::close(m_pidfd);
    }

private:
    void ended()
    {
        siginfo_t info {};
        int rc;
        do {
            rc = ::waitid(P_PIDFD, static_cast<id_t>(m_pidfd), &info, WEXITED);
        } while (rc != 0 && errno == EINTR);
        const bool succeeded = rc == 0 && info.si_code == CLD_EXITED && info.si_status == 0;
        // The call may open a modal dialog; this object is done before that.
        auto done = std::move(m_done);
        deleteLater();
        done(succeeded);
    }

    int m_pidfd;
    std::function<void(bool)> m_done;
};

// The child's process id, or -1 when it could not be started.
pid_t spawn(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> texts { QFile::encodeName(program) };
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void callLater(QObject* context, std::function<void(bool)> done, bool succeeded)
{
    QTimer::singleShot(0, context, [done = std::move(done), succeeded] { done(succeeded); });
}

} // namespace

void runProgram(const QString& program, const QStringList& arguments, QObject* context,
    std::function<void(bool succeeded)> done)
{
    const pid_t pid = spawn(program, arguments);
    if (pid < 0) {
        callLater(context, std::move(done), false);
        return;
    }
    // A zombie keeps its pidfd, so a program that has ended already is still seen.
    // Through syscall(): glibc's own declaration lacks C linkage in C++.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        // A kernel without pidfds: the program runs, its end goes unseen.
        callLater(context, std::move(done), true);
        return;
    }
    new RunningProgram(pidfd, context, std::move(done));
}
