#include "app_test_support.h"

namespace zelvan::testing {

ZelvanApplication& App() {
    return *qobject_cast<ZelvanApplication*>(QCoreApplication::instance());
}

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace zelvan::testing

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
