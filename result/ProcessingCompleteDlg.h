#pragma once

#include "result/ClosingCountdown.h"

#include <QDialog>

class QEvent;
class QLabel;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QTimer;

/// The modal dialog that ends every generation run. It says "Parts List Processing Complete",
/// or shows the run's progress log once `SetMessage` has put it in, and closes itself ten
/// seconds after it was created, counting down in "Closing in" / number / "seconds.". A click
/// into the message or Copy To Clipboard holds it: the countdown stops for good, its labels are
/// hidden and the dialog stays until the user closes it. OK and Enter close it with Accepted;
/// Escape, the close button and the end of the countdown with Rejected.
///
/// Every control and the timer carry their names as object names: memoMessage, OKBtn,
/// CancelBtn (never visible), lblClosingText1, lblNumSecondsToClose, lblClosingText2,
/// btnCopyToClipboard and KillProcessingCompleteTimer.
///
/// Line breaks: the message shows one line per "\r\n" (a lone "\r" or "\n" also breaks the
/// line). Text that leaves the dialog, `Message` and the clipboard, has every line break as
/// "\r\n", so a log written with "\r\n" comes back as it went in.
class TdlgProcessingComplete : public QDialog {
    Q_OBJECT

public:
    /// `parent` is the host's main window: the dialog is centred on it when shown (on the
    /// screen without one) and takes its font face, at 8 points, the size the fixed layout
    /// was made for. The countdown timer runs from here on.
    explicit TdlgProcessingComplete(QWidget* parent = nullptr);

    /// Puts `log` in place of the whole message the way the generation command does after a
    /// run with a problem: selects all, replaces the selection by `log`, then puts the caret at
    /// the start with nothing selected, so the log shows from its first line.
    void SetMessage(const QString& log);

    /// The whole message with "\r\n" line breaks: what Copy To Clipboard copies.
    QString Message() const;

    /// Seconds left before the dialog closes itself, as the countdown label shows them.
    int NumSecondsToClose() const { return Countdown.NumSecondsToClose(); }

    /// Stops the timer, then closes with `result` (every way of closing ends here).
    void done(int result) override;

public slots:
    /// One second of the countdown: shows the seconds left and, when none are left, stops the
    /// timer and closes the dialog as the close button would. Does nothing once the countdown
    /// has stopped.
    void KillProcessingCompleteTimerTimer();

    /// A click into the message: stops the countdown for good and hides its labels.
    void memoMessageClick();

    /// Stops the countdown for good, hides its labels, selects the whole message and copies
    /// it to the clipboard as text; the message stays selected.
    void btnCopyToClipboardClick();

    /// Hides "Closing in", "seconds." and the number, in this order.
    void HideClosingText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void StopCountdown();

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QTimer* KillProcessingCompleteTimer;
    QPlainTextEdit* memoMessage;
    QPushButton* btnCopyToClipboard;
    QLabel* lblClosingText1;
    QLabel* lblNumSecondsToClose;
    QLabel* lblClosingText2;
    TClosingCountdown Countdown;
};
