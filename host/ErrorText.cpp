#include "host/ErrorText.h"

#include <array>
#include <cstring>

namespace ErrorText {

std::string Of(int error) {
    std::array<char, 256> buffer{};
    // The GNU strerror_r: it returns the text, in `buffer` or in a static table.
    return ::strerror_r(error, buffer.data(), buffer.size());
}

} // namespace ErrorText
