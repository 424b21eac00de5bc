// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The Compare window: its stored layout, keys, focus, handlers and what a
// screen reader gets, driven by real key and mouse events.
#include "Unit1.h"

#include "Deadlines.h"
#include "Expected.h"
#include "FocusMark.h"
#include "TApplication.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

using namespace compare::expected;
namespace deadline = compare::deadline;

namespace {

// Counts what reaches the reporter and keeps the last message.
struct Recorded : ErrorReporter {
    void reportError(QWidget& /*window*/, std::exception_ptr error) noexcept override
    {
        ++count;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            lastMessage = e.what();
        }
    }
    void reportError(QWidget& /*window*/, const QString& message) noexcept override
    {
        ++count;
        lastMessage = message.toStdString();
    }

    int count = 0;
    std::string lastMessage;
};

// A way of putting a text into a box at its cursor, as a user does.
using Insertion = std::function<void(QLineEdit*, const QString&)>;

struct PasteByKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;

    void operator()(QLineEdit* edit, const QString& text) const
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, key, modifiers);
        QCoreApplication::processEvents(); // a refusal is reported after the key
    }
};

void PasteFromMenu(QLineEdit* edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QContextMenuEvent opened(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &opened);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const auto actions = menu->actions();
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](QAction* a) {
        return a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(QLatin1String("&Paste"));
    });
    QVERIFY(paste != actions.cend());
    (*paste)->trigger();
    menu->close();
    QCoreApplication::processEvents();
}

void DropAtTheCursor(QLineEdit* edit, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QCoreApplication::processEvents();
}

void Type(QLineEdit* edit, const QString& text)
{
    QTest::keyClicks(edit, text);
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(Insertion)

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithFocusInTheFirstBox();
    void layoutMatchesTheStoredForm_data();
    void layoutMatchesTheStoredForm();
    void labelsFitTheirText();
    void controlsLookAsStored();
    void resizingMovesNothing();
    void tabOrder();
    void modifiedTabDoesNotMoveFocus();
    void enterComparesFromEveryPlace_data();
    void enterComparesFromEveryPlace();
    void enterWithModifiersDoesNothing();
    void enterOnCloseClosesAndEscapeDoesNothing();
    void keyboardFocusSelectsAllButClickDoesNot();
    void failedComparisonLeavesThePanel();
    void boxesCutNothingAndRefuseTooLongTexts();
    void insertionsBeyondTheLimitAreRefused_data();
    void insertionsBeyondTheLimitAreRefused();
    void insertionsUpToTheLimitGoIn_data();
    void insertionsUpToTheLimitGoIn();
    void aReplacedSelectionMakesRoom_data();
    void aReplacedSelectionMakesRoom();
    void noCharacterTypedIntoAFullBoxGoesIn_data();
    void noCharacterTypedIntoAFullBoxGoesIn();
    void screenReaderInsertionsKeepTheLimit();
    void windowStaysOnTheScreen();
    void screenReaderNamesAndVerdict();
    void drawnWithEveryDevicePixel();
    void boxesDrawTheirTextShaped_data();
    void boxesDrawTheirTextShaped();
    void focusIsVisibleOnEveryControl_data();
    void focusIsVisibleOnEveryControl();
    void boxFramesStandOut_data();
    void boxFramesStandOut();

private:
    QWidget* focused() const { return QApplication::focusWidget(); }
    // The first box with the focus, holding the text, its cursor at the end.
    QLineEdit* focusedHolding(const QString& text)
    {
        form_->Edit1->setText(text);
        form_->Edit1->setFocus(Qt::OtherFocusReason);
        form_->Edit1->end(false);
        return form_->Edit1;
    }
    void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
    }
    // Dresses the window and every control in a look, light or dark: the
    // program's dark palette, or on Windows, Windows' own, light or dark as
    // the app mode was when the program started (form_tests_dark starts it
    // dark): false where that is the other one. wearOwnLook() goes back.
    bool wear(QStyle* look, bool dark)
    {
#ifdef Q_OS_WIN
        constexpr int kHalfLight = 128;
        if (dark != (QGuiApplication::palette().color(QPalette::Window).lightness() < kHalfLight))
            return false;
#else
        if (dark)
            form_->setPalette(DarkPalette());
#endif
        form_->setStyle(look);
        for (QWidget* w : form_->findChildren<QWidget*>())
            w->setStyle(look);
        return true;
    }
    void wearOwnLook()
    {
        form_->setStyle(nullptr);
        for (QWidget* w : form_->findChildren<QWidget*>())
            w->setStyle(nullptr);
        form_->setPalette(QPalette());
    }

    std::unique_ptr<Recorded> errors_; // outlives the form
    std::unique_ptr<TForm1> form_;
};

