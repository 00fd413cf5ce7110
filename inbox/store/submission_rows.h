#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inbox/store/database.h"
#include "inbox/store/submission.h"

namespace zelvan::inbox {

// The SQL of the submissions and recordings tables, kept in one place.
class SubmissionRows {
  public:
    explicit SubmissionRows(Database& db);

    // The recording's row, unless its content has one already.
    void addRecording(std::string_view sha256, std::size_t size, const JudgeRecord& judgement,
                      std::string_view storedAt);
    bool hasRecording(std::string_view sha256);
    // Returns the new row's number.
    std::int64_t addSubmission(const StoredSubmission& submission, std::string_view clientAddress);

    std::optional<StoredSubmission> byReceipt(std::string_view receipt);
    std::optional<StoredSubmission> byPlayerAndContent(std::string_view player,
                                                       std::string_view sha256);
    std::optional<StoredSubmission> byId(std::int64_t id);
    // Every submission, oldest first.
    std::vector<StoredSubmission> all();

    // Every stored content with its judgement as stored.
    struct RecordingRow {
        std::string sha256;
        std::int64_t size = 0;
        JudgeRecord judgement;
    };
    std::vector<RecordingRow> recordings();

  private:
    Database& db_;
    Statement addRecording_;
    Statement hasRecording_;
    Statement addSubmission_;
    Statement byReceipt_;
    Statement byPlayerAndContent_;
    Statement byId_;
};

}  // namespace zelvan::inbox
