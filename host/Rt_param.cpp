#include "host/Rt_param.h"

#include "host/Rt_util.h"

#include <cstring>

namespace Rt_param {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return Rt_util::StringsEqual(a, b, Rt_util::TMatchKind::IgnoreCase);
}

// The name of an item: the part before its first "=" (the whole item without one).
std::string_view NameOf(std::string_view item) {
    return item.substr(0, item.find('='));
}

} // namespace

bool GetState_Parameter(const char* parameters, std::string_view name, std::string& value) {
    if (parameters == nullptr) {
        return false;
    }
    std::string_view rest(parameters);
    while (true) {
        const std::size_t bar = rest.find('|');
        const std::string_view item = rest.substr(0, bar);
        if (SameName(NameOf(item), name)) {
            const std::size_t eq = item.find('=');
            value = eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1));
            return true;
        }
        if (bar == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(bar + 1);
    }
}

void SetState_RemoveParameter(char* parameters, std::string_view name) {
    if (parameters == nullptr) {
        return;
    }
    // Kept items move left over removed ones; the text never grows, so writing behind the
    // reading position is safe.
    const std::size_t length = std::strlen(parameters);
    std::size_t write = 0;
    bool any = false;
    for (std::size_t read = 0; read <= length;) {
        std::size_t end = read;
        while (end < length && parameters[end] != '|') {
            ++end;
        }
        const std::size_t size = end - read;
        if (!SameName(NameOf(std::string_view(parameters + read, size)), name)) {
            if (any) {
                parameters[write++] = '|';
            }
            std::memmove(parameters + write, parameters + read, size);
            write += size;
            any = true;
        }
        read = end + 1;
    }
    parameters[write] = '\0';
}

} // namespace Rt_param
