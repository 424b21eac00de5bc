// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The application object: title rule, error box, separator, icon.
#include "CommandLine.h"
#include "Deadlines.h"
#include "ErrorBox.h"
#include "Expected.h"
#include "PlatformRegion.h"
#include "TApplication.h"
#include "Unit1.h"

#include <compare/CompareNumbers.h>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>
#include <functional>
#include <memory>

using namespace compare::expected;
namespace deadline = compare::deadline;

namespace {

// Runs check on every error box as it opens, then presses its OK button;
// returns how many boxes came and went. A box that is shown but does not
// become the modal window within its deadline fails the test, and is closed,
// so that the test goes on to say so rather than wait for ever.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(std::function<void(ErrorBox*)> check) : check_(std::move(check))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    int seen() const { return seen_; }

private:
    void look()
    {
        ErrorBox* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<ErrorBox*>(window);
            if (box && box->isVisible() && box != last_)
                shown = box;
        }
        if (!shown) {
            waiting_.invalidate();
            return;
        }
        if (shown != QApplication::activeModalWidget()) {
            if (!waiting_.isValid())
                waiting_.start();
            if (waiting_.elapsed() > deadline::BoxTakesInput()) {
                QTest::qFail("an error box was shown but did not become the modal window", __FILE__, __LINE__);
                last_ = shown;
                shown->close();
            }
            return;
        }
        waiting_.invalidate();
        last_ = shown;
        ++seen_;
        check_(shown);
        QTest::keyClick(shown, Qt::Key_Return); // the OK button has the focus
    }

    std::function<void(ErrorBox*)> check_;
    QTimer timer_;
    QElapsedTimer waiting_;   // since a box was shown that is not yet modal
    QPointer<ErrorBox> last_; // null once that box is gone
    int seen_ = 0;
};

// The mean grey of what a widget shows: dark below 90, light above 160.
int MeanGrey(QWidget& widget)
{
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x)
            sum += line[x];
    }
    return static_cast<int>(sum / (qint64(picture.width()) * picture.height()));
}

// The not-a-number message as the box draws it: the typed text, as drawn,
// between the marks of an isolate.
QString Drawn(const QString& drawnQuote)
{
    return InBox(NotANumber((QChar(0x2068) + drawnQuote + QChar(0x2069)).toStdString()));
}

TApplication* App()
{
    return static_cast<TApplication*>(QCoreApplication::instance());
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleRule_data();
    void titleRule();
    void fullStopRule_data();
    void fullStopRule();
    void separatorFromLocale_data();
    void separatorFromLocale();
    void localeChangeRereadsTheSeparator();
    void userSeparatorFromTheSystem();
    void settingChangeRereadsTheSeparator();
    void iconIs32PixelsIn16Colours();
    void errorBoxShowsTheMessage();
    void typedMarkupStaysText();
    void twoFailuresTwoBoxes();
    void boxBelongsToItsWindow();
    void boxTakesBackTheFocus();
    void wholeMessageWithinTheScreen_data();
    void wholeMessageWithinTheScreen();
    void copyGivesTheMessage();
    void wholeMessageInAFontWithLeading();
    void burstOfRefusalsOneBox();
    void boxToAScreenReader();
    void rightToLeftTextInALeftToRightMessage();
    void quotedTextKeepsTheSentenceInOrder_data();
    void quotedTextKeepsTheSentenceInOrder();
    void errorIconAtThePixelRatio();
    void errorIconOnePictureAtEveryScale();
    void errorIconOneDesignFromAnIconTheme();
    void darkWhereTheDesktopAsksForDark();
    void kdeSchemeFollowedBothWays();
    void errorBoxInTheWindowsFont();

private:
    void compare(const QString& text1, const QString& text2)
    {
        form_->Edit1->setText(text1);
        form_->Edit2->setText(text2);
        form_->Edit2->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form_->Edit2, Qt::Key_Return);
    }
    std::unique_ptr<TForm1> form_;
};

void TestApplication::init()
{
    form_ = std::make_unique<TForm1>(*App());
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), deadline::WindowActive()));
}

void TestApplication::cleanup()
{
    form_.reset();
}

void TestApplication::titleRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("Compare.exe") << "Compare.exe" << "Compare";
    QTest::newRow("MY.TOOL.EXE") << "MY.TOOL.EXE" << "My";
    QTest::newRow("directory") << "/opt/Some.Dir/COMPARE" << "Compare";
    QTest::newRow("lower case") << "/usr/bin/compare" << "compare";
    QTest::newRow("mixed") << "cOMPARE.x" << "compare";
    QTest::newRow("leading dot") << ".hidden" << "";
    QTest::newRow("umlaut") << "\xC3\x9C" "BER.EXE" << "\xC3\x9C" "ber";
    // clang-format on
}

