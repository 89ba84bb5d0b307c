/*
 * Fills TFileDialogs with Qt's static open and save dialogs. Chosen turns the empty string that
 * the dialogs return on cancel into no file.
 */
#include "minihost/app/FileDialogs.h"

#include <QFileDialog>

namespace minihost::app {

namespace {

std::optional<std::string> Chosen(const QString& file) {
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file.toStdString();
}

} // namespace

TFileDialogs TFileDialogs::Standard() {
    return {
        [](QWidget& parent, const QString& caption, const QString& filter,
           const QString& suggested) {
            // Qt takes the suggested name before the filter, the reverse of TAskFile's order.
            return Chosen(QFileDialog::getOpenFileName(&parent, caption, suggested, filter));
        },
        [](QWidget& parent, const QString& caption, const QString& filter,
           const QString& suggested) {
            return Chosen(QFileDialog::getSaveFileName(&parent, caption, suggested, filter));
        },
    };
}

} // namespace minihost::app
