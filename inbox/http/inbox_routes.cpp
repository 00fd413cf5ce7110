/*
 * Decides what a path and method lead to, and turns a recording sent by form or API into a stored
 * submission with a receipt. bodyOf() picks one of two routes: a request whose body is not wanted
 * goes to answer(), while for the others screen() checks what the headers and query can tell and
 * receive() runs once the body is whole. Organiser addresses go to desk_ on both routes. An upload
 * is checked, judged and handed to the store, and its answer comes from the store's callback,
 * which first adds a new submission to standings_, the state that answer() reads too.
 */
#include "inbox/http/inbox_routes.h"

#include <array>
#include <chrono>

#include "inbox/http/answers.h"
#include "inbox/pages/html_text.h"
#include "inbox/pages/inbox_pages.h"
#include "inbox/submission/player_name.h"
#include "inbox/submission/receipt_id.h"
#include "inbox/submission/utc_time.h"
#include "platform/sha256.h"

namespace zelvan::inbox {
namespace {

constexpr std::string_view kFormPath = "/recordings";
constexpr std::string_view kApiPath = "/api/recordings";
constexpr std::string_view kReceiptsPrefix = "/receipts/";

struct StandingsAddress {
    std::string_view path;
    OutputFormat format;
    std::string_view contentType;
};
constexpr std::array<StandingsAddress, 4> kStandings{{
    {"/standings", OutputFormat::html, "text/html; charset=utf-8"},
    {"/standings.csv", OutputFormat::csv, "text/csv; charset=utf-8"},
    {"/standings.json", OutputFormat::json, "application/x-ndjson; charset=utf-8"},
    {"/standings.md", OutputFormat::markdown, "text/markdown; charset=utf-8"},
}};

// Compares whole paths, so "/standings/" is not found. The result points into the constant table
// and stays valid; null means the path is no standings address.
const StandingsAddress* StandingsAt(std::string_view path) {
    for (const StandingsAddress& address : kStandings) {
        if (address.path == path) {
            return &address;
        }
    }
    return nullptr;
}

// Decides between JSON and HTML answers. The closing slash counts: "/api/x" gets a JSON 404,
// "/api" an HTML one.
bool IsApi(const Request& request) {
    return request.path.starts_with("/api/");
}

bool IsRead(const Request& request) {
    return request.method == "GET" || request.method == "HEAD";
}

bool IsUpload(std::string_view path) {
    return path == kFormPath || path == kApiPath;
}

// The standings page is the judge's, which carries its style inside so that it stands alone
// when saved: its policy allows that style by its hash, and nothing else.
std::string PolicyAllowingStyle(std::string_view styleSha256Base64) {
    // The hash must be in base64, as the policy syntax takes it; a single changed byte in the
    // page's style makes the browser ignore that style.
    return "default-src 'none'; style-src 'sha256-" + std::string(styleSha256Base64) +
           "'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";
}

// Whether If-None-Match names `etag` (or is "*").
bool Matches(const Request& request, std::string_view etag) {
    // Searching for the tag anywhere in the header covers a list of several tags and the weak form
    // with W/ in front, without parsing either.
    const std::string_view header = request.header("if-none-match").value_or("");
    return header == "*" || header.find(etag) != std::string_view::npos;
}

constexpr std::string_view kNotAccepted =
    "The file's name holds neither .rec nor .REC, so the window would not judge it. Nothing "
    "was stored.";

}  // namespace

// Members are built in the order the class declares them, not the order written here, so
// standings_ belongs before desk_, which takes it as an argument.
InboxRoutes::InboxRoutes(InboxStore& store, OrganiserStore& organiser)
    : store_(store), organiser_(organiser), standings_(store), desk_(organiser, standings_) {}

// The result steers the server: with none, a body is dropped and answer() is called; with any
// other kind, the size limits, screen() and receive() follow. A POST to an unknown path is
// therefore none and ends in the 404 of answer().
BodyKind InboxRoutes::bodyOf(const Request& request) const {
    if (request.method != "POST") {
        return BodyKind::none;
    }
    if (request.path == kFormPath) {
        return BodyKind::form;
    }
    if (request.path == kApiPath) {
        return BodyKind::raw;
    }
    if (OrganiserRoutes::kindOf(request.path) == OrganiserRoutes::Kind::post) {
        return BodyKind::fields;
    }
    return BodyKind::none;
}

Response InboxRoutes::answer(const Request& request) {
    const std::string& path = request.path;
    const OrganiserRoutes::Kind desk = OrganiserRoutes::kindOf(path);
    const bool known = path == "/" || path == "/style.css" || StandingsAt(path) != nullptr ||
                       IsUpload(path) || path.starts_with(kReceiptsPrefix) ||
                       desk != OrganiserRoutes::Kind::none;
    if (!known) {
        return refusal(request, 404, "There is no page at this address.");
    }
    // True for addresses that take a POST. GET /recordings gives post true and a read, so 405 with
    // "Allow: POST"; POST /standings gives post false and no read, so 405 with "Allow: GET, HEAD".
    const bool post = IsUpload(path) || desk == OrganiserRoutes::Kind::post;
    if (post != !IsRead(request)) {
        Response response = refusal(request, 405, "This address does not take that method.");
        response.headers.emplace_back("Allow", post ? "POST" : "GET, HEAD");
        return response;
    }
    if (desk != OrganiserRoutes::Kind::none) {
        return desk_.answer(request);
    }
    if (path == "/") {
        const EventSettings event = organiser_.event();
        const auto now = std::chrono::system_clock::now();
        return HtmlAnswer(200, EventPage({event.title, EventStateText(event, now),
                                          !WhyEventRefusesUploads(event, now)}));
    }
    if (path == "/style.css") {
        Response response = HtmlAnswer(200, std::string(StyleSheet()));
        response.contentType = "text/css; charset=utf-8";
        return response;
    }
    if (StandingsAt(path) != nullptr) {
        return standings(request);
    }
    const std::string id = path.substr(kReceiptsPrefix.size());
    std::optional<StoredSubmission> submission;
    // Text that cannot be a receipt id never reaches the store, and it gets the same 404 as a
    // well-formed id that is not found.
    if (IsReceiptId(id)) {
        submission = store_.findReceipt(id);
    }
    if (!submission) {
        return refusal(request, 404, "There is no receipt with this id.");
    }
    // The place is looked up at each view, so an old receipt shows where the player stands now; it
    // is empty when the standings have none for the player.
    const std::optional<std::size_t> place = standings_.placeOf(submission->player);
    return HtmlAnswer(200, ReceiptPage(store_.title(), *submission, place, false));
}

// Call only with a path that StandingsAt() finds, since its result is dereferenced unchecked;
// answer() tests this first.
Response InboxRoutes::standings(const Request& request) {
    const StandingsAddress& address = *StandingsAt(request.path);
    PublishedStandings published = standings_.published(address.format);
    Response response = HtmlAnswer(200, std::move(published.body));
    response.contentType = address.contentType;
    // Kept by caches, but asked after each time: the standings change with every upload.
    response.cacheControl = "no-cache";
    response.headers.emplace_back("ETag", published.etag);
    if (!published.styleSha256Base64.empty()) {
        response.contentSecurityPolicy = PolicyAllowingStyle(published.styleSha256Base64);
    }
    // Done last, so that the 304 carries the same ETag, cache and policy headers as the full
    // answer and lacks only the body.
    if (Matches(request, published.etag)) {
        response.status = 304;
        response.body.clear();
    }
    return response;
}

// Empty while the event takes uploads. It reads the settings and the clock afresh at each call,
// because screen() asks before the body is read and upload() asks again after it, and the event
// may close in between.
std::optional<Response> InboxRoutes::closedTo(const Request& request) {
    const EventSettings event = organiser_.event();
    const std::optional<std::string> why =
        WhyEventRefusesUploads(event, std::chrono::system_clock::now());
    if (!why) {
        return std::nullopt;
    }
    if (IsApi(request)) {
        return JsonErrorAnswer(403, *why);
    }
    return HtmlAnswer(403, MessagePage(event.title, "Not accepted", *why));
}

// An answer returned here is sent in place of reading the body; an empty result lets the body come
// in. The API's player name is in the query and can be checked now, but the form's is inside the
// body and has to wait for upload().
std::optional<Response> InboxRoutes::screen(const Request& request) {
    if (!IsUpload(request.path)) {
        return desk_.screen(request);
    }
    if (std::optional<Response> closed = closedTo(request)) {
        return closed;
    }
    if (IsApi(request)) {
        const std::optional<std::string_view> player = request.parameter("player");
        if (!player) {
            return JsonErrorAnswer(400, "Name the player: ?player=NAME.");
        }
        if (const auto why = WhyPlayerNameRefused(*player)) {
            return JsonErrorAnswer(400, *why);
        }
        if (!request.hasMediaType("application/octet-stream")) {
            return JsonErrorAnswer(415, "Send the recording's bytes as application/octet-stream.");
        }
        return std::nullopt;
    }
    if (!request.hasMediaType("multipart/form-data")) {
        return refusal(request, 415, "The form must be sent as multipart/form-data.");
    }
    return std::nullopt;
}

// A desk answer is given before this returns, so the server finds it ready and does not suspend
// the connection. An upload that passes its checks is answered later, through the store's
// callback.
void InboxRoutes::receive(const Request& request, Upload upload, Reply reply) {
    if (!IsUpload(request.path)) {
        reply(desk_.receive(request, upload));
        return;
    }
    this->upload(request, std::move(upload), reply);
}

// Calls reply once on each path: directly for a refusal, otherwise from the callback given to the
// store. The checks run from cheap to costly, with hashing and judging after the name, the empty
// body and the closing time.
void InboxRoutes::upload(const Request& request, Upload upload, const Reply& reply) {
    const bool api = IsApi(request);
    const EventSettings event = organiser_.event();
    const std::string& title = event.title;
    std::string player;
    // The form again, with what was wrong and the name as typed.
    const auto formAgain = [&](std::string_view message) {
        const EventHeading heading{title, EventStateText(event, std::chrono::system_clock::now()),
                                   true};
        return HtmlAnswer(400, EventPage(heading, message, player));
    };
    if (api) {
        // Not checked again, as screen() has already refused a missing or unacceptable name in the
        // same query.
        player = std::string(request.parameter("player").value_or(""));
    } else {
        // A form without this field yields an empty name, which goes through the same check as a
        // typed one.
        player = upload.fields["player"];
        if (const auto why = WhyPlayerNameRefused(player)) {
            reply(formAgain(*why));
            return;
        }
    }
    if (upload.bytes.empty()) {
        const std::string_view message = "The recording is empty: choose a .rec file to send.";
        reply(api ? JsonErrorAnswer(400, message) : formAgain(message));
        return;
    }
    // Received when the whole body is here: a run that arrives after the closing time is late,
    // whenever it started.
    const auto receivedAt = std::chrono::system_clock::now();
    // The organiser may have closed the event while the body was coming in. This check reads the
    // clock after receivedAt was taken, so a submission that passes is never stamped later than
    // the moment it was found open.
    if (std::optional<Response> closed = closedTo(request)) {
        reply(std::move(*closed));
        return;
    }
    const RecordingAnalysis analysis = JudgeUpload(upload.fileName, upload.bytes);
    if (analysis.acceptance != Acceptance::accepted) {
        reply(api ? JsonErrorAnswer(422, kNotAccepted)
                  : HtmlAnswer(422, NotAcceptedPage(title, analysis, kNotAccepted)));
        return;
    }
    NewSubmission submission;
    // The order matters: the digest is needed for the export path two lines down, and both the
    // digest and the judgement must be complete before the bytes are moved away.
    submission.sha256 = Sha256Hex(upload.bytes);
    submission.player = player;
    submission.judgement = RecordOf(analysis, ExportPath(player, submission.sha256));
    submission.bytes = std::move(upload.bytes);
    submission.receivedAt = UtcTimestamp(receivedAt);
    submission.clientAddress = request.clientAddress;
    // The callback can run on the store's thread after this method has returned, so it holds its
    // own copies of title and reply; a reference to the local event would dangle by then.
    store_.submit(std::move(submission), [this, api, title, reply](const SubmitResult& result) {
        switch (result.outcome) {
            case StoreOutcome::stored:
            case StoreOutcome::alreadySent: {
                const unsigned status = result.outcome == StoreOutcome::stored ? 201 : 200;
                // Only a new submission enters the standings. A recording sent before is answered
                // 200 with its receipt and is not added a second time. Adding comes before
                // placeOf(), so that the place on the receipt already counts this recording.
                if (result.outcome == StoreOutcome::stored) {
                    standings_.add(result.submission);
                }
                const std::optional<std::size_t> place =
                    standings_.placeOf(result.submission.player);
                Response response =
                    api ? JsonAnswer(status, ReceiptJson(result.submission, place))
                        : HtmlAnswer(status,
                                     ReceiptPage(title, result.submission, place,
                                                 result.outcome == StoreOutcome::alreadySent));
                response.headers.emplace_back("Location", ReceiptPath(result.submission.receipt));
                reply(std::move(response));
                return;
            }
            case StoreOutcome::diskFull: {
                const std::string_view message =
                    "The server has no room left to store the recording; nothing was stored. "
                    "Please tell the organiser.";
                reply(api ? JsonErrorAnswer(507, message)
                          : HtmlAnswer(507, MessagePage(title, "Not stored", message)));
                return;
            }
            // The one case that leaves the switch; the others return, so the 500 below is reached
            // without a second reply.
            case StoreOutcome::failed:
                break;
        }
        const std::string_view message =
            "The server could not store the recording; nothing was stored. Please try again "
            "later.";
        reply(api ? JsonErrorAnswer(500, message)
                  : HtmlAnswer(500, MessagePage(title, "Not stored", message)));
    });
}

// Also called by the server for requests it turns away itself, such as an oversized body, so it
// relies on nothing but the request's path to choose the format.
Response InboxRoutes::refusal(const Request& request, unsigned status, const std::string& message) {
    if (IsApi(request)) {
        return JsonErrorAnswer(status, message);
    }
    const std::string heading = status == 404 ? "Not found" : "Not accepted";
    return HtmlAnswer(status, MessagePage(store_.title(), heading, message));
}

}  // namespace zelvan::inbox
