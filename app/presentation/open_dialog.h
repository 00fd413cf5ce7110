#pragma once

#include <string>

#include "app/presentation/controls.h"

namespace zelvan {

// The form's file-open dialog. It lives as long as the window and remembers the file picked
// last, from which the next run starts: not the edit box's text, and not a cancelled run.
class OpenDialog {
  public:
    explicit OpenDialog(FilePicker& picker) : picker_(picker) {}

    // True when the user confirmed a file; FileName() is then that file's full path.
    bool run();
    const std::u16string& FileName() const { return fileName_; }
    void setFileName(std::u16string fileName) { fileName_ = std::move(fileName); }

  private:
    FilePicker& picker_;
    std::u16string fileName_;
};

}  // namespace zelvan
