/*
 * Runs StartUp against steps that only log their names and can be told to fail, then compares the
 * log with the expected order. The same object also receives the exception messages, so the log
 * shows where among the steps a failure was reported. Failures while the program is being set up
 * or run end the sequence, whereas a failure to open the given path is reported and the main loop
 * still runs.
 */
#include "app/presentation/start_up.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_controls.h"
#include "platform/code_page.h"

namespace zelvan {
namespace {

// Records the steps it is asked for; `failing` names a step that throws `failure`.
class RecordingSteps final : public StartUpSteps {
  public:
    void Initialize() override { step("Initialize"); }
    void ShowMainFormOnTaskBar() override { step("ShowMainFormOnTaskBar"); }
    void CreateForm1() override { step("CreateForm1"); }
    void CreateForm2() override { step("CreateForm2"); }
    void OpenInForm1(const std::u16string& path) override {
        opened.push_back(path);
        step("OpenInForm1");
    }
    void Run() override { step("Run"); }
    // Logs directly instead of through step(), so showing a message can never be the step that
    // fails.
    void show(std::u16string_view message) override {
        log.push_back("show");
        shown.emplace_back(message);
    }

    // Empty by default, which matches no step name, so nothing fails unless a test asks for it.
    std::string failing;
    enum class Failure { standard, other } failure = Failure::standard;
    std::vector<std::string> log;
    std::vector<std::u16string> shown;
    std::vector<std::u16string> opened;

  private:
    // The name is logged before the throw, so a failing step still appears in the log, just before
    // the "show" that reports it.
    void step(const std::string& name) {
        log.push_back(name);
        if (name != failing) {
            return;
        }
        if (failure == Failure::standard) {
            throw std::runtime_error("failed in " + name);
        }
        // An int is not a std::exception, so it has no message to show and the box must appear
        // with an empty text.
        throw 7;
    }
};

using Log = std::vector<std::string>;

TEST(StartUpTest, RunsTheStepsInOrderAndOpensTheGivenPathBeforeRunning) {
    const Utf8CodePage codePage;
    RecordingSteps without;
    // Without a path OpenInForm1 must be left out altogether, not called with an empty text.
    EXPECT_EQ(StartUp(without, codePage, std::nullopt), 0);
    EXPECT_EQ(without.log,
              Log({"Initialize", "ShowMainFormOnTaskBar", "CreateForm1", "CreateForm2", "Run"}));

    RecordingSteps with;
    // Both forms exist before the path is opened, and the path arrives unchanged, blank included.
    EXPECT_EQ(StartUp(with, codePage, u"C:\\runs\\a b.rec"), 0);
    EXPECT_EQ(with.log, Log({"Initialize", "ShowMainFormOnTaskBar", "CreateForm1", "CreateForm2",
                             "OpenInForm1", "Run"}));
    EXPECT_EQ(with.opened, std::vector<std::u16string>({u"C:\\runs\\a b.rec"}));
    EXPECT_TRUE(with.shown.empty());
}

TEST(StartUpTest, AFailingStepIsShownInTheExceptionBoxAndEndsStartUp) {
    using Failure = RecordingSteps::Failure;
    const struct {
        const char* failing;
        Failure failure;
        std::u16string message;
        Log log;
    } cases[] = {
        {"Initialize", Failure::standard, u"failed in Initialize", {"Initialize", "show"}},
        {"Initialize", Failure::other, u"", {"Initialize", "show"}},
        {"CreateForm1",
         Failure::standard,
         u"failed in CreateForm1",
         {"Initialize", "ShowMainFormOnTaskBar", "CreateForm1", "show"}},
        {"CreateForm2",
         Failure::other,
         u"",
         {"Initialize", "ShowMainFormOnTaskBar", "CreateForm1", "CreateForm2", "show"}},
        {"Run",
         Failure::standard,
         u"failed in Run",
         {"Initialize", "ShowMainFormOnTaskBar", "CreateForm1", "CreateForm2", "OpenInForm1", "Run",
          "show"}},
        // Opening the path is a click's work: its failure is reported and the window runs.
        {"OpenInForm1",
         Failure::other,
         u"",
         {"Initialize", "ShowMainFormOnTaskBar", "CreateForm1", "CreateForm2", "OpenInForm1",
          "show", "Run"}},
    };
    const Utf8CodePage codePage;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + (c.failure == Failure::other ? " (other)" : ""));
        RecordingSteps steps;
        steps.failing = c.failing;
        steps.failure = c.failure;
        // A path is given in every row, so OpenInForm1 is missing from a log only where an earlier
        // step failed. The result is 0 even after a failure.
        EXPECT_EQ(StartUp(steps, codePage, u"run.rec"), 0);
        EXPECT_EQ(steps.log, c.log);
        // Exactly one message: a failure must not be reported a second time further out.
        EXPECT_EQ(steps.shown, std::vector<std::u16string>({c.message}));
    }
}

}  // namespace
}  // namespace zelvan
