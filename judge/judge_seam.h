#pragma once

// Only a test build of the judge library (compiled with ZELVAN_JUDGE_TEST_SEAM) has this: the
// shipped program cannot pause.
#ifdef ZELVAN_JUDGE_TEST_SEAM

#include <functional>
#include <ostream>

#include "judge/judge_command.h"

namespace zelvan {

// RunJudge, calling `betweenListingAndReading` once every path is collected (every folder
// listed, every named path examined) and before any recording is opened: a test changes the
// files there, as another program could at that moment, and sees what the batch makes of it.
int RunJudgePausing(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    const JudgeTerminal& terminal,
                    const std::function<void()>& betweenListingAndReading);

}  // namespace zelvan

#endif
