#pragma once

#include <QDialog>

class QFrame;
class QPushButton;

/// A plain dialog with "OK" and "Cancel" at its right: OK is the default button and accepts,
/// Cancel (and Escape, and the close button) rejects. It has a fixed dialog border, the
/// parent's font and opens in the centre of the screen; `Bevel1` is a framed area that
/// dialogs built on it may use or hide.
class TOKRightDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKRightDlg(QWidget* parent = nullptr);

protected:
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QFrame* Bevel1;
};
