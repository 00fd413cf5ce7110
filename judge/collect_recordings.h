#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "judge/folder_walk.h"
#include "platform/code_page.h"

namespace zelvan {

// A recording to analyse, by the path as the file system spells it.
struct JudgeInput {
    NativePath path;
    // Found by a walk where the system cannot take the path in one piece: the analysis reaches
    // it from its folder (see RecordingPlaces).
    bool wholePathTooLong = false;
    // Which of the paths named (the command line's, then the list's) it is, or was found below:
    // what its player is told by.
    std::size_t named = 0;
};

// A message about a path, for stderr. A problem (a path left out or not judged as it should
// be) makes the exit status 1; a note (a file or folder met again) does not.
struct PathMessage {
    NativePath path;
    std::string message;
    bool problem = true;
};

struct CollectedPaths {
    std::vector<JudgeInput> inputs;
    std::vector<PathMessage> messages;

    std::size_t problemCount() const;
};

// Turns paths named by the user into recordings, in the order given. A folder stands for
// every regular file below it whose own name holds ".rec" or ".REC" (a mark in a folder's name
// does not count), joined to the folder by the system's separator and sorted by the bytes of
// PathBytes; a file or folder below it that cannot be examined or entered is a problem and
// the walk goes on. Any other path is judged exactly as given, so that the output has one
// record for each; when it does not exist or cannot be examined, that is a problem as well. A
// path without a PathText would reach the analysis as a different name, or be refused although
// it is there, so it is a problem and not judged: a recording found is judged or reported, never
// dropped. A file or folder met again (the same identity, through another path, an overlapping
// folder or a link) is judged or walked only where it was first met, with a note.
CollectedPaths CollectRecordings(const std::vector<NativePath>& paths, const CodePage& codePage,
                                 const WalkOptions& options = {});

}  // namespace zelvan
