/*
 * Turns the inbox's arguments into an InboxOptions, or into an exit status when there is nothing
 * to run. The parser fills the options and two local strings, and only after it succeeds are the
 * address, command and URL worked out from them. Help and version text goes to `out`, complaints
 * to `err`.
 */
#include "inbox/command_line.h"

#include <CLI/CLI.hpp>

#include "inbox/usage_text.h"

namespace zelvan::inbox {

ParsedCommandLine ParseInboxCommandLine(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err) {
    InboxOptions options;
    // A reference, so what the parser stores through it lands in the `options` that is returned.
    HttpLimits& limits = options.limits;
    std::string command;
    std::string listen = "127.0.0.1:8080";
    CLI::App app;
    // The help text is ours (usage.txt), so the parser's own is never printed.
    app.set_help_flag("-h,--help");
    app.set_version_flag("--version", ZELVAN_VERSION);
    app.add_option("command", command)
        ->required()
        ->check(CLI::IsMember({"serve", "check", "organiser-link"}));
    app.add_option("--data", options.dataFolder)->required();
    app.add_option("--listen", listen);
    app.add_option("--title", options.title);
    app.add_option("--url", options.url);
    app.add_option("--max-upload-bytes", limits.maxBodyBytes)->check(CLI::PositiveNumber);
    // No PositiveNumber check here, unlike the other numeric limits, so 0 is accepted.
    app.add_option("--uploads-per-minute", limits.uploadsPerMinute);
    app.add_option("--connections-per-address", limits.connectionsPerAddress)
        ->check(CLI::PositiveNumber);
    app.add_option("--max-connections", limits.maxConnections)->check(CLI::PositiveNumber);
    app.add_option("--timeout", limits.idleTimeoutSeconds)->check(CLI::PositiveNumber);
    app.add_flag("--trust-proxy", limits.trustProxy);
    try {
        // CLI11 throws help and version as types derived from ParseError, so their handlers must
        // come before the general one, or --help would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << kUsageText;
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        out << "zelvan-inbox " << ZELVAN_VERSION << '\n';
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        err << "zelvan-inbox: " << error.what() << "\nTry 'zelvan-inbox --help'.\n";
        return {std::nullopt, 2};
    }
    const std::optional<ListenAddress> address = ParseListenAddress(listen);
    if (!address) {
        err << "zelvan-inbox: --listen takes ADDR:PORT with a numeric address, such as "
               "127.0.0.1:8080 or [::1]:8080, not \""
            << listen << "\"\n";
        return {std::nullopt, 2};
    }
    options.listen = *address;
    // "serve" needs no branch: it is the default of InboxOptions, and IsMember has already refused
    // other words.
    if (command == "check") {
        options.command = InboxCommand::check;
    } else if (command == "organiser-link") {
        options.command = InboxCommand::organiserLink;
    }
    if (!options.url.ends_with('/')) {
        options.url += '/';
    }
    // An upload is held in memory while it arrives; a larger limit keeps room for as many.
    limits.uploadMemoryBytes = std::max(limits.uploadMemoryBytes, 64 * limits.maxBodyBytes);
    return {options, 0};
}

}  // namespace zelvan::inbox
