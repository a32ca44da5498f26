/*
 * Checks presence from end to end: bob publishes states through a Kamailio server, and two
 * watchers receive them as notifications. Each watcher subscribes through a friend list and
 * records what arrives, and the test drives all three cores until the recorded state matches the
 * published one. Carol serves as the control: once alice has unsubscribed, carol's update shows
 * that the change was delivered, so its absence at alice means something.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/presence.hh>

#include <testpeers/kamailio.hh>

#include "call/call_party.hh"
#include "core/core_test_support.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

constexpr auto PresencePassword = "presence-Pw-5t";

// Requests to addresses of the served domain go through the proxy: the domain has no DNS entry.
void routeThroughProxy(CallParty &party, const testpeers::Kamailio &kamailio, bool publish) {
    // Works on a copy of the account's current parameters and hands it back, so settings made by
    // CallParty survive apart from the route and the publish switch.
    auto params = party.account->getParams()->clone();
    params->setRoutesAddresses({Factory::get()->createAddress(kamailio.proxyUri(testpeers::Transport::Udp))});
    params->enablePublish(publish);
    party.account->setParams(params);
}

// Listens to a friend and to the core at once, so it has to be registered with both. The models
// stay in order of arrival, which allows checks on the latest state as well as on the whole
// history.
class PresenceRecorder : public FriendListener, public CoreListener {
public:
    void onPresenceReceived(const std::shared_ptr<Friend> &contact) override { models.push_back(contact->getPresenceModel()); }
    void onNotifyPresenceReceivedForUriOrTel(const std::shared_ptr<Core> &, const std::shared_ptr<Friend> &,
                                             const std::string &uri,
                                             const std::shared_ptr<const PresenceModel> &) override {
        uris.push_back(uri);
    }
    std::vector<std::shared_ptr<PresenceModel>> models;
    std::vector<std::string> uris;
};

// A watcher of bob: a list holding bob, with the core's friend-list subscriptions on.
struct Watcher {
    // The order counts: the route is set first, and subscriptions are switched on last, when the
    // list holds bob and the recorder is attached. Enabled earlier, a first notification could
    // arrive with nobody recording it.
    Watcher(const testpeers::Kamailio &kamailio, const std::string &name) : party(kamailio, name, PresencePassword) {
        routeThroughProxy(party, kamailio, false);
        list = party.core->createFriendList();
        list->setDisplayName("app_friends");
        party.core->addFriendList(list);
        bob = party.core->createFriend();
        bob->setName("Bob");
        bob->setAddress(Factory::get()->createAddress("sip:bob@" + kamailio.domain()));
        list->addFriend(bob);
        recorder = std::make_shared<PresenceRecorder>();
        bob->addListener(recorder);
        party.core->addListener(recorder);
        party.core->enableFriendListSubscription(true);
    }
    // Null until the first notification, so conditions that use it must check for that.
    std::shared_ptr<PresenceModel> last() const { return recorder->models.empty() ? nullptr : recorder->models.back(); }

    // Comes first because the other members are made from its core; it is therefore also destroyed
    // last.
    CallParty party;
    std::shared_ptr<FriendList> list;
    std::shared_ptr<Friend> bob;
    std::shared_ptr<PresenceRecorder> recorder;
};

// A missing model and a model without an activity both count as "no", so this can be polled before
// anything has arrived.
bool hasActivity(const std::shared_ptr<PresenceModel> &model, int type) {
    return model && model->getActivity() && model->getActivity()->getType() == type;
}

TEST(FriendPresenceTest, watchersSeeEachPublishedChangeUntilTheyUnsubscribe) {
    // The server offers UDP alone, which is the transport routeThroughProxy asks for in its route.
    testpeers::Kamailio kamailio(
        {.users = {{"alice", PresencePassword}, {"bob", PresencePassword}, {"carol", PresencePassword}},
         .transports = {testpeers::Transport::Udp},
         .presence = true});
    CallParty bob(kamailio, "bob", PresencePassword);
    routeThroughProxy(bob, kamailio, true);
    Watcher alice(kamailio, "alice");
    Watcher carol(kamailio, "carol");
    const auto all = {&bob, &alice.party, &carol.party};
    ASSERT_TRUE(driveAll(all, [&] { return bob.registered() && alice.party.registered() && carol.party.registered(); }))
        << kamailio.log();

    // Builds a new model each time, so no activity or note carries over from the previous call.
    // Zero means "set no activity" and an empty note means "add none".
    const auto publish = [&](int activity, const std::string &note) {
        auto model = bob.core->createPresenceModel();
        model->setBasicStatus(0);
        if (activity != 0)
            model->setActivity(activity, activity == PresenceActivity::Busy ? "busy" : "dnd");
        // The note is attached to the first service, while the watcher reads it back from the
        // model as a whole.
        if (!note.empty())
            model->getNthService(0)->addNote(bob.core->createPresenceNote(note, "en"));
        bob.core->setPresenceModel(model);
    };

    publish(0, "");
    // Waits for the expected content rather than for a number of notifications, since subscribing
    // may already have delivered an earlier state.
    ASSERT_TRUE(driveAll(all, [&] {
        auto model = alice.last();
        return model && model->getBasicStatus() == 0 && !model->getActivity();
    }, std::chrono::seconds(15))) << kamailio.log();
    EXPECT_EQ(alice.bob->getPresenceModel(), alice.last());
    ASSERT_FALSE(alice.recorder->uris.empty());
    EXPECT_EQ(alice.recorder->uris.back(), "sip:bob@" + kamailio.domain());

    publish(PresenceActivity::Busy, "");
    ASSERT_TRUE(driveAll(all, [&] { return hasActivity(alice.last(), PresenceActivity::Busy); })) << kamailio.log();

    publish(PresenceActivity::Busy, "In a meeting");
    // The activity is Busy as before, so waiting for it would succeed at once on the old model;
    // only the note tells the new state apart.
    ASSERT_TRUE(driveAll(all, [&] {
        auto model = alice.last();
        return model && model->getNote("en") && model->getNote("en")->getContent() == "In a meeting";
    })) << kamailio.log();

    // Alice stops watching; carol still does, so her update shows when alice would have had hers.
    alice.list->enableSubscriptions(false);
    // The server must have seen the unsubscription before bob publishes again. Otherwise the new
    // state could still go to alice and the final check would depend on timing.
    ASSERT_TRUE(driveAll(all, [&] {
        return kamailio.log().find("presence SUBSCRIBE from alice to bob expires 0") != std::string::npos;
    })) << kamailio.log();
    publish(PresenceActivity::DoNotDisturb, "");
    ASSERT_TRUE(driveAll(all, [&] { return hasActivity(carol.last(), PresenceActivity::DoNotDisturb); }))
        << kamailio.log();
    // The agent's last NOTIFY to alice, ending her subscription, still told the state before.
    for (const auto &model : alice.recorder->models)
        EXPECT_FALSE(hasActivity(model, PresenceActivity::DoNotDisturb));
}

} // namespace
