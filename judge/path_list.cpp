/*
 * Decodes a list of paths that arrives in pieces of any size. ReadPathList feeds a PathListDecoder
 * block by block; the decoder settles the encoding from the first three bytes, collects one entry
 * at a time in `bytes_` or `units_`, and checks each finished entry before it joins the paths or
 * becomes a message. finish() has to follow the last feed(), since it handles a list too short to
 * show its encoding and a last entry without a separator.
 */
#include "judge/path_list.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/lossless_utf8.h"
#include "platform/native_path.h"
#include "platform/unicode.h"

namespace zelvan {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

#ifdef _WIN32
// Where the names in a list come from and how to keep them: the help's section on lists.
constexpr std::string_view kSeeLists = "see Lists in --help";
#endif

// How messages name the list.
NativePath ListSubject(std::string_view listName) {
    return PathFromBytes(listName == "-" ? std::string_view("standard input") : listName);
}

#ifndef _WIN32
bool HasLoneSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        if (c.lone) {
            return true;
        }
        i += c.units;
    }
    return false;
}
#endif

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Binary mode keeps the bytes as stored; translated line ends would shift the halves of UTF-16
// units.
std::FILE* OpenList(std::string_view listName) {
#ifdef _WIN32
    return _wfopen(PathFromBytes(listName).c_str(), L"rb");
#else
    return std::fopen(std::string(listName).c_str(), "rb");
#endif
}

}  // namespace

// The map holds indexes and hashes the path found there, so a path must already be in the vector
// when its index is looked up.
std::size_t PathListDecoder::Hash::operator()(std::size_t index) const {
    return std::hash<NativePath>{}((*paths)[index]);
}

bool PathListDecoder::Equal::operator()(std::size_t a, std::size_t b) const {
    return (*paths)[a] == (*paths)[b];
}

// The decoder keeps references and pointers to the caller's vectors, which must outlive it; the
// paths it has added must keep their positions while it is in use.
PathListDecoder::PathListDecoder(std::string_view listName, bool nulSeparated,
                                 std::vector<NativePath>& paths, std::vector<PathMessage>& messages)
    : listName_(ListSubject(listName)),
      nulSeparated_(nulSeparated),
      paths_(paths),
      messages_(messages),
      spellings_(0, Hash{&paths}, Equal{&paths}) {}

void PathListDecoder::feed(std::string_view bytes) {
    if (encoding_ == Encoding::unknown) {
        // The longest mark has three bytes, and a piece may bring fewer, so the start is gathered
        // over several calls if need be.
        const std::size_t wanted = kUtf8Mark.size() - start_.size();
        start_ += bytes.substr(0, wanted);
        bytes.remove_prefix(std::min(wanted, bytes.size()));
        if (start_.size() < kUtf8Mark.size()) {
            return;
        }
        chooseEncoding();
    }
    if (encoding_ == Encoding::utf8) {
        feedBytes(bytes);
    } else {
        feedUnits(bytes);
    }
}

void PathListDecoder::finish() {
    if (encoding_ == Encoding::unknown) {
        chooseEncoding();
    }
    if (encoding_ == Encoding::utf8) {
        addBytes();
        return;
    }
    // An odd number of bytes leaves one over. The whole unfinished entry is reported, not just its
    // last character.
    if (pendingByte_) {
        ++entries_;
        problem("ends in half a UTF-16 code unit",
                LosslessUtf8(units_) + static_cast<char>(*pendingByte_));
        units_.clear();
        return;
    }
    addUnits();
}

void PathListDecoder::chooseEncoding() {
    std::string_view start = start_;
    if (start.starts_with(kUtf8Mark)) {
        encoding_ = Encoding::utf8;
        start.remove_prefix(kUtf8Mark.size());
    } else if (start.starts_with(kUtf16LittleEndianMark)) {
        encoding_ = Encoding::utf16LittleEndian;
        start.remove_prefix(kUtf16LittleEndianMark.size());
    } else if (start.starts_with(kUtf16BigEndianMark)) {
        encoding_ = Encoding::utf16BigEndian;
        start.remove_prefix(kUtf16BigEndianMark.size());
    } else {
        encoding_ = Encoding::utf8;
    }
    // A UTF-16 mark has only two bytes, so the third is already content: from FF FE 61 the 61 is
    // fed again and waits for its other half. The copy is needed because `start` looks into
    // `start_`, which is cleared next. The encoding is known by now, so this feed() does not come
    // back here.
    const std::string rest(start);
    start_.clear();
    feed(rest);
}

// An entry may span pieces: "a\nb" and then "c\n" give "a" and "bc".
void PathListDecoder::feedBytes(std::string_view bytes) {
    const char separator = nulSeparated_ ? '\0' : '\n';
    for (std::size_t begin = 0; begin < bytes.size();) {
        const std::size_t end = bytes.find(separator, begin);
        if (end == std::string_view::npos) {
            bytes_ += bytes.substr(begin);
            return;
        }
        bytes_ += bytes.substr(begin, end - begin);
        addBytes();
        begin = end + 1;
    }
}

