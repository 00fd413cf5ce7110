#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "inbox/http/http_limits.h"
#include "inbox/http/listen_socket.h"

namespace zelvan::inbox {

enum class InboxCommand { serve, check, organiserLink };

struct InboxOptions {
    InboxCommand command = InboxCommand::serve;
    std::string dataFolder;
    ListenAddress listen{"127.0.0.1", 8080, false};
    std::string title;
    // Where the organiser's link leads (organiser-link): the inbox as browsers reach it.
    std::string url = "http://127.0.0.1:8080/";
    HttpLimits limits;
};

// The options, or the exit status when the command line asked for help or the version (0) or
// was wrong (2, with the reason on `err`).
struct ParsedCommandLine {
    std::optional<InboxOptions> options;
    int exitStatus = 0;
};
ParsedCommandLine ParseInboxCommandLine(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err);

}  // namespace zelvan::inbox
