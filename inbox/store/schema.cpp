#include "inbox/store/schema.h"

#include <array>
#include <string>
#include <string_view>

namespace zelvan::inbox {
namespace {

// Each step takes the schema from its index to the next version. Steps are only ever added:
// a store made by an older program is brought forward one step at a time.
//
// Version 1:
// - event: the one event the inbox holds (the organiser's window of time comes later).
// - recordings: one row per distinct content, named by its SHA-256; the file is
//   recordings/<sha256>.rec. The judgement depends on the bytes alone, so it is kept here once.
// - submissions: who sent which content and when; the receipt is the random id of its page.
//   The same bytes sent again by the same player are the same submission.
//
// Version 2, the organiser's desk:
// - event: its window of time (either end may be unset: open from the start, no end).
// - submissions: a disqualification, with its reason and time; cleared again on restoring.
// - sign_in_links and sessions: the organiser's one-time links and the sessions they start,
//   each known by the SHA-256 of its token only, so that the database holds nothing that signs
//   in. A session carries the token that its forms send back.
// - organiser_changes: who changed what and when (the session, or the command line).
constexpr std::array<std::string_view, 2> kMigrations{{
    R"sql(
CREATE TABLE event (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    title TEXT NOT NULL,
    created_at TEXT NOT NULL
);
CREATE TABLE recordings (
    sha256 TEXT PRIMARY KEY CHECK (length(sha256) = 64),
    size INTEGER NOT NULL,
    level TEXT NOT NULL,
    result_text TEXT NOT NULL,
    hundredths INTEGER,
    apples INTEGER,
    points INTEGER,
    verdict TEXT NOT NULL,
    stored_at TEXT NOT NULL
);
CREATE TABLE submissions (
    id INTEGER PRIMARY KEY,
    receipt TEXT NOT NULL UNIQUE,
    player TEXT NOT NULL,
    sha256 TEXT NOT NULL REFERENCES recordings (sha256),
    received_at TEXT NOT NULL,
    client_address TEXT NOT NULL,
    UNIQUE (player, sha256)
);
CREATE INDEX submissions_by_content ON submissions (sha256);
)sql",
    R"sql(
ALTER TABLE event ADD COLUMN opens_at TEXT;
ALTER TABLE event ADD COLUMN closes_at TEXT;
ALTER TABLE submissions ADD COLUMN disqualified_reason TEXT;
ALTER TABLE submissions ADD COLUMN disqualified_at TEXT;
CREATE TABLE sign_in_links (
    id INTEGER PRIMARY KEY,
    token_sha256 TEXT NOT NULL UNIQUE CHECK (length(token_sha256) = 64),
    made_at TEXT NOT NULL,
    expires_at TEXT NOT NULL,
    used_at TEXT
);
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    token_sha256 TEXT NOT NULL UNIQUE CHECK (length(token_sha256) = 64),
    form_token TEXT NOT NULL,
    link INTEGER NOT NULL REFERENCES sign_in_links (id),
    started_at TEXT NOT NULL,
    expires_at TEXT NOT NULL,
    ended_at TEXT,
    client_address TEXT NOT NULL
);
CREATE TABLE organiser_changes (
    id INTEGER PRIMARY KEY,
    changed_at TEXT NOT NULL,
    session INTEGER REFERENCES sessions (id),
    client_address TEXT NOT NULL,
    what TEXT NOT NULL
);
)sql",
}};

}  // namespace

int CurrentSchemaVersion() {
    return static_cast<int>(kMigrations.size());
}

int SchemaVersion(Database& db) {
    Statement version = db.prepare("PRAGMA user_version");
    version.step();
    return static_cast<int>(version.integer(0));
}

void Migrate(Database& db) {
    for (;;) {
        Transaction transaction(db);
        const int version = SchemaVersion(db);
        if (version > CurrentSchemaVersion()) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                                 ", newer than this program's " +
                                 std::to_string(CurrentSchemaVersion()) +
                                 "; use a newer zelvan-inbox",
                             false);
        }
        if (version == CurrentSchemaVersion()) {
            return;
        }
        db.exec(kMigrations.at(static_cast<std::size_t>(version)));
        db.exec("PRAGMA user_version = " + std::to_string(version + 1));
        transaction.commit();
    }
}

}  // namespace zelvan::inbox
