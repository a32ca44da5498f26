/*
 * Feeds the vCard codec cards in the shapes other programs write and checks what it reads, what it
 * writes as version 4.0 and whether the two agree. One table holds the cases: a text, the fields
 * it must yield, lines the written card must hold and texts it must not. Two parameterised tests
 * run over it, one against those expectations and one as a round trip of read, write and read. The
 * last test writes the cards to one file for a separate Python reader, whose output must equal the
 * codec's own view, so both have to print the same format.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <testpeers/process.hh>

#include "core/core_test_support.hh"
#include "friends/vcard_codec.hh"

using namespace parlovox;
using namespace parlovox::friends;

namespace {

// Cards as other programs write them, and what must come of them.
struct ShapeCase {
    std::string name{};
    std::string text{};
    // Taken from FN. Without one it is put together from N: Müller;Jürgen gives Jürgen Müller. A
    // field left out of a case is still checked, and expected to be empty.
    std::string fullName{};
    // The first component of the first ORG: Acme GmbH;Research;Acoustics gives Acme GmbH.
    std::string organization{};
    // Number and label. The label comes from the types without VOICE and PREF, so home,voice gives
    // home and WORK,FAX stays; an X-ABLabel in the same group comes first, without its _$!< >!$_
    // wrapping.
    std::vector<std::pair<std::string, std::string>> phones{};
    // The first PHOTO, as a link or as a data URI; inline data of versions 2.1 and 3.0 is turned
    // into a data URI.
    std::string photo{};
    // Lines the written card must hold, unfolded, and texts it must not.
    std::vector<std::string> written{};
    // Searched for in the raw text, so CLASS with a line break before it stands for a property at
    // the start of a line and does not object to X-CLASS.
    std::vector<std::string> absent{};
    // Lines the reader drops while it keeps the rest of the card. A case that leaves this at 0
    // allows none.
    std::size_t skippedLines = 0;
};

// The body's lines must each end in CRLF, because END:VCARD follows it directly.
std::string card(const std::string &version, const std::string &body) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

// Undoes line folding: a line that starts with a space is joined to the one before, less that
// space, so NOTE:ab followed by a space and cd gives NOTE:abcd. The first line must not start with
// a space, as it has none to join.
std::vector<std::string> unfolded(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] == ' ')
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
        // Steps over the CRLF. After a last line that ends in one, start equals the size, so no
        // empty line is added.
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

const std::string Jpeg = "/9j/4AAQSkZJRgABAQ==";
// The case inlinePhotoWhoseTypeIsNoFormat declares this data as WORK and expects image/png, so the
// format has to come from the data when TYPE does not name one.
const std::string Png = "iVBORw0KGgo=";

// Bytes that are no UTF-8 depend on the version: a 3.0 card is then read as Latin-1, a 4.0 card
// loses the line. A LABEL joins the ADR of its type as a parameter, where ^n stands for the line
// break, and becomes X-LABEL when no ADR fits. The literal with \xE4 is cut before ckerei because
// a hex escape takes every hex digit that follows, and c is one.
const ShapeCase Shapes[] = {
    {.name = "nameWithAllFiveParts",
     .text = card("4.0", "FN:Dr. Anna Maria Schmidt Jr.\r\nN:Schmidt;Anna;Maria,Luise;Dr.;Jr.\r\n"),
     .fullName = "Dr. Anna Maria Schmidt Jr.",
     .written = {"N:Schmidt;Anna;Maria,Luise;Dr.;Jr."}},
    {.name = "organisationWithUnits",
     .text = card("4.0", "FN:Anna\r\nORG:Acme GmbH;Research;Acoustics\r\n"),
     .fullName = "Anna",
     .organization = "Acme GmbH",
     .written = {"ORG:Acme GmbH;Research;Acoustics"},
     .absent = {"\\;"}},
    {.name = "severalTypes",
     .text = card("4.0", "FN:Anna\r\nTEL;TYPE=WORK,FAX:+49 30 1\r\nTEL;TYPE=\"home,voice\";PREF=1:+49 30 2\r\n"),
     .fullName = "Anna",
     .phones = {{"+49 30 1", "WORK,FAX"}, {"+49 30 2", "home"}},
     .written = {"TEL;TYPE=WORK,FAX:+49 30 1", "TEL;TYPE=home,voice;PREF=1:+49 30 2"},
     .absent = {"\"WORK,FAX\""}},
    {.name = "groupedLabels",
     .text = card("3.0", "FN:Anna\r\nitem1.TEL;type=CELL:+49 171 1\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
                         "item2.TEL:+49 30 3\r\nitem2.X-ABLabel:Dienst\r\n"),
     .fullName = "Anna",
     .phones = {{"+49 171 1", "Mobile"}, {"+49 30 3", "Dienst"}},
     .written = {"item1.TEL;type=CELL:+49 171 1", "item1.X-ABLabel:_$!<Mobile>!$_", "item2.TEL:+49 30 3",
                 "item2.X-ABLabel:Dienst"}},
    {.name = "inlinePhotoOf30",
     .text = card("3.0", "FN:Anna\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + Jpeg + "\r\n"),
     .fullName = "Anna",
     .photo = "data:image/jpeg;base64," + Jpeg,
     .written = {"PHOTO:data:image/jpeg;base64," + Jpeg},
     .absent = {"ENCODING", "TYPE=JPEG"}},
    {.name = "inlinePhotoOf21WithBareParameters",
     .text = card("2.1", "FN:Anna\r\nPHOTO;JPEG;BASE64:\r\n " + Jpeg + "\r\n\r\n"),
     .fullName = "Anna",
     .photo = "data:image/jpeg;base64," + Jpeg,
     .written = {"PHOTO:data:image/jpeg;base64," + Jpeg},
     .absent = {"BASE64:", "JPEG;"}},
    {.name = "photoDataUriOf40",
     .text = card("4.0", "FN:Anna\r\nPHOTO:data:image/jpeg;base64," + Jpeg + "\r\n"),
     .fullName = "Anna",
     .photo = "data:image/jpeg;base64," + Jpeg,
     .written = {"PHOTO:data:image/jpeg;base64," + Jpeg},
     .absent = {"\\;"}},
    {.name = "inlinePhotoWhoseTypeIsNoFormat",
     .text = card("3.0", "FN:Anna\r\nPHOTO;TYPE=WORK;ENCODING=b:" + Png + "\r\n"),
     .fullName = "Anna",
     .photo = "data:image/png;base64," + Png,
     .written = {"PHOTO:data:image/png;base64," + Png},
     .absent = {"image/work", "WORK"}},
    {.name = "uriWithEscapedColonAndComma",
     .text = card("3.0", "FN:Anna\r\nURL:http\\://anna.test/a\\,b\r\n"),
     .fullName = "Anna",
     .written = {"URL:http://anna.test/a,b"},
     .absent = {"\\:", "\\,"}},
    {.name = "propertiesThatVersion4HasNot",
     .text = card("3.0", "FN:Anna\r\nN:Schmidt;Anna;;;\r\nADR;TYPE=WORK:;;Hauptstr. 1;Berlin;;10115;\r\n"
                         "LABEL;TYPE=WORK:Hauptstr. 1\\nBerlin\r\nCLASS:PUBLIC\r\nSORT-STRING:Schmidt\r\n"
                         "MAILER:Mail 2.0\r\nNAME:Anna's card\r\nPROFILE:VCARD\r\n"
                         "AGENT;VALUE=uri:mailto:assistant@anna.test\r\nLABEL;TYPE=HOME:Elsewhere 2\r\n"),
     .fullName = "Anna",
     .written = {"N;SORT-AS=Schmidt:Schmidt;Anna;;;",
                 "ADR;TYPE=WORK;LABEL=\"Hauptstr. 1^nBerlin\":;;Hauptstr. 1;Berlin;;10115;",
                 "X-LABEL;TYPE=HOME:Elsewhere 2", "X-CLASS:PUBLIC", "X-MAILER:Mail 2.0",
                 "RELATED;TYPE=agent:mailto:assistant@anna.test"},
     .absent = {"\nLABEL", "\nCLASS", "SORT-STRING", "\nMAILER", "NAME:", "PROFILE", "AGENT"}},
    {.name = "addressLabelOfSeveralLines",
     .text = card("4.0", "FN:Anna\r\nADR;LABEL=\"Hauptstr. 1\\nBerlin\";TYPE=work:;;Hauptstr. 1;Berlin;;;\r\n"),
     .fullName = "Anna",
     .written = {"ADR;LABEL=\"Hauptstr. 1^nBerlin\";TYPE=work:;;Hauptstr. 1;Berlin;;;"},
     .absent = {"\\n"}},
    {.name = "photoUriOf30",
     .text = card("3.0", "FN:Anna\r\nPHOTO;VALUE=uri;TYPE=PNG:https://pics.test/a.png\r\n"),
     .fullName = "Anna",
     .photo = "https://pics.test/a.png",
     .written = {"PHOTO;MEDIATYPE=image/png:https://pics.test/a.png"}},
    {.name = "quotedPrintableAndCharsetOf21",
     .text = card("2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen\r\n"
                         "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Stra=DFe 1=0D=0A2. Stock, links\r\n"
                         "TEL;WORK;VOICE;PREF:0301\r\nEMAIL;INTERNET:j@mail.test\r\n"),
     .fullName = "Jürgen Müller",
     .phones = {{"0301", "WORK"}},
     .written = {"N:Müller;Jürgen", "NOTE:Straße 1\\n2. Stock\\, links", "TEL;TYPE=WORK,VOICE;PREF=1:0301",
                 "EMAIL;TYPE=INTERNET:j@mail.test"},
     .absent = {"QUOTED-PRINTABLE", "CHARSET", "=C3"}},
    {.name = "severalOrganisationsTitlesPhotosAndNames",
     .text =
         card("4.0", "FN:Anna\r\nN:Schmidt;Anna;;;\r\nN:Schmitt;Anne;;;\r\nORG:Acme\r\nORG:Choir\r\n"
                     "TITLE:Lead\r\nTITLE:Alto\r\nPHOTO:https://pics.test/1.png\r\nPHOTO:https://pics.test/2.png\r\n"),
     .fullName = "Anna",
     .organization = "Acme",
     .photo = "https://pics.test/1.png",
     .written = {"N:Schmidt;Anna;;;", "N:Schmitt;Anne;;;", "ORG:Acme", "ORG:Choir", "TITLE:Lead", "TITLE:Alto",
                 "PHOTO:https://pics.test/1.png", "PHOTO:https://pics.test/2.png"}},
    {.name = "unknownPropertiesWithTheirGroups",
     .text = card("4.0", "FN:Anna\r\nitem3.URL:https://anna.test\r\nitem3.X-ABLabel:blog\r\n"
                         "X-ANOTHER-CLIENT;X-KIND=a,b:value\\, kept\r\n"),
     .fullName = "Anna",
     .written = {"item3.URL:https://anna.test", "item3.X-ABLabel:blog", "X-ANOTHER-CLIENT;X-KIND=a,b:value\\, kept"}},
    {.name = "propertyNamesWithSlashOrUnderscore",
     .text = card("3.0", "FN:Anna\r\nX-EVOLUTION-FILE_AS:Schmidt\\, Anna\r\nX-MS-OL/DESIGN:x\r\nTEL:1\r\n"),
     .fullName = "Anna",
     .phones = {{"1", ""}},
     .absent = {"FILE_AS", "OL/DESIGN"},
     .skippedLines = 2},
    {.name = "lineWithoutColon",
     .text = card("4.0", "FN:Anna\r\nthis line has no colon\r\nTEL:1\r\n"),
     .fullName = "Anna",
     .phones = {{"1", ""}},
     .skippedLines = 1},
    {.name = "whiteSpaceAfterTheEnd", .text = card("4.0", "FN:Anna\r\n") + "   \r\n\t\r\n", .fullName = "Anna"},
    {.name = "byteOrderMark", .text = "\xEF\xBB\xBF" + card("4.0", "FN:Anna\r\n"), .fullName = "Anna"},
    {.name = "crCrLfLineEnds",
     .text = "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Anna\r\r\nTEL;TYPE=home:1\r\r\nEND:VCARD\r\r\n",
     .fullName = "Anna",
     .phones = {{"1", "home"}},
     .absent = {"\r\r"}},
    {.name = "latin1WithoutCharset",
     .text = card("3.0", "FN:J\xFCrgen M\xFCller\r\nORG:B\xE4"
                         "ckerei\r\n"),
     .fullName = "Jürgen Müller",
     .organization = "Bäckerei",
     .written = {"FN:Jürgen Müller", "ORG:Bäckerei"}},
    {.name = "windows1252Charset",
     .text = card("2.1", "FN;CHARSET=WINDOWS-1252:Caf\xE9 \x80 \x93quoted\x94\r\n"),
     .fullName = "Café € “quoted”",
     .written = {"FN:Café € “quoted”"}},
    {.name = "notUtf8In40",
     .text = card("4.0", "FN:Anna\r\nNOTE:caf\xE9\r\n"),
     .fullName = "Anna",
     .absent = {"NOTE"},
     .skippedLines = 1},
};

// googletest finds this through the type's namespace and prints the case by name rather than by
// its bytes.
void PrintTo(const ShapeCase &shape, std::ostream *out) {
    *out << shape.name;
}

class VcardShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(VcardShapeTest, readsTheCardAndWritesItAsVcard4) {
    const auto &shape = GetParam();
    const auto read = vcard::read(shape.text);
    ASSERT_EQ(read.cards.size(), 1u) << ::testing::PrintToString(read.skippedLines);
    // Counted apart from the lines: cases that lose a line still expect 0 here.
    EXPECT_EQ(read.skipped, 0);
    EXPECT_EQ(read.skippedLines.size(), shape.skippedLines) << ::testing::PrintToString(read.skippedLines);
    const auto &card = read.cards.front();
    EXPECT_EQ(card.fullName, shape.fullName);
    EXPECT_EQ(card.organization, shape.organization);
    EXPECT_EQ(card.phones, shape.phones);
    EXPECT_EQ(card.photo, shape.photo);

    const std::string written = vcard::write(card);
    const auto lines = unfolded(written);
    // VERSION comes right after BEGIN in 4.0, and is 4.0 whatever version was read.
    EXPECT_EQ(lines[1], "VERSION:4.0");
    for (const auto &line : shape.written)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << written;
    for (const auto &text : shape.absent)
        EXPECT_EQ(written.find(text), std::string::npos) << text << "\n" << written;
}

// Read, write, read: every property and parameter read comes back, and the fields with them.
TEST_P(VcardShapeTest, whatIsReadIsWrittenSoThatItReadsBackTheSame) {
    const auto first = vcard::read(GetParam().text);
    ASSERT_EQ(first.cards.size(), 1u);
    const std::string written = vcard::write(first.cards.front());
    const auto second = vcard::read(written);
    ASSERT_EQ(second.cards.size(), 1u) << written;
    // Holds also for cases whose first reading lost lines: what was dropped then is not written.
    EXPECT_TRUE(second.skippedLines.empty()) << written;
    const auto &before = first.cards.front();
    // A copy, because the FN added by the writer may be erased from it.
    auto after = second.cards.front();
    // A card of 2.1 may have no FN, which 4.0 requires: the writer adds it.
    const auto isFn = [](const vcard::Property &property) { return property.name == "FN"; };
    if (std::none_of(before.properties.begin(), before.properties.end(), isFn)) {
        const auto added = std::find_if(after.properties.begin(), after.properties.end(), isFn);
        ASSERT_NE(added, after.properties.end()) << written;
        // The property holds the escaped text, the field the plain one, so the field is escaped
        // for the comparison.
        EXPECT_EQ(added->value, vcard::escapeText(before.fullName));
        // With the added FN gone the remaining properties stand at the same positions again, which
        // the loop below relies on.
        after.properties.erase(added);
    }
    ASSERT_EQ(after.properties.size(), before.properties.size()) << written;
    // Comparing line by line first shows which property differs; the comparison of the whole lists
    // after it says only that one does.
    for (std::size_t i = 0; i < before.properties.size(); ++i)
        EXPECT_EQ(vcard::lineOf(after.properties[i]), vcard::lineOf(before.properties[i]));
    EXPECT_TRUE(after.properties == before.properties);
    EXPECT_EQ(after.fullName, before.fullName);
    EXPECT_EQ(after.givenName, before.givenName);
    EXPECT_EQ(after.familyName, before.familyName);
    EXPECT_EQ(after.organization, before.organization);
    EXPECT_EQ(after.jobTitle, before.jobTitle);
    EXPECT_EQ(after.photo, before.photo);
    EXPECT_EQ(after.phones, before.phones);
    EXPECT_EQ(after.sipAddresses, before.sipAddresses);
    // Where the FN was erased, the writer has to add it again from fullName and in the same place
    // for the texts to agree.
    EXPECT_EQ(vcard::write(after), written);
}

INSTANTIATE_TEST_SUITE_P(OtherPrograms, VcardShapeTest, ::testing::ValuesIn(Shapes),
                         [](const auto &info) { return info.param.name; });

// What the engine read, in the independent reader's terms.
std::string engineView(const vcard::Card &card) {
    // From the field, not the property: a card without FN gets one when written, and the reader
    // then finds it.
    std::string out = "FN\t" + card.fullName + "\n";
    // Puts a tab before each part and fills up to count: Müller;Jürgen with 5 gives two parts and
    // three empty ones. Parts beyond count are kept.
    const auto tabbed = [](const std::vector<std::string> &parts, std::size_t count) {
        std::string line;
        for (std::size_t i = 0; i < std::max(count, parts.size()); ++i)
            line += "\t" + (i < parts.size() ? parts[i] : std::string());
        return line;
    };
    const auto named = [&](const char *name) {
        std::vector<const vcard::Property *> found;
        for (const auto &property : card.properties)
            if (property.name == name)
                found.push_back(&property);
        return found;
    };
    // Of several N properties just the first is listed, while ORG, ADR and PHOTO are listed in
    // full.
    if (const auto names = named("N"); !names.empty())
        out += "N" + tabbed(vcard::components(*names.front()), 5) + "\n";
    for (const auto *org : named("ORG"))
        out += "ORG" + tabbed(vcard::components(*org), 1) + "\n";
    for (const auto *adr : named("ADR"))
        out += "ADR" + tabbed(vcard::components(*adr), 7) + "\n";
    for (const auto &[number, label] : card.phones)
        out += "TEL\t" + number + "\t" + label + "\n";
    // Goes through the properties since card.photo has only the first.
    for (const auto *photo : named("PHOTO"))
        out += "PHOTO\t" + photo->value + "\n";
    return out + "END\n";
}

TEST(VcardIndependentReaderTest, anotherReaderFindsInTheWrittenCardsWhatTheEngineRead) {
    test::TempFolder folder;
    std::string written;
    std::string expected;
    // Fills a column the table leaves empty, the country of an address, and has a value for each
    // kind of line engineView prints.
    const std::string extra =
        card("3.0", "FN:Anna Schmidt\r\nN:Schmidt;Anna;Maria;Dr.;\r\nORG:Acme;Research\r\n"
                    "ADR;TYPE=work:;;Hauptstr. 1;Berlin;;10115;Germany\r\nitem1.TEL:+49 171 1\r\n"
                    "item1.X-ABLabel:Mobile\r\nTEL;TYPE=WORK,FAX:+49 30 2\r\nPHOTO;ENCODING=b;TYPE=JPEG:" +
                        Jpeg + "\r\n");
    std::vector<std::string> texts{extra};
    for (const auto &shape : Shapes)
        texts.push_back(shape.text);
    // Text and expectation grow in the same loop, so the cards stand in the same order in both,
    // and one run of the reader covers them all.
    for (const auto &text : texts)
        for (const auto &card : vcard::read(text).cards) {
            written += vcard::write(card);
            expected += engineView(card);
        }
    const auto path = std::filesystem::path(folder.path()) / "written.vcf";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before the reader opens it. Binary mode keeps each CRLF as it is.
    std::ofstream(path, std::ios::binary) << written;
    testpeers::Process reader(
        {.command = {"/usr/bin/python3", PARLOVOX_TEST_SOURCE_DIR "/friends/vcard_reader.py", path.string()},
         .logFile = std::filesystem::path(folder.path()) / "reader.log"});
    ASSERT_EQ(reader.wait(std::chrono::seconds(60)), 0) << reader.log();
    // The log is compared as a whole, so any further line in it fails the test; a change to the
    // format of engineView needs the same change in vcard_reader.py.
    EXPECT_EQ(reader.log(), expected);
}

} // namespace
