#include "judge/recording_places.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "judge/posix/descriptor.h"

namespace zelvan {
namespace {

using posix::Descriptor;

// O_PATH: a folder that may be entered need not be readable.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

}  // namespace

struct RecordingPlaces::State {
    Descriptor start;   // the folder the command started in
    Descriptor folder;  // the folder entered last, kept for the recordings beside it
    NativePath folderPath;
    bool away = false;
};

RecordingPlaces::RecordingPlaces(const CodePage& codePage)
    : codePage_(codePage), state_(std::make_unique<State>()) {}

RecordingPlaces::~RecordingPlaces() {
    if (state_->away) {
        ::fchdir(state_->start.get());
    }
}

std::optional<std::u16string> RecordingPlaces::enter(const JudgeInput& input, std::string& reason) {
    if (!input.wholePathTooLong) {
        return PathText(input.path, codePage_);
    }
    const std::size_t slash = input.path.rfind('/');
    if (slash == NativePath::npos) {
        return PathText(input.path, codePage_);
    }
    State& state = *state_;
    // "/" itself for a recording right below it.
    const NativePathView folderPath = NativePathView(input.path).substr(0, slash == 0 ? 1 : slash);
    const NativePathView name = NativePathView(input.path).substr(slash + 1);
    if (!state.start.valid()) {
        state.start = Descriptor(::open(".", kFolderFlags));
        if (!state.start.valid()) {
            reason = "cannot open the current folder: " + std::system_category().message(errno);
            return std::nullopt;
        }
    }
    if (!state.folder.valid() || state.folderPath != folderPath) {
        state.folder.reset();
        // One name at a time, links followed as a look-up of the whole path would follow them.
        Descriptor folder;
        int at = AT_FDCWD;
        if (!folderPath.empty() && folderPath.front() == '/') {
            folder = Descriptor(::open("/", kFolderFlags));
            at = folder.get();
        }
        for (std::size_t begin = 0; begin <= folderPath.size();) {
            std::size_t end = folderPath.find('/', begin);
            if (end == NativePathView::npos) {
                end = folderPath.size();
            }
            if (end > begin) {
                const NativePath part(folderPath.substr(begin, end - begin));
                Descriptor next(::openat(at, part.c_str(), kFolderFlags));
                if (!next.valid()) {
                    reason = "cannot reach its folder: " + std::system_category().message(errno);
                    return std::nullopt;
                }
                folder = std::move(next);
                at = folder.get();
            }
            begin = end + 1;
        }
        state.folder = std::move(folder);
        state.folderPath = NativePath(folderPath);
    }
    if (::fchdir(state.folder.get()) != 0) {
        reason = "cannot reach its folder: " + std::system_category().message(errno);
        return std::nullopt;
    }
    state.away = true;
    return PathText(name, codePage_);
}

void RecordingPlaces::leave() {
    State& state = *state_;
    if (!state.away) {
        return;
    }
    // Every path still to come may be relative to the starting folder: going on elsewhere
    // would judge other files.
    if (::fchdir(state.start.get()) != 0) {
        throw std::runtime_error("cannot return to the folder it started in: " +
                                 std::system_category().message(errno));
    }
    state.away = false;
}

}  // namespace zelvan
