// The organiser's side: the times of the event's window, the sign-in links and sessions, the
// disqualifications and their record, the checks of a request's origin, and the export.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <future>
#include <map>

#include "inbox/export/export_archive.h"
#include "inbox/http/answers.h"
#include "inbox/http/origin.h"
#include "inbox/organiser/disqualification_reason.h"
#include "inbox/organiser/event_window.h"
#include "inbox/organiser/sign_in.h"
#include "inbox/store/database.h"
#include "inbox/store/inbox_store.h"
#include "inbox/store/organiser_store.h"
#include "inbox/submission/upload_judgement.h"
#include "inbox/submission/utc_time.h"
#include "platform/sha256.h"
#include "tests/inbox/inbox_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zelvan::inbox {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Each text is parsed and, where accepted, written back, so the table checks both directions.
// Missing seconds come back as 00 and the final Z may be left out: "2026-05-01T12:34" returns as
// "2026-05-01T12:34:00Z". An offset such as +02:00 is refused rather than converted. 29 February
// passes in 2028, a leap year, and fails in 2026.
TEST(UtcTimeTest, ReadsTheStoredFormAndTheFormsFieldAndNothingElse) {
    const struct {
        std::string_view text;
        std::optional<std::string_view> stored;  // as UtcTimestamp writes it back
    } cases[] = {
        {"2026-05-01T12:34:56Z", "2026-05-01T12:34:56Z"},
        {"2026-05-01T12:34", "2026-05-01T12:34:00Z"},
        {"2026-05-01T12:34:56", "2026-05-01T12:34:56Z"},
        {"2028-02-29T00:00", "2028-02-29T00:00:00Z"},
        {"1970-01-01T00:00Z", "1970-01-01T00:00:00Z"},
        {"2200-01-01T00:00", "2200-01-01T00:00:00Z"},
        // Past the clock's end, which would overflow it.
        {"3026-05-01T18:00", std::nullopt},
        {"9999-12-31T23:59", std::nullopt},
        {"2026-02-29T00:00", std::nullopt},
        {"2026-04-31T00:00", std::nullopt},
        {"2026-13-01T00:00", std::nullopt},
        {"2026-05-01T24:00", std::nullopt},
        {"2026-05-01T12:60", std::nullopt},
        {"2026-05-01T12:34:60", std::nullopt},
        {"1969-12-31T23:59", std::nullopt},
        {"2026-05-01 12:34", std::nullopt},
        {"2026-05-01T12:34+02:00", std::nullopt},
        {"2026-05-01T12:34ZZ", std::nullopt},
        {"2026-5-01T12:34", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseUtcTime(c.text);
        // An ASSERT because the line below reads c.stored whenever the text was parsed. It must
        // hold a value by then, so a mismatch ends the test here.
        ASSERT_EQ(parsed.has_value(), c.stored.has_value());
        if (parsed) {
            EXPECT_EQ(UtcTimestamp(*parsed), *c.stored);
        }
    }
}

// The opening moment belongs to the window and the closing moment does not: with now at 12:00:00,
// a window that opens at 12:00:00 is open and one that closes at 12:00:00 is closed. An end that
// is not set does not limit the window on that side.
TEST(EventWindowTest, IsOpenFromItsOpeningUntilItsClosingAndSaysHowLongIsLeft) {
    // A fixed moment stands in for the clock, so the time left is the same on every run. From here
    // to 15:00 on 3 May is 51 hours, written as "2 days 3 h"; seconds are shown only where they
    // are not zero, as in 12:00:30.
    const auto now = *ParseUtcTime("2026-05-01T12:00:00Z");
    const struct {
        std::optional<std::string> opens;
        std::optional<std::string> closes;
        EventState state;
        std::string_view text;
    } cases[] = {
        {std::nullopt, std::nullopt, EventState::open, "Open; no closing time is set."},
        {std::nullopt, "2026-05-01T15:12:00Z", EventState::open,
         "Open until 2026-05-01 15:12 UTC (3 h 12 min left)."},
        {"2026-05-01T12:00:00Z", "2026-05-03T15:00:00Z", EventState::open,
         "Open until 2026-05-03 15:00 UTC (2 days 3 h left)."},
        {"2026-05-01T12:00:30Z", std::nullopt, EventState::notYetOpen,
         "Opens 2026-05-01 12:00:30 UTC (in less than a minute)."},
        {"2026-05-02T12:00:00Z", std::nullopt, EventState::notYetOpen,
         "Opens 2026-05-02 12:00 UTC (in 1 day)."},
        {std::nullopt, "2026-05-01T12:00:00Z", EventState::closed,
         "Closed since 2026-05-01 12:00 UTC."},
        {"2026-04-01T00:00:00Z", "2026-04-02T00:00:00Z", EventState::closed,
         "Closed since 2026-04-02 00:00 UTC."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EventSettings event{"Cup", c.opens, c.closes};
        // StateAt takes the moment as stored text, while the two calls below take the time point
        // itself. All three must agree on the same moment.
        EXPECT_EQ(StateAt(event, UtcTimestamp(now)), c.state);
        EXPECT_EQ(EventStateText(event, now), c.text);
        // A reason for refusing must exist exactly when the window is not open, both before it
        // opens and after it closes.
        EXPECT_EQ(WhyEventRefusesUploads(event, now).has_value(), c.state != EventState::open);
    }
}

// A token is 64 lower-case hex digits, and 64 times 4 bits makes the 256. The refused texts each
// break one part of that form.
TEST(SignInTest, TokensAreTwoHundredFiftySixRandomBitsComparedWhole) {
    const std::string a = NewSecretToken();
    EXPECT_TRUE(IsSecretToken(a));
    EXPECT_NE(a, NewSecretToken());
    // One character short, so 63.
    EXPECT_FALSE(IsSecretToken(a.substr(1)));
    // The length is right and A is a hex digit, but the form allows lower case only.
    EXPECT_FALSE(IsSecretToken(std::string(64, 'A')));
    // Three characters are swapped for three others, so the length is still 64 and only the
    // characters can give it away.
    EXPECT_FALSE(IsSecretToken("../" + a.substr(3)));
    EXPECT_TRUE(SameToken(a, a));
    // Only the last character differs: a final 0 becomes 1 and any other becomes 0, so the two
    // texts can never be equal by chance. A comparison that stopped before the end would call them
    // the same.
    EXPECT_FALSE(SameToken(a, a.substr(0, 63) + (a.back() == '0' ? "1" : "0")));
    EXPECT_FALSE(SameToken(a, ""));
    // The digest has the same length as a token, so the length alone does not tell them apart;
    // this checks that the token was not handed back unchanged.
    EXPECT_NE(TokenDigest(a), a);
    EXPECT_EQ(TokenDigest(a).size(), 64U);
}

// The limit lies between 200 and 201 characters. Blank text counts as no reason, and a line break
// is refused, so a reason stays on one line.
TEST(DisqualificationReasonTest, IsShortVisibleText) {
    EXPECT_FALSE(WhyReasonRefused("copied from bob"));
    EXPECT_FALSE(WhyReasonRefused(std::string(200, 'x')));
    EXPECT_TRUE(WhyReasonRefused(std::string(201, 'x')));
    EXPECT_TRUE(WhyReasonRefused(""));
    EXPECT_TRUE(WhyReasonRefused("   "));
    EXPECT_TRUE(WhyReasonRefused("a\nb"));
    // The three bytes are U+202E, which reverses the direction of the text after it. The literal
    // is split because a hex escape takes every hex digit that follows, and the b would otherwise
    // become part of \xAE.
    EXPECT_TRUE(
        WhyReasonRefused("a\xE2\x80\xAE"
                         "b"));
    // The byte FF occurs nowhere in valid UTF-8.
    EXPECT_TRUE(WhyReasonRefused("\xFF"));
}

// Origin must match the request's own scheme, host and port, with letter case ignored: port 8081
// against 8080 is foreign, and so is http against https. Sec-Fetch-Site can condemn a request
// whose Origin matches. An Origin of "null" names nobody, so there Sec-Fetch-Site decides, and
// without it the request is let through. The host must match whole, as the row with
// cup.example.org at the start of a longer name shows.
TEST(OriginTest, ABrowsersPostFromAnotherOriginIsForeignAndAToolsIsNot) {
    const struct {
        std::optional<std::string> origin;
        std::optional<std::string> fetchSite;
        std::optional<std::string> host;
        bool https;
        bool foreign;
    } cases[] = {
        // curl and other tools
        {std::nullopt, std::nullopt, "127.0.0.1:8080", false, false},
        // the inbox's own forms: their origin, or "null" under Referrer-Policy: no-referrer
        {"http://127.0.0.1:8080", std::nullopt, "127.0.0.1:8080", false, false},
        {"null", "same-origin", "127.0.0.1:8080", false, false},
        {"null", std::nullopt, "127.0.0.1:8080", false, false},
        {"HTTP://Cup.Example.org", "same-origin", "cup.example.org", false, false},
        {"https://cup.example.org", std::nullopt, "cup.example.org", true, false},
        // elsewhere
        {"null", "cross-site", "127.0.0.1:8080", false, true},
        {"null", "Same-Site", "127.0.0.1:8080", false, true},
        {std::nullopt, "cross-site", "127.0.0.1:8080", false, true},
        {"http://127.0.0.1:8080", "cross-site", "127.0.0.1:8080", false, true},
        {"http://cup.example.org", std::nullopt, "cup.example.org", true, true},
        {"https://cup.example.org", std::nullopt, "cup.example.org", false, true},
        {"http://127.0.0.1:8081", std::nullopt, "127.0.0.1:8080", false, true},
        {"http://127.0.0.2:8080", std::nullopt, "127.0.0.1:8080", false, true},
        {"http://cup.example.org.evil.test", std::nullopt, "cup.example.org", false, true},
        {"", std::nullopt, "127.0.0.1:8080", false, true},
        {"http://127.0.0.1:8080", std::nullopt, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin.value_or("(none)") + ", " + c.fetchSite.value_or("(none)") + " to " +
                     c.host.value_or("(none)"));
        Request request;
        request.https = c.https;
        // A header is set only where the row has one, because absent and empty mean different
        // things: with no Sec-Fetch-Site, a missing Origin is not foreign but an empty one is.
        if (c.origin) {
            request.headers["origin"] = *c.origin;
        }
        if (c.fetchSite) {
            request.headers["sec-fetch-site"] = *c.fetchSite;
        }
        // Without a Host there is nothing to compare an Origin with, and the last row expects that
        // to count as foreign.
        if (c.host) {
            request.headers["host"] = *c.host;
        }
        EXPECT_EQ(ComesFromElsewhere(request), c.foreign);
    }
}

TEST(CookieTest, FindsTheNamedCookieOnly) {
    Request request;
    // The header has a pair with no space after its semicolon, a name that merely starts with the
    // wanted one, and a cookie with an empty value.
    request.headers["cookie"] = "a=1; zelvan_session=abc;zelvan_sessionx=no; b=";
    EXPECT_EQ(request.cookie("zelvan_session"), "abc");
    // An empty cookie is found and has the value "", which is not the same as having no cookie.
    EXPECT_EQ(request.cookie("b"), "");
    // The start of a longer name is no match.
    EXPECT_FALSE(request.cookie("zelvan"));
    EXPECT_FALSE(Request{}.cookie("a"));
}

// The wanted name holds a quote, a semicolon and a line break, each of which could end the value
// or the header early. In filename* every such byte is percent-encoded, so CR LF becomes %0D%0A
// and ë becomes its two UTF-8 bytes, %C3%AB. The plain filename takes the fallback, for clients
// that do not read the encoded form.
TEST(DownloadTest, TheSavedNameCannotBreakOutOfItsHeader) {
    const Response response =
        Download("application/octet-stream", "Zoë \"x\"; y\r\n.rec", "fallback.rec");
    // Must hold before the first header is read below.
    ASSERT_EQ(response.headers.size(), 1U);
    EXPECT_EQ(response.headers[0].second,
              "attachment; filename=\"fallback.rec\"; "
              "filename*=UTF-8''Zo%C3%AB%20%22x%22%3B%20y%0D%0A.rec");
}

// A store with submissions, and the organiser's side of the same folder.
struct DeskFixture : ::testing::Test {
    // Members are built in the order they are declared and destroyed in reverse, so the folder is
    // there before both stores and outlasts them. Keep it first.
    zelvan::testing::TempDir dir;
    std::filesystem::path data() const { return dir.path() / "data"; }
    // The callback takes the store's log lines, which these tests do not look at.
    std::unique_ptr<InboxStore> store =
        std::make_unique<InboxStore>(data(), "Cup", [](const std::string&) {});
    OrganiserStore organiser{data()};
    // An actor without a session, for changes not made by someone signed in. The record of changes
    // then shows no session for them.
    const Actor desk{std::nullopt, "test"};

    // Takes the bytes through the steps of an upload, with digest, judgement and store, and waits
    // for the store's answer. The same player and bytes sent twice would give the first submission
    // back, so tests that need several vary one of the two.
    StoredSubmission submit(const std::string& player, std::vector<std::byte> bytes,
                            const std::string& at = "2026-05-01T12:00:00Z") {
        NewSubmission submission;
        submission.player = player;
        submission.sha256 = Sha256Hex(bytes);
        submission.judgement =
            RecordOf(JudgeUpload({}, bytes), ExportPath(player, submission.sha256));
        // Moved only now, because the digest and the judgement above still read the bytes.
        submission.bytes = std::move(bytes);
        submission.receivedAt = at;
        submission.clientAddress = "127.0.0.1";
        std::promise<SubmitResult> done;
        // The store answers through the callback, which refers to the promise in this frame.
        // Waiting on the future below keeps the frame in place until the answer has been set.
        store->submit(std::move(submission),
                      [&done](SubmitResult result) { done.set_value(std::move(result)); });
        return done.get_future().get().submission;
    }
};

// Follows one link through its whole life: made, used once, turned into a session, and then ended
// by a renewed link. A second session is ended by signing out.
TEST_F(DeskFixture, ALinkSignsInOnceAndANewOneEndsEverySession) {
    EXPECT_FALSE(organiser.anyLinkMade());
    const std::string first = organiser.makeSignInLink(desk, false);
    EXPECT_TRUE(organiser.anyLinkMade());
    EXPECT_TRUE(organiser.linkUsable(first));
    const std::optional<SignedIn> signedIn = organiser.signIn(first, "127.0.0.1");
    ASSERT_TRUE(signedIn);
    EXPECT_FALSE(organiser.linkUsable(first));
    // The first sign-in used the link up, so the same token gives nothing the second time.
    EXPECT_FALSE(organiser.signIn(first, "127.0.0.1"));
    const std::optional<Session> session = organiser.session(signedIn->cookieToken);
    ASSERT_TRUE(session);
    // The session found by the cookie must carry the form token that was handed out at sign-in, or
    // the forms of a signed-in organiser would not match it.
    EXPECT_EQ(session->formToken, signedIn->session.formToken);
    // A link's token is not a session's token, even after it has signed somebody in.
    EXPECT_FALSE(organiser.session(first));
    EXPECT_FALSE(organiser.session(NewSecretToken()));

    // The database keeps no token that signs in.
    {
        // Reads the tables directly, past the stores, to see what is really written. Both kinds of
        // token are looked for in both tables.
        Database db = Database::open(DatabasePath(data()).string());
        Statement rows = db.prepare(
            "SELECT token_sha256 FROM sign_in_links UNION ALL SELECT token_sha256 FROM sessions");
        while (rows.step()) {
            EXPECT_NE(rows.text(0), first);
            EXPECT_NE(rows.text(0), signedIn->cookieToken);
        }
    }

    const std::string unused = organiser.makeSignInLink(desk, false);
    // Passing true asks for everything earlier to end. After it neither the session opened above
    // nor the link made one line earlier works, and the new link is the only one left of the
    // three.
    const std::string renewed = organiser.makeSignInLink(desk, true);
    EXPECT_FALSE(organiser.session(signedIn->cookieToken));
    EXPECT_FALSE(organiser.linkUsable(unused));
    EXPECT_TRUE(organiser.linkUsable(renewed));

    const std::optional<SignedIn> other = organiser.signIn(renewed, "127.0.0.2");
    ASSERT_TRUE(other);
    organiser.signOut(other->session, {other->session.id, "127.0.0.2"});
    EXPECT_FALSE(organiser.session(other->cookieToken));
}

// Two links are made because a link and a session expire separately: one stays unused, and the
// other is turned into a session.
TEST_F(DeskFixture, AnExpiredLinkOrSessionSignsNobodyIn) {
    const std::string link = organiser.makeSignInLink(desk, false);
    const std::string used = organiser.makeSignInLink(desk, false);
    const std::optional<SignedIn> signedIn = organiser.signIn(used, "127.0.0.1");
    ASSERT_TRUE(signedIn);
    {
        // The rows are given a past expiry instead of waiting for one. The organiser's store stays
        // open meanwhile, so the checks below pass only if it reads the expiry from the database
        // each time.
        Database db = Database::open(DatabasePath(data()).string());
        db.exec(
            "UPDATE sign_in_links SET expires_at = '2020-01-01T00:00:00Z';"
            "UPDATE sessions SET expires_at = '2020-01-01T00:00:00Z'");
    }
    EXPECT_FALSE(organiser.linkUsable(link));
    EXPECT_FALSE(organiser.signIn(link, "127.0.0.1"));
    EXPECT_FALSE(organiser.session(signedIn->cookieToken));
}

// Five changes are made in a known order and then read back from the record, so a call added in
// between shifts the indexes checked at the end.
TEST_F(DeskFixture, ADisqualificationIsKeptReversibleAndRecorded) {
    const StoredSubmission alice = submit("alice", testing_inbox::ScoringRecording());
    EXPECT_TRUE(organiser.disqualify(alice.id, "copied run", desk));
    // Read through the inbox's store, although the organiser's made the change: both must see the
    // same row, since the player's receipt comes from this side.
    std::optional<StoredSubmission> found = store->findReceipt(alice.receipt);
    ASSERT_TRUE(found && found->disqualified);
    EXPECT_EQ(found->disqualified->reason, "copied run");
    EXPECT_TRUE(organiser.restore(alice.id, desk));
    EXPECT_FALSE(organiser.submission(alice.id)->disqualified);
    // Only one submission exists, so the next id belongs to none. The call returns false and adds
    // nothing to the record, as the count of five below confirms.
    EXPECT_FALSE(organiser.disqualify(alice.id + 1, "nobody", desk));

    const std::optional<SignedIn> signedIn =
        organiser.signIn(organiser.makeSignInLink(desk, false), "127.0.0.9");
    ASSERT_TRUE(signedIn);
    // The current settings are read first and then changed, so a field not touched here, such as
    // the opening time, is written back as it was.
    EventSettings event = organiser.event();
    event.title = "Cup, 2 May";
    event.closesAt = "2026-05-02T18:00:00Z";
    organiser.setEvent(event, {signedIn->session.id, "127.0.0.9"});
    EXPECT_EQ(organiser.event().closesAt, "2026-05-02T18:00:00Z");
    // The inbox's store was opened before the change and still gives the new title.
    EXPECT_EQ(store->title(), "Cup, 2 May");

    // The latest first: the event, the sign-in and its link, then the two below.
    const std::vector<OrganiserChange> changes = organiser.changes(10);
    ASSERT_EQ(changes.size(), 5U);
    EXPECT_EQ(changes[0].session, signedIn->session.id);
    EXPECT_EQ(changes[0].clientAddress, "127.0.0.9");
    EXPECT_NE(changes[0].what.find("closes 2026-05-02 18:00 UTC"), std::string::npos);
    EXPECT_EQ(changes[1].what, "signed in");
    EXPECT_EQ(changes[2].what, "a sign-in link");
    // The link was made by the desk, which has no session, unlike the event change at index 0.
    EXPECT_FALSE(changes[2].session);
    EXPECT_EQ(changes[3].what, "restored submission " + std::to_string(alice.id));
    EXPECT_EQ(changes[4].what,
              "disqualified submission " + std::to_string(alice.id) + ": copied run");
}

// Goes back to the start first, since writing leaves the position at the end. A file can therefore
// be read several times over, as the export test does.
std::string FileBytes(int fd) {
    std::string bytes;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    // The loop stops at the end of the file, where read gives 0, and also on an error, where it
    // gives -1; the bytes gathered until then are returned.
    for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// The export, read back by the same library from its central directory, as unzip reads it.
std::map<std::string, std::string> ReadZip(int fd) {
    // The reader works on this memory directly, so the string has to live until the reader is
    // freed.
    const std::string zipped = FileBytes(fd);
    std::map<std::string, std::string> entries;
    archive* zip = archive_read_new();
    archive_read_support_format_zip_seekable(zip);
    EXPECT_EQ(archive_read_open_memory(zip, zipped.data(), zipped.size()), ARCHIVE_OK);
    archive_entry* entry = nullptr;
    // The reader gives names in the locale's characters, which C's are not.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // The locale belongs to the whole process, so it is put back before returning. The old name
    // was copied into a string because a later setlocale may overwrite the text it returned.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // Any result but ARCHIVE_OK ends the loop, the normal end and a damaged archive alike. Callers
    // see a lost entry by checking the number of entries.
    while (archive_read_next_header(zip, &entry) == ARCHIVE_OK) {
        std::string bytes;
        char buffer[4096];
        for (la_ssize_t got = 0; (got = archive_read_data(zip, buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        // The name belongs to the entry, which the next header overwrites, so it is copied here.
        // Two entries of one name would leave only the later one in the map.
        entries[archive_entry_pathname_utf8(entry)] = bytes;
    }
    archive_read_free(zip);
    std::setlocale(LC_CTYPE, locale.c_str());
    return entries;
}

// Alice and Zoë count and go under recordings, while Bob is disqualified and goes under
// disqualified. Scoring variant 1 gives Zoë bytes, and so a digest, different from Alice's.
TEST_F(DeskFixture, TheExportSetsDisqualifiedRunsApartAndListsEveryFilesDigest) {
    const StoredSubmission alice = submit("alice", testing_inbox::ScoringRecording());
    const StoredSubmission zoe =
        submit("Zoë", testing_inbox::ScoringRecording(1), "2026-05-01T13:00:00Z");
    const StoredSubmission bob = submit("bob", testing_inbox::WrongLevelRecording());
    ASSERT_TRUE(organiser.disqualify(bob.id, "wrong level on purpose", desk));
    // The export asks for each recording by its digest and gets the bytes through this function.
    const ReadRecording read = [this](std::string_view sha256) {
        return organiser.files().read(sha256);
    };
    const posix::Descriptor first = organiser.files().scratchFile();
    // WriteExport returns an error or nothing, so an empty result means success.
    ASSERT_FALSE(WriteExport(first.get(), organiser.submissions(), read, "place,player\r\n"));
    const std::map<std::string, std::string> entries = ReadZip(first.get());

    const std::string top = "zelvancup-export/";
    // Three recordings, the standings and SHA256SUMS, which does not list itself.
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries.at(top + "standings.csv"), "place,player\r\n");
    const std::vector<std::byte> scoring = testing_inbox::ScoringRecording();
    EXPECT_EQ(entries.at(top + "recordings/alice/" + alice.sha256 + ".rec"),
              std::string(reinterpret_cast<const char*>(scoring.data()), scoring.size()));
    // In the order of the paths' bytes, as sha256sum -c reads them.
    const std::string csv = "place,player\r\n";
    // The paths leave out the top folder. Byte order puts disqualified before recordings before
    // standings, and Zoë before alice, because Z is 5A and a is 61.
    EXPECT_EQ(entries.at(top + "SHA256SUMS"),
              bob.sha256 + "  disqualified/bob/" + bob.sha256 + ".rec\n" + zoe.sha256 +
                  "  recordings/Zoë/" + zoe.sha256 + ".rec\n" + alice.sha256 +
                  "  recordings/alice/" + alice.sha256 + ".rec\n" +
                  Sha256Hex(std::as_bytes(std::span(csv.data(), csv.size()))) +
                  "  standings.csv\n");

    // The same store gives the same bytes.
    const posix::Descriptor second = organiser.files().scratchFile();
    // This holds only if nothing in the archive, such as an entry's time, depends on when it was
    // written.
    ASSERT_FALSE(WriteExport(second.get(), organiser.submissions(), read, "place,player\r\n"));
    EXPECT_EQ(FileBytes(first.get()), FileBytes(second.get()));

    // A stored file that is not its content is never exported under its digest.
    dir.write("data/recordings/" + alice.sha256 + ".rec", std::string_view("changed"));
    const posix::Descriptor third = organiser.files().scratchFile();
    const std::optional<ExportError> failed =
        WriteExport(third.get(), organiser.submissions(), read, "");
    // The error must name the digest, so that the organiser can tell which stored file is at
    // fault.
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->what.find(alice.sha256), std::string::npos);
}

}  // namespace
}  // namespace zelvan::inbox
