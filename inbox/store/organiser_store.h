#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "inbox/organiser/event_window.h"
#include "inbox/store/database.h"
#include "inbox/store/recording_files.h"
#include "inbox/store/submission.h"
#include "inbox/store/submission_rows.h"

namespace zelvan::inbox {

// Who made a change: a session of the organiser's, or the command line (no session).
struct Actor {
    std::optional<std::int64_t> session;
    std::string clientAddress;
};

// A signed-in organiser's session.
struct Session {
    std::int64_t id = 0;
    // Sent back by every form of the session's pages, so that a form from elsewhere, which
    // cannot read it, changes nothing.
    std::string formToken;
    std::string expiresAt;
};

// A session just started by a link: the session and the token of its cookie.
struct SignedIn {
    Session session;
    std::string cookieToken;
};

// One change the organiser made, as recorded.
struct OrganiserChange {
    std::string at;
    std::optional<std::int64_t> session;
    std::string clientAddress;
    std::string what;
};

// The organiser's side of the data folder: the event's settings, the sign-in links and
// sessions, the disqualifications, and the record of every change. Its own connection to the
// database, which the store made and brought up to date; safe to call from any thread. Throws
// StoreError.
class OrganiserStore {
  public:
    explicit OrganiserStore(const std::filesystem::path& dataFolder);

    EventSettings event();
    void setEvent(const EventSettings& event, const Actor& actor);

    // Makes a new sign-in link and returns its token. With `endOthers`, every session ends and
    // every link not yet used stops working.
    std::string makeSignInLink(const Actor& actor, bool endOthers);
    // Whether a link was ever made: the first start makes one.
    bool anyLinkMade();
    // Whether `token` is a link that can still be used (nothing is changed).
    bool linkUsable(const std::string& token);
    // Uses the link: it cannot be used again. Nothing when it is unknown, used or expired.
    std::optional<SignedIn> signIn(const std::string& token, const std::string& clientAddress);
    // The session whose cookie holds `cookieToken`, while it lasts.
    std::optional<Session> session(const std::string& cookieToken);
    void signOut(const Session& session, const Actor& actor);

    // False when there is no such submission.
    bool disqualify(std::int64_t submission, const std::string& reason, const Actor& actor);
    bool restore(std::int64_t submission, const Actor& actor);

    std::optional<StoredSubmission> submission(std::int64_t id);
    std::vector<StoredSubmission> submissions();
    // The latest changes first.
    std::vector<OrganiserChange> changes(std::size_t most);

    const RecordingFiles& files() const { return files_; }

  private:
    void record(const Actor& actor, const std::string& what);

    std::mutex mutex_;
    RecordingFiles files_;
    Database db_;
    SubmissionRows rows_;
};

}  // namespace zelvan::inbox
