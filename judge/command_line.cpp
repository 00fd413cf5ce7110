/*
 * Turns argv into a CommandLine by way of one option table, which DeclareOptions sets up for the
 * parser and for OptionNames alike. ParseCommandLine lets the parser fill a ParsedValues, checks
 * the combinations that the table does not express, and copies the values into the options at the
 * end. A CommandLine starts as a usageError, so an early return with `error` set is a refusal, and
 * the action becomes judge only after the last check.
 */
#include "judge/command_line.h"

#include <CLI/CLI.hpp>
#include <optional>

#include "judge/usage_text.h"
#include "platform/native_path.h"

namespace zelvan {
namespace {

// The parser writes into these fields by reference, so the object must stay in place from
// DeclareOptions until the parse is over. An option that is not given leaves its field at the
// default here.
struct ParsedValues {
    std::string format = "text";
    std::string title{kDefaultTitle};
    bool rank = false;
    bool byPlayer = false;
    std::string playerFrom;
    bool sha256 = false;
    bool summary = false;
    bool follow = false;
    std::string pathList;
    // Owned by the App. Its count tells whether --files-from was given at all, which the text in
    // pathList cannot.
    CLI::Option* pathListOption = nullptr;
    bool nulSeparated = false;
    std::vector<std::string> paths;
};

// The help text is ours (usage.txt), so the parser's own help is never printed: only its
// option table is used.
void DeclareOptions(CLI::App& app, ParsedValues& values) {
    // The parser would take "/cups/may" for an option on Windows, where that is a path rooted
    // on the current drive; every option of ours starts with "-".
    app.allow_windows_style_options(false);
    app.set_help_flag("-h,--help");
    // Serves to raise CallForVersion, which ParseCommandLine turns into an action; no version text
    // is handled here.
    app.set_version_flag("--version", "");
    app.add_option("--format", values.format);
    app.add_option("--title", values.title);
    app.add_flag("--rank", values.rank);
    app.add_flag("--by-player", values.byPlayer);
    app.add_option("--player-from", values.playerFrom);
    app.add_flag("--sha256", values.sha256);
    app.add_flag("--summary", values.summary);
    app.add_flag("-L,--follow", values.follow);
    values.pathListOption = app.add_option("--files-from", values.pathList);
    app.add_flag("-0,--null", values.nulSeparated);
    app.add_option("PATH", values.paths);
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine command;
    CLI::App app;
    ParsedValues values;
    DeclareOptions(app, values);
    try {
        // Help and version arrive as exceptions derived from ParseError, so their handlers must
        // stand before the general one, or --help would end as a usage error. They also leave
        // before the checks below, so --help needs no paths.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        command.action = CommandLine::Action::help;
        return command;
    } catch (const CLI::CallForVersion&) {
        command.action = CommandLine::Action::version;
        return command;
    } catch (const CLI::ParseError& error) {
        command.error = error.what();
        return command;
    }

    const bool listed = values.pathListOption->count() != 0;
    if (values.nulSeparated && !listed) {
        command.error = "-0 (--null) separates the paths of a --files-from list, and none is given";
        return command;
    }
    // A list is enough by itself; whether it holds any paths is not looked at here.
    if (values.paths.empty() && !listed) {
        command.error = "no paths given: name the recordings or folders to judge";
        return command;
    }
    const std::optional<OutputFormat> format = ParseOutputFormat(values.format);
    if (!format) {
        command.error = "unknown format \"" + values.format + "\": use " + OutputFormatChoices();
        return command;
    }
    // Asks whether the option was given, not what it holds: the title has a default, so its value
    // could not tell.
    if (app.count("--title") > 0 && *format != OutputFormat::html) {
        command.error = "--title is for --format html only";
        return command;
    }
    if (values.byPlayer && !values.rank) {
        command.error = "--by-player ranks players: use it with --rank";
        return command;
    }
    // Inside the --by-player check, which has already required --rank: a pattern therefore needs
    // both.
    if (app.count("--player-from") > 0) {
        if (!values.byPlayer) {
            command.error = "--player-from tells the players of --by-player, and it is not given";
            return command;
        }
        // parse is handed command.error for its reason, so the return below adds no message of its
        // own.
        command.options.playerPattern = PlayerPattern::parse(values.playerFrom, command.error);
        if (!command.options.playerPattern) {
            return command;
        }
    }
    command.action = CommandLine::Action::judge;
    command.options.layout = {.format = *format,
                              .ranked = values.rank,
                              .title = values.title,
                              .byPlayer = values.byPlayer,
                              .sha256 = values.sha256};
    command.options.summary = values.summary;
    command.options.walk.followLinks = values.follow;
    // pathList stays unset without the option, which keeps "no list" apart from a list whose name
    // is empty.
    if (listed) {
        command.options.pathList = values.pathList;
    }
    command.options.pathListNulSeparated = values.nulSeparated;
    for (const std::string& path : values.paths) {
        command.options.paths.push_back(PathFromBytes(path));
    }
    return command;
}

std::string_view UsageText() {
    return kUsageText;
}

// Nothing is parsed: `values` only gives the declarations something to bind to, and the names are
// read back from the table.
std::vector<std::string> OptionNames() {
    CLI::App app;
    ParsedValues values;
    DeclareOptions(app, values);
    std::vector<std::string> names;
    // CLI11 keeps names without their dashes, so "-L,--follow" comes back as "L" and "follow" and
    // the dashes are put on again. The positional PATH has neither kind of name and adds nothing.
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_snames()) {
            names.push_back("-" + name);
        }
        for (const std::string& name : option->get_lnames()) {
            names.push_back("--" + name);
        }
    }
    return names;
}

}  // namespace zelvan
