#pragma once

#include <filesystem>
#include <ostream>

namespace zelvan::inbox {

// Verifies a data folder: the database's own integrity check and foreign keys; every stored
// file's SHA-256 against its name and row; every stored recording judged again, its verdict
// and readings compared with its row; no row without its file and no file without its row.
// Each disagreement is a line on `err`; the counts go to `out`. Returns the exit status: 0 only
// when everything agrees, 1 otherwise (2 when the folder cannot be read as a store at all).
int CheckStore(const std::filesystem::path& dataFolder, std::ostream& out, std::ostream& err);

}  // namespace zelvan::inbox