void TestApplication::titleRule()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ProgramName(path), title);
}

void TestApplication::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letter") << Q(kOverflow) << InBox(kOverflow);
    QTest::newRow("apostrophe") << "'x' ist kein" << "'x' ist kein.";
    QTest::newRow("full stop") << "done." << "done.";
    QTest::newRow("bang") << "done!" << "done!";
    QTest::newRow("space") << "done " << "done ";
    QTest::newRow("minus") << "a-" << "a-";
    QTest::newRow("slash") << "a/" << "a/.";
    QTest::newRow("digit") << "a1" << "a1.";
    // clang-format on
}

void TestApplication::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(TApplication::errorBoxText(message), shown);
}

void TestApplication::separatorFromLocale_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcNumeric");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("generated"); // what locale -a must list for the row to run
    QTest::addColumn<uint>("separator");
    // clang-format off
    QTest::newRow("C") << "C" << "" << "" << "" << uint('.');
    QTest::newRow("nothing set") << "" << "" << "" << "" << uint('.');
    QTest::newRow("de_DE.UTF-8") << "de_DE.UTF-8" << "" << "" << "de_DE.utf8" << uint(',');
    // clang-format on
    // Qt's locale data says U+066B for these; the C library says ".".
    // clang-format off
    QTest::newRow("ar_EG.UTF-8") << "ar_EG.UTF-8" << "" << "" << "ar_EG.utf8" << uint('.');
    QTest::newRow("fa_IR.UTF-8") << "fa_IR.UTF-8" << "" << "" << "fa_IR.utf8" << uint('.');
    // clang-format on
    // An alias of the C library's for de_DE.ISO-8859-1, unknown to Qt.
    // clang-format off
    QTest::newRow("german") << "german" << "" << "" << "german" << uint(',');
    QTest::newRow("LC_NUMERIC over LANG") << "" << "de_DE.UTF-8" << "C.UTF-8" << "de_DE.utf8" << uint(',');
    QTest::newRow("LANG alone") << "" << "" << "de_DE.UTF-8" << "de_DE.utf8" << uint(',');
    QTest::newRow("LC_ALL over LC_NUMERIC") << "C.UTF-8" << "de_DE.UTF-8" << "" << "" << uint('.');
    QTest::newRow("not installed") << "xx_YY.UTF-8" << "" << "" << "" << uint('.');
    // clang-format on
}

void TestApplication::separatorFromLocale()
{
#ifdef Q_OS_WIN
    QSKIP("the C library's locales are those of Unix; Windows has userSeparatorFromTheSystem");
#endif
    QFETCH(QString, lcAll);
    QFETCH(QString, lcNumeric);
    QFETCH(QString, lang);
    QFETCH(QString, generated);
    QFETCH(uint, separator);
    if (!generated.isEmpty()) {
        QProcess available;
        available.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        QVERIFY(available.waitForFinished(deadline::ProcessEnds()));
        if (!QString::fromLocal8Bit(available.readAllStandardOutput()).split(QLatin1Char('\n')).contains(generated))
            QSKIP("locale not generated here (scripts/setup-debian generates it)");
    }
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_NUMERIC"), qgetenv("LANG")};
    const auto put = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    put("LC_ALL", lcAll.toUtf8());
    put("LC_NUMERIC", lcNumeric.toUtf8());
    put("LANG", lang.toUtf8());
    const char32_t read = SystemDecimalSeparator();

    // The C library's own answer in the same environment.
    QProcess locale;
    locale.start(QStringLiteral("locale"), {QStringLiteral("decimal_point")});
    QVERIFY(locale.waitForFinished(deadline::ProcessEnds()));
    const QString printed = QString::fromLocal8Bit(locale.readAllStandardOutput()).trimmed();
    put("LC_ALL", saved[0]);
    put("LC_NUMERIC", saved[1]);
    put("LANG", saved[2]);

    QCOMPARE(uint(read), separator);
    QCOMPARE(printed, QString(QChar(separator)));
}

void TestApplication::localeChangeRereadsTheSeparator()
{
    // The system locale is read at start; a changed setting arrives as a
    // LocaleChange event and counts from the next comparison.
    const char32_t atStart = SystemDecimalSeparator();
    QCOMPARE(compare::DecimalSeparator(), atStart);
    compare::SetDecimalSeparator(U'x');
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(App(), &changed);
    QCOMPARE(compare::DecimalSeparator(), atStart);
}

