/*
 * Turns window events into control updates and analysis runs. A picked path only reaches the edit
 * box, while a dropped or start-up path goes through `open`, which fills the box and then runs the
 * click handler. That handler reads its path back from the edit box, so the box has to be set
 * first.
 */
#include "app/presentation/form1_actions.h"

#include "analysis/analyze_replay.h"
#include "app/presentation/visible_line.h"

namespace zelvan {
namespace {

// The busy cursor for a scope, hidden again however the scope ends.
class ShownBusyCursor {
  public:
    // If show() throws, the destructor does not run, so hide() is called only after a show() that
    // succeeded.
    explicit ShownBusyCursor(BusyCursor& cursor) : cursor_(cursor) { cursor_.show(); }
    ~ShownBusyCursor() { cursor_.hide(); }
    ShownBusyCursor(const ShownBusyCursor&) = delete;
    ShownBusyCursor& operator=(const ShownBusyCursor&) = delete;

  private:
    BusyCursor& cursor_;
};

}  // namespace

Form1Actions::Form1Actions(const Form1Controls& controls, const CodePage& codePage)
    : controls_(controls), codePage_(codePage), openDialog1_(controls.OpenDialog1) {}

void Form1Actions::Button1Click() {
    if (openDialog1_.run()) {
        controls_.Edit1.setText(openDialog1_.FileName());
    }
}

void Form1Actions::Button2Click() {
    // Named so that it lasts until the analysis returns: an unnamed temporary would hide the
    // cursor at the end of this statement.
    const ShownBusyCursor busy(controls_.busyCursor);
    const auto sink = [this](ReportLine line, const std::u16string& text) {
        switch (line) {
            case ReportLine::level:
                // The level name is the recording's own bytes. Only the display is escaped: the
                // verdict was taken on the name itself.
                controls_.Label2.setCaption(VisibleLine(text));
                return;
            case ReportLine::time:
                controls_.Label3.setCaption(text);
                return;
            case ReportLine::points:
                controls_.Label4.setCaption(text);
                return;
        }
    };
    // The returned report is dropped, since the sink has put each line on its label by then.
    AnalyzeReplay(controls_.Edit1.text(), codePage_, sink);
}

bool Form1Actions::FilesDropped(std::span<const std::u16string> localFiles) {
    if (localFiles.empty()) {
        return false;
    }
    open(localFiles.front());
    return true;
}

void Form1Actions::OpenFromCommandLine(const std::u16string& path) {
    open(path);
}

void Form1Actions::open(const std::u16string& path) {
    openDialog1_.setFileName(path);
    controls_.Edit1.setText(path);
    Button2Click();
}

}  // namespace zelvan
