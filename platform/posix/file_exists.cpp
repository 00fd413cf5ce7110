/*
 * Tests a path in a fixed order: it must convert, then stat must succeed before the mode and
 * device that it fills in are looked at.
 */
#include "platform/file_exists.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/posix/pseudo_file_system.h"
#include "platform/system_path.h"

namespace zelvan {

bool FileExists(std::u16string_view path) {
    const std::optional<SystemPath> native = ToSystemPath(path);
    if (!native || native->empty()) {
        return false;
    }
    struct stat info {};
    return ::stat(native->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           !posix::OnPseudoFileSystem(native->c_str(), info.st_dev);
}

}  // namespace zelvan
