/*
 * Builds the HTML of the organiser's pages as strings, from values that the caller has already
 * loaded; nothing here reads or changes the store. The helpers each return a fragment, and the
 * page functions join the fragments into a body that Page wraps under the title. Free text such as
 * names, reasons and titles goes through Html exactly once, where it joins the markup, so a
 * helper's result must not be escaped again. Changes are asked for by POST forms, and each one
 * begun by FormStart carries the form token handed in by the caller.
 */
#include "inbox/pages/organiser_pages.h"

#include <algorithm>

#include "inbox/organiser/disqualification_reason.h"
#include "inbox/pages/html_text.h"
#include "inbox/pages/inbox_pages.h"
#include "inbox/submission/player_name.h"

namespace zelvan::inbox {
namespace {

// Leaves the form open: the caller adds its fields and button, then closes it with </form>. The
// token goes in here so that a new form cannot forget it.
std::string FormStart(std::string_view action, std::string_view formToken,
                      std::string_view className = {}) {
    std::string form = "<form method=\"post\" action=\"" + Html(action) + "\"";
    if (!className.empty()) {
        form += " class=\"" + Html(className) + "\"";
    }
    form += ">\n";
    form += HiddenField("form_token", formToken);
    return form;
}

// Escapes the label and the class but not `html`, which is taken as finished markup so that a cell
// can hold a link. Plain text therefore has to pass through Html before it comes here.
std::string Cell(std::string_view label, std::string_view html, std::string_view className = {}) {
    std::string cell = "<td data-label=\"" + Html(label) + "\"";
    if (!className.empty()) {
        cell += " class=\"" + Html(className) + "\"";
    }
    return cell + ">" + std::string(html) + "</td>";
}

// No points gives an empty text rather than a zero, so that a run without points can be told from
// one that scored none.
std::string Points(const JudgeRecord& record) {
    return record.points ? std::to_string(*record.points) : std::string();
}

// The other players who sent the same bytes.
std::vector<std::string> Others(const PlayersByContent& sameContent, const StoredSubmission& s) {
    // The map lists the submission's own player too, so that name is taken out. If Ann and Bo sent
    // the same bytes, Ann's row names Bo and Bo's row names Ann; content missing from the map
    // gives an empty list.
    std::vector<std::string> others;
    if (const auto found = sameContent.find(s.sha256); found != sameContent.end()) {
        std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(others),
                     [&](const std::string& player) { return player != s.player; });
    }
    return others;
}

// Returns markup, with each name escaped: escaping the result again would show "&amp;" where a
// name holds "&". The separator goes before each name but the first, so two names give "Ann, Bo"
// and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + Html(name);
    }
    return text;
}

// Signing out is a form and not a link like its neighbours, because it ends the session: merely
// fetching an address must not do that.
std::string Navigation(std::string_view formToken) {
    std::string nav = "<nav aria-label=\"Organiser\">\n<a href=\"/organiser\">Submissions</a>\n";
    nav += "<a href=\"/standings\">Standings</a>\n<a href=\"/export\">Export (zip)</a>\n";
    nav += FormStart("/sign-out", formToken, "inline");
    nav += "<button type=\"submit\">Sign out</button>\n</form>\n</nav>\n";
    return nav;
}

// An empty message gives no paragraph at all, so callers can add the result without a test. The
// alert role has screen readers announce a refusal.
std::string Message(std::string_view message) {
    if (message.empty()) {
        return {};
    }
    return "<p class=\"error\" role=\"alert\">" + Html(message) + "</p>\n";
}

// Two separate forms: one button that opens or closes the event at once, and the settings.
// `view.open` picks both the address and the button's text, which have to change together.
std::string EventForm(const DeskView& view) {
    const EventSettings& event = view.event;
    std::string form = "<h2>The event</h2>\n";
    form += "<p class=\"state\">" + Html(view.state) + "</p>\n";
    form += FormStart(view.open ? "/organiser/close-now" : "/organiser/open-now", view.formToken);
    form += view.open ? "<button type=\"submit\">Close now</button>\n"
                      : "<button type=\"submit\">Open now</button>\n";
    form += "</form>\n";
    // The title and both times travel in one form, so saving sends all three even when only one
    // was edited; that is why each field is filled with its present value.
    form += FormStart("/organiser/event", view.formToken);
    form += "<fieldset>\n<legend>Title and times (UTC)</legend>\n";
    form +=
        "<label for=\"title\">Title</label>\n<input id=\"title\" name=\"title\" required "
        "maxlength=\"200\" value=\"" +
        Html(event.title) + "\">\n";
    // A datetime-local field holds no time zone, so the label has to say UTC. A time that is not
    // set leaves the field empty, and an empty field means no limit on that side.
    form +=
        "<label for=\"opens_at\">Opens (UTC; empty: open from the start)</label>\n"
        "<input id=\"opens_at\" name=\"opens_at\" type=\"datetime-local\" value=\"" +
        Html(event.opensAt ? FormFieldUtc(*event.opensAt) : "") + "\">\n";
    form +=
        "<label for=\"closes_at\">Closes (UTC; empty: no closing time)</label>\n"
        "<input id=\"closes_at\" name=\"closes_at\" type=\"datetime-local\" value=\"" +
        Html(event.closesAt ? FormFieldUtc(*event.closesAt) : "") + "\">\n";
    form += "<button type=\"submit\">Save</button>\n</fieldset>\n</form>\n";
    return form;
}