void TestForm1::init()
{
    errors_ = std::make_unique<Recorded>();
    form_ = std::make_unique<TForm1>(*errors_);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), deadline::WindowActive()));
}

void TestForm1::cleanup()
{
    form_.reset();
}

void TestForm1::startsEmptyWithFocusInTheFirstBox()
{
    QCOMPARE(form_->windowTitle(), Q(kTitle));
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QVERIFY(form_->Edit1->text().isEmpty());
    QVERIFY(form_->Edit2->text().isEmpty());
    QCOMPARE(form_->Panel2->text(), Q(kResult));
    QCOMPARE(focused(), form_->Edit1);
}

void TestForm1::layoutMatchesTheStoredForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QString>("caption");
    // clang-format off
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 313, 25) << Q(kHeading);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 48, 313, 97) << Q(kGroup);
    QTest::newRow("Edit1") << "Edit1" << QRect(16, 48, 121, 21) << QString();
    QTest::newRow("Edit2") << "Edit2" << QRect(168, 48, 121, 21) << QString();
    QTest::newRow("Panel2") << "Panel2" << QRect(8, 192, 313, 25) << Q(kResult);
    QTest::newRow("Button1") << "Button1" << QRect(8, 152, 75, 25) << Q(kCompareButton);
    QTest::newRow("Button2") << "Button2" << QRect(88, 152, 75, 25) << Q(kCloseButton);
    // clang-format on
}

QRect ScaledRect(const QRect& r, double s)
{
    return QRect(qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s));
}

QString Caption(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return {};
}

void TestForm1::layoutMatchesTheStoredForm()
{
    QFETCH(QString, name);
    QFETCH(QRect, stored);
    QFETCH(QString, caption);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), ScaledRect(stored, form_->layoutScale()));
    QCOMPARE(Caption(widget), caption);
    const bool inGroup = name.startsWith(QLatin1String("Edit"));
    QCOMPARE(widget->parentWidget(), inGroup ? static_cast<QWidget*>(form_->GroupBox1) : form_.get());
    QCOMPARE(form_->size(), ScaledRect(QRect(0, 0, 331, 225), form_->layoutScale()).size());
}

void TestForm1::labelsFitTheirText()
{
    const double s = form_->layoutScale();
    QCOMPARE(form_->Label1->pos(), QPoint(qRound(16 * s), qRound(24 * s)));
    QCOMPARE(form_->Label2->pos(), QPoint(qRound(168 * s), qRound(24 * s)));
    for (QLabel* label : {form_->Label1, form_->Label2}) {
        QCOMPARE(label->parentWidget(), form_->GroupBox1);
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
    QCOMPARE(form_->Label1->text(), Q(kNumber1));
    QCOMPARE(form_->Label2->text(), Q(kNumber2));
}

void TestForm1::controlsLookAsStored()
{
    // 11 pixels at 96 dpi, and every control shares the window's font.
    QCOMPARE(form_->font().pixelSize(), qRound(11 * form_->logicalDpiY() / 96.0));
    QCOMPARE(form_->layoutScale(), QFontMetrics(form_->font()).height() / 13.0);
    for (QLabel* panel : {form_->Panel1, form_->Panel2}) {
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->lineWidth(), 1);
        QCOMPARE(panel->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->textFormat(), Qt::PlainText);
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(form_->GroupBox1->focusPolicy(), Qt::NoFocus);
    QVERIFY(form_->Button1->isDefault());
    QVERIFY(!form_->Button2->isDefault());
    for (auto* w : form_->findChildren<QWidget*>()) {
        QFont font = w->font();
        if (qobject_cast<FocusMarkLineEdit*>(w)) // measures its text unshaped
            font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
        QCOMPARE(font, form_->font());
    }
    // Window frame: sizable, with minimize and maximize boxes.
    const auto flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::MSWindowsFixedSizeDialogHint));
    QCOMPARE(form_->minimumSize(), QSize(0, 0));
    QCOMPARE_GT(form_->maximumSize().width(), 10000);
}

