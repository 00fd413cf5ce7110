#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "inbox/store/database.h"
#include "inbox/store/recording_files.h"
#include "inbox/store/submission.h"
#include "inbox/store/submission_rows.h"

namespace zelvan::inbox {

// Where the data folder keeps the database.
std::filesystem::path DatabasePath(const std::filesystem::path& dataFolder);

// The inbox's data folder: the database and the recordings' files. A submission is acknowledged
// only once it is durable: its file written, flushed, renamed into place and its folder
// flushed, then its row committed. Submissions that arrive together share the flushes of the
// folder and of the database's log (one transaction for all of them).
class InboxStore {
  public:
    using Log = std::function<void(const std::string& line)>;

    // Opens (making it on the first start) the data folder, brings the schema up to date and
    // sets things right after a stop: unfinished uploads go, a stored file without a row is
    // judged again and adopted, a row without its file is logged. Throws StoreError.
    InboxStore(const std::filesystem::path& dataFolder, const std::string& title, Log log);
    ~InboxStore();
    InboxStore(const InboxStore&) = delete;
    InboxStore& operator=(const InboxStore&) = delete;

    using Done = std::function<void(SubmitResult)>;
    // Stores the submission; `done` is called once, from the store's own thread, when it is
    // durable or has failed.
    void submit(NewSubmission submission, Done done);

    std::optional<StoredSubmission> findReceipt(const std::string& receipt);
    std::vector<StoredSubmission> allSubmissions();
    std::string title();

  private:
    struct Pending {
        NewSubmission submission;
        Done done;
    };
    void commitLoop();
    void commitBatch(std::vector<Pending>& batch);

    Log log_;
    RecordingFiles files_;
    Database writer_;
    SubmissionRows writerRows_;

    std::mutex readerMutex_;
    Database reader_;
    SubmissionRows readerRows_;

    mutable std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread committer_;
};

}  // namespace zelvan::inbox
