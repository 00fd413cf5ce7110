/*
 * Audits a data folder in one pass: the database is asked about itself first, then each recording
 * row is held against its file and judged again, and last come the files that no row claimed.
 * Findings go through one lambda that prints a line and raises a count, and that count alone
 * decides between exit status 0 and 1. Status 2 is for a folder without a database file and for a
 * StoreError thrown on the way, even when findings were already printed.
 */
#include "inbox/store/store_check.h"

#include <set>
#include <string>

#include "inbox/store/inbox_store.h"
#include "inbox/store/recording_files.h"
#include "inbox/store/schema.h"
#include "inbox/store/submission_rows.h"
#include "platform/sha256.h"

namespace zelvan::inbox {
namespace {

// Compares what judging the bytes gives. The path is left out on purpose: it tells where an export
// puts the recording, and CheckStore fills it with the bare hash.
bool SameJudgement(const JudgeRecord& a, const JudgeRecord& b) {
    return a.level == b.level && a.resultText == b.resultText && a.hundredths == b.hundredths &&
           a.apples == b.apples && a.points == b.points && a.verdict == b.verdict;
}

}  // namespace

int CheckStore(const std::filesystem::path& dataFolder, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::is_regular_file(DatabasePath(dataFolder))) {
        err << "zelvan-inbox: " << dataFolder.string() << " holds no inbox database\n";
        return 2;
    }
    std::size_t problems = 0;
    const auto problem = [&](const std::string& line) {
        err << line << '\n';
        ++problems;
    };
    try {
        Database db = Database::open(DatabasePath(dataFolder).string());
        Statement integrity = db.prepare("PRAGMA integrity_check");
        // SQLite answers a sound database with the single row "ok" and a damaged one with a row
        // per fault, by default at most 100, so the problem count can stop short of the real
        // number.
        while (integrity.step()) {
            if (const std::string line = integrity.text(0); line != "ok") {
                problem("database: " + line);
            }
        }
        Statement foreignKeys = db.prepare("PRAGMA foreign_key_check");
        // A row here is one violation: column 0 names the table that holds the reference, column 2
        // the table it points to. No rows means that the references hold.
        while (foreignKeys.step()) {
            problem("database: a row of " + foreignKeys.text(0) + " refers to no row of " +
                    foreignKeys.text(2));
        }
        // Migrate is not called here: a difference counts as one problem and the check goes on
        // with the schema as found.
        if (const int version = SchemaVersion(db); version != CurrentSchemaVersion()) {
            problem("database: schema version " + std::to_string(version) + ", expected " +
                    std::to_string(CurrentSchemaVersion()));
        }

        SubmissionRows rows(db);
        const RecordingFiles files(dataFolder);
        const RecordingFiles::Listing listing = files.list();
        const std::set<std::string> onDisk(listing.recordings.begin(), listing.recordings.end());
        std::set<std::string> withRows;
        const std::vector<SubmissionRows::RecordingRow> recordings = rows.recordings();
        for (const SubmissionRows::RecordingRow& row : recordings) {
            // Noted before the file is read, so that a file which is listed but unreadable is
            // reported once, not a second time below as a file without a row.
            withRows.insert(row.sha256);
            const std::string name = "recordings/" + row.sha256 + ".rec";
            const std::optional<std::vector<std::byte>> bytes = files.read(row.sha256);
            if (!bytes) {
                problem(name + ": missing or unreadable, but the database has its row");
                continue;
            }
            if (Sha256Hex(*bytes) != row.sha256) {
                problem(name + ": its SHA-256 is not its name");
                // The bytes are not the content that the row describes, so comparing size and
                // judgement would only repeat this finding.
                continue;
            }
            if (static_cast<std::int64_t>(bytes->size()) != row.size) {
                problem(name + ": its size differs from its row's");
            }
            // The empty name stands for bytes sent alone, so the rule that a name must hold ".rec"
            // does not apply.
            const JudgeRecord again = RecordOf(JudgeUpload({}, *bytes), row.sha256);
            if (!SameJudgement(again, row.judgement)) {
                problem(name + ": judged again it is \"" + std::string(VerdictWord(again.verdict)) +
                        "\" (" + std::string(again.resultText) + "), its row says \"" +
                        std::string(VerdictWord(row.judgement.verdict)) + "\" (" +
                        std::string(row.judgement.resultText) + ")");
            }
        }
        for (const std::string& sha256 : onDisk) {
            if (!withRows.contains(sha256)) {
                problem("recordings/" + sha256 +
                        ".rec: a file without a row (the next start adopts or removes it)");
            }
        }
        const std::size_t submissions = rows.all().size();
        // The first number counts rows, not files: three rows, one of them without its file, and
        // one stray file print "3 recordings" and, if all else agrees, "2 problem(s)".
        out << recordings.size() << " recordings, " << submissions << " submissions checked: "
            << (problems == 0 ? "all agree" : std::to_string(problems) + " problem(s)") << '\n';
    } catch (const StoreError& error) {
        err << "zelvan-inbox: " << error.what() << '\n';
        return 2;
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace zelvan::inbox