void TestForm1::resizingMovesNothing()
{
    QHash<QWidget*, QRect> before;
    for (auto* w : form_->findChildren<QWidget*>())
        before.insert(w, w->geometry());
    const QSize larger = form_->size() * 2;
    form_->resize(larger);
    QTRY_COMPARE_WITH_TIMEOUT(form_->size(), larger, deadline::Settles());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(it.key()->geometry(), it.value());
}

void TestForm1::tabOrder()
{
    const QList<QWidget*> order = {form_->Edit1, form_->Edit2, form_->Button1, form_->Button2, form_->Edit1};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        press(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), order[i + 1]);
    }
    for (qsizetype i = order.size() - 1; i > 0; --i) {
        press(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), order[i - 1]);
    }
}

void TestForm1::modifiedTabDoesNotMoveFocus()
{
    for (QWidget* start : form_->focusableControls()) {
        start->setFocus(Qt::OtherFocusReason);
        QCOMPARE(focused(), start);
        press(start, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focused(), start);
        press(start, Qt::Key_Tab, Qt::AltModifier);
        QCOMPARE(focused(), start);
    }
}

void TestForm1::enterComparesFromEveryPlace_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("key");
    // clang-format off
    QTest::newRow("Return in Edit1") << "Edit1" << int(Qt::Key_Return);
    QTest::newRow("Return in Edit2") << "Edit2" << int(Qt::Key_Return);
    QTest::newRow("Return on Button1") << "Button1" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in Edit2") << "Edit2" << int(Qt::Key_Enter);
    // clang-format on
}

void TestForm1::enterComparesFromEveryPlace()
{
    QFETCH(QString, place);
    QFETCH(int, key);
    QTest::keyClicks(form_->Edit1, QStringLiteral("5"));
    press(form_->Edit1, Qt::Key_Tab);
    QTest::keyClicks(form_->Edit2, QStringLiteral("3"));
    auto* target = form_->findChild<QWidget*>(place);
    target->setFocus(Qt::OtherFocusReason);
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    press(target, Qt::Key(key), modifiers);
    QCOMPARE(form_->Panel2->text(), Q(kBigger));
    QCOMPARE(focused(), target);
    QVERIFY(form_->isVisible());
}

void TestForm1::enterWithModifiersDoesNothing()
{
    // A bad text: any click of Compare would show up as an error.
    form_->Edit1->setText(QStringLiteral("x"));
    form_->Edit2->setText(QStringLiteral("2"));
    for (QWidget* place : form_->focusableControls()) {
        place->setFocus(Qt::TabFocusReason);
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
                const auto keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
                press(place, key, modifier | keypad);
                QCOMPARE(errors_->count, 0);
                QVERIFY(form_->isVisible());
            }
        }
    }
    QCOMPARE(form_->Panel2->text(), Q(kResult));
    form_->Edit1->setText(QStringLiteral("1"));
    press(form_->Edit2, Qt::Key_Return);
    QCOMPARE(form_->Panel2->text(), Q(kSmaller));
}

