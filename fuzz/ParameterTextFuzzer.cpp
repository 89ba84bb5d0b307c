// Reads and edits random parameter texts ("Name=Value|..."), checking them against a model of
// their own: the items are the text split at "|", an item's name the part before its first
// "=". A look-up finds the first item of that name whatever the case of its ASCII letters;
// removing a name keeps every other item, in order, and leaves none of that name.
#include "FuzzCheck.h"
#include "host/Rt_param.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kTarget = "partslist_parameter_fuzzer";

template <class TWhat> void Check(bool condition, const TWhat& what) {
    fuzz_support::Check(condition, kTarget, what);
}

std::vector<std::string_view> Items(std::string_view text) {
    std::vector<std::string_view> items;
    for (std::size_t at = 0;;) {
        const std::size_t bar = text.find('|', at);
        items.push_back(text.substr(at, bar == std::string_view::npos ? bar : bar - at));
        if (bar == std::string_view::npos) {
            return items;
        }
        at = bar + 1;
    }
}

std::string_view NameOf(std::string_view item) {
    return item.substr(0, item.find('='));
}

char Folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> Expected(std::string_view text, std::string_view name) {
    for (const std::string_view item : Items(text)) {
        if (SameName(NameOf(item), name)) {
            const std::size_t eq = item.find('=');
            return std::string(eq == std::string_view::npos ? "" : item.substr(eq + 1));
        }
    }
    return std::nullopt;
}

std::optional<std::string> Get(const std::string& text, std::string_view name) {
    std::string value = "\x01untouched";
    if (!Rt_param::GetState_Parameter(text.c_str(), name, value)) {
        Check(value == "\x01untouched", "a failed look-up changed the value");
        return std::nullopt;
    }
    return value;
}

std::string Swapped(std::string_view name) {
    std::string swapped(name);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return swapped;
}

void CheckLookUp(const std::string& text, std::string_view name) {
    const std::optional<std::string> value = Get(text, name);
    Check(value == Expected(text, name), [&] {
        return "the look-up of \"" + std::string(name) + "\" in \"" + text +
               "\" is not the first item of that name";
    });
    Check(Get(text, Swapped(name)) == value, "the look-up depends on the case of the name");
}

void CheckRemoval(const std::string& text, std::string_view name) {
    std::string edited = text;
    edited.push_back('\0');
    edited.append("guard");
    Rt_param::SetState_RemoveParameter(edited.data(), name);
    Check(edited.substr(edited.size() - 6) == std::string("\0guard", 6),
          "the removal wrote past the text's end");
    const std::string result(edited.c_str());

    std::string expected;
    bool any = false;
    for (const std::string_view item : Items(text)) {
        if (!SameName(NameOf(item), name)) {
            if (any) {
                expected += '|';
            }
            expected += item;
            any = true;
        }
    }
    Check(result == expected, [&] {
        return "removing \"" + std::string(name) + "\" from \"" + text + "\" gave \"" + result +
               "\"";
    });
    // An empty text reads as one item with an empty name: removing the last item of that
    // name leaves it.
    Check(!Get(result, name) || (result.empty() && name.empty()),
          "an item of the removed name is left");
    for (const std::string_view item : Items(result)) {
        if (!SameName(NameOf(item), name)) {
            CheckLookUp(result, NameOf(item));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text up to the first NUL (a C string holds no more), then the names to look up,
    // separated by NUL.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string text(input.substr(0, nul));
    std::vector<std::string> names;
    if (nul != std::string_view::npos) {
        std::string_view rest = input.substr(nul + 1);
        for (std::size_t at = 0; at <= rest.size() && names.size() < 8;) {
            std::size_t end = rest.find('\0', at);
            if (end == std::string_view::npos) {
                end = rest.size();
            }
            names.emplace_back(rest.substr(at, end - at));
            at = end + 1;
        }
    }
    // The names the text holds are looked up and removed too.
    const std::vector<std::string_view> items = Items(text);
    for (std::size_t i = 0; i < items.size() && i < 8; ++i) {
        names.emplace_back(NameOf(items[i]));
    }

    std::string none;
    Check(!Rt_param::GetState_Parameter(nullptr, "A", none), "a null text has an item");
    Rt_param::SetState_RemoveParameter(nullptr, "A");
    for (const std::string& name : names) {
        CheckLookUp(text, name);
        CheckRemoval(text, name);
    }
    return 0;
}
