#pragma once

#include <csignal>

#include <sys/resource.h>

// While alive, no file of this process grows beyond `bytes`: a write past
// that fails with the system's "file too large", as one onto a full disk
// fails with "no space left". The signal such a write raises is ignored,
// so the write returns the error instead of ending the process.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        m_bSet = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_bSet = m_bSet && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_bSet)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool m_bSet = false;
    rlimit m_previous {};
    void (*m_previousSignal)(int) = SIG_DFL;
};
