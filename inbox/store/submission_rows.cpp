/*
 * Turns submissions and recordings into table rows and back. A recording's row holds the judgement
 * once, and submissions refer to it by SHA-256, so players who sent the same bytes share one
 * judgement. Lookups by key bind a statement prepared in the constructor and hand it to One, which
 * reads a row and resets it for the next call; the two listings prepare their own. Reading a
 * submission joins both tables, so it is found only once its recording has a row: addRecording
 * belongs before addSubmission.
 */
#include "inbox/store/submission_rows.h"

namespace zelvan::inbox {
namespace {

// ReadSubmission takes these columns by position, so the order here and the indexes there must
// change together: 4 to 9 are the judgement, 10 the id, 11 and 12 the disqualification. The text
// ends with a blank so that a WHERE or ORDER BY can follow it directly.
constexpr std::string_view kSubmissionColumns =
    "SELECT s.receipt, s.player, s.sha256, s.received_at, r.level, r.result_text, r.hundredths, "
    "r.apples, r.points, r.verdict, s.id, s.disqualified_reason, s.disqualified_at "
    "FROM submissions s JOIN recordings r USING (sha256) ";

// NULL stays an empty optional, which keeps a reading that is absent apart from a reading of 0.
template <typename Unsigned>
std::optional<Unsigned> Narrow(std::optional<std::int64_t> value) {
    if (!value) {
        return std::nullopt;
    }
    return static_cast<Unsigned>(*value);
}

// The reverse of Narrow, for SQLite's signed 64-bit integers. A 64-bit reading above the signed
// range is stored as a negative number, and Narrow's cast gives the same reading back.
template <typename Unsigned>
std::optional<std::int64_t> Widen(std::optional<Unsigned> value) {
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

// Columns from `first` on: level, result_text, hundredths, apples, points, verdict.
JudgeRecord ReadJudgement(const Statement& row, int first, std::string_view path) {
    JudgeRecord record;
    record.path = path;
    record.level.assign(row.text(first));
    record.resultText.assign(row.text(first + 1));
    record.hundredths = Narrow<std::uint64_t>(row.optionalInteger(first + 2));
    record.apples = Narrow<std::uint32_t>(row.optionalInteger(first + 3));
    record.points = Narrow<std::uint32_t>(row.optionalInteger(first + 4));
    // A word that VerdictFromWord does not know is read as refused, so it cannot pass for a scored
    // recording.
    record.verdict = VerdictFromWord(row.text(first + 5)).value_or(Verdict::refused);
    return record;
}

StoredSubmission ReadSubmission(const Statement& row) {
    StoredSubmission submission;
    submission.receipt = row.text(0);
    submission.player = row.text(1);
    submission.sha256 = row.text(2);
    submission.receivedAt = row.text(3);
    // The path is built anew for each submission, because it holds the player's name and the
    // recording's row may serve several players.
    submission.judgement = ReadJudgement(row, 4, ExportPath(submission.player, submission.sha256));
    submission.id = row.integer(10);
    // The reason alone decides: an empty text still counts as a disqualification, only NULL does
    // not.
    if (!row.isNull(11)) {
        submission.disqualified = {row.text(11), row.text(12)};
    }
    return submission;
}

// Reads at most one row, for lookups that expect no more. The row is copied out before the reset,
// and the reset must come before the next call, since SQLite refuses to bind values to a statement
// that is still in the middle of its rows.
std::optional<StoredSubmission> One(Statement& statement) {
    std::optional<StoredSubmission> found;
    if (statement.step()) {
        found = ReadSubmission(statement);
    }
    statement.reset();
    return found;
}

}  // namespace

// SQLite compiles a statement against the tables as they stand, so the schema must be in place
// before this runs. The Database is held by reference and must outlive this object.
SubmissionRows::SubmissionRows(Database& db)
    : db_(db),
      addRecording_(db.prepare(
          "INSERT OR IGNORE INTO recordings (sha256, size, level, result_text, hundredths, "
          "apples, points, verdict, stored_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")),
      hasRecording_(db.prepare("SELECT 1 FROM recordings WHERE sha256 = ?1")),
      addSubmission_(db.prepare(
          "INSERT INTO submissions (receipt, player, sha256, received_at, client_address) "
          "VALUES (?1, ?2, ?3, ?4, ?5)")),
      byReceipt_(db.prepare(std::string(kSubmissionColumns) + "WHERE s.receipt = ?1")),
      byPlayerAndContent_(
          db.prepare(std::string(kSubmissionColumns) + "WHERE s.player = ?1 AND s.sha256 = ?2")),
      byId_(db.prepare(std::string(kSubmissionColumns) + "WHERE s.id = ?1")) {}

void SubmissionRows::addRecording(std::string_view sha256, std::size_t size,
                                  const JudgeRecord& judgement, std::string_view storedAt) {
    // The numbers ?1 to ?9 follow the column list of the INSERT. When the content has a row
    // already, OR IGNORE leaves that row as it is, with its first judgement and stored_at.
    addRecording_.bind(1, sha256)
        .bind(2, static_cast<std::int64_t>(size))
        .bind(3, std::string_view(judgement.level))
        .bind(4, std::string_view(judgement.resultText))
        .bind(5, Widen(judgement.hundredths))
        .bind(6, Widen(judgement.apples))
        .bind(7, Widen(judgement.points))
        .bind(8, VerdictWord(judgement.verdict))
        .bind(9, storedAt);
    addRecording_.run();
}

bool SubmissionRows::hasRecording(std::string_view sha256) {
    hasRecording_.bind(1, sha256);
    const bool found = hasRecording_.step();
    hasRecording_.reset();
    return found;
}

// Stores neither the judgement, which the recording's row holds, nor the submission's id, which is
// ignored. The new id is read from the connection, so no other insert may come between the two
// last lines.
std::int64_t SubmissionRows::addSubmission(const StoredSubmission& submission,
                                           std::string_view clientAddress) {
    addSubmission_.bind(1, std::string_view(submission.receipt))
        .bind(2, std::string_view(submission.player))
        .bind(3, std::string_view(submission.sha256))
        .bind(4, std::string_view(submission.receivedAt))
        .bind(5, clientAddress);
    addSubmission_.run();
    return db_.lastInsertId();
}

std::optional<StoredSubmission> SubmissionRows::byReceipt(std::string_view receipt) {
    byReceipt_.bind(1, receipt);
    return One(byReceipt_);
}

std::optional<StoredSubmission> SubmissionRows::byPlayerAndContent(std::string_view player,
                                                                   std::string_view sha256) {
    byPlayerAndContent_.bind(1, player).bind(2, sha256);
    return One(byPlayerAndContent_);
}

std::optional<StoredSubmission> SubmissionRows::byId(std::int64_t id) {
    byId_.bind(1, id);
    return One(byId_);
}

std::vector<StoredSubmission> SubmissionRows::all() {
    Statement statement = db_.prepare(std::string(kSubmissionColumns) + "ORDER BY s.id");
    std::vector<StoredSubmission> submissions;
    while (statement.step()) {
        submissions.push_back(ReadSubmission(statement));
    }
    return submissions;
}

std::vector<SubmissionRows::RecordingRow> SubmissionRows::recordings() {
    Statement statement = db_.prepare(
        "SELECT sha256, size, level, result_text, hundredths, apples, points, verdict "
        "FROM recordings ORDER BY sha256");
    std::vector<RecordingRow> rows;
    while (statement.step()) {
        RecordingRow row;
        row.sha256 = statement.text(0);
        row.size = statement.integer(1);
        // A recording belongs to no single player, so its hash stands in the path's place instead
        // of an ExportPath.
        row.judgement = ReadJudgement(statement, 2, row.sha256);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zelvan::inbox
