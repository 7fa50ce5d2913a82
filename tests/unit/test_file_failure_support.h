#pragma once

// Ways to make file writing fail in tests, that also hold for root.

#include <array>
#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filefailure {

// Root passes every permission check whatever the modes say. Without these
// two capabilities in its effective set the calling thread is held to the
// modes like any user; they stay permitted, so they come back afterwards.
// For a user without them nothing changes.
class ModesEnforced {
public:
    ModesEnforced()
    {
        m_ok = ::syscall(SYS_capget, &m_header, m_saved.data()) == 0;
        auto reduced = m_saved;
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = m_ok && ::syscall(SYS_capset, &m_header, reduced.data()) == 0;
    }
    ~ModesEnforced()
    {
        ::syscall(SYS_capset, &m_header, m_saved.data());
    }
    ModesEnforced(const ModesEnforced&) = delete;
    ModesEnforced& operator=(const ModesEnforced&) = delete;

    bool ok() const
    {
        return m_ok;
    }

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    std::array<__user_cap_data_struct, 2> m_saved {};
    bool m_ok = false;
};

// The kernel refuses to let this process make any file longer than the
// limit (EFBIG), as a full disk refuses more data; for root too. The signal
// the kernel sends with it is ignored meanwhile so that write() reports it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const
    {
        return m_ok;
    }

private:
    rlimit m_saved {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace filefailure
