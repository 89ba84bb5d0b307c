#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace testing_support {

/// Answers the next modal dialog that opens, as a user would: waits (turn by turn of the
/// event loop, never on the clock) until a modal widget is active, then hands it to `act`.
/// `seen` counts the dialogs answered, so that a test can tell whether one opened at all.
inline void AnswerNextModal(std::function<void(QDialog&)> act, int* seen = nullptr) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (seen != nullptr) {
            ++*seen;
        }
        act(*dialog);
    });
    timer->start();
}

} // namespace testing_support
