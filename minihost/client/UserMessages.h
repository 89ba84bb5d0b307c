#pragma once

#include <functional>
#include <string_view>

namespace minihost {

/// How errors and warnings reach the user: the host application sets a handler (a message
/// box with a display); without one they go to standard error.
using TUserMessageHandler = std::function<void(bool error, std::string_view message)>;

/// Sets the handler; an empty one restores standard error. Returns the previous handler.
TUserMessageHandler SetUserMessageHandler(TUserMessageHandler handler);

} // namespace minihost
