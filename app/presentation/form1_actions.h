#pragma once

#include <span>
#include <string>

#include "app/presentation/controls.h"
#include "app/presentation/open_dialog.h"

namespace zelvan {

class CodePage;

// The controls of the main window that its handlers use.
struct Form1Controls {
    EditBox& Edit1;
    Label& Label2;  // the level line
    Label& Label3;  // the time line
    Label& Label4;  // the points line
    FilePicker& OpenDialog1;
    BusyCursor& busyCursor;
};

// What the main window does, whatever the toolkit: each toolkit's form forwards its events
// here. Handlers may throw (only when memory or another resource runs out); the form reports
// that with RunReportingExceptions and goes on.
class Form1Actions {
  public:
    // `codePage` is the one read at start-up; it and the controls must outlive this object.
    Form1Actions(const Form1Controls& controls, const CodePage& codePage);

    // "Select...": the picked file goes into the edit box; nothing is analysed.
    void Button1Click();
    // "ANALYZE": the edit box's text is judged under the busy cursor, and each line goes into
    // its label the moment it is final, so the level shows while the recording is still read for
    // its result. The analysis takes no events while it runs, so no second one can start.
    void Button2Click();
    // Files dropped from a file manager, local paths only: the first is opened as a path from
    // the command line is. False when there is none to take.
    bool FilesDropped(std::span<const std::u16string> localFiles);
    // A path given at start-up: as if the user had picked it and pressed ANALYZE.
    void OpenFromCommandLine(const std::u16string& path);

    OpenDialog& OpenDialog1() { return openDialog1_; }

  private:
    // As if the user had picked `path` and pressed ANALYZE.
    void open(const std::u16string& path);

    Form1Controls controls_;
    const CodePage& codePage_;
    OpenDialog openDialog1_;
};

}  // namespace zelvan
