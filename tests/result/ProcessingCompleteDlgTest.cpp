/*
 * Tests the completion dialog: its fixed form and layout, the read-only message memo, the tab
 * order, and a one-second timer that counts down from ten and closes the dialog as rejected on the
 * tenth tick. Clicking into the message or copying it holds the countdown for good, and every way
 * of closing stops the timer. The fixture shows one dialog per test and calls the timer slot
 * KillProcessingCompleteTimerTimer by hand instead of waiting. The host tests check centring and
 * the font taken from a parent.
 */
#include "result/ProcessingCompleteDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const QString kComplete = QStringLiteral("Parts List Processing Complete");
const QString kLog = QStringLiteral("Error - Unknown exception during processing.\r\n"
                                    "\r\n"
                                    "Progress:\r\n"
                                    "About to generate temporary CSV BOM.\r\n"
                                    "Temporary CSV BOM generated.\r\n");

// Looks a child up by object name and fails the test if it is missing, so callers only get null
// after a recorded failure.
template <typename TWidget = QWidget> TWidget* Control(const QWidget& dlg, const char* name) {
    auto* control = dlg.findChild<TWidget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}
QPlainTextEdit* Memo(const QWidget& dlg) {
    return Control<QPlainTextEdit>(dlg, "memoMessage");
}
QLabel* Number(const QWidget& dlg) {
    return Control<QLabel>(dlg, "lblNumSecondsToClose");
}
QTimer* Timer(const QWidget& dlg) {
    // No expectation here: Form asserts for itself that the timer exists.
    return dlg.findChild<QTimer*>(QStringLiteral("KillProcessingCompleteTimer"));
}

class ProcessingCompleteDlg : public ::testing::Test {
protected:
    void SetUp() override { dlg.show(); }

    template <typename TWidget = QWidget> TWidget* Control(const char* name) {
        return ::Control<TWidget>(dlg, name);
    }
    QPlainTextEdit* Memo() { return ::Memo(dlg); }
    QLabel* Number() { return ::Number(dlg); }
    QTimer* Timer() { return ::Timer(dlg); }

    // The three countdown labels are shown and hidden together. The result is the first label's
    // visibility, with a failure recorded if the labels differ.
    bool ClosingTextShown() {
        const bool first = Control("lblClosingText1")->isVisible();
        const bool number = Number()->isVisible();
        const bool second = Control("lblClosingText2")->isVisible();
        EXPECT_TRUE(first == number && number == second) << "the three labels go together";
        return first;
    }

    // Held: no countdown, no countdown labels, and the dialog stays whatever ticks come.
    void ExpectHeld() {
        EXPECT_FALSE(Timer()->isActive());
        EXPECT_FALSE(ClosingTextShown());
        const QString number = Number()->text();
        // Twelve ticks are more than the ten a running count needs to close, so a held dialog that
        // still counted would be gone.
        for (int i = 0; i < 12; ++i) {
            dlg.KillProcessingCompleteTimerTimer();
        }
        EXPECT_EQ(Number()->text(), number);
        EXPECT_TRUE(dlg.isVisible());
    }

    TdlgProcessingComplete dlg;
};

TEST_F(ProcessingCompleteDlg, Form) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Vx Parts List Server"));
    EXPECT_EQ(dlg.size(), QSize(437, 141));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    const Qt::WindowFlags flags = dlg.windowFlags();
    // Only the window type is compared: the mask drops the hint bits, which are checked next.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
    ASSERT_NE(Timer(), nullptr);
    EXPECT_EQ(Timer()->interval(), 1000);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(dlg.NumSecondsToClose(), 10);
}

