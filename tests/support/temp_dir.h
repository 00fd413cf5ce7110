#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::testing {

// Creates a new, empty folder under the system's temporary folder, readable only by its owner,
// named `prefix` and a random part.
std::filesystem::path MakeFreshFolder(const std::string& prefix);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Names inside it are UTF-8 and may hold "/", whatever the system.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as UTF-8 text, for tests that hand paths on as 8-bit text.
    std::string utf8Path() const;
    // Writes `bytes` to `name` inside the folder, creating the folders on the way, and returns
    // the file's full path. The file's own name is kept as spelt on Windows too: "b.rec." is
    // not "b.rec", and "nul.rec" is a file.
    std::filesystem::path write(const std::string& name, std::span<const std::byte> bytes) const;
    std::filesystem::path write(const std::string& name,
                                const std::vector<unsigned char>& bytes) const;
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;
    void makeFolder(const std::string& name) const;
    // A symbolic link `name` to `target` (relative to the link's folder). Where the system makes
    // no symbolic links (Wine; Windows without the privilege), a link to a file becomes a copy,
    // which a reader takes alike, and a link to a folder is left out.
    void makeLink(const std::string& name, const std::string& target) const;

  private:
    std::filesystem::path path_;
};

// A path from UTF-8 text, on every system: on Windows a plain std::string would be read in the
// ANSI code page. Elsewhere the bytes stay as they are, valid UTF-8 or not.
std::filesystem::path Utf8Path(const std::string& text);

// The UTF-16 text of a path; elsewhere than on Windows its bytes are taken as UTF-8.
std::u16string Utf16Path(const std::filesystem::path& path);

}  // namespace zelvan::testing
