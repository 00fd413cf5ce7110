#pragma once

#include <string>

#include "inbox/http/organiser_routes.h"
#include "inbox/http/site.h"
#include "inbox/pages/live_standings.h"
#include "inbox/store/inbox_store.h"
#include "inbox/store/organiser_store.h"

namespace zelvan::inbox {

// The inbox's addresses, the players':
//   GET  /                  the event's page, with the upload form while the event is open
//   POST /recordings        the form's upload (multipart/form-data): the answer page
//   POST /api/recordings?player=NAME   the bytes alone (application/octet-stream): the
//                           receipt as JSON, 201 when stored, 200 when sent before
//   GET  /receipts/<id>     a receipt's page
//   GET  /standings         the standings by player; /standings.csv, /standings.json and
//                           /standings.md the same in the judge's formats (each with an ETag)
//   GET  /style.css         the pages' stylesheet
// and the organiser's (organiser_routes.h). No address maps to a file by its text.
class InboxRoutes final : public Site {
  public:
    InboxRoutes(InboxStore& store, OrganiserStore& organiser);

    BodyKind bodyOf(const Request& request) const override;
    Response answer(const Request& request) override;
    std::optional<Response> screen(const Request& request) override;
    void receive(const Request& request, Upload upload, Reply reply) override;
    Response refusal(const Request& request, unsigned status, const std::string& message) override;

  private:
    Response standings(const Request& request);
    // Why the event takes no upload now, as the answer; nothing while it is open.
    std::optional<Response> closedTo(const Request& request);
    void upload(const Request& request, Upload upload, const Reply& reply);

    InboxStore& store_;
    OrganiserStore& organiser_;
    LiveStandings standings_;
    OrganiserRoutes desk_;
};

}  // namespace zelvan::inbox
