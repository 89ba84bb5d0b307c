#pragma once

#include <string_view>

/// The host's help system: shows a topic of a help file.
namespace HelpSystem {

/// Shows the topic with help context `context` of the help file `helpFile` (a file name such
/// as "VXPARTLISTPARAMFORM.HLP"); context 0 is the file's own first topic.
void ShowHelpContext(std::string_view helpFile, int context);

} // namespace HelpSystem
