#pragma once

#include <string>
#include <string_view>

/// The host's parameter texts: items "Name=Value" joined by "|". Names are found without
/// regard to case; values may be empty; an item without "=" is a name with an empty value.
namespace Rt_param {

/// True and the value of the first item named `name`; false (and `value` untouched) when
/// there is none. A null text has no items.
bool GetState_Parameter(const char* parameters, std::string_view name, std::string& value);

/// Removes every item named `name` from the zero-terminated text, in place (the text only
/// gets shorter).
void SetState_RemoveParameter(char* parameters, std::string_view name);

} // namespace Rt_param