void PathListDecoder::feedUnits(std::string_view bytes) {
    const char16_t separator = nulSeparated_ ? u'\0' : u'\n';
    for (const char byte : bytes) {
        if (!pendingByte_) {
            pendingByte_ = static_cast<unsigned char>(byte);
            continue;
        }
        const unsigned first = *std::exchange(pendingByte_, std::nullopt);
        const unsigned second = static_cast<unsigned char>(byte);
        // The bytes 61 00 in little-endian order and 00 61 in big-endian order both give 0x0061.
        const auto unit =
            static_cast<char16_t>(encoding_ == Encoding::utf16LittleEndian ? first | (second << 8)
                                                                           : (first << 8) | second);
        // Whole units are compared, so a 0A byte inside another character, such as U+010A, does
        // not end the entry.
        if (unit == separator) {
            addUnits();
        } else {
            units_ += unit;
        }
    }
}

void PathListDecoder::addBytes() {
    ++entries_;
    // Empties the collector at once, so that no early return below leaves text for the next entry.
    std::string entry = std::exchange(bytes_, {});
#ifdef _WIN32
    // Done before the test for emptiness, so that a blank line ending in CR LF counts as empty.
    if (!nulSeparated_ && entry.ends_with('\r')) {
        entry.pop_back();
    }
#endif
    if (entry.empty()) {
        return;
    }
    // With NUL as the separator an entry cannot contain one, so only line lists need this test.
    if (!nulSeparated_ && entry.find('\0') != std::string::npos) {
        problem("holds a NUL byte, which no name holds (is it UTF-16 without its byte order mark?)",
                entry);
        return;
    }
#ifdef _WIN32
    if (!unicode::IsWellFormedUtf8(entry)) {
        problem(
            "is neither UTF-8 nor UTF-16 with its byte order mark (" + std::string(kSeeLists) + ")",
            entry);
        return;
    }
#endif
    add(PathFromBytes(entry), true);
}

void PathListDecoder::addUnits() {
    ++entries_;
    std::u16string entry = std::exchange(units_, {});
#ifdef _WIN32
    if (!nulSeparated_ && entry.ends_with(u'\r')) {
        entry.pop_back();
    }
#endif
    if (entry.empty()) {
        return;
    }
    if (!nulSeparated_ && entry.find(u'\0') != std::u16string::npos) {
        problem("holds a NUL character, which no name holds", LosslessUtf8(entry));
        return;
    }
#ifdef _WIN32
    // A Windows name may hold a lone surrogate: the path goes on as it is, as an argument does.
    add(NativePath(entry.begin(), entry.end()), false);
#else
    // A lone surrogate has no valid UTF-8 form, so the entry is reported rather than made into a
    // path.
    if (HasLoneSurrogate(entry)) {
        problem("is not valid UTF-16 (a lone surrogate)", LosslessUtf8(entry));
        return;
    }
    add(LosslessUtf8(entry), false);
#endif
}

void PathListDecoder::add(NativePath path, [[maybe_unused]] bool throughCodePage) {
    paths_.push_back(std::move(path));
#ifdef _WIN32
    // Two lines of one list spelt alike are one file listed twice; a console that wrote the list
    // in its code page also makes them of two names that differ only where the code page holds
    // no character (a.rec and ā.rec both as a.rec), so the note says how to keep them apart.
    if (throughCodePage) {
        // The path was appended first because the lookup reads it through its index. A repeat
        // leaves the map unchanged, with the first line still stored, so the new path can be taken
        // off the end without leaving a stale index.
        const auto [first, inserted] = spellings_.try_emplace(paths_.size() - 1, entries_);
        if (!inserted) {
            messages_.push_back({std::move(paths_.back()),
                                 "listed again on line " + std::to_string(entries_) +
                                     " (first on line " + std::to_string(first->second) +
                                     "), not judged again; if the list came through a console " +
                                     "(dir, a pipe in cmd), its code page may have given another " +
                                     "name this spelling: " + std::string(kSeeLists),
                                 false});
            paths_.pop_back();
        }
    }
#endif
}

void PathListDecoder::problem(std::string_view what, std::string_view entry) {
    std::string message = (nulSeparated_ ? "entry " : "line ") + std::to_string(entries_) + " ";
    message += what;
    message += ", not judged: ";
    message += entry;
    messages_.push_back({listName_, std::move(message)});
}

void ReadPathList(std::string_view listName, bool nulSeparated, std::vector<NativePath>& paths,
                  std::vector<PathMessage>& messages) {
    const auto cannotRead = [&](int error) {
        messages.push_back({ListSubject(listName),
                            "cannot read the list: " + std::generic_category().message(error)});
    };
    // Owns only a list opened here; standard input is never closed.
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* list = stdin;
    if (listName != "-") {
        owned.reset(OpenList(listName));
        if (!owned) {
            cannotRead(errno);
            return;
        }
        list = owned.get();
    }
    PathListDecoder decoder(listName, nulSeparated, paths, messages);
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, list);
        // A short read means the end or an error, and its bytes still count, so they are fed
        // before the loop stops.
        decoder.feed(std::string_view(buffer, got));
        if (got < sizeof buffer) {
            break;
        }
    }
    // Saved straight away, before another call can change errno.
    const int error = errno;
    // After a read error finish() is skipped, so an entry cut off in the middle is not taken for a
    // path.
    if (std::ferror(list) != 0) {
        cannotRead(error);
        return;
    }
    decoder.finish();
}

}  // namespace zelvan