void TestForm1::enterOnCloseClosesAndEscapeDoesNothing()
{
    form_->Edit1->setText(QStringLiteral("1"));
    form_->Edit2->setText(QStringLiteral("1"));
    for (QWidget* place : form_->focusableControls()) {
        place->setFocus(Qt::TabFocusReason);
        press(place, Qt::Key_Escape);
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->Panel2->text(), Q(kResult));
    }
    QCOMPARE(errors_->count, 0);
    form_->Button2->setFocus(Qt::TabFocusReason);
    press(form_->Button2, Qt::Key_Return);
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->Panel2->text(), Q(kResult));
}

void TestForm1::keyboardFocusSelectsAllButClickDoesNot()
{
    form_->Edit2->setText(QStringLiteral("12.5"));
    press(form_->Edit1, Qt::Key_Tab);
    QCOMPARE(focused(), form_->Edit2);
    QCOMPARE(form_->Edit2->selectedText(), QStringLiteral("12.5"));

    form_->Edit1->setText(QStringLiteral("7.25"));
    form_->Edit1->deselect();
    QTest::mouseClick(form_->Edit1, Qt::LeftButton, Qt::NoModifier, QPoint(5, form_->Edit1->height() / 2));
    QCOMPARE(focused(), form_->Edit1);
    QVERIFY(form_->Edit1->selectedText().isEmpty());
}

void TestForm1::failedComparisonLeavesThePanel()
{
    press(form_->Edit1, Qt::Key_Return); // both boxes empty
    QCOMPARE(errors_->count, 1);
    QCOMPARE(errors_->lastMessage, NotANumber(""));
    QCOMPARE(form_->Panel2->text(), Q(kResult));

    form_->Edit1->setText(QStringLiteral("2"));
    form_->Edit2->setText(QStringLiteral("2.0"));
    press(form_->Edit2, Qt::Key_Return);
    QCOMPARE(form_->Panel2->text(), Q(kSame));

    form_->Edit2->setText(QStringLiteral("1e400"));
    press(form_->Edit2, Qt::Key_Return);
    QCOMPARE(errors_->count, 2);
    QCOMPARE(errors_->lastMessage, std::string(kOverflow));
    QCOMPARE(form_->Panel2->text(), Q(kSame));
    QCOMPARE(form_->Edit2->text(), QStringLiteral("1e400"));
}

// The line edit's own maximum would cut a paste to fit; the boxes have
// none, and refuse a text beyond theirs whole, even from the program.
void TestForm1::boxesCutNothingAndRefuseTooLongTexts()
{
    QCOMPARE(form_->Edit1->maxLength(), INT_MAX);
    QCOMPARE(form_->Edit2->maxLength(), INT_MAX);
    const qsizetype limit = TForm1::kMaxTextLength;
    const QString longest = QStringLiteral("0").repeated(limit - 3) + QStringLiteral("1.5");
    form_->Edit1->setText(longest);
    form_->Edit2->setText(QStringLiteral("1.5"));
    QCOMPARE(form_->Edit1->text(), longest);
    press(form_->Edit2, Qt::Key_Return);
    QCOMPARE(form_->Panel2->text(), Q(kSame));
    QCOMPARE(errors_->count, 0);

    form_->Edit1->setText(QStringLiteral("0").repeated(1 << 20));
    QCOMPARE(form_->Edit1->text(), longest);
    QTRY_COMPARE_WITH_TIMEOUT(errors_->count, 1, deadline::Settles());
    QCOMPARE(errors_->lastMessage, std::string(kTooLong));
}

