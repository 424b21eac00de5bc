// The error box: the stop icon, the whole message and one OK button, under
// the application's title.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class ErrorBox : public QDialog {
    Q_OBJECT

public:
    ErrorBox(const QString& title, const QString& message, QWidget* parent = nullptr);

    // Exactly the message: what Ctrl+C copies.
    const QString& message() const { return message_; }

    QPlainTextEdit* messageView() const { return view_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString message_;
    QPlainTextEdit* view_;
    QPushButton* ok_;
};
