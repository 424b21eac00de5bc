#include "ErrorBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// A pasted text can make a message of megabytes, or of many lines. The box
// stays within this share of the screen; the rest is a scroll away.
constexpr double kScreenShare = 0.5;
// Enough of a long line to know it fills the widest box.
constexpr qsizetype kMeasuredLine = 4096;
// Finding the end of a word costs its length at every row it wraps over: a
// run longer than this is wrapped between any two characters at once.
constexpr qsizetype kLongestWord = 4096;

// The message as shown and as a screen reader reads it: every character of
// it, a NUL (which an accessibility bus cannot carry) drawn as the visible
// symbol U+2400.
QString ShownText(const QString& message)
{
    QString shown = message;
    shown.replace(QChar(u'\0'), QChar(0x2400));
    return shown;
}

QTextOption::WrapMode WrapFor(const QString& text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The message, read-only, wrapped between words or, in a long run, between
// any two characters; nothing is inserted and no character is split.
class MessageView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MessageView(const QString& shown, QWidget* parent)
        : QPlainTextEdit(parent), shown_(shown), wrap_(WrapFor(shown))
    {
        setObjectName(QStringLiteral("ErrorMessage"));
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setWordWrapMode(wrap_);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Drawn like a message, not like an input box.
        QPalette shade = palette();
        shade.setColor(QPalette::Base, shade.color(QPalette::Window));
        setPalette(shade);
        setPlainText(shown);
    }

    const QString& shown() const { return shown_; }

    // The width the longest line wants and the height the wrapped text then
    // takes, within the given bounds.
    QSize fittingSize(const QSize& bounds) const
    {
        const QFontMetrics metrics(font());
        const int margins = 2 * qCeil(document()->documentMargin()) + 2;
        const QStringList lines = shown_.split(QLatin1Char('\n'));
        int natural = metrics.averageCharWidth() * 30;
        for (const QString& line : lines) {
            natural = std::max(natural, metrics.horizontalAdvance(line.left(kMeasuredLine)) + margins);
            if (natural >= bounds.width())
                break;
        }
        int width = std::min(natural, bounds.width());
        int height = margins + textHeight(lines, width - margins, bounds.height());
        if (height > bounds.height()) {
            // Too tall: the scroll bar takes its share of the width.
            width = std::min(width + style()->pixelMetric(QStyle::PM_ScrollBarExtent), bounds.width());
            height = bounds.height();
        }
        return {width, height};
    }

private:
    // The wrapped height of the lines at this width, counted no further than
    // the limit: a megabyte is never laid out just to be measured.
    int textHeight(const QStringList& lines, int width, int limit) const
    {
        QTextOption option;
        option.setWrapMode(wrap_);
        qreal height = 0;
        for (const QString& line : lines) {
            QTextLayout layout(line, font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid() && height <= limit; row = layout.createLine()) {
                row.setLineWidth(width);
                height += row.height();
            }
            layout.endLayout();
            if (height > limit)
                break;
        }
        return qCeil(height);
    }

    QString shown_;
    QTextOption::WrapMode wrap_;
};

// To a screen reader the box is an alert and the message its text, which
// it reads out when the box opens.
class ErrorBoxAccessible : public QAccessibleWidget {
public:
    explicit ErrorBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
};

class MessageAccessible : public QAccessibleWidget {
public:
    explicit MessageAccessible(MessageView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<MessageView*>(widget())->shown();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ErrorBoxAccessibleFactory(const QString& /*className*/, QObject* object)
{
    if (auto* view = qobject_cast<MessageView*>(object))
        return new MessageAccessible(view);
    if (auto* box = qobject_cast<ErrorBox*>(object))
        return new ErrorBoxAccessible(box);
    return nullptr;
}

} // namespace

ErrorBox::ErrorBox(const QString& title, const QString& message, QWidget* parent) : QDialog(parent), message_(message)
{
    static const bool factoryInstalled = (QAccessible::installFactory(ErrorBoxAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);

    setObjectName(QStringLiteral("ErrorBox"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* view = new MessageView(ShownText(message), this);
    view_ = view;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(view_, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(800, 600);
    const QSize bounds(qRound(available.width() * kScreenShare), qRound(available.height() * kScreenShare));
    view_->setFixedSize(view->fittingSize(bounds));

    ok_->setDefault(true);
    ok_->setFocus(Qt::OtherFocusReason);
}

void ErrorBox::keyPressEvent(QKeyEvent* event)
{
    // Copies the message exactly, as a message box does.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(message_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ErrorBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

#include "ErrorBox.moc"
