#pragma once

#include "App.hpp"
#include "EngineCalls.hpp"
#include "SdkThread.hpp"

#include <QDir>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <utility>

#include <parlovox/account.hh>
#include <parlovox/core.hh>

// The program's real main window driven as a user does, with X clicks and keys on a virtual display (xdotool),
// and screenshots of it as the X server has it, named after the suite's prefix in QUILBEX7_TEST_OUTPUT_DIR.
namespace programwindow {
constexpr int StepTimeoutMs = 20000;

// Input as the X server delivers it, not synthesised inside Qt.
inline void xdotool(const QStringList &arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(tool.waitForFinished(10000) && tool.exitCode() == 0, qPrintable(tool.readAllStandardError()));
}
} // namespace programwindow

// The window and its items as a user finds them on the screen.
class ProgramWindow : public QObject {
    Q_OBJECT

public:
    explicit ProgramWindow(QString shotPrefix) : mShotPrefix(std::move(shotPrefix)) {}

protected:
    const QString mShotPrefix;
    int mShots = 0;

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    QQuickItem *find(const QString &name) const {
        QObject *root = window();
        if (!root)
            return nullptr;
        // The visible one: a page below the top of a stack keeps its items.
        for (auto item : root->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
        // The delegates of repeaters and lists are in the item tree only.
        return findShown(window()->contentItem(), name);
    }

    static QQuickItem *findShown(QQuickItem *item, const QString &name) {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (auto child : item->childItems())
            if (auto found = findShown(child, name))
                return found;
        return nullptr;
    }

    QString currentPage() const {
        auto view = window() ? window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView")) : nullptr;
        auto item = view ? view->property("currentItem").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() : QString();
    }

    // The page stack has ended its transition and the layouts have placed everything.
    void settle() {
        auto view = window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(!view->property("busy").toBool(), programwindow::StepTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
    }

    void click(const QString &name) {
        settle();
        QQuickItem *target = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((target = find(name)) && target->width() > 0 && target->isEnabled(), qPrintable(name),
                                  programwindow::StepTimeoutMs);
        const QPoint centre = target->mapToGlobal(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        programwindow::xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    }

    void typeInto(const QString &name, const QString &text) {
        // A field may still slide in with its page: click again until it takes the focus.
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&]() {
                click(name);
                return find(name)->hasActiveFocus();
            }(),
            qPrintable(name), programwindow::StepTimeoutMs);
        programwindow::xdotool({"type", "--delay", "15", text});
        QTRY_COMPARE_WITH_TIMEOUT(find(name)->property("text").toString(), text, programwindow::StepTimeoutMs);
    }

    // A screenshot of the window as the X server has it, to look at.
    void screenshot(const QString &step) {
        settle();
        // What the scene shows now has reached the X server.
        QSignalSpy swapped(window(), &QQuickWindow::frameSwapped);
        window()->update();
        QVERIFY(swapped.wait(programwindow::StepTimeoutMs));
        const QString path = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR))
                                 .filePath(QStringLiteral("%1-%2-%3.png").arg(mShotPrefix).arg(++mShots).arg(step));
        QProcess import;
        import.start(QStringLiteral("import"), {"-window", QString::number(window()->winId()), path});
        QVERIFY(import.waitForFinished(20000) && import.exitCode() == 0);
    }

    // A text shown on screen, such as a tab's label, which shows once its icon has loaded.
    bool textShown(const QString &text) const { return textShownIn(window()->contentItem(), text); }

    // Through the item tree: the delegates of repeaters and lists have no object parent.
    static bool textShownIn(QQuickItem *item, const QString &text) {
        if (!item || !item->isVisible())
            return false;
        if (item->property("text").toString() == text)
            return true;
        for (auto child : item->childItems())
            if (textShownIn(child, text))
                return true;
        return false;
    }

    static parlovox::RegistrationState accountState() {
        return inSdkThread([]() {
            auto accounts = engine()->getAccountList();
            return accounts.empty() ? parlovox::RegistrationState::None : accounts.front()->getState();
        });
    }
};

