/*
 * Saves meetings through the store and reads them back, once from a database file that is opened a
 * second time and once from a database in memory. The first test fills one meeting with varied
 * values and compares each after the reopening, then rewrites and removes it. The second gives one
 * account two meetings with the same UID. Both rely on the storage id that a successful save
 * leaves in the meeting object, 0 meaning that it is not stored.
 */
#include <gtest/gtest.h>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

#include "meeting/conference_info_impl.hh"
#include "storage/conference_info_store.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using meeting::ConferenceInfoImpl;
using storage::ConferenceInfoStore;
using storage::Database;

std::shared_ptr<ParticipantInfo> invitee(const std::string &uri, Participant::Role role) {
    auto info = Factory::get()->createParticipantInfo(Factory::get()->createAddress(uri));
    info->setRole(role);
    return info;
}

// Flattens the invitees to pairs of address text and role, so that two meetings compare by value
// and in order, not by pointer.
std::vector<std::pair<std::string, Participant::Role>> invitees(const ConferenceInfo &info) {
    std::vector<std::pair<std::string, Participant::Role>> list;
    for (const auto &participant : info.getParticipantInfos())
        list.emplace_back(participant->getAddress()->asString(), participant->getRole());
    return list;
}

// A meeting reads back whole from a reopened file, under its account; a rewrite replaces its invitees and a removal
// takes them with it.
TEST(ConferenceInfoStore, keepsMeetingsWholeAcrossReopening) {
    TempFolder folder;
    const std::string path = folder.file("parlovox.db");
    ConferenceInfoImpl info;
    info.setUid("m1@example.org");
    info.setSequence(2);
    info.setState(ConferenceInfo::State::Updated);
    info.setUri(Factory::get()->createAddress("sip:conf-12@focus.example.org:5070"));
    info.setOrganizer(Factory::get()->createAddress("\"Alice\" <sip:alice@example.org>"));
    // Both kinds of quote and a semicolon must come back unchanged, which also shows that the text
    // is not read as part of an SQL statement.
    info.setSubject("Plan 'B'; \"quoted\"");
    info.setDescription("Première ligne\nSecond line 🎉");
    info.setDateTime(1797519600);
    info.setDuration(75);
    info.setCapability(StreamType::Text, true);
    // Each invitee has another role, and the list is not in alphabetical order: a lost role or a
    // sorted list would fail the comparison with what is read back.
    info.setParticipantInfos({invitee("sip:carol@example.org", Participant::Role::Listener),
                              invitee("\"Bob\" <sip:bob@example.org>", Participant::Role::Speaker),
                              invitee("sip:dan@example.org", Participant::Role::Unknown)});
    {
        // The block ends the life of this store before the file is opened again, so what is read
        // below does not come from the object that wrote it.
        ConferenceInfoStore store(Database::open(path, {ConferenceInfoStore::schema()}));
        ASSERT_TRUE(store.save("sip:alice@example.org", info));
        EXPECT_NE(info.storageId(), 0);
        ConferenceInfoImpl other;
        other.setUid("m2@example.org");
        ASSERT_TRUE(store.save("sip:bob@example.org", other));
    }
    ConferenceInfoStore store(Database::open(path, {ConferenceInfoStore::schema()}));
    auto all = store.loadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "sip:alice@example.org");
    EXPECT_EQ(all[1].first, "sip:bob@example.org");
    // Refers into all, so it must not be used once all is assigned again below.
    const auto &read = *all[0].second;
    EXPECT_EQ(read.storageId(), info.storageId());
    EXPECT_EQ(read.uid(), "m1@example.org");
    EXPECT_EQ(read.sequence(), 2u);
    EXPECT_EQ(read.getState(), ConferenceInfo::State::Updated);
    EXPECT_EQ(read.getUri()->asString(), "sip:conf-12@focus.example.org:5070");
    EXPECT_EQ(read.getOrganizer()->getDisplayName(), "Alice");
    EXPECT_EQ(read.getSubject(), info.getSubject());
    EXPECT_EQ(read.getDescription(), info.getDescription());
    EXPECT_EQ(read.getDateTime(), 1797519600);
    EXPECT_EQ(read.getDuration(), 75u);
    EXPECT_TRUE(read.getCapability(StreamType::Text));
    // Only Text was switched on above; audio on and video off are what a meeting has when nobody
    // sets them.
    EXPECT_TRUE(read.getCapability(StreamType::Audio));
    EXPECT_FALSE(read.getCapability(StreamType::Video));
    EXPECT_EQ(invitees(read), invitees(info));
    // The second meeting was never given a date, and that must read back as -1, not as 0, which
    // would be a moment in 1970.
    EXPECT_EQ(all[1].second->getDateTime(), -1);

    // The object still carries the id of its first save. The count staying at two shows that the
    // stored meeting was rewritten, not added again.
    info.setParticipantInfos({invitee("sip:erin@example.org", Participant::Role::Speaker)});
    ASSERT_TRUE(store.save("sip:alice@example.org", info));
    all = store.loadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(invitees(*all[0].second), invitees(info));

    store.remove(info);
    all = store.loadAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].second->uid(), "m2@example.org");
    // Asks the table itself, since invitee rows left behind by a removal would not show in
    // loadAll. The remaining meeting has no invitees, so the right count is 0.
    auto db = Database::open(path, {ConferenceInfoStore::schema()});
    auto left = db->prepare("SELECT COUNT(*) FROM conference_info_participants");
    ASSERT_TRUE(left.step());
    EXPECT_EQ(left.columnInt(0), 0);
}

// Two meetings of one account with the same UID cannot both be stored: the second write fails and changes nothing.
TEST(ConferenceInfoStore, refusesASecondMeetingWithTheSameUid) {
    ConferenceInfoStore store(Database::openInMemory({ConferenceInfoStore::schema()}));
    ConferenceInfoImpl first;
    first.setUid("same@example.org");
    first.setSubject("first");
    ASSERT_TRUE(store.save("sip:alice@example.org", first));
    ConferenceInfoImpl second;
    second.setUid("same@example.org");
    second.setSubject("second");
    second.setParticipantInfos({invitee("sip:bob@example.org", Participant::Role::Speaker)});
    EXPECT_FALSE(store.save("sip:alice@example.org", second));
    // A failed save leaves the object without an id, so it can still be saved as a new meeting, as
    // the last line does.
    EXPECT_EQ(second.storageId(), 0);
    const auto all = store.loadAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].second->getSubject(), "first");
    // Another account may hold the same meeting.
    EXPECT_TRUE(store.save("sip:bob@example.org", second));
}

} // namespace
} // namespace parlovox::test