namespace {

// Every way a user has of putting text into a box, and whether it goes in a
// character at a time (typing) or in one piece.
void AddInsertionRows(bool withDrop = true)
{
    QTest::addColumn<Insertion>("insert");
    QTest::addColumn<bool>("byCharacter");
    // clang-format off
    QTest::newRow("Ctrl+V") << Insertion(PasteByKey{Qt::Key_V, Qt::ControlModifier}) << false;
    QTest::newRow("Shift+Insert") << Insertion(PasteByKey{Qt::Key_Insert, Qt::ShiftModifier}) << false;
    QTest::newRow("menu") << Insertion(PasteFromMenu) << false;
    if (withDrop)
        QTest::newRow("drop") << Insertion(DropAtTheCursor) << false;
    QTest::newRow("typing") << Insertion(Type) << true;
    // clang-format on
}

} // namespace

void TestForm1::insertionsBeyondTheLimitAreRefused_data()
{
    AddInsertionRows();
}

// Whatever way text comes in, what would pass the limit is refused whole,
// never cut to fit, and reported once. Typed, it goes in key by key up to
// the limit.
void TestForm1::insertionsBeyondTheLimitAreRefused()
{
    QFETCH(Insertion, insert);
    QFETCH(bool, byCharacter);
    const QString almost = QStringLiteral("1").repeated(TForm1::kMaxTextLength - 3);
    QLineEdit* edit = focusedHolding(almost);

    insert(edit, QStringLiteral("2345"));
    QTRY_COMPARE_WITH_TIMEOUT(errors_->count, 1, deadline::Settles());
    QVERIFY2(errors_->lastMessage.find(std::to_string(TForm1::kMaxTextLength)) != std::string::npos,
        errors_->lastMessage.c_str());
    COMPARE_TEXT(edit->text(), almost + (byCharacter ? QStringLiteral("234") : QString()));
    QCOMPARE(form_->Panel2->text(), Q(kResult));
}

void TestForm1::insertionsUpToTheLimitGoIn_data()
{
    AddInsertionRows();
}

// What fits goes in whole, up to the last character the box takes.
void TestForm1::insertionsUpToTheLimitGoIn()
{
    QFETCH(Insertion, insert);
    const QString almost = QStringLiteral("1").repeated(TForm1::kMaxTextLength - 4);
    QLineEdit* edit = focusedHolding(almost);

    insert(edit, QStringLiteral("2345"));
    COMPARE_TEXT(edit->text(), almost + QStringLiteral("2345"));
    QCOMPARE(errors_->count, 0);
}

void TestForm1::aReplacedSelectionMakesRoom_data()
{
    // Not a drop, which inserts where it points and keeps the selection.
    AddInsertionRows(false);
}

// A full box takes a paste or a key that replaces its selection.
void TestForm1::aReplacedSelectionMakesRoom()
{
    QFETCH(Insertion, insert);
    const QString full = QStringLiteral("1").repeated(TForm1::kMaxTextLength);
    QLineEdit* edit = focusedHolding(full);
    edit->setSelection(full.size() - 4, 4);

    insert(edit, QStringLiteral("2345"));
    COMPARE_TEXT(edit->text(), full.left(full.size() - 4) + QStringLiteral("2345"));
    QCOMPARE(errors_->count, 0);
}

void TestForm1::noCharacterTypedIntoAFullBoxGoesIn_data()
{
    QTest::addColumn<QString>("typed");
    // clang-format off
    QTest::newRow("digit") << QStringLiteral("5");
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("zero-width space") << QString(QChar(0x200B));
    QTest::newRow("soft hyphen") << QString(QChar(0x00AD));
    // clang-format on
}

// Whatever character a key types, printable or not, one or two code units,
// a full box does not take it.
void TestForm1::noCharacterTypedIntoAFullBoxGoesIn()
{
    QFETCH(QString, typed);
    const QString almost = QStringLiteral("1").repeated(TForm1::kMaxTextLength - 1);
    QLineEdit* edit = form_->Edit1;
    edit->setText(almost);
    edit->setFocus(Qt::OtherFocusReason);
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_2);
    const QString full = almost + QLatin1Char('2');
    QCOMPARE(edit->text(), full);

    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, typed, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(edit->text().size(), full.size());
    COMPARE_TEXT(edit->text(), full);
    QTRY_COMPARE_WITH_TIMEOUT(errors_->count, 1, deadline::Settles());
    // The refused key left nothing to undo: undo takes back the key before it.
    edit->undo();
    COMPARE_TEXT(edit->text(), almost);
}

