/*
 * Runs the program in this process on a virtual X display and drives its windows through Utils,
 * through QML functions called by name and through simulated mouse and keyboard input. Results are
 * read back from QML properties, and for some toasts also from screenshots taken by the X server.
 * Requests made on the SDK thread take effect on the interface later, so the cases poll for them.
 * The cases share the main window, its engine and the program's settings; cleanup closes the
 * toasts and restores theme and cursor after each case. The restart case has to stay last because
 * it destroys the engine the others use.
 */
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/Utils.hpp"

#include <testpeers/sipp.hh>
#include <testpeers/xvfb.hh>

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// What UtilsCpp does with the program's windows on a virtual display with a window manager: information popups
// (also raised from the SDK thread), showing windows, the calls window, the clipboard and the cursor; and the
// style's colours and icons read from the interface's engine as the theme changes.
namespace {
// Upper limits, not delays: the waiting macros go on as soon as their condition holds. This one
// covers the program's start and its restart, the next one everything else.
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;

// Borrowed from main, which owns the display and sets this before the cases run. The display
// outlives them, so shotOf can use the pointer without a test.
testpeers::Xvfb *gDisplay = nullptr;

// The window as the X server holds it, taken by the server, not by Qt; a null image when the shot failed. The server
// may not have drawn the frames Qt has swapped yet, so a picture is waited for by taking shots until it shows.
QImage shotOf(QQuickWindow *window, const QString &name) {
    // The file name is fixed per call site, so when a shot is repeated in a waiting loop each one
    // overwrites the last, and the picture left on disk is the final attempt.
    const QString png = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png"));
    try {
        gDisplay->screenshot(png.toStdString(), static_cast<unsigned long>(window->winId()));
    } catch (const std::exception &error) {
        // A failed shot is logged and turned into a null image instead of leaving the case by
        // exception. pixelsOf counts 0 in it, so a waiting loop simply takes another.
        qWarning() << "screenshot failed:" << error.what();
        return {};
    }
    return QImage(png);
}

// Pixels of about this colour (smoothed edges count) in a shot.
int pixelsOf(const QImage &image, const QColor &colour) {
    // Each channel may be off by 8. For #DD5F5F, which is (221, 95, 95), red may run from 213 to
    // 229 and green and blue from 87 to 103; the success colour #4FAE80, (79, 174, 128), is far
    // outside, so neither colour is counted as the other. A null image has no rows and gives 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); qAbs(c.red() - colour.red()) <= 8 &&
                                                         qAbs(c.green() - colour.green()) <= 8 &&
                                                         qAbs(c.blue() - colour.blue()) <= 8)
                ++count;
    return count;
}

// The answers a script callback of the window receives.
class Answers : public QObject {
    Q_OBJECT

public:
    // Kept in order of arrival and never cleared, so comparing the whole list shows a missing
    // answer as well as one given twice.
    QList<int> received;
    Q_INVOKABLE void record(int answer) { received.append(answer); }
};

} // namespace

