/*
 * Lists paths that are not regular files, using fixed device names where the system has them and
 * creating a FIFO on POSIX systems.
 */
#include "tests/support/non_regular_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <stdexcept>

namespace zelvan::testing {

std::vector<NonRegularFile> MakeNonRegularFiles(const std::filesystem::path& folder) {
#ifdef _WIN32
    (void)folder;
    return {
        {"console (a plain open waits for typing)", "CON"},
        {"null device", "NUL"},
        {"device namespace", "\\\\.\\NUL"},
    };
#else
    const std::filesystem::path fifo = folder / "pipe.rec";
    // mkfifo fails if the name exists, so a second call with the same folder throws.
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make a FIFO at " + fifo.string());
    }
    return {
        {"FIFO with no writer (a plain open waits for one)", fifo},
        {"device", "/dev/zero"},
    };
#endif
}

}  // namespace zelvan::testing