// Where the test is told what the system's separator is (under wine, by the
// locale wine runs in), the program reads that one.
void TestApplication::userSeparatorFromTheSystem()
{
    const QString expected = qEnvironmentVariable("COMPARE_EXPECTED_SEPARATOR");
    if (expected.isEmpty())
        QSKIP("run with COMPARE_EXPECTED_SEPARATOR set, as the Windows tests are");
    QCOMPARE(uint(SystemDecimalSeparator()), uint(expected.toUcs4().front()));
    QCOMPARE(uint(compare::DecimalSeparator()), uint(expected.toUcs4().front()));
}

// Windows announces changed regional settings with WM_SETTINGCHANGE "intl";
// the program reads its separator again then, and for no other change.
void TestApplication::settingChangeRereadsTheSeparator()
{
#ifndef Q_OS_WIN
    QSKIP("Windows only");
#else
    const auto broadcast = [](const wchar_t* area) {
        MSG message{};
        message.message = WM_SETTINGCHANGE;
        message.lParam = reinterpret_cast<LPARAM>(area);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(App());
    };
    compare::SetDecimalSeparator(U'x');
    broadcast(L"Environment");
    QCOMPARE(uint(compare::DecimalSeparator()), uint(U'x'));
    broadcast(L"intl");
    QCOMPARE(uint(compare::DecimalSeparator()), uint(SystemDecimalSeparator()));
#endif
}

void TestApplication::iconIs32PixelsIn16Colours()
{
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(64, 64))); // sharp at twice the density
    const QImage image(QStringLiteral(":/compare/compare.png"));
    QCOMPARE(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(image.pixel(x, y));
    QCOMPARE_LE(colours.size(), 16);
    QCOMPARE(form_->windowIcon().cacheKey(), icon.cacheKey());
}

void TestApplication::errorBoxShowsTheMessage()
{
    QCOMPARE(QApplication::applicationName(), QStringLiteral("application_tests"));
    form_->Edit1->setFocus(Qt::OtherFocusReason);
    form_->Edit1->setText(QString());
    QString message, shown, title;
    bool modal = false, onlyOk = false, okIsDefault = false, okHasFocus = false, icon = false;
    BoxWatcher watcher([&](ErrorBox* box) {
        message = box->message();
        shown = box->messageView()->toPlainText();
        title = box->windowTitle();
        modal = box->windowModality() == Qt::ApplicationModal;
        onlyOk = box->findChildren<QAbstractButton*>().size() == 1 && box->okButton()->text().remove('&') == "OK";
        okIsDefault = box->okButton()->isDefault();
        // A slow platform activates the box a little after it is shown.
        okHasFocus = QTest::qWaitFor([box] { return box->okButton()->hasFocus(); }, deadline::BoxTakesInput());
        const auto labels = box->findChildren<QLabel*>();
        icon = labels.size() == 1 && !labels.front()->pixmap().isNull();
    });
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(message, InBox(NotANumber("")));
    QCOMPARE(shown, Drawn(QString()));
    QCOMPARE(title, QStringLiteral("application_tests"));
    QVERIFY(modal);
    QVERIFY(onlyOk);
    QVERIFY(okIsDefault);
    QVERIFY(okHasFocus);
    QVERIFY(icon);
    QCOMPARE(form_->Panel2->text(), Q(kResult));
    // The window is active again with the focus where it was.
    QTRY_VERIFY_WITH_TIMEOUT(form_->isActiveWindow(), deadline::Settles());
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
}

void TestApplication::typedMarkupStaysText()
{
    const QString typed = QStringLiteral("<b>x</b><img src=\"file:///etc/passwd\">");
    QString shown;
    BoxWatcher watcher([&](ErrorBox* box) { shown = box->messageView()->toPlainText(); });
    compare(typed, QStringLiteral("1"));
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(shown, Drawn(typed));
}

void TestApplication::twoFailuresTwoBoxes()
{
    QStringList texts;
    BoxWatcher watcher([&](ErrorBox* box) { texts << box->message(); });
    compare(QStringLiteral("1e400"), QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(form_->isActiveWindow(), deadline::Settles());
    compare(QStringLiteral("1"), QStringLiteral("abc"));
    QCOMPARE(watcher.seen(), 2);
    QCOMPARE(texts, QStringList({InBox(kOverflow), InBox(NotANumber("abc"))}));
    // The window goes on working.
    compare(QStringLiteral("2"), QStringLiteral("1"));
    QCOMPARE(form_->Panel2->text(), Q(kBigger));
}

// The box is its window's, whichever window is active as the error comes
// (a screen reader can press Compare while another one is), a dialog with
// a close button and nothing to minimise or maximise it by.
void TestApplication::boxBelongsToItsWindow()
{
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, deadline::WindowActive()));
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
    BoxWatcher watcher([&](ErrorBox* box) {
        parent = box->parentWidget();
        flags = box->windowFlags();
    });
    form_->Edit1->setText(QStringLiteral("x"));
    form_->Button1->click();
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(parent, form_.get());
    // Nothing to minimise or maximise it by, a close button.
    QCOMPARE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint), Qt::WindowFlags());
    QVERIFY(flags & Qt::WindowCloseButtonHint);
}

