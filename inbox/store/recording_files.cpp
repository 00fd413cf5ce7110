/*
 * Moves recordings through two folders that are held open as descriptors, with later file
 * operations made relative to them. An upload is written and flushed under a random name by
 * `writeIncoming`, renamed to its hash by `publish`, and its name made durable by
 * `flushRecordings`; the caller must keep that order. An `IncomingFile` owns its temporary name
 * until it is published. The startup helpers empty one folder and sort the other's names into
 * recordings and strangers.
 */
#include "inbox/store/recording_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "inbox/store/database.h"
#include "inbox/submission/receipt_id.h"
#include "platform/hex_text.h"

namespace zelvan::inbox {
namespace {

constexpr std::string_view kSuffix = ".rec";

// An exceeded quota (EDQUOT) counts as a full disk, as it too leaves no room for the upload.
[[noreturn]] void Fail(const std::string& doing, int error) {
    throw StoreError(doing + ": " + std::strerror(error), error == ENOSPC || error == EDQUOT);
}

posix::Descriptor OpenFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    // The error is dropped because the open below decides: it fails if the folder is not there or
    // is not a folder.
    std::filesystem::create_directories(folder, ignored);
    posix::Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        Fail("opening " + folder.string(), errno);
    }
    return fd;
}

void WriteAll(int fd, std::span<const std::byte> bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("writing " + name, errno);
        }
        // A write may take only part of the bytes: if 4 of 10 are written, the next round starts
        // at the fifth with 6 left.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

std::string StoredName(std::string_view sha256) {
    std::string name(sha256);
    name += kSuffix;
    return name;
}

}  // namespace

// Lower case only, so that one content has one name; a file named in upper-case hex is listed as a
// stranger.
bool IsSha256Hex(std::string_view text) {
    return text.size() == 64 && IsLowerHex(text);
}

// An empty name means that the file was published or moved to another object. The folder
// descriptor is borrowed, so the `RecordingFiles` that made this object must outlive it.
IncomingFile::~IncomingFile() {
    if (!name_.empty()) {
        ::unlinkat(folder_, name_.c_str(), 0);
    }
}

RecordingFiles::RecordingFiles(const std::filesystem::path& dataFolder)
    : recordings_(dataFolder / "recordings"),
      recordingsFolder_(OpenFolder(recordings_)),
      incomingFolder_(OpenFolder(dataFolder / "incoming")) {}

IncomingFile RecordingFiles::writeIncoming(std::span<const std::byte> bytes) {
    // A random name: two uploads of the same bytes may be written at the same time.
    std::string name = NewReceiptId() + ".part";
    posix::Descriptor fd(::openat(incomingFolder_.get(), name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        Fail("making incoming/" + name, errno);
    }
    // Takes ownership before the first byte is written, so that a failed write or flush removes
    // the partial file.
    IncomingFile file(incomingFolder_.get(), std::move(name));
    WriteAll(fd.get(), bytes, "incoming/" + file.name());
    // Must come before any rename: otherwise a power cut could leave a recording in place under
    // its final name with bytes missing.
    if (::fsync(fd.get()) != 0) {
        Fail("flushing incoming/" + file.name(), errno);
    }
    return file;
}

bool RecordingFiles::publish(IncomingFile& file, std::string_view sha256) {
    const std::string stored = StoredName(sha256);
    struct stat existing {};
    if (::fstatat(recordingsFolder_.get(), stored.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        // The caller's `IncomingFile` keeps its name here, and its destructor deletes the copy.
        return false;  // the same content, named by its hash: the incoming copy goes
    }
    if (::renameat(incomingFolder_.get(), file.name().c_str(), recordingsFolder_.get(),
                   stored.c_str()) != 0) {
        Fail("moving an upload to recordings/" + stored, errno);
    }
    file.forget();
    return true;
}

void RecordingFiles::flushRecordings() {
    if (::fsync(recordingsFolder_.get()) != 0) {
        Fail("flushing recordings/", errno);
    }
}

// The result is ignored, so removing a file that is already gone does nothing.
void RecordingFiles::remove(std::string_view sha256) {
    ::unlinkat(recordingsFolder_.get(), StoredName(sha256).c_str(), 0);
}

std::size_t RecordingFiles::clearIncoming() {
    std::size_t removed = 0;
    // Opened anew rather than duplicated, which gives this listing a read position of its own.
    const posix::Descriptor listing(
        ::openat(incomingFolder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // `closedir` closes the descriptor it was given, so it gets a duplicate and `listing` closes
    // its own.
    DIR* dir = listing.valid() ? ::fdopendir(::dup(listing.get())) : nullptr;
    if (dir == nullptr) {
        return 0;
    }
    // Names are gathered first, because deleting entries during a directory scan can affect what
    // `readdir` returns.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        if (::unlinkat(incomingFolder_.get(), name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

RecordingFiles::Listing RecordingFiles::list() const {
    Listing listing;
    // The duplicate shares its read position with `recordingsFolder_`, so without the rewind below
    // a second call would start where the last one ended and find nothing.
    DIR* dir = ::fdopendir(::dup(recordingsFolder_.get()));
    if (dir == nullptr) {
        Fail("listing recordings/", errno);
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // A stored name has 68 characters: 64 of hash and 4 of suffix.
        if (name.ends_with(kSuffix) && IsSha256Hex(name.substr(0, name.size() - kSuffix.size()))) {
            listing.recordings.emplace_back(name.substr(0, name.size() - kSuffix.size()));
        } else {
            listing.strangers.emplace_back(name);
        }
    }
    ::closedir(dir);
    std::sort(listing.recordings.begin(), listing.recordings.end());
    return listing;
}

std::optional<std::vector<std::byte>> RecordingFiles::read(std::string_view sha256) const {
    const posix::Descriptor fd(::openat(recordingsFolder_.get(), StoredName(sha256).c_str(),
                                        O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    // Only a regular file is read: a symbolic link is refused at the open, a folder or device by
    // the mode.
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means that the file ended before the size read above; a shortened recording is
        // reported as nothing, not returned in part.
        if (got <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Only builds the path; whether the file exists is not checked.
std::filesystem::path RecordingFiles::pathOf(std::string_view sha256) const {
    return recordings_ / StoredName(sha256);
}

}  // namespace zelvan::inbox

namespace zelvan::inbox {

// O_TMPFILE creates no directory entry, so `clearIncoming` never meets this file. The file system
// must support the flag, or this throws.
posix::Descriptor RecordingFiles::scratchFile() const {
    posix::Descriptor fd(
        ::openat(incomingFolder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        Fail("making a file in incoming/", errno);
    }
    return fd;
}

}  // namespace zelvan::inbox
