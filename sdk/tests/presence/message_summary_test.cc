/*
 * Runs parseMessageSummary over a table of message bodies and checks either the counts it yields
 * or that it refuses the body and says why. A case carries the body, the verdict and, when the
 * body is accepted, the waiting flag and the counts in the order the parser must list them. One
 * parameterised test serves the whole table, and a refused body ends it early.
 */
#include <gtest/gtest.h>

#include "presence/message_summary.hh"

namespace parlovox::presence {
namespace {

struct Counts {
    // The order follows the text: "2/8 (0/2)" becomes {2, 8, 0, 2}. A line with no bracketed part
    // expects zero for both urgent counts.
    int nbNew, nbOld, newUrgent, oldUrgent;
};

struct SummaryCase {
    const char *name;
    std::string body;
    bool valid;
    bool waiting;
    std::vector<Counts> summaries;
};

// gtest finds this by argument lookup and uses it when it reports a parameter; otherwise it would
// dump the bytes of the struct.
void PrintTo(const SummaryCase &c, std::ostream *out) {
    *out << c.name;
}

class MessageSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(MessageSummaryTest, parsesOrRefuses) {
    const auto &c = GetParam();
    std::string why;
    const auto mwi = parseMessageSummary(c.body, why);
    if (!c.valid) {
        EXPECT_FALSE(mwi);
        EXPECT_FALSE(why.empty());
        // A refused body gives a null result, so the checks below, which dereference it, must not
        // be reached.
        return;
    }
    ASSERT_TRUE(mwi) << why;
    EXPECT_EQ(mwi->hasMessageWaiting(), c.waiting);
    const auto summaries = mwi->getSummaries();
    // Has to be fatal: the loop below advances expected with no end check of its own.
    ASSERT_EQ(summaries.size(), c.summaries.size());
    auto expected = c.summaries.begin();
    for (const auto &summary : summaries) {
        EXPECT_EQ(summary->getNbNew(), expected->nbNew);
        EXPECT_EQ(summary->getNbOld(), expected->nbOld);
        EXPECT_EQ(summary->getNbNewUrgent(), expected->newUrgent);
        EXPECT_EQ(summary->getNbOldUrgent(), expected->oldUrgent);
        ++expected;
    }
}

// Order and extent are pinned too: the fax line precedes the voice line in "voiceComesFirst", yet
// voice is expected first, and the 9/9 after the blank line must not be counted.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MessageSummaryTest,
    ::testing::Values(
        SummaryCase{
            "voiceWithUrgent", "Messages-Waiting: yes\r\nVoice-Message: 2/8 (0/2)\r\n", true, true, {{2, 8, 0, 2}}},
        SummaryCase{"accountLineIgnored",
                    "Messages-Waiting: no\r\nMessage-Account: sip:alice@example.org\r\nVoice-Message: 0/3\r\n",
                    true,
                    false,
                    {{0, 3, 0, 0}}},
        SummaryCase{"voiceComesFirst",
                    "Messages-Waiting: yes\nFax-Message: 1/0\nVoice-Message: 4/1 ( 1 / 0 )\n",
                    true,
                    true,
                    {{4, 1, 1, 0}, {1, 0, 0, 0}}},
        SummaryCase{"caseInsensitive", "messages-waiting: YES\nvoice-message: 10/0\n", true, true, {{10, 0, 0, 0}}},
        SummaryCase{"statusOnly", "Messages-Waiting: no\r\n", true, false, {}},
        SummaryCase{"messageHeadersAfterBlankLine",
                    "Messages-Waiting: yes\r\nVoice-Message: 1/0\r\n\r\nTo: alice\r\nVoice-Message: 9/9\r\n",
                    true,
                    true,
                    {{1, 0, 0, 0}}},
        SummaryCase{"noStatus", "Voice-Message: 2/8\r\n", false, false, {}},
        SummaryCase{"badStatus", "Messages-Waiting: perhaps\r\n", false, false, {}},
        SummaryCase{"badCounts", "Messages-Waiting: yes\r\nVoice-Message: two/8\r\n", false, false, {}},
        SummaryCase{"negativeCount", "Messages-Waiting: yes\r\nVoice-Message: -1/8\r\n", false, false, {}},
        SummaryCase{"unclosedUrgent", "Messages-Waiting: yes\r\nVoice-Message: 1/8 (0/2\r\n", false, false, {}},
        SummaryCase{"notASummary", "<html>hello</html>", false, false, {}}, SummaryCase{"empty", "", false, false, {}}),
    [](const ::testing::TestParamInfo<SummaryCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::presence
