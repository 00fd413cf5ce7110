/*
 * Carries uploads from a shared queue to disk and database on one committer thread, and repairs
 * the data folder at startup before that thread begins. `submit` only queues; `commitLoop` takes
 * batches and `commitBatch` turns each into files, rows and one `done` call per upload. After
 * construction the writer connection belongs to the committer thread, while lookups go through a
 * second connection under its own mutex. Files become durable before the rows that name them.
 */
#include "inbox/store/inbox_store.h"

#include <algorithm>
#include <set>

#include "inbox/store/schema.h"
#include "inbox/submission/receipt_id.h"
#include "inbox/submission/utc_time.h"
#include "platform/sha256.h"

namespace zelvan::inbox {
namespace {

// Enough to share the flushes among every client of a busy cup, small enough that the first of
// them does not wait long for the last.
constexpr std::size_t kMaxBatch = 64;

Database OpenDatabase(const std::filesystem::path& dataFolder) {
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    return Database::open(DatabasePath(dataFolder).string());
}

Database Migrated(Database db) {
    Migrate(db);
    return db;
}

}  // namespace

std::filesystem::path DatabasePath(const std::filesystem::path& dataFolder) {
    return dataFolder / "inbox.sqlite";
}

// Members are built in their declared order, which matters here: `files_` makes the folders,
// `writer_` then migrates the schema, and only after that does `reader_` open the same database.
InboxStore::InboxStore(const std::filesystem::path& dataFolder, const std::string& title, Log log)
    : log_(std::move(log)),
      files_(dataFolder),
      writer_(Migrated(OpenDatabase(dataFolder))),
      writerRows_(writer_),
      reader_(Database::open(DatabasePath(dataFolder).string())),
      readerRows_(reader_) {
    {
        Transaction transaction(writer_);
        // An empty title becomes NULL and then the default, but only when the row is first
        // inserted; on a later start the WHERE keeps the stored title. A non-empty title replaces
        // the stored one at every start.
        Statement event = writer_.prepare(
            "INSERT INTO event (id, title, created_at) "
            "VALUES (1, coalesce(nullif(?1, ''), 'ZelvanCup event'), ?2) "
            "ON CONFLICT (id) DO UPDATE SET title = excluded.title WHERE ?1 <> ''");
        event.bind(1, std::string_view(title)).bind(2, std::string_view(UtcNow()));
        event.run();
        transaction.commit();
    }

    if (const std::size_t unfinished = files_.clearIncoming(); unfinished > 0) {
        log_("removed " + std::to_string(unfinished) +
             " unfinished upload(s) from incoming/: none of them was acknowledged");
    }

    // What a stop between a file's rename and its row's commit leaves: the file is whole (it
    // was flushed before the rename) but nobody was told it is stored.
    const RecordingFiles::Listing listing = files_.list();
    std::set<std::string> withRows;
    for (SubmissionRows::RecordingRow& row : writerRows_.recordings()) {
        withRows.insert(std::move(row.sha256));
    }
    // All adoptions share one transaction, so an exception on the way rolls back their rows and
    // leaves the files for the next start.
    Transaction adoption(writer_);
    for (const std::string& sha256 : listing.recordings) {
        if (withRows.contains(sha256)) {
            continue;
        }
        const std::optional<std::vector<std::byte>> bytes = files_.read(sha256);
        if (!bytes || Sha256Hex(*bytes) != sha256) {
            files_.remove(sha256);
            log_("removed recordings/" + sha256 +
                 ".rec: a file without a row whose content does not match its name");
            continue;
        }
        // Adoption adds a recordings row but no submission: the sender is not known from the file.
        const RecordingAnalysis analysis = JudgeUpload({}, *bytes);
        writerRows_.addRecording(sha256, bytes->size(), RecordOf(analysis, sha256), UtcNow());
        log_("adopted recordings/" + sha256 + ".rec, a file without a row, judged again: " +
             std::string(VerdictWord(analysis.verdict)));
    }
    adoption.commit();
    files_.flushRecordings();

    const std::set<std::string> onDisk(listing.recordings.begin(), listing.recordings.end());
    // `withRows` was filled before the adoptions, so it holds only rows that were there at the
    // start. The row is kept, since submissions may refer to it.
    for (const std::string& sha256 : withRows) {
        if (!onDisk.contains(sha256)) {
            log_("missing: recordings/" + sha256 + ".rec has a row but no file");
        }
    }
    for (const std::string& name : listing.strangers) {
        log_("recordings/" + name + " is not a stored recording; left as it is");
    }
    // Started last, because the code above uses `writer_` and `files_` without a lock.
    committer_ = std::thread([this] { commitLoop(); });
}

InboxStore::~InboxStore() {
    {
        // Set under the mutex: otherwise the committer could test its condition, miss the
        // notification and sleep on, and the join would never return.
        const std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    // The loop ends only once the queue is empty, so uploads still waiting are handled, and their
    // `done` called, before the members go.
    committer_.join();
}

// `done` runs on the committer thread with no queue lock held, so it may call `submit` again. It
// must not throw, as nothing on that thread catches it, and a slow one delays the next batch.
void InboxStore::submit(NewSubmission submission, Done done) {
    {
        const std::lock_guard lock(queueMutex_);
        queue_.push_back({std::move(submission), std::move(done)});
    }
    queueChanged_.notify_one();
}

std::optional<StoredSubmission> InboxStore::findReceipt(const std::string& receipt) {
    const std::lock_guard lock(readerMutex_);
    return readerRows_.byReceipt(receipt);
}

std::vector<StoredSubmission> InboxStore::allSubmissions() {
    const std::lock_guard lock(readerMutex_);
    return readerRows_.all();
}

std::string InboxStore::title() {
    const std::lock_guard lock(readerMutex_);
    Statement statement = reader_.prepare("SELECT title FROM event WHERE id = 1");
    return statement.step() ? statement.text(0) : std::string();
}

void InboxStore::commitLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;  // stopping, and nothing waits any more
        }
        std::vector<Pending> batch;
        // With 150 uploads waiting, three rounds take 64, 64 and 22.
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        // Unlocked while the disk works, so that `submit` does not wait for it; what arrives
        // meanwhile makes up the next batch.
        lock.unlock();
        commitBatch(batch);
        lock.lock();
    }
}

