#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zelvan {

// The form's file-open dialog: runs modally and remembers the file picked last, from which the
// next run starts, so it must live as long as the window.
class OpenDialog {
  public:
    // Shows a dialog over `parent` starting from `startFrom`; the picked path, or nothing on
    // cancel. Replaceable so that tests need no person to click.
    using Runner = std::function<std::optional<QString>(QWidget* parent, const QString& startFrom)>;

    explicit OpenDialog(QWidget* parent);

    // True when the user confirmed a file; FileName() is then that file's full path.
    bool run();
    const QString& FileName() const { return fileName_; }

    void setRunner(Runner runner) { runner_ = std::move(runner); }

  private:
    QWidget* parent_;
    Runner runner_;
    QString fileName_;
};

// The system's file-open dialog: no filter, no title, no initial folder beyond `startFrom`.
std::optional<QString> RunSystemOpenDialog(QWidget* parent, const QString& startFrom);

}  // namespace zelvan
