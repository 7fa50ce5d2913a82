#pragma once

// Runs scrawlpad_save_child, the save in a process of its own: to its end,
// or under ptrace, which can kill it with SIGKILL at a chosen system call of
// the save or have calls fail with EINTR. A call stopped at its entry has
// not been carried out, so the kill lands exactly between two steps of the
// save.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace savechild {

struct Outcome {
    // -1 when the process did not end by itself.
    int exitCode = -1;
    // What it printed: the message of a failed save.
    std::string output;
};

// The program, its arguments and its environment, made before fork: after
// it only async-signal-safe calls are allowed.
class CommandLine {
public:
    CommandLine(const std::vector<std::string>& arguments, bool traced)
    {
        m_strings.push_back(SCRAWLPAD_SAVE_CHILD);
        m_strings.insert(m_strings.end(), arguments.begin(), arguments.end());
        for (char** variable = environ; *variable; ++variable) {
            if (!std::string_view(*variable).starts_with("ASAN_OPTIONS="))
                m_environment.push_back(*variable);
        }
        // A traced process's own leak check cannot attach to its threads.
        const char* asan = std::getenv("ASAN_OPTIONS");
        m_environment.push_back(
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (traced ? ":detect_leaks=0" : ""));
        for (std::string& s : m_strings)
            m_argv.push_back(s.data());
        m_argv.push_back(nullptr);
        for (std::string& s : m_environment)
            m_envp.push_back(s.data());
        m_envp.push_back(nullptr);
    }

    // In the child: runs the program with `output` as its standard output.
    [[noreturn]] void exec(int output) const
    {
        ::dup2(output, STDOUT_FILENO);
        ::execve(m_argv[0], m_argv.data(), m_envp.data());
        ::_exit(127);
    }

private:
    std::vector<std::string> m_strings;
    std::vector<std::string> m_environment;
    std::vector<char*> m_argv;
    std::vector<char*> m_envp;
};