// A compositor that knows no modal dialogs may hand the focus to the window
// the box blocks (KWin 5.27 on Wayland does, as it minimises the box alone):
// the box takes it back, and its keys with it.
void TestApplication::boxTakesBackTheFocus()
{
    bool handedOver = false, tookItBack = false;
    BoxWatcher watcher([&](ErrorBox* box) {
        QVERIFY(QTest::qWaitForWindowActive(box, deadline::WindowActive()));
        const QMetaObject::Connection seen = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [&](QWindow* focused) { handedOver = handedOver || focused == form_->windowHandle(); });
        form_->activateWindow();
        tookItBack = QTest::qWaitFor([&] { return handedOver && box->isActiveWindow(); }, deadline::WindowActive());
        disconnect(seen);
    });
    form_->Edit1->setText(QStringLiteral("x"));
    form_->Button1->click();
    QCOMPARE(watcher.seen(), 1);
    QVERIFY2(handedOver, "the window was never given the focus");
    QVERIFY2(tookItBack, "the window the box blocks kept the focus");
}

void TestApplication::wholeMessageWithinTheScreen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("scrolls");
    // clang-format off
    QTest::newRow("211 characters") << QStringLiteral("x").repeated(211) << false;
    QTest::newRow("200 emoji") << QString::fromUcs4(U"\U0001F600").repeated(200) << false;
    QTest::newRow("300 line breaks") << QStringLiteral("x") + QStringLiteral("\n").repeated(300) + QStringLiteral("y")
                                     << false;
    QTest::newRow("a NUL") << QStringLiteral("1") + QChar(u'\0') + QStringLiteral("5") << false;
    QTest::newRow("a megabyte") << QStringLiteral("9").repeated(1 << 20) << true;
    // clang-format on
}

void TestApplication::wholeMessageWithinTheScreen()
{
    QFETCH(QString, typed);
    QFETCH(bool, scrolls);
    const QString message = InBox(NotANumber(typed.toStdString()));
    QString shown, spoken;
    bool fits = false, okReachable = false, scrollable = false, splitsACharacter = false;
    BoxWatcher watcher([&](ErrorBox* box) {
        QCOMPARE(box->message(), message);
        fits = box->screen()->availableGeometry().contains(box->frameGeometry());
        QAbstractButton* ok = box->okButton();
        okReachable = ok->isVisible() && box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()));
        QPlainTextEdit* view = box->messageView();
        shown = view->toPlainText();
        spoken = QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
        scrollable = view->verticalScrollBar()->maximum() > 0;
        // Every row of the wrapped text starts on a whole character.
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const int start = layout->lineAt(i).textStart();
                splitsACharacter |= start > 0 && start < text.size() && text.at(start).isLowSurrogate();
            }
        }
    });
    if (typed.size() <= TForm1::kMaxTextLength) {
        compare(typed, QStringLiteral("1"));
    } else {
        // More than a box takes: the comparison's own failure, reported.
        const QByteArray text = typed.toUtf8();
        try {
            compare::CompareNumbers({text.constData(), static_cast<std::size_t>(text.size())}, "1");
        } catch (...) {
            App()->reportError(*form_, std::current_exception());
        }
    }
    QCOMPARE(watcher.seen(), 1);
    QVERIFY(fits);
    QVERIFY(okReachable);
    QVERIFY(!splitsACharacter);
    QCOMPARE(scrollable, scrolls);
    // Every character of the message, nothing but the isolate's marks added;
    // a NUL and a line break as visible symbols where it is drawn, a NUL
    // alone where it is read.
    QString drawnQuote = typed;
    drawnQuote.replace(QChar(u'\0'), QChar(0x2400)).replace(QChar(u'\n'), QChar(0x240A));
    QString expectedSpoken = message;
    expectedSpoken.replace(QChar(u'\0'), QChar(0x2400));
    const QString expectedDrawn = Drawn(drawnQuote);
    COMPARE_TEXT(shown, expectedDrawn);
    COMPARE_TEXT(spoken, expectedSpoken);
}

