// Keeps a line edit's text within a length.
#pragma once

#include <QObject>

class QLineEdit;

// Refuses every insertion that would make the edit's text longer than the
// limit: typing, pasting by key, menu or middle button, dropping, input
// methods. A refused insertion changes nothing and is announced by
// refused(). Text set by the program itself is not limited.
class TextLimit : public QObject {
    Q_OBJECT

public:
    TextLimit(QLineEdit* edit, qsizetype maxLength);

signals:
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fits(qsizetype inserted) const;
    bool refuseUnlessFits(qsizetype inserted);
    void showContextMenu(const QPoint& globalPos);

    QLineEdit* edit_;
    qsizetype maxLength_;
};