// A screen reader edits through the accessibility bridge, which sets the
// whole text: the same limit, refused whole with the same message.
void TestForm1::screenReaderInsertionsKeepTheLimit()
{
    QLineEdit* edit = form_->Edit2;
    edit->setText(QStringLiteral("42"));
    edit->setCursorPosition(1);
    QAccessibleEditableTextInterface* editable = QAccessible::queryAccessibleInterface(edit)->editableTextInterface();
    QVERIFY(editable);
    editable->insertText(1, QStringLiteral("9").repeated(TForm1::kMaxTextLength - 1));
    QTRY_COMPARE_WITH_TIMEOUT(errors_->count, 1, deadline::Settles());
    QCOMPARE(edit->text(), QStringLiteral("42"));
    QCOMPARE(edit->cursorPosition(), 1);
    editable->replaceText(0, 2, QStringLiteral("9").repeated(TForm1::kMaxTextLength + 1));
    QTRY_COMPARE_WITH_TIMEOUT(errors_->count, 2, deadline::Settles());
    QCOMPARE(edit->text(), QStringLiteral("42"));
    // What fits goes in.
    editable->insertText(1, QStringLiteral("9").repeated(TForm1::kMaxTextLength - 2));
    QCOMPARE(edit->text().size(), TForm1::kMaxTextLength);
    QCoreApplication::processEvents();
    QCOMPARE(errors_->count, 2);
}

