// What a submission is made of: the player's name, the receipt's id, the judgement of the bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "analysis/recording_analysis.h"
#include "inbox/submission/player_name.h"
#include "inbox/submission/receipt_id.h"
#include "inbox/submission/upload_judgement.h"
#include "inbox/submission/utc_time.h"
#include "platform/code_page.h"
#include "platform/sha256.h"
#include "tests/inbox/inbox_fixtures.h"

namespace zelvan::inbox {
namespace {

// The limit of 40 counts characters, not bytes, so 20 letters and 20 é pass with 60 bytes. Names
// that Windows reserves for devices are refused in either case and with an ending, as in nul.txt,
// while COM10 and console only resemble them. Path separators, dots alone, a final dot and spaces
// at the ends are refused too.
TEST(PlayerNameTest, AcceptsOrdinaryNamesAndRefusesWhatCouldActOrPassForAnother) {
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"alice", true},
        {"Zoë Ångström", true},
        {"player 1", true},
        {"a", true},
        {std::string(40, 'x'), true},
        {std::string(20, 'x') + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                                "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         true},  // 40 characters, 60 bytes
        {std::string(41, 'x'), false},
        {"", false},
        {"bob\x1b[31m", false},
        {"tab\tname", false},
        {std::string("nul\0byte", 8), false},
        {"line\nfeed", false},
        {"run\u202Ecer", false},  // reorders the text around it
        {"zero\u200Bwidth", false},
        {"\xff\xfe", false},  // not UTF-8
        {"back\\slash", false},
        {"a/b", false},
        {".", false},
        {"..", false},
        {"colon:", false},
        {"quote\"", false},
        {"ends.", false},
        {" lead", false},
        {"trail ", false},
        {"CON", false},
        {"nul.txt", false},
        {"com7", false},
        {"COM10", true},
        {"console", true},
    };
    for (const auto& c : cases) {
        // Shows control characters and broken UTF-8 in escaped form, so a failing row can be read.
        SCOPED_TRACE(testing::PrintToString(c.name));
        const std::optional<std::string> why = WhyPlayerNameRefused(c.name);
        // If a good name is refused, the failure prints the reason.
        EXPECT_EQ(!why.has_value(), c.accepted) << why.value_or("");
    }
}

// An id is 32 lower-case hex digits, and 32 times 4 bits makes the 128.
TEST(ReceiptIdTest, HoldsOneHundredTwentyEightRandomBitsAsHex) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = NewReceiptId();
        ASSERT_TRUE(IsReceiptId(id)) << id;
        seen.insert(id);
    }
    // A set keeps one of each, so a smaller size would mean that an id came twice.
    EXPECT_EQ(seen.size(), 1000U);
    // Among these are one digit too few, one too many, upper case, and a g, the first letter past
    // the hex digits.
    for (const std::string_view bad :
         {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
          "0123456789ABCDEF0123456789abcdef", "../../../../etc/passwd/0123456789ab",
          "0123456789abcdef0123456789abcdeg"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsReceiptId(bad));
    }
}

TEST(ContentHashTest, IsTheSha256OfTheBytes) {
    EXPECT_EQ(Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A string rather than a literal, because a span over a literal would also take in its closing
    // null byte and change the digest.
    const std::string abc = "abc";
    EXPECT_EQ(Sha256Hex(std::as_bytes(std::span(abc))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(UtcTimeTest, WritesIso8601InUtc) {
    EXPECT_EQ(UtcTimestamp(std::chrono::system_clock::time_point(std::chrono::seconds(0))),
              "1970-01-01T00:00:00Z");
    EXPECT_EQ(UtcTimestamp(std::chrono::system_clock::time_point(std::chrono::seconds(1777636800))),
              "2026-05-01T12:00:00Z");
}

// The inbox judges bytes in memory: it must say what the window says of the same file.
TEST(UploadJudgementTest, JudgesTheBytesAsTheWindowJudgesTheFile) {
    const Utf8CodePage utf8;
    // Goes through the examples at every depth, so a recording added there is compared without a
    // change here.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ZELVAN_INBOX_EXAMPLES "/cup")) {
        if (entry.path().extension() != ".rec") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const std::vector<std::byte> bytes = testing_inbox::ReadFileBytes(entry.path());
        // Reads the file by its path, which is passed as UTF-16, while the call below gets only
        // the bytes.
        const RecordingAnalysis fromFile =
            AnalyzeRecording(testing_inbox::Utf16(entry.path().string()), utf8);
        // A fixed name with the recording mark, so the result cannot depend on what the example
        // file is called.
        const RecordingAnalysis fromBytes = JudgeUpload("run.rec", bytes);
        EXPECT_EQ(fromBytes.verdict, fromFile.verdict);
        EXPECT_EQ(fromBytes.levelName, fromFile.levelName);
        EXPECT_EQ(fromBytes.result.toText(), fromFile.result.toText());
        EXPECT_EQ(fromBytes.points, fromFile.points);
    }
}

// The bytes are the same in each row, so only the name decides. The mark may stand before a
// further ending, as in run.rec.bak, and may be all lower or all upper case, but not mixed as in
// run.Rec.
TEST(UploadJudgementTest, RefusesANameWithoutTheRecordingMarkAsTheWindowDoes) {
    const std::vector<std::byte> bytes = testing_inbox::ScoringRecording();
    const struct {
        std::string_view name;
        Acceptance acceptance;
    } cases[] = {
        {"run.rec", Acceptance::accepted},        {"RUN.REC", Acceptance::accepted},
        {"run.rec.bak", Acceptance::accepted},    {"", Acceptance::accepted},  // a tool's bytes
        {"run.Rec", Acceptance::noRecordingMark}, {"run.txt", Acceptance::noRecordingMark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingAnalysis analysis = JudgeUpload(c.name, bytes);
        EXPECT_EQ(analysis.acceptance, c.acceptance);
        // The verdict is checked only for accepted names; for the others the acceptance alone is
        // compared.
        if (c.acceptance == Acceptance::accepted) {
            EXPECT_EQ(analysis.verdict, Verdict::scored);
        }
    }
}

}  // namespace
}  // namespace zelvan::inbox
