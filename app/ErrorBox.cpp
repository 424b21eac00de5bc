// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "ErrorBox.h"

#include "ErrorBoxAccessibility.h"
#include "MessageView.h"
#include "Platform.h"
#include "ScreenReader.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// A typed or pasted text makes a message of up to the boxes' limit, a
// hundred thousand characters, on one line or many. The box stays within
// this share of the screen; the rest is a scroll away.
constexpr double kScreenShare = 0.5;
// Enough of a long line to know it fills the widest box.
constexpr qsizetype kMeasuredLine = 4096;
// Finding the end of a word costs its length at every row it wraps over: a
// run longer than this is wrapped between any two characters at once.
constexpr qsizetype kLongestWord = 4096;
// However short the message, the box is this many average characters wide.
constexpr int kNarrowestInCharacters = 30;
// Lines are measured in whole pixels but laid out in fractions, and a last
// glyph may reach past its advance: this much room keeps the longest line
// from wrapping.
constexpr int kWrapSlack = 2;

// The message as a screen reader reads it: every character of it, a NUL
// (which an accessibility bus cannot carry) as the visible symbol U+2400.
QString SpokenText(const QString& message)
{
    QString spoken = message;
    spoken.replace(QChar(u'\0'), QChar(0x2400));
    return spoken;
}

// Unicode's first strong isolate and pop directional isolate: what lies
// between them is laid out as a run of its own, which takes its direction
// from its first strong letter and moves nothing around it.
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

bool IsIsolateInitiator(QChar c)
{
    return c.direction() == QChar::DirLRI || c.direction() == QChar::DirRLI || c.direction() == QChar::DirFSI;
}

// The direction controls that the isolate around a quoted text already
// keeps in it: embeddings, overrides and isolates.
bool IsDirectionControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsCombiningMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// Which characters of a quoted text the box draws as a visible mark, and
// as what: each would otherwise show as nothing, break the sentence, or
// look like something the rules allow ("1" and a no-break space reads as
// "1 "). 0: drawn as it is.
//   C0 controls U+0000 to U+001F       their pictures, U+2400 to U+241F (␀ … ␟)
//   DEL                                ␡ U+2421
//   NEL, U+2028, U+2029 (breaks)       ␤ U+2424
//   other format characters (Cf): zero width space and joiners, direction
//   marks, the byte order mark, soft hyphens, tags; not the direction
//   controls that the isolate keeps                   ⬚ U+2B1A
//   spaces (Zs) other than U+0020      ␣ U+2423
//   a combining mark (Mn, Me) that follows anything but a letter or
//   another combining mark, and every mark of a run past its 30th
//   (Unicode's stream-safe limit, UAX #15: no text needs more, and a
//   stack of thousands takes seconds to lay out)      ◌ U+25CC
// stacked: how many combining marks come right before c.
constexpr int kLongestStack = 30;
char16_t VisibleMark(char32_t c, char32_t previous, int stacked)
{
    if (c < 0x20)
        return static_cast<char16_t>(0x2400 + c);
    if (c == 0x7F)
        return 0x2421;
    if (c == 0x85 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return 0x2424;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Format && !IsDirectionControl(c))
        return 0x2B1A;
    if (category == QChar::Separator_Space && c != 0x20)
        return 0x2423;
    if (IsCombiningMark(c) && ((!QChar::isLetter(previous) && !IsCombiningMark(previous)) || stacked >= kLongestStack))
        return 0x25CC;
    return 0;
}

// A quoted text as it is drawn. Its own isolates that do not close within
// it would close or leave open the one around it: they become word joiners,
// which have no direction. Its embeddings and overrides end where it ends.
// What VisibleMark names is drawn as its mark. One UTF-16 unit for each:
// positions in it stay those of the text (a mark for a character beyond
// the BMP is followed by a word joiner, which shows as nothing).
QString DrawnQuote(QString text)
{
    constexpr QChar kWordJoiner(0x2060);
    std::vector<qsizetype> open;
    char32_t previous = 0;
    int stacked = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        if (IsIsolateInitiator(c)) {
            open.push_back(i);
        } else if (c.direction() == QChar::DirPDI) {
            if (open.empty())
                text[i] = kWordJoiner;
            else
                open.pop_back();
        } else if (const char16_t mark = VisibleMark(code, previous, stacked)) {
            text[i] = QChar(mark);
            if (pair)
                text[i + 1] = kWordJoiner;
        }
        stacked = IsCombiningMark(code) ? stacked + 1 : 0;
        previous = code;
        if (pair)
            ++i;
    }
    for (const qsizetype i : open)
        text[i] = kWordJoiner;
    return text;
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

} // namespace

MessageText::MessageText(const QString& message, std::optional<ErrorBox::Quoted> quoted) : spoken_(SpokenText(message))
{
    if (!quoted) {
        drawn_ = spoken_;
        return;
    }
    start_ = quoted->at;
    end_ = quoted->at + quoted->size;
    drawn_ = spoken_.left(start_) + kFirstStrongIsolate + DrawnQuote(spoken_.mid(start_, quoted->size))
             + kPopDirectionalIsolate + spoken_.mid(end_);
}

