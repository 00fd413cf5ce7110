/*
 * Runs each of the organiser's operations as SQL on one database connection, holding one mutex for
 * the whole of every public method. A change opens a transaction, updates its rows, adds a line
 * through record() and commits, so the change and its entry are stored together. A link's token is
 * handed out once, then traded in signIn() for a cookie token that session() looks up; the tables
 * keep just the digests of both. Expiry is decided in SQL by comparing times as text.
 */
#include "inbox/store/organiser_store.h"

#include <chrono>

#include "inbox/organiser/sign_in.h"
#include "inbox/store/inbox_store.h"
#include "inbox/submission/utc_time.h"

namespace zelvan::inbox {
namespace {

// The result is compared as text with UtcNow() in the queries below, so both must share one format
// in which text order is time order.
std::string Later(std::chrono::hours lifetime) {
    return UtcTimestamp(std::chrono::system_clock::now() + lifetime);
}

// Keeps a NULL column apart from an empty text: an unset end of the event's window reads as
// nullopt.
std::optional<std::string> OptionalText(const Statement& row, int column) {
    if (row.isNull(column)) {
        return std::nullopt;
    }
    return row.text(column);
}

// An empty optional is bound through the integer overload. It carries no value, so its type does
// not matter to the text column, which becomes NULL.
Statement& BindOptional(Statement& statement, int index, const std::optional<std::string>& text) {
    if (text) {
        return statement.bind(index, std::string_view(*text));
    }
    return statement.bind(index, std::optional<std::int64_t>());
}

}  // namespace

// Members are built in the order the class declares them: files_ makes the folders under the data
// folder before the database in it is opened, and rows_ needs db_ to exist already.
OrganiserStore::OrganiserStore(const std::filesystem::path& dataFolder)
    : files_(dataFolder), db_(Database::open(DatabasePath(dataFolder).string())), rows_(db_) {}

EventSettings OrganiserStore::event() {
    const std::lock_guard lock(mutex_);
    Statement row = db_.prepare("SELECT title, opens_at, closes_at FROM event WHERE id = 1");
    EventSettings event;
    // With no row the defaults of EventSettings are returned.
    if (row.step()) {
        event.title = row.text(0);
        event.opensAt = OptionalText(row, 1);
        event.closesAt = OptionalText(row, 2);
    }
    return event;
}

// Replaces all three settings at once: an end left empty in `event` is written as NULL and clears
// the one stored before.
void OrganiserStore::setEvent(const EventSettings& event, const Actor& actor) {
    const std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement update =
        db_.prepare("UPDATE event SET title = ?1, opens_at = ?2, closes_at = ?3 WHERE id = 1");
    update.bind(1, std::string_view(event.title));
    BindOptional(update, 2, event.opensAt);
    BindOptional(update, 3, event.closesAt);
    update.run();
    record(actor, "event: title \"" + event.title + "\", opens " +
                      (event.opensAt ? ReadableUtc(*event.opensAt) : "from the start") +
                      ", closes " + (event.closesAt ? ReadableUtc(*event.closesAt) : "never"));
    transaction.commit();
}

// The returned token cannot be had again later, as only its digest is stored.
std::string OrganiserStore::makeSignInLink(const Actor& actor, bool endOthers) {
    const std::lock_guard lock(mutex_);
    std::string token = NewSecretToken();
    const std::string now = UtcNow();
    Transaction transaction(db_);
    // This must come before the INSERT below: the new link is itself unused and unexpired, so the
    // second UPDATE would end it too. The actor's own session is among those ended.
    if (endOthers) {
        db_.prepare("UPDATE sessions SET ended_at = ?1 WHERE ended_at IS NULL")
            .bind(1, std::string_view(now))
            .run();
        // Expiry is moved to now instead of setting used_at, which keeps used_at for links that
        // really signed someone in. The usability checks ask for expires_at > now, so a link
        // expiring at this very instant already fails.
        db_.prepare(
               "UPDATE sign_in_links SET expires_at = ?1 WHERE used_at IS NULL AND "
               "expires_at > ?1")
            .bind(1, std::string_view(now))
            .run();
    }
    db_.prepare("INSERT INTO sign_in_links (token_sha256, made_at, expires_at) VALUES (?1, ?2, ?3)")
        .bind(1, std::string_view(TokenDigest(token)))
        .bind(2, std::string_view(now))
        .bind(3, std::string_view(Later(kSignInLinkLifetime)))
        .run();
    record(actor, endOthers ? "a new sign-in link; every session ended" : "a sign-in link");
    transaction.commit();
    return token;
}

// Used and expired links count as well, since their rows stay in the table.
bool OrganiserStore::anyLinkMade() {
    const std::lock_guard lock(mutex_);
    Statement any = db_.prepare("SELECT 1 FROM sign_in_links LIMIT 1");
    return any.step();
}

// Makes the same test as signIn() without spending the link. The answer can be out of date by the
// time of signing in, so signIn() tests again.
bool OrganiserStore::linkUsable(const std::string& token) {
    const std::lock_guard lock(mutex_);
    Statement link = db_.prepare(
        "SELECT 1 FROM sign_in_links WHERE token_sha256 = ?1 AND used_at IS NULL AND "
        "expires_at > ?2");
    link.bind(1, std::string_view(TokenDigest(token))).bind(2, std::string_view(UtcNow()));
    return link.step();
}

// The link is checked and marked used under one lock and in one transaction with the new session,
// so a second call with the same token finds used_at set and gets nothing.
std::optional<SignedIn> OrganiserStore::signIn(const std::string& token,
                                               const std::string& clientAddress) {
    const std::lock_guard lock(mutex_);
    const std::string now = UtcNow();
    Transaction transaction(db_);
    Statement link = db_.prepare(
        "SELECT id FROM sign_in_links WHERE token_sha256 = ?1 AND used_at IS NULL AND "
        "expires_at > ?2");
    link.bind(1, std::string_view(TokenDigest(token))).bind(2, std::string_view(now));
    if (!link.step()) {
        return std::nullopt;
    }
    const std::int64_t linkId = link.integer(0);
    // Ends the SELECT before its table is updated; the id had to be copied out first, because a
    // reset statement has no row to read.
    link.reset();
    db_.prepare("UPDATE sign_in_links SET used_at = ?2 WHERE id = ?1")
        .bind(1, linkId)
        .bind(2, std::string_view(now))
        .run();
    SignedIn signedIn;
    // The cookie token is stored as a digest, but the form token as it is, because session() has
    // to read it back for the pages.
    signedIn.cookieToken = NewSecretToken();
    signedIn.session.formToken = NewSecretToken();
    signedIn.session.expiresAt = Later(kSessionLifetime);
    db_.prepare(
           "INSERT INTO sessions (token_sha256, form_token, link, started_at, expires_at, "
           "client_address) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, std::string_view(TokenDigest(signedIn.cookieToken)))
        .bind(2, std::string_view(signedIn.session.formToken))
        .bind(3, linkId)
        .bind(4, std::string_view(now))
        .bind(5, std::string_view(signedIn.session.expiresAt))
        .bind(6, std::string_view(clientAddress))
        .run();
    // Read before record(), whose own INSERT would replace the last id with that of the log entry.
    signedIn.session.id = db_.lastInsertId();
    record({signedIn.session.id, clientAddress}, "signed in");
    transaction.commit();
    return signedIn;
}

// Looking a session up does not prolong it: expires_at stays as signIn() set it.
std::optional<Session> OrganiserStore::session(const std::string& cookieToken) {
    const std::lock_guard lock(mutex_);
    Statement row = db_.prepare(
        "SELECT id, form_token, expires_at FROM sessions WHERE token_sha256 = ?1 AND "
        "ended_at IS NULL AND expires_at > ?2");
    row.bind(1, std::string_view(TokenDigest(cookieToken))).bind(2, std::string_view(UtcNow()));
    if (!row.step()) {
        return std::nullopt;
    }
    // The values follow the field order of Session: id, formToken, expiresAt.
    return Session{row.integer(0), row.text(1), row.text(2)};
}

void OrganiserStore::signOut(const Session& session, const Actor& actor) {
    const std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The ended_at condition keeps the first end time of a session that was ended already.
    db_.prepare("UPDATE sessions SET ended_at = ?2 WHERE id = ?1 AND ended_at IS NULL")
        .bind(1, session.id)
        .bind(2, std::string_view(UtcNow()))
        .run();
    record(actor, "signed out");
    transaction.commit();
}

// Disqualifying a submission again overwrites the earlier reason and time.
bool OrganiserStore::disqualify(std::int64_t submission, const std::string& reason,
                                const Actor& actor) {
    const std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    db_.prepare(
           "UPDATE submissions SET disqualified_reason = ?2, disqualified_at = ?3 WHERE id = ?1")
        .bind(1, submission)
        .bind(2, std::string_view(reason))
        .bind(3, std::string_view(UtcNow()))
        .run();
    // Zero rows matched means the id is unknown. This has to be asked before record(), whose
    // INSERT would make the count 1.
    if (db_.changes() == 0) {
        return false;
    }
    record(actor, "disqualified submission " + std::to_string(submission) + ": " + reason);
    transaction.commit();
    return true;
}

// Also returns true, and records an entry, for a submission that was not disqualified: SQLite
// counts the rows an UPDATE matches, even when their values stay the same.
bool OrganiserStore::restore(std::int64_t submission, const Actor& actor) {
    const std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    db_.prepare(
           "UPDATE submissions SET disqualified_reason = NULL, disqualified_at = NULL "
           "WHERE id = ?1")
        .bind(1, submission)
        .run();
    if (db_.changes() == 0) {
        return false;
    }
    record(actor, "restored submission " + std::to_string(submission));
    transaction.commit();
    return true;
}

std::optional<StoredSubmission> OrganiserStore::submission(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    return rows_.byId(id);
}

std::vector<StoredSubmission> OrganiserStore::submissions() {
    const std::lock_guard lock(mutex_);
    return rows_.all();
}

std::vector<OrganiserChange> OrganiserStore::changes(std::size_t most) {
    const std::lock_guard lock(mutex_);
    // Ordered by id and not by time, so entries with the same timestamp still come out newest
    // first.
    Statement rows = db_.prepare(
        "SELECT changed_at, session, client_address, what FROM organiser_changes "
        "ORDER BY id DESC LIMIT ?1");
    rows.bind(1, static_cast<std::int64_t>(most));
    std::vector<OrganiserChange> changes;
    while (rows.step()) {
        changes.push_back({rows.text(0), rows.optionalInteger(1), rows.text(2), rows.text(3)});
    }
    return changes;
}

// Call it with mutex_ held and inside the caller's transaction. It takes no lock itself, as a
// std::mutex cannot be locked twice by one thread.
void OrganiserStore::record(const Actor& actor, const std::string& what) {
    db_.prepare(
           "INSERT INTO organiser_changes (changed_at, session, client_address, what) "
           "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, std::string_view(UtcNow()))
        .bind(2, actor.session)
        .bind(3, std::string_view(actor.clientAddress))
        .bind(4, std::string_view(what))
        .run();
}

}  // namespace zelvan::inbox
