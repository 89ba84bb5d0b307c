/*
 * Builds the completion dialog at a fixed geometry. A one-second timer drives a TClosingCountdown
 * through KillProcessingCompleteTimerTimer, which updates the number label and closes the dialog
 * when the count runs out. Presses in the memo's viewport, caught by eventFilter, and the copy
 * button both stop the timer and hold the countdown. Every way of closing passes through done,
 * which stops the countdown before the dialog closes.
 */
#include "result/ProcessingCompleteDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

namespace {

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 141;
// The count starts at 10 and each tick takes one off, so the label shows 9 down to 0 and the
// dialog closes on the tenth tick, about ten seconds after it is shown.
constexpr int kTimerIntervalMs = 1000;
constexpr int kFontPointSize = 8;

// Giving each widget an object name lets it be found by name with findChild.
template <typename TWidget> TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = Named(new QLabel(QString::fromLatin1(text), parent), name);
    label->move(left, top);
    // Only the label's position is given; adjustSize sizes it to its text.
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TdlgProcessingComplete::TdlgProcessingComplete(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Vx Parts List Server"));
    setFixedSize(kClientWidth, kClientHeight);
    // The parent's face (a window does not take it by itself), at the size the fixed geometry
    // was laid out for: larger, the number runs into "seconds." and the buttons' texts crowd
    // their frames.
    QFont smaller = parent ? parent->font() : font();
    smaller.setPointSize(kFontPointSize);
    setFont(smaller);

    OKBtn = MakeButton(this, "OKBtn", "OK", QRect(356, 8, 75, 25));
    // As the default button, OK is pressed by Enter, which accepts the dialog.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    CancelBtn = MakeButton(this, "CancelBtn", "Cancel", QRect(356, 30, 75, 25));
    // The button stays hidden, but its connection to reject remains in place.
    CancelBtn->hide();
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    KillProcessingCompleteTimer = Named(new QTimer(this), "KillProcessingCompleteTimer");
    KillProcessingCompleteTimer->setInterval(kTimerIntervalMs);
    connect(KillProcessingCompleteTimer, &QTimer::timeout, this,
            &TdlgProcessingComplete::KillProcessingCompleteTimerTimer);

    memoMessage = Named(new QPlainTextEdit(this), "memoMessage");
    memoMessage->setGeometry(8, 8, 337, 105);
    memoMessage->setReadOnly(true);
    // Read-only, but the keyboard may still scroll and select, as in a desktop memo.
    memoMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoMessage->setPlainText(QStringLiteral("Parts List Processing Complete"));
    QPalette memoPalette = memoMessage->palette();
    // The memo's base is painted in the window colour of the menu palette instead of the usual
    // text-entry colour.
    memoPalette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    memoMessage->setPalette(memoPalette);
    // Mouse presses go to the viewport, not to the text widget around it.
    memoMessage->viewport()->installEventFilter(this);

    btnCopyToClipboard =
        MakeButton(this, "btnCopyToClipboard", "Copy To Clipboard", QRect(64, 120, 145, 17));
    connect(btnCopyToClipboard, &QPushButton::clicked, this,
            &TdlgProcessingComplete::btnCopyToClipboardClick);

    lblClosingText1 = MakeLabel(this, "lblClosingText1", "Closing in", 368, 72);
    // "10" equals kStartSeconds; the first tick replaces it with "9".
    lblNumSecondsToClose = MakeLabel(this, "lblNumSecondsToClose", "10", 368, 88);
    lblClosingText2 = MakeLabel(this, "lblClosingText2", "seconds.", 384, 88);

    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, memoMessage);
    setTabOrder(memoMessage, btnCopyToClipboard);
    OKBtn->setFocus();

    // The timer starts before FormCreate resets the countdown. No tick can arrive in between,
    // because timeouts are delivered only by the event loop.
    KillProcessingCompleteTimer->start();
    FormCreate();
}

void TdlgProcessingComplete::SetMessage(const QString& log) {
    QTextCursor cursor = memoMessage->textCursor();
    // Selecting the whole document and then inserting the text replaces the entire message in a
    // single edit.
    cursor.select(QTextCursor::Document);
    cursor.insertText(log);
    // setPosition without KeepAnchor collapses the selection, so nothing is left selected.
    cursor.setPosition(0);
    memoMessage->setTextCursor(cursor);
}

QString TdlgProcessingComplete::Message() const {
    QTextCursor all(memoMessage->document());
    all.select(QTextCursor::Document);
    // A selection ends its lines with paragraph separators; the log's own are CR LF.
    return all.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void TdlgProcessingComplete::done(int result) {
    // FormClose stops the timer and holds the countdown first, so no tick arrives once closing has
    // begun, whichever way the dialog is closed.
    FormClose();
    QDialog::done(result);
}

void TdlgProcessingComplete::KillProcessingCompleteTimerTimer() {
    // The tick is empty once the countdown is held or expired, and the number label is then left
    // unchanged.
    const std::optional<TClosingCountdown::TTick> tick = Countdown.Tick();
    if (!tick) {
        return;
    }
    lblNumSecondsToClose->setText(QString::fromStdString(tick->Label));
    if (tick->Close) {
        KillProcessingCompleteTimer->stop();
        // close() reaches done, whose StopCountdown holds a countdown that has already expired;
        // Hold changes nothing then.
        close();
    }
}

void TdlgProcessingComplete::memoMessageClick() {
    StopCountdown();
    HideClosingText();
}

void TdlgProcessingComplete::btnCopyToClipboardClick() {
    StopCountdown();
    HideClosingText();
    // The selection is only visible to the user; Message reads the whole document whatever is
    // selected.
    memoMessage->selectAll();
    QGuiApplication::clipboard()->setText(Message());
}

void TdlgProcessingComplete::HideClosingText() {
    lblClosingText1->hide();
    lblClosingText2->hide();
    lblNumSecondsToClose->hide();
}

bool TdlgProcessingComplete::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on the viewport count. The base result is returned, so the press still reaches
    // the viewport and places the caret.
    if (watched == memoMessage->viewport() && event->type() == QEvent::MouseButtonPress) {
        memoMessageClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgProcessingComplete::FormCreate() {
    // Resets the countdown to a fresh one at 10 seconds in the Counting state.
    Countdown = TClosingCountdown();
}

void TdlgProcessingComplete::FormClose() {
    StopCountdown();
}

void TdlgProcessingComplete::StopCountdown() {
    // The timer is stopped before Hold. On a countdown that has already expired, Hold changes
    // nothing.
    KillProcessingCompleteTimer->stop();
    Countdown.Hold();
}