void TestApplication::copyGivesTheMessage()
{
    const QString typed = QStringLiteral("1") + QChar(u'\0') + QStringLiteral("5");
    BoxWatcher watcher([&](ErrorBox* box) { QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier); });
    compare(typed, QStringLiteral("1"));
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), InBox(NotANumber(typed.toStdString())));
}

// A font that puts leading between its lines (Windows' fonts do) must not
// make the box too short for its message.
void TestApplication::wholeMessageInAFontWithLeading()
{
    QFont leading;
    const auto families = QFontDatabase::families();
    const auto found = std::find_if(families.cbegin(), families.cend(), [&leading](const QString& family) {
        QFont font(family);
        font.setPixelSize(13);
        leading = font;
        return QFontMetrics(font).leading() > 0;
    });
    if (found == families.cend())
        QSKIP("no installed font has leading");
    const QFont saved = QApplication::font();
    QApplication::setFont(leading);
    bool scrollable = true;
    BoxWatcher watcher([&](ErrorBox* box) { scrollable = box->messageView()->verticalScrollBar()->maximum() > 0; });
    compare(QStringLiteral("x").repeated(211) + QStringLiteral("\ny").repeated(8), QStringLiteral("1"));
    QApplication::setFont(saved);
    QCOMPARE(watcher.seen(), 1);
    QVERIFY2(!scrollable, qPrintable(*found));
}

// Keys that reach a full box in one batch (the program was busy) are refused
// one by one; the reports of the rest come while the first box is showing,
// and must not open boxes over it.
void TestApplication::burstOfRefusalsOneBox()
{
    QLineEdit* edit = form_->Edit1;
    edit->setText(QStringLiteral("1").repeated(TForm1::kMaxTextLength));
    edit->setFocus(Qt::OtherFocusReason);
    int mostAtOnce = 0;
    BoxWatcher watcher([&](ErrorBox*) {
        const auto windows = QApplication::topLevelWidgets();
        mostAtOnce =
            std::max<int>(mostAtOnce, static_cast<int>(std::count_if(windows.cbegin(), windows.cend(),
                                          [](QWidget* w) { return qobject_cast<ErrorBox*>(w) && w->isVisible(); })));
    });
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(watcher.seen() >= 1, deadline::Settles());
    QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<ErrorBox*>(QApplication::activeModalWidget()), deadline::Settles());
    QCoreApplication::processEvents();
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(mostAtOnce, 1);
    QCOMPARE(edit->text().size(), TForm1::kMaxTextLength);
    // Once the box is gone, the next refusal is reported again.
    QTest::keyClick(edit, Qt::Key_X);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen(), 2, deadline::Settles());
}

// An alert holding a named icon, the message as text, and OK, which alone
// has the focus; nothing unnamed in between.
void TestApplication::boxToAScreenReader()
{
    const QString typed = QStringLiteral("abc");
    const QString message = InBox(NotANumber(typed.toStdString()));
    QAccessible::Role boxRole = QAccessible::NoRole;
    QStringList unnamed, focused;
    QString text, name;
    int characters = -1;
    bool okFocusedInTime = false;
    BoxWatcher watcher([&](ErrorBox* box) {
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
        boxRole = alert->role();
        for (int i = 0; i < alert->childCount(); ++i) {
            QAccessibleInterface* child = alert->child(i);
            if (child->text(QAccessible::Name).isEmpty())
                unnamed << QString::number(child->role());
        }
        okFocusedInTime = QTest::qWaitFor([box] { return box->okButton()->hasFocus(); }, deadline::BoxTakesInput());
        for (QWidget* w : box->findChildren<QWidget*>()) {
            if (QAccessible::queryAccessibleInterface(w)->state().focused)
                focused << w->metaObject()->className();
        }
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(box->messageView());
        name = view->text(QAccessible::Name);
        if (QAccessibleTextInterface* asText = view->textInterface()) {
            characters = asText->characterCount();
            text = asText->text(0, characters);
        }
    });
    compare(typed, QStringLiteral("1"));
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(boxRole, QAccessible::AlertMessage);
    QCOMPARE(unnamed, QStringList());
    QVERIFY(okFocusedInTime);
    QCOMPARE(focused, QStringList({QStringLiteral("QPushButton")}));
    QCOMPARE(name, message);
    QCOMPARE(characters, message.size());
    QCOMPARE(text, message);
}

