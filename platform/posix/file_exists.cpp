#include "platform/file_exists.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/posix/pseudo_file_system.h"
#include "platform/unicode.h"

namespace zelvan {
namespace {

// The path as the file system spells it. Unlike the code page's narrowing, nothing is replaced:
// a lone surrogate or a zero character cannot be part of any file name, so such a path names
// no file.
std::optional<std::string> FileSystemPath(std::u16string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(path, i);
        if (c.value == 0 || c.lone) {
            return std::nullopt;
        }
        unicode::AppendUtf8(out, c.value);
        i += c.units;
    }
    return out;
}

}  // namespace

bool FileExists(std::u16string_view path) {
    const std::optional<std::string> native = FileSystemPath(path);
    if (!native || native->empty()) {
        return false;
    }
    struct stat info {};
    return ::stat(native->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           !posix::OnPseudoFileSystem(native->c_str(), info.st_dev);
}

}  // namespace zelvan