// The filter is a GET form: it changes nothing, needs no token, and keeps the chosen player in the
// address. It compares whole names exactly, so "ann" does not find "Ann".
std::string SubmissionList(const DeskView& view) {
    std::string list = "<h2>Submissions</h2>\n";
    list += "<form method=\"get\" action=\"/organiser\">\n<label for=\"player\">Player</label>\n";
    list += "<input id=\"player\" name=\"player\" maxlength=\"" +
            std::to_string(kMaxPlayerNameCharacters) + "\" value=\"" + Html(view.player) +
            "\">\n<button type=\"submit\">Filter</button>\n";
    if (!view.player.empty()) {
        list += "<a href=\"/organiser\">All players</a>\n";
    }
    list += "</form>\n";
    std::size_t shown = 0;
    // The rows are gathered apart from `list` because the line with their count stands above the
    // table and is known only after the loop.
    std::string rows;
    // The latest first: what the organiser looks at during an event.
    for (auto it = view.submissions.rbegin(); it != view.submissions.rend(); ++it) {
        const StoredSubmission& s = *it;
        if (!view.player.empty() && s.player != view.player) {
            continue;
        }
        ++shown;
        const JudgeRecord& record = s.judgement;
        rows += s.disqualified ? "<tr class=\"disqualified\">" : "<tr>";
        rows += Cell("Player", "<a href=\"" + ReviewPath(s.id) + "\">" + Html(s.player) + "</a>");
        rows += Cell("Received", Html(ReadableUtc(s.receivedAt)));
        rows += Cell("Verdict", Html(VerdictWord(record.verdict)));
        rows += Cell("Result", Html(ResultWithoutPadding(record)));
        rows += Cell("Points", Points(record));
        rows += Cell("SHA-256", s.sha256, "sha");
        // The marks need `sameContent` made from every player's submissions, even under a filter:
        // from one player's alone, Others would find nobody else to name.
        rows += Cell("Same recording as", Joined(Others(view.sameContent, s)));
        rows += Cell("Disqualified",
                     s.disqualified ? "Disqualified: " + Html(s.disqualified->reason) : "");
        rows += "</tr>\n";
    }
    // Reads "1 submission." for one and "0 submissions." for none; with a filter, "2 submissions
    // of Ann."
    list += "<p>" + std::to_string(shown) + (shown == 1 ? " submission" : " submissions") +
            (view.player.empty() ? "" : " of " + Html(view.player)) + ".</p>\n";
    if (shown == 0) {
        return list;
    }
    // These headings follow the order of the Cell calls above and repeat their labels; a new
    // column has to be added in both places.
    list +=
        "<table class=\"list\">\n<thead>\n<tr><th scope=\"col\">Player</th>"
        "<th scope=\"col\">Received (UTC)</th><th scope=\"col\">Verdict</th>"
        "<th scope=\"col\">Result</th><th scope=\"col\">Points</th>"
        "<th scope=\"col\">SHA-256</th><th scope=\"col\">Same recording as</th>"
        "<th scope=\"col\">Disqualified</th></tr>\n</thead>\n<tbody>\n";
    list += rows;
    list += "</tbody>\n</table>\n";
    return list;
}

// Keeps the order it is given. A change made in a session reads "session 3 from" and the client's
// address; one without a session names the address alone. With no changes even the heading is left
// out.
std::string ChangeList(const std::vector<OrganiserChange>& changes) {
    if (changes.empty()) {
        return {};
    }
    std::string list = "<h2>Latest changes</h2>\n<ul>\n";
    for (const OrganiserChange& change : changes) {
        list += "<li>" + Html(ReadableUtc(change.at)) + ", " +
                (change.session ? "session " + std::to_string(*change.session) + " from " +
                                      Html(change.clientAddress)
                                : Html(change.clientAddress)) +
                ": " + Html(change.what) + "</li>\n";
    }
    return list + "</ul>\n";
}

}  // namespace