// The German sentence reads left to right even when the quoted text starts
// with a right-to-left letter; copying gives the message as it is.
void TestApplication::rightToLeftTextInALeftToRightMessage()
{
    const QString typed = QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0661\u0662\u0663 abc");
    bool quoteAtTheLeft = false, sentenceInOrder = false;
    BoxWatcher watcher([&](ErrorBox* box) {
        QPlainTextEdit* view = box->messageView();
        const QString shown = view->toPlainText();
        const auto xAt = [view](qsizetype position) {
            QTextCursor cursor(view->document());
            cursor.setPosition(static_cast<int>(position));
            return view->cursorRect(cursor).x();
        };
        const qsizetype ist = shown.indexOf(QLatin1String(" ist "));
        quoteAtTheLeft = xAt(0) <= view->viewport()->width() / 4;
        sentenceInOrder = xAt(ist) < xAt(ist + 4) && xAt(ist + 4) < xAt(shown.size() - 1);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    });
    compare(typed, QStringLiteral("1"));
    QCOMPARE(watcher.seen(), 1);
    QVERIFY(quoteAtTheLeft);
    QVERIFY(sentenceInOrder);
    QCOMPARE(QGuiApplication::clipboard()->text(), InBox(NotANumber(typed.toStdString())));
}

void TestApplication::quotedTextKeepsTheSentenceInOrder_data()
{
    // What each text is drawn as, the table of tests/ui/TestMessageText.cpp
    // says; here, the texts that could move the words around them.
    QTest::addColumn<QString>("typed");
    const QChar rlo(0x202E), rli(0x2067), rlm(0x200F), pdi(0x2069), rle(0x202B);
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    // clang-format off
    QTest::newRow("override before") << rlo + QStringLiteral("1.5");
    QTest::newRow("override after") << QStringLiteral("1.5") + rlo;
    QTest::newRow("isolate before") << rli + QStringLiteral("1.5");
    QTest::newRow("a lone closing isolate") << QStringLiteral("1") + pdi + rlo + QStringLiteral("5");
    QTest::newRow("mark before") << rlm + QStringLiteral("1.5");
    QTest::newRow("all of them") << QString(rlo) + rle + rli + rlm + arabic + rlm + rli + rle + rlo;
    QTest::newRow("right to left letters") << arabic + QStringLiteral(" 1");
    QTest::newRow("break and override") << QStringLiteral("\n") + rlo + QStringLiteral("1.5");
    QTest::newRow("a run of marks past its 30th") << QStringLiteral("e") + QString(QChar(0x0301)).repeated(32);
    // clang-format on
}

// Whatever the quoted text holds, the box draws the sentence around it on
// one line and in its order: the opening quote at the left, the words after
// the text one after another to its right. What a screen reader reads and
// what Ctrl+C copies stay the text as typed.
void TestApplication::quotedTextKeepsTheSentenceInOrder()
{
    QFETCH(QString, typed);
    const QString drawnQuote = DrawnQuote(typed);
    const QString message = InBox(NotANumber(typed.toStdString()));
    const QString after = message.mid(message.lastIndexOf(QLatin1String("' ist ")));
    QString drawn, spoken;
    int blocks = 0, rows = 0;
    QList<int> x;
    BoxWatcher watcher([&](ErrorBox* box) {
        QPlainTextEdit* view = box->messageView();
        drawn = view->toPlainText();
        blocks = view->document()->blockCount();
        rows = view->document()->firstBlock().layout()->lineCount();
        for (int i = 0; i < drawn.size(); ++i) {
            QTextCursor cursor(view->document());
            cursor.setPosition(i);
            x << view->cursorRect(cursor).x();
        }
        spoken = QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    });
    compare(typed, QStringLiteral("1"));
    QCOMPARE(watcher.seen(), 1);
    // Drawn: the quote, the text as an isolate, the words after it.
    const QString isolated = QChar(0x2068) + drawnQuote + QChar(0x2069);
    QCOMPARE(drawn, QStringLiteral("'") + isolated + after);
    QCOMPARE(blocks, 1);
    QCOMPARE(rows, 1);
    const int afterStart = static_cast<int>(1 + isolated.size());
    for (int i = 1; i < afterStart; ++i) {
        QVERIFY2(x[0] < x[i], qPrintable(QStringLiteral("character %1 of the text left of the quote").arg(i)));
        QVERIFY2(x[i] <= x[afterStart],
            qPrintable(QStringLiteral("character %1 of the text right of the words after it").arg(i)));
    }
    for (int i = afterStart; i + 1 < drawn.size(); ++i)
        QVERIFY2(x[i] < x[i + 1], qPrintable(QStringLiteral("'%1' not left of '%2'").arg(drawn[i]).arg(drawn[i + 1])));
    QCOMPARE(spoken, message);
    QCOMPARE(QGuiApplication::clipboard()->text(), message);
}

