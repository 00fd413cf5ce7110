#include "judge/judge_command.h"

#include <exception>
#include <memory_resource>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analyze_replay.h"
#include "judge/collect_recordings.h"
#include "judge/command_line.h"
#include "judge/judge_record.h"
#include "judge/judge_summary.h"
#include "judge/progress_meter.h"
#include "judge/record_format.h"
#include "judge/standings.h"
#include "judge/visible_text.h"
#include "platform/code_page.h"

namespace zelvan {
namespace {

constexpr const char* kName = "zelvan-judge";

// Records are gathered and written in chunks of about this size: one write per chunk instead
// of one per record keeps a large batch from paying per-record output costs.
constexpr std::size_t kFlushBytes = 1 << 16;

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

// Every message names what it is about by a path or a text that came from outside.
void Report(std::ostream& err, std::string_view subject, std::string_view message) {
    std::string line = kName;
    line += ": ";
    AppendVisible(line, subject);
    line += ": ";
    AppendVisible(line, message);
    line += '\n';
    err << line;
}

void ReportUsageError(std::ostream& err, std::string_view message) {
    err << kName << ": " << Visible(message) << "\nRun " << kName << " --help for usage.\n";
}

JudgeRecord JudgeOne(JudgeInput& input, const CodePage& codePage, const CodePage& utf8,
                     std::size_t sequence, std::pmr::memory_resource* memory) {
    // The collection made sure that the path text exists.
    const AnalysisReport report =
        AnalyzeReplay(PathText(input.path, codePage).value_or(u""), codePage);
    // Only the record stays: the input's path is given back, so a ranked batch holds one copy
    // of each path.
    JudgeRecord record = MakeJudgeRecord(PathBytes(input.path), report, utf8, sequence, memory);
    input = {};
    return record;
}

int Judge(const JudgeOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const std::unique_ptr<CodePage> codePage = ReadSystemCodePage();
    const Utf8CodePage utf8;

    CollectedPaths collected = CollectRecordings(options.paths, *codePage);
    for (const PathProblem& problem : collected.problems) {
        Report(err, PathBytes(problem.path), problem.message);
    }

    const std::size_t total = collected.inputs.size();
    ProgressMeter progress(err, total, errIsTerminal && total >= ProgressMeter::kMinimumBatch);
    VerdictTally tally;
    OutputBuffer output(out);
    AppendHeader(options.layout, output.text());

    // The ranked records and one pool for all their texts (see JudgeRecord).
    std::pmr::monotonic_buffer_resource recordTexts;
    std::vector<JudgeRecord> ranked;
    std::pmr::memory_resource* memory = std::pmr::get_default_resource();
    if (options.layout.ranked) {
        ranked.reserve(total);
        memory = &recordTexts;
    }
    // Once the output fails nothing more can reach the reader, so judging on would only cost
    // time.
    for (std::size_t i = 0; i < total && out; ++i) {
        JudgeRecord record = JudgeOne(collected.inputs[i], *codePage, utf8, i, memory);
        tally.count(record.verdict);
        if (options.layout.ranked) {
            ranked.push_back(std::move(record));
        } else {
            AppendRecord(options.layout, record, std::nullopt, i == 0, output.text());
            output.flushIfLarge();
        }
        progress.advance();
    }
    collected.inputs = {};
    if (options.layout.ranked) {
        const std::vector<std::optional<std::size_t>> places = RankRecords(ranked);
        for (std::size_t i = 0; i < ranked.size() && out; ++i) {
            AppendRecord(options.layout, ranked[i], places[i], i == 0, output.text());
            output.flushIfLarge();
        }
    }
    AppendFooter(options.layout, output.text());
    output.flush();
    out.flush();
    progress.finish();

    if (options.summary || errIsTerminal) {
        err << SummaryLine(tally, collected.problems.size()) << '\n';
    }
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
        const CommandLine command = ParseCommandLine(argc, argv);
        switch (command.action) {
            case CommandLine::Action::help:
                out << UsageText() << std::flush;
                return kJudgeOk;
            case CommandLine::Action::version:
                out << kName << ' ' << ZELVAN_VERSION << '\n' << std::flush;
                return kJudgeOk;
            case CommandLine::Action::usageError:
                ReportUsageError(err, command.error);
                return kJudgeUsageError;
            case CommandLine::Action::judge:
                break;
        }
        return Judge(command.options, out, err, errIsTerminal);
    } catch (const std::exception& error) {
        // Only resource exhaustion can get here: the analysis reports everything else as text.
        err << kName << ": " << Visible(error.what()) << '\n';
        return kJudgeInternalError;
    }
}

}  // namespace zelvan
