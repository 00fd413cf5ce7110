#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_identity.h"
#include "platform/native_path.h"
#include "platform/read_only_file.h"

namespace zelvan {

// The little that a walk asks of the system, one implementation per system: list a folder
// through its handle, open a child of it without following a link, and tell which file a
// handle is. Everything else (the order, what counts, the messages) is the walk's own.

// A folder's handle, owned: closed when it goes.
class FolderHandle {
  public:
#ifdef _WIN32
    using Native = void*;
#else
    using Native = int;
#endif
    FolderHandle() = default;
    explicit FolderHandle(Native handle) : handle_(handle) {}
    ~FolderHandle() {
        reset();
    }
    FolderHandle(FolderHandle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = kNone;
    }
    FolderHandle& operator=(FolderHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = kNone;
        }
        return *this;
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    Native get() const {
        return handle_;
    }
    bool valid() const {
        return handle_ != kNone;
    }
    void reset();

  private:
#ifdef _WIN32
    static constexpr Native kNone = nullptr;
#else
    static constexpr Native kNone = -1;
#endif
    Native handle_ = kNone;
};

// What an entry is, as far as a walk cares. A `file` is a regular file that stores data: a file
// of a kernel's pseudo file system, a device, FIFO or socket is `other`.
enum class EntryKind { folder, file, link, other, unknown };

// How an opening or a look at an entry went.
enum class Outcome {
    done,
    gone,       // no longer there
    link,       // a link, where links are not followed
    otherKind,  // there, but not the kind of entry asked for
    failed,     // the system's reason says why
};

struct ListedEntry {
    NativePathView name;
    EntryKind kind = EntryKind::unknown;
    // For a file, when the listing itself tells which file it is.
    std::optional<FileIdentity> identity;
};

struct FolderOpening {
    Outcome outcome = Outcome::failed;
    FolderHandle folder;
    FileIdentity identity;
    std::string reason;  // the system's, unless done
};

struct FileOpening {
    Outcome outcome = Outcome::failed;
    std::unique_ptr<ReadOnlyFile> file;  // when done: a regular file that stores data
    std::string reason;                  // the system's, when gone or failed
};

struct EntryLook {
    Outcome outcome = Outcome::failed;
    EntryKind kind = EntryKind::unknown;
    FileIdentity identity;
    std::string reason;  // the system's, when gone or failed
};

// How many handles a batch may hold at once, within what the process may open: folders kept
// open while a walk goes deeper, and recordings opened and not yet judged.
struct HandleBudget {
    std::size_t folders = 0;
    std::size_t files = 0;
};

// What a path named by the user turned out to be, links followed. A `file` is a regular file
// that stores data, as for EntryKind.
enum class PathKind { folder, file, other, missing, unknown };

struct PathStatus {
    PathKind kind = PathKind::unknown;
    std::optional<FileIdentity> identity;  // of a folder, a file or another existing entry
    std::string error;                     // why it could not be examined, for `unknown`
};

PathStatus ExaminePath(const NativePath& path);

class FolderLister {
  public:
    FolderLister();
    ~FolderLister();
    FolderLister(const FolderLister&) = delete;
    FolderLister& operator=(const FolderLister&) = delete;

    // The folder at a path the user named, links followed.
    FolderOpening openNamed(const NativePath& path);
    // `name` in `parent`; a link is followed only when `followLinks`.
    FolderOpening openFolder(const FolderHandle& parent, NativePathView name, bool followLinks);
    // The folder that holds `folder` now, where the system can tell: `failed` where it cannot.
    FolderOpening openParent(const FolderHandle& folder);
    // Lists every entry of `folder` (whose identity is `identity`) but "." and "..", in the
    // system's order. Empty, or the system's reason why the listing ended early.
    std::string list(const FolderHandle& folder, const FileIdentity& identity,
                     const std::function<void(const ListedEntry&)>& entry);
    // What `name` in `folder` is, through a link only when `followLinks`.
    EntryLook look(const FolderHandle& folder, NativePathView name, bool followLinks);
    // Opens the file `name` in `folder` for reading; a link is followed only when
    // `followLinks`. Nothing is read: a folder, device or FIFO found there is `otherKind`.
    FileOpening openFile(const FolderHandle& folder, NativePathView name, bool followLinks);

    static HandleBudget budget();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelvan
