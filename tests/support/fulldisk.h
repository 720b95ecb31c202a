#pragma once

// While it lives, no file of this process can grow: a file size limit of zero acts as a full disk, for
// root too (writes fail with "File too large" instead of a signal). Unix only.

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FullDisk
{
public:
    FullDisk()
    {
        m_held = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_before;
        none.rlim_cur = 0;
        m_held = m_held && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk() { end(); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    // Whether the limit is in force.
    bool held() const { return m_held; }
    // Room again, before the object dies.
    void end()
    {
        if (m_held)
            ::setrlimit(RLIMIT_FSIZE, &m_before);
        if (m_signal != SIG_ERR)
            std::signal(SIGXFSZ, m_signal);
        m_held = false;
        m_signal = SIG_ERR;
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_ERR;
    bool m_held = false;
};

} // namespace testsupport
