/*
 * Installs handlers that show errors, warnings, the client's messages and help requests, and keeps
 * them in place for as long as a THostMessages lives. Handler builds one sink per channel. Without
 * a window, the sink writes a line to the stream. With a window, it raises a modal message box on
 * that window. The constructor swaps in the new handlers and keeps the ones they replace, and the
 * destructor clears the client's listener and puts the kept ones back.
 */
#include "minihost/app/HostMessages.h"

#include "host/LineBreaks.h"
#include "minihost/client/ClientState.h"

#include <QMessageBox>
#include <QWidget>

#include <string>

namespace minihost::app {

namespace {

// Client messages at this level or higher are shown as errors and lower ones as warnings; for
// example, level 2 is a warning and level 3 an error.
constexpr std::int32_t kClientErrorLevel = 3;

// The message's lines as every reader of the system splits them, for a terminal.
std::string WithNewlines(std::string_view text) {
    std::string joined;
    bool first = true;
    // `first` turns false only after the first pass, so '\n' goes between lines and never after
    // the last one.
    for (std::string_view line; LineBreaks::TakeLine(text, line); first = false) {
        if (!first) {
            joined += '\n';
        }
        joined += line;
    }
    return joined;
}

TUserMessageHandler Handler(QWidget* window, std::ostream& lines) {
    if (window == nullptr) {
        // The stream is captured by reference, so it must outlive every installed handler;
        // std::endl flushes each message as it is written.
        return [&lines](bool error, std::string_view message) {
            lines << (error ? "Error - " : "Warning - ") << WithNewlines(message) << std::endl;
        };
    }
    return [window](bool error, std::string_view message) {
        const QString text =
            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        if (error) {
            QMessageBox::critical(window, QStringLiteral("minihost"), text);
        } else {
            QMessageBox::warning(window, QStringLiteral("minihost"), text);
        }
    };
}

} // namespace

THostMessages::THostMessages(QWidget* window, std::ostream& lines)
    : previousHandler_(SetUserMessageHandler(Handler(window, lines))),
      previousHelp_(SetHelpListener([&lines](const THelpRequest& request) {
          lines << "minihost: help was asked for (topic " << request.context << " of "
                << request.helpFile << "); this host has no help viewer" << std::endl;
      })) {
    TClientState::Instance().SetMessageListener(
        [show = Handler(window, lines)](const TClientMessage& message) {
            show(message.level >= kClientErrorLevel, message.text);
        });
}

THostMessages::~THostMessages() {
    // Cleared first, because the listener holds a handler that may refer to the window or the
    // stream.
    TClientState::Instance().SetMessageListener({});
    SetHelpListener(std::move(previousHelp_));
    SetUserMessageHandler(std::move(previousHandler_));
}

} // namespace minihost::app
