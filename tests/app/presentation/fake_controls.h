#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/presentation/controls.h"

namespace zelvan::testing {

// Every caption written to any label of a form, in order, so that a test sees when a line
// arrived and not only the last text.
using CaptionLog = std::vector<std::pair<std::string, std::u16string>>;

class FakeEditBox final : public EditBox {
  public:
    std::u16string text() const override { return text_; }
    void setText(std::u16string_view text) override { text_ = text; }

  private:
    std::u16string text_;
};

class FakeLabel final : public Label {
  public:
    FakeLabel(std::string name, std::u16string caption, CaptionLog& log)
        : name_(std::move(name)), caption_(std::move(caption)), log_(log) {}

    void setCaption(std::u16string_view text) override {
        caption_ = text;
        log_.emplace_back(name_, caption_);
    }
    const std::u16string& caption() const { return caption_; }

  private:
    std::string name_;
    std::u16string caption_;
    CaptionLog& log_;
};

// Answers with `answer` (nothing: the user cancels) and records where each run started from.
class FakeFilePicker final : public FilePicker {
  public:
    std::optional<std::u16string> pick(std::u16string_view startFrom) override {
        startedFrom.emplace_back(startFrom);
        return answer;
    }

    std::optional<std::u16string> answer;
    std::vector<std::u16string> startedFrom;
};

// Logs each change of the cursor among the captions, so that a test sees which lines were
// written under it.
class FakeBusyCursor final : public BusyCursor {
  public:
    explicit FakeBusyCursor(CaptionLog& log) : log_(log) {}

    void show() override { log_.emplace_back("BusyCursor", u"shown"); }
    void hide() noexcept override { log_.emplace_back("BusyCursor", u"hidden"); }

  private:
    CaptionLog& log_;
};

class FakeExceptionBox : public ExceptionBox {
  public:
    void show(std::u16string_view message) override { shown.emplace_back(message); }

    std::vector<std::u16string> shown;
};

}  // namespace zelvan::testing
