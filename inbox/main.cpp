#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>
#include <system_error>

#include "inbox/command_line.h"
#include "inbox/http/http_server.h"
#include "inbox/http/inbox_routes.h"
#include "inbox/organiser_link.h"
#include "inbox/store/inbox_store.h"
#include "inbox/store/organiser_store.h"
#include "inbox/store/store_check.h"

namespace {

// Every thread logs through here, a whole line at a time.
void LogLine(const std::string& line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::cerr << "zelvan-inbox: " << line << std::endl;
}

int Serve(const zelvan::inbox::InboxOptions& options) {
    using namespace zelvan::inbox;
    // The signals that stop the server are taken by sigwait below, never by a thread that
    // happens to run: every thread started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<InboxStore> store;
    std::unique_ptr<OrganiserStore> organiser;
    try {
        store = std::make_unique<InboxStore>(options.dataFolder, options.title, LogLine);
        organiser = std::make_unique<OrganiserStore>(options.dataFolder);
    } catch (const StoreError& error) {
        LogLine(std::string("cannot use the data folder ") + options.dataFolder + ": " +
                error.what());
        return 2;
    }
    ListeningSocket socket;
    try {
        socket = Listen(options.listen);
    } catch (const std::system_error& error) {
        LogLine(std::string("cannot listen: ") + error.what());
        return 2;
    }
    const std::string url = socket.url;
    InboxRoutes routes(*store, *organiser);
    {
        std::unique_ptr<HttpServer> server;
        try {
            server = std::make_unique<HttpServer>(std::move(socket), options.limits, routes);
        } catch (const std::runtime_error& error) {
            LogLine(error.what());
            return 2;
        }
        std::cout << "zelvan-inbox: listening on " << url << std::endl;
        // The first start hands the organiser a way in; later ones leave that to the command.
        try {
            if (!organiser->anyLinkMade()) {
                const std::string token =
                    organiser->makeSignInLink({std::nullopt, "first start"}, false);
                std::cout << "zelvan-inbox: " << SignInLinkLine(SignInLink(url, token))
                          << std::endl;
            }
        } catch (const StoreError& error) {
            LogLine(std::string("no sign-in link was made: ") + error.what());
        }
        int signal = 0;
        sigwait(&stopSignals, &signal);
        LogLine("stopping");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const zelvan::inbox::ParsedCommandLine parsed =
        zelvan::inbox::ParseInboxCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.options) {
        return parsed.exitStatus;
    }
    if (parsed.options->command == zelvan::inbox::InboxCommand::check) {
        return zelvan::inbox::CheckStore(parsed.options->dataFolder, std::cout, std::cerr);
    }
    if (parsed.options->command == zelvan::inbox::InboxCommand::organiserLink) {
        return zelvan::inbox::PrintOrganiserLink(parsed.options->dataFolder, parsed.options->url,
                                                 std::cout, std::cerr);
    }
    return Serve(*parsed.options);
}
