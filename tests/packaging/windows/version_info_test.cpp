// Reads the built programs' version information back through the system's own calls, as
// Explorer's properties show it, and compares it with the project's version and the licence.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zelvan {
namespace {

std::wstring Wide(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// The build names its programs by the build machine's paths; under Wine such a path is reached
// through the drive that Wine maps to the host's root, which Wine itself works out.
std::wstring SystemPath(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return Wide(path);
    }
    using DosFileName = WCHAR*(CDECL*)(LPCSTR);
    const FARPROC found =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
    if (found == nullptr) {
        return Wide(path);
    }
    const auto toDos = reinterpret_cast<DosFileName>(reinterpret_cast<void (*)()>(found));
    WCHAR* dos = toDos(path.c_str());
    if (dos == nullptr) {
        return Wide(path);
    }
    std::wstring result(dos);
    ::HeapFree(::GetProcessHeap(), 0, dos);
    return result;
}

// The licence's copyright line, which the programs must quote.
std::string LicenceCopyright() {
    std::ifstream licence(ZELVAN_LICENSE);
    std::string line;
    while (std::getline(licence, line)) {
        if (line.rfind("Copyright ", 0) == 0) {
            return line;
        }
    }
    ADD_FAILURE() << "no Copyright line in " << ZELVAN_LICENSE;
    return {};
}

// 1.2.3 as Windows keeps it: four 16-bit numbers, the missing ones 0.
std::vector<unsigned> VersionNumbers(const std::string& version) {
    std::vector<unsigned> numbers(4, 0);
    unsigned parts[4] = {};
    const int read =
        std::sscanf(version.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    for (int i = 0; i < read; ++i) {
        numbers[static_cast<std::size_t>(i)] = parts[i];
    }
    return numbers;
}

class VersionBlock {
  public:
    explicit VersionBlock(const std::wstring& program) {
        const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), nullptr);
        data_.resize(size);
        if (size == 0 || ::GetFileVersionInfoW(program.c_str(), 0, size, data_.data()) == 0) {
            data_.clear();
        }
    }

    bool present() const { return !data_.empty(); }

    const VS_FIXEDFILEINFO* fixed() const {
        UINT length = 0;
        const void* found = value(L"\\", length);
        return length >= sizeof(VS_FIXEDFILEINFO) ? static_cast<const VS_FIXEDFILEINFO*>(found)
                                                  : nullptr;
    }

    // The one language and code page that the texts are kept under, as "040904B0".
    std::wstring translation() const {
        UINT length = 0;
        const auto* words = static_cast<const WORD*>(value(L"\\VarFileInfo\\Translation", length));
        if (words == nullptr || length != 2 * sizeof(WORD)) {
            return {};
        }
        wchar_t text[9] = {};
        std::swprintf(text, 9, L"%04X%04X", unsigned{words[0]}, unsigned{words[1]});
        return text;
    }

    std::wstring text(const std::wstring& name) const {
        UINT length = 0;
        const auto* found = static_cast<const wchar_t*>(
            value(L"\\StringFileInfo\\" + translation() + L"\\" + name, length));
        return found != nullptr ? found : L"(missing)";
    }

  private:
    const void* value(const std::wstring& path, UINT& length) const {
        void* found = nullptr;
        // The block is only read; the call is declared without const.
        auto* block = const_cast<BYTE*>(data_.data());
        if (data_.empty() || ::VerQueryValueW(block, path.c_str(), &found, &length) == 0) {
            length = 0;
            return nullptr;
        }
        return found;
    }

    std::vector<BYTE> data_;
};

struct Program {
    const char* path;
    const wchar_t* fileName;
    const wchar_t* description;
};

const Program kPrograms[] = {
    {ZELVAN_CUP_EXE, L"ZelvanCup.exe", L"ZelvanCup points calculator"},
    {ZELVAN_JUDGE_EXE, L"zelvan-judge.exe", L"ZelvanCup batch judging command"},
};
// The installer, and its uninstaller, which carries information of its own: the installer's
// would name it the installer of what it removes.
const Program kInstallerFiles[] = {
    {ZELVAN_INSTALLER_EXE, ZELVAN_INSTALLER_NAME, L"ZelvanCup installer"},
    {ZELVAN_UNINSTALLER_EXE, L"uninstall.exe", L"ZelvanCup uninstaller"},
};

