/*
 * Checks vCard reading and writing, partly through friend lists of a Core and partly by calling
 * the codec in friends::vcard directly. The parameterised round trip imports a text, compares the
 * friend with an Expected, exports it and imports the export into a second list. The codec tests
 * work on Card values instead, with malformed, overlong, repetitive and random content, and mostly
 * write a card and read it again. The storage tests close the Core halfway and open another on the
 * same folder, so the friends they then compare come from the store. phonesOf, addressesOf and
 * expectFriend reduce a Friend to plain values for the round trip and storage tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/vcard.hh>

#include "core/core_test_support.hh"
#include "friends/vcard_codec.hh"
#include "support/log_capture.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// What a reader must find in one card.
struct Expected {
    std::string fullName;
    std::string givenName;
    std::string familyName;
    std::string organization;
    std::string jobTitle;
    // Always a URI: a photo embedded as base64 in a 3.0 card is expected as a data URI, so
    // TYPE=JPEG turns into "data:image/jpeg;base64," followed by the unfolded data.
    std::string photo;
    std::vector<std::string> addresses;
    // Number first, then label, in the card's order. Several types make one label joined by
    // commas, such as "home,cell", and a TEL without a type has an empty label.
    std::vector<std::pair<std::string, std::string>> phones;
    // Last and defaulted, so that a case whose initialiser stops at the phones expects a friend
    // that is not starred.
    bool starred = false;
};

struct CardCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases' names.
    std::string name;
    std::string text;
    Expected expected;
};

// The friend hands out pointers, which would compare by identity; copying the contents into pairs
// lets EXPECT_EQ compare and print them. Order is kept, so a changed order fails too.
std::vector<std::pair<std::string, std::string>> phonesOf(const Friend &contact) {
    std::vector<std::pair<std::string, std::string>> phones;
    for (const auto &phone : contact.getPhoneNumbersWithLabel())
        phones.emplace_back(phone->getPhoneNumber(), phone->getLabel());
    return phones;
}

// Compares addresses by their URI text, for the same reason as phonesOf compares pairs.
std::vector<std::string> addressesOf(const Friend &contact) {
    std::vector<std::string> addresses;
    for (const auto &address : contact.getAddresses())
        addresses.push_back(address->asStringUriOnly());
    return addresses;
}

// The ASSERT returns from this helper only: without a vCard the remaining checks are left out, the
// failure is recorded, and the calling test goes on.
void expectFriend(const Friend &contact, const Expected &expected) {
    EXPECT_EQ(contact.getName(), expected.fullName);
    ASSERT_TRUE(contact.getVcard());
    EXPECT_EQ(contact.getVcard()->getGivenName(), expected.givenName);
    EXPECT_EQ(contact.getVcard()->getFamilyName(), expected.familyName);
    EXPECT_EQ(contact.getOrganization(), expected.organization);
    EXPECT_EQ(contact.getVcard()->getJobTitle(), expected.jobTitle);
    EXPECT_EQ(contact.getPhoto(), expected.photo);
    EXPECT_EQ(addressesOf(contact), expected.addresses);
    EXPECT_EQ(phonesOf(contact), expected.phones);
    EXPECT_EQ(contact.getStarred(), expected.starred);
}

// 22 characters of prefix, 300 of data and 2 of padding make 324, so the exported PHOTO line has
// to be folded several times.
const std::string LongPhoto = "data:image/png;base64," + std::string(300, 'A') + "==";

class VcardRoundTripTest : public ::testing::TestWithParam<CardCase> {
protected:
    void SetUp() override { mCore = makeCore(mFolder); }
    // Lets go of the Core while mFolder still exists; the folder is removed only when the fixture
    // is destroyed.
    void TearDown() override { mCore.reset(); }

    TempFolder mFolder;
    std::shared_ptr<Core> mCore;
};

// The first import shows that the reader understands the text as given; the second shows that the
// writer's output means the same. Comparing both friends with the same Expected keeps an error
// made alike in both directions from passing.
TEST_P(VcardRoundTripTest, readsTheCardAndWritesWhatAReaderReadsBackIdentically) {
    auto first = mCore->createFriendList();
    ASSERT_EQ(first->importFriendsFromVcard4Buffer(GetParam().text), 1);
    ASSERT_EQ(first->getFriends().size(), 1u);
    expectFriend(*first->getFriends().front(), GetParam().expected);

    const std::string exported = first->exportFriendsAsVcard4Buffer();
    // Walks the export line by line, with start on the first octet of a line and end on its CR.
    // Adding 2 steps over the CRLF, and the loop ends only when start reaches the size exactly, so
    // a last line without CRLF makes find return npos and fails.
    for (std::size_t start = 0; start < exported.size();) {
        const auto end = exported.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CRLF";
        // The length leaves out the CRLF and counts bytes, not characters: "é" counts as 2 and "山"
        // as 3.
        EXPECT_LE(end - start, 75u) << "folded at 75 octets: " << exported.substr(start, end - start);
        start = end + 2;
    }
    // Holds for the 2.1 and 3.0 cases too: whatever version was read, 4.0 is written.
    EXPECT_NE(exported.find("VERSION:4.0\r\n"), std::string::npos);

    // A new list, so that the friend compared next is built from the exported text and not found
    // among those imported before.
    auto second = mCore->createFriendList();
    ASSERT_EQ(second->importFriendsFromVcard4Buffer(exported), 1) << exported;
    expectFriend(*second->getFriends().front(), GetParam().expected);
    // Comparing the text also covers exported properties that Expected has no field for, such as
    // UID.
    EXPECT_EQ(second->exportFriendsAsVcard4Buffer(), exported) << "a second export is the same text";
}

// The later cases each need a rule of the reader. In longPhotoFolded the CRLF and the one blank
// after it vanish, and the second line is far longer than 75 octets yet accepted. In
// version3WithBase64Photo lines end in a bare LF, "tel:" is taken off the number, VOICE is left
// out of the label and X-SIP gains "sip:". In version21QuotedPrintable the '=' at the line's end
// joins the next line, =C3=BC is "ü", the bare CELL parameter is a type, and the missing FN is
// made from N as given name, then family name.
INSTANTIATE_TEST_SUITE_P(
    Cards, VcardRoundTripTest,
    ::testing::Values(
        CardCase{"everyField",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:1\r\nFN:Bob Builder\r\nN:Builder;Bob;;;\r\n"
                 "ORG:Builders\\, Inc.\r\nTITLE:Chief\\; builder\r\nPHOTO:https://pics.test/bob.png\r\n"
                 "IMPP:sip:bob@quilbex7.test\r\nIMPP:sip:robert@quilbex7.test\r\n"
                 "TEL;TYPE=work:+33 1 23 45 67 89\r\nTEL;TYPE=\"home,cell\":+44 20 7946 0000\r\n"
                 "TEL:555\r\nEMAIL:bob@mail.test\r\nX-PARLOVOX-STARRED:1\r\nEND:VCARD\r\n",
                 {"Bob Builder",
                  "Bob",
                  "Builder",
                  "Builders, Inc.",
                  "Chief; builder",
                  "https://pics.test/bob.png",
                  {"sip:bob@quilbex7.test", "sip:robert@quilbex7.test"},
                  {{"+33 1 23 45 67 89", "work"}, {"+44 20 7946 0000", "home,cell"}, {"555", ""}},
                  true}},
        CardCase{
            "nonAsciiNamesFolded",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zoë Ångström-Øre 山田太郎 Ñandú Ærøskøbing Œuvre Çelik Ğüneş Ωmega\r\n"
            "N:Ångström-Øre;Zoë;;;\r\nIMPP:sip:zoe@quilbex7.test\r\nEND:VCARD\r\n",
            {"Zoë Ångström-Øre 山田太郎 Ñandú Ærøskøbing Œuvre Çelik Ğüneş Ωmega",
             "Zoë",
             "Ångström-Øre",
             "",
             "",
             "",
             {"sip:zoe@quilbex7.test"},
             {}}},
        CardCase{"longPhotoFolded",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Carol\r\nPHOTO:" + LongPhoto.substr(0, 60) + "\r\n " +
                     LongPhoto.substr(60) + "\r\nEND:VCARD\r\n",
                 {"Carol", "", "", "", "", LongPhoto, {}, {}}},
        CardCase{"version3WithBase64Photo",
                 "BEGIN:VCARD\nVERSION:3.0\nFN:Dave\nN:Dave;;;;\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\n SkZJRg==\n"
                 "TEL;TYPE=WORK,VOICE:tel:+1-555-0100\nX-SIP:dave@quilbex7.test\nEND:VCARD\n",
                 {"Dave",
                  "",
                  "Dave",
                  "",
                  "",
                  "data:image/jpeg;base64,/9j/4AAQSkZJRg==",
                  {"sip:dave@quilbex7.test"},
                  {{"+1-555-0100", "WORK"}}}},
        CardCase{"version21QuotedPrintable",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n"
                 "=C3=BCrgen\r\nTEL;CELL:0612\r\nEND:VCARD\r\n",
                 {"Jürgen Müller", "Jürgen", "Müller", "", "", "", {}, {{"0612", "CELL"}}}}),
    [](const auto &info) { return info.param.name; });

// Of five cards the second has no FN, the third has an unknown version, and the fourth meets a new
// BEGIN before its END. That makes 3 skipped, and the BEGIN that cuts the fourth card short must
// still open the fifth, or "Last" would be lost.
TEST(VcardReaderTest, skipsCardsWithoutANameOrVersionAndKeepsTheOthers) {
    const std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:First\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nEMAIL:nobody@mail.test\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:9.9\r\nFN:Future\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Unfinished\r\n"
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Last\r\nEND:VCARD\r\n";
    const auto result = friends::vcard::read(text);
    ASSERT_EQ(result.cards.size(), 2u);
    EXPECT_EQ(result.cards.front().fullName, "First");
    EXPECT_EQ(result.cards.back().fullName, "Last");
    EXPECT_EQ(result.skipped, 3);
    // Refusing a whole card does not report its lines one by one.
    EXPECT_TRUE(result.skippedLines.empty());
}

// A card of lines content lines (beyond its FN), followed by a small one.
std::string cardOfLinesThenASmallOne(int lines) {
    std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Crowded\r\n";
    // Starting at 1000000 gives each number the same length and makes them all different, so the
    // number of phones read can be compared with lines without repeats playing a part.
    for (int i = 0; i < lines; ++i)
        text += "TEL:+3361" + std::to_string(1000000 + i) + "\r\n";
    return text + "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Small\r\nEND:VCARD\r\n";
}

struct CardLengthCase {
    const char *name;
    // Content lines besides VERSION and FN.
    int lines;
    // Speaks of the first, crowded card only; the small one after it is expected in either case.
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const CardLengthCase &c, std::ostream *out) {
    *out << c.name;
}

class VcardLengthTest : public ::testing::TestWithParam<CardLengthCase> {};

// No person's card holds thousands of numbers: such a card is refused whole, with a log line, and costs no more
// than reading it; the card after it is read as usual.
TEST_P(VcardLengthTest, aCardBeyondAPersonsLengthIsRefusedWithALogLine) {
    const auto &c = GetParam();
    // Has to exist before read is called, as the refusal is logged during reading.
    ScopedLogCapture capture;
    const auto result = friends::vcard::read(cardOfLinesThenASmallOne(c.lines));
    ASSERT_EQ(result.cards.size(), c.kept ? 2u : 1u);
    // When the crowded card is refused, the small one is both first and last, so this line also
    // shows that reading resumed at the right place.
    EXPECT_EQ(result.cards.back().fullName, "Small");
    EXPECT_EQ(result.skipped, c.kept ? 0 : 1);
    // Only a kept first card may be asked for its phones: otherwise front() is the small card,
    // which has none.
    if (c.kept) {
        EXPECT_EQ(result.cards.front().phones.size(), static_cast<std::size_t>(c.lines));
    }
    // Looked for in both outcomes: a card at the limit must not be reported either. The log counts
    // cards from 1.
    bool logged = false;
    for (const auto &line : capture->lines())
        logged = logged || line.message.find("Skipping vCard 1: more than 1000 lines") != std::string::npos;
    EXPECT_EQ(logged, !c.kept);
}

// VERSION and FN count towards the limit of 1000 while BEGIN and END do not: 998 + 2 = 1000 is
// kept, 999 + 2 = 1001 is refused. The case of 40000 lines would make a cost that grows with the
// square of the length show as a slow test.
INSTANTIATE_TEST_SUITE_P(Lengths, VcardLengthTest,
                         ::testing::Values(CardLengthCase{"atTheLimit", 998, true},
                                           CardLengthCase{"justBeyond", 999, false},
                                           CardLengthCase{"fortyThousandNumbers", 40000, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Numbers and addresses that are the same are kept once, the first as written, in the card's order.
TEST(VcardFriendTest, aCardsRepeatedNumbersAndAddressesAreKeptOnce) {
    std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Repeated\r\n";
    // Each round writes a new number and repeats an older one: i = 5 gives +33611005 and then
    // +33611002, which round 2 wrote first. That makes 400 TEL lines with 200 distinct numbers.
    // The addresses follow the same pattern, but the repeat has its host in capitals and port
    // 5060, so comparing the plain text would not find it.
    for (int i = 0; i < 200; ++i) {
        text += "TEL:+3361" + std::to_string(1000 + i) + "\r\nTEL:+3361" + std::to_string(1000 + i / 2) + "\r\n";
        text += "IMPP:sip:user" + std::to_string(i) + "@example.org\r\n";
        text += "IMPP:sip:user" + std::to_string(i / 2) + "@EXAMPLE.org:5060\r\n";
    }
    text += "END:VCARD\r\n";
    const auto read = friends::vcard::read(text);
    ASSERT_EQ(read.cards.size(), 1u);

    auto contact = std::make_shared<Friend>();
    // The friend belongs to no Core or list, so the result depends on applyToFriend and Friend
    // alone.
    friends::vcard::applyToFriend(read.cards.front(), *contact);
    const auto numbers = contact->getPhoneNumbers();
    ASSERT_EQ(numbers.size(), 200u);
    EXPECT_EQ(numbers.front(), "+33611000");
    EXPECT_EQ(numbers.back(), "+33611199");
    const auto addresses = contact->getAddresses();
    ASSERT_EQ(addresses.size(), 200u);
    // The spelling without a port shows that the first form was kept and not replaced by the later
    // one.
    EXPECT_EQ(addresses.front()->asStringUriOnly(), "sip:user0@example.org");
    EXPECT_EQ(addresses.back()->asStringUriOnly(), "sip:user199@example.org");

    const auto card = friends::vcard::fromFriend(*contact);
    ASSERT_EQ(card.sipAddresses.size(), 200u);
    // Round 0 writes user0 twice, so user1 stands at index 1 only if the repeat took no place of
    // its own.
    EXPECT_EQ(card.sipAddresses[1], "sip:user1@example.org");
    EXPECT_EQ(card.phones.size(), 200u);
}

TEST(VcardWriterTest, escapesTextAndNeverCutsACharacterWhenFolding) {
    // In plain characters, a comma, a semicolon and a backslash each get a backslash in front, and
    // the newline turns into a backslash and the letter n.
    EXPECT_EQ(friends::vcard::escapeText("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
    // "FN:" and 71 x fill 74 octets. "é" takes two in UTF-8 and would end at 76, so the fold has
    // to come one octet early, before it.
    const std::string line = "FN:" + std::string(71, 'x') + "é" + std::string(80, 'y');
    const std::string folded = friends::vcard::fold(line);
    // 74 octets of text and the CRLF make the 76 characters compared. The next line starts at
    // offset 76 with the blank that marks a continuation, then both bytes of "é".
    EXPECT_EQ(folded.substr(0, 76), "FN:" + std::string(71, 'x') + "\r\n") << "é does not fit in 75 octets";
    EXPECT_EQ(folded.substr(76, 3), " é");
}

TEST(VcardWriterTest, noValueCanEndItsLineOrItsCard) {
    // Written unescaped, this would close the card it stands in and open a second, complete one
    // named Mallory.
    const std::string injected = "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Mallory";
    friends::vcard::Card card;
    card.fullName = "Alice" + injected;
    card.sipAddresses = {"sip:alice@quilbex7.test;transport=tcp", "sip:a@quilbex7.test" + injected};
    card.photo = "https://pics.test/a.png" + injected;
    card.phones = {{"+331" + injected, "work" + injected}};
    card.properties = {{"", "NOTE", {}, "kept" + injected}};
    const std::string text = friends::vcard::write(card);
    // A URI keeps its parameters as peers read them.
    EXPECT_NE(text.find("\r\nIMPP:sip:alice@quilbex7.test;transport=tcp\r\n"), std::string::npos) << text;
    // Two copies in a row: a value that broke out of its card would change the count of cards or
    // of skipped ones, and the second copy shows that the first ended where it should.
    const auto read = friends::vcard::read(text + text);
    ASSERT_EQ(read.cards.size(), 2u) << text;
    EXPECT_EQ(read.skipped, 0);
    const auto &back = read.cards.front();
    // Each CRLF comes back as one newline, because only the line feed can be expressed by an
    // escape. The words of the syntax survive as ordinary text.
    EXPECT_EQ(back.fullName, "Alice\nEND:VCARD\nBEGIN:VCARD\nVERSION:4.0\nFN:Mallory");
    ASSERT_EQ(back.sipAddresses.size(), 2u);
    EXPECT_EQ(back.sipAddresses[0], card.sipAddresses[0]);
    EXPECT_EQ(back.sipAddresses[1], "sip:a@quilbex7.test\nEND:VCARD\nBEGIN:VCARD\nVERSION:4.0\nFN:Mallory");
    EXPECT_EQ(back.photo, "https://pics.test/a.png\nEND:VCARD\nBEGIN:VCARD\nVERSION:4.0\nFN:Mallory");
    ASSERT_EQ(back.phones.size(), 1u);
    EXPECT_EQ(back.phones[0].second, "work\nEND:VCARD\nBEGIN:VCARD\nVERSION:4.0\nFN:Mallory");
    ASSERT_FALSE(back.properties.empty());
    // A kept property is not escaped like the known fields: CR and LF each turn into a blank,
    // hence two blanks at every former line break.
    EXPECT_EQ(friends::vcard::lineOf(back.properties.front()),
              "NOTE:kept  END:VCARD  BEGIN:VCARD  VERSION:4.0  FN:Mallory");
}

// Cards whose writing once read back otherwise (found by fuzz/vcard_fuzzer.cc): a fold right after a '=' of a
// quoted-printable line, types with empty pieces or commas, a line break left in a kept line, a value ending in '='
// on a line that only seems to be quoted-printable, bytes of 2.1 parameters that are no UTF-8, a value whose fold
// is all blanks, a name of one component.
TEST(VcardRoundTripProperty, aCardReadIsWrittenSoThatItReadsBackTheSame) {
    const std::string start = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\n";
    // In the first case "NOTE;ENCODING=QUOTED-PRINTABLE:" has 31 octets, so with 43 a the '=' of
    // "=3D" is the 75th. Folded there, the line would end in '=' and look like a soft line break.
    // When adding bytes such as \xFF or \xE9, mind that a hex escape runs on over every hex digit
    // after it; here P and ':' end it.
    const std::string cases[] = {
        start + "NOTE;ENCODING=QUOTED-PRINTABLE:" + std::string(43, 'a') + "=3Dz\r\nEND:VCARD\r\n",
        start + "TEL;;HOME,;,WORK;;:0612\r\nEND:VCARD\r\n",
        start + "END:VCARD\r\r\nNOTE:after\r\nEND:VCARD\r\n",
        start + "item1.TEL;TYPE=work:1\r\nEND:VCARD\r\n",
        start + "NOTE;ENCODING=x-QUOTED-PRINTABLE:ends in=\r\nEND:VCARD\r\n",
        start + "NOTE;X-WHY=\"a;QUOTED-PRINTABLE\":ends in=\r\nEND:VCARD\r\n",
        start + "PHOTO;ENCODING=BASE64;TYPE=J\xFFPEG:/9j/4AAQ\r\nEND:VCARD\r\n",
        start + "X-WHO;X-WHY=caf\xE9:x\r\nEND:VCARD\r\n",
        start + "X-SIP:dave@quilbex7.test" + std::string(80, ' ') + "\r\nEND:VCARD\r\n",
        start + "N:Builder\r\nEND:VCARD\r\n",
    };
    for (const auto &text : cases) {
        const auto read = friends::vcard::read(text);
        ASSERT_EQ(read.cards.size(), 1u) << text;
        const std::string written = friends::vcard::write(read.cards.front());
        const auto again = friends::vcard::read(written);
        ASSERT_EQ(again.cards.size(), 1u) << written;
        EXPECT_EQ(again.skipped, 0) << written;
        // Compares written text with written text, not with the input: the first writing may tidy
        // a card up, but from then on nothing may change.
        EXPECT_EQ(friends::vcard::write(again.cards.front()), written);
    }
}

// Values a reader must get back exactly: separators, escapes, colons, newlines (a vCard has no escape for a carriage
// return, so none is drawn), words of the syntax and characters of 1 to 4 bytes, in random order and length.
class RandomValues {
public:
    // Draws 0 to longest pieces, so longest counts pieces and not bytes: one piece may be the
    // whole of "END:VCARD". Empty results occur and are wanted. "=" is listed twice and so comes
    // up twice as often.
    std::string text(std::size_t longest) {
        static const char *const pieces[] = {"a",  "Z",  "7",   " ",         "\t",          ",",     ";",  ":",
                                             "\\", "\n", "\\n", "=",         "^",           "^n",    "\"", "'",
                                             "é",  "漢", "🎉",   "END:VCARD", "BEGIN:VCARD", "TYPE=", "="};
        std::string out;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(mRandom);
        for (std::size_t i = 0; i < length; ++i)
            out += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(mRandom)];
        return out;
    }
    // A label without commas: a comma separates the types a label is made of.
    std::string label() {
        std::string out = text(6);
        std::erase(out, ',');
        return out;
    }
    bool coin() { return std::uniform_int_distribution<int>(0, 1)(mRandom) == 1; }

private:
    // The fixed seed gives the same values on every run of a build, so a failure can be repeated.
    // Adding a piece or another draw shifts all values drawn after it.
    std::mt19937 mRandom{20261219};
};

TEST(VcardRoundTripProperty, everyValueWrittenIsReadBackUnchanged) {
    RandomValues random;
    std::vector<friends::vcard::Card> cards(300);
    std::string text;
    for (auto &card : cards) {
        // The leading "n" keeps the name from being empty, since the reader skips a card without a
        // name.
        card.fullName = "n" + random.text(40);
        card.givenName = random.text(8);
        card.familyName = random.text(8);
        card.organization = random.text(8);
        card.jobTitle = random.text(8);
        card.uid = random.text(8);
        card.photo = random.coin() ? "https://pics.test/" + random.text(8) : std::string();
        // Two or none, so that both an absent property and a repeated one, whose order matters,
        // are covered. The phones below do the same.
        for (int i = random.coin() ? 2 : 0; i > 0; --i)
            card.sipAddresses.push_back("sip:" + random.text(8) + "@quilbex7.test;" + random.text(4));
        for (int i = random.coin() ? 2 : 0; i > 0; --i)
            card.phones.emplace_back("+" + random.text(6), random.label());
        card.starred = random.coin();
        // All cards go into one text, so a value that damages the end of its card also upsets its
        // neighbours and the counts checked after reading.
        text += friends::vcard::write(card);
    }
    const auto read = friends::vcard::read(text);
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.cards.size(), cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto &wrote = cards[i];
        const auto &back = read.cards[i];
        // Adds the written card to the message of any failing comparison in this round.
        SCOPED_TRACE(friends::vcard::write(wrote));
        EXPECT_EQ(back.fullName, wrote.fullName);
        EXPECT_EQ(back.givenName, wrote.givenName);
        EXPECT_EQ(back.familyName, wrote.familyName);
        EXPECT_EQ(back.organization, wrote.organization);
        EXPECT_EQ(back.jobTitle, wrote.jobTitle);
        EXPECT_EQ(back.uid, wrote.uid);
        EXPECT_EQ(back.photo, wrote.photo);
        EXPECT_EQ(back.sipAddresses, wrote.sipAddresses);
        EXPECT_EQ(back.phones, wrote.phones);
        EXPECT_EQ(back.starred, wrote.starred);
    }
}

// The data directory is a setting of the one Factory of the process. It is set before the first
// Core is made and cleared after the last one is gone, so that no later test works with a folder
// that has been removed.
class VcardStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Factory::get()->setDataDir(mFolder.path());
        mCore = makeCore(mFolder);
    }
    void TearDown() override {
        mCore.reset();
        Factory::get()->setDataDir({});
    }

    TempFolder mFolder;
    std::shared_ptr<Core> mCore;
};

TEST_F(VcardStorageTest, everyFieldOfAFriendSurvivesARestart) {
    auto list = mCore->createFriendList();
    // The name is the handle by which the list is found again after the restart, when the pointer
    // held here belongs to the closed Core.
    list->setDisplayName("app_friends");
    mCore->addFriendList(list);
    auto bob = mCore->createFriend();
    bob->edit();
    auto card = bob->createVcard("Bob Builder");
    card->setGivenName("Bob");
    card->setFamilyName("Builder");
    card->setJobTitle("Chief");
    bob->setOrganization("Builders");
    bob->setPhoto("image://avatar/bob.png");
    bob->setAddress(Factory::get()->createAddress("sip:bob@quilbex7.test"));
    bob->addPhoneNumberWithLabel(std::make_shared<FriendPhoneNumber>("+33 1 23", "work"));
    bob->addPhoneNumber("555");
    bob->setStarred(true);
    list->addFriend(bob);
    bob->done();
    // Read once the friend is in the list and the edit is done, to be compared with the UID found
    // after the restart.
    const std::string uid = card->getUid();
    EXPECT_FALSE(uid.empty()) << "a stored card gets a UID";
    EXPECT_EQ(bob->getCore(), mCore);

    // The old Core is released before the new one is made; assigning directly would for a moment
    // have two Cores open on the same folder.
    mCore.reset();
    mCore = makeCore(mFolder);

    auto found = mCore->findFriend(Factory::get()->createAddress("sip:bob@quilbex7.test"));
    ASSERT_TRUE(found);
    expectFriend(*found, {"Bob Builder",
                          "Bob",
                          "Builder",
                          "Builders",
                          "Chief",
                          "image://avatar/bob.png",
                          {"sip:bob@quilbex7.test"},
                          {{"+33 1 23", "work"}, {"555", ""}},
                          true});
    EXPECT_EQ(found->getVcard()->getUid(), uid);
    // Compares pointers: looking up by address in the Core and by number in the list must lead to
    // the same Friend object, not to two copies.
    EXPECT_EQ(mCore->getFriendListByName("app_friends")->findFriendByPhoneNumber("555"), found);

    found->remove();
    // Removal detaches the friend from its list at once; the further restart then checks the
    // stored side.
    EXPECT_FALSE(found->getFriendList());
    mCore.reset();
    mCore = makeCore(mFolder);
    EXPECT_TRUE(mCore->getFriendListByName("app_friends")->getFriends().empty()) << "removal reached the store";
}

TEST_F(VcardStorageTest, importsAFileAndUpdatesCardsItAlreadyHolds) {
    auto list = mCore->createFriendList();
    list->setDisplayName("app_friends");
    mCore->addFriendList(list);
    const auto path = std::filesystem::path(mFolder.path()) / "contacts.vcf";
    {
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // in the file before it is imported.
        std::ofstream(path) << "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-1\r\nFN:Ann\r\nEND:VCARD\r\n"
                               "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-2\r\nFN:Ben\r\nEND:VCARD\r\n";
    }
    EXPECT_EQ(list->importFriendsFromVcard4File(path.string()), 2);
    { std::ofstream(path) << "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-1\r\nFN:Ann Again\r\nEND:VCARD\r\n"; }
    // Returns 1 although u-1 is already in the list: an updated card counts as imported. A file
    // that cannot be opened gives -1, which differs from a file without cards.
    EXPECT_EQ(list->importFriendsFromVcard4File(path.string()), 1);
    EXPECT_EQ(list->importFriendsFromVcard4File((std::filesystem::path(mFolder.path()) / "missing.vcf").string()), -1);

    mCore.reset();
    mCore = makeCore(mFolder);
    const auto friends = mCore->getFriendListByName("app_friends")->getFriends();
    // u-1 was updated in place, so there are two friends and not three. Ann keeps the first
    // position, and Ben stays although the second file does not mention him.
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends.front()->getName(), "Ann Again");
    EXPECT_EQ(friends.back()->getName(), "Ben");
}

} // namespace
