#include "judge/path_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/native_path.h"

namespace zelvan {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::FILE* OpenList(std::string_view listName) {
#ifdef _WIN32
    return _wfopen(PathFromBytes(listName).c_str(), L"rb");
#else
    return std::fopen(std::string(listName).c_str(), "rb");
#endif
}

void AddPath(std::string& entry, [[maybe_unused]] bool nulSeparated,
             std::vector<NativePath>& paths) {
#ifdef _WIN32
    if (!nulSeparated && !entry.empty() && entry.back() == '\r') {
        entry.pop_back();
    }
#endif
    if (!entry.empty()) {
        paths.push_back(PathFromBytes(entry));
    }
    entry.clear();
}

}  // namespace

std::optional<std::string> ReadPathList(std::string_view listName, bool nulSeparated,
                                        std::vector<NativePath>& paths) {
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* list = stdin;
    if (listName != "-") {
        owned.reset(OpenList(listName));
        if (!owned) {
            return std::generic_category().message(errno);
        }
        list = owned.get();
    }
    const char separator = nulSeparated ? '\0' : '\n';
    std::string entry;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, list);
        const std::string_view piece(buffer, got);
        for (std::size_t begin = 0; begin < piece.size();) {
            const std::size_t end = piece.find(separator, begin);
            if (end == std::string_view::npos) {
                entry += piece.substr(begin);
                break;
            }
            entry += piece.substr(begin, end - begin);
            AddPath(entry, nulSeparated, paths);
            begin = end + 1;
        }
        if (got < sizeof buffer) {
            break;
        }
    }
    const int error = errno;
    if (std::ferror(list) != 0) {
        return std::generic_category().message(error);
    }
    AddPath(entry, nulSeparated, paths);
    return std::nullopt;
}

}  // namespace zelvan