// The stored place where the window fits on the screen's free area; where
// it does not (a small screen, a large scale), moved onto it. Where the test
// run knows its screen, it names the exact place (COMPARE_EXPECTED_PLACE,
// "x,y").
void TestForm1::windowStaysOnTheScreen()
{
    const QRect available = form_->screen()->availableGeometry();
    const QRect frame = form_->frameGeometry();
    if (const QString place = qEnvironmentVariable("COMPARE_EXPECTED_PLACE"); !place.isEmpty()) {
        const QStringList xy = place.split(u',');
        QCOMPARE(xy.size(), 2);
        QCOMPARE(frame.topLeft(), QPoint(xy[0].toInt(), xy[1].toInt()));
    } else if (available.contains(QRect(QPoint(192, 107), frame.size()))) {
        QCOMPARE(frame.topLeft(), QPoint(192, 107));
    } else {
        QVERIFY(frame.left() >= available.left() && frame.top() >= available.top());
    }
    // The buttons are in reach.
    for (QWidget* button : {static_cast<QWidget*>(form_->Button1), static_cast<QWidget*>(form_->Button2)})
        QVERIFY(available.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
}

void TestForm1::screenReaderNamesAndVerdict()
{
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    QCOMPARE(name(form_->Edit1), Q(kNumber1));
    QCOMPARE(name(form_->Edit2), Q(kNumber2));
    QCOMPARE(name(form_->Button1), Q(kCompareButton));
    QCOMPARE(name(form_->Button2), Q(kCloseButton));
    QCOMPARE(name(form_->Panel1), Q(kHeading));
    QCOMPARE(name(form_->Panel2), Q(kResult));
    QCOMPARE(name(form_->GroupBox1), Q(kGroup));

    // The result line keeps its text as its name: text to a reader, or,
    // before Qt 6.8 (Linux alone: Windows builds need 6.8), a notification,
    // which Orca speaks when it is shown (the end-to-end test listens for it
    // over AT-SPI).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(QAccessible::queryAccessibleInterface(form_->Panel2)->role(), QAccessible::StaticText);
#else
    QCOMPARE(QAccessible::queryAccessibleInterface(form_->Panel2)->role(), QAccessible::Notification);
#endif
    QCOMPARE(QAccessible::queryAccessibleInterface(form_->Panel1)->role(), QAccessible::StaticText);
    form_->Edit1->setText(QStringLiteral("3"));
    form_->Edit2->setText(QStringLiteral("5"));
    press(form_->Edit2, Qt::Key_Return);
    QCOMPARE(name(form_->Panel2), Q(kSmaller));
}

void TestForm1::drawnWithEveryDevicePixel()
{
    // QT_SCALE_FACTOR=2 stands for a screen at twice the density: the layout
    // above holds in logical pixels, and the window is painted at full
    // device resolution rather than stretched.
    const double expected =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(form_->devicePixelRatioF(), expected);
    const QPixmap picture = form_->grab();
    QCOMPARE(picture.devicePixelRatio(), expected);
    QCOMPARE(picture.size(), form_->size() * expected);
}

void TestForm1::boxesDrawTheirTextShaped_data()
{
    QTest::addColumn<QString>("text");
    // Each is drawn otherwise unshaped: letters unjoined, marks unplaced, no kerning.
    QTest::newRow("Arabic letters join") << QStringLiteral("\u0645\u0631\u062d\u0628\u0627");
    QTest::newRow("a mark over its letter, kerned pairs") << QStringLiteral("e\u0301 AVAV To");
    QTest::newRow("marks stacked") << QStringLiteral("e") + QString(QChar(0x0301)).repeated(30);
}

// A box's text as a plain line edit draws it, in the font the window has,
// and again once the window's font has changed.
void TestForm1::boxesDrawTheirTextShaped()
{
    QFETCH(QString, text);
    QLineEdit* box = form_->Edit2; // without the focus, so without its mark
    QLineEdit plain(box->parentWidget());
    plain.setGeometry(box->geometry());
    plain.show();
    for (const int pixels : {0, 2 * box->fontMetrics().height()}) {
        if (pixels > 0) {
            QFont larger = form_->font();
            larger.setPixelSize(pixels);
            form_->setFont(larger);
        }
        for (QLineEdit* edit : {box, &plain}) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
        // Inside the frame: the Windows 11 look draws its rounded corners
        // differently from one paint to the next at twice the scale.
        const QRect inside = box->rect().adjusted(3, 3, -3, -3);
        QCOMPARE(box->grab(inside).toImage(), plain.grab(inside).toImage());
    }
}

// The looks the program wears: Fusion on Linux, Windows 11 (light or dark)
// and Windows 10 on Windows.
void TestForm1::focusIsVisibleOnEveryControl_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    const QStringList available = QStyleFactory::keys();
    for (const QString& style :
        {QStringLiteral("Fusion"), QStringLiteral("windows11"), QStringLiteral("windowsvista")}) {
        if (!available.contains(style, Qt::CaseInsensitive))
            continue;
        QTest::addRow("%s light", qPrintable(style)) << style << false;
        // Windows 10's look has no dark palette.
        if (style != QLatin1String("windowsvista"))
            QTest::addRow("%s dark", qPrintable(style)) << style << true;
    }
}

namespace {

// How many pixels show that a control has the focus: those that, focused,
// stand out 3:1 from what they were without the focus and from some
// unchanged pixel next to them, what is beside the mark.
int MarkingPixels(const QImage& with, const QImage& without)
{
    const auto changed = [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); };
    int marking = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (ContrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)) < kVisibleContrast)
                continue;
            const QPoint beside[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            marking += std::any_of(std::begin(beside), std::end(beside), [&](QPoint p) {
                return with.valid(p) && !changed(p.x(), p.y())
                       && ContrastRatio(with.pixelColor(x, y), with.pixelColor(p)) >= kVisibleContrast;
            });
        }
    }
    return marking;
}

} // namespace

