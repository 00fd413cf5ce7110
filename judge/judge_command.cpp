#include "judge/judge_command.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/recording_analysis.h"
#include "judge/collect_recordings.h"
#include "judge/command_line.h"
#include "judge/folder_lister.h"
#include "judge/in_order_pool.h"
#include "judge/judge_recording.h"
#include "judge/judge_seam.h"
#include "judge/judge_summary.h"
#include "judge/path_list.h"
#include "judge/player_ranking.h"
#include "judge/progress_meter.h"
#include "judge/recording_opener.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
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

// A recording read whose fingerprint was asked for and could not be taken: it is compared with
// no other, and the sha256 column is missing.
constexpr std::string_view kNotFingerprinted =
    "no SHA-256 taken: more than 16 MiB of the file are holes (claimed, not stored), too many "
    "to hash; it is compared with no other recording";
static_assert(SourceDigest::kMostHoleBytes == std::uint64_t{16} << 20, "the message says 16 MiB");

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

// One recording between its opening and its record.
struct InFlight {
    RecordingOpening opening;
    JudgedRecording judged;
};

// The record's analysis: what the opened file holds; for a named path that the analysis
// refuses, nothing read; for a recording that cannot be read, the lines the window shows for
// such a file.
JudgedRecording JudgeInFlight(InFlight& recording, const JudgeInput& input,
                              const CodePage& codePage, RecordingWorkspace& workspace) {
    RecordingOpening& opening = recording.opening;
    if (opening.file) {
        return JudgeOpenedFile(*opening.file, input, codePage, workspace);
    }
    if (opening.acceptance != Acceptance::accepted) {
        RecordingAnalysis refused;
        refused.acceptance = opening.acceptance;
        return {refused, std::nullopt};
    }
    return {AnalyzeUnopenedRecording(codePage), std::nullopt};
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

// A test build can pause a batch between its listing and its reading, to change the files
// meanwhile (see judge_seam.h); the shipped program has no such pause.
#ifdef ZELVAN_JUDGE_TEST_SEAM
using Pause = std::function<void()>;
void PauseHere(const Pause& pause) {
    if (pause) {
        pause();
    }
}
#else
struct Pause {};
void PauseHere(const Pause&) {}
#endif

int Judge(const JudgeOptions& options, std::ostream& out, std::ostream& err,
          const JudgeTerminal& terminal, const Pause& pause) {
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
    PauseHere(pause);
    const std::size_t total = collected.inputs.size();
    ProgressMeter progress(
        err, total,
        terminal.errIsTerminal && !terminal.outIsTerminal && total >= ProgressMeter::kMinimumBatch);
    JudgingReports reports(err, progress, collected.problemCount());
    VerdictTally tally;
    OutputBuffer output(out);
    AppendHeader(options.layout, output.text());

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

    // Each recording is opened here, in order, then read and judged on any core, and its record
    // written here again in order, where its handle is closed too: opening and closing on one
    // thread keep the system's table of handles on one core. Every recording opened and not yet
    // written holds a handle.
    RecordingOpener opener(collected, *codePage, options.walk.followLinks);
    const std::size_t workers = WorkersForThisMachine();
    const std::size_t inFlight = FolderLister::budget().files;
    std::vector<InFlight> recordings(std::min(inFlight, std::max<std::size_t>(total, 1)));
    std::vector<RecordingWorkspace> workspaces(std::max<std::size_t>(workers, 1));
    // The same bytes are found by their SHA-256, so the standings by player always need it.
    const bool fingerprinted = byPlayer || options.layout.sha256;
    if (fingerprinted) {
        for (RecordingWorkspace& workspace : workspaces) {
            workspace.digest.emplace();
        }
    }
    const InOrderSteps steps{
        // Once the output fails nothing more can reach the reader, so judging on would only
        // cost time.
        [&](std::size_t i) {
            if (!out) {
                return false;
            }
            recordings[i % recordings.size()].opening = opener.open(collected.inputs[i]);
            return true;
        },
        [&](std::size_t i, std::size_t worker) {
            InFlight& recording = recordings[i % recordings.size()];
            recording.judged =
                JudgeInFlight(recording, collected.inputs[i], *codePage, workspaces[worker]);
        },
        [&](std::size_t i) {
            InFlight& recording = recordings[i % recordings.size()];
            JudgeInput& input = collected.inputs[i];
            if (!recording.opening.problem.empty()) {
                reports.problem(PathBytes(input.path), recording.opening.problem);
            }
            if (fingerprinted && recording.opening.file && !recording.judged.sha256) {
                reports.problem(PathBytes(input.path), kNotFingerprinted);
            }
            JudgeRecord record =
                MakeJudgeRecord(PathBytes(input.path), recording.judged.analysis, utf8, i, memory);
            record.sha256 = recording.judged.sha256;
            const std::size_t argument = input.argument;
            recording = {};
            // Only the record stays: the input's path is given back, so a ranked batch holds
            // one copy of each path.
            input = {};
            tally.count(record.verdict);
            if (byPlayer) {
                for (const RunMessage& message : players.add(std::move(record), argument)) {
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
        },
    };
    // Room for every handle the batch may hold, and for the few the process holds besides, made
    // before the workers start.
    FolderLister::reserveHandles(recordings.size() + FolderLister::budget().folders + 16);
    RunInOrder(total, workers, recordings.size(), steps);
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

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
        const JudgeTerminal& terminal, const Pause& pause) {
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
        return Judge(command.options, out, err, terminal, pause);
    } catch (const std::exception& error) {
        // Only resource exhaustion can get here: the analysis reports everything else as text.
        err << kName << ": " << Visible(error.what()) << '\n';
        return kJudgeInternalError;
    }
}

}  // namespace

int RunJudge(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
             const JudgeTerminal& terminal) {
    return Run(argc, argv, out, err, terminal, {});
}

#ifdef ZELVAN_JUDGE_TEST_SEAM
int RunJudgePausing(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    const JudgeTerminal& terminal,
                    const std::function<void()>& betweenListingAndReading) {
    return Run(argc, argv, out, err, terminal, betweenListingAndReading);
}
#endif

}  // namespace zelvan
