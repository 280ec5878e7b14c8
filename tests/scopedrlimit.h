// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lowers one resource limit of the test process for a scope, to make file operations fail in a way
// that holds for root too (permission bits do not stop root).

#ifdef _WIN32

// Windows has no per-process limits of this kind: the limit is never in force, and the tests that
// need one are left out of the Windows run.
using rlim_t = unsigned long long;
enum
{
    RLIMIT_FSIZE,
    RLIMIT_NOFILE
};

class ScopedRLimit
{
public:
    ScopedRLimit(int, rlim_t) {}
    bool ok() const { return false; }
};

#else

#include <csignal>
#include <sys/resource.h>

class ScopedRLimit
{
public:
    /// Sets the soft limit of `resource` (RLIMIT_FSIZE, RLIMIT_NOFILE) to `limit` until the end of
    /// the scope. A write past RLIMIT_FSIZE then fails instead of raising SIGXFSZ.
    ScopedRLimit(int resource, rlim_t limit) : m_resource(resource)
    {
        m_ok = getrlimit(m_resource, &m_old) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = limit;
        m_ok = m_ok && setrlimit(m_resource, &lowered) == 0;
    }
    ~ScopedRLimit()
    {
        setrlimit(m_resource, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedRLimit(const ScopedRLimit &) = delete;
    ScopedRLimit &operator=(const ScopedRLimit &) = delete;

    /// True when the limit is in force.
    bool ok() const { return m_ok; }

private:
    int m_resource;
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok{false};
};

#endif
