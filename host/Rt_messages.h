#pragma once

#include <string_view>

/// Messages to the user: the host runtime shows them (modally, with a display). Unlike the
/// pure string helpers of Rt_util.h these have state, the host's windows, and live in the
/// runtime library (minihost/), so code that links only the helpers cannot call them.
namespace Rt_util {

/// Shows an error to the user.
void ShowError(std::string_view message);
/// Shows a warning to the user.
void ShowWarning(std::string_view message);

} // namespace Rt_util