MessageView::MessageView(MessageText text, QWidget* parent) : QPlainTextEdit(parent), text_(std::move(text))
{
    const QString& shown = text_.drawn();
    setObjectName(QStringLiteral("ErrorMessage"));
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(WrapFor(shown));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Drawn like a message, not like an input box.
    QPalette shade = palette();
    shade.setColor(QPalette::Base, shade.color(QPalette::Window));
    setPalette(shade);
    // Filled before the view takes it: a view filling its own document
    // tells screen readers the drawn form as the text inserted, where
    // they are to hear the text as typed, as the view's name and Text
    // interface give it; that is told once it is in.
    auto* filled = new QTextDocument(this);
    filled->setDocumentLayout(new QPlainTextDocumentLayout(filled));
    filled->setDefaultFont(font());
    // The message is a German sentence around the text that was typed:
    // laid out left to right whatever that text starts with, which keeps
    // its own direction inside it.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    filled->setDefaultTextOption(option);
    filled->setPlainText(shown);
    setDocument(filled);
    QAccessibleTextInsertEvent inserted(this, 0, text_.spoken());
    QAccessible::updateAccessibility(&inserted);
}

QSize MessageView::fittingSize(const QSize& bounds) const
{
    const QFontMetrics metrics(font());
    const int margins = 2 * qCeil(document()->documentMargin()) + kWrapSlack;
    const QStringList lines = text_.drawn().split(QLatin1Char('\n'));
    int natural = metrics.averageCharWidth() * kNarrowestInCharacters;
    for (const QString& line : lines) {
        natural = std::max(natural, metrics.horizontalAdvance(line.left(kMeasuredLine)) + margins);
        if (natural >= bounds.width())
            break;
    }
    int width = std::min(natural, bounds.width());
    // Rows counted as if the scroll bar took its share: should the view
    // show it for a moment while it settles, the text still fits, and
    // the bar goes again.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int height = margins + textHeight(lines, width - margins - scrollBar, bounds.height());
    if (height > bounds.height()) {
        // Too tall: the scroll bar takes its share of the width.
        width = std::min(width + scrollBar, bounds.width());
        height = bounds.height();
    }
    return {width, height};
}

int MessageView::textHeight(const QStringList& lines, int width, int limit) const
{
    const QTextOption option = document()->defaultTextOption();
    qreal height = 0;
    for (const QString& line : lines) {
        QTextLayout layout(line, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid() && height <= limit; row = layout.createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(width);
            height += row.height();
            if (row.leading() < 0)
                height += qCeil(row.leading());
        }
        layout.endLayout();
        if (height > limit)
            break;
    }
    return qCeil(height);
}

ErrorBox::ErrorBox(const QString& title, const QString& message, QWidget* parent, std::optional<Quoted> quoted)
    : QDialog(parent), message_(message)
{
    InstallErrorBoxAccessibility();

    setObjectName(QStringLiteral("ErrorBox"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    // Set before anything is measured by it.
    setFont(ErrorBoxFont(parent));

    icon_ = new QLabel(this);
    drawIcon();
    icon_->setAlignment(Qt::AlignTop);
    icon_->setAccessibleName(QStringLiteral("Error"));

    auto* view = new MessageView(MessageText(message, quoted), this);
    view_ = view;
    // A button of its own, not a button box: a button box is one more
    // unnamed panel to a screen reader, and claims OK's focus as its own.
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Where the style puts a message box's buttons: centred, or at the right.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    if (style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this))
        buttonRow->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon_, 0, 0);
    layout->addWidget(view_, 0, 1);
    layout->addLayout(buttonRow, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(800, 600);
    const QSize bounds(qRound(available.width() * kScreenShare), qRound(available.height() * kScreenShare));
    view_->setFixedSize(view->fittingSize(bounds));

    ok_->setDefault(true);
    ok_->setFocus(Qt::OtherFocusReason);
}

QPixmap ErrorBox::stopIcon(qreal ratio) const
{
    // At the pixel density: the style's own picture where it has one of that
    // many pixels (Windows' and an icon theme's, which come in many sizes or
    // scale), else a stop sign drawn at that density, never the small one
    // enlarged. A style with one size alone (Fusion's 32 pixels) would show
    // its picture at one scale and ours at another: its picture is taken
    // only if it is sharp up to twice the density, so that the box shows
    // one picture at every scale.
    constexpr qreal kDensest = 2.0;
    const int metric = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    const QSize size = icon.actualSize(QSize(metric, metric));
    const QList<QSize> sizes = icon.availableSizes();
    const qreal needed = sizes.size() == 1 ? std::max(ratio, kDensest) : ratio;
    const bool sharp = sizes.isEmpty() || std::any_of(sizes.cbegin(), sizes.cend(), [&](const QSize& available) {
        return available.width() >= qCeil(size.width() * needed);
    });
    if (sharp)
        return icon.pixmap(size, ratio);
    QPixmap drawn(size * ratio);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
    painter.setBrush(QColor(0xd0, 0x10, 0x10));
    painter.drawEllipse(disc);
    const qreal inset = disc.width() * 0.3;
    const QRectF cross = disc.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(Qt::white, disc.width() / 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.end();
    return drawn;
}

void ErrorBox::drawIcon()
{
    icon_->setPixmap(stopIcon(devicePixelRatio()));
}

bool ErrorBox::event(QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Moved to a screen of another density.
    if (event->type() == QEvent::DevicePixelRatioChange)
        drawIcon();
#endif
    return QDialog::event(event);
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
    AnnounceAlert(this, SpokenText(message_));
}
