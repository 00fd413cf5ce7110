// Replays fuzz inputs without libFuzzer: every file named on the command line, or found in a
// folder named there, is fed to the fuzz entry point once. Saved crashes therefore stay tested
// in builds that cannot fuzz. A name that is missing or unreadable, or a folder without a file,
// fails the run: a replay of nothing would pass as a replay of everything.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool ReplayFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

// The number of files replayed from `arg`, or -1 when something could not be read.
int Replay(const std::filesystem::path& arg) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(arg, error);
    if (error || !std::filesystem::exists(status)) {
        std::fprintf(stderr, "%s: %s\n", arg.string().c_str(),
                     error ? error.message().c_str() : "no such file or folder");
        return -1;
    }
    if (!std::filesystem::is_directory(status)) {
        return ReplayFile(arg) ? 1 : -1;
    }
    int replayed = 0;
    for (std::filesystem::recursive_directory_iterator it(arg, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file()) {
            if (!ReplayFile(it->path())) {
                return -1;
            }
            ++replayed;
        }
    }
    if (error) {
        std::fprintf(stderr, "%s: %s\n", arg.string().c_str(), error.message().c_str());
        return -1;
    }
    if (replayed == 0) {
        std::fprintf(stderr, "%s: no input in this folder\n", arg.string().c_str());
        return -1;
    }
    return replayed;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const int count = Replay(argv[i]);
        if (count < 0) {
            return 1;
        }
        replayed += count;
    }
    // Also the empty input, which no corpus file can stand for once saved.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
