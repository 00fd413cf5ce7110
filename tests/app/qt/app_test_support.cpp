#include "app_test_support.h"

#include <new>

namespace zelvan::testing {

ZelvanApplication& App() {
    return *qobject_cast<ZelvanApplication*>(QCoreApplication::instance());
}

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string SpyCodePage::narrow(std::u16string_view text) const {
    ++calls_;
    if (narrowsLeft_ == 0) {
        throw std::bad_alloc();
    }
    if (narrowsLeft_ > 0) {
        --narrowsLeft_;
    }
    return utf8_.narrow(text);
}

std::u16string SpyCodePage::widen(std::string_view text) const {
    ++calls_;
    return utf8_.widen(text);
}

}  // namespace zelvan::testing

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
