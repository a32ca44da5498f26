/*
 * Activates links through Utils::activateLink and checks whether they are opened, confirmed first
 * or left alone. URL handlers registered in initTestCase divert the listed schemes to mOpened, so
 * an opened link is recorded instead of launching a program, and the QML window's
 * showConfirmationPopup merely keeps the dialog it is given. A test reads mOpened.urls for what
 * was opened and asked() for what was asked. Both outlive a single test, so init empties them
 * before every data row.
 */
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Stands in for the desktop's handlers of a scheme: records what it was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler, so a rename still
    // compiles but no longer records.
    void open(const QUrl &url) { urls << url; }
};

// What a click on a link of a text does: web links open at once, other schemes only after the user said yes.
class LinkActivationTest : public QObject {
    Q_OBJECT

    OpenedUrls mOpened;
    QQmlEngine mEngine;
    std::unique_ptr<QQuickWindow> mWindow;

    // Null when no dialog was asked for, or when the stored object is not a RequestDialog.
    RequestDialog *asked() const {
        return qobject_cast<RequestDialog *>(mWindow->property("asked").value<QObject *>());
    }

private slots:
    void initTestCase() {
        for (const char *scheme : {"http", "https", "file", "smb", "sip", "sipx"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &mOpened, "open");
        QQmlComponent component(&mEngine);
        component.setData("import QtQuick\nWindow { property var asked: null\n"
                          "function showConfirmationPopup(dialog) { asked = dialog } }",
                          QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
    }

    void init() {
        mOpened.urls.clear();
        mWindow->setProperty("asked", QVariant::fromValue<QObject *>(nullptr));
    }

    void cleanupTestCase() {
        for (const char *scheme : {"http", "https", "file", "smb", "sip", "sipx"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void opensWebLinksAtOnce_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("http") << QStringLiteral("http://www.example.org/page");
        // QUrl lower-cases the scheme, so this row passes only if capitals count as a web link
        // too.
        QTest::newRow("https in capitals") << QStringLiteral("HTTPS://example.org");
    }

    void opensWebLinksAtOnce() {
        QFETCH(QString, link);
        Utils::activateLink(link, mWindow.get());
        QCOMPARE(mOpened.urls.size(), 1);
        QCOMPARE(mOpened.urls.first(), QUrl(link));
        QVERIFY(!asked());
    }

    void callLinksNeitherAskNorOpen() {
        // A call is placed through the engine, not handed to the desktop.
        Utils::activateLink(QStringLiteral("sips:alice@example.org"), mWindow.get());
        QVERIFY(mOpened.urls.isEmpty());
        QVERIFY(!asked());
    }

    void asksBeforeOtherSchemes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("file, confirmed") << QStringLiteral("file:///etc/passwd") << 1 << true;
        QTest::newRow("file, refused") << QStringLiteral("file:///etc/passwd") << 0 << false;
        QTest::newRow("smb, confirmed") << QStringLiteral("smb://server/share") << 1 << true;
        // Shares its first three letters with sip, so a mere prefix test would mistake it for a
        // call.
        QTest::newRow("sipx is no call") << QStringLiteral("sipx:alice@example.org") << 1 << true;
    }

    void asksBeforeOtherSchemes() {
        QFETCH(QString, link);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        Utils::activateLink(link, mWindow.get());
        // The guarded pointer turns null by itself once the dialog is deleted, which the last
        // check waits for.
        QPointer<RequestDialog> dialog = asked();
        QVERIFY(dialog);
        QCOMPARE(dialog->getDetails(), link);
        QVERIFY2(mOpened.urls.isEmpty(), "nothing opens before the answer");
        // Plays the user's answer. The next line checks at once, so the link has to open within
        // this emit.
        emit dialog->result(answer);
        QCOMPARE(mOpened.urls.size(), opened ? 1 : 0);
        QTRY_VERIFY(!dialog);
    }

    void windowThatCannotAskOpensNothing() {
        // Has no showConfirmationPopup, so a link that needs a yes has to be dropped.
        QQuickWindow plain;
        Utils::activateLink(QStringLiteral("file:///etc/passwd"), &plain);
        QVERIFY(mOpened.urls.isEmpty());
    }
};

int main(int argc, char *argv[]) {
    // Comes first because the test object holds a QQmlEngine as a member.
    QGuiApplication application(argc, argv);
    LinkActivationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkactivation.moc"
