#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace minihost {

/// A help topic that was asked for.
struct THelpRequest {
    std::string helpFile;
    int context;
};

/// Where help requests go: the host application sets a listener (it prints them; the
/// stand-in host has no help viewer); tests look at them.
using THelpListener = std::function<void(const THelpRequest&)>;

/// Sets the listener; returns the previous one.
THelpListener SetHelpListener(THelpListener listener);

} // namespace minihost
