// Another program may keep extending a recording while it is judged. The readers stop at the
// size the file had when they opened it, so they end however fast it grows, and what grew after
// the opening plays no part.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "recording/compute_points.h"
#include "recording/read_finish_result.h"
#include "tests/results/run_result_test_support.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::RecordingBuilder;

// Grows the file by 64 MiB every millisecond (a hole each time, so the disk stays empty) until
// it is stopped or the file reaches 1 TiB.
class Grower {
  public:
    explicit Grower(std::filesystem::path path)
        : thread_([this, path = std::move(path)] {
              std::uintmax_t size = std::filesystem::file_size(path);
              while (!stop_ && size < (std::uintmax_t{1} << 40)) {
                  size += std::uintmax_t{64} << 20;
                  std::error_code ignored;
                  std::filesystem::resize_file(path, size, ignored);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~Grower() {
        stop_ = true;
        thread_.join();
    }
    Grower(const Grower&) = delete;
    Grower& operator=(const Grower&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs `read` on a thread of its own, so that a reader that never ends fails the test instead of
// hanging it.
template <typename Result>
std::optional<Result> WithinAMinute(std::function<Result()> read) {
    auto done = std::make_shared<std::promise<Result>>();
    auto result = done->get_future();
    std::thread([done, read = std::move(read)] { done->set_value(read()); }).detach();
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        return std::nullopt;
    }
    return result.get();
}

TEST(GrowingFile, ReadersEndHoweverFastTheFileGrows) {
#ifdef _WIN32
    GTEST_SKIP() << "growing a file by resizing writes zeros here rather than leaving holes";
#else
    testing::TempDir folder;
    // A count that lies, so that the finish reader goes on for as long as the file does.
    const auto path = folder.write("run.rec", RecordingBuilder()
                                                  .header(0, "QWQUU001.LEV")
                                                  .frames(0)
                                                  .u32(0xFFFFFFFFu)
                                                  .event({6.77, 0})
                                                  .event({6.77, 0})
                                                  .event({6.77, 0})
                                                  .bytes());
    const Grower grower(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const auto result =
        WithinAMinute<RunResult>([path] { return ReadFinishResult(testing::Utf16Path(path)); });
    ASSERT_TRUE(result.has_value()) << "the finish reader did not end";
    const auto points =
        WithinAMinute<std::u16string>([path] { return ComputePoints(testing::Utf16Path(path)); });
    ASSERT_TRUE(points.has_value()) << "the points reader did not end";
    // Zeros never count for the points. For the finish they are events of type 0 at +0.0, so
    // the result depends on how much had grown at the opening; that it comes at all is the point.
    EXPECT_EQ(*points, u"100");
#endif
}

}  // namespace
}  // namespace zelvan
