/*
 * Gives tests a private folder and helpers to fill it with files, folders and links. The
 * constructor makes the folder under a random name, the other methods join names to its path
 * through Utf8Path, and the destructor restores permissions before removing the tree. Setup
 * failures throw, while cleanup errors are ignored.
 */
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/code_page.h"

namespace zelvan::testing {

namespace {

// On Windows the extended form, by which a name such as "b.rec." or "nul.rec" is made and
// removed as spelt rather than trimmed or taken for a device.
std::filesystem::path Exact(const std::filesystem::path& path) {
#ifdef _WIN32
    // The extended prefix turns off the system's own path clean-up, so dots and forward slashes
    // must be resolved beforehand.
    return L"\\\\?\\" + path.lexically_normal().native();
#else
    return path;
#endif
}

}  // namespace

std::filesystem::path MakeFreshFolder(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device entropy;
    // Creating a folder either makes a new one or finds the name taken, never both: a taken
    // name only costs another draw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Two 8-digit hex numbers and the terminator take 17 of the 20 characters.
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", entropy(), entropy());
        std::filesystem::path folder = base / (prefix + suffix);
        // False means the name is taken and the loop draws again; other errors, such as a missing
        // base folder, throw at once.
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
    namespace fs = std::filesystem;
    // The overloads taking an error code are used throughout, because an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    // Give back any permission a test took away, or removal would stop there.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // The permission must be back before the iterator's next step, which enters this folder.
        // Links are passed over, since changing permissions through one would alter its target,
        // perhaps outside the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(Exact(path_), ignored);
}

std::string TempDir::utf8Path() const {
#ifdef _WIN32
    // On Windows string() would go through the ANSI code page and could lose characters, so the
    // text goes by way of UTF-16.
    return Utf8CodePage().narrow(path_.u16string());
#else
    return path_.string();
#endif
}

std::filesystem::path TempDir::write(const std::string& name,
                                     std::span<const std::byte> bytes) const {
    std::filesystem::path file = path_ / Utf8Path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(Exact(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well, since writing to an unopened stream leaves it failed.
    if (!out) {
        throw std::runtime_error("cannot write " + name);
    }
    // Returns the ordinary path, not the extended form used for opening.
    return file;
}

std::filesystem::path TempDir::write(const std::string& name,
                                     const std::vector<unsigned char>& bytes) const {
    return write(name, std::as_bytes(std::span(bytes)));
}

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes) const {
    // The span covers just the view's characters, so no terminating zero reaches the file.
    return write(name, std::as_bytes(std::span(bytes)));
}

void TempDir::makeFolder(const std::string& name) const {
    std::filesystem::create_directories(path_ / Utf8Path(name));
}

void TempDir::makeLink(const std::string& name, const std::string& target) const {
    const std::filesystem::path link = path_ / Utf8Path(name);
    std::error_code error;
    std::filesystem::create_symlink(Utf8Path(target), link, error);
    if (!error) {
        return;
    }
#ifdef _WIN32
    // A link's target is relative to the link's own folder, so the copy must look there: "sub/l"
    // to "a.rec" copies "sub/a.rec". A target that is no regular file is left out silently.
    const std::filesystem::path resolved = link.parent_path() / Utf8Path(target);
    if (std::filesystem::is_regular_file(resolved)) {
        std::filesystem::copy_file(resolved, link);
    }
#else
    throw std::filesystem::filesystem_error("cannot make a link", link, error);
#endif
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
