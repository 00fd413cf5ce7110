#pragma once

#include <optional>
#include <string_view>

#include "inbox/http/exchange.h"
#include "inbox/pages/live_standings.h"
#include "inbox/store/organiser_store.h"

namespace zelvan::inbox {

// The organiser's addresses; every one but the sign-in page needs a session:
//   GET  /sign-in/<token>           the link's page, with the button that signs in
//   POST /sign-in                   token: uses the link, starts a session (its cookie)
//   POST /sign-out                  ends the session
//   GET  /organiser[?player=NAME]   the desk: the event, every submission, the latest changes
//   POST /organiser/event           title, opens_at, closes_at (UTC)
//   POST /organiser/open-now, /organiser/close-now
//   GET  /organiser/submissions/<n> one submission for review
//   GET  /organiser/submissions/<n>/recording    its recording, as a download
//   POST /organiser/submissions/<n>/disqualify   reason
//   POST /organiser/submissions/<n>/restore
//   GET  /export                    every recording, the standings and SHA256SUMS as a zip
// Every POST carries the session's form token; a GET changes nothing.
class OrganiserRoutes {
  public:
    OrganiserRoutes(OrganiserStore& organiser, LiveStandings& standings)
        : organiser_(organiser), standings_(standings) {}

    // Whether the path is one of these, and whether it takes a POST (or else a GET).
    enum class Kind { none, read, post };
    static Kind kindOf(std::string_view path);

    Response answer(const Request& request);
    // A POST without a session is refused before its body is read.
    std::optional<Response> screen(const Request& request);
    Response receive(const Request& request, const Upload& upload);

  private:
    std::optional<Session> sessionOf(const Request& request);
    Response desk(const Request& request, const Session& session, std::string_view message = {},
                  unsigned status = 200);
    Response review(std::int64_t id, const Session& session, std::string_view message = {},
                    unsigned status = 200);
    Response download(std::int64_t id);
    Response exportArchive();
    Response signIn(const Request& request, const Upload& upload);
    Response change(const Request& request, const Upload& upload, const Session& session);
    Response notSignedIn();

    OrganiserStore& organiser_;
    LiveStandings& standings_;
};

}  // namespace zelvan::inbox
