/*
 * Serves the organiser's desk: sign-in by link, review of submissions, event settings, downloads
 * and the export. The routes in front use kindOf to tell which paths belong here and whether they
 * take a POST. Reads then go to answer; a POST goes to screen before its body is read and to
 * receive afterwards, which checks session and form token before change acts. A change is written
 * to the store and answered with a redirect, and a disqualification or restoration also reloads
 * the shared standings.
 */
#include "inbox/http/organiser_routes.h"

#include <sys/stat.h>

#include <charconv>

#include "inbox/export/export_archive.h"
#include "inbox/http/answers.h"
#include "inbox/organiser/disqualification_reason.h"
#include "inbox/organiser/sign_in.h"
#include "inbox/pages/inbox_pages.h"
#include "inbox/pages/organiser_pages.h"
#include "inbox/submission/utc_time.h"

namespace zelvan::inbox {
namespace {

constexpr std::string_view kCookie = "zelvan_session";
constexpr std::string_view kSignInPrefix = "/sign-in/";
constexpr std::string_view kSubmissionsPrefix = "/organiser/submissions/";
constexpr std::size_t kChangesShown = 20;

// /organiser/submissions/<n>[/<action>]: the number and the action ("" for none).
struct SubmissionPath {
    std::int64_t id = 0;
    std::string_view action;
};

// "/organiser/submissions/12/restore" gives id 12 and action "restore", while 0, 012, -3 and 12x
// give nothing. The action is a view into the given path, so the path must outlive the result.
std::optional<SubmissionPath> ParseSubmissionPath(std::string_view path) {
    if (!path.starts_with(kSubmissionsPrefix)) {
        return std::nullopt;
    }
    path.remove_prefix(kSubmissionsPrefix.size());
    const std::size_t slash = path.find('/');
    const std::string_view number = path.substr(0, slash);
    SubmissionPath parsed;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed.id);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        number.front() == '0' || parsed.id <= 0) {
        return std::nullopt;
    }
    if (slash != std::string_view::npos) {
        parsed.action = path.substr(slash + 1);
    }
    return parsed;
}

// An empty token with an age of 0 makes the browser drop the cookie, which works because name and
// path are the same as when it was set. HttpOnly keeps it from scripts and SameSite=Strict off
// requests that come from other sites. Secure is added only under https, as a browser may discard
// such a cookie over plain http.
std::string SessionCookie(std::string_view token, bool https, long long maxAgeSeconds) {
    std::string cookie(kCookie);
    cookie += "=";
    cookie += token;
    cookie += "; Path=/; Max-Age=" + std::to_string(maxAgeSeconds) + "; HttpOnly; SameSite=Strict";
    if (https) {
        cookie += "; Secure";
    }
    return cookie;
}

// A field that was not sent reads the same as an empty one.
std::string Field(const Upload& upload, const std::string& name) {
    const auto found = upload.fields.find(name);
    return found != upload.fields.end() ? found->second : std::string();
}

Actor ActorOf(const Session& session, const Request& request) {
    return {session.id, request.clientAddress};
}

// An empty field leaves that end of the window unset.
std::optional<std::optional<std::string>> FormTime(const std::string& text) {
    // The two levels differ: an empty outer value means that the text could not be read, an empty
    // inner one that the field was blank. Returning nullopt here would turn a blank field into an
    // error.
    if (text.empty()) {
        return std::optional<std::string>();
    }
    const auto when = ParseUtcTime(text);
    if (!when) {
        return std::nullopt;
    }
    // Written back in the inbox's one format, which is what lets change compare times as text.
    return std::optional<std::string>(UtcTimestamp(*when));
}

}  // namespace

// answer and change rely on this having accepted the path: both dereference ParseSubmissionPath
// without a test. An unknown action gives none, which the caller turns into a 404.
OrganiserRoutes::Kind OrganiserRoutes::kindOf(std::string_view path) {
    if (path == "/sign-in" || path == "/sign-out" || path == "/organiser/event" ||
        path == "/organiser/open-now" || path == "/organiser/close-now") {
        return Kind::post;
    }
    if (path == "/organiser" || path == "/export" || path.starts_with(kSignInPrefix)) {
        return Kind::read;
    }
    if (const auto submission = ParseSubmissionPath(path)) {
        if (submission->action.empty() || submission->action == "recording") {
            return Kind::read;
        }
        if (submission->action == "disqualify" || submission->action == "restore") {
            return Kind::post;
        }
    }
    return Kind::none;
}

// Gives nothing alike for a missing cookie, a malformed token and one the store has no session
// for. The form is tested first, so the store is not asked about arbitrary text.
std::optional<Session> OrganiserRoutes::sessionOf(const Request& request) {
    const std::optional<std::string_view> token = request.cookie(kCookie);
    if (!token || !IsSecretToken(*token)) {
        return std::nullopt;
    }
    return organiser_.session(std::string(*token));
}

