/*
 * Reaches the running application through Qt's global instance, turns file paths into Qt text and
 * prints Qt values for gtest.
 */
#include "app_test_support.h"

namespace zelvan::testing {

ZelvanApplication& App() {
    // The cast gives null for a missing or different application, so a ZelvanApplication must
    // exist before the first call.
    return *qobject_cast<ZelvanApplication*>(QCoreApplication::instance());
}

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace zelvan::testing

// In the global namespace, where QString lives, so that gtest finds it.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}

void PrintTo(const QSize& s, std::ostream* out) {
    *out << s.width() << " x " << s.height();
}

void PrintTo(const QImage& image, std::ostream* out) {
    *out << "an image of " << image.width() << " x " << image.height();
}
