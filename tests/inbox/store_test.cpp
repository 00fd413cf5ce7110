// The store: durable before acknowledged, the same upload twice, what a stop leaves, and the
// check that finds what does not agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "inbox/store/database.h"
#include "inbox/store/inbox_store.h"
#include "inbox/store/schema.h"
#include "inbox/store/store_check.h"
#include "inbox/submission/upload_judgement.h"
#include "platform/sha256.h"
#include "tests/inbox/inbox_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zelvan::inbox {
namespace {

using testing_inbox::ScoringRecording;
using testing_inbox::WrongLevelRecording;

// Builds an upload as the store expects it: digest and judgement are worked out first, and the
// bytes are moved in last, because both still read them. The receipt is not set here; it comes
// back with the store's answer.
NewSubmission Submission(const std::string& player, std::vector<std::byte> bytes) {
    NewSubmission submission;
    submission.player = player;
    submission.sha256 = Sha256Hex(bytes);
    submission.judgement = RecordOf(JudgeUpload({}, bytes), ExportPath(player, submission.sha256));
    submission.bytes = std::move(bytes);
    submission.receivedAt = "2026-05-01T12:00:00Z";
    submission.clientAddress = "127.0.0.1";
    return submission;
}

// Makes the store's callback into a plain call that waits. The callback refers to the promise in
// this frame, so the function must not return before the answer is in.
SubmitResult Store(InboxStore& store, NewSubmission submission) {
    std::promise<SubmitResult> promise;
    std::future<SubmitResult> result = promise.get_future();
    store.submit(std::move(submission),
                 [&promise](SubmitResult done) { promise.set_value(std::move(done)); });
    return result.get();
}

// Each call of open stands for one start of the inbox on the same folder, and destroying the store
// stands for a stop. The log gathers the lines of all starts until a test clears it.
struct StoreFixture : ::testing::Test {
    zelvan::testing::TempDir dir;
    std::vector<std::string> log;
    std::filesystem::path data() const { return dir.path() / "data"; }
    std::unique_ptr<InboxStore> open(const std::string& title = "Cup") {
        return std::make_unique<InboxStore>(
            data(), title, [this](const std::string& line) { log.push_back(line); });
    }
    // Runs the check on the folder as it lies on disk. The tests expect 0 when everything agrees,
    // 1 when something does not and 2 when there is no inbox at all. The normal output is dropped;
    // the errors are handed over on request.
    int check(std::string* err = nullptr) {
        std::ostringstream out;
        std::ostringstream errors;
        const int status = CheckStore(data(), out, errors);
        if (err != nullptr) {
            *err = errors.str();
        }
        return status;
    }
    bool logHas(std::string_view text) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(text) != line.npos; });
    }
};

// A submission is known by its player together with its bytes. Alice's repeat gets her first
// receipt back, while Carol's copy gets a receipt of its own, which leaves two submissions.
TEST_F(StoreFixture, StoresOnceAndGivesTheFirstReceiptForTheSameBytesFromTheSamePlayer) {
    auto store = open();
    const SubmitResult first = Store(*store, Submission("alice", ScoringRecording()));
    ASSERT_EQ(first.outcome, StoreOutcome::stored) << first.error;
    EXPECT_TRUE(std::filesystem::is_regular_file(data() / "recordings" /
                                                 (first.submission.sha256 + ".rec")));

    const SubmitResult again = Store(*store, Submission("alice", ScoringRecording()));
    EXPECT_EQ(again.outcome, StoreOutcome::alreadySent);
    EXPECT_EQ(again.submission.receipt, first.submission.receipt);

    // Another player's copy is a submission of its own over the one stored file.
    const SubmitResult copy = Store(*store, Submission("carol", ScoringRecording()));
    EXPECT_EQ(copy.outcome, StoreOutcome::stored);
    EXPECT_NE(copy.submission.receipt, first.submission.receipt);

    const std::optional<StoredSubmission> found = store->findReceipt(first.submission.receipt);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->player, "alice");
    EXPECT_EQ(found->judgement.verdict, Verdict::scored);
    EXPECT_EQ(std::string_view(found->judgement.path),
              "recordings/alice/" + first.submission.sha256 + ".rec");
    EXPECT_EQ(store->allSubmissions().size(), 2U);
    // Well formed, but never given out.
    EXPECT_FALSE(store->findReceipt("0123456789abcdef0123456789abcdef"));
    // Closes the store before the check looks at the folder.
    store.reset();
    EXPECT_EQ(check(), 0);
}

TEST_F(StoreFixture, SubmissionsThatArriveTogetherAreEachStoredOnce) {
    auto store = open();
    std::vector<std::future<SubmitResult>> results;
    // Made at full size at once: the callbacks keep references to the promises, and a vector that
    // grew would move them.
    std::vector<std::promise<SubmitResult>> promises(40);
    for (unsigned i = 0; i < promises.size(); ++i) {
        results.push_back(promises[i].get_future());
        // Every fourth is a repeat of the one before, sent at the same time.
        const unsigned variant = i % 4 == 3 ? i - 1 : i;
        // Uploads 2 and 3 both come from p0 (2 / 4 and 3 / 4 are 0) with variant 2, so they are
        // the same upload. Nothing waits between them.
        store->submit(
            Submission("p" + std::to_string(i / 4), ScoringRecording(variant)),
            [&promise = promises[i]](SubmitResult done) { promise.set_value(std::move(done)); });
    }
    // Either of two equal uploads may be the one stored, so only totals are checked. Forty uploads
    // make ten groups of four, each with three different ones and a repeat: 30 stored and 10
    // already sent.
    std::size_t stored = 0;
    std::size_t repeats = 0;
    for (auto& result : results) {
        const SubmitResult done = result.get();
        stored += done.outcome == StoreOutcome::stored ? 1 : 0;
        repeats += done.outcome == StoreOutcome::alreadySent ? 1 : 0;
    }
    EXPECT_EQ(stored, 30U);
    EXPECT_EQ(repeats, 10U);
    store.reset();
    EXPECT_EQ(check(), 0);
}

