#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"  // the tests' folders: testing::TempDir

namespace zelvan::judge_test {

// A complete recording: one frame, the given level name and events, padded with zero bytes to
// 90 bytes. Its 30-byte blocks start with 1 (the frame count), the name's 11th byte and, at
// offset 60 inside the frame area, `scoreByte`: so a 99 there scores "102" and a 0 "100".
std::string RecordingBytes(std::string_view level,
                           const std::vector<testing::RecordingEvent>& events,
                           unsigned char scoreByte = 99);

// The tests write paths with "/". Windows joins the names that a walk finds to their folder
// with "\", and the tests give it their paths in its own spelling too, so that one separator
// stands throughout. Native puts "\" for each "/" of a path or an expected output on Windows;
// NativeEscaped puts "\\", as tsv and json write a backslash. Elsewhere the text stays as it is.
std::string Native(std::string_view text);
std::string NativeEscaped(std::string_view text);

// Whether symbolic links can be made in `temp` (not under Wine, which makes none); leaves a
// link named "link-probe" there.
bool LinksWork(const testing::TempDir& temp);

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the judge command with `arguments` in the folder `workingFolder`, no shell involved.
// Standard output goes to `outPath` when given (and `out` stays empty), else it is captured.
ProcessResult RunJudgeProcess(const std::vector<std::string>& arguments,
                              const std::string& workingFolder, const std::string& outPath = "");

}  // namespace zelvan::judge_test
