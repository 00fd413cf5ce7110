#pragma once

#include <memory>
#include <optional>
#include <string>

#include "judge/collect_recordings.h"
#include "platform/code_page.h"

namespace zelvan {

// Hands the analysis a path text that reaches a recording however deep it lies. A path that
// the system takes in one piece is handed over as it is. One that it cannot take (see
// JudgeInput) is reached from its folder: on POSIX systems the folder is opened one name at a
// time and made the current folder, and the analysis is given the recording's own name, which
// holds the mark as the whole path does; on Windows the analysis is given the path's extended
// form ("\\?\" and the full path), which the system takes up to 32,767 units long. Either way
// the analysis judges the very file the walk found, with the same lines.
class RecordingPlaces {
  public:
    explicit RecordingPlaces(const CodePage& codePage);
    ~RecordingPlaces();
    RecordingPlaces(const RecordingPlaces&) = delete;
    RecordingPlaces& operator=(const RecordingPlaces&) = delete;

    // The text to analyse `input` by, or nothing and the system's reason in `reason` when its
    // folder cannot be reached. Until leave(), the current folder may be the recording's own.
    std::optional<std::u16string> enter(const JudgeInput& input, std::string& reason);
    // Back in the folder the command started in, where every other path is relative to.
    void leave();

  private:
    struct State;
    const CodePage& codePage_;
    std::unique_ptr<State> state_;
};

}  // namespace zelvan