// Every control the keyboard reaches shows that it has the focus: drawn
// with the focus and drawn while the focus is elsewhere, at least a quarter
// as many pixels as its outline has mark the focus, each standing out 3:1
// from what it was and from what is beside it.
// Dark is the look's own dark palette: Windows' own on Windows, else the
// program's.
void TestForm1::focusIsVisibleOnEveryControl()
{
    QFETCH(QString, style);
    QFETCH(bool, dark);
    std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    QVERIFY(look);
    if (!wear(look.get(), dark))
        QSKIP("the other app mode (form_tests_dark starts in the dark)");
    const auto controls = form_->focusableControls();
    for (QWidget* control : controls) {
        QWidget* other = control == controls.back() ? controls.front() : controls.back();
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), deadline::Settles());
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(control->hasFocus(), deadline::Settles());
        const QImage with = control->grab().toImage();
        QCOMPARE(with.size(), without.size());
        const int marking = MarkingPixels(with, without);
        const int outline = 2 * (with.width() + with.height());
        QVERIFY2(marking * 4 >= outline,
            qPrintable(QStringLiteral("%1: %2 pixels show the focus, standing out 3:1, of %3 in its outline")
                    .arg(control->objectName())
                    .arg(marking)
                    .arg(outline)));
    }
    wearOwnLook();
}

void TestForm1::boxFramesStandOut_data()
{
    focusIsVisibleOnEveryControl_data();
    // KDE's own look, where a Breeze for Qt 6 is installed (Debian 13).
    if (QStyleFactory::keys().contains(QStringLiteral("Breeze"), Qt::CaseInsensitive)) {
        QTest::newRow("Breeze light") << QStringLiteral("Breeze") << false;
        QTest::newRow("Breeze dark") << QStringLiteral("Breeze") << true;
    }
}

// Each side of a number box's frame has a pixel that stands out 3:1 from
// the window around it, with the focus and without: where the box is, is
// plain to see.
void TestForm1::boxFramesStandOut()
{
    QFETCH(QString, style);
    QFETCH(bool, dark);
    std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    QVERIFY(look);
    if (!wear(look.get(), dark))
        QSKIP("the other app mode (form_tests_dark starts in the dark)");
    constexpr int kAround = 3; // pixels of the window around the box
    for (QLineEdit* box : {form_->Edit1, form_->Edit2}) {
        QLineEdit* other = box == form_->Edit1 ? form_->Edit2 : form_->Edit1;
        for (QLineEdit* focused : {other, box}) {
            focused->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY_WITH_TIMEOUT(focused->hasFocus(), deadline::Settles());
            const QImage seen = box->parentWidget()
                                    ->grab(box->geometry().adjusted(-kAround, -kAround, kAround, kAround))
                                    .toImage()
                                    .scaled(box->size() + QSize(2 * kAround, 2 * kAround));
            const QColor window = seen.pixelColor(0, seen.height() / 2);
            const int middleX = seen.width() / 2, middleY = seen.height() / 2;
            const struct {
                const char* side;
                QPoint from, step;
            } sides[] = {{"top", {middleX, kAround}, {0, 1}},
                {"bottom", {middleX, seen.height() - 1 - kAround}, {0, -1}}, {"left", {kAround, middleY}, {1, 0}},
                {"right", {seen.width() - 1 - kAround, middleY}, {-1, 0}}};
            for (const auto& side : sides) {
                double best = 1;
                for (int inward = 0; inward < kAround; ++inward)
                    best = std::max(best, ContrastRatio(seen.pixelColor(side.from + inward * side.step), window));
                QVERIFY2(best >= kVisibleContrast,
                    qPrintable(QStringLiteral("%1, %2: its frame's %3 stands out %4:1 at most")
                            .arg(box->objectName(),
                                focused == box ? QStringLiteral("focused") : QStringLiteral("not focused"))
                            .arg(QLatin1String(side.side))
                            .arg(best, 0, 'f', 2)));
            }
        }
    }
    wearOwnLook();
}

QTEST_MAIN(TestForm1)
#include "TestForm1.moc"
