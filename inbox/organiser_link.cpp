/*
 * Makes a sign-in link on request from the command line, and holds the link's form and wording,
 * which the server's first start uses too.
 */
#include "inbox/organiser_link.h"

#include "inbox/organiser/sign_in.h"
#include "inbox/store/inbox_store.h"
#include "inbox/store/schema.h"

namespace zelvan::inbox {

std::string SignInLink(const std::string& url, const std::string& token) {
    // The url ends in a slash and the path begins with one, so one is dropped: "x/" and
    // "/sign-in/ab" give "x/sign-in/ab".
    return url + SignInPath(token).substr(1);
}

std::string SignInLinkLine(const std::string& link) {
    return "the organiser signs in once, within a day, at " + link;
}

int PrintOrganiserLink(const std::filesystem::path& dataFolder, const std::string& url,
                       std::ostream& out, std::ostream& err) {
    // Checked first, so that a wrong folder is reported here and nothing in it is opened or
    // migrated.
    if (!std::filesystem::is_regular_file(DatabasePath(dataFolder))) {
        err << "zelvan-inbox: " << dataFolder.string() << " holds no inbox database\n";
        return 2;
    }
    try {
        {
            // The schema is brought up to date before OrganiserStore works on it, and the block
            // ends this connection's life first.
            Database db = Database::open(DatabasePath(dataFolder).string());
            Migrate(db);
        }
        OrganiserStore organiser(dataFolder);
        const std::string token = organiser.makeSignInLink({std::nullopt, "command line"}, true);
        out << "zelvan-inbox: every earlier session has ended; "
            << SignInLinkLine(SignInLink(url, token)) << '\n';
    } catch (const StoreError& error) {
        err << "zelvan-inbox: " << error.what() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace zelvan::inbox
