#include "judge/judge_command.h"

#include <exception>
#include <memory_resource>
#include <string>
#include <utility>
#include <vector>

#include "analysis/recording_analysis.h"
#include "judge/collect_recordings.h"
#include "judge/command_line.h"
#include "judge/judge_summary.h"
#include "judge/path_list.h"
#include "judge/player_ranking.h"
#include "judge/progress_meter.h"
#include "judge/recording_places.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/read_only_file.h"
#include "platform/sha256.h"
#include "platform/visible_text.h"
#include "standings/judge_record.h"
#include "standings/ranking.h"
#include "standings/record_format.h"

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

// Messages written while recordings are judged: each in the place of the progress meter's line.
class JudgingReports {
  public:
    JudgingReports(std::ostream& err, ProgressMeter& progress, std::size_t problems)
        : err_(err), progress_(progress), problems_(problems) {}

    void problem(std::string_view path, std::string_view message) {
        note(path, message);
        ++problems_;
    }
    // Told, but no reason for the exit status.
    void note(std::string_view path, std::string_view message) {
        progress_.clear();
        Report(err_, path, message);
    }
    std::size_t problems() const { return problems_; }

  private:
    std::ostream& err_;
    ProgressMeter& progress_;
    std::size_t problems_;
};

// The analysis of the recording at `text`, and with `digest` its SHA-256 too, read from the
// same opening of the file right after the analysis. A path that the analysis would not read
// (no mark, no regular file there, a file that cannot be opened) is analysed by its path, with
// the same lines as ever, and has no SHA-256.
RecordingAnalysis Analyze(std::u16string_view text, const CodePage& codePage, SourceDigest* digest,
                          std::optional<Sha256Digest>& sha256) {
    if (digest != nullptr && HoldsRecordingMark(text, codePage)) {
        if (const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(text)) {
            RecordingAnalysis analysis = AnalyzeRecordingFrom(*file, codePage);
            sha256 = digest->of(*file);
            return analysis;
        }
    }
    return AnalyzeRecording(text, codePage);
}

JudgeRecord JudgeOne(JudgeInput& input, RecordingPlaces& places, const CodePage& codePage,
                     const CodePage& utf8, std::size_t sequence, std::pmr::memory_resource* memory,
                     SourceDigest* digest, JudgingReports& reports) {
    // The collection made sure that the path text exists. A recording whose folder can no
    // longer be reached is refused like a file that is gone, and reported.
    std::string reason;
    const std::optional<std::u16string> text = places.enter(input, reason);
    if (!text) {
        reports.problem(PathBytes(input.path), reason);
    }
    std::optional<Sha256Digest> sha256;
    const RecordingAnalysis analysis = Analyze(text.value_or(u""), codePage, digest, sha256);
    // Its record keeps the lines of a file that cannot be opened, as the window shows them; but
    // that is no verdict on the recording, so it is reported too.
    if (text && CouldNotOpen(analysis)) {
        const std::string why = ReadOnlyFile::whyNotOpened(*text);
        reports.problem(PathBytes(input.path),
                        why.empty() ? std::string("cannot be read") : "cannot be read: " + why);
    }
    places.leave();
    // Only the record stays: the input's path is given back, so a ranked batch holds one copy
    // of each path.
    JudgeRecord record = MakeJudgeRecord(PathBytes(input.path), analysis, utf8, sequence, memory);
    record.sha256 = sha256;
    input = {};
    return record;
}

// The paths of the command line, then those of the list.
std::vector<NativePath> NamedPaths(const JudgeOptions& options,
                                   std::vector<PathMessage>& messages) {
    std::vector<NativePath> paths = options.paths;
    if (options.pathList) {
        ReadPathList(*options.pathList, options.pathListNulSeparated, paths, messages);
    }
    return paths;
}

