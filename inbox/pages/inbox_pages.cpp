/*
 * Writes the event's page, the answers to an upload and the receipt as JSON, all from values the
 * callers hand in. Each page function fills a body in reading order, starting with Heading, and
 * gives it to Page for the frame. ReceiptPage works from a stored submission and NotAcceptedPage
 * from a fresh analysis; both go through Lines, so the three lines look alike in either case.
 * ReceiptJson tells tools the stored facts and leaves the escaping to the JSON library.
 */
#include "inbox/pages/inbox_pages.h"

#include <nlohmann/json.hpp>

#include "analysis/analysis_lines.h"
#include "inbox/pages/html_text.h"
#include "inbox/submission/player_name.h"

namespace zelvan::inbox {
namespace {

std::string Lines(std::string_view level, std::string_view result, Verdict verdict,
                  std::optional<std::uint32_t> points) {
    std::string lines = "<p class=\"lines\">";
    // Each line is escaped by itself, so that the br tags between them stay markup.
    lines += Html(LevelLineText(level));
    lines += "<br>";
    lines += Html(TimeLineText(result));
    lines += "<br>";
    lines += Html(PointsLineText(verdict, points));
    lines += "</p>\n";
    return lines;
}

std::string VerdictSentence(const JudgeRecord& record) {
    switch (record.verdict) {
        case Verdict::scored:
            // A scored record that lacks its points reads as 0 points.
            return "Scored: " + std::to_string(record.points.value_or(0)) + " points.";
        case Verdict::wrongLevel:
            return "No points: the run was not played on the event's level.";
        case Verdict::timeOutsideWindow:
            return "No points: the result is outside the event's time window.";
        // A refused record falls through to the last sentence, as does a value that matches no
        // case.
        case Verdict::refused:
            break;
    }
    return "Not judged.";
}

std::string Heading(std::string_view text) {
    return "<h1>" + Html(text) + "</h1>\n";
}

std::string BackToForm() {
    return "<p><a href=\"/\">Send another recording</a></p>\n";
}

}  // namespace

std::string EventPage(const EventHeading& event, std::string_view message,
                      std::string_view player) {
    std::string body = Heading(event.title);
    body += "<p class=\"state\">" + Html(event.state) + "</p>\n";
    // The message comes before the test for an open event, so a refusal is still shown on a page
    // that has no form.
    if (!message.empty()) {
        body += "<p class=\"error\" role=\"alert\">" + Html(message) + "</p>\n";
    }
    body += "<p><a href=\"/standings\">Standings</a></p>\n";
    // Leaving out the form refuses nothing by itself; WhyEventRefusesUploads words that refusal.
    if (!event.open) {
        return Page(event.title, body);
    }
    body +=
        "<p>Send your recording (.rec) to be judged. You get the verdict and a receipt at "
        "once.</p>\n";
    // The encoding matters: without multipart/form-data a browser would send the file's name and
    // not its content.
    body += "<form method=\"post\" action=\"/recordings\" enctype=\"multipart/form-data\">\n";
    body += "<label for=\"player\">Player name</label>\n";
    // The length limit only guides the browser; other clients can send a longer name.
    body += "<input id=\"player\" name=\"player\" required maxlength=\"" +
            std::to_string(kMaxPlayerNameCharacters) + "\" autocomplete=\"nickname\" value=\"" +
            Html(player) + "\">\n";
    body += "<label for=\"recording\">Recording</label>\n";
    // Browsers let no page preset a file field, so after a refusal the recording must be chosen
    // again, while the name can be filled in.
    body += "<input id=\"recording\" name=\"recording\" type=\"file\" required accept=\".rec\">\n";
    body += "<button type=\"submit\">Send</button>\n</form>\n";
    return Page(event.title, body);
}

std::string ReceiptPage(std::string_view title, const StoredSubmission& submission,
                        std::optional<std::size_t> place, bool alreadySent) {
    const JudgeRecord& record = submission.judgement;
    std::string body = Heading(title);
    if (alreadySent) {
        body += "<p>You sent this recording before; this is its first receipt.</p>\n";
    }
    body += Lines(record.level, record.resultText, record.verdict, record.points);
    body += "<p class=\"verdict\">" + Html(VerdictSentence(record)) + "</p>\n";
    // The disqualification is added below the verdict and does not replace it: a run with "Scored:
    // 120 points." keeps that sentence.
    if (submission.disqualified) {
        body += "<p class=\"disqualified\">Disqualified by the organiser: " +
                Html(submission.disqualified->reason) + "</p>\n";
    }
    // The place is passed in apart from the submission, so the same receipt can show another place
    // on a later visit.
    body += "<p>" + Html(submission.player) + "'s place now: " +
            (place ? std::to_string(*place) : std::string("none yet (no scoring run)")) + "</p>\n";
    body += "<h2>Receipt</h2>\n<dl>\n";
    body += "<dt>Player</dt><dd>" + Html(submission.player) + "</dd>\n";
    // The digest goes in without Html, as does the receipt's path below, so both must stay free of
    // characters that mean something in HTML.
    body += "<dt>SHA-256</dt><dd>" + submission.sha256 + "</dd>\n";
    body += "<dt>Received</dt><dd>" + Html(submission.receivedAt) + "</dd>\n";
    const std::string link = ReceiptPath(submission.receipt);
    body += "<dt>Receipt</dt><dd><a href=\"" + link + "\">" + link + "</a></dd>\n</dl>\n";
    body += "<p>Keep the receipt's link: it shows this page again.</p>\n";
    body += BackToForm();
    return Page(title, body);
}

std::string NotAcceptedPage(std::string_view title, const RecordingAnalysis& analysis,
                            std::string_view why) {
    std::string body = Heading(title);
    // The level is passed empty here, so its line is what LevelLineText gives for an empty name.
    body += Lines({}, ResultText(analysis), analysis.verdict, analysis.points);
    body += "<p class=\"error\" role=\"alert\">" + Html(why) + "</p>\n";
    body += BackToForm();
    return Page(title, body);
}

std::string MessagePage(std::string_view title, std::string_view heading,
                        std::string_view message) {
    std::string body = Heading(title);
    body += "<h2>" + Html(heading) + "</h2>\n";
    body += "<p class=\"error\" role=\"alert\">" + Html(message) + "</p>\n";
    body += BackToForm();
    return Page(title, body);
}

std::string ReceiptPath(std::string_view receipt) {
    // The path names no host, so as a link it works under whichever one the client used.
    std::string path = "/receipts/";
    path += receipt;
    return path;
}

std::string ReceiptJson(const StoredSubmission& submission, std::optional<std::size_t> place) {
    const JudgeRecord& record = submission.judgement;
    // ordered_json keeps the keys in the order they are set; the plain json type would sort them
    // by name.
    nlohmann::ordered_json json;
    json["sha256"] = submission.sha256;
    json["verdict"] = VerdictWord(record.verdict);
    // Both branches are made json values because the conditional needs one type. Missing points
    // become null, so the key is there either way, and place below does the same.
    json["points"] = record.points ? nlohmann::json(*record.points) : nlohmann::json(nullptr);
    json["receipt"] = ReceiptPath(submission.receipt);
    json["player"] = submission.player;
    json["received_at"] = submission.receivedAt;
    json["level"] = std::string(record.level);
    json["result"] = std::string(ResultWithoutPadding(record));
    json["place"] = place ? nlohmann::json(*place) : nlohmann::json(nullptr);
    // The -1 keeps the output on one line, and false leaves non-ASCII text as UTF-8. With replace,
    // bytes that are not valid UTF-8 become U+FFFD, where the default handler would throw and
    // leave the tool without a receipt.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace zelvan::inbox