TEST(VersionInfoTest, EachProgramCarriesTheProjectVersionItsNameAndTheLicencesCopyright) {
    const std::wstring version = Wide(ZELVAN_VERSION);
    const std::vector<unsigned> numbers = VersionNumbers(ZELVAN_VERSION);
    const std::wstring copyright = Wide(LicenceCopyright());
    std::vector<Program> files(std::begin(kPrograms), std::end(kPrograms));
    files.insert(files.end(), std::begin(kInstallerFiles), std::end(kInstallerFiles));
    for (const Program& program : files) {
        SCOPED_TRACE(program.path);
        const VersionBlock info(SystemPath(program.path));
        ASSERT_TRUE(info.present()) << "no version information";

        const VS_FIXEDFILEINFO* fixed = info.fixed();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
        for (const auto& [most, least] : {std::pair{fixed->dwFileVersionMS, fixed->dwFileVersionLS},
                                          {fixed->dwProductVersionMS, fixed->dwProductVersionLS}}) {
            EXPECT_EQ(
                std::vector<unsigned>({HIWORD(most), LOWORD(most), HIWORD(least), LOWORD(least)}),
                numbers);
        }
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

        // United States English, UTF-16: what Explorer reads when nothing matches the user's.
        EXPECT_EQ(info.translation(), L"040904B0");
        const struct {
            const wchar_t* name;
            std::wstring expected;
        } texts[] = {
            {L"FileVersion", version},
            {L"ProductVersion", version},
            {L"ProductName", L"ZelvanCup"},
            {L"FileDescription", program.description},
            {L"CompanyName", L"The ZelvanCup authors"},
            {L"LegalCopyright", copyright},
            {L"OriginalFilename", program.fileName},
        };
        for (const auto& t : texts) {
            EXPECT_EQ(info.text(t.name), t.expected)
                << std::string(t.name, t.name + std::wcslen(t.name));
        }
    }
}

struct ModuleCloser {
    void operator()(HMODULE module) const { ::FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleCloser>;

std::string Resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const HRSRC resource = ::FindResourceW(module, name, type);
    const HGLOBAL loaded = resource != nullptr ? ::LoadResource(module, resource) : nullptr;
    if (loaded == nullptr) {
        return {};
    }
    return {static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, resource)};
}

template <class Number>
Number Read(const std::string& bytes, std::size_t at) {
    Number number{};
    if (at + sizeof number <= bytes.size()) {
        std::memcpy(&number, bytes.data() + at, sizeof number);
    }
    return number;
}

// The images of the program's first icon, in the order its group lists them.
std::vector<std::string> ProgramIcon(const std::wstring& program) {
    const Module module(::LoadLibraryExW(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) {
        return {};
    }
    std::wstring first;
    ::EnumResourceNamesW(
        module.get(), RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            *reinterpret_cast<std::wstring*>(found) =
                IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                                     : std::wstring(name);
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    if (first.empty()) {
        return {};
    }
    // A 6-byte header with the count, then 14 bytes per image ending in the image's id.
    const std::string group = Resource(module.get(), first.c_str(), RT_GROUP_ICON);
    std::vector<std::string> images;
    for (std::size_t i = 0; i < Read<WORD>(group, 4); ++i) {
        const WORD id = Read<WORD>(group, 6 + 14 * i + 12);
        images.push_back(Resource(module.get(), MAKEINTRESOURCEW(id), RT_ICON));
    }
    return images;
}

// The images of an icon file: a 6-byte header with the count, then 16 bytes per image ending in
// its size and place in the file.
std::vector<std::string> IconFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> images;
    for (std::size_t i = 0; i < Read<WORD>(file, 4); ++i) {
        const auto size = Read<DWORD>(file, 6 + 16 * i + 8);
        const auto at = Read<DWORD>(file, 6 + 16 * i + 12);
        images.push_back(at + std::size_t{size} <= file.size() ? file.substr(at, size) : "");
    }
    return images;
}

TEST(VersionInfoTest, BothProgramsCarryTheApplicationIcon) {
    const std::vector<std::string> icon = IconFile(ZELVAN_ICON);
    ASSERT_FALSE(icon.empty()) << "no images in " << ZELVAN_ICON;
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.path);
        // Compared whole, not printed: a failure would show every pixel.
        const std::vector<std::string> images = ProgramIcon(SystemPath(program.path));
        EXPECT_EQ(images.size(), icon.size());
        EXPECT_TRUE(images == icon) << "its icon is not " << ZELVAN_ICON;
    }
}

}  // namespace
}  // namespace zelvan
