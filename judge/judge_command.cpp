#include "judge/judge_command.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "analysis/analyze_replay.h"
#include "judge/collect_recordings.h"
#include "judge/judge_record.h"
#include "judge/progress_meter.h"
#include "judge/record_format.h"
#include "platform/code_page.h"

namespace zelvan {
namespace {

constexpr const char* kName = "zelvan-judge";

// Records are gathered and written in chunks of about this size: one write per chunk instead
// of one per record keeps a large batch from paying per-record output costs.
constexpr std::size_t kFlushBytes = 1 << 16;

constexpr const char* kDescription =
    "Judges ZelvanCup recordings (.rec) as the points calculator window does, many at a time.";

constexpr const char* kFooter =
    R"(A PATH that is a folder stands for every file below it whose path the analysis
accepts: a regular file with ".rec" or ".REC" (case-sensitive) anywhere in its path. They
are judged sorted by the bytes of their paths; links to folders are not followed. Any other
PATH is judged as given: a path the analysis refuses is a result, not an error. Put -- before
paths that start with "-".

Formats (output is UTF-8):
  text  each path on its own line, then its Level, Time and Points lines exactly as the
        window shows them; a blank line between recordings.
  tsv   a header row "path, level, result, points" (tab-separated), then one row per
        recording. result is the Time text without its padding blanks; points is the score,
        or the verdict word when there is none. Tab, line feed, carriage return and
        backslash in a field are written as \t, \n, \r and \\.
  json  JSON Lines: one object per recording and line with the keys path, level, result,
        points and verdict. level and result are null for a refused path; points is a
        number only when scored, else null.

Verdict words: "scored", "refused" (not a regular file with .rec/.REC in its path),
"wrong level", "time outside window".

Paths are converted to the analysis's path text as UTF-8. A name that is not valid UTF-8
would name another file after that conversion, so it is reported on stderr and not judged.

Exit status: 0 every path was judged; 1 some folder could not be read or some name was not
valid UTF-8 (the rest were judged); 2 usage error; 3 output could not be written; 4
unexpected failure.)";

struct Options {
    std::string format = "text";
    std::vector<std::string> paths;
};

class OutputBuffer {
  public:
    explicit OutputBuffer(std::ostream& out) : out_(out) {}

    std::string& text() { return text_; }
    void flushIfLarge() {
        if (text_.size() >= kFlushBytes) {
            flush();
        }
    }
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

  private:
    std::ostream& out_;
    std::string text_;
};

int Judge(const Options& options, OutputFormat format, std::ostream& out, std::ostream& err,
          bool errIsTerminal) {
    const std::unique_ptr<CodePage> codePage = ReadSystemCodePage();
    const Utf8CodePage utf8;

    CollectedPaths collected = CollectRecordings(options.paths, *codePage);
    for (const PathProblem& problem : collected.problems) {
        err << kName << ": " << problem.path << ": " << problem.message << '\n';
    }

    const std::size_t total = collected.inputs.size();
    ProgressMeter progress(err, total, errIsTerminal && total >= ProgressMeter::kMinimumBatch);
    OutputBuffer output(out);
    AppendHeader(format, output.text());
    bool first = true;
    for (JudgeInput& input : collected.inputs) {
        const AnalysisReport report = AnalyzeReplay(input.pathText, *codePage);
        AppendRecord(format, MakeJudgeRecord(std::move(input.path), report, utf8), first,
                     output.text());
        first = false;
        output.flushIfLarge();
        if (!out) {
            break;  // nothing more can reach the reader; judging on would only cost time
        }
        progress.advance();
    }
    output.flush();
    out.flush();
    progress.finish();

    if (!out) {
        err << kName << ": the output could not be written\n";
        return kJudgeOutputFailed;
    }
    return collected.problems.empty() ? kJudgeOk : kJudgeSomeNotJudged;
}

}  // namespace

int RunJudge(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
    try {
        CLI::App app(kDescription, kName);
        app.footer(kFooter);
        app.set_version_flag("--version", std::string(kName) + " " + ZELVAN_VERSION);
        Options options;
        app.add_option("--format", options.format, "Output format: text, tsv or json")
            ->type_name("FORMAT")
            ->capture_default_str();
        app.add_option("PATH", options.paths, "Recordings and folders to judge");

        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            out << app.help() << std::flush;
            return kJudgeOk;
        } catch (const CLI::CallForVersion& version) {
            out << version.what() << '\n' << std::flush;
            return kJudgeOk;
        } catch (const CLI::ParseError& error) {
            err << kName << ": " << error.what() << "\nRun " << kName << " --help for usage.\n";
            return kJudgeUsageError;
        }

        if (options.paths.empty()) {
            err << kName << ": no paths given: name the recordings or folders to judge\nRun "
                << kName << " --help for usage.\n";
            return kJudgeUsageError;
        }
        const std::optional<OutputFormat> format = ParseOutputFormat(options.format);
        if (!format) {
            err << kName << ": unknown format \"" << options.format
                << "\": use text, tsv or json\nRun " << kName << " --help for usage.\n";
            return kJudgeUsageError;
        }
        return Judge(options, *format, out, err, errIsTerminal);
    } catch (const std::exception& error) {
        // Only resource exhaustion can get here: the analysis reports everything else as text.
        err << kName << ": " << error.what() << '\n';
        return kJudgeInternalError;
    }
}

}  // namespace zelvan
