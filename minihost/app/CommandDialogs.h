#pragma once

#include <QObject>

#include <optional>
#include <string>
#include <vector>

class QEvent;
class QWidget;

namespace minihost::app {

/// What the result dialog says when the run reported no problem; after a problem it shows
/// the run's progress log instead.
inline constexpr std::string_view kProcessingComplete = "Parts List Processing Complete";

/// What the host saw of the modal dialogs of one command.
struct TDialogsSeen {
    bool parametersDialog = false;            ///< the parameters dialog came up
    std::optional<std::string> resultMessage; ///< the result dialog's message, "\n" lines
    std::vector<std::string> otherDialogs;    ///< the titles of any other modal dialogs
};

/// How the host meets the modal dialogs that the plug-in's command opens, while it lives.
///
/// The dialogs are the plug-in's classes, which the host does not link: it knows them by
/// their class names and their controls by their object names. The result dialog
/// ("TdlgProcessingComplete") has its message read from "memoMessage" as it opens, and is
/// centred on the host's main window when it came without a parent. When answering (batch
/// mode), every modal dialog is answered once its event loop runs, as a user would: the
/// result dialog with "OKBtn", the parameters dialog ("TFormPartsListParameters") with
/// Cancel, any other with Cancel too, so that nothing waits for a user who is not there.
class TCommandDialogs : public QObject {
public:
    TCommandDialogs(const QWidget& mainWindow, bool answer);
    ~TCommandDialogs() override;
    TCommandDialogs(const TCommandDialogs&) = delete;
    TCommandDialogs& operator=(const TCommandDialogs&) = delete;

    const TDialogsSeen& Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Opened(QWidget& dialog);

    const QWidget& mainWindow_;
    const bool answer_;
    TDialogsSeen seen_;
};

} // namespace minihost::app
