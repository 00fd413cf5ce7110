/*
 * Narrows one view of the path in steps, folder first and then everything from the first full
 * stop, and copies text only for the final title.
 */
#include "app/presentation/application_title.h"

namespace zelvan {
namespace {

#ifdef _WIN32
constexpr std::u16string_view kFolderEnds = u"/\\";
#else
constexpr std::u16string_view kFolderEnds = u"/";
#endif

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string ApplicationTitle(std::u16string_view executablePath, const LowerCase& lowerCase) {
    std::u16string_view name = executablePath;
    if (const std::size_t folderEnd = name.find_last_of(kFolderEnds);
        folderEnd != std::u16string_view::npos) {
        name.remove_prefix(folderEnd + 1);
    }
    // The folder has to be gone by now, or a full stop in its name would end the title:
    // `/opt/v1.2/Calc.exe` gives `Calc`. Without a full stop the whole name stays.
    name = name.substr(0, name.find(u'.'));
    if (name.empty()) {
        return std::u16string();
    }
    // The first character may take two code units; it keeps its case whole.
    const std::size_t first =
        name.size() > 1 && IsHighSurrogate(name[0]) && IsLowSurrogate(name[1]) ? 2 : 1;
    return std::u16string(name.substr(0, first)) + lowerCase(name.substr(first));
}

}  // namespace zelvan