// The stop icon is drawn for the screen's pixel density, not a smaller
// picture enlarged: at twice the density (application_tests_2x), twice the
// pixels of the style's ordinary one, and the style's own picture where it
// has one of that many pixels at every scale.
void TestApplication::errorIconAtThePixelRatio()
{
    ErrorBox box(QStringLiteral("Compare"), InBox(NotANumber("x")), form_.get());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, deadline::WindowActive()));
    const double expected =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(box.devicePixelRatio(), expected);
    const auto labels = box.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    const QPixmap shown = labels.front()->pixmap();
    const int metric = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    const QIcon icon = box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box);
    const QSize ordinary = icon.pixmap(QSize(metric, metric), 1.0).size();
    QCOMPARE(shown.devicePixelRatio(), expected);
    QCOMPARE(shown.size(), ordinary * expected);
    // The box's stop icon at its density: which picture that is, the
    // style's or one drawn, errorIconOnePictureAtEveryScale looks at.
    QCOMPARE(shown.toImage(), box.stopIcon(expected).toImage());
}

// The stop icon is one picture at every scale: at 1.5 and 2 times the
// density, brought down to the ordinary size, it is the ordinary one but
// for the smoothing (where Fusion's own picture at 1x and a drawn one at 2x
// differ by a shadow and their reds).
void TestApplication::errorIconOnePictureAtEveryScale()
{
    ErrorBox box(QStringLiteral("Compare"), InBox(NotANumber("x")), form_.get());
    if (box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).availableSizes().size() > 1)
        QSKIP("the style's own icon, drawn by its makers for each size (Windows')");
    const QImage ordinary = box.stopIcon(1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    for (const qreal ratio : {1.5, 2.0}) {
        const QImage denser = box.stopIcon(ratio)
                                  .toImage()
                                  .scaled(ordinary.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        qint64 difference = 0;
        for (int y = 0; y < ordinary.height(); ++y) {
            for (int x = 0; x < ordinary.width(); ++x) {
                const QRgb a = ordinary.pixel(x, y), b = denser.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                              + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        }
        const double mean = double(difference) / (4.0 * ordinary.width() * ordinary.height());
        QVERIFY2(mean < 8, qPrintable(QStringLiteral("at %1x: mean difference %2 of 255").arg(ratio).arg(mean)));
    }
}

namespace {

// An icon theme whose error sign is a bar at 32 pixels and a cross at 64,
// as Adwaita's is, in a folder of the test's.
void WriteTwoDesignTheme(const QString& folder)
{
    QDir(folder).mkpath(QStringLiteral("compare-test/32x32/status"));
    QDir(folder).mkpath(QStringLiteral("compare-test/64x64/status"));
    QFile index(folder + QStringLiteral("/compare-test/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=compare-test\nDirectories=32x32/status,64x64/status\n"
                "[32x32/status]\nSize=32\nType=Fixed\n[64x64/status]\nSize=64\nType=Fixed\n");
    index.close();
    for (const int pixels : {32, 64}) {
        QImage sign(pixels, pixels, QImage::Format_ARGB32);
        sign.fill(Qt::transparent);
        QPainter painter(&sign);
        painter.setPen(QPen(Qt::red, pixels / 6));
        if (pixels == 32) {
            painter.drawLine(QPoint(4, pixels / 2), QPoint(pixels - 4, pixels / 2));
        } else {
            painter.drawLine(QPoint(8, 8), QPoint(pixels - 8, pixels - 8));
            painter.drawLine(QPoint(pixels - 8, 8), QPoint(8, pixels - 8));
        }
        painter.end();
        QVERIFY(sign.save(folder + QStringLiteral("/compare-test/%1x%1/status/dialog-error.png").arg(pixels)));
    }
}

} // namespace

// The same design at every scale where the icon theme draws each size to a
// design of its own.
void TestApplication::errorIconOneDesignFromAnIconTheme()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteTwoDesignTheme(folder.path());
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    });
    QIcon::setThemeSearchPaths({folder.path()});
    QIcon::setThemeName(QStringLiteral("compare-test"));
    ErrorBox box(QStringLiteral("Compare"), InBox(NotANumber("x")), form_.get());
    if (box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).name() != "dialog-error")
        QSKIP("the style's icon is not the icon theme's (Windows' own)");
    const QImage ordinary = box.stopIcon(1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage denser = box.stopIcon(2.0)
                              .toImage()
                              .scaled(ordinary.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    // The bar's ends, which the cross leaves clear, and the cross's corners.
    const int last = ordinary.width() - 1;
    for (const QPoint at : {QPoint(5, last / 2), QPoint(last - 5, last / 2), QPoint(5, 5), QPoint(last - 5, 5)})
        QCOMPARE(qAlpha(ordinary.pixel(at)) > 128, qAlpha(denser.pixel(at)) > 128);
}

void TestApplication::darkWhereTheDesktopAsksForDark()
{
    const QPalette platform = QApplication::palette();
    QCOMPARE_GT(MeanGrey(*form_), 160);

    App()->followColorScheme(ColorScheme::Light);
    QCOMPARE(QApplication::palette(), platform);

    // A change reaches the open window (as events, like any palette change).
    App()->followColorScheme(ColorScheme::Dark);
    QTRY_VERIFY2_WITH_TIMEOUT(
        MeanGrey(*form_) < 90, qPrintable(QString::number(MeanGrey(*form_))), deadline::Settles());
    ErrorBox box(QStringLiteral("Compare"), InBox(NotANumber("x")), form_.get());
    box.show();
    QVERIFY2(MeanGrey(box) < 90, qPrintable(QString::number(MeanGrey(box))));
    box.hide();

    // No preference any more: the platform's colours, exactly.
    App()->followColorScheme(ColorScheme::Unknown);
    QCOMPARE(QApplication::palette(), platform);
    QTRY_VERIFY_WITH_TIMEOUT(MeanGrey(*form_) > 160, deadline::Settles());

    // A desktop with dark colours of its own keeps them.
    QPalette own = DarkPalette();
    own.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
    QApplication::setPalette(own);
    App()->followColorScheme(ColorScheme::Dark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x31, 0x36, 0x3b));
    App()->followColorScheme(ColorScheme::Light);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x31, 0x36, 0x3b));
    QApplication::setPalette(QPalette());
    QCOMPARE(QApplication::palette(), platform);
}