// The cases run in the order they are declared and share one running program. A case that changes
// a setting cleanup does not restore has to put it back itself, as the frame-rate case does.
class PopupWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFixtures;
    // Belongs to the program, not to this class. It is valid from initTestCase until the restart
    // case, which sets it to null because the engine is about to be destroyed.
    QQmlEngine *mEngine = nullptr;
    // Turns null by itself when the program destroys the window during a restart.
    QPointer<QQuickWindow> mMain;

    App *app() const { return App::getInstance(); }

    // The toasts a window lists, oldest first.
    static QList<QObject *> popups(QQuickWindow *window) {
        // An empty list covers three situations: no window, a window whose popup layout has not
        // been made yet, and a layout without toasts. Waiting for a size of 1 therefore works
        // before the layout exists.
        QList<QObject *> toasts;
        auto layout = window ? window->findChild<QQuickItem *>(QStringLiteral("popupLayout")) : nullptr;
        if (layout)
            for (const auto &toast : layout->property("popupList").toList())
                toasts << toast.value<QObject *>();
        return toasts;
    }
    QList<QObject *> popups() const { return popups(mMain); }

    // The toast fully open and a frame with it on the screen.
    void waitShown(QObject *toast) {
        QTRY_VERIFY_WITH_TIMEOUT(toast->property("opened").toBool(), EventTimeoutMs);
        // The spy is set up before the update is asked for, so the swap cannot slip by unseen. The
        // update is needed because a window with nothing left to animate need not draw another
        // frame.
        QSignalSpy frames(mMain.data(), &QQuickWindow::frameSwapped);
        mMain->update();
        QVERIFY(frames.wait(EventTimeoutMs));
    }

    // A script function of the window's engine that hands each answer to answers.
    QJSValue callbackInto(Answers &answers) {
        // newQObject would otherwise leave a parentless object to the script engine's garbage
        // collector, which must not delete this one: it lives on the caller's stack. The caller
        // has to keep it alive for as long as the callback can run.
        QQmlEngine::setObjectOwnership(&answers, QQmlEngine::CppOwnership);
        // Two functions deep: calling the outer one with the recorder returns an inner one that
        // remembers it. The inner one is what the dialog gets, so its call with 1 ends as
        // record(1).
        const QJSValue make =
            mEngine->evaluate(QStringLiteral("(function (r) { return function (a) { r.record(a); }; })"));
        return make.call({mEngine->newQObject(&answers)});
    }

    // The open confirmation dialogs of the main window.
    QList<QObject *> questions() const {
        QList<QObject *> open;
        auto layout = mMain->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        // Popups are not items, so they are looked for among the QObject children and not the
        // child items. The "callback" property tells a confirmation dialog from other children,
        // and "opened" leaves out one that is still coming in or already leaving.
        for (auto object : layout->children())
            if (object->property("callback").isValid() && object->property("opened").toBool())
                open << object;
        return open;
    }

    // Waits until the button has a size, the dialog has opened, layouts are polished and a frame
    // has been drawn, and only then works out where to click. A position taken earlier could
    // belong to a place the button has since left.
    void clickIn(QObject *dialog, const char *name) {
        auto button = dialog->findChild<QQuickItem *>(QLatin1String(name));
        QVERIFY(button);
        QTRY_VERIFY_WITH_TIMEOUT(button->isVisible() && button->width() > 0, EventTimeoutMs);
        // Done opening: the buttons still move while the dialog comes in.
        if (dialog->property("opened").isValid())
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(mMain.data()));
        // Where the dialog's layout has placed it by the next frame.
        QSignalSpy frames(mMain.data(), &QQuickWindow::frameSwapped);
        mMain->update();
        QVERIFY(frames.wait(EventTimeoutMs));
        // The button's centre in window coordinates: one of 100 by 40 whose corner lies at (200,
        // 300) is clicked at (250, 320).
        QTest::mouseClick(mMain.data(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    }

    // A bare window of the base, apart from the main window, loaded under the given file name.
    std::unique_ptr<QQuickWindow> bareWindow(const QString &name, QString &error) {
        // The QML comes from memory; the name only makes up the component's URL, and no file is
        // written. The caller owns the window and shows it itself. When creation fails the result
        // is null and error holds the reason.
        QQmlComponent component(mEngine);
        component.setData("import Parlovox\nAbstractWindow { width: 480; height: 360 }\n",
                          QUrl::fromLocalFile(mFixtures.filePath(name)));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            error = component.errorString();
        return window;
    }

    // The theme as a user sets it: in the engine's configuration, which the settings core follows.
    static void setTheme(const QString &theme) {
        // Only the setting has changed when this returns. The style follows later, so callers wait
        // for the colour they expect.
        inSdkThread([theme]() { SettingsModel::getInstance()->setThemeMainColor(theme); });
    }

private slots:
    void initTestCase() {
        QVERIFY(mFixtures.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(app()->getMainWindow() && app()->getMainWindow()->isExposed(), StartTimeoutMs);
        mMain = app()->getMainWindow();
        // Taken from the main window, so that components and callbacks made by the cases live in
        // the same engine as the interface and see the same style singleton.
        mEngine = qmlEngine(mMain);
        QVERIFY(mEngine);
        mMain->raise();
    }

    void cleanup() {
        // Guarded pointers, since a toast may be destroyed while the waits below run; a null one
        // counts as gone.
        QList<QPointer<QObject>> closing;
        for (auto toast : popups()) {
            closing << toast;
            QMetaObject::invokeMethod(toast, "close");
        }
        QTRY_VERIFY_WITH_TIMEOUT(popups().isEmpty(), EventTimeoutMs);
        // A toast leaves the list as it starts to close and is drawn until it has gone: the next case's pixels must
        // not find it.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(closing.cbegin(), closing.cend(),
                        [](const QPointer<QObject> &toast) { return !toast || !toast->property("visible").toBool(); }),
            EventTimeoutMs);
        setTheme(QStringLiteral("orange"));
        // Waiting here lets the next case start from #FF5E00. The theme and restart cases compare
        // against that colour first thing, without a wait of their own.
        QTRY_COMPARE_WITH_TIMEOUT(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"),
                                  EventTimeoutMs);
        // Override cursors form a stack, and the cursor cases can leave some on it, so they are
        // popped until none is left.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void anInformationPopupFromTheSdkThreadAppearsOnTheMainWindow() {
        inSdkThread([]() {
            Utils::showInformationPopup(QStringLiteral("Error"), QStringLiteral("Call could not be created"), false);
        });
        // The request crosses from the SDK thread to the interface's thread, so the toast is
        // waited for and not expected at once.
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        QObject *popup = popups().first();
        QCOMPARE(popup->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(popup->property("description").toString(), QStringLiteral("Call could not be created"));
        QCOMPARE(popup->property("isSuccess").toBool(), false);
        // The toast's strip and title in the failure colour, nothing in the success colour.
        const QColor danger("#DD5F5F");
        waitShown(popup);
        // Kept outside the loop so that the very picture that showed the failure colour is then
        // searched for the success colour. A second shot could show another moment.
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = shotOf(mMain, QStringLiteral("information-popup-from-sdk-thread")), pixelsOf(shot, danger) > 100),
            EventTimeoutMs);
        QCOMPARE(pixelsOf(shot, QColor("#4FAE80")), 0);
    }

    // Texts from a provider or a configuration server reach the rich-text toast as text, mark-up and all.
    void outsideErrorTextsShowAsTheyRead_data() {
        QTest::addColumn<bool>("openId");
        // Two separate signals lead to the same kind of toast, and each row checks that its own
        // path escapes the text.
        QTest::newRow("openid connect provider") << true;
        QTest::newRow("configuration server") << false;
    }

    void outsideErrorTextsShowAsTheyRead() {
        QFETCH(bool, openId);
        const QString outside = QStringLiteral("<b>Denied</b> & <a href=\"https://evil.test\">retry</a>");
        inSdkThread([openId, outside]() {
            auto model = CoreModel::getInstance();
            if (openId)
                emit model->oidcRequestFailed(outside);
            else
                emit model->fetchConfigFailed(outside);
        });
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        // The property is expected with angle brackets, ampersand and quotes turned into entities.
        // The toast then draws those characters instead of a bold word and a link.
        QCOMPARE(popups().first()->property("description").toString(), outside.toHtmlEscaped());
    }

    // A provider's error of one long word (shown cut, as the sign-in cuts it) breaks inside the toast instead of
    // running off the window.
    void aLongWordStaysInsideItsToast() {
        // 299 letters and an ellipsis make 300 characters without a space, so wrapping at word
        // boundaries alone could not break the text.
        const QString word = QString(299, 'x') + QChar(0x2026);
        inSdkThread([word]() {
            emit CoreModel::getInstance()->oidcRequestFailed(
                QStringLiteral("The identity provider refused the sign-in: ") + word);
        });
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        // The toast itself is a popup and has no scene geometry to ask for; its content item does,
        // and the description is looked up beneath it.
        auto toast = qobject_cast<QQuickItem *>(popups().first()->property("contentItem").value<QObject *>());
        QVERIFY(toast);
        waitShown(popups().first());
        auto description = toast->findChild<QQuickItem *>(QStringLiteral("description"));
        QVERIFY(description);
        // contentWidth is what the laid-out text really takes up, which exceeds the item's width
        // when a line does not break. The half pixel allows for fractional text metrics.
        QVERIFY2(description->property("contentWidth").toReal() <= description->width() + 0.5,
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(description->property("contentWidth").toReal())
                                .arg(description->width())));
        const QRectF shown = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        QVERIFY2(shown.left() >= 0 && shown.right() <= mMain->width(),
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(shown.left()).arg(shown.right()).arg(mMain->width())));
        QVERIFY(!shotOf(mMain, QStringLiteral("toast-long-word")).isNull());
    }

    void anInformationPopupIsASuccessUnlessToldOtherwise() {
        // Leaves out the success argument on purpose, so what is checked is its default.
        Utils::showInformationPopup(QStringLiteral("Saved"), QStringLiteral("The contact was saved"));
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        QVERIFY(popups().first()->property("isSuccess").toBool());
        waitShown(popups().first());
        QTRY_VERIFY_WITH_TIMEOUT(
            pixelsOf(shotOf(mMain, QStringLiteral("information-popup-success")), QColor("#4FAE80")) > 100,
            EventTimeoutMs);
    }

    // Toasts pile upwards from the window's bottom, 15 apart, the oldest lowest; one that closes leaves no gap.
    void toastsPileUpAndCloseTheirGap() {
        // QML functions without declared types take their arguments as QVariant, so each value has
        // to be wrapped that way for the call by name to find the function.
        for (const char *title : {"A", "B", "C"})
            QMetaObject::invokeMethod(mMain, "showInformationPopup", Q_ARG(QVariant, QString::fromLatin1(title)),
                                      Q_ARG(QVariant, QStringLiteral("Saved")), Q_ARG(QVariant, true));
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 3, EventTimeoutMs);
        // A copy taken while all three are listed, so that the positions keep their meaning after
        // the middle one has left the program's list.
        const auto toasts = popups();
        for (auto toast : toasts)
            waitShown(toast);
        const qreal height = mMain->height();
        const auto y = [](QObject *toast) { return toast->property("y").toReal(); };
        const auto h = [](QObject *toast) { return toast->property("height").toReal(); };
        // The lowest is placed on the bottom edge and held inside the window by its margin of 20 (scaled); the
        // others stand where the pile puts them, counted from the unlifted lowest one.
        QVERIFY2(y(toasts[0]) < height - h(toasts[0]) && y(toasts[0]) >= height - h(toasts[0]) - 20,
                 qPrintable(QString::number(y(toasts[0]))));
        // With a window 600 high and toasts of 80, the second stands at 600 - 80 - 15 - 80 = 425
        // and the third at 330. The lowest would be at 520 on the edge and may be lifted to no
        // less than 500.
        QCOMPARE(y(toasts[1]), height - h(toasts[0]) - 15 - h(toasts[1]));
        QCOMPARE(y(toasts[2]), height - h(toasts[0]) - 15 - h(toasts[1]) - 15 - h(toasts[2]));

        QMetaObject::invokeMethod(toasts[1], "close");
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 2, EventTimeoutMs);
        QCOMPARE(popups(), (QList<QObject *>{toasts[0], toasts[2]}));
        // The third toast moves from index 2 to 1 and takes over the place formerly held by the
        // second: in the example above it drops from 330 to 425.
        QCOMPARE(toasts[2]->property("index").toInt(), 1);
        QCOMPARE(y(toasts[2]), height - h(toasts[0]) - 15 - h(toasts[2]));
    }

    // A script question without a title confirms on the left; with one, the left refuses and the right confirms,
    // each under the caller's own texts when given. Escape answers nothing.
    void scriptQuestionsAnswerTheirCallback_data() {
        // An empty button name stands for pressing Escape, in which case no text is checked. In
        // the answers 1 means confirmed, 0 refused, and an empty list that the callback was not
        // called at all.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("untitled, left") << ""
                                        << "firstButton"
                                        << "Confirm" << QList<int>{1};
        QTest::newRow("untitled, right") << ""
                                         << "secondButton"
                                         << "Cancel" << QList<int>{0};
        QTest::newRow("titled, left") << "Delete history"
                                      << "firstButton"
                                      << "Keep" << QList<int>{0};
        QTest::newRow("titled, right") << "Delete history"
                                       << "secondButton"
                                       << "Delete" << QList<int>{1};
        QTest::newRow("escape") << "Delete history"
                                << ""
                                << "" << QList<int>{};
    }

    void scriptQuestionsAnswerTheirCallback() {
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QList<int>, answers);
        Answers received;
        const QJSValue callback = callbackInto(received);
        // Texts of their own for a titled question, the dialog's words otherwise.
        const QVariant first = title.isEmpty() ? QVariant() : QVariant(QStringLiteral("Keep"));
        const QVariant second = title.isEmpty() ? QVariant() : QVariant(QStringLiteral("Delete"));
        QMetaObject::invokeMethod(mMain, "showConfirmationLambdaPopup", Q_ARG(QVariant, title),
                                  Q_ARG(QVariant, QStringLiteral("All calls will be forgotten.")),
                                  Q_ARG(QVariant, QString()), Q_ARG(QVariant, QVariant::fromValue(callback)),
                                  Q_ARG(QVariant, first), Q_ARG(QVariant, second), Q_ARG(QVariant, QVariant()));
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, EventTimeoutMs);
        QObject *dialog = questions().first();
        if (button.isEmpty()) {
            // The key only reaches the dialog through an active window, and activation is up to
            // the window manager, so it is asked for and then waited for.
            mMain->requestActivate();
            QTRY_VERIFY_WITH_TIMEOUT(mMain->isActive(), EventTimeoutMs);
            QTest::keyClick(mMain.data(), Qt::Key_Escape);
        } else {
            // The label is checked before the click because it shows that the answer came from the
            // button the row means, not just from one in that position.
            QCOMPARE(dialog->findChild<QQuickItem *>(button)->property("text").toString(), text);
            clickIn(dialog, qPrintable(button));
        }
        QTRY_VERIFY_WITH_TIMEOUT(questions().isEmpty(), EventTimeoutMs);
        // Compared once the dialog has closed, as a whole list: a callback run twice would fail
        // here just as one that was not run.
        QCOMPARE(received.received, answers);
    }

    // The window's one loading popup: only its functions or its Cancel close it; a second request changes it in
    // place; Cancel runs the callback once, closing it from the program never does.
    void theLoadingPopupAnswersOnlyToItsFunctionsAndCancel() {
        QObject *loading = nullptr;
        // A type defined in QML gets a generated ending on its class name, such as
        // LoadingPopup_QMLTYPE_12, so only the beginning can be compared.
        for (auto object : mMain->findChildren<QObject *>())
            if (QByteArray(object->metaObject()->className()).startsWith("LoadingPopup"))
                loading = object;
        QVERIFY(loading);
        Answers cancelled;
        QQmlEngine::setObjectOwnership(&cancelled, QQmlEngine::CppOwnership);
        // Records 1 whatever it is called with, so the length of the list is the number of times
        // Cancel was reported.
        const QJSValue callback =
            mEngine->evaluate(QStringLiteral("(function (r) { return function () { r.record(1); }; })"))
                .call({mEngine->newQObject(&cancelled)});
        auto cancel = loading->findChild<QQuickItem *>(QStringLiteral("cancelButton"));
        QVERIFY(cancel);

        QMetaObject::invokeMethod(mMain, "showLoadingPopup", Q_ARG(QVariant, QStringLiteral("Working")),
                                  Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY_WITH_TIMEOUT(loading->property("opened").toBool(), EventTimeoutMs);
        // The first request passes no value for the cancel argument, which leaves the button
        // hidden. Escape and a click near the window's corner then have to leave the popup
        // standing, and only closeLoadingPopup takes it away.
        QVERIFY(!cancel->isVisible());
        mMain->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(mMain->isActive(), EventTimeoutMs);
        QTest::keyClick(mMain.data(), Qt::Key_Escape);
        QTest::mouseClick(mMain.data(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(loading->property("visible").toBool());
        QMetaObject::invokeMethod(mMain, "closeLoadingPopup");
        QTRY_VERIFY_WITH_TIMEOUT(!loading->property("visible").toBool(), EventTimeoutMs);

        QMetaObject::invokeMethod(mMain, "showLoadingPopup", Q_ARG(QVariant, QStringLiteral("Working")),
                                  Q_ARG(QVariant, true), Q_ARG(QVariant, QVariant::fromValue(callback)));
        QTRY_VERIFY_WITH_TIMEOUT(loading->property("opened").toBool(), EventTimeoutMs);
        // Asked for again while still open: the popup stays visible and shows the new text. Both
        // requests carry the callback, yet the one click on Cancel below has to give a single
        // answer.
        QMetaObject::invokeMethod(mMain, "showLoadingPopup", Q_ARG(QVariant, QStringLiteral("Still working")),
                                  Q_ARG(QVariant, true), Q_ARG(QVariant, QVariant::fromValue(callback)));
        QVERIFY(loading->property("visible").toBool());
        QCOMPARE(loading->property("text").toString(), QStringLiteral("Still working"));
        QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible() && cancel->width() > 0, EventTimeoutMs);
        // The changed text may move the button, so its position is read only after another frame.
        QSignalSpy frames(mMain.data(), &QQuickWindow::frameSwapped);
        mMain->update();
        QVERIFY(frames.wait(EventTimeoutMs));
        QTest::mouseClick(mMain.data(), Qt::LeftButton, {},
                          cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!loading->property("visible").toBool(), EventTimeoutMs);
        QCOMPARE(cancelled.received, QList<int>{1});

        QMetaObject::invokeMethod(mMain, "showLoadingPopup", Q_ARG(QVariant, QStringLiteral("Working")),
                                  Q_ARG(QVariant, true), Q_ARG(QVariant, QVariant::fromValue(callback)));
        QTRY_VERIFY_WITH_TIMEOUT(loading->property("opened").toBool(), EventTimeoutMs);
        QMetaObject::invokeMethod(mMain, "closeLoadingPopup");
        QTRY_VERIFY_WITH_TIMEOUT(!loading->property("visible").toBool(), EventTimeoutMs);
        // Still the one answer from the earlier click: closing by function has added nothing,
        // although this request carried the callback too.
        QCOMPARE(cancelled.received, QList<int>{1});
    }

    void anInformationPopupGoesToTheWindowGiven() {
        QString error;
        std::unique_ptr<QQuickWindow> other = bareWindow(QStringLiteral("Other.qml"), error);
        QVERIFY2(other, qPrintable(error));
        Utils::showInformationPopup(QStringLiteral("Error"), QStringLiteral("elsewhere"), false, other.get());
        QTRY_COMPARE_WITH_TIMEOUT(popups(other.get()).size(), 1, EventTimeoutMs);
        // The toast went to the other window alone; the main one, which is used when no window is
        // given, must not list it as well.
        QVERIFY(popups().isEmpty());
        // A window gone before the popup arrives: nothing, and no crash.
        QPointer<QQuickWindow> gone = other.get();
        // The window still exists while this call runs and is destroyed straight afterwards. What
        // is tested is the part of the request that is handled on the interface's thread later on.
        inSdkThread([gone]() { Utils::showInformationPopup("Error", "late", false, gone.data()); });
        other.reset();
        // Queued after the late one from the same thread: once it shows, the late one has been handled.
        QPointer<QQuickWindow> host = mMain.data();
        inSdkThread([host]() { Utils::showInformationPopup("Marker", "after the late one", true, host.data()); });
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        QCOMPARE(popups().first()->property("title").toString(), QStringLiteral("Marker"));
    }

    // What a window lays over its pages is made at its first use: neither while the window loads nor when it
    // first shows.
    void aWindowMakesItsPopupsAtTheirFirstUse() {
        QString error;
        std::unique_ptr<QQuickWindow> window = bareWindow(QStringLiteral("Late.qml"), error);
        QVERIFY2(window, qPrintable(error));
        // findChild looks through the whole object tree, so null shows that the layout has not
        // been created, not merely that it is hidden.
        QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("popupLayout")));
        QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
        window->show();
        QVERIFY(frames.wait(EventTimeoutMs));
        // Lets work queued by the first frame run before looking again, so that a layout made just
        // after showing would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("popupLayout")));
        // The result only tells that the function was found and called. The toast itself is
        // awaited below.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "showInformationPopup",
                                          Q_ARG(QVariant, QStringLiteral("First")),
                                          Q_ARG(QVariant, QStringLiteral("once shown")), Q_ARG(QVariant, true)));
        QTRY_COMPARE_WITH_TIMEOUT(popups(window.get()).size(), 1, EventTimeoutMs);
        QCOMPARE(popups(window.get()).first()->property("title").toString(), QStringLiteral("First"));
    }

    // The frame-rate overlay lies with the popups: asking for it makes them, shown or to be shown.
    void theFrameRateOverlayBringsThePopups() {
        QString error;
        std::unique_ptr<QQuickWindow> shown = bareWindow(QStringLiteral("Overlay.qml"), error);
        QVERIFY2(shown, qPrintable(error));
        QSignalSpy frames(shown.get(), &QQuickWindow::frameSwapped);
        shown->show();
        QVERIFY(frames.wait(EventTimeoutMs));
        QVERIFY(!shown->findChild<QQuickItem *>(QStringLiteral("popupLayout")));

        // A setting of the whole program, not of one window. The window already on screen has to
        // react to the change, while the second one below is created with the setting already in
        // place.
        inSdkThread([]() { SettingsModel::getInstance()->setHideFps(false); });
        QTRY_VERIFY_WITH_TIMEOUT(shown->findChild<QQuickItem *>(QStringLiteral("popupLayout")), EventTimeoutMs);

        std::unique_ptr<QQuickWindow> later = bareWindow(QStringLiteral("Overlay.qml"), error);
        QVERIFY2(later, qPrintable(error));
        later->show();
        QTRY_VERIFY_WITH_TIMEOUT(later->findChild<QQuickItem *>(QStringLiteral("popupLayout")), EventTimeoutMs);
        // Put back for the cases that follow: with the overlay on, a bare window makes its popup
        // layout by itself, and the next case expects to find none.
        inSdkThread([]() { SettingsModel::getInstance()->setHideFps(true); });
    }

    void aToastAskedForBeforeTheFirstFrameShowsAfterIt() {
        QString error;
        std::unique_ptr<QQuickWindow> window = bareWindow(QStringLiteral("Late.qml"), error);
        QVERIFY2(window, qPrintable(error));
        window->show();
        QVERIFY(QMetaObject::invokeMethod(
            window.get(), "showInformationPopup", Q_ARG(QVariant, QStringLiteral("Early")),
            Q_ARG(QVariant, QStringLiteral("before the first frame")), Q_ARG(QVariant, true)));
        // No events have been handled since show(), so the first frame is still to come. The
        // request has to be held until then, without creating the layout early.
        QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("popupLayout")));
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), EventTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(popups(window.get()).size(), 1, EventTimeoutMs);
        QCOMPARE(popups(window.get()).first()->property("title").toString(), QStringLiteral("Early"));
    }

    void aWindowBehindAnotherComesToTheFrontActiveAndAsItWas_data() {
        // Each row gives a state that the window is put into first and must still have after it
        // has been brought to the front.
        QTest::addColumn<QWindow::Visibility>("visibility");
        QTest::newRow("maximized") << QWindow::Maximized;
        QTest::newRow("full screen") << QWindow::FullScreen;
        QTest::newRow("normal") << QWindow::Windowed;
    }
    void aWindowBehindAnotherComesToTheFrontActiveAndAsItWas() {
        QFETCH(QWindow::Visibility, visibility);
        QQuickWindow window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, EventTimeoutMs));
        window.setVisibility(visibility);
        // The window manager applies the state in its own time. Going on earlier could compare
        // against a state that was never reached.
        QTRY_COMPARE_WITH_TIMEOUT(window.visibility(), visibility, EventTimeoutMs);
        QQuickWindow other;
        other.resize(200, 100);
        other.show();
        other.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(other.isActive(), EventTimeoutMs);
        // Makes sure the window really starts out in the background; otherwise its being active
        // below would prove nothing.
        QVERIFY(!window.isActive());

        Utils::smartShowWindow(&window);
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), EventTimeoutMs);
        // Bringing a window forward by showing it as normal would undo maximized or full screen,
        // which this comparison would catch.
        QCOMPARE(window.visibility(), visibility);
        QCOMPARE(Utils::getLastActiveWindow(), &window);
        // The window lives on this case's stack, so the record of it is cleared before it goes.
        Utils::setLastActiveWindow(nullptr);
        QCOMPARE(Utils::getLastActiveWindow(), nullptr);
        // Nothing to show: nothing happens.
        Utils::smartShowWindow(nullptr);
        QCOMPARE(Utils::getLastActiveWindow(), nullptr);
        QCOMPARE(Utils::getMainWindow(), mMain.data());
    }

    void oneCallsWindowIsCreatedHiddenAndShownForACall() {
        // Without a call there is nothing to open, and no window may be created either. This
        // relies on no earlier case having made the calls window.
        Utils::openCallsWindow(nullptr);
        QCOMPARE(app()->getCallsWindow(), nullptr);
        QQuickWindow *window = Utils::getOrCreateCallsWindow();
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->property("call").value<QObject *>());
        // Asking twice gives the same window, so the call shown further down cannot end up in a
        // second one.
        QCOMPARE(Utils::getOrCreateCallsWindow(), window);

        // A real call, to a callee reached straight: the program shows it in that same window.
        testpeers::Sipp::Options calleeOptions;
        calleeOptions.scenario = "direct-callee.xml";
        calleeOptions.service = "nina";
        // "-mp" sets the media port of SIPp. A free one is picked so that it does not clash with
        // ports already in use.
        calleeOptions.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp callee(calleeOptions);
        // The callee has to be listening before the invitation goes out, or the call would have
        // nobody to answer it.
        QVERIFY(callee.waitListening(std::chrono::seconds(10)));
        const std::string address = "sip:nina@127.0.0.1:" + std::to_string(callee.localPort());
        QVERIFY(inSdkThread([address]() {
            auto core = engine();
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(address),
                                                 core->createCallParams(nullptr)) != nullptr;
        }));
        // Each wait builds on the one before: calls().front() needs a call in the list, and the
        // window is expected only once the call is running.
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(calls().front()), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), EventTimeoutMs);
        QCOMPARE(app()->getCallsWindow(), window);
        // Guarded because the program owns this object and may delete it. The window's property is
        // emptied below, while this keeps the way back to the same call.
        QPointer<QObject> call = window->property("call").value<QObject *>();
        QVERIFY(call);
        QVERIFY(call->property("core").value<QObject *>());

        // Hidden and given no call, the window is shown again with the call it is handed.
        window->hide();
        window->setProperty("call", QVariant());
        QVERIFY(!window->property("call").value<QObject *>());
        Utils::openCallsWindow(call);
        QCOMPARE(app()->getCallsWindow(), window);
        QCOMPARE(window->property("call").value<QObject *>(), call.data());
        QVERIFY(window->isVisible());
        // A request without a call leaves the window's call alone.
        QCOMPARE(Utils::getOrCreateCallsWindow(nullptr), window);
        QCOMPARE(window->property("call").value<QObject *>(), call.data());

        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        // Waits for the callee's scenario to end, which is possible only after the hang-up above.
        // Its result shows that the exchange was complete from the other side as well.
        const auto called = callee.wait();
        QVERIFY2(called.success, called.describe().c_str());
        // The program keeps this window, so it is hidden again and does not cover the main window
        // in later cases.
        window->hide();
    }

    void copiedTextCanBeReadBack() {
        QVERIFY(Utils::copyToClipboard(QStringLiteral("sip:ann@quilbex7.test")));
        QCOMPARE(Utils::getClipboardText(), QStringLiteral("sip:ann@quilbex7.test"));
        // Read from Qt directly too, so a getter and setter that merely agree with each other
        // would not pass.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sip:ann@quilbex7.test"));
        // An empty text leaves an empty clipboard, which is a failure.
        QTest::ignoreMessage(QtDebugMsg, "[Utils] Clipboard is empty!");
        QVERIFY(!Utils::copyToClipboard(QString()));
        QCOMPARE(Utils::getClipboardText(), QString());
    }

    void theCursorStackGrowsOnlyWhenTheShapeChanges_data() {
        QTest::addColumn<QList<int>>("shapes");
        QTest::addColumn<int>("restores");
        QTest::addColumn<int>("left");
        // The hand set twice is pushed once, so one restore empties the stack. -1 stands for no
        // override cursor and is not the number of a cursor shape.
        QTest::newRow("the same shape twice, one restore")
            << QList<int>{Qt::PointingHandCursor, Qt::PointingHandCursor} << 1 << -1;
        QTest::newRow("hand, beam, one restore")
            << QList<int>{Qt::PointingHandCursor, Qt::IBeamCursor} << 1 << int(Qt::PointingHandCursor);
        // The check is against the current top only: the hand after the beam is pushed again,
        // making three entries, and two restores leave the first hand.
        QTest::newRow("hand, beam, hand, two restores")
            << QList<int>{Qt::PointingHandCursor, Qt::IBeamCursor, Qt::PointingHandCursor} << 2
            << int(Qt::PointingHandCursor);
    }
    void theCursorStackGrowsOnlyWhenTheShapeChanges() {
        QFETCH(QList<int>, shapes);
        QFETCH(int, restores);
        QFETCH(int, left);
        for (int shape : shapes)
            Utils::setGlobalCursor(static_cast<Qt::CursorShape>(shape));
        for (int i = 0; i < restores; ++i)
            Utils::restoreGlobalCursor();
        const QCursor *cursor = QGuiApplication::overrideCursor();
        QCOMPARE(cursor ? int(cursor->shape()) : -1, left);
    }

    void presenceIsShownWithTheStyleColoursIconsAndTexts_data() {
        QTest::addColumn<ParlovoxEnums::Presence>("presence");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QUrl>("icon");
        QTest::addColumn<QString>("status");
        using ParlovoxEnums::Presence;
        // Transparent black is a valid colour and does not equal a default QColor, so the mapping
        // has to return a real colour here, not an invalid one.
        QTest::newRow("undefined") << Presence::Undefined << QColor(0, 0, 0, 0) << QUrl() << QString();
        QTest::newRow("online") << Presence::Online << QColor("#4FAE80") << QUrl("image://internal/presence_online.svg")
                                << "Available";
        QTest::newRow("busy") << Presence::Busy << QColor("#DD5F5F") << QUrl("image://internal/presence_busy.svg")
                              << "Busy";
        QTest::newRow("do not disturb, coloured as busy")
            << Presence::DoNotDisturb << QColor("#DD5F5F") << QUrl("image://internal/presence_do_not_disturb.svg")
            << "Do not disturb";
        QTest::newRow("offline") << Presence::Offline << QColor("#4E6074")
                                 << QUrl("image://internal/presence_offline.svg") << "Offline";
        QTest::newRow("away") << Presence::Away << QColor("#FFDC2E") << QUrl("image://internal/presence_away.svg")
                              << "Idle/Away";
        // A number outside the enumeration, reached by a cast, has to give the same empty answers
        // as Undefined.
        QTest::newRow("out of range") << static_cast<Presence>(42) << QColor(0, 0, 0, 0) << QUrl() << QString();
    }
    void presenceIsShownWithTheStyleColoursIconsAndTexts() {
        QFETCH(ParlovoxEnums::Presence, presence);
        QFETCH(QColor, colour);
        QFETCH(QUrl, icon);
        QFETCH(QString, status);
        QCOMPARE(Utils::getPresenceColor(presence), colour);
        QCOMPARE(Utils::getPresenceColor(presence).alpha(), colour.alpha());
        QCOMPARE(Utils::getPresenceIcon(presence), icon);
        QCOMPARE(Utils::getPresenceStatus(presence), status);
    }

    void registrationStatesShowTheirIcon_data() {
        QTest::addColumn<ParlovoxEnums::RegistrationState>("state");
        QTest::addColumn<QUrl>("icon");
        using ParlovoxEnums::RegistrationState;
        // Shared by the rows below, since None and Cleared show one icon and Progress and
        // Refreshing another.
        const QUrl deactivated("image://internal/registration_deactivated.svg");
        const QUrl progress("image://internal/registration_progress.svg");
        QTest::newRow("none") << RegistrationState::None << deactivated;
        QTest::newRow("cleared") << RegistrationState::Cleared << deactivated;
        QTest::newRow("progress") << RegistrationState::Progress << progress;
        QTest::newRow("refreshing") << RegistrationState::Refreshing << progress;
        QTest::newRow("failed") << RegistrationState::Failed << QUrl("image://internal/registration_error.svg");
        QTest::newRow("registered shows none") << RegistrationState::Ok << QUrl();
        QTest::newRow("out of range") << static_cast<RegistrationState>(9) << QUrl();
    }
    void registrationStatesShowTheirIcon() {
        QFETCH(ParlovoxEnums::RegistrationState, state);
        QFETCH(QUrl, icon);
        QCOMPARE(Utils::getRegistrationStateIcon(state), icon);
    }

    void unknownStyleEntriesGiveNothing() {
        QVERIFY(!Utils::getDefaultStyleColor(QStringLiteral("no_such_colour")).isValid());
        // Asking for a font entry as a colour counts as finding nothing, just as an unknown name
        // does.
        QVERIFY(!Utils::getDefaultStyleColor(QStringLiteral("defaultFont")).isValid());
        QCOMPARE(Utils::getAppIconUrl(QStringLiteral("noSuchIcon")), QUrl());
        // A known name, to show that the empty result above is not what every name gives. The file
        // is spelled with a hyphen, so the address is looked up and not built from the name.
        QCOMPARE(Utils::getAppIconUrl(QStringLiteral("presenceNote")), QUrl("image://internal/presence-note.svg"));
    }

    // The accent colours follow the theme setting at once; the others stay.
    void aThemeChangeIsSeenWithoutRestart() {
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"));
        setTheme(QStringLiteral("blue"));
        QTRY_COMPARE_WITH_TIMEOUT(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#00AFF0"),
                                  EventTimeoutMs);
        // Needs no wait of its own: once the main accent has changed, its darker shade is expected
        // to have changed with it. The main2 colours do not belong to the accent and stay.
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_600")), QColor("#008CC0"));
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main2_600")), QColor("#4E6074"));
        // A name that is not a theme falls back to orange, the same colour cleanup sets. Coming
        // from blue, the change can be told from nothing having happened.
        setTheme(QStringLiteral("no-such-theme"));
        QTRY_COMPARE_WITH_TIMEOUT(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"),
                                  EventTimeoutMs);
    }

    // The colours are read from the style the interface itself shows, not from a copy of their own.
    void theColoursAreTheStyleTheInterfaceShows() {
        const QColor shown("#4E6074");
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main2_600")), shown);
        // Writes to the style singleton through a throwaway object made in the interface's engine.
        // The assignment runs within create(), so the new colour can be read as soon as this
        // returns.
        const auto setShown = [this](const QColor &colour) {
            QQmlComponent writer(mEngine);
            writer.setData(QStringLiteral("import QtQuick\nimport Parlovox\n"
                                          "QtObject { Component.onCompleted: DefaultStyle.main2_600 = \"%1\" }")
                               .arg(colour.name())
                               .toUtf8(),
                           QUrl());
            std::unique_ptr<QObject> object(writer.create());
            QVERIFY2(object, qPrintable(writer.errorString()));
        };
        setShown(QColor("#123456"));
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main2_600")), QColor("#123456"));
        // Puts the former colour back, because the style is shared with the cases that follow and
        // cleanup restores only the theme.
        setShown(shown);
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main2_600")), shown);
    }

    // From another thread the mapping still answers, and the wrong thread is named in the log.
    void theWrongThreadIsLoggedButAnswered() {
        // Has to be set before the call that logs. It also fails the case if the message never
        // appears, so this line is the check that the wrong thread is named.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[Utils\\]: .*getPresenceStatus"));
        QString status;
        // Writing to a local by reference works because inSdkThread returns only after the
        // function has run.
        inSdkThread([&status]() { status = Utils::getPresenceStatus(ParlovoxEnums::Presence::Busy); });
        QCOMPARE(status, QStringLiteral("Busy"));
    }

    // Last: the restart replaces the engine, and the style is then read from the new one, with its bindings.
    void theStyleIsReadFromTheNewEngineAfterARestart() {
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"));
        // Becomes null when the program deletes the engine, which is how the end of the old one is
        // noticed.
        QPointer<QQmlEngine> old = mEngine;
        mEngine = nullptr;
        app()->restart();
        // The old engine has to be gone before a main window is asked for, or the window found
        // could still be the one being torn down.
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(app()->getMainWindow(), StartTimeoutMs);
        QQmlEngine *fresh = qmlEngine(app()->getMainWindow());
        QVERIFY(fresh);
        // Green has not been used by an earlier case, so seeing its colour shows that the new
        // engine's style follows the setting and not just that it loaded.
        setTheme(QStringLiteral("green"));
        QTRY_COMPARE_WITH_TIMEOUT(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#25D366"),
                                  EventTimeoutMs);
        QCOMPARE(Utils::getPresenceIcon(ParlovoxEnums::Presence::Away), QUrl("image://internal/presence_away.svg"));
        // cleanup runs after this case too and lists the toasts of mMain, so the member has to
        // point to the new window.
        mMain = app()->getMainWindow();
    }
};

int main(int argc, char *argv[]) {
    // Declared outside the try block so that the display lives until main returns, after the
    // program and its windows are gone.
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        // The cases that activate windows, raise them or maximize them depend on a window manager
        // to carry this out.
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        // Without a display no case can run, so the program ends with exit code 1 and the reason
        // on standard error.
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    // Has to come before the application is created, as Qt connects to the display named in the
    // environment when it starts.
    display->exportEnvironment();
    gDisplay = display.get();
    // Several cases compare English texts, such as the presence "Available" or the dialog's
    // "Confirm", so the language is fixed regardless of the machine's own.
    qputenv("LANGUAGE", "en");
    inprocess::Options options;
    // With the xcb platform a window's winId is its X window number, which is what shotOf hands to
    // the X server.
    options.platform = "xcb";
    return inprocess::run<PopupWindowsTest>(argc, argv, options);
}

#include "tst_popupwindows.moc"