Response OrganiserRoutes::notSignedIn() {
    return HtmlAnswer(403, NotSignedInPage(organiser_.event().title));
}

Response OrganiserRoutes::answer(const Request& request) {
    const std::string& path = request.path;
    // Comes before the session check because a visitor with a link has no session yet. Opening the
    // page only asks whether the link is usable; it is used up by the POST from the page's button.
    if (path.starts_with(kSignInPrefix)) {
        const std::string token = path.substr(kSignInPrefix.size());
        const bool usable = IsSecretToken(token) && organiser_.linkUsable(token);
        return HtmlAnswer(usable ? 200 : 403, SignInPage(organiser_.event().title, token, usable));
    }
    const std::optional<Session> session = sessionOf(request);
    if (!session) {
        return notSignedIn();
    }
    if (path == "/organiser") {
        return desk(request, *session);
    }
    if (path == "/export") {
        return exportArchive();
    }
    // Of the paths that kindOf marks as read, only those of a submission are left here, so the
    // parse succeeds.
    const SubmissionPath submission = *ParseSubmissionPath(path);
    if (submission.action == "recording") {
        return download(submission.id);
    }
    return review(submission.id, *session);
}

// Also shows the desk again after a refused form, with the reason as message and 400 as status.
Response OrganiserRoutes::desk(const Request& request, const Session& session,
                               std::string_view message, unsigned status) {
    DeskView view;
    view.event = organiser_.event();
    // One reading of the clock serves both the state in words and the open flag, so they cannot
    // disagree at the very moment of opening or closing.
    const auto now = std::chrono::system_clock::now();
    view.state = EventStateText(view.event, now);
    view.open = StateAt(view.event, UtcTimestamp(now)) == EventState::open;
    view.submissions = organiser_.submissions();
    view.sameContent = PlayersOfEachContent(view.submissions);
    view.player = std::string(request.parameter("player").value_or(""));
    view.changes = organiser_.changes(kChangesShown);
    view.formToken = session.formToken;
    view.message = message;
    return HtmlAnswer(status, DeskPage(view));
}

Response OrganiserRoutes::review(std::int64_t id, const Session& session, std::string_view message,
                                 unsigned status) {
    const std::string title = organiser_.event().title;
    const std::optional<StoredSubmission> submission = organiser_.submission(id);
    if (!submission) {
        return HtmlAnswer(404, MessagePage(title, "Not found", "There is no such submission."));
    }
    // The players who sent the same bytes are found from the full list. at() throws for a missing
    // hash, so this counts on the list, read after the submission, holding that submission too.
    const PlayersByContent same = PlayersOfEachContent(organiser_.submissions());
    return HtmlAnswer(status, SubmissionReviewPage(title, *submission, same.at(submission->sha256),
                                                   session.formToken, message));
}

Response OrganiserRoutes::download(std::int64_t id) {
    const std::optional<StoredSubmission> submission = organiser_.submission(id);
    // Stays empty when there is no such submission and when its file cannot be read, so one 404
    // covers both.
    std::optional<std::vector<std::byte>> bytes;
    if (submission) {
        bytes = organiser_.files().read(submission->sha256);
    }
    if (!bytes) {
        return HtmlAnswer(
            404, MessagePage(organiser_.event().title, "Not found", "There is no such recording."));
    }
    // The first name is for people, with the player and the first 12 characters of the hash; the
    // second is made from the hash alone and does not depend on what the player's name contains.
    Response response =
        Download("application/octet-stream",
                 submission->player + "-" + submission->sha256.substr(0, 12) + ".rec",
                 submission->sha256 + ".rec");
    response.body.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return response;
}

Response OrganiserRoutes::exportArchive() {
    const std::string title = organiser_.event().title;
    try {
        // The archive is built in a scratch file, not in memory. The descriptor is shared so that
        // the response can keep it open after this method returns.
        auto file = std::make_shared<posix::Descriptor>(organiser_.files().scratchFile());
        const std::optional<ExportError> failed = WriteExport(
            file->get(), organiser_.submissions(),
            [this](std::string_view sha256) { return organiser_.files().read(sha256); },
            standings_.published(OutputFormat::csv).body);
        struct stat status {};
        // The size can be asked only once the archive is written, and is not asked when writing
        // failed. A full disk gives 507, whether WriteExport returns it or the store throws it;
        // other failures give 500.
        if (failed || ::fstat(file->get(), &status) != 0) {
            const bool full = failed && failed->diskFull;
            return HtmlAnswer(full ? 507 : 500,
                              MessagePage(title, "No export",
                                          "The export could not be made: " +
                                              (failed ? failed->what : std::string("no size"))));
        }
        Response response = Download("application/zip", kExportFileName, kExportFileName);
        response.file = std::move(file);
        response.fileSize = static_cast<std::uint64_t>(status.st_size);
        return response;
    } catch (const StoreError& error) {
        return HtmlAnswer(
            error.diskFull() ? 507 : 500,
            MessagePage(title, "No export",
                        std::string("The export could not be made: ") + error.what()));
    }
}

