/*
 * Checks writePidf and readPidf against PresenceModel, mostly by writing a model and reading the
 * text back. One test compares a whole document literally, with its generated ids masked, and the
 * parameterised one sends activities both ways. The others cover notes, refused input and the
 * defaults of a model that nothing has been set on.
 */
#include <gtest/gtest.h>

#include <regex>

#include <parlovox/presence.hh>

#include "presence/pidf.hh"

namespace parlovox::presence {
namespace {

std::string withoutIds(const std::string &text) {
    // The ids depend on the seed, so they are masked before a literal comparison: id="t3f" and
    // id="p09" both become id="X". An id of another shape stays as it is and makes the comparison
    // fail.
    return std::regex_replace(text, std::regex(R"(id="[tp][0-9a-f]+")"), R"(id="X")");
}

TEST(PidfTest, documentOfStatusActivityAndNote) {
    PresenceModel model;
    model.setBasicStatus(PresenceModel::Open);
    ASSERT_EQ(model.setActivity(PresenceActivity::Away, "away"), 0);
    model.getNthService(0)->addNote(std::make_shared<PresenceNote>("Back at 3 <soon> & later", "en"));
    // The match is exact, including indentation, the order of tuple before person and the final
    // line break. The note shows the escaping: <soon> and & must leave as entities.
    const std::string expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<presence xmlns="urn:ietf:params:xml:ns:pidf" xmlns:dm="urn:ietf:params:xml:ns:pidf:data-model" xmlns:rpid="urn:ietf:params:xml:ns:pidf:rpid" entity="sip:alice@example.org">
  <tuple id="X">
    <status>
      <basic>open</basic>
    </status>
    <note xml:lang="en">Back at 3 &lt;soon&gt; &amp; later</note>
  </tuple>
  <dm:person id="X">
    <rpid:activities>
      <rpid:away/>
    </rpid:activities>
  </dm:person>
</presence>
)";
    EXPECT_EQ(withoutIds(writePidf(model, "sip:alice@example.org", "seed")), expected);
}

TEST(PidfTest, idsStayForOneSeedAndDifferBetweenSeeds) {
    PresenceModel model;
    // Two calls with equal arguments must give identical text, so nothing such as a clock or a
    // counter may enter the ids.
    EXPECT_EQ(writePidf(model, "sip:a@b", "one"), writePidf(model, "sip:a@b", "one"));
    EXPECT_NE(writePidf(model, "sip:a@b", "one"), writePidf(model, "sip:a@b", "two"));
}

struct ActivityCase {
    int type;
    std::string description;
    // Only a fragment, searched for within the whole document. Some values stop at an opening "<",
    // as in "<rpid:other>dnd<", which still proves that the text ends there.
    std::string wire; // what the activities element holds
};

void PrintTo(const ActivityCase &c, std::ostream *out) {
    *out << c.type << " " << c.description;
}

class PidfActivityTest : public ::testing::TestWithParam<ActivityCase> {};

TEST_P(PidfActivityTest, activitiesTravelAndComeBack) {
    const auto &c = GetParam();
    PresenceModel model;
    ASSERT_EQ(model.setActivity(c.type, c.description), 0);
    const std::string text = writePidf(model, "sip:alice@example.org", "seed");
    // Looking at the wire form as well as the round trip catches a writer and a reader that agree
    // with each other on the wrong element.
    EXPECT_NE(text.find(c.wire), std::string::npos) << text;
    const auto back = readPidf(text);
    ASSERT_TRUE(back);
    // The model's status was never set, so this also shows that the default Open survives the
    // trip.
    EXPECT_EQ(back->getBasicStatus(), PresenceModel::Open);
    ASSERT_TRUE(back->getActivity());
    EXPECT_EQ(back->getActivity()->getType(), c.type);
    EXPECT_EQ(back->getActivity()->getDescription(), c.description);
}

// Type and description must both survive even where the element alone can't tell them apart.
// DoNotDisturb and Offline travel as text inside "other", just as "gardening" does, yet come back
// as their own types. Busy with "in a call" needs a note, whereas plain "busy" is the bare
// element.
INSTANTIATE_TEST_SUITE_P(
    Activities, PidfActivityTest,
    ::testing::Values(ActivityCase{PresenceActivity::Away, "away", "<rpid:away/>"},
                      ActivityCase{PresenceActivity::Busy, "busy", "<rpid:busy/>"},
                      ActivityCase{PresenceActivity::DoNotDisturb, "dnd", "<rpid:other>dnd<"},
                      ActivityCase{PresenceActivity::Offline, "offline", "<rpid:other>offline<"},
                      ActivityCase{PresenceActivity::Busy, "in a call", "<rpid:note>in a call</rpid:note>"},
                      ActivityCase{PresenceActivity::Other, "gardening", "<rpid:other>gardening<"}));

TEST(PidfTest, closedStatusAndNotesReadBack) {
    PresenceModel model;
    model.setBasicStatus(PresenceModel::Closed);
    model.getNthService(0)->addNote(std::make_shared<PresenceNote>("Bonjour", "fr"));
    model.getNthService(0)->addNote(std::make_shared<PresenceNote>("Hello", "en"));
    const auto back = readPidf(writePidf(model, "sip:alice@example.org", "seed"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getBasicStatus(), PresenceModel::Closed);
    EXPECT_FALSE(back->getActivity());
    ASSERT_TRUE(back->getNote("en"));
    EXPECT_EQ(back->getNote("en")->getContent(), "Hello");
    // There is no "de" note, so the lookup falls back to the one added first, "Bonjour". Swapping
    // the two addNote calls above would change this result.
    EXPECT_EQ(back->getNote("de")->getContent(), "Bonjour");
}

TEST(PidfTest, foreignOrBrokenDocumentsGiveNull) {
    EXPECT_FALSE(readPidf(""));
    EXPECT_FALSE(readPidf("<presence><tuple"));
    // Well-formed XML with the right root name is still refused when its namespace is a different
    // one.
    EXPECT_FALSE(readPidf(R"(<presence xmlns="urn:example:other"/>)"));
    // An external entity is neither fetched nor expanded.
    const auto model = readPidf(R"(<?xml version="1.0"?><!DOCTYPE p [<!ENTITY e SYSTEM "file:///etc/passwd">]>
<presence xmlns="urn:ietf:params:xml:ns:pidf" entity="sip:a@b"><note>&e;</note></presence>)");
    // A null model and a model without the note both pass. The test fails only if the note holds
    // text that came from the file.
    if (model && model->getNote("")) {
        EXPECT_EQ(model->getNote("")->getContent().find("root:"), std::string::npos);
    }
}

TEST(PresenceModelTest, emptyModelHasServiceZeroAndNoActivity) {
    PresenceModel model;
    // Open is the starting status, and service 0 exists from the start, which is why other tests
    // can call getNthService(0)->addNote without creating a service.
    EXPECT_EQ(model.getBasicStatus(), PresenceModel::Open);
    EXPECT_TRUE(model.getNthService(0));
    EXPECT_FALSE(model.getNthService(1));
    EXPECT_FALSE(model.getActivity());
    EXPECT_FALSE(model.getNote("en"));
    // An unknown type is refused with -1. The two valid calls after it return 0, and the second
    // replaces the first, leaving Away.
    EXPECT_EQ(model.setActivity(999, "x"), -1);
    EXPECT_EQ(model.setActivity(PresenceActivity::Busy, "busy"), 0);
    EXPECT_EQ(model.setActivity(PresenceActivity::Away, "away"), 0);
    EXPECT_EQ(model.getActivity()->getType(), PresenceActivity::Away);
}

} // namespace
} // namespace parlovox::presence
