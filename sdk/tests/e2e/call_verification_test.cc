/*
 * Runs real calls through a Kamailio proxy and checks what confirming a ZRTP code does to the
 * trust one party holds in the other's devices. Each test registers its parties, sets up a call,
 * waits until the encryption is agreed, and passes one side's authentication token to the other
 * side's call. The outcome is then read from the DeviceTrust of the party that confirmed, or from
 * a friend's device list. Devices are matched by address, so the expected addresses are built from
 * each party's own instance id.
 */
#include <gtest/gtest.h>

#include <parlovox/call_params.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include "call/call_party.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"
#include "e2e/identity_store.hh"

namespace parlovox::test {
namespace {

using State = Call::State;

// The reference leads into the party's core, so the party has to outlive its use.
e2e::DeviceTrust &trustOf(CallParty &party) {
    return std::dynamic_pointer_cast<core::CoreImpl>(party.core)->deviceTrust();
}

// The party's device as its registration names it: by its instance, as its GRUU does.
std::string callDeviceOf(CallParty &party, const std::string &user) {
    // The user's address is the part that all devices of an account share; the instance id is what
    // tells two of them apart.
    return e2e::deviceAddress(user,
                              std::dynamic_pointer_cast<core::CoreImpl>(party.core)->deviceInstanceId(*party.account));
}

// Keeps outcomes in a list rather than a flag, so that a test can wait for a verdict of either
// kind by waiting until the list is no longer empty.
class Verdicts : public CallListener {
public:
    void onAuthenticationTokenVerified(const std::shared_ptr<Call> &, bool verified) override {
        outcomes.push_back(verified);
    }
    std::vector<bool> outcomes;
};

struct Pick {
    const char *name;
    // true: alice picks bob's code; false: she reports no match.
    bool right;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const Pick &c, std::ostream *out) {
    *out << c.name;
}

class CallVerificationTest : public ::testing::TestWithParam<Pick> {};

// A confirmed code over a ZRTP call through the proxy vouches for the device that answered, and only for it.
TEST_P(CallVerificationTest, aConfirmedCodeVerifiesTheDeviceThatAnswered) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string settings = "[sip]\nmedia_encryption=2\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    for (auto *party : {&alice, &bob})
        party->core->setZrtpSecretsFile(party->folder.file("zrtp-secrets"));
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    // Alice already holds the identity keys of two devices of bob: the one she will call, as his registration names
    // it, and another one.
    const std::string bobUser = "sip:bob@" + kamailio.domain();
    const std::string bobDevice = callDeviceOf(bob, bobUser);
    const std::string bobOtherDevice = "sip:bob@" + kamailio.domain() + ";gr=urn:uuid:tablet";
    // The keys are filler of 32 equal bytes; what matters is that they differ from device to
    // device. Observing them puts both devices at EndToEndEncrypted, the level from which the
    // checks below measure a change.
    trustOf(alice).observeIdentity(bobUser, bobDevice, std::vector<uint8_t>(32, 1));
    trustOf(alice).observeIdentity(bobUser, bobOtherDevice, std::vector<uint8_t>(32, 2));
    const std::string aliceDevice = callDeviceOf(alice, "sip:alice@" + kamailio.domain());
    // Bob knows alice's device too, so that his side has a level that could wrongly rise when she
    // confirms.
    trustOf(bob).observeIdentity("sip:alice@" + kamailio.domain(), aliceDevice, std::vector<uint8_t>(32, 3));

    auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), alice.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return !bob.recorder->calls.empty(); }));
    auto incoming = bob.recorder->last();
    ASSERT_EQ(incoming->accept(), 0);
    // Both sides have to report encryption first, as the token used below comes out of the ZRTP
    // exchange.
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return !alice.recorder->encryptionChanges.empty() && !bob.recorder->encryptionChanges.empty();
    }));
    ASSERT_EQ(call->getCurrentParams()->getMediaEncryption(), MediaEncryption::ZRTP);

    auto verdicts = std::make_shared<Verdicts>();
    call->addListener(verdicts);
    // The right pick is the token bob's side shows as its own. A single blank equals no code and
    // stands for "none of these match".
    call->checkAuthenticationTokenSelected(GetParam().right ? incoming->getLocalAuthenticationToken() : " ");
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return !verdicts->outcomes.empty(); }));
    call->removeListener(verdicts);

    // A failed match does not lower the level: with noMatch the device stays at EndToEndEncrypted,
    // where its key had put it.
    EXPECT_EQ(trustOf(alice).levelOf(bobDevice),
              GetParam().right ? SecurityLevel::EndToEndEncryptedAndVerified : SecurityLevel::EndToEndEncrypted);
    EXPECT_EQ(trustOf(alice).levelOf(bobOtherDevice), SecurityLevel::EndToEndEncrypted);
    // Still two: the verdict went to the entry observed before the call. Had the call named bob's
    // device by another address, a third entry would show up here.
    EXPECT_EQ(trustOf(alice).devicesOf(bobUser).size(), 2u);
    // Bob confirmed nothing.
    EXPECT_EQ(trustOf(bob).levelOf(aliceDevice), SecurityLevel::EndToEndEncrypted);

    call->terminate();
    // Waits for both ends to be released, so that neither core goes away in the middle of the
    // call.
    EXPECT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    }));
}

// The last argument names the tests after the picks, which therefore have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CallVerificationTest,
                         ::testing::Values(Pick{"rightCode", true}, Pick{"noMatch", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Bob answers on a device alice holds no key of yet: the verification waits for that device's first key.
TEST(CallVerification, aDeviceVerifiedBeforeItsKeyIsSeenIsVerifiedWithIt) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string settings = "[sip]\nmedia_encryption=2\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    // The call goes from bob to alice, so it is the caller's device that gets verified, and the
    // callee who confirms.
    auto call = bob.core->inviteAddressWithParams(alice.address(kamailio), bob.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return !alice.recorder->calls.empty(); }));
    auto incoming = alice.recorder->last();
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return !alice.recorder->encryptionChanges.empty() && !bob.recorder->encryptionChanges.empty();
    }));
    auto verdicts = std::make_shared<Verdicts>();
    incoming->addListener(verdicts);
    // Alice, who was called, confirms the caller's code.
    incoming->checkAuthenticationTokenSelected(call->getLocalAuthenticationToken());
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return !verdicts->outcomes.empty(); }));
    incoming->removeListener(verdicts);
    // Exactly one verdict, and a positive one; the checks below depend on it.
    ASSERT_EQ(verdicts->outcomes, std::vector<bool>{true});

    const std::string bobUser = "sip:bob@" + kamailio.domain();
    const auto devices = trustOf(alice).devicesOf(bobUser);
    // No identity was observed in this test so far, so the verification alone created this entry.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.front(), callDeviceOf(bob, bobUser));
    EXPECT_EQ(trustOf(alice).levelOf(devices.front()), SecurityLevel::EndToEndEncryptedAndVerified);
    // The first key of a device already verified counts as New, not as a replaced key, and so the
    // verified level survives it.
    EXPECT_EQ(trustOf(alice).observeIdentity(bobUser, devices.front(), std::vector<uint8_t>(32, 4)),
              e2e::DeviceTrust::Change::New);
    EXPECT_EQ(trustOf(alice).levelOf(devices.front()), SecurityLevel::EndToEndEncryptedAndVerified);

    call->terminate();
    EXPECT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::Released && incoming->getState() == State::Released;
    }));
}

