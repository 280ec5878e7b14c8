// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/fontwarmup.h"

#ifdef MIROKASA_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace {

// Joined at the latest when the program ends, whether or not a face was ever looked up (a second
// copy that only shows a box).
struct Reader
{
    std::mutex mutex;
    std::thread thread;

    ~Reader() { join(); }
    void join()
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
    }
};

Reader &reader()
{
    static Reader r;
    return r;
}

} // namespace

void fontWarmUp::begin()
{
    static std::once_flag begun;
    std::call_once(begun, [] {
        Reader &r = reader();
        const std::lock_guard lock(r.mutex);
        // FcInit reads the configuration once for the whole process; Qt's own FcInit then finds
        // it read. Reading it twice at the same time would only be wasted, never wrong.
        r.thread = std::thread([] { FcInit(); });
    });
}

void fontWarmUp::awaitReady()
{
    reader().join();
}

#else

void fontWarmUp::begin() {}
void fontWarmUp::awaitReady() {}

#endif
