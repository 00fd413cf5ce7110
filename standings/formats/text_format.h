#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// Per recording its path on a line, then the Level, Time and Points lines as the window shows
// them, and with the sha256 column a line "SHA-256: " and the digest (nothing after it for a
// recording not read); a blank line between recordings; LF line ends. Ranked, the path line
// starts with "#" and the place, or "#-" without one, and a blank. By player, the player's name,
// a comma and the runs ("1 run: ", "2 runs: ") come before the best run's path, and a line
// "Same recording: " with the player's pairs comes last where the player has any.
struct TextFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
