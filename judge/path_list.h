#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "judge/collect_recordings.h"
#include "judge/folder_walk.h"

namespace zelvan {

// Turns the bytes of a list of paths into paths, appended to `paths`, fed in pieces of any size.
//
// The list is UTF-8, with or without a byte order mark (EF BB BF) at its start, or UTF-16 with
// its mark (FF FE little-endian, FE FF big-endian): what Notepad and PowerShell write on
// Windows. On POSIX systems UTF-8 stands for any bytes, a name's own.
//
// One path a line (a line feed ends each; on Windows, whose names hold no control character, a
// carriage return before it goes too), or, with `nulSeparated`, one before each NUL, as
// `find -print0` writes them. The last path needs no end; empty entries name nothing and are
// passed over. An 8-bit path is taken as PathFromBytes takes an argument.
//
// An entry that cannot be a name is not judged and is a problem in `messages`, named by
// `listName` and its line: a NUL inside a line (no name holds one; a UTF-16 list without its
// mark is full of them), on Windows a line that is not valid UTF-8 (such as one in a console's
// code page), on POSIX systems a UTF-16 line with a lone surrogate, and half a UTF-16 code unit
// at the end. On Windows, an 8-bit line spelt exactly as an earlier one is left out with a note
// that says how that happens: a list that passed through a console's code page has every name
// that the code page cannot hold changed to its best fit, and so to another file's name.
class PathListDecoder {
  public:
    PathListDecoder(std::string_view listName, bool nulSeparated, std::vector<NativePath>& paths,
                    std::vector<PathMessage>& messages);

    void feed(std::string_view bytes);
    void finish();

  private:
    enum class Encoding { unknown, utf8, utf16LittleEndian, utf16BigEndian };

    void chooseEncoding();
    void feedBytes(std::string_view bytes);
    void feedUnits(std::string_view bytes);
    void addBytes();
    void addUnits();
    void add(NativePath path, bool throughCodePage);
    void problem(std::string_view what, std::string_view entry);

    NativePath listName_;
    bool nulSeparated_;
    std::vector<NativePath>& paths_;
    std::vector<PathMessage>& messages_;
    Encoding encoding_ = Encoding::unknown;
    std::string start_;  // the first bytes, until they show the encoding
    std::string bytes_;  // the 8-bit entry read so far
    std::u16string units_;
    std::optional<unsigned char> pendingByte_;  // the first half of a UTF-16 code unit
    std::size_t entries_ = 0;  // entries met, empty ones too: the current one's line
    struct Hash {
        const std::vector<NativePath>* paths;
        std::size_t operator()(std::size_t index) const;
    };
    struct Equal {
        const std::vector<NativePath>* paths;
        bool operator()(std::size_t a, std::size_t b) const;
    };
    // The 8-bit entries kept (their index in `paths_`) and their lines, by spelling.
    std::unordered_map<std::size_t, std::size_t, Hash, Equal> spellings_;
};

// Reads the list `listName` ("-" is standard input) through a PathListDecoder. A list that cannot
// be opened or read to its end is a problem in `messages`; the paths read before stay.
void ReadPathList(std::string_view listName, bool nulSeparated, std::vector<NativePath>& paths,
                  std::vector<PathMessage>& messages);

}  // namespace zelvan
