/*
 * Runs the program's own engine against a second one, the peer, and checks what the program's
 * contact object reports about it. Work on the program's core is wrapped in inSdkThread, while the
 * peer's core is called straight from the test thread. Changes arrive asynchronously, so the tests
 * poll with waitFor before they compare exact values or counts.
 */
#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "cores/friend/FriendCore.hpp"
#include "models/contact/FriendLists.hpp"
#include "tools/Utils.hpp"

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/presence.hh>

using chatpeers::ChatPeer;
using chatpeers::waitFor;
using ParlovoxEnums::Presence;
using ParlovoxEnums::SecurityLevel;

// A contact's presence and devices as a second engine changes them, through kamailio as registrar and presence
// agent: the peer publishing that it is busy, and a call whose security code the user confirmed.
namespace {
// The peer's presence as its engine publishes it: open, with an activity or none.
void publish(ChatPeer &peer, int activity) {
    auto model = peer.core->createPresenceModel();
    model->setBasicStatus(parlovox::PresenceModel::Open);
    // A negative activity leaves the model open with none set, so publish(*mBob, -1) is expected
    // to show as Online, while Busy is passed on and shows as Busy.
    if (activity >= 0)
        model->setActivity(activity, "");
    peer.core->setPresenceModel(model);
}

// Creates the friend, adds it to the application list and wraps it in a FriendCore in one SDK
// thread job. The strings are captured by value, and the address is set before the friend joins
// the list.
QSharedPointer<FriendCore> storedContact(const std::string &name, const std::string &uri) {
    return inSdkThread([name, uri]() {
        auto contact = chatpeers::programCore()->createFriend();
        contact->createVcard(name);
        contact->setAddress(parlovox::Factory::get()->createAddress(uri));
        FriendLists::appList()->addFriend(contact);
        return FriendCore::create(contact);
    });
}
} // namespace

// Qt Test runs initTestCase first, then the tests in declaration order, then cleanupTestCase. Both
// tests share mBob and the account settings made at the start.
class ContactPresenceTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        // Presence requests follow an account's route, not its registrar: both go through kamailio.
        const std::string proxy = chatpeers::environment().kamailio->proxyUri(testpeers::Transport::Udp);
        // Works on a clone of the account's parameters, so the route and the publish flag take
        // effect together when setParams hands them back.
        const auto routeThroughProxy = [proxy](const std::shared_ptr<parlovox::Account> &account, bool publish) {
            auto params = account->getParams()->clone();
            params->setRoutesAddresses({parlovox::Factory::get()->createAddress(proxy)});
            params->enablePublish(publish);
            account->setParams(params);
        };
        // Only the peer's account publishes; the program's account has publishing turned off and
        // acts as the watcher.
        routeThroughProxy(mBob->core->getDefaultAccount(), true);
        inSdkThread([&]() { routeThroughProxy(chatpeers::programCore()->getDefaultAccount(), false); });
        // Registration is awaited a second time because both accounts have just been given new
        // parameters.
        QVERIFY(waitFor([this]() { return chatpeers::programRegistered() && mBob->registered(); }));
        mBob->core->setMediaEncryption(parlovox::MediaEncryption::ZRTP);
        inSdkThread([]() { chatpeers::programCore()->setMediaEncryption(parlovox::MediaEncryption::ZRTP); });
    }

    // The peer is available, then goes busy: the contact shows each, one notification each.
    void aPeerGoingBusyIsShownBusy() {
        // Published before the contact exists, so that Online is the first state the test waits
        // for.
        publish(*mBob, -1);
        const auto bob = storedContact("Bob", mBob->uri());
        QSignalSpy changed(bob.get(), &FriendCore::presenceChanged);
        QVERIFY(waitFor([&]() { return bob->getPresence() == Presence::Online; }));
        QCOMPARE(bob->getPresenceStatus(), Utils::getPresenceStatus(Presence::Online));
        // Taken as a baseline rather than assumed to be 1, since a notification could come before
        // the spy is attached. If it is 1 here, the count must be exactly 2 once Busy shows.
        const auto online = changed.count();

        publish(*mBob, parlovox::PresenceActivity::Busy);
        QVERIFY(waitFor([&]() { return bob->getPresence() == Presence::Busy; }));
        QCOMPARE(bob->getPresenceStatus(), Utils::getPresenceStatus(Presence::Busy));
        QCOMPARE(bob->getPresenceColor(), Utils::getPresenceColor(Presence::Busy));
        QCOMPARE(changed.count(), online + 1);
    }

    // After a ZRTP call whose code the user confirmed, the device that answered is verified, and only it.
    void aConfirmedCallCodeVerifiesTheDevice() {
        const auto bob = storedContact("Bob Device", mBob->uri());
        QCOMPARE(bob->getVerifiedDeviceCount(), 0);
        const auto call = inSdkThread([uri = mBob->uri()]() {
            auto core = chatpeers::programCore();
            auto params = core->createCallParams(nullptr);
            params->setMediaEncryption(parlovox::MediaEncryption::ZRTP);
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(uri), params);
        });
        QVERIFY(call);
        // The call reaches the peer some time after the invitation, and front() on an empty list
        // is undefined, so this wait has to come first.
        QVERIFY(waitFor([&]() { return !mBob->core->getCalls().empty(); }));
        auto incoming = mBob->core->getCalls().front();
        QVERIFY(waitFor([&]() { return incoming->getState() == parlovox::Call::State::IncomingReceived; }));
        QCOMPARE(incoming->acceptWithParams(mBob->core->createCallParams(incoming)), 0);
        // Both ends must hold their tokens before a code can be confirmed. The program's call is
        // read in the SDK thread, the peer's directly.
        QVERIFY(waitFor([&]() {
            return inSdkThread([call]() { return !call->getRemoteAuthenticationTokens().empty(); }) &&
                   !incoming->getLocalAuthenticationToken().empty();
        }));
        // Attached before the code is confirmed, so the resulting devicesChanged signal can't be
        // missed.
        QSignalSpy devices(bob.get(), &FriendCore::devicesChanged);
        // The peer's local token stands for the code its user would read aloud, which the
        // program's side then selects as the matching one.
        const std::string code = incoming->getLocalAuthenticationToken();
        inSdkThread([call, code]() {
            call->checkAuthenticationTokenSelected(code);
            call->terminate();
        });
        QVERIFY(waitFor([&]() { return bob->getVerifiedDeviceCount() == 1; }));
        QVERIFY(devices.count() > 0);
        const QVariantList entries = bob->getDevices();
        QCOMPARE(entries.size(), 1);
        const QVariantMap device = entries.front().toMap();
        QCOMPARE(device.value(QStringLiteral("securityLevel")).value<SecurityLevel>(),
                 SecurityLevel::EndToEndEncryptedAndVerified);
        // Looks the level up again by the address the device entry reports, so the list and the
        // lookup must agree.
        QCOMPARE(bob->getSecurityLevelForAddress(device.value(QStringLiteral("address")).toString()),
                 SecurityLevel::EndToEndEncryptedAndVerified);
        // The same user name at another host must not inherit the verified level.
        QCOMPARE(bob->getSecurityLevelForAddress(QStringLiteral("sip:bob@elsewhere.test")), SecurityLevel::None);
    }

    void cleanupTestCase() {
        // Drops the fixture's reference to the peer before the application itself is cleaned up.
        mBob.reset();
        App::getInstance()->clean();
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    // Matches the name given to ChatPeer::make in initTestCase.
    options.users = {"bob"};
    options.presence = true;
    return chatpeers::run<ContactPresenceTest>(argc, argv, options);
}

#include "tst_contactpresence.moc"
