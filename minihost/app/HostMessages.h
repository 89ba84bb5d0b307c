#pragma once

#include "minihost/client/HelpRequests.h"
#include "minihost/client/UserMessages.h"

#include <ostream>

class QWidget;

namespace minihost::app {

/// How errors, warnings, the client's messages and help requests reach the user while it
/// lives. With a window, errors and warnings are message boxes on it; without one (batch
/// mode) each is a line "Error - <message>" or "Warning - <message>" on `lines`, the
/// message's lines (LineBreaks) joined by "\n". The client's messages take the same way, those of
/// level 3 and above as errors. The host has no help viewer: a help request is a line on `lines`.
/// The handlers in place before are put back at the end; the client's listener is cleared.
class THostMessages {
public:
    THostMessages(QWidget* window, std::ostream& lines);
    ~THostMessages();
    THostMessages(const THostMessages&) = delete;
    THostMessages& operator=(const THostMessages&) = delete;

private:
    TUserMessageHandler previousHandler_;
    THelpListener previousHelp_;
};

} // namespace minihost::app
