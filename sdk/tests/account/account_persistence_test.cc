/*
 * Checks that accounts, their order, the default account and their config sections survive a
 * restart, and that account parameters behave as independent values. Restarts are played by
 * building several cores on the same temporary folder, one after the other. The accounts come from
 * addQuietAccount() with registration off, so no registrar is needed. The last test looks at
 * accounts that outlive the core that made them.
 */
#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

// Accounts are compared by address text, since a new core on the same folder builds new Account
// objects.
std::string identityOf(const std::shared_ptr<Account> &account) {
    return account->getParams()->getIdentityAddress()->asStringUriOnly();
}

std::vector<std::string> identities(const std::shared_ptr<Core> &core) {
    std::vector<std::string> result;
    for (const auto &account : core->getAccountList())
        result.push_back(identityOf(account));
    return result;
}

std::shared_ptr<Account> addQuietAccount(const std::shared_ptr<Core> &core, const std::string &user) {
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:" + user + "@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:9;transport=tcp"));
    // With registration off the server address is never expected to answer; the expiry of 600 is
    // there to be found again by the tests.
    params->enableRegister(false);
    params->setExpires(600);
    auto account = core->createAccount(params);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_EQ(core->addAccount(account), 0);
    return account;
}

// Three cores take turns on one folder. Each block lets go of its core before the next one reads
// what it left.
TEST(AccountPersistence, accountsComeBackInOrderAndRemovalRenumbersSectionsWithAllTheirKeys) {
    TempFolder folder;
    {
        auto core = makeCore(folder);
        auto listener = std::make_shared<RecordingCoreListener>();
        core->addListener(listener);
        core->start();
        for (const char *user : {"ann", "ben", "cat"})
            addQuietAccount(core, user);
        // The last account is chosen because the first becomes the default by itself; only so can
        // the reload tell a stored choice from that rule.
        core->setDefaultAccount(core->getAccountList().back());
        // The program's own keys, and one nobody knows, live in the same sections.
        auto config = core->getConfig();
        for (int i = 0; i < 3; ++i) {
            // The values carry the number of their first section, so finding "note 1" in proxy_0
            // later shows that a section moved along with its keys.
            config->setString("proxy_" + std::to_string(i), "presence_note", "note " + std::to_string(i));
            config->setString("proxy_" + std::to_string(i), "x_unknown", "kept " + std::to_string(i));
        }
        EXPECT_EQ(listener->added.size(), 3u);
        // This is the first default ever announced, ann, although cat is the default by now.
        EXPECT_EQ(listener->defaultAccounts.front(), core->getAccountList().front())
            << "the first account becomes the default";
        core->stop();
    }
    {
        auto core = makeCore(folder);
        const std::vector<std::string> all{"sip:ann@quilbex7.test", "sip:ben@quilbex7.test", "sip:cat@quilbex7.test"};
        // The accounts are already there before start(), so loading them belongs to building the
        // core.
        EXPECT_EQ(identities(core), all);
        ASSERT_TRUE(core->getDefaultAccount());
        EXPECT_EQ(identityOf(core->getDefaultAccount()), "sip:cat@quilbex7.test");
        EXPECT_EQ(core->getDefaultAccount(), core->getAccountList().back()) << "one object per account";
        EXPECT_EQ(core->getAccountList().front()->getParams()->getExpires(), 600);
        EXPECT_FALSE(core->getAccountList().front()->getParams()->registerEnabled());

        auto listener = std::make_shared<RecordingCoreListener>();
        core->addListener(listener);
        core->start();
        // Keeps the account alive after its removal, so its state can still be asked.
        auto first = core->getAccountList().front();
        core->removeAccount(first);
        core->removeAccount(first); // twice is harmless
        // Two calls, but just one notice.
        EXPECT_EQ(listener->removed, std::vector<std::shared_ptr<Account>>{first});
        EXPECT_EQ(first->getState(), RegistrationState::None);

        // With ann gone, ben moves from proxy_1 to proxy_0 and cat from proxy_2 to proxy_1,
        // unknown keys included.
        auto config = core->getConfig();
        EXPECT_EQ(config->getString("proxy_0", "reg_identity", ""), "sip:ben@quilbex7.test");
        EXPECT_EQ(config->getString("proxy_0", "presence_note", ""), "note 1");
        EXPECT_EQ(config->getString("proxy_0", "x_unknown", ""), "kept 1");
        EXPECT_EQ(config->getString("proxy_1", "presence_note", ""), "note 2");
        EXPECT_EQ(config->getString("proxy_1", "x_unknown", ""), "kept 2");
        // Nothing of the old last section may stay, or cat would stand in the config twice.
        EXPECT_FALSE(config->hasEntry("proxy_2", "reg_identity"));
        EXPECT_FALSE(config->hasEntry("proxy_2", "x_unknown"));
        core->stop();
    }
    {
        auto core = makeCore(folder);
        const std::vector<std::string> left{"sip:ben@quilbex7.test", "sip:cat@quilbex7.test"};
        EXPECT_EQ(identities(core), left);
        // The default still means cat although its index went from 2 to 1, so the stored choice
        // has followed the renumbering.
        EXPECT_EQ(identityOf(core->getDefaultAccount()), "sip:cat@quilbex7.test");
    }
}

