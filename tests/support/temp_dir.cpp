#include "tests/support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/code_page.h"

namespace zelvan::testing {

std::filesystem::path MakeFreshFolder(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device entropy;
    // Creating a folder either makes a new one or finds the name taken, never both: a taken
    // name only costs another draw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", entropy(), entropy());
        const std::filesystem::path folder = base / (prefix + suffix);
        if (std::filesystem::create_directory(folder)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
            return folder;
        }
    }
    throw std::runtime_error("cannot create a temporary folder in " + base.string());
}

TempDir::TempDir() : path_(MakeFreshFolder("zelvan-test-")) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name,
                                     std::span<const std::byte> bytes) const {
    const std::filesystem::path file = path_ / Utf8Path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + name);
    }
    return file;
}

std::filesystem::path TempDir::write(const std::string& name,
                                     const std::vector<unsigned char>& bytes) const {
    return write(name, std::as_bytes(std::span(bytes)));
}

std::filesystem::path Utf8Path(const std::string& text) {
#ifdef _WIN32
    return std::filesystem::path(Utf8CodePage().widen(text));
#else
    return std::filesystem::path(text);
#endif
}

std::u16string Utf16Path(const std::filesystem::path& path) {
#ifdef _WIN32
    return path.u16string();
#else
    return Utf8CodePage().widen(path.string());
#endif
}

}  // namespace zelvan::testing
