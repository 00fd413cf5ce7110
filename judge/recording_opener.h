#pragma once

#include <memory>
#include <string>

#include "analysis/recording_analysis.h"
#include "judge/collect_recordings.h"
#include "judge/folder_chain.h"
#include "judge/folder_lister.h"
#include "platform/code_page.h"
#include "platform/read_only_file.h"

namespace zelvan {

// What the one opening of a recording found.
struct RecordingOpening {
    // The very file that was listed or examined, open for reading.
    std::unique_ptr<ReadOnlyFile> file;
    // Without a file, either a named path that the analysis refuses without reading anything
    // (not a regular file, or no mark in its path), as `acceptance` says; or a recording that
    // cannot be read, which `problem` reports.
    Acceptance acceptance = Acceptance::accepted;
    std::string problem;
};

// Opens each recording of a batch once, as the batch found it. A recording found in a walk is
// opened in its folder's handle, which is reached again from the folder above it (see
// FolderChain), without following a link unless the walk followed links; a named path is
// opened by its name, links followed, since the user named it. Either way the file opened must
// be the one listed or examined: the same identity, and still a regular file. Anything else
// (gone, replaced by another file or by a link, a folder on the way moved) is a problem that
// names the system's reason or kChangedWhileRunning, and nothing of it is read. The current
// folder is never changed.
class RecordingOpener {
  public:
    RecordingOpener(const CollectedPaths& collected, const CodePage& codePage, bool followLinks);

    RecordingOpening open(const JudgeInput& input);

  private:
    RecordingOpening openNamed(const JudgeInput& input);

    const CodePage& codePage_;
    bool followLinks_;
    FolderLister lister_;
    FolderChain chain_;
};

}  // namespace zelvan