TEST_F(ProcessingCompleteDlg, Controls) {
    // A label's size follows its text: its rectangle here has none.
    struct TControl {
        const char* Name;
        const char* Kind;
        QRect Geometry;
        QString Text;
        bool Visible;
    };
    // Cancel exists but is hidden; it still takes part in the tab order, and clicking it closes
    // the dialog.
    const std::vector<TControl> controls = {
        {"memoMessage", "QPlainTextEdit", {8, 8, 337, 105}, kComplete, true},
        {"OKBtn", "QPushButton", {356, 8, 75, 25}, "OK", true},
        {"CancelBtn", "QPushButton", {356, 30, 75, 25}, "Cancel", false},
        {"lblClosingText1", "QLabel", {368, 72, 0, 0}, "Closing in", true},
        {"lblNumSecondsToClose", "QLabel", {368, 88, 0, 0}, "10", true},
        {"lblClosingText2", "QLabel", {384, 88, 0, 0}, "seconds.", true},
        {"btnCopyToClipboard", "QPushButton", {64, 120, 145, 17}, "Copy To Clipboard", true},
    };
    const QRect client = dlg.rect();
    for (const TControl& expected : controls) {
        SCOPED_TRACE(expected.Name);
        QWidget* control = Control(expected.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), expected.Kind);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->pos(), expected.Geometry.topLeft());
            EXPECT_TRUE(client.contains(label->geometry()));
            EXPECT_EQ(label->text(), expected.Text);
        } else {
            EXPECT_EQ(control->geometry(), expected.Geometry);
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), expected.Text);
        }
        EXPECT_EQ(control->isVisible(), expected.Visible);
    }
    EXPECT_LT(Number()->x() + Number()->width(), Control("lblClosingText2")->x())
        << "the number runs into \"seconds.\"";
    EXPECT_EQ(dlg.Message(), kComplete);
    // OK is the default button, so Enter accepts the dialog, as the close tests show.
    EXPECT_TRUE(Control<QPushButton>("OKBtn")->isDefault());
}

TEST_F(ProcessingCompleteDlg, MessageIsAReadOnlyScrollingText) {
    QPlainTextEdit* memo = Memo();
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The memo's background takes the window colour of the menu palette.
    EXPECT_EQ(memo->palette().color(QPalette::Base),
              QApplication::palette("QMenu").color(QPalette::Window));
}

TEST_F(ProcessingCompleteDlg, TabOrderAndFirstFocus) {
    QWidget* ok = Control("OKBtn");
    EXPECT_EQ(dlg.focusWidget(), ok);
    QStringList order;
    QWidget* widget = ok;
    // Walks the focus chain once round from OK, keeping only the widgets that take Tab focus.
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != ok);
    EXPECT_EQ(order, QStringList({"OKBtn", "CancelBtn", "memoMessage", "btnCopyToClipboard"}));
}

TEST_F(ProcessingCompleteDlg, CountsDownAndClosesOnTheTenthTickAsTheCloseButtonWould) {
    for (int left = 9; left >= 1; --left) {
        dlg.KillProcessingCompleteTimerTimer();
        EXPECT_EQ(Number()->text(), QString::number(left));
        EXPECT_TRUE(ClosingTextShown());
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(Timer()->isActive());
    }
    // The tenth tick shows 0, hides the dialog as Rejected and stops the timer; a further tick
    // leaves the count at 0.
    dlg.KillProcessingCompleteTimerTimer();
    EXPECT_EQ(Number()->text(), "0");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(Timer()->isActive());
    dlg.KillProcessingCompleteTimerTimer();
    EXPECT_EQ(dlg.NumSecondsToClose(), 0);
}

TEST_F(ProcessingCompleteDlg, ClickIntoTheMessageHolds) {
    // A click inside the viewport, away from any button, is enough to hold the countdown.
    QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ExpectHeld();
}

TEST_F(ProcessingCompleteDlg, CopyToClipboardCopiesTheWholeLogSelectsItAndHolds) {
    dlg.SetMessage(kLog);
    // Clearing first means the clipboard text can only come from the button.
    QApplication::clipboard()->clear();
    QTest::mouseClick(Control("btnCopyToClipboard"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), kLog);
    const QTextCursor cursor = Memo()->textCursor();
    EXPECT_EQ(cursor.selectionStart(), 0);
    // characterCount includes the document's closing paragraph separator, hence the minus one for
    // a selection of the whole text.
    EXPECT_EQ(cursor.selectionEnd(), Memo()->document()->characterCount() - 1);
    ExpectHeld();
}

TEST_F(ProcessingCompleteDlg, CopyToClipboardAfterASuccessfulRunCopiesTheOneLine) {
    QTest::mouseClick(Control("btnCopyToClipboard"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), kComplete);
}

TEST_F(ProcessingCompleteDlg, SetMessageShowsTheLogFromItsStartWithNothingSelected) {
    QString longLog = kLog;
    for (int i = 0; i < 40; ++i) {
        longLog += QStringLiteral("Scanning parts in temporary CSV file\r\n");
    }
    dlg.SetMessage(longLog);
    EXPECT_EQ(dlg.Message(), longLog);
    // The memo splits on newlines, so its first line equals the log's first line before its CRLF.
    EXPECT_EQ(Memo()->toPlainText().split('\n').first(), kLog.split("\r\n").first());
    const QTextCursor cursor = Memo()->textCursor();
    EXPECT_EQ(cursor.position(), 0);
    EXPECT_FALSE(cursor.hasSelection());
    // The view sits at the top even though the 40 extra lines overflow the memo, as the positive
    // maximum shows.
    EXPECT_EQ(Memo()->verticalScrollBar()->value(), 0);
    EXPECT_GT(Memo()->verticalScrollBar()->maximum(), 0);
}

