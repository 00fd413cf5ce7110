#pragma once

class QWidget;

namespace zelvan {

// The designs ask for Tahoma, which most Linux systems lack; without this hint the font
// matcher may fall back to any family, serif included.
void PreferSansSerifFallback(QWidget& form);

}  // namespace zelvan
