/*
 * Builds the FriendPrototype window in the running app's QML engine and checks, with real clicks
 * and key presses, that its labels agree with the app's friend list. The window made in
 * initTestCase is shared by the helpers that find items, click them and type into them. The test
 * carries one contact from creation to removal, so its steps depend on each other's order. The
 * friend list is read through inSdkThread, while items are read directly from the test's thread.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/contact/FriendLists.hpp"

#include <testpeers/xvfb.hh>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <memory>

#include <parlovox/address.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

// The contacts developer window, made by its type name on a virtual display with software OpenGL, driven with the
// mouse and the keyboard over the real engine.
namespace {
constexpr int EventTimeoutMs = 20000;

// Copies the names out as strings inside the SDK thread, so no contact object is handed to the
// caller. An empty list gives an empty vector, which the check after removal relies on.
std::vector<std::string> appFriendNames() {
    return inSdkThread([]() {
        std::vector<std::string> names;
        for (const auto &contact : FriendLists::appList()->getFriends())
            names.push_back(contact->getName());
        return names;
    });
}
} // namespace

class ContactsPrototypeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> mWindow;

    // Pass a row as within for names that belong to a row; otherwise the whole window is searched.
    // Gives null when nothing matches.
    QQuickItem *find(const QString &name, QObject *within = nullptr) {
        return (within ? within : static_cast<QObject *>(mWindow.get()))->findChild<QQuickItem *>(name);
    }

    void click(QQuickItem *item) {
        QVERIFY(item);
        // mouseClick wants window coordinates: a 100 by 40 item whose corner is at (200, 300) in
        // the scene is clicked at (250, 320).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Replaces the field's content: Ctrl+A selects the old text so that the first character
    // overwrites it, and Return ends the entry. Keys go to whichever item has focus, hence the
    // wait before them. Characters pass through toLatin1, so text must stay within Latin-1.
    void type(QQuickItem *field, const QString &text) {
        QVERIFY(field);
        click(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(mWindow.get(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(mWindow.get(), c.toLatin1());
        QTest::keyClick(mWindow.get(), Qt::Key_Return);
    }

    QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    // The list's contentItem can hold children that are not rows, so a row is recognised by the
    // remove button inside it. Null means no row is present, which the test uses both to wait for
    // a row and to see it gone.
    QQuickItem *firstRow() {
        auto list = find(QStringLiteral("friendList"));
        if (!list)
            return nullptr;
        auto content = list->property("contentItem").value<QQuickItem *>();
        for (auto child : content->childItems())
            if (child->findChild<QQuickItem *>(QStringLiteral("removeButton")))
                return child;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), EventTimeoutMs);
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData("import Parlovox\nFriendPrototype {}\n", QUrl());
        // The cast gives null both when creation fails and when the root is not a window. mWindow
        // owns the result.
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(mWindow->isVisible());
        QCOMPARE(mWindow->size(), QSize(1000, 800));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), EventTimeoutMs));
        mWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get(), EventTimeoutMs));
    }

    // A contact typed in the creation row is stored by "Create", listed by "Get", and deleted by its "X".
    void createListAndDeleteAContact() {
        QCOMPARE(text(find(QStringLiteral("createdSaved"))), QStringLiteral("IsSaved:false"));
        type(find(QStringLiteral("nameField")), QStringLiteral("Zelda"));
        type(find(QStringLiteral("addressField")), QStringLiteral("sip:zelda@quilbex7.test"));
        auto contact = mWindow->findChild<FriendGui *>();
        QVERIFY(contact);
        QCOMPARE(contact->getCore()->getGivenName(), QStringLiteral("Zelda"));
        QTRY_COMPARE_WITH_TIMEOUT(contact->getCore()->getAddresses().size(), 1, EventTimeoutMs);
        click(find(QStringLiteral("createButton")));
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("createdSaved"))), QStringLiteral("IsSaved:true"),
                                  EventTimeoutMs);
        QCOMPARE(appFriendNames(), std::vector<std::string>{"Zelda"});

        click(find(QStringLiteral("getButton")));
        QQuickItem *row = nullptr;
        // The macro evaluates the assignment again on each try, so row ends up holding the item
        // found by the successful one.
        QTRY_VERIFY_WITH_TIMEOUT((row = firstRow()), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("rowAddress"), row)),
                                  QStringLiteral("sip:zelda@quilbex7.test"), EventTimeoutMs);
        QCOMPARE(text(find(QStringLiteral("rowSaved"), row)), QStringLiteral("IsSaved:true"));
        QVERIFY(mWindow->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/friend-prototype.png")));

        // An address typed in the row is an unsaved edit: "Revert" drops it, "Save" stores it.
        for (const bool keep : {false, true}) {
            type(find(QStringLiteral("rowAddressField"), row), QStringLiteral("sip:zed@quilbex7.test"));
            QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("rowAddress"), row)),
                                      QStringLiteral("sip:zed@quilbex7.test"), EventTimeoutMs);
            QCOMPARE(text(find(QStringLiteral("rowSaved"), row)), QStringLiteral("IsSaved:false"));
            click(find(keep ? QStringLiteral("saveButton") : QStringLiteral("revertButton"), row));
            QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("rowSaved"), row)), QStringLiteral("IsSaved:true"),
                                      EventTimeoutMs);
            QCOMPARE(text(find(QStringLiteral("rowAddress"), row)),
                     keep ? QStringLiteral("sip:zed@quilbex7.test") : QStringLiteral("sip:zelda@quilbex7.test"));
        }
        QCOMPARE(
            inSdkThread([]() { return FriendLists::appList()->getFriends().front()->getAddress()->asStringUriOnly(); }),
            std::string("sip:zed@quilbex7.test"));

        click(find(QStringLiteral("removeButton"), row));
        QTRY_VERIFY_WITH_TIMEOUT(!firstRow(), EventTimeoutMs);
        QVERIFY(appFriendNames().empty());
    }

    // Destroys the window here, while the app is still up, instead of leaving it to the test
    // object's destructor.
    void cleanupTestCase() { mWindow.reset(); }
};

int main(int argc, char *argv[]) {
    // Declared outside the try block so that the display lasts until main returns, after the whole
    // run.
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    // The graphics API has to be chosen before the first Quick window is created, so this precedes
    // run.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<ContactsPrototypeTest>(argc, argv, options);
}

#include "tst_contactsprototype.moc"
