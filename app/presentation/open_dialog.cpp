/*
 * Starts the picker from the remembered path and replaces that path only after a pick.
 */
#include "app/presentation/open_dialog.h"

#include <optional>

namespace zelvan {

bool OpenDialog::run() {
    std::optional<std::u16string> picked = picker_.pick(fileName_);
    if (!picked) {
        return false;
    }
    fileName_ = *std::move(picked);
    return true;
}

}  // namespace zelvan
