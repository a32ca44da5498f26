/*
 * Walks the program's main window through verifying one of a contact's two devices, with two
 * ChatPeer objects signed in as the same user at the other end. initTestCase prepares the devices,
 * the conversation that reveals them and the contact, then attaches a Rings listener to each
 * device. The test clicks through the contact page, the question and the calls window, comparing
 * what is shown with the state of the calls. The program's SDK objects are used through
 * inSdkThread, the peers' cores directly.
 */
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <memory>
#include <string>

#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

// The trust section of a contact page in the running program's main window: a contact with two devices known from
// an end-to-end encrypted conversation, each listed with its trust level, and "Verify" on one of them, which calls
// that device alone with ZRTP; the code checked in the calls window makes it a trusted device.
namespace {
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::callsWindow;
using mainwindowitems::clickOn;
using mainwindowitems::collectNamed;
using mainwindowitems::findNamed;
using mainwindowitems::mainScene;
using mainwindowitems::mainWindow;

// Goes into the contact's vCard and is also the text searched for in the contact list, so both
// uses must stay the same.
const QString ContactName = QStringLiteral("Bob Devices");

// A null under falls back to the whole main scene, so a nested find whose outer item is missing
// searches everywhere instead of giving null.
QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
    return findNamed(under ? under : mainScene(), QLatin1String(name));
}

bool click(QQuickItem *item) {
    return clickOn(mainWindow(), item);
}

// Waits for two frames, because the first swap may belong to a frame already under way when update
// was called. At a count of 1 another frame is requested; at 2 the picture is taken. The result of
// the wait is ignored, so a screenshot is still attempted after a timeout.
void screenshot(const QString &name, QQuickWindow *window = mainWindow()) {
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    waitFor([&]() {
        if (swapped.count() == 1)
            window->update();
        return swapped.count() > 1;
    });
    displayScreenshot(*chatpeers::environment().display, QStringLiteral("contactverify-") + name);
}

// The question asked before a device is called.
bool questionOpen() {
    // A popup is a QObject but not an item, so it is looked up among the window's children and not
    // in the scene. Before it is first created the answer is simply false.
    auto popup = mainWindow()->findChild<QObject *>(QStringLiteral("verifyDevicePopup"));
    return popup && popup->property("opened").toBool();
}

// Collected afresh at each call, so that a wait sees the rows as they are now, even if the list
// has rebuilt its delegates.
QList<QQuickItem *> deviceRows() {
    QList<QQuickItem *> rows;
    collectNamed(find("deviceList", find("contactDetail")), QStringLiteral("deviceDelegate"), rows);
    return rows;
}

QString addressOf(QQuickItem *row) {
    return row->property("listViewModelData").toMap().value(QStringLiteral("address")).toString();
}

// The shown row of the device at address.
QQuickItem *deviceRow(const QString &address) {
    for (auto row : deviceRows())
        if (addressOf(row) == address)
            return row;
    return nullptr;
}

// Asks for the mark to be there and the button to be gone, so a row showing both or neither does
// not count. A null row is not verified, which lets a wait poll while the row is absent.
bool verified(QQuickItem *row) {
    return row && findNamed(row, QStringLiteral("deviceVerifiedMark")) &&
           !findNamed(row, QStringLiteral("verifyDeviceButton"));
}

// The gr URI parameter tells apart devices that share one account address: an address ending in
// ;gr=abc gives abc. An address that does not parse or has no such parameter gives an empty
// string, so callers must rule out empty values before taking equality as a match.
std::string grOf(const std::string &address) {
    const auto parsed = parlovox::Factory::get()->createAddress(address);
    return parsed && parsed->hasUriParam("gr") ? parsed->getUriParam("gr") : std::string();
}

// Every call a peer device was offered.
class Rings : public parlovox::CoreListener {
public:
    // Entries are added and not removed when a call ends, so the size counts all calls offered
    // since the listener was attached.
    std::vector<std::shared_ptr<parlovox::Call>> calls;
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &call,
                            parlovox::Call::State state, const std::string &) override {
        if (state == parlovox::Call::State::IncomingReceived)
            calls.push_back(call);
    }
};
} // namespace

class ContactVerifyTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mPhone;
    std::shared_ptr<ChatPeer> mTablet;
    std::shared_ptr<Rings> mPhoneRings = std::make_shared<Rings>();
    std::shared_ptr<Rings> mTabletRings = std::make_shared<Rings>();
    std::shared_ptr<parlovox::Friend> mContact;

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        QVERIFY(waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->kestX3DhAvailable(); }); }));
        // Bob signs in on two devices; the program learns both from the keys of an encrypted conversation.
        mPhone = ChatPeer::make("bob");
        mTablet = ChatPeer::make("bob");
        // Both devices must be registered with their keys available before the message is sent, or
        // it could not be encrypted for both of them.
        for (const auto &device : {mPhone, mTablet}) {
            QVERIFY(device->waitRegistered());
            QVERIFY(waitFor([&]() { return device->keysAvailable(); }));
        }
        const std::string bob = mPhone->uri();
        auto room =
            inSdkThread([bob]() { return ToolModel::createChat(parlovox::Factory::get()->createAddress(bob)); });
        QVERIFY(room);
        // The room is created asynchronously; sending waits until it has reached Created.
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->getState(); }) == parlovox::ChatRoom::State::Created;
        }));
        inSdkThread([room]() { room->createMessageFromUtf8("keys, please")->send(); });
        // The text has to arrive on both devices: this shows that the program encrypted it for
        // each of them and therefore knows both.
        QVERIFY(mPhone->waitReceivedText("keys, please"));
        QVERIFY(mTablet->waitReceivedText("keys, please"));

        mContact = inSdkThread([bob]() {
            auto contact = chatpeers::programCore()->createFriend();
            contact->createVcard(ContactName.toStdString());
            contact->setAddress(parlovox::Factory::get()->createAddress(bob));
            ToolModel::getAppFriendList()->addFriend(contact);
            // The contact is added straight to the SDK's list, so the signal is emitted by hand to
            // announce it to the rest of the program.
            emit CoreModel::getInstance()->friendCreated(contact);
            return contact;
        });
        // The page can list two devices only once the SDK ties both to this contact, so the setup
        // does not end before that.
        QVERIFY(waitFor([this]() { return inSdkThread([this]() { return mContact->getDevices().size(); }) == 2; }));
        mPhone->core->addListener(mPhoneRings);
        mTablet->core->addListener(mTabletRings);
        QVERIFY(waitFor([]() { return mainWindow() && mainWindow()->isExposed() && find("tabbar"); }));
    }

    // Both devices are listed as not verified, each with its Verify button. Cancel in the question calls nobody;
    // Call, with "Do not show again" ticked, stores that choice and calls the chosen device alone with ZRTP. Once the
    // code the device reads out is picked in the calls window, the page lists that device as trusted, the other one
    // still to verify, and the trust bar at half.
    void aDeviceIsVerifiedByCallingIt() {
        // The test switches this setting off through the checkbox. The guard turns it back on
        // however the function is left, including the early return of a failed QVERIFY.
        const auto restore =
            qScopeGuard([]() { App::getInstance()->getSettings()->setDisplayDeviceCheckConfirmation(true); });
        QVERIFY(App::getInstance()->getSettings()->getDisplayDeviceCheckConfirmation());
        QVERIFY(mainwindowitems::openTab(1));
        QQuickItem *row = nullptr;
        QVERIFY(waitFor([&]() {
            row = mainwindowitems::findText(find("contactsList", find("contactList")), ContactName);
            return row != nullptr;
        }));
        QVERIFY(click(row));
        QVERIFY(waitFor([]() { return deviceRows().size() == 2; }));
        auto detail = find("contactDetail");
        for (auto device : deviceRows()) {
            QVERIFY(findNamed(device, QStringLiteral("verifyDeviceButton")));
            QVERIFY(!findNamed(device, QStringLiteral("deviceVerifiedMark")));
            // Makes the later comparison of gr values meaningful, since two empty strings would
            // also be equal.
            QVERIFY(!grOf(addressOf(device).toStdString()).empty());
        }
        QCOMPARE(find("trustProgressBar", detail)->property("value").toReal(), 0.0);
        screenshot(QStringLiteral("01-two-devices"));
        // The page's question and trust help are made only when first asked for.
        QVERIFY(!mainWindow()->findChild<QObject *>(QStringLiteral("verifyDevicePopup")));
        QVERIFY(!mainWindow()->findChild<QObject *>(QStringLiteral("trustInfoDialog")));
        QVERIFY(click(find("iconButton", find("trustLayout", detail))));
        QVERIFY(waitFor([]() {
            auto help = mainWindow()->findChild<QObject *>(QStringLiteral("trustInfoDialog"));
            return help && help->property("opened").toBool() && find("trustInfoOkButton");
        }));
        QVERIFY(click(find("trustInfoOkButton")));
        QVERIFY(waitFor([]() {
            return !mainWindow()->findChild<QObject *>(QStringLiteral("trustInfoDialog"))->property("visible").toBool();
        }));

        // The device is remembered by address and not by row pointer, as the row may be replaced
        // when the list refreshes; deviceRow finds it again when needed.
        const QString chosen = addressOf(deviceRows().front());
        const QString name = deviceRows().front()->property("deviceName").toString();
        // A failed QVERIFY in here returns from the lambda alone, so each call is followed by a
        // look at currentTestFailed to stop the test itself.
        const auto openQuestion = [&]() {
            QVERIFY(click(findNamed(deviceRow(chosen), QStringLiteral("verifyDeviceButton"))));
            QVERIFY(waitFor([]() { return questionOpen() && find("verifyCallButton"); }));
            QVERIFY(mainwindowitems::findTextHolding(mainScene(),
                                                     QString::fromUtf8("You are about to call “%1”").arg(name)));
            // Unticked each time it opens.
            QVERIFY(!find("neverDisplayAgainCheckbox")->property("checked").toBool());
        };
        openQuestion();
        if (QTest::currentTestFailed())
            return;
        screenshot(QStringLiteral("02-question"));
        QVERIFY(click(find("verifyCancelButton")));
        QVERIFY(waitFor([]() { return !questionOpen(); }));
        // Cancelling must leave the setting as it was, otherwise the question could not be opened
        // a second time below.
        QVERIFY(App::getInstance()->getSettings()->getDisplayDeviceCheckConfirmation());

        openQuestion();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(find("neverDisplayAgainCheckbox")));
        QVERIFY(waitFor([]() { return find("neverDisplayAgainCheckbox")->property("checked").toBool(); }));
        QVERIFY(click(find("verifyCallButton")));
        QVERIFY(waitFor([]() { return !questionOpen(); }));
        QVERIFY(!App::getInstance()->getSettings()->getDisplayDeviceCheckConfirmation());

        // The device of the row rings, and only it.
        QVERIFY(waitFor([this]() { return mPhoneRings->calls.size() + mTabletRings->calls.size() == 1; }));
        // The listener that recorded the call tells which peer was chosen: an empty phone list
        // means the tablet rang.
        const auto &peer = mPhoneRings->calls.empty() ? mTablet : mPhone;
        const auto rang = peer->core->getCalls().front();
        const auto placed = inSdkThread([]() { return chatpeers::programCore()->getCalls().front(); });
        QVERIFY(placed);
        QCOMPARE(inSdkThread([placed]() { return placed->getParams()->getMediaEncryption(); }),
                 parlovox::MediaEncryption::ZRTP);
        // Compares the gr values alone, since the two addresses may differ in other parts while
        // naming the same device.
        QCOMPARE(inSdkThread([placed]() { return grOf(placed->getRemoteAddress()->asString()); }),
                 grOf(chosen.toStdString()));
        // The call is answered from the peer's side; 0 is the SDK's success value.
        QCOMPARE(rang->acceptWithParams(peer->core->createCallParams(rang)), 0);

        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isVisible(); }));
        QPointer<QQuickWindow> window = callsWindow();
        // The token is empty until the ZRTP exchange has finished. It is read on the answering
        // device because the program's user has to pick the code that the other side reads out.
        QVERIFY(waitFor([&]() { return !rang->getLocalAuthenticationToken().empty(); }));
        const QString code = QString::fromStdString(rang->getLocalAuthenticationToken());
        QQuickItem *pick = nullptr;
        QVERIFY(waitFor([&]() {
            // Cleared on each round so that a button found earlier and since replaced is not
            // clicked.
            pick = nullptr;
            // The code buttons come from a repeater: they are found through the item tree.
            auto grid = window->findChild<QQuickItem *>(QStringLiteral("securityGridView"));
            for (auto button : grid ? grid->childItems() : QList<QQuickItem *>())
                if (button->objectName() == QStringLiteral("codeButton") && button->isVisible() &&
                    button->property("text").toString() == code)
                    pick = button;
            return pick != nullptr;
        }));
        screenshot(QStringLiteral("03-code-check"), window);
        QVERIFY(clickOn(window, pick));
        // The program must have recorded the verification before the call is ended on the next
        // line.
        QVERIFY(
            waitFor([&]() { return inSdkThread([placed]() { return placed->getAuthenticationTokenVerified(); }); }));
        inSdkThread([]() { return chatpeers::programCore()->terminateAllCalls(); });
        // Waits for the peer to release the call and for the calls window to go, so that the main
        // window can be activated for the checks that follow.
        QVERIFY(waitFor([&]() { return rang->getState() == parlovox::Call::State::Released; }));
        QVERIFY(waitFor([]() { return !callsWindow() || !callsWindow()->isVisible(); }));
        QVERIFY(mainwindowitems::activate(mainWindow()));

        QVERIFY(waitFor([&]() { return verified(deviceRow(chosen)); }));
        QCOMPARE(deviceRows().size(), 2);
        for (auto device : deviceRows())
            if (addressOf(device) != chosen)
                QVERIFY(!verified(device));
        // One trusted device out of two gives 1 / 2 = 0.5, where the page started at 0.0.
        QCOMPARE(find("trustProgressBar", find("contactDetail"))->property("value").toReal(), 0.5);
        // Counted again at the end: a ring caused by the cancelled question, or a late one on the
        // other device, would make this 2.
        QCOMPARE(mPhoneRings->calls.size() + mTabletRings->calls.size(), 1u);
        screenshot(QStringLiteral("04-one-verified"));
    }

    // Runs even when initTestCase failed early, so either peer may still be null.
    void cleanupTestCase() {
        if (mPhone)
            mPhone->core->removeListener(mPhoneRings);
        if (mTablet)
            mTablet->core->removeListener(mTabletRings);
    }
};

int main(int argc, char *argv[]) {
    // The question is matched by its English wording, so the language is fixed before the program
    // starts.
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    // One account is enough, as both devices sign in as bob. The display option is needed too,
    // because screenshot dereferences the environment's display.
    options.users = {"bob"};
    options.conferenceServer = true;
    options.keyServer = true;
    options.secureMode = true;
    options.display = true;
    return chatpeers::run<ContactVerifyTest>(argc, argv, options);
}

#include "tst_contactverify.moc"
