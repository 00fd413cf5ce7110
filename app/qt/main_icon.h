#pragma once

#include <QIcon>

namespace zelvan {

// The application icon MAINICON, one image per size (32 to 128 pixels), from the resources.
QIcon MainIcon();

}  // namespace zelvan
