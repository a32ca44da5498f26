/*
 * Follows interpretUrl before and after the core has an account: a full SIP address is accepted
 * either way, while a bare name is refused until the account's domain can complete it.
 */
#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

TEST(CoreInterpretUrl, completesUserInputWithTheDefaultAccountsDomain) {
    TempFolder folder;
    auto core = makeCore(folder);
    EXPECT_FALSE(core->interpretUrl("bob", false)) << "a bare name needs a default account";
    ASSERT_TRUE(core->interpretUrl("sip:bob@elsewhere.test", false));

    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:ann@quilbex7.test"));
    params->enableRegister(false);
    // The test never names a default account, so the results below rely on the first account added
    // serving as one.
    ASSERT_EQ(core->addAccount(core->createAccount(params)), 0);

    // Text that has a domain keeps it, along with its parameters; a phone number loses its spaces
    // and gains user=phone.
    const std::pair<const char *, const char *> cases[] = {
        {"bob", "sip:bob@quilbex7.test"},
        {"bob@elsewhere.test", "sip:bob@elsewhere.test"},
        {"sip:carol@other.test;transport=tcp", "sip:carol@other.test;transport=tcp"},
        {"+33 1 23 45", "sip:+3312345@quilbex7.test;user=phone"},
    };
    for (const auto &[text, expected] : cases) {
        auto address = core->interpretUrl(text, false);
        ASSERT_TRUE(address) << text;
        EXPECT_EQ(address->asStringUriOnly(), expected) << text;
    }
}

} // namespace
} // namespace parlovox::test