void InboxStore::commitBatch(std::vector<Pending>& batch) {
    // `results` and `incoming` run parallel to `batch`. An empty `incoming[i]` means that the file
    // could not be written and `results[i]` already holds the failure.
    std::vector<SubmitResult> results(batch.size());
    std::vector<std::optional<IncomingFile>> incoming(batch.size());
    // Each file is written and flushed first: a full disk refuses one upload, not the batch.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            incoming[i].emplace(files_.writeIncoming(batch[i].submission.bytes));
        } catch (const StoreError& error) {
            results[i].outcome = error.diskFull() ? StoreOutcome::diskFull : StoreOutcome::failed;
            results[i].error = error.what();
        }
    }
    std::vector<std::string> created;
    try {
        Transaction transaction(writer_);
        const std::string storedAt = UtcNow();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!incoming[i]) {
                continue;
            }
            const NewSubmission& submission = batch[i].submission;
            // The lookup uses the writing connection, so it also sees rows added earlier in this
            // batch: of two equal uploads by one player, the first is stored and the second gets
            // the first one's receipt.
            if (auto earlier =
                    writerRows_.byPlayerAndContent(submission.player, submission.sha256)) {
                results[i].outcome = StoreOutcome::alreadySent;
                results[i].submission = std::move(*earlier);
                continue;
            }
            // Only files that were not there before are noted. One that was there may belong to
            // committed rows, and a rollback must not delete it.
            if (files_.publish(*incoming[i], submission.sha256)) {
                created.push_back(submission.sha256);
            }
            // Reached also when another player has sent the same content, so `addRecording` has to
            // accept a hash that already has its row.
            writerRows_.addRecording(submission.sha256, submission.bytes.size(),
                                     submission.judgement, storedAt);
            StoredSubmission stored;
            stored.receipt = NewReceiptId();
            stored.player = submission.player;
            stored.sha256 = submission.sha256;
            stored.receivedAt = submission.receivedAt;
            stored.judgement = submission.judgement;
            stored.id = writerRows_.addSubmission(stored, submission.clientAddress);
            results[i].outcome = StoreOutcome::stored;
            results[i].submission = std::move(stored);
        }
        // The names must be on the disk before the commit, or a power cut could leave a committed
        // row without its file.
        files_.flushRecordings();
        transaction.commit();
    } catch (const StoreError& error) {
        // Nothing of this batch was committed: its new files go, so that nothing is left
        // half-stored, and every upload in it is told.
        for (const std::string& sha256 : created) {
            files_.remove(sha256);
        }
        try {
            files_.flushRecordings();
        } catch (const StoreError&) {
            // The next start finds such files and adopts or removes them.
        }
        log_(std::string("a batch of ") + std::to_string(batch.size()) +
             " upload(s) was not stored: " + error.what());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // This overwrites `alreadySent` too, since the earlier submission may have been in
            // this same batch and rolled back with it. Uploads that failed at writing keep their
            // own error.
            if (incoming[i]) {
                results[i].outcome =
                    error.diskFull() ? StoreOutcome::diskFull : StoreOutcome::failed;
                results[i].error = error.what();
            }
        }
    }
    // Called only after the commit or the rollback, so that no client hears of a receipt that
    // could still vanish.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].done(std::move(results[i]));
    }
}

}  // namespace zelvan::inbox
