/*
 * Turns the stored submissions and a standings table into one zip on an open descriptor, in two
 * passes. The first builds a list of entries with paths, hashes and dates, sorts it and derives
 * the checksum text from it, without loading a recording. The second walks that list in order,
 * fetches and checks each recording's bytes and hands them to libarchive. Any failure ends the
 * export at once, leaving whatever was already written to the descriptor for the caller to deal
 * with.
 */
#include "inbox/export/export_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <span>

#include "inbox/submission/utc_time.h"
#include "platform/sha256.h"

namespace zelvan::inbox {
namespace {

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// A file of the export: a stored recording, read when its turn comes so that the export never
// holds more than one in memory, or a text made for it.
struct ExportFile {
    std::string path;  // below the top folder
    std::string sha256;
    std::time_t modified = 0;
    // Unset for a recording, whose bytes are then fetched by `sha256`.
    std::optional<std::string> text;
};

// A timestamp that does not parse becomes 0, the epoch, and so never raises `latest`.
std::time_t SecondsOf(std::string_view timestamp) {
    const auto when = ParseUtcTime(timestamp);
    return when ? std::chrono::system_clock::to_time_t(*when) : 0;
}

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Copies libarchive's message into the result, since that text belongs to the archive, which is
// freed when the caller returns.
ExportError Failed(archive* a, std::string_view doing) {
    const int error = archive_errno(a);
    const char* text = archive_error_string(a);
    return {std::string(doing) + ": " + (text != nullptr ? text : "unknown error"),
            error == ENOSPC || error == EDQUOT};
}

}  // namespace

std::string ExportedRecordingPath(const StoredSubmission& submission) {
    return (submission.disqualified ? "disqualified/" : "recordings/") + submission.player + "/" +
           submission.sha256 + ".rec";
}

std::optional<ExportError> WriteExport(int fd, const std::vector<StoredSubmission>& submissions,
                                       const ReadRecording& read, std::string_view standingsCsv) {
    std::vector<ExportFile> files;
    std::time_t latest = 0;
    for (const StoredSubmission& submission : submissions) {
        const std::time_t received = SecondsOf(submission.receivedAt);
        latest = std::max(latest, received);
        files.push_back({ExportedRecordingPath(submission), submission.sha256, received, {}});
    }
    // Added before the sort and the sums, so that the table is checksummed too. With no
    // submissions `latest` is still 0.
    files.push_back(
        {"standings.csv", Sha256Hex(BytesOf(standingsCsv)), latest, std::string(standingsCsv)});
    std::sort(files.begin(), files.end(),
              [](const ExportFile& a, const ExportFile& b) { return a.path < b.path; });
    std::string sums;
    for (const ExportFile& file : files) {
        sums += file.sha256 + "  " + file.path + "\n";
    }
    // Added after the loop because it cannot list its own hash; it therefore stays the last entry,
    // outside the sort.
    files.push_back({"SHA256SUMS", {}, latest, sums});

    const std::unique_ptr<archive, ArchiveFree> zip(archive_write_new());
    if (!zip || archive_write_set_format_zip(zip.get()) != ARCHIVE_OK ||
        archive_write_zip_set_compression_deflate(zip.get()) != ARCHIVE_OK ||
        archive_write_set_options(zip.get(), "zip:hdrcharset=UTF-8") != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(zip.get(), 1) != ARCHIVE_OK ||
        archive_write_open_fd(zip.get(), fd) != ARCHIVE_OK) {
        return Failed(zip.get(), "starting the archive");
    }
    for (const ExportFile& file : files) {
        // `bytes` only points into `stored` or the entry's text, so `stored` must live until the
        // data is written; being local to the loop, it is released before the next recording is
        // read.
        std::optional<std::vector<std::byte>> stored;
        std::span<const std::byte> bytes;
        if (file.text) {
            bytes = BytesOf(*file.text);
        } else {
            stored = read(file.sha256);
            // What SHA256SUMS says must be what the archive holds.
            if (!stored || Sha256Hex(*stored) != file.sha256) {
                return ExportError{
                    "recordings/" + file.sha256 + ".rec is missing, unreadable or not its content",
                    false};
            }
            bytes = *stored;
        }
        const std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        const std::string path = std::string(kExportFolder) + "/" + file.path;
        archive_entry_set_pathname_utf8(entry.get(), path.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size must be set before the header goes out: libarchive takes no more data for an
        // entry than it declares.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
        archive_entry_set_mtime(entry.get(), file.modified, 0);
        if (archive_write_header(zip.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(zip.get(), bytes.data(), bytes.size()) !=
                static_cast<la_ssize_t>(bytes.size())) {
            return Failed(zip.get(), "writing " + path);
        }
    }
    // Closing writes the zip's central directory, so a full disk may show only here; leaving it to
    // the deleter would lose that error.
    if (archive_write_close(zip.get()) != ARCHIVE_OK) {
        return Failed(zip.get(), "finishing the archive");
    }
    return std::nullopt;
}

}  // namespace zelvan::inbox
