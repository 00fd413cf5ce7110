#pragma once

#include <string>
#include <string_view>

#include "inbox/http/exchange.h"

namespace zelvan::inbox {

// The answers every route writes alike.
Response HtmlAnswer(unsigned status, std::string body);
Response JsonAnswer(unsigned status, std::string body);
// {"error": message}
Response JsonErrorAnswer(unsigned status, std::string_view message);
// 303: after a form that changed something, the browser asks for `location` anew.
Response SeeOther(std::string_view location);

// A download: `contentType` application/octet-stream or the like, saved as `fileName`, which
// is offered as given (UTF-8, percent-encoded) and in an ASCII fallback made of
// `asciiFallback`, which must hold letters, digits, '.', '-' and '_' only.
Response Download(std::string contentType, std::string_view fileName,
                  std::string_view asciiFallback);

}  // namespace zelvan::inbox
