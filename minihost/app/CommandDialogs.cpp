/*
 * Watches every widget shown in the application for as long as the object lives, through an event
 * filter installed on the application object. Each modal top-level window other than the main
 * window goes to Opened. Opened records what it saw, telling dialogs apart by class name, and in
 * answer mode it schedules a button press for when the dialog's own event loop runs.
 */
#include "minihost/app/CommandDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace minihost::app {

namespace {

bool IsA(const QWidget& widget, const char* className) {
    return std::strcmp(widget.metaObject()->className(), className) == 0;
}

// Presses the button as a user would, or closes the dialog the way its button would.
void Press(QWidget& dialog, const char* buttonName, bool accept) {
    // A button found by object name is clicked, so its own handlers run; without one, a dialog is
    // accepted or rejected directly, and any other widget is closed.
    if (auto* button = dialog.findChild<QAbstractButton*>(buttonName)) {
        button->click();
    } else if (auto* asDialog = qobject_cast<QDialog*>(&dialog)) {
        accept ? asDialog->accept() : asDialog->reject();
    } else {
        dialog.close();
    }
}

} // namespace

TCommandDialogs::TCommandDialogs(const QWidget& mainWindow, bool answer)
    : mainWindow_(mainWindow), answer_(answer) {
    qApp->installEventFilter(this);
}

TCommandDialogs::~TCommandDialogs() {
    qApp->removeEventFilter(this);
}

bool TCommandDialogs::eventFilter(QObject* watched, QEvent* event) {
    // Only Show events that do not come from the window system count.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal() && widget != &mainWindow_) {
            Opened(*widget);
        }
    }
    // Returning false lets every event go on to its target; the filter only watches.
    return false;
}

void TCommandDialogs::Opened(QWidget& dialog) {
    bool accept = false;
    const char* button = "CancelBtn";
    if (IsA(dialog, "TdlgProcessingComplete")) {
        if (const auto* memo = dialog.findChild<QPlainTextEdit*>("memoMessage")) {
            seen_.resultMessage = memo->toPlainText().toStdString();
        }
        // Only a result dialog without a parent is moved, with its frame centred on the main
        // window's frame.
        if (dialog.parentWidget() == nullptr) {
            QRect placed = dialog.frameGeometry();
            placed.moveCenter(mainWindow_.frameGeometry().center());
            dialog.move(placed.topLeft());
        }
        accept = true;
        button = "OKBtn";
    } else if (IsA(dialog, "TFormPartsListParameters")) {
        seen_.parametersDialog = true;
    } else {
        seen_.otherDialogs.push_back(dialog.windowTitle().toStdString());
    }
    if (answer_) {
        // Shown, the dialog is about to run its own event loop: the answer comes from there.
        QTimer::singleShot(0, &dialog, [target = QPointer<QWidget>(&dialog), button, accept] {
            if (target != nullptr && target->isVisible()) {
                Press(*target, button, accept);
            }
        });
    }
}

} // namespace minihost::app
