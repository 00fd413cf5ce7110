#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/descriptor.h"

namespace zelvan::inbox {

// A recording written into incoming/ and flushed to the disk, not yet in its place. Removed
// when dropped unless it was published.
class IncomingFile {
  public:
    IncomingFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~IncomingFile();
    IncomingFile(IncomingFile&& other) noexcept
        : folder_(other.folder_), name_(std::exchange(other.name_, {})) {}
    IncomingFile& operator=(IncomingFile&&) = delete;
    IncomingFile(const IncomingFile&) = delete;
    IncomingFile& operator=(const IncomingFile&) = delete;

    const std::string& name() const { return name_; }
    void forget() { name_.clear(); }

  private:
    int folder_;
    std::string name_;
};

// The recordings' files, content-addressed: recordings/<sha256>.rec under the data folder,
// written first under incoming/ on the same file system so that a file appears in its place
// whole or not at all. Failures throw StoreError, with diskFull set when the disk is full.
class RecordingFiles {
  public:
    // Makes the folders when missing.
    explicit RecordingFiles(const std::filesystem::path& dataFolder);

    // Writes `bytes` to a new file in incoming/ and flushes it to the disk.
    IncomingFile writeIncoming(std::span<const std::byte> bytes);

    // Renames the file to recordings/<sha256>.rec. False when a file of that content was there
    // already (the incoming one is then removed): it was not made now.
    bool publish(IncomingFile& file, std::string_view sha256);

    // Flushes recordings/ itself, so that the names published so far survive a power cut.
    void flushRecordings();

    // Removes a stored file (one published for an upload that then failed to commit).
    void remove(std::string_view sha256);

    // Removes whatever incoming/ holds: uploads that a stopped server never finished.
    std::size_t clearIncoming();

    // The names in recordings/, without ".rec", of every file named like a stored recording;
    // and the names of anything else there.
    struct Listing {
        std::vector<std::string> recordings;
        std::vector<std::string> strangers;
    };
    Listing list() const;

    // The bytes of a stored recording; nothing when it is missing or unreadable.
    std::optional<std::vector<std::byte>> read(std::string_view sha256) const;

    std::filesystem::path pathOf(std::string_view sha256) const;

    // A new file without a name, for a download made on the spot (the export): it goes when
    // its last descriptor is closed, whatever happens to the server.
    posix::Descriptor scratchFile() const;

  private:
    std::filesystem::path recordings_;
    posix::Descriptor recordingsFolder_;
    posix::Descriptor incomingFolder_;
};

bool IsSha256Hex(std::string_view text);

}  // namespace zelvan::inbox
