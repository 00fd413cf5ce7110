#pragma once

#include <cstddef>
#include <string>

namespace zelvan::inbox {

// `byteCount` bytes from the system's random source as lower-case hex, two digits a byte: the
// ids and tokens that must not be guessed. Throws std::system_error when the system gives no
// random bytes.
std::string RandomHex(std::size_t byteCount);

}  // namespace zelvan::inbox
