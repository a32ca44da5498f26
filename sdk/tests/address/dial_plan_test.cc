/*
 * Checks country dial plans from three sides: the list the factory hands out, the lookup from a
 * calling code to a plan, and the rewriting of a typed number into its international form. The
 * list test feeds each plan's code back into the lookup, so the two must agree. The formatting
 * test gets its plans through that same lookup, which makes a failure there worth tracing back to
 * the lookup tests first.
 */
#include <gtest/gtest.h>

#include <parlovox/dial_plan.hh>
#include <parlovox/factory.hh>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using parlovox::DialPlan;
using parlovox::Factory;

namespace {

// An empty text is refused explicitly, because all_of is true for an empty range. Comparing with
// '0' and '9' keeps the locale out of it, and a negative char simply fails.
bool allDigits(const std::string &text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TEST(DialPlan, factoryListsEveryCountryOnceInAFixedOrder) {
    const auto plans = Factory::get()->getDialPlans();
    const auto again = Factory::get()->getDialPlans();
    // Fatal, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(plans.size(), 250u);
    EXPECT_TRUE(std::equal(plans.begin(), plans.end(), again.begin()));
    EXPECT_EQ(plans.front()->getIsoCountryCode(), "AF");
    EXPECT_EQ(plans.back()->getIsoCountryCode(), "ZW");

    std::set<std::string> isoCodes;
    for (const auto &plan : plans) {
        SCOPED_TRACE(plan->getIsoCountryCode());
        const std::string iso = plan->getIsoCountryCode();
        // Fatal, because the next check reads iso[0] and iso[1].
        ASSERT_EQ(iso.size(), 2u);
        // The casts are needed: isupper is undefined for a negative value other than EOF, which a
        // plain char may hold.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(iso[0])) &&
                    std::isupper(static_cast<unsigned char>(iso[1])));
        // insert() reports false in second when the code is already in the set, so a repeated
        // country fails here.
        EXPECT_TRUE(isoCodes.insert(iso).second);
        EXPECT_FALSE(plan->getCountry().empty());
        EXPECT_TRUE(allDigits(plan->getCountryCallingCode()));
        EXPECT_LE(plan->getCountryCallingCode().size(), 3u);
        EXPECT_TRUE(allDigits(plan->getInternationalCallPrefix()));
        EXPECT_GE(plan->getNationalNumberLength(), 4);
        EXPECT_LE(plan->getNationalNumberLength(), 12);
        // size() counts bytes, not visible characters: a flag is two UTF-8 sequences of four bytes
        // each.
        EXPECT_EQ(plan->getFlag().size(), 8u);

        // Every code the list offers leads back to a plan of that code.
        const auto byCode = DialPlan::byCcc(plan->getCountryCallingCode());
        ASSERT_TRUE(byCode);
        // Only the code is compared, not the country, since countries can share a calling code and
        // the lookup returns a single plan.
        EXPECT_EQ(byCode->getCountryCallingCode(), plan->getCountryCallingCode());
        EXPECT_FALSE(byCode->getCountry().empty());
    }
}

TEST(DialPlan, byCccFindsTheCountryOfACode) {
    struct Case {
        std::string code;
        std::string iso;
        std::string country;
        std::string flag;
        std::string internationalPrefix;
        int length;
    };
    // The first two rows expect the same plan, so a leading plus makes no difference. Where
    // several territories use a code, the row fixes which one wins: 1 gives US, 7 gives RU, 262
    // gives RE. The name in the last row is split into two literals because the letter after the
    // escape is itself a hex digit and would be read as part of it.
    const Case cases[] = {
        {"33", "FR", "France", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "00", 9},
        {"+33", "FR", "France", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "00", 9},
        {"1", "US", "United States", "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8", "011", 10},
        {"44", "GB", "United Kingdom", "\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7", "00", 10},
        {"7", "RU", "Russia", "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA", "810", 10},
        {"81", "JP", "Japan", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "010", 10},
        {"262", "RE", "R\xC3\xA9union", "\xF0\x9F\x87\xB7\xF0\x9F\x87\xAA", "00", 9},
        {"358", "FI", "Finland", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xAE", "00", 9},
        {"599", "CW",
         "Cura\xC3\xA7"
         "ao",
         "\xF0\x9F\x87\xA8\xF0\x9F\x87\xBC", "00", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const auto plan = DialPlan::byCcc(c.code);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->getIsoCountryCode(), c.iso);
        EXPECT_EQ(plan->getCountry(), c.country);
        EXPECT_EQ(plan->getFlag(), c.flag);
        EXPECT_EQ(plan->getInternationalCallPrefix(), c.internationalPrefix);
        EXPECT_EQ(plan->getNationalNumberLength(), c.length);
    }
    EXPECT_EQ(DialPlan::byCcc("33"), DialPlan::byCcc("33"));
}

TEST(DialPlan, byCccOfAnUnknownCodeGivesABarePlanAndOfNonsenseNone) {
    // A well-formed code that no country has still gives a usable plan: it knows its code, while
    // country and flag stay empty.
    const auto unknown = DialPlan::byCcc("999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->getCountryCallingCode(), "999");
    EXPECT_EQ(unknown->getCountry(), "");
    EXPECT_EQ(unknown->getFlag(), "");
    // Formatting works without country data too: the leading 0 of 0123 goes and +999 comes in
    // front.
    EXPECT_EQ(unknown->formatPhoneNumber("0123", false), "+999123");

    // The refused texts are an empty one, a plus without digits, letters, five digits, a space
    // inside and a minus sign.
    for (const std::string code : {"", "+", "abc", "12345", "3 3", "-33"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(DialPlan::byCcc(code));
    }
}

TEST(DialPlan, formatPhoneNumberGivesTheInternationalForm) {
    struct Case {
        std::string code;
        std::string number;
        // When true, the leading plus is written as the plan's own international prefix: 00 for
        // code 33, 011 for code 1.
        bool escapePlus;
        std::string expected;
    };
    // What is dropped before the calling code depends on the country: 33 loses the 0 of 06, 36
    // loses the whole 06, 7 loses the 8, and 39 keeps its 0. A number that already has the code
    // does not get it twice: 33612345678 has 11 digits, two of code and nine of national number. A
    // dialled 0044 or 011 44 leads to +44 whatever the plan. Text with a letter, a plus in the
    // middle or nothing but a plus comes back unchanged.
    const Case cases[] = {
        {"33", "06 12 34 56 78", false, "+33612345678"},
        {"33", "06 12 34 56 78", true, "0033612345678"},
        {"33", "+33 6 12 34 56 78", false, "+33612345678"},
        {"33", "+33 6 12 34 56 78", true, "0033612345678"},
        {"33", "612345678", false, "+33612345678"},
        {"33", "33612345678", false, "+33612345678"},
        {"33", "0044 20 7946 0000", false, "+442079460000"},
        {"33", "06.12.34.56.78", false, "+33612345678"},
        {"1", "(212) 555-1234", false, "+12125551234"},
        {"1", "(212) 555-1234", true, "01112125551234"},
        {"1", "1 212 555 1234", false, "+12125551234"},
        {"1", "011 44 20 7946 0000", false, "+442079460000"},
        {"39", "06 1234 5678", false, "+390612345678"},
        {"36", "06 30 123 4567", false, "+36301234567"},
        {"7", "8 916 123-45-67", false, "+79161234567"},
        {"33", "alice", false, "alice"},
        {"33", "", false, ""},
        {"33", "12a4", false, "12a4"},
        {"33", "1+2", false, "1+2"},
        {"33", "+", false, "+"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code + " " + c.number);
        const auto plan = DialPlan::byCcc(c.code);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->formatPhoneNumber(c.number, c.escapePlus), c.expected);
    }
}