TEST(AccountPersistence, removingTheDefaultAccountMovesTheDefaultToTheFirstOne) {
    TempFolder folder;
    auto core = makeCore(folder);
    auto listener = std::make_shared<RecordingCoreListener>();
    core->addListener(listener);
    auto ann = addQuietAccount(core, "ann");
    auto ben = addQuietAccount(core, "ben");
    // ann was the default as the first one added; her removal has to hand that on to ben.
    core->removeAccount(ann);
    EXPECT_EQ(core->getDefaultAccount(), ben);
    core->removeAccount(ben);
    EXPECT_FALSE(core->getDefaultAccount());
    // The three notices are ann when added, ben when ann goes, and null when ben goes. Adding ben
    // as the second account announces nothing.
    ASSERT_EQ(listener->defaultAccounts.size(), 3u);
    EXPECT_FALSE(listener->defaultAccounts.back());
}

TEST(AccountPersistence, paramsAreValuesAndTheirCopiesAreIndependent) {
    TempFolder folder;
    auto core = makeCore(folder);
    auto account = addQuietAccount(core, "ann");
    auto copy = account->getParams()->clone();
    copy->setExpires(42);
    copy->setRoutesAddresses({Factory::get()->createAddress("sip:127.0.0.1:7;transport=tcp")});
    copy->getRoutesAddresses().front()->setDomain("changed.test");
    // Until setParams() the account keeps its own 600 and its empty route list.
    EXPECT_EQ(account->getParams()->getExpires(), 600);
    EXPECT_TRUE(account->getParams()->getRoutesAddresses().empty());
    EXPECT_EQ(copy->getRoutesAddresses().front()->getDomain(), "127.0.0.1");
    EXPECT_EQ(copy->getTransport(), TransportType::Tcp);
    // A null identity is refused with a nonzero result, and the copy stays good enough for
    // setParams() to accept.
    EXPECT_NE(copy->setIdentityAddress(nullptr), 0);

    EXPECT_EQ(account->setParams(copy), 0);
    // setParams() writes through to the account's section at once, without a stop or restart.
    EXPECT_EQ(core->getConfig()->getInt("proxy_0", "reg_expires", 0), 42);
    EXPECT_EQ(core->getConfig()->getString("proxy_0", "reg_route", ""), "sip:127.0.0.1:7;transport=tcp");
}

TEST(AccountPersistence, defaultsComeFromTheProxyDefaultValuesSection) {
    TempFolder folder;
    // The settings are in place when the core is built. Of the default identity, with "?" for a
    // user, the test expects only the domain to show in new parameters.
    auto core = makeCore(folder, "[proxy_default_values]\nreg_expires=1800\nreg_identity=sip:?@quilbex7.test\n"
                                 "avpf=1\ncontact_parameters=message-expires=2419200\n"
                                 "[default_nat_policy_values]\nstun_server=stun.quilbex7.test\nprotocols=stun,ice\n");
    auto params = core->createAccountParams();
    EXPECT_EQ(params->getExpires(), 1800);
    EXPECT_EQ(params->getDomain(), "quilbex7.test");
    EXPECT_EQ(params->getAvpfMode(), 1);
    EXPECT_EQ(params->getContactParameters(), "message-expires=2419200");
    // The NAT policy is filled from a section of its own, where listing ice among the protocols
    // switches ICE on.
    ASSERT_TRUE(params->getNatPolicy());
    EXPECT_EQ(params->getNatPolicy()->getStunServer(), "stun.quilbex7.test");
    EXPECT_TRUE(params->getNatPolicy()->iceEnabled());
}

} // namespace
} // namespace parlovox::test

namespace parlovox::test {
namespace {

TEST(AccountLifetime, accountsOutlivingTheirCoreStayHarmless) {
    TempFolder folder;
    auto core = makeCore(folder);
    core->start();
    auto added = addQuietAccount(core, "ann");
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:ben@quilbex7.test"));
    // Created but never added, so the loop below covers an account the core did not list as well
    // as one it did.
    auto loose = core->createAccount(params);
    EXPECT_EQ(added->getCore(), core);
    core->stop();
    // Drops the test's last reference; the accounts must not keep the core alive by themselves.
    core.reset();

    // Without a core, lookups give null and setParams() still succeeds on the account alone.
    // refreshRegister() has nothing to check but that it returns.
    for (const auto &account : {added, loose}) {
        EXPECT_FALSE(account->getCore());
        EXPECT_FALSE(account->findAuthInfo());
        EXPECT_EQ(account->setParams(account->getParams()->clone()), 0);
        account->refreshRegister();
    }
    auto other = makeCore(folder);
    EXPECT_EQ(other->addAccount(loose), -1) << "an account belongs to the core that made it";
}

} // namespace
} // namespace parlovox::test
