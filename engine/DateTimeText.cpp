/*
 * Formats the current local date and time as the locale's date and time text.
 */
#include "engine/DateTimeText.h"

#include <ctime>

namespace engine {

std::string LocalDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // When the text would not fit in 128 bytes, strftime returns 0 and the result is empty.
    const std::size_t length = std::strftime(text, sizeof text, "%x %X", &local);
    return std::string(text, length);
}

} // namespace engine
