/*
 * Turns one JudgeInput into an open file, a refusal or a stated problem. Inputs found in a walk go
 * through chain_, which reaches their folder, and then lister_, which opens the name inside it;
 * named inputs take openNamed instead. Both routes compare the opened file's identity with the
 * input's before handing the file over.
 */
#include "judge/recording_opener.h"

#include <optional>
#include <utility>

namespace zelvan {
namespace {

RecordingOpening CannotBeRead(const std::string& reason) {
    return {nullptr, Acceptance::accepted,
            reason.empty() ? std::string("cannot be read") : "cannot be read: " + reason};
}

}  // namespace

// chain_ is built from lister_, so lister_ must stay declared before it in the class.
RecordingOpener::RecordingOpener(const CollectedPaths& collected, const CodePage& codePage,
                                 bool followLinks)
    : codePage_(codePage),
      followLinks_(followLinks),
      chain_(lister_, collected.folders, followLinks, FolderLister::budget().folders) {}

RecordingOpening RecordingOpener::open(const JudgeInput& input) {
    if (input.folder == JudgeInput::kNamed) {
        return openNamed(input);
    }
    Unreached why;
    const FolderHandle* folder = chain_.reach(input.folder, why);
    if (folder == nullptr) {
        return CannotBeRead(why.reason);
    }
    // The last nameLength units of the path: "a/b.rec" with 5 gives "b.rec". nameLength must not
    // exceed the path's size, or the subtraction wraps and substr throws.
    const NativePathView name =
        NativePathView(input.path).substr(input.path.size() - input.nameLength);
    FileOpening opening = lister_.openFile(*folder, name, followLinks_);
    switch (opening.outcome) {
        case Outcome::done:
            break;
        case Outcome::gone:
        case Outcome::failed:
            return CannotBeRead(opening.reason);
        // A link or another kind of entry now bears the name, so the fixed text is reported
        // instead of the lister's reason.
        default:
            return CannotBeRead(kChangedWhileRunning);
    }
    // The name may since have passed to another regular file, which opens without error; only the
    // identity tells them apart.
    if (!(opening.file->identity() == input.identity)) {
        return CannotBeRead(kChangedWhileRunning);
    }
    return {std::move(opening.file), Acceptance::accepted, {}};
}

// As the analysis accepts a path: a regular file first, then the mark anywhere in the path.
RecordingOpening RecordingOpener::openNamed(const JudgeInput& input) {
    if (input.kind != PathKind::file) {
        return {nullptr, Acceptance::noFile, {}};
    }
    // The collection made sure that the path text exists.
    const std::optional<std::u16string> text = PathText(input.path, codePage_);
    if (!text || !HoldsRecordingMark(*text, codePage_)) {
        return {nullptr, Acceptance::noRecordingMark, {}};
    }
    ReadOnlyFile::Opening opening = ReadOnlyFile::openSayingWhy(*text);
    if (!opening.file) {
        return CannotBeRead(opening.regular ? opening.whyNot : kChangedWhileRunning);
    }
    // Where the system would not say which file it was, only its opening can (see ExaminePath).
    if (input.identity != FileIdentity{} && !(opening.file->identity() == input.identity)) {
        return CannotBeRead(kChangedWhileRunning);
    }
    return {std::move(opening.file), Acceptance::accepted, {}};
}

}  // namespace zelvan
