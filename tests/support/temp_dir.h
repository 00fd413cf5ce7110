#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zelvan::testing {

// Creates a new, empty folder under the system's temporary folder, readable only by its owner,
// named `prefix` and a random part.
std::filesystem::path MakeFreshFolder(const std::string& prefix);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to `name` (UTF-8) inside the folder and returns the file's full path.
    std::filesystem::path write(const std::string& name, std::span<const std::byte> bytes) const;
    std::filesystem::path write(const std::string& name,
                                const std::vector<unsigned char>& bytes) const;

  private:
    std::filesystem::path path_;
};

// A path from UTF-8 text, on every system: on Windows a plain std::string would be read in the
// ANSI code page. Elsewhere the bytes stay as they are, valid UTF-8 or not.
std::filesystem::path Utf8Path(const std::string& text);

// The UTF-16 text of a path; elsewhere than on Windows its bytes are taken as UTF-8.
std::u16string Utf16Path(const std::filesystem::path& path);

}  // namespace zelvan::testing