// A link that no longer works gets an explanation and no form. Otherwise the token moves from the
// link into a hidden field, and the POST to /sign-in brings it back. The form is written out by
// hand because FormStart would want a form token, which this page is not given.
std::string SignInPage(std::string_view title, std::string_view token, bool usable) {
    std::string body = "<h1>" + Html(title) + "</h1>\n<h2>Organiser's sign-in</h2>\n";
    if (!usable) {
        body +=
            "<p class=\"error\" role=\"alert\">This sign-in link has been used or has "
            "expired. Ask for a new one on the server: zelvan-inbox organiser-link --data "
            "DIR.</p>\n";
        return Page(title, body);
    }
    body += "<p>This link signs you in once, as the organiser.</p>\n";
    body += "<form method=\"post\" action=\"/sign-in\">\n" + HiddenField("token", token) +
            "<button type=\"submit\">Sign in</button>\n</form>\n";
    return Page(title, body);
}

std::string NotSignedInPage(std::string_view title) {
    std::string body = "<h1>" + Html(title) + "</h1>\n<h2>Not signed in</h2>\n";
    body +=
        "<p class=\"error\" role=\"alert\">This page is the organiser's. Sign in with the "
        "link that the server printed at its first start, or with a new one from "
        "zelvan-inbox organiser-link --data DIR.</p>\n";
    body += "<p><a href=\"/\">The event's page</a></p>\n";
    return Page(title, body);
}

// Names stand in the order of the submissions, one for each submission, so a player would appear
// twice only after two submissions with the same bytes. With Ann and Bo sending one recording and
// Cy another, the map holds [Ann, Bo] and [Cy].
PlayersByContent PlayersOfEachContent(const std::vector<StoredSubmission>& submissions) {
    PlayersByContent players;
    for (const StoredSubmission& s : submissions) {
        players[s.sha256].push_back(s.player);
    }
    return players;
}

// The message stands above the forms, so that a refused change is explained before the organiser
// tries again.
std::string DeskPage(const DeskView& view) {
    std::string body = "<h1>" + Html(view.event.title) + "</h1>\n";
    body += Navigation(view.formToken);
    body += Message(view.message);
    body += EventForm(view);
    body += SubmissionList(view);
    body += ChangeList(view.changes);
    return Page(view.event.title, body, true);
}

// `samePlayers` may include the submission's own player, who is taken out below. The page offers
// one change at a time, chosen by whether the submission is disqualified now.
std::string SubmissionReviewPage(std::string_view title, const StoredSubmission& submission,
                                 const std::vector<std::string>& samePlayers,
                                 std::string_view formToken, std::string_view message) {
    const JudgeRecord& record = submission.judgement;
    std::string body = "<h1>" + Html(title) + "</h1>\n";
    body += Navigation(formToken);
    body += "<h2>" + Html(submission.player) + ", received " +
            Html(ReadableUtc(submission.receivedAt)) + "</h2>\n";
    body += Message(message);
    body += "<p class=\"lines\">" + Html(RecordLevelLine(record)) + "<br>" +
            Html(RecordTimeLine(record)) + "<br>" + Html(RecordPointsLine(record)) + "</p>\n";
    body += "<dl>\n<dt>Verdict</dt><dd>" + Html(VerdictWord(record.verdict)) + "</dd>\n";
    body += "<dt>SHA-256</dt><dd>" + submission.sha256 + "</dd>\n";
    body += "<dt>Receipt</dt><dd><a href=\"" + ReceiptPath(submission.receipt) + "\">" +
            ReceiptPath(submission.receipt) + "</a></dd>\n";
    std::vector<std::string> others;
    std::copy_if(samePlayers.begin(), samePlayers.end(), std::back_inserter(others),
                 [&](const std::string& player) { return player != submission.player; });
    body += "<dt>Same recording as</dt><dd>" + (others.empty() ? "nobody" : Joined(others)) +
            "</dd>\n</dl>\n";
    body += "<p><a href=\"" + ReviewPath(submission.id) +
            "/recording\">Download the recording</a></p>\n";
    const std::string path = ReviewPath(submission.id);
    // A disqualified submission shows when and why and can only be restored; any other can only be
    // disqualified, with a reason. For submission 7 the forms post to
    // /organiser/submissions/7/restore or /organiser/submissions/7/disqualify.
    if (submission.disqualified) {
        body += "<p class=\"disqualified\">Disqualified " +
                Html(ReadableUtc(submission.disqualified->at)) + ": " +
                Html(submission.disqualified->reason) + "</p>\n";
        body += FormStart(path + "/restore", formToken);
        body += "<button type=\"submit\">Restore</button>\n</form>\n";
    } else {
        body += FormStart(path + "/disqualify", formToken);
        body +=
            "<label for=\"reason\">Reason for disqualifying</label>\n<input id=\"reason\" "
            "name=\"reason\" required maxlength=\"" +
            std::to_string(kMaxReasonCharacters) + "\">\n";
        body += "<button type=\"submit\">Disqualify</button>\n</form>\n";
    }
    return Page(title, body);
}

// The one place that spells this address: the desk's links, the download and both review forms are
// built on it.
std::string ReviewPath(std::int64_t id) {
    return "/organiser/submissions/" + std::to_string(id);
}

}  // namespace zelvan::inbox