// Runs the save to its end.
inline Outcome run(const std::vector<std::string>& arguments)
{
    const CommandLine command(arguments, false);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0)
        command.exec(pipe[1]);
    ::close(pipe[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t length; (length = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, std::size_t(length));
    ::close(pipe[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

// A step of the save, seen as a system call on its new file: made in the
// target's folder (seen when the call returns), written to, synced, linked
// into the folder, renamed over the target.
enum class Step { Made, Write, Sync, Link, Rename };

struct Call {
    Step step;
    // At the call's entry, before the kernel carries it out; otherwise at its return.
    bool entering;
    // What had been written to the new file before this call.
    std::uint64_t written;
};

using Moment = bool (*)(const Call&);

namespace detail {

inline std::optional<Step> stepOf(std::uint64_t number)
{
    switch (number) {
#ifdef __NR_open
    case __NR_open:
    case __NR_creat:
#endif
    case __NR_openat:
        return Step::Made;
    case __NR_write:
    case __NR_pwrite64:
        return Step::Write;
    case __NR_fsync:
    case __NR_fdatasync:
        return Step::Sync;
#ifdef __NR_link
    case __NR_link:
#endif
    case __NR_linkat:
        return Step::Link;
#ifdef __NR_rename
    case __NR_rename:
#endif
    case __NR_renameat:
    case __NR_renameat2:
        return Step::Rename;
    default:
        return std::nullopt;
    }
}

// Whether the thread's descriptor is a file in the folder (an unnamed one
// shows as "folder/#inode (deleted)").
inline bool isFileIn(pid_t thread, std::int64_t fd, const std::string& folder)
{
    const std::string entry = "/proc/" + std::to_string(thread) + "/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t length = ::readlink(entry.c_str(), target, sizeof target);
    return length > 0 && std::string_view(target, std::size_t(length)).starts_with(folder + "/");
}

} // namespace detail

// What the tracer does with a call of the save.
enum class Action {
    Go,
    // SIGKILL before the call is carried out, or right after it returned.
    Kill,
    // At a call's entry: the call is not carried out and returns EINTR, as
    // when a signal arrives while a slow file system works on it.
    Interrupt,
};

struct Traced {
    bool killed = false;
    int interrupted = 0;
    // Of a save that ran to its end.
    Outcome outcome;
};

namespace detail {

#if defined(__x86_64__)
// The call at this entry stop is skipped; at its exit stop it returns -EINTR.
inline void skipCall(pid_t thread)
{
    ::ptrace(PTRACE_POKEUSER, thread, offsetof(user_regs_struct, orig_rax), -1L);
}
inline void returnInterrupted(pid_t thread)
{
    ::ptrace(PTRACE_POKEUSER, thread, offsetof(user_regs_struct, rax), long(-EINTR));
}
#else
#error "the tracer knows how to skip a system call only on x86-64"
#endif

} // namespace detail

// Runs the save under ptrace and asks `decide` at each call on its new file
// in `folder`: at the entry of its writes and syncs, at the return of the
// call that made it, and at both ends of linking and renaming.
inline Traced trace(const std::vector<std::string>& arguments, const QString& folder,
    const std::function<Action(const Call&)>& decide)
{
    const std::string inFolder = QFile::encodeName(QFileInfo(folder).canonicalFilePath()).toStdString();
    const CommandLine command(arguments, true);
    Traced traced;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return traced;
    const pid_t leader = ::fork();
    if (leader == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        command.exec(output[1]);
    }
    ::close(output[1]);
    int status = 0;
    if (leader < 0 || ::waitpid(leader, &status, 0) != leader || !WIFSTOPPED(status)) {
        ::close(output[0]);
        return traced;
    }
    // EXITKILL: a test that dies does not leave the save running.
    ::ptrace(PTRACE_SETOPTIONS, leader, nullptr,
        PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, leader, nullptr, nullptr);

    std::map<pid_t, std::uint64_t> callOfThread;
    std::map<pid_t, bool> interrupting;
    std::int64_t file = -1;
    std::uint64_t written = 0;
    for (pid_t thread; (thread = ::waitpid(-1, &status, __WALL)) > 0;) {
        if (thread == leader && WIFEXITED(status))
            traced.outcome.exitCode = WEXITSTATUS(status);
        if (!WIFSTOPPED(status) || traced.killed)
            continue;
        const int signal = WSTOPSIG(status);
        int deliver = 0;
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info {};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof info, &info);
            std::optional<Call> call;
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                callOfThread[thread] = info.entry.nr;
                const std::optional<Step> step = detail::stepOf(info.entry.nr);
                const bool onFile = file >= 0 && std::int64_t(info.entry.args[0]) == file;
                if (step == Step::Link || step == Step::Rename
                    || ((step == Step::Write || step == Step::Sync) && onFile))
                    call = Call { *step, true, written };
            } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
                const std::optional<Step> step = detail::stepOf(callOfThread[thread]);
                if (std::exchange(interrupting[thread], false)) {
                    detail::returnInterrupted(thread);
                } else if (step == Step::Made && info.exit.rval >= 0
                    && detail::isFileIn(thread, info.exit.rval, inFolder)) {
                    file = info.exit.rval;
                    call = Call { Step::Made, false, written };
                } else if ((step == Step::Link || step == Step::Rename) && info.exit.rval == 0) {
                    call = Call { *step, false, written };
                }
            }
            const Action action = call ? decide(*call) : Action::Go;
            if (action == Action::Kill) {
                ::kill(leader, SIGKILL);
                traced.killed = true;
                continue;
            }
            if (action == Action::Interrupt && call->entering) {
                detail::skipCall(thread);
                interrupting[thread] = true;
                ++traced.interrupted;
            } else if (call && call->entering && call->step == Step::Write) {
                written += info.entry.args[2];
            }
        } else if (status >> 16 == 0 && signal != SIGSTOP) {
            // A real signal goes on to the save; clone and exec events and
            // the stop a new thread starts with do not.
            deliver = signal;
        }
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, deliver);
    }
    char buffer[4096];
    for (ssize_t length; (length = ::read(output[0], buffer, sizeof buffer)) > 0;)
        traced.outcome.output.append(buffer, std::size_t(length));
    ::close(output[0]);
    return traced;
}

// Kills the save with SIGKILL at the first of its calls at which `killHere`
// says yes. Returns whether it was killed there; false when the save ran to
// its end without such a call.
inline bool killAt(const std::vector<std::string>& arguments, const QString& folder, Moment killHere)
{
    return trace(arguments, folder, [&](const Call& call) {
        return killHere(call) ? Action::Kill : Action::Go;
    }).killed;
}

} // namespace savechild
