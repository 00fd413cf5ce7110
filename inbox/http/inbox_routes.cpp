#include "inbox/http/inbox_routes.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "inbox/pages/html_text.h"
#include "inbox/pages/inbox_pages.h"
#include "inbox/submission/content_hash.h"
#include "inbox/submission/player_name.h"
#include "inbox/submission/receipt_id.h"
#include "inbox/submission/utc_time.h"

namespace zelvan::inbox {
namespace {

constexpr std::string_view kFormPath = "/recordings";
constexpr std::string_view kApiPath = "/api/recordings";
constexpr std::string_view kReceiptsPrefix = "/receipts/";
constexpr std::string_view kJson = "application/json";

bool IsApi(const Request& request) {
    return request.path.starts_with("/api/");
}

bool IsRead(const Request& request) {
    return request.method == "GET" || request.method == "HEAD";
}

Response Html(unsigned status, std::string body) {
    return {status, "text/html; charset=utf-8", std::move(body), {}};
}

Response Json(unsigned status, std::string body) {
    return {status, std::string(kJson), std::move(body), {}};
}

Response JsonError(unsigned status, std::string_view message) {
    nlohmann::json json;
    json["error"] = message;
    return Json(status, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

constexpr std::string_view kNotAccepted =
    "The file's name holds neither .rec nor .REC, so the window would not judge it. Nothing "
    "was stored.";

}  // namespace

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
    return BodyKind::none;
}

Response InboxRoutes::answer(const Request& request) {
    const std::string& path = request.path;
    const bool known = path == "/" || path == "/style.css" || path == "/standings" ||
                       path == "/standings.csv" || path == kFormPath || path == kApiPath ||
                       path.starts_with(kReceiptsPrefix);
    if (!known) {
        return refusal(request, 404, "There is no page at this address.");
    }
    const bool upload = path == kFormPath || path == kApiPath;
    if (upload != !IsRead(request)) {
        Response response = refusal(request, 405, "This address does not take that method.");
        response.headers.emplace_back("Allow", upload ? "POST" : "GET, HEAD");
        return response;
    }
    if (path == "/") {
        return Html(200, EventPage(store_.title()));
    }
    if (path == "/style.css") {
        return {200, "text/css; charset=utf-8", std::string(StyleSheet()), {}};
    }
    if (path == "/standings") {
        Response response = Html(200, standings_.page());
        // The standings page carries its style inside, so that it stands alone when saved.
        response.headers.emplace_back(
            "Content-Security-Policy",
            "default-src 'none'; style-src 'unsafe-inline'; "
            "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
        return response;
    }
    if (path == "/standings.csv") {
        return {200, "text/csv; charset=utf-8", standings_.csv(), {}};
    }
    const std::string id = path.substr(kReceiptsPrefix.size());
    std::optional<StoredSubmission> submission;
    if (IsReceiptId(id)) {
        submission = store_.findReceipt(id);
    }
    if (!submission) {
        return refusal(request, 404, "There is no receipt with this id.");
    }
    const std::optional<std::size_t> place = standings_.placeOf(submission->player);
    return Html(200, ReceiptPage(store_.title(), *submission, place, false));
}

std::optional<Response> InboxRoutes::screen(const Request& request) {
    if (IsApi(request)) {
        const std::optional<std::string_view> player = request.parameter("player");
        if (!player) {
            return JsonError(400, "Name the player: ?player=NAME.");
        }
        if (const auto why = WhyPlayerNameRefused(*player)) {
            return JsonError(400, *why);
        }
        if (!request.hasMediaType("application/octet-stream")) {
            return JsonError(415, "Send the recording's bytes as application/octet-stream.");
        }
        return std::nullopt;
    }
    if (!request.hasMediaType("multipart/form-data")) {
        return refusal(request, 415, "The form must be sent as multipart/form-data.");
    }
    return std::nullopt;
}

void InboxRoutes::receive(const Request& request, Upload upload, Reply reply) {
    const bool api = IsApi(request);
    const std::string title = store_.title();
    std::string player;
    if (api) {
        player = std::string(request.parameter("player").value_or(""));
    } else {
        player = upload.fields["player"];
        if (const auto why = WhyPlayerNameRefused(player)) {
            reply(Html(400, EventPage(title, *why, player)));
            return;
        }
    }
    if (upload.bytes.empty()) {
        const std::string_view message = "The recording is empty: choose a .rec file to send.";
        reply(api ? JsonError(400, message) : Html(400, EventPage(title, message, player)));
        return;
    }
    const RecordingAnalysis analysis = JudgeUpload(upload.fileName, upload.bytes);
    if (analysis.acceptance != Acceptance::accepted) {
        if (api) {
            Response response = JsonError(422, kNotAccepted);
            reply(std::move(response));
        } else {
            reply(Html(422, NotAcceptedPage(title, analysis, kNotAccepted)));
        }
        return;
    }
    NewSubmission submission;
    submission.sha256 = Sha256Hex(upload.bytes);
    submission.player = player;
    submission.judgement = RecordOf(analysis, ExportPath(player, submission.sha256));
    submission.bytes = std::move(upload.bytes);
    submission.receivedAt = UtcTimestamp(std::chrono::system_clock::now());
    submission.clientAddress = request.clientAddress;
    store_.submit(std::move(submission), [this, api, title, reply](const SubmitResult& result) {
        switch (result.outcome) {
            case StoreOutcome::stored:
            case StoreOutcome::alreadySent: {
                const unsigned status = result.outcome == StoreOutcome::stored ? 201 : 200;
                if (result.outcome == StoreOutcome::stored) {
                    standings_.add(result.submission);
                }
                const std::optional<std::size_t> place =
                    standings_.placeOf(result.submission.player);
                Response response =
                    api ? Json(status, ReceiptJson(result.submission, place))
                        : Html(status, ReceiptPage(title, result.submission, place,
                                                   result.outcome == StoreOutcome::alreadySent));
                response.headers.emplace_back("Location", ReceiptPath(result.submission.receipt));
                reply(std::move(response));
                return;
            }
            case StoreOutcome::diskFull: {
                const std::string_view message =
                    "The server has no room left to store the recording; nothing was stored. "
                    "Please tell the organiser.";
                reply(api ? JsonError(507, message)
                          : Html(507, MessagePage(title, "Not stored", message)));
                return;
            }
            case StoreOutcome::failed:
                break;
        }
        const std::string_view message =
            "The server could not store the recording; nothing was stored. Please try again "
            "later.";
        reply(api ? JsonError(500, message) : Html(500, MessagePage(title, "Not stored", message)));
    });
}

Response InboxRoutes::refusal(const Request& request, unsigned status, const std::string& message) {
    if (IsApi(request)) {
        return JsonError(status, message);
    }
    const std::string heading = status == 404 ? "Not found" : "Not accepted";
    return Html(status, MessagePage(store_.title(), heading, message));
}

}  // namespace zelvan::inbox
