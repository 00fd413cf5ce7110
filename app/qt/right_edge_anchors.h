#pragma once

#include <vector>

class QWidget;

namespace zelvan {

// Qt has no anchors: this keeps chosen controls at their designed distance from their
// container's right edge when the container is resized. Controls not registered stay put.
class RightEdgeAnchors {
  public:
    // Both take the distance to the right edge as it is now, so register while the container
    // still has its designed width. The left edge stays, the right edge follows.
    void stretch(QWidget& control);
    // The width stays, the whole control follows the right edge.
    void follow(QWidget& control);

    void apply(int containerWidth) const;

  private:
    struct Anchored {
        QWidget* control;
        int rightMargin;
        bool stretches;
    };

    void add(QWidget& control, bool stretches);

    std::vector<Anchored> anchored_;
};

}  // namespace zelvan