// The folder is first made to look as after a sudden stop, then shown to fail the check, and then
// opened, which must put it right. The last part covers what a start can only report: a file that
// is gone.
TEST_F(StoreFixture, AStartSetsRightWhatAStopLeft) {
    std::string kept;
    {
        // The store closes at the end of this block, so the files below are added while none is
        // open.
        auto store = open();
        kept = Store(*store, Submission("alice", ScoringRecording())).submission.sha256;
    }
    const std::vector<std::byte> orphan = WrongLevelRecording();
    const std::string orphanName = Sha256Hex(orphan);
    // A file renamed into place whose row was never committed; a file whose content is not
    // its name; an upload never finished.
    dir.write("data/recordings/" + orphanName + ".rec", orphan);
    // Has the form of a digest, 64 hex digits, so only reading the content shows that the name is
    // wrong.
    const std::string liar(64, 'a');
    dir.write("data/recordings/" + liar + ".rec", std::string_view("not the content"));
    dir.write("data/incoming/0123.part", std::string_view("half"));
    std::string err;
    EXPECT_EQ(check(&err), 1);
    EXPECT_NE(err.find(orphanName), std::string::npos) << err;

    auto store = open();
    EXPECT_TRUE(logHas("adopted recordings/" + orphanName)) << ::testing::PrintToString(log);
    EXPECT_TRUE(logHas("removed recordings/" + liar));
    EXPECT_TRUE(logHas("unfinished upload"));
    EXPECT_FALSE(std::filesystem::exists(data() / "recordings" / (liar + ".rec")));
    EXPECT_TRUE(std::filesystem::is_empty(data() / "incoming"));
    store.reset();
    EXPECT_EQ(check(&err), 0) << err;

    // A row whose file went is reported at the start and by the check.
    std::filesystem::remove(data() / "recordings" / (kept + ".rec"));
    // Drops the lines of the earlier starts, so the line looked for below can only come from the
    // next one.
    log.clear();
    // Starts and stops at once; only the log matters. The missing file does not keep the store
    // from opening.
    open().reset();
    EXPECT_TRUE(logHas("missing: recordings/" + kept));
    EXPECT_EQ(check(&err), 1);
    EXPECT_NE(err.find(kept), std::string::npos);
}

TEST_F(StoreFixture, TheCheckFindsAChangedFileAndAVerdictThatIsNotTheAnalysis) {
    std::string sha;
    {
        auto store = open();
        sha = Store(*store, Submission("alice", ScoringRecording())).submission.sha256;
    }
    ASSERT_EQ(check(), 0);
    {
        // Changes the verdict behind the store's back while the file stays as it was. The check
        // can notice only by judging the stored bytes again.
        Database db = Database::open(DatabasePath(data()).string());
        db.exec("UPDATE recordings SET verdict = 'wrong level', points = NULL");
    }
    std::string err;
    EXPECT_EQ(check(&err), 1);
    EXPECT_NE(err.find("judged again it is \"scored\""), std::string::npos) << err;
    {
        // Puts the verdict back, so that the next complaint comes from the file.
        Database db = Database::open(DatabasePath(data()).string());
        db.exec("UPDATE recordings SET verdict = 'scored', points = 100");
    }
    std::vector<std::byte> changed = ScoringRecording();
    // Flips one bit of the last byte: the name and the size stay the same, and only the digest
    // shows the change.
    changed.back() ^= std::byte{1};
    dir.write("data/recordings/" + sha + ".rec", changed);
    EXPECT_EQ(check(&err), 1);
    EXPECT_NE(err.find("SHA-256"), std::string::npos) << err;
}

TEST_F(StoreFixture, TheSchemaIsVersionedAndANewerOneIsRefused) {
    open().reset();
    {
        Database db = Database::open(DatabasePath(data()).string());
        EXPECT_EQ(SchemaVersion(db), CurrentSchemaVersion());
        // user_version is a number SQLite keeps in the database file for the program's own use;
        // here it holds the schema's version.
        db.exec("PRAGMA user_version = 99");
    }
    // Written out instead of using EXPECT_THROW, so that the message can be checked too.
    try {
        open();
        FAIL() << "a database of a newer schema was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }
    std::string err;
    EXPECT_EQ(check(&err), 1);
}

// Each store is a temporary that is gone at the end of its line, so each title has to come from
// the disk or from the argument. An empty title keeps the stored one, and any other replaces it.
TEST_F(StoreFixture, TheTitleIsKeptAndAStartWithoutOneKeepsIt) {
    EXPECT_EQ(open("Cup, 1 May")->title(), "Cup, 1 May");
    EXPECT_EQ(open("")->title(), "Cup, 1 May");
    EXPECT_EQ(open("Cup, 2 May")->title(), "Cup, 2 May");
}

// No store is opened here, so there is no database in the folder. Status 2 keeps that apart from
// an inbox whose parts disagree.
TEST_F(StoreFixture, TheCheckRefusesAFolderThatHoldsNoInbox) {
    std::string err;
    EXPECT_EQ(check(&err), 2);
    EXPECT_NE(err.find("no inbox database"), std::string::npos);
}

}  // namespace
}  // namespace zelvan::inbox