// Bob has a desk and a phone registered. A verified ZRTP call names bob's device that answered by its GRUU and by
// its user agent; a call to that device's address rings that device only, as a call to the other's rings the other.
TEST(CallVerification, aCallToADeviceAddressRingsThatDeviceOnly) {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string settings = "[sip]\nmedia_encryption=2\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings);
    CallParty desk(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    CallParty phone(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    // Both devices log in as bob; the user agent is what makes the desk recognisable by name in
    // the friend's device list.
    desk.core->setUserAgent("Quilbex7 Desk", "1.0");
    phone.core->setUserAgent("Quilbex7 Phone", "1.0");
    // All three cores have to be driven together: a phone left out could not ring, nor show that
    // it stayed quiet.
    const auto drive = [&](const std::function<bool()> &condition) {
        return driveAll({&alice, &desk, &phone}, condition);
    };
    ASSERT_TRUE(drive([&] { return alice.registered() && desk.registered() && phone.registered(); })) << kamailio.log();
    auto list = alice.core->createFriendList();
    alice.core->addFriendList(list);
    auto bob = alice.core->createFriend();
    bob->setName("Bob");
    bob->setAddress(alice.core->interpretUrl("sip:bob@" + kamailio.domain(), false));
    list->addFriend(bob);

    // A call to bob rings both; the desk answers and alice confirms its code.
    auto call = alice.core->inviteAddressWithParams(desk.address(kamailio), alice.core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    // Waits for both to ring before the desk answers. Otherwise the phone's call might be
    // cancelled before it is recorded, and phone.recorder->last() below relies on having one.
    ASSERT_TRUE(drive([&] { return !desk.recorder->calls.empty() && !phone.recorder->calls.empty(); }));
    auto answered = desk.recorder->last();
    ASSERT_EQ(answered->accept(), 0);
    ASSERT_TRUE(drive([&] { return !alice.recorder->encryptionChanges.empty(); }));
    call->checkAuthenticationTokenSelected(answered->getLocalAuthenticationToken());
    call->terminate();
    // The phone's unanswered call has to end as well, so that nothing of this call is left when
    // the rounds below count calls.
    ASSERT_TRUE(drive([&] {
        return call->getState() == State::Released && answered->getState() == State::Released &&
               phone.recorder->last()->getState() == State::Released;
    }));

    const auto devices = bob->getDevices();
    // The phone rang but did not answer, so it is not listed.
    ASSERT_EQ(devices.size(), 1u);
    const auto device = devices.front();
    // The name is the user agent's name and version joined by a slash.
    EXPECT_EQ(device->getDisplayName(), "Quilbex7 Desk/1.0");
    EXPECT_EQ(device->getSecurityLevel(), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(device->getAddress()->asStringUriOnly(), callDeviceOf(desk, "sip:bob@" + kamailio.domain()));

    struct Target {
        std::string address;
        CallParty &rings;
        CallParty &quiet;
    };
    // The desk's address is taken from the friend's device, as an application would get it. The
    // phone is not in that list, so its address is built from its instance id. The second round
    // swaps the roles, which rules out that one device simply always rings.
    for (const Target &target : {Target{device->getAddress()->asStringUriOnly(), desk, phone},
                                 Target{callDeviceOf(phone, "sip:bob@" + kamailio.domain()), phone, desk}}) {
        // The recorders already hold calls from before, so a new ring shows only as a count above
        // the one taken here.
        const std::size_t quietBefore = target.quiet.recorder->calls.size();
        const std::size_t ringsBefore = target.rings.recorder->calls.size();
        auto direct = alice.core->inviteAddressWithParams(Factory::get()->createAddress(target.address),
                                                          alice.core->createCallParams(nullptr));
        ASSERT_TRUE(direct);
        // Also stops when the call is released, so that a refused call fails at the next check
        // with the proxy's log instead of waiting for a ring.
        ASSERT_TRUE(drive([&] {
            return target.rings.recorder->calls.size() > ringsBefore || direct->getState() == State::Released;
        })) << kamailio.log();
        ASSERT_GT(target.rings.recorder->calls.size(), ringsBefore) << target.address << " " << kamailio.log();
        ASSERT_EQ(target.rings.recorder->last()->accept(), 0);
        ASSERT_TRUE(drive([&] { return direct->getState() == State::StreamsRunning; }));
        // Checked only once the streams run, which leaves a stray ring on the other device time to
        // arrive.
        EXPECT_EQ(target.quiet.recorder->calls.size(), quietBefore) << target.address;
        direct->terminate();
        // The callee has to be released before the next round takes its counts.
        ASSERT_TRUE(drive([&] { return target.rings.recorder->last()->getState() == State::Released; }));
    }
}

} // namespace
} // namespace parlovox::test