int Judge(const JudgeOptions& options, std::ostream& out, std::ostream& err,
          const JudgeTerminal& terminal) {
    const std::unique_ptr<CodePage> codePage = ReadSystemCodePage();
    const Utf8CodePage utf8;

    std::vector<PathMessage> listMessages;
    // Kept: a player is told by the path that a recording was named by or found below.
    const std::vector<NativePath> named = NamedPaths(options, listMessages);
    CollectedPaths collected = CollectRecordings(named, *codePage, options.walk);
    collected.messages.insert(collected.messages.begin(), listMessages.begin(), listMessages.end());
    for (const PathMessage& message : collected.messages) {
        Report(err, PathBytes(message.path), message.message);
    }
    const std::size_t total = collected.inputs.size();
    ProgressMeter progress(err, total,
                           terminal.errIsTerminal && !terminal.outIsThatTerminal &&
                               total >= ProgressMeter::kMinimumBatch);
    JudgingReports reports(err, progress, collected.problemCount());
    VerdictTally tally;
    OutputBuffer output(out);
    AppendHeader(options.layout, output.text());
    RecordingPlaces recordingPlaces(*codePage);

    // The ranked records and one pool for all their texts (see JudgeRecord). By player, only
    // what the standings keep of a run goes to the pool; a record they do not keep is freed.
    std::pmr::monotonic_buffer_resource recordTexts;
    std::vector<JudgeRecord> ranked;
    std::pmr::memory_resource* memory = std::pmr::get_default_resource();
    const bool byPlayer = options.layout.ranked && options.layout.byPlayer;
    if (options.layout.ranked && !byPlayer) {
        memory = &recordTexts;
        ranked.reserve(total);
    }
    PlayerRanking players(options.playerPattern ? &*options.playerPattern : nullptr, named,
                          &recordTexts);
    if (byPlayer) {
        players.reserve(total);
    }
    // The same bytes are found by their SHA-256, so the standings by player always need it.
    std::optional<SourceDigest> digest;
    if (byPlayer || options.layout.sha256) {
        digest.emplace();
    }
    // Once the output fails nothing more can reach the reader, so judging on would only cost
    // time.
    for (std::size_t i = 0; i < total && out; ++i) {
        const std::size_t namedIndex = collected.inputs[i].named;
        JudgeRecord record = JudgeOne(collected.inputs[i], recordingPlaces, *codePage, utf8, i,
                                      memory, digest ? &*digest : nullptr, reports);
        tally.count(record.verdict);
        if (byPlayer) {
            for (const RunMessage& message : players.add(std::move(record), namedIndex)) {
                if (message.problem) {
                    reports.problem(message.path, message.text);
                } else {
                    reports.note(message.path, message.text);
                }
            }
        } else if (options.layout.ranked) {
            ranked.push_back(std::move(record));
        } else {
            AppendRecord(options.layout, record, std::nullopt, i == 0, output.text());
            output.flushIfLarge();
        }
        progress.advance();
    }
    collected.inputs = {};
    if (byPlayer) {
        const std::vector<PlayerStanding> rows = players.standings().ranked();
        for (std::size_t i = 0; i < rows.size() && out; ++i) {
            AppendRow(options.layout, PlayerRow(rows[i]), i == 0, output.text());
            output.flushIfLarge();
        }
    } else if (options.layout.ranked) {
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

    if (options.summary || terminal.errIsTerminal) {
        const std::optional<std::size_t> playerCount =
            byPlayer ? std::optional(players.standings().playerCount()) : std::nullopt;
        err << SummaryLine(tally, reports.problems(), playerCount) << '\n';
    }
    if (!out) {
        err << kName << ": the output could not be written\n";
        return kJudgeOutputFailed;
    }
    return reports.problems() == 0 ? kJudgeOk : kJudgeSomeNotJudged;
}

// Help and version are output like records: when they cannot be written, that is an error.
int WriteText(std::ostream& out, std::ostream& err, std::string_view text) {
    out << text << std::flush;
    if (!out) {
        err << kName << ": the output could not be written\n";
        return kJudgeOutputFailed;
    }
    return kJudgeOk;
}

}  // namespace

int RunJudge(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
             const JudgeTerminal& terminal) {
    try {
        const CommandLine command = ParseCommandLine(argc, argv);
        switch (command.action) {
            case CommandLine::Action::help:
                return WriteText(out, err, UsageText());
            case CommandLine::Action::version:
                return WriteText(out, err, std::string(kName) + ' ' + ZELVAN_VERSION + '\n');
            case CommandLine::Action::usageError:
                ReportUsageError(err, command.error);
                return kJudgeUsageError;
            case CommandLine::Action::judge:
                break;
        }
        return Judge(command.options, out, err, terminal);
    } catch (const std::exception& error) {
        // Only resource exhaustion can get here: the analysis reports everything else as text.
        err << kName << ": " << Visible(error.what()) << '\n';
        return kJudgeInternalError;
    }
}

}  // namespace zelvan
