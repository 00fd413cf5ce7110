#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inbox/store/submission.h"

namespace zelvan::inbox {

// The folder at the top of the export, and its name as a download.
inline constexpr std::string_view kExportFolder = "zelvancup-export";
inline constexpr std::string_view kExportFileName = "zelvancup-export.zip";

// The export's place of a submission's recording, below the top folder: the ranked ones under
// recordings/<player>/<sha256>.rec, the ones disqualified under disqualified/<player>/..., so
// that zelvan-judge ranks recordings/ alone.
std::string ExportedRecordingPath(const StoredSubmission& submission);

// A failure to write the export, with what it was doing.
struct ExportError {
    std::string what;
    bool diskFull = false;
};

// Writes the export to the file open at `fd` as a zip: every submission's recording (whose
// bytes `read` gives, by SHA-256), `standingsCsv` as standings.csv, and SHA256SUMS over them
// all as sha256sum -c reads it. Entries in the order of their paths' bytes, each dated when
// its recording was received (the rest when the latest was), so that the same store gives the
// same archive. Names are UTF-8 and marked so.
using ReadRecording = std::function<std::optional<std::vector<std::byte>>(std::string_view)>;
std::optional<ExportError> WriteExport(int fd, const std::vector<StoredSubmission>& submissions,
                                       const ReadRecording& read, std::string_view standingsCsv);

}  // namespace zelvan::inbox