TEST(ProcessingCompleteDlgClose, ClosesAnyWayAndNeverTicksAfterwards) {
    struct TWay {
        const char* Name;
        std::function<void(TdlgProcessingComplete&)> Close;
        int Result;
    };
    const std::vector<TWay> ways = {
        {"OK", [](auto& dlg) { QTest::mouseClick(Control(dlg, "OKBtn"), Qt::LeftButton); },
         QDialog::Accepted},
        {"Enter", [](auto& dlg) { QTest::keyClick(dlg.focusWidget(), Qt::Key_Return); },
         QDialog::Accepted},
        {"Enter in the message", [](auto& dlg) { QTest::keyClick(Memo(dlg), Qt::Key_Enter); },
         QDialog::Accepted},
        {"Escape", [](auto& dlg) { QTest::keyClick(dlg.focusWidget(), Qt::Key_Escape); },
         QDialog::Rejected},
        {"Cancel", [](auto& dlg) { Control<QPushButton>(dlg, "CancelBtn")->click(); },
         QDialog::Rejected},
        {"close button", [](auto& dlg) { dlg.close(); }, QDialog::Rejected},
        {"close button when held",
         [](auto& dlg) {
             // Holds the countdown first, so closing must also work when no count is running.
             QTest::mouseClick(Memo(dlg)->viewport(), Qt::LeftButton);
             dlg.close();
         },
         QDialog::Rejected},
    };
    // Each way gets a fresh dialog that has ticked once, so the number stands at 9, and a tick
    // after closing must leave it there.
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.Name);
        TdlgProcessingComplete dlg;
        dlg.show();
        dlg.KillProcessingCompleteTimerTimer();
        way.Close(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), way.Result);
        EXPECT_FALSE(Timer(dlg)->isActive());
        dlg.KillProcessingCompleteTimerTimer();
        EXPECT_EQ(Number(dlg)->text(), "9");
        EXPECT_EQ(dlg.NumSecondsToClose(), 9);
    }
}

TEST(ProcessingCompleteDlgRun, LeftAloneItClosesItselfThroughItsTimer) {
    TdlgProcessingComplete dlg;
    auto* timer = dlg.findChild<QTimer*>(QStringLiteral("KillProcessingCompleteTimer"));
    ASSERT_NE(timer, nullptr);
    // A zero interval lets exec's event loop run all ten ticks at once.
    timer->setInterval(0);
    // Only for a timer that never closes the dialog: the result then tells.
    QTimer::singleShot(30000, &dlg, [&dlg] { dlg.done(QDialog::Accepted); });
    // Rejected shows that the timer closed the dialog, since the single shot would have accepted
    // it.
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(dlg.NumSecondsToClose(), 0);
    EXPECT_FALSE(timer->isActive());
}

TEST(ProcessingCompleteDlgHost, CentredOnTheHostsMainWindow) {
    QWidget host;
    // Off the screen's centre, and within the screen, which a dialog never leaves.
    host.setGeometry(
        QApplication::primaryScreen()->availableGeometry().adjusted(200, 150, -20, -10));
    host.show();
    TdlgProcessingComplete dlg(&host);
    dlg.show();
    EXPECT_TRUE(dlg.isWindow());
    // The centres may differ by rounding, so a distance of up to two pixels is allowed.
    EXPECT_LE((dlg.geometry().center() - host.geometry().center()).manhattanLength(), 2);
}

TEST(ProcessingCompleteDlgHost, TakesTheHostsFaceAtEightPoints) {
    QWidget host;
    host.setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
    const TdlgProcessingComplete dlg(&host);
    EXPECT_EQ(dlg.font().family(), QStringLiteral("DejaVu Serif"));
    // The dialog keeps the host's font family but uses 8 points instead of the host's 12.
    EXPECT_EQ(dlg.font().pointSize(), 8);
}

TEST(ProcessingCompleteDlgHost, CentredOnTheScreenWithoutAHostWindow) {
    TdlgProcessingComplete dlg;
    dlg.show();
    const QRect screen = dlg.screen()->availableGeometry();
    // Without a parent, the dialog centres on the available area of its own screen.
    EXPECT_LE((dlg.geometry().center() - screen.center()).manhattanLength(), 2);
}

} // namespace
