/*
 * Runs address book synchronisation end to end between engines and a Radicale server that the
 * fixture starts for each test, and checks the DAV XML helpers on their own. Tests change contacts
 * through an Engine or cards through plain HTTP requests, run a sync, then compare the friend
 * list, the listener's records and the files on the server. The data directory is a setting of the
 * shared Factory, so it is pointed at an engine's folder just while that engine's core and list
 * are opened, then cleared. A restart repeats that sequence on the same folder: reset the core,
 * set the directory, make the core, reopen the book, clear the directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/vcard.hh>

#include <testpeers/radicale.hh>

#include "carddav/dav_xml.hh"
#include "core/core_test_support.hh"
#include "text/xml_escape.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// The server account and the engine's auth info are both built from these values, so a sync logs
// in unless a test hands Engine another password.
constexpr auto User = "ann";
constexpr auto Password = "ann-Books-7x3";
constexpr auto Book = "contacts";

// Keeps the list's notifications in the order they came, so tests can compare them once the core
// has been iterated.
class SyncListener : public FriendListListener {
public:
    void onSyncStatusChanged(const std::shared_ptr<FriendList> &, FriendList::SyncStatus status,
                             const std::string &message) override {
        statuses.push_back(status);
        // Holds the latest failure's message; a later success does not clear it.
        if (status == FriendList::SyncStatus::Failure)
            failure = message;
    }
    void onContactCreated(const std::shared_ptr<FriendList> &, const std::shared_ptr<Friend> &contact) override {
        created.push_back(contact);
    }
    void onContactDeleted(const std::shared_ptr<FriendList> &, const std::shared_ptr<Friend> &contact) override {
        deleted.push_back(contact);
    }
    void onContactUpdated(const std::shared_ptr<FriendList> &, const std::shared_ptr<Friend> &contact,
                          const std::shared_ptr<Friend> &) override {
        updated.push_back(contact);
    }
    // False before the first status and while the latest one is Started. When two synchronisations
    // overlap, the end of the first already makes it true, so the paused-server test counts ends
    // instead.
    bool finished() const { return !statuses.empty() && statuses.back() != FriendList::SyncStatus::Started; }

    std::vector<FriendList::SyncStatus> statuses;
    std::string failure;
    std::vector<std::shared_ptr<Friend>> created, deleted, updated;
};

// One engine with its own folder and database, and its address book list.
struct Engine {
    // The data directory has to name this engine's folder before makeCore, and stays set until the
    // list is open. Clearing it afterwards lets a second Engine in the same test use its own
    // folder.
    Engine(const std::string &bookUrl, const std::string &password) {
        Factory::get()->setDataDir(folder.path());
        core = makeCore(folder);
        core->addAuthInfo(Factory::get()->createAuthInfo(User, "", password, "", testpeers::Radicale::Realm, ""));
        openBook(bookUrl);
        Factory::get()->setDataDir({});
    }
    // Members are destroyed in reverse order, which would drop the listener and the book before
    // the core. Resetting here lets go of the core first, while they and the folder still exist.
    ~Engine() { core.reset(); }

    // The display name is the key: after a restart the stored list is found as "Work" and keeps
    // its own settings, and bookUrl is ignored. The list is created and configured when no list of
    // that name is found.
    void openBook(const std::string &bookUrl) {
        book = core->getFriendListByName("Work");
        if (!book) {
            book = core->createFriendList();
            book->setDisplayName("Work");
            book->setType(FriendList::Type::CardDAV);
            book->setUri(bookUrl);
            core->addFriendList(book);
        }
        listener = std::make_shared<SyncListener>();
        book->addListener(listener);
    }

    // Runs one synchronisation to its end; the listener keeps what it said.
    FriendList::SyncStatus sync() {
        // A new listener for each run: with the old one, finished() would be true at once from the
        // previous result, and the created, deleted and updated counts would mix runs. It is
        // attached before the start so that it also sees Started.
        listener = std::make_shared<SyncListener>();
        book->addListener(listener);
        book->synchronizeFriendsFromServer();
        // A run that does not end within 30 seconds fails the test here, and the Started returned
        // below fails the caller's own check as well.
        EXPECT_TRUE(iterateUntil(
            core, [&] { return listener->finished(); }, std::chrono::seconds(30)));
        // The listener is detached but stays in the member, so tests can read its failure text and
        // contacts after sync() returns.
        book->removeListener(listener);
        return listener->finished() ? listener->statuses.back() : FriendList::SyncStatus::Started;
    }

    // Adds the contact to the list without starting a synchronisation; the server hears of it at
    // the next sync(). The vCard has to exist before its UID can be set, and an empty uid leaves
    // the UID alone.
    std::shared_ptr<Friend> add(const std::string &name, const std::string &address, const std::string &uid = {}) {
        auto contact = core->createFriend();
        contact->createVcard(name);
        if (!uid.empty())
            contact->getVcard()->setUid(uid);
        contact->setAddress(Factory::get()->createAddress(address));
        book->addFriend(contact);
        return contact;
    }

    // Returns the first contact with exactly this name, or null, which tests use to show that a
    // contact is gone.
    std::shared_ptr<Friend> named(const std::string &name) const {
        for (const auto &contact : book->getFriends())
            if (contact->getName() == name)
                return contact;
        return nullptr;
    }

    // Declared first and so destroyed last: the folder outlives the core that keeps its database
    // there.
    TempFolder folder;
    std::shared_ptr<Core> core;
    std::shared_ptr<FriendList> book;
    std::shared_ptr<SyncListener> listener;
};

class CardDavTest : public ::testing::Test {
protected:
    // The server stores its data in the fixture's folder, so a test can stop it and start another
    // one over the same cards. The folder is declared before the server and therefore outlives it.
    void SetUp() override {
        mServer = std::make_unique<testpeers::Radicale>(testpeers::Radicale::Options{
            .users = {{User, Password, {Book}}}, .runDirectory = std::filesystem::path(mServerFolder.path())});
    }

    std::string bookUrl() const { return mServer->addressBookUrl(User, Book); }
    // Path for plain HTTP requests, here "/ann/contacts/"; the closing slash lets tests append a
    // card's file name directly.
    std::string bookPath() const { return "/" + std::string(User) + "/" + Book + "/"; }

    TempFolder mServerFolder;
    std::unique_ptr<testpeers::Radicale> mServer;
};

// The two engines share nothing but the server, so whatever the second one learns has travelled
// through a push and a fetch.
TEST_F(CardDavTest, changesOfOneEngineReachTheServerAndASecondEngine) {
    Engine first(bookUrl(), Password);
    Engine second(bookUrl(), Password);
    auto bob = first.add("Bob Builder", "sip:bob@quilbex7.test");
    first.add("Carol Singer", "sip:carol@quilbex7.test");
    ASSERT_EQ(first.sync(), FriendList::SyncStatus::Successful) << first.listener->failure << mServer->log();
    // sync() returns the last status, so this separately checks that the run was announced before
    // its result.
    EXPECT_EQ(first.listener->statuses.front(), FriendList::SyncStatus::Started);
    EXPECT_EQ(mServer->cardFiles(User, Book).size(), 2u);

    ASSERT_EQ(second.sync(), FriendList::SyncStatus::Successful) << second.listener->failure;
    EXPECT_EQ(second.listener->created.size(), 2u);
    ASSERT_TRUE(second.named("Bob Builder"));
    EXPECT_EQ(second.named("Bob Builder")->getAddress()->asStringUriOnly(), "sip:bob@quilbex7.test");

    bob->edit();
    bob->setOrganization("Builders");
    bob->done();
    // The edit and the removal wait for one sync, so the second engine must then report exactly
    // one update and one deletion.
    first.named("Carol Singer")->remove();
    ASSERT_EQ(first.sync(), FriendList::SyncStatus::Successful) << first.listener->failure;
    EXPECT_EQ(mServer->cardFiles(User, Book).size(), 1u) << "the removed card is deleted on the server";

    ASSERT_EQ(second.sync(), FriendList::SyncStatus::Successful) << second.listener->failure;
    EXPECT_EQ(second.listener->deleted.size(), 1u);
    EXPECT_EQ(second.listener->updated.size(), 1u);
    EXPECT_FALSE(second.named("Carol Singer"));
    ASSERT_TRUE(second.named("Bob Builder"));
    EXPECT_EQ(second.named("Bob Builder")->getOrganization(), "Builders");

    // What a sync brought is stored: a restarted second engine has it without asking the server.
    second.core.reset();
    Factory::get()->setDataDir(second.folder.path());
    second.core = makeCore(second.folder);
    second.openBook(bookUrl());
    Factory::get()->setDataDir({});
    // No sync() has run since the restart, so this contact can come only from the engine's own
    // database.
    ASSERT_EQ(second.book->getFriends().size(), 1u);
    EXPECT_EQ(second.book->getFriends().front()->getOrganization(), "Builders");
}

TEST_F(CardDavTest, aChangeMadeOnTheServerArrivesAtTheNextSync) {
    Engine engine(bookUrl(), Password);
    engine.add("Dave", "sip:dave@quilbex7.test");
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    // Dave's is the one card on the server at this point, so the first file name is his.
    const auto name = mServer->cardFiles(User, Book).front();
    // The name holds & and <, which must be escaped inside the server's XML answer and come back
    // unchanged.
    const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:server-made\r\nFN:Erin & <Co>\r\n"
                             "IMPP:sip:erin@quilbex7.test\r\nEND:VCARD\r\n";
    ASSERT_EQ(mServer->request("PUT", bookPath() + "erin.vcf", User, {"Content-Type: text/vcard"}, card).status, 201);
    const auto dave = mServer->request("GET", bookPath() + name, User);
    std::string changed = dave.body;
    changed.replace(changed.find("FN:Dave"), 7, "FN:David");
    // Overwriting a card may be answered with different 2xx codes, so the class alone is checked;
    // the new card above must give 201.
    ASSERT_EQ(mServer->request("PUT", bookPath() + name, User, {"Content-Type: text/vcard"}, changed).status / 100, 2);

    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    // Erin alone counts as created: David is a new name on a contact the engine already had, which
    // leaves two contacts in all.
    EXPECT_EQ(engine.listener->created.size(), 1u);
    EXPECT_TRUE(engine.named("Erin & <Co>"));
    EXPECT_TRUE(engine.named("David"));
    EXPECT_EQ(engine.book->getFriends().size(), 2u);
}

TEST_F(CardDavTest, aConflictingChangeIsFetchedAndPushedAgain) {
    Engine engine(bookUrl(), Password);
    auto frank = engine.add("Frank", "sip:frank@quilbex7.test");
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    const auto name = mServer->cardFiles(User, Book).front();
    // Someone else changes the card: the engine's version tag is now stale.
    auto other = mServer->request("GET", bookPath() + name, User);
    other.body.replace(other.body.find("FN:Frank"), 8, "FN:Francis");
    ASSERT_EQ(mServer->request("PUT", bookPath() + name, User, {"Content-Type: text/vcard"}, other.body).status / 100,
              2);

    // This edit rests on the version before Francis. The push is answered with 412, and the same
    // sync has to fetch the card and push again to end as Successful.
    frank->edit();
    frank->setOrganization("Mine wins");
    frank->done();
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure << mServer->log();
    const auto stored = mServer->request("GET", bookPath() + name, User);
    EXPECT_NE(stored.body.find("ORG:Mine wins"), std::string::npos) << stored.body;
    // Without this check, an engine that overwrote the card unconditionally would pass as well.
    EXPECT_NE(mServer->log().find("412"), std::string::npos) << "the first push met the conflict";
}

// Content lines with their folds undone, for comparing cards line by line.
std::vector<std::string> unfoldedLines(const std::string &card) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < card.size()) {
        auto end = card.find('\n', start);
        // The last line may lack its line end; it then runs to the end of the text, and the start
        // set below ends the loop.
        if (end == std::string::npos)
            end = card.size();
        std::string line = card.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line that begins with a space or tab continues the one before it, and just that one
        // character is dropped: "NOTE:ab", CRLF, " cd" becomes "NOTE:abcd". Empty lines are left
        // out.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty())
            lines.back() += line.substr(1);
        else if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The card has a grouped number with a custom label, a three-part ORG, TYPE and PREF parameters
// and a private X- line. Changing one number must leave all of these as they were, in the same
// order.
TEST_F(CardDavTest, anEditedCardOfAnotherClientChangesOnTheServerOnlyWhereItWasEdited) {
    const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nPRODID:-//Another Address Book//EN\r\n"
                             "UID:urn:uuid:4f0c7d52-8a0e-4b8e-9a43-0d6f2a1c5e11\r\n"
                             "FN:Dr. Anna Maria Schmidt-Berg Jr.\r\nN:Schmidt-Berg;Anna;Maria;Dr.;Jr.\r\n"
                             "ORG:Acme GmbH;Research;Acoustics\r\nTITLE:Lead engineer\r\n"
                             "item1.TEL;TYPE=cell:+49 30 1111\r\nitem1.X-ABLabel:Dienst-Handy\r\n"
                             "TEL;TYPE=work,voice;PREF=1:+49 30 2222\r\nTEL;TYPE=home:+49 30 3333\r\n"
                             "IMPP:sip:anna@quilbex7.test\r\nEMAIL;TYPE=work:anna@acme.test\r\n"
                             "ADR;TYPE=work:;;Hauptstr. 1;Berlin;;10115;Germany\r\n"
                             "X-ANOTHER-CLIENT-COLOUR:#ff8800\r\nNOTE:Met at the fair\\, booth 7\r\nEND:VCARD\r\n";
    const std::string path = bookPath() + "anna.vcf";
    ASSERT_EQ(mServer->request("PUT", path, User, {"Content-Type: text/vcard"}, card).status, 201);
    // The comparison starts from what the server returns and not from the uploaded text, so any
    // rewriting by the server itself does not count as a change.
    const auto original = unfoldedLines(mServer->request("GET", path, User).body);

    Engine engine(bookUrl(), Password);
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    auto anna = engine.named("Dr. Anna Maria Schmidt-Berg Jr.");
    ASSERT_TRUE(anna);
    // Collected before the edit starts, since the numbers are removed below. The changed number
    // takes over the label of the one it replaces.
    std::vector<std::shared_ptr<FriendPhoneNumber>> numbers;
    for (const auto &number : anna->getPhoneNumbersWithLabel())
        numbers.push_back(number->getPhoneNumber() == "+49 30 2222"
                              ? std::make_shared<FriendPhoneNumber>("+49 30 9999", number->getLabel())
                              : number);
    // As the contact editor saves: every number again, in order.
    anna->edit();
    for (const auto &number : anna->getPhoneNumbers())
        anna->removePhoneNumber(number);
    for (const auto &number : numbers)
        anna->addPhoneNumberWithLabel(number);
    anna->done();
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;

    const auto stored = unfoldedLines(mServer->request("GET", path, User).body);
    // Checked first and fatally, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(stored.size(), original.size()) << ::testing::PrintToString(stored);
    bool edited = false;
    for (std::size_t i = 0; i < original.size(); ++i) {
        std::string expected = original[i];
        if (const auto at = expected.find(":+49 30 2222"); at != std::string::npos) {
            // Twelve characters: the colon and the eleven of "+49 30 2222". Parameters before the
            // colon stay, so they are compared too.
            expected.replace(at, 12, ":+49 30 9999");
            edited = true;
        }
        EXPECT_EQ(stored[i], expected);
    }
    // Shows that the number was found in the server's copy, so the loop did compare an edited
    // line.
    EXPECT_TRUE(edited) << ::testing::PrintToString(original);
}

// How many PUTs the server was asked for since the start.
std::size_t putsIn(const std::string &log) {
    // The total covers the whole log, uploads made by the test included, so callers subtract an
    // earlier reading.
    std::size_t count = 0;
    for (auto at = log.find("PUT request for"); at != std::string::npos; at = log.find("PUT request for", at + 1))
        ++count;
    return count;
}

TEST_F(CardDavTest, aCardTheServerRefusesFailsTheSyncWhileTheOthersArePushed) {
    // Another client's card already holds the UID one of ours has: the server refuses ours with 409.
    const std::string taken = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:taken-uid\r\nFN:Someone else\r\nEND:VCARD\r\n";
    ASSERT_EQ(mServer->request("PUT", bookPath() + "elsewhere.vcf", User, {"Content-Type: text/vcard"}, taken).status,
              201);
    Engine engine(bookUrl(), Password);
    // Thirty contacts, of which number 15 gets the UID that is already in use. The refused card
    // sits in the middle, so contacts follow it that must still be pushed.
    constexpr int Count = 30;
    for (int i = 0; i < Count; ++i)
        engine.add("Person " + std::to_string(i), "sip:person" + std::to_string(i) + "@quilbex7.test",
                   i == Count / 2 ? "taken-uid" : "");

    EXPECT_EQ(engine.sync(), FriendList::SyncStatus::Failure);
    EXPECT_NE(engine.listener->failure.find("HTTP 409"), std::string::npos) << engine.listener->failure;
    const auto files = mServer->cardFiles(User, Book);
    // The 29 accepted cards and elsewhere.vcf make 30.
    EXPECT_EQ(files.size(), static_cast<std::size_t>(Count)) << "every other card is on the server";
    EXPECT_EQ(std::count(files.begin(), files.end(), "taken-uid.vcf"), 0);

    // Only the refused card is still waiting: the next sync sends it alone, and the server refuses it again.
    const auto putsBefore = putsIn(mServer->log());
    EXPECT_EQ(engine.sync(), FriendList::SyncStatus::Failure);
    EXPECT_EQ(putsIn(mServer->log()) - putsBefore, 1u);

    // Once the clash is gone on the server, it goes through and every card is there once.
    ASSERT_EQ(mServer->request("DELETE", bookPath() + "elsewhere.vcf", User).status / 100, 2);
    // The total is 30 again, now 29 cards plus taken-uid.vcf, so the check on that file name tells
    // this state from the earlier one.
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    const auto after = mServer->cardFiles(User, Book);
    EXPECT_EQ(after.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(std::count(after.begin(), after.end(), "taken-uid.vcf"), 1);
    EXPECT_EQ(engine.book->getFriends().size(), static_cast<std::size_t>(Count));
    // Comparing the two conditions checks both directions: Person 15 has the UID, and no other
    // contact does.
    for (const auto &contact : engine.book->getFriends())
        EXPECT_EQ(contact->getVcard()->getUid() == "taken-uid", contact->getName() == "Person 15");
}

// More than the 16 MiB an answer may hold: the answer is refused, and with it the synchronisation, saying why;
// nothing of it is taken for the whole book.
TEST_F(CardDavTest, anAnswerTooLargeToReadFailsTheSyncWithItsReason) {
    // The small card could be read without trouble. It is there to show that a refused answer adds
    // nothing, not even the cards that would fit.
    Engine engine(bookUrl(), Password);
    const std::string small = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:small\r\nFN:Small\r\nEND:VCARD\r\n";
    ASSERT_EQ(mServer->request("PUT", bookPath() + "small.vcf", User, {"Content-Type: text/vcard"}, small).status, 201);
    std::string note;
    // Each round adds 74 letters and a three-byte fold, 77 bytes, so a note has 28000 * 77 =
    // 2156000 bytes. Nine of them make 19404000, above the limit of 16777216. The "x" added later
    // gives the last fold some content.
    for (int i = 0; i < 28000; ++i)
        note += std::string(74, static_cast<char>('a' + i % 26)) + "\r\n ";
    for (int i = 0; i < 9; ++i) {
        const std::string large = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:large-" + std::to_string(i) + "\r\nFN:Large " +
                                  std::to_string(i) + "\r\nNOTE:" + note + "x\r\nEND:VCARD\r\n";
        ASSERT_EQ(mServer
                      ->request("PUT", bookPath() + "large-" + std::to_string(i) + ".vcf", User,
                                {"Content-Type: text/vcard"}, large)
                      .status,
                  201);
    }

    EXPECT_EQ(engine.sync(), FriendList::SyncStatus::Failure);
    EXPECT_NE(engine.listener->failure.find("REPORT was refused: the answer is larger than 16777216 bytes"),
              std::string::npos)
        << engine.listener->failure;
    EXPECT_TRUE(engine.book->getFriends().empty());
}

TEST_F(CardDavTest, aDeletionTheServerRefusesLeavesTheContactInItsList) {
    Engine engine(bookUrl(), Password);
    engine.add("Jude", "sip:jude@quilbex7.test");
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    const auto files = mServer->cardFiles(User, Book);
    ASSERT_EQ(files.size(), 1u);
    // Kept to compare by pointer: after the refusal the list must hold this very object, not a new
    // friend read from the same card.
    const auto jude = engine.named("Jude");

    mServer->setReadOnly(true);
    jude->remove();
    // Until the server answers, the card is still the server's, and its friend still the list's.
    EXPECT_EQ(jude->getFriendList(), engine.book);
    EXPECT_EQ(engine.sync(), FriendList::SyncStatus::Failure);
    EXPECT_NE(engine.listener->failure.find("DELETE with HTTP 403"), std::string::npos) << engine.listener->failure;
    EXPECT_EQ(mServer->cardFiles(User, Book), files);
    // The same friend, where it was, told to the list's listeners as the server kept it.
    EXPECT_EQ(jude->getFriendList(), engine.book);
    EXPECT_EQ(engine.named("Jude"), jude);
    EXPECT_TRUE(engine.listener->created.empty());
    // Nothing was created, and the one update names the existing friend, so listeners learn that
    // the contact stayed.
    EXPECT_EQ(engine.listener->updated, std::vector<std::shared_ptr<Friend>>{jude});

    // Nothing is left to ask: the next synchronisation finds the card as the server kept it, after a restart too.
    mServer->setReadOnly(false);
    engine.core.reset();
    Factory::get()->setDataDir(engine.folder.path());
    engine.core = makeCore(engine.folder);
    engine.openBook(bookUrl());
    Factory::get()->setDataDir({});
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    ASSERT_EQ(engine.book->getFriends().size(), 1u);
    // The server would accept a DELETE by now, so unchanged files show that the refused deletion
    // was dropped and not sent again.
    EXPECT_EQ(mServer->cardFiles(User, Book), files);

    // Once the server takes the deletion, the card is gone from both.
    engine.named("Jude")->remove();
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    EXPECT_TRUE(mServer->cardFiles(User, Book).empty());
    EXPECT_TRUE(engine.book->getFriends().empty());
}

// Whether the paused server, once it answers again, refuses the deletions or takes them.
class CardDavPausedServerTest : public CardDavTest, public ::testing::WithParamInterface<bool> {};

// Two deletions are requested, each with its own synchronisation, while the server does not
// answer. Both contacts must stay in the list until it does; then both leave or both stay,
// depending on the parameter.
TEST_P(CardDavPausedServerTest, deletionsWaitingForTheServerKeepTheirContactsUntilItAnswers) {
    const bool refuses = GetParam();
    Engine engine(bookUrl(), Password);
    engine.add("Kira", "sip:kira@quilbex7.test");
    engine.add("Liam", "sip:liam@quilbex7.test");
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    const auto files = mServer->cardFiles(User, Book);
    ASSERT_EQ(files.size(), 2u);
    const auto kira = engine.named("Kira");
    const auto liam = engine.named("Liam");

    mServer->setReadOnly(refuses);
    mServer->setPaused(true);
    // Engine::sync() waits for one run to end, which cannot happen while the server is paused, so
    // the test attaches a listener of its own for both runs.
    auto listener = std::make_shared<SyncListener>();
    engine.book->addListener(listener);
    // The second deletion comes while the first one's synchronisation waits.
    kira->remove();
    engine.book->synchronizeFriendsFromServer();
    liam->remove();
    engine.book->synchronizeFriendsFromServer();
    // Gives the engine a second of iteration in which it could drop the contacts too early; the
    // checks below show it did not.
    iterateFor(engine.core, std::chrono::seconds(1));
    for (const auto &contact : {kira, liam}) {
        EXPECT_EQ(contact->getFriendList(), engine.book) << contact->getName();
        EXPECT_EQ(engine.named(contact->getName()), contact);
    }
    EXPECT_TRUE(listener->deleted.empty());

    mServer->setPaused(false);
    // Counts ended runs, since the latest status alone cannot tell one end from two.
    const auto ends = [&] {
        return std::count_if(listener->statuses.begin(), listener->statuses.end(),
                             [](auto status) { return status != FriendList::SyncStatus::Started; });
    };
    ASSERT_TRUE(iterateUntil(
        engine.core, [&] { return ends() == 2; }, std::chrono::seconds(30)));
    if (refuses) {
        EXPECT_NE(listener->failure.find("DELETE with HTTP 403"), std::string::npos) << listener->failure;
        EXPECT_EQ(mServer->cardFiles(User, Book), files);
        EXPECT_TRUE(listener->deleted.empty());
        for (const auto &contact : {kira, liam})
            EXPECT_EQ(contact->getFriendList(), engine.book) << contact->getName();
    } else {
        EXPECT_TRUE(mServer->cardFiles(User, Book).empty());
        // Both deletions are in flight together, so either may be taken first.
        auto deleted = listener->deleted;
        // Sorting both vectors by pointer makes the comparison independent of arrival order, while
        // a missing or doubled notification still fails it.
        std::sort(deleted.begin(), deleted.end());
        auto both = std::vector<std::shared_ptr<Friend>>{kira, liam};
        std::sort(both.begin(), both.end());
        EXPECT_EQ(deleted, both);
        for (const auto &contact : {kira, liam})
            EXPECT_EQ(contact->getFriendList(), nullptr) << contact->getName();
    }

    // What the list holds is what a restart finds.
    engine.book->removeListener(listener);
    engine.core.reset();
    Factory::get()->setDataDir(engine.folder.path());
    engine.core = makeCore(engine.folder);
    engine.openBook(bookUrl());
    Factory::get()->setDataDir({});
    EXPECT_EQ(engine.book->getFriends().size(), refuses ? 2u : 0u);
    // In the refusing case the server is still read-only, so a successful sync also shows that no
    // deletion is waiting to be sent again.
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    EXPECT_EQ(engine.book->getFriends().size(), refuses ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ServerAnswers, CardDavPausedServerTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "refusing" : "taking"; });

TEST_F(CardDavTest, wrongCredentialsFailWithAMessage) {
    Engine engine(bookUrl(), "not-the-password");
    engine.add("Gina", "sip:gina@quilbex7.test");
    EXPECT_EQ(engine.sync(), FriendList::SyncStatus::Failure);
    EXPECT_NE(engine.listener->failure.find("user name or password"), std::string::npos) << engine.listener->failure;
    // The failed login must also leave the server without Gina's card.
    EXPECT_TRUE(mServer->cardFiles(User, Book).empty());
}

TEST_F(CardDavTest, changesMadeWhileTheServerIsDownArePushedLater) {
    Engine engine(bookUrl(), Password);
    engine.add("Hank", "sip:hank@quilbex7.test");
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    // The book's stored URL contains the port, so the later server has to listen on the same one.
    const auto port = mServer->port();
    // The replacement server is constructed before the old object is destroyed, so the port has to
    // be released here.
    mServer->stop();

    engine.add("Ivy", "sip:ivy@quilbex7.test");
    engine.named("Hank")->remove();
    EXPECT_EQ(engine.sync(), FriendList::SyncStatus::Failure);
    EXPECT_NE(engine.listener->failure.find("cannot be reached"), std::string::npos) << engine.listener->failure;
    // The deletion waits with its contact in the list.
    EXPECT_NE(engine.named("Hank"), nullptr);

    // The waiting changes survive a restart too.
    engine.core.reset();
    Factory::get()->setDataDir(engine.folder.path());
    engine.core = makeCore(engine.folder);
    engine.openBook(bookUrl());
    Factory::get()->setDataDir({});
    // Found before any sync: the contact whose deletion is still waiting was stored along with the
    // list.
    EXPECT_NE(engine.named("Hank"), nullptr);

    // The same storage and port, a new server process.
    mServer = std::make_unique<testpeers::Radicale>(testpeers::Radicale::Options{
        .users = {{User, Password, {}}}, .runDirectory = std::filesystem::path(mServerFolder.path()), .port = port});
    // One sync delivers both waiting changes, which leaves Ivy's card as the single file and takes
    // Hank out of the list.
    ASSERT_EQ(engine.sync(), FriendList::SyncStatus::Successful) << engine.listener->failure;
    const auto files = mServer->cardFiles(User, Book);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(mServer->request("GET", bookPath() + files.front(), User).body.find("FN:Ivy"), std::string::npos);
    EXPECT_EQ(engine.named("Hank"), nullptr);
}

TEST(DavXmlTest, readsMultistatusAndEscapesText) {
    const auto resources = carddav::parseMultistatus(R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
  <response><href>/ann/contacts/</href>
    <propstat><prop><resourcetype><collection/><C:addressbook/></resourcetype></prop>
      <status>HTTP/1.1 200 OK</status></propstat></response>
  <response><href>/ann/contacts/a.vcf</href>
    <propstat><prop><getetag>"e1"</getetag><C:address-data>BEGIN:VCARD&#13;
END:VCARD</C:address-data></prop><status>HTTP/1.1 200 OK</status></propstat>
    <propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>
</multistatus>)");
    // The second response has two propstat blocks; the 404 one must not disturb the tag and card
    // from the 200 one.
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_TRUE(resources[0].isAddressBook);
    // The quotes belong to the entity tag and are kept.
    EXPECT_EQ(resources[1].etag, "\"e1\"");
    // XML parsing turns a literal line end into a bare LF, so the CR survives because it is
    // written as &#13;.
    EXPECT_EQ(resources[1].addressData, "BEGIN:VCARD\r\nEND:VCARD");
    EXPECT_TRUE(
        carddav::parseMultistatus("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>").empty());
    EXPECT_EQ(text::xmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    // File names may contain &, so hrefs have to be escaped when the request body is built.
    EXPECT_EQ(carddav::multigetBody({"/a&b.vcf"}).find("<d:href>/a&amp;b.vcf</d:href>") != std::string::npos, true);
}

} // namespace
