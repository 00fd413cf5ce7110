#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "inbox/store/organiser_store.h"

namespace zelvan::inbox {

// The organiser's sign-in link: `url` (ending in "/") and the link's path.
std::string SignInLink(const std::string& url, const std::string& token);

// The line that hands the organiser a link.
std::string SignInLinkLine(const std::string& link);

// zelvan-inbox organiser-link: a new sign-in link for the inbox in `dataFolder`, reached at
// `url`; every session ends and every older link stops working. The link goes to `out`, what
// went wrong to `err`. Returns the exit status: 0, or 2 when the folder holds no inbox or its
// database cannot be written.
int PrintOrganiserLink(const std::filesystem::path& dataFolder, const std::string& url,
                       std::ostream& out, std::ostream& err);

}  // namespace zelvan::inbox
