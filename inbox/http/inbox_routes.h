#pragma once

#include <string>

#include "inbox/http/site.h"
#include "inbox/pages/live_standings.h"
#include "inbox/store/inbox_store.h"

namespace zelvan::inbox {

// The inbox's addresses:
//   GET  /                  the event's page with the upload form
//   POST /recordings        the form's upload (multipart/form-data): the answer page
//   POST /api/recordings?player=NAME   the bytes alone (application/octet-stream): the
//                           receipt as JSON, 201 when stored, 200 when sent before
//   GET  /receipts/<id>     a receipt's page
//   GET  /standings         the standings by player; /standings.csv the same as csv
//   GET  /style.css         the pages' stylesheet
// No address maps to a file by its text.
class InboxRoutes final : public Site {
  public:
    explicit InboxRoutes(InboxStore& store) : store_(store), standings_(store) {}

    BodyKind bodyOf(const Request& request) const override;
    Response answer(const Request& request) override;
    std::optional<Response> screen(const Request& request) override;
    void receive(const Request& request, Upload upload, Reply reply) override;
    Response refusal(const Request& request, unsigned status, const std::string& message) override;

  private:
    InboxStore& store_;
    LiveStandings standings_;
};

}  // namespace zelvan::inbox