// On KDE, the colours of the scheme the user chose, as Plasma writes them
// into kdeglobals, at every change, dark to light and back.
void TestApplication::kdeSchemeFollowedBothWays()
{
#ifdef Q_OS_WIN
    QSKIP("KDE's colour schemes are Plasma's, on Unix");
#endif
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME"), savedDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("XDG_CURRENT_DESKTOP", savedDesktop);
        QApplication::setPalette(QPalette());
    });
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    const auto choose = [&](const char* window, const char* view, const char* text) {
        QFile kdeglobals(config.path() + QStringLiteral("/kdeglobals"));
        QVERIFY(kdeglobals.open(QIODevice::WriteOnly));
        kdeglobals.write(QByteArray("[Colors:Button]\nBackgroundNormal=") + window + "\nForegroundNormal=" + text
                         + "\n[Colors:View]\nBackgroundNormal=" + view + "\nForegroundNormal=" + text
                         + "\n[Colors:Window]\nBackgroundNormal=" + window + "\nForegroundNormal=" + text + "\n");
    };
    // Breeze Dark's and Breeze's own, as their colour files give them.
    choose("32,35,38", "20,22,24", "252,252,252");
    App()->followColorScheme(ColorScheme::Dark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(32, 35, 38));
    QCOMPARE(QApplication::palette().color(QPalette::Base), QColor(20, 22, 24));
    QTRY_VERIFY_WITH_TIMEOUT(MeanGrey(*form_) < 90, deadline::Settles());
    choose("239,240,241", "255,255,255", "35,38,41");
    App()->followColorScheme(ColorScheme::Light);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(239, 240, 241));
    QCOMPARE(QApplication::palette().color(QPalette::Text), QColor(35, 38, 41));
    QTRY_VERIFY_WITH_TIMEOUT(MeanGrey(*form_) > 160, deadline::Settles());
    // Another dark scheme, which KDE's portal tells as a change of scheme.
    choose("49,54,59", "35,38,41", "239,240,241");
    App()->followColorScheme(ColorScheme::Unknown);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(49, 54, 59));
}

void TestApplication::errorBoxInTheWindowsFont()
{
    // A platform theme's font unlike the window's (GTK's is larger).
    const QFont platform = QApplication::font();
    QFont larger = platform;
    larger.setPointSizeF(platform.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    ErrorBox box(QStringLiteral("Compare"), InBox(NotANumber("x")), form_.get());
    QApplication::setFont(platform);
#ifdef Q_OS_WIN
    // Windows' message font, as Windows' own boxes show it.
    QCOMPARE(box.font(), larger);
#else
    QCOMPARE(box.font(), form_->font());
    QCOMPARE(box.messageView()->font(), form_->font());
#endif
}

int main(int argc, char* argv[])
{
    TApplication app(argc, argv, ReadCommandLine(argc, argv).program);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestApplication.moc"
