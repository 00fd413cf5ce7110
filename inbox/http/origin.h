#pragma once

#include <string>

#include "inbox/http/exchange.h"

namespace zelvan::inbox {

// The origin of the inbox's own pages as this client reaches them: "http://" or "https://"
// and the Host it asked for, in lower case.
std::string OwnOrigin(const Request& request);

// Whether a browser sent the request from a page of another origin: its Origin header names
// another scheme, host or port, or its Sec-Fetch-Site says "cross-site" or "same-site" (another
// origin of the same site: another port, another subdomain). A browser sends these with every
// POST, so a form on another site that posts here is found by them alone.
//
// The inbox's own pages carry Referrer-Policy: no-referrer, so the browser names their origin
// as "null" in their own forms' POSTs: "null" is no other origin, and Sec-Fetch-Site then
// tells. A request with neither header, as tools such as curl send it, comes from nowhere else.
bool ComesFromElsewhere(const Request& request);

}  // namespace zelvan::inbox
