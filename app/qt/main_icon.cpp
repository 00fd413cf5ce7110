#include "app/qt/main_icon.h"

#include <QString>

// Resources compiled into a static library are only registered when asked for by name, and the
// macro must stand outside any namespace, the unnamed one included.
static void RegisterResources() {
    Q_INIT_RESOURCE(zelvan);
}

namespace zelvan {

QIcon MainIcon() {
    RegisterResources();
    QIcon icon;
    for (int size : {32, 48, 64, 96, 128}) {
        icon.addFile(QStringLiteral(":/icons/zelvancup-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace zelvan
