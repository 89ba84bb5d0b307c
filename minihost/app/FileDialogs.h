#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace minihost::app {

/// How the main window asks the user for a file: a caption, a filter ("Sheets (*.sch);;All
/// files (*)"), and the suggested name. Either gives the file chosen, or none when the user
/// cancels. Replaceable, so that tests answer them.
using TAskFile = std::function<std::optional<std::string>(
    QWidget& parent, const QString& caption, const QString& filter, const QString& suggested)>;

struct TFileDialogs {
    TAskFile open; ///< a file to read
    TAskFile save; ///< a file to write (the dialog asks before an existing file is replaced)

    /// The platform's file dialogs.
    static TFileDialogs Standard();
};

} // namespace minihost::app