std::optional<Response> OrganiserRoutes::screen(const Request& request) {
    // Sign-in must pass without a session, since its token arrives in the body that has yet to be
    // read.
    if (request.path == "/sign-in" || sessionOf(request)) {
        return std::nullopt;
    }
    return notSignedIn();
}

Response OrganiserRoutes::receive(const Request& request, const Upload& upload) {
    if (request.path == "/sign-in") {
        return signIn(request, upload);
    }
    // Looked up again although screen did so, because the session may have ended while the body
    // was arriving.
    const std::optional<Session> session = sessionOf(request);
    if (!session) {
        return notSignedIn();
    }
    // The cookie alone does not do: a page elsewhere can make the browser send it, but cannot
    // read the token that the desk's own forms carry.
    if (!SameToken(Field(upload, "form_token"), session->formToken)) {
        return HtmlAnswer(403, MessagePage(organiser_.event().title, "Not done",
                                           "The form is out of date or not the inbox's own; "
                                           "nothing was changed. Open the page again."));
    }
    return change(request, upload, *session);
}

Response OrganiserRoutes::signIn(const Request& request, const Upload& upload) {
    const std::string token = Field(upload, "token");
    std::optional<SignedIn> signedIn;
    if (IsSecretToken(token)) {
        signedIn = organiser_.signIn(token, request.clientAddress);
    }
    if (!signedIn) {
        return HtmlAnswer(403, SignInPage(organiser_.event().title, token, false));
    }
    // The redirect makes the browser fetch the desk with a GET, so reloading that page does not
    // send the used token again.
    Response response = SeeOther("/organiser");
    const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(kSessionLifetime);
    response.headers.emplace_back(
        "Set-Cookie", SessionCookie(signedIn->cookieToken, request.https, lifetime.count()));
    return response;
}

// Reached only from receive, after the session and the form token have been checked.
Response OrganiserRoutes::change(const Request& request, const Upload& upload,
                                 const Session& session) {
    const Actor actor = ActorOf(session, request);
    const std::string& path = request.path;
    if (path == "/sign-out") {
        organiser_.signOut(session, actor);
        Response response = SeeOther("/");
        response.headers.emplace_back("Set-Cookie", SessionCookie("", request.https, 0));
        return response;
    }
    if (path == "/organiser/open-now" || path == "/organiser/close-now") {
        EventSettings event = organiser_.event();
        const std::string now = UtcNow();
        if (path == "/organiser/close-now") {
            event.closesAt = now;
        } else {
            event.opensAt = now;
            // A closing time already past would keep the event shut. Opening at 19:00 with a
            // closing time of 18:00 clears it, while one of 20:00 stays. The times compare as text
            // because they share one format.
            if (event.closesAt && *event.closesAt <= now) {
                event.closesAt.reset();
            }
        }
        organiser_.setEvent(event, actor);
        return SeeOther("/organiser");
    }
    if (path == "/organiser/event") {
        EventSettings event;
        event.title = Field(upload, "title");
        const auto opens = FormTime(Field(upload, "opens_at"));
        const auto closes = FormTime(Field(upload, "closes_at"));
        // Stays empty while the form is in order. The comparison of the two times comes last
        // because it may look inside them only once both have been read; equal times are refused,
        // and a blank one skips the comparison.
        std::string_view why;
        if (event.title.empty() || event.title.size() > 800) {
            why = "The title must hold 1 to 200 characters.";
        } else if (!opens || !closes) {
            why = "A time must be a date and time such as 2026-05-01T18:00 (UTC).";
        } else if (*opens && *closes && **closes <= **opens) {
            why = "The closing time must come after the opening time.";
        }
        if (!why.empty()) {
            // Nothing has been saved yet, and the desk shows the stored settings beside the
            // reason.
            return desk(request, session, why, 400);
        }
        event.opensAt = *opens;
        event.closesAt = *closes;
        organiser_.setEvent(event, actor);
        return SeeOther("/organiser");
    }
    const SubmissionPath submission = *ParseSubmissionPath(path);
    bool found = false;
    if (submission.action == "disqualify") {
        const std::string reason = Field(upload, "reason");
        // Checked before the store is touched, so a refused reason leaves the submission as it
        // was.
        if (const auto why = WhyReasonRefused(reason)) {
            return review(submission.id, session, *why, 400);
        }
        found = organiser_.disqualify(submission.id, reason, actor);
    } else {
        found = organiser_.restore(submission.id, actor);
    }
    if (!found) {
        // review looks the number up itself and answers 404 when there is no such submission.
        return review(submission.id, session);
    }
    // Comes after the store has the change and before the redirect, so the next standings page and
    // export reflect it.
    standings_.reload();
    return SeeOther(ReviewPath(submission.id));
}

}  // namespace zelvan::inbox
