#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "judge/folder_chain.h"
#include "judge/folder_lister.h"
#include "judge/folder_walk.h"
#include "platform/code_page.h"
#include "platform/file_identity.h"

namespace zelvan {

// A recording to judge: a file found in a walk, or a path named as it is.
struct JudgeInput {
    static constexpr std::uint32_t kNamed = UINT32_MAX;

    // As the output shows it: as named, or as found below a named folder.
    NativePath path;
    // Which file it was when it was listed or named: what its one opening must find again.
    FileIdentity identity{};
    // The folder it was found in (an index into CollectedPaths::folders, whose root is the
    // named folder it lies below), or kNamed for a path named as it is.
    std::uint32_t folder = kNamed;
    // Which of the paths named (the command line's, then the list's) it came from: what its
    // player is told by.
    std::uint32_t argument = 0;
    // How many units at the end of `path` are the recording's own name in its folder.
    std::uint16_t nameLength = 0;
    // What a named path was when it was examined; `file` for every recording found.
    PathKind kind = PathKind::file;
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
    // Every folder walked, for finding the recordings in them again.
    std::vector<FolderNode> folders;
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
