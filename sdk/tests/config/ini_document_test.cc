/*
 * Checks the INI text format in memory, with no files involved: parse() turns text into a document
 * or an error with a line number, and serialize() turns a document back into text. The tests tie
 * the two together: what set() stores must survive being written and read, and text that was
 * written once must come out identical when written again. Lookup, order and removal are checked
 * on the document itself. Two helpers unpack the results so that a failure is reported instead of
 * crashing the test.
 */
#include <gtest/gtest.h>

#include <variant>

#include "config/ini_document.hh"

using parlovox::config::IniDocument;
using parlovox::config::isValidUtf8;

namespace {

// parse() returns either a document or a ParseError. On an error this records a failure with its
// line and reason and returns an empty document, so the caller runs on and its checks fail too.
// ADD_FAILURE is used because the fatal ASSERT macros need a function that returns void.
IniDocument parseOrFail(std::string_view text) {
    auto result = IniDocument::parse(text);
    if (const auto *error = std::get_if<IniDocument::ParseError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<IniDocument>(std::move(result));
}

// find() returns null for an absent entry. The marker text keeps that apart from an entry whose
// value is empty.
std::string value(const IniDocument &document, std::string_view section, std::string_view key) {
    const std::string *found = document.find(section, key);
    return found ? *found : "<missing>";
}

} // namespace

TEST(IniDocument, readsSectionsEntriesAndCommentsInFileOrder) {
    // The input mixes a byte order mark, CRLF and LF line ends, padding around an entry, a line
    // with just a tab, and a last line without a newline. The first section appears twice, and its
    // parts are merged.
    const IniDocument document = parseOrFail("\xEF\xBB\xBF# leading comment\r\n"
                                             "\r\n"
                                             "[sip:bob@example.org;transport=tls]\r\n"
                                             "  secure_chat_enabled/readonly = 1  \r\n"
                                             "; a comment\n"
                                             "empty=\n"
                                             "\t\n"
                                             "[proxy_0]\n"
                                             "reg_proxy=<sip:example.org;transport=tcp>\n"
                                             "[sip:bob@example.org;transport=tls]\n"
                                             "later=yes\n"
                                             "empty=overridden");

    EXPECT_EQ(document.sectionNames(), (std::vector<std::string>{"sip:bob@example.org;transport=tls", "proxy_0"}));
    EXPECT_EQ(value(document, "sip:bob@example.org;transport=tls", "secure_chat_enabled/readonly"), "1");
    EXPECT_EQ(value(document, "sip:bob@example.org;transport=tls", "empty"), "overridden");
    EXPECT_EQ(value(document, "sip:bob@example.org;transport=tls", "later"), "yes");
    EXPECT_EQ(value(document, "proxy_0", "reg_proxy"), "<sip:example.org;transport=tcp>");
    // "empty" is set again after "later" but stays second: a repeated key takes the new value and
    // keeps its first position.
    EXPECT_EQ(document.keys("sip:bob@example.org;transport=tls"),
              (std::vector<std::string>{"secure_chat_enabled/readonly", "empty", "later"}));
}

TEST(IniDocument, rejectsTextThatIsNotIni) {
    struct Case {
        const char *name;
        std::string text;
        std::size_t line;
    };
    // Lines count from 1. In the UTF-8 cases, ED A0 80 would decode to the surrogate U+D800, C0 AF
    // is a two-byte form of "/", which fits in one byte, and E6 97 lacks the last of its three
    // bytes. The NUL text needs its length of 10, as a plain literal would stop before the "w".
    const Case cases[] = {
        {"NUL byte", std::string("[a]\nk=v\0w\n", 10), 2},
        {"invalid UTF-8", "[a]\nk=ok\nj=\xFF\xFE\n", 3},
        {"surrogate in UTF-8", "[a]\nk=\xED\xA0\x80\n", 2},
        {"overlong UTF-8", "[a]\nk=\xC0\xAF\n", 2},
        {"invalid UTF-8 after long ASCII lines", "[section]\nkey_one=value number one\nkey_two=value\xFF\n", 3},
        {"UTF-8 cut at the end of the file", "[section]\nkey_one=value number one\nk=\xE6\x97", 3},
        {"entry before any section", "k=v\n[a]\n", 1},
        {"unterminated section header", "[a]\nk=v\n[abc\n", 3},
        {"lone bracket", "[\n", 1},
        {"line without equals sign", "[a]\njunk line\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = IniDocument::parse(c.text);
        const auto *error = std::get_if<IniDocument::ParseError>(&result);
        // Stops the test on a text that was wrongly accepted, since error is then null and is
        // dereferenced next.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line) << error->reason;
    }
}

TEST(IniDocument, roundTripsAwkwardTextsExactly) {
    struct Case {
        std::string section, key, value;
    };
    // These texts would change meaning if written raw. The backslash value holds the characters \n
    // and \x41, which must not come back as a newline and "A"; the newline value holds a section
    // header; and keys starting with "#", ";" or "[" would read as a comment or a header. Empty
    // key and section names are valid too.
    const Case cases[] = {
        {"plain", "key", "value"},
        {"plain", "empty", ""},
        {"plain", "leading", "  spaced"},
        {"plain", "trailing", "spaced\t "},
        {"plain", "quoted", "\"quoted\""},
        {"plain", "lone quote", "\""},
        {"plain", "two quotes", "\"\""},
        {"plain", "newlines", "line1\nline2\r\n[injected]\nk=v"},
        {"plain", "backslashes", "C:\\new\\x41\\"},
        {"plain", "controls", std::string("a\0b\x01\x7f", 5)},
        {"plain", "not UTF-8", "\xFF\xC3("},
        {"plain", "unicode", "Zoë 日本 🙂"},
        {"plain", "comment-like", "# ; not a comment"},
        {"plain", "equals", "a=b=c"},
        {"keys", "with/slash", "1"},
        {"keys", "with=equals", "2"},
        {"keys", "#hash", "3"},
        {"keys", ";semicolon", "4"},
        {"keys", "[bracket", "5"},
        {"keys", " padded key ", "6"},
        {"keys", "", "7"},
        {"sip:alice@example.org;transport=tls", "k", "v"},
        {"[nested]]", "k", "v"},
        {" padded section ", "k", "v"},
        {"new\nline", "k", "v"},
        {"", "k", "empty section name"},
    };
    // One document takes all cases, so an entry that spills into its neighbours also shows.
    IniDocument document;
    for (const auto &c : cases)
        document.set(c.section, c.key, c.value);

    const std::string text = document.serialize();
    // parse() refuses invalid UTF-8 and NUL bytes, so serialize() has to escape both, even when a
    // value contains them.
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(text.find('\0'), std::string::npos);

    const IniDocument reread = parseOrFail(text);
    for (const auto &c : cases) {
        SCOPED_TRACE("[" + c.section + "] " + c.key);
        EXPECT_EQ(value(reread, c.section, c.key), c.value);
    }
    // Equal lists also prove that no value or key turned into an extra section such as "injected".
    EXPECT_EQ(reread.sectionNames(), document.sectionNames());
    EXPECT_EQ(reread.serialize(), text);
}

TEST(IniDocument, keepsCommentsAndUnknownEntriesAcrossRewrite) {
    IniDocument document = parseOrFail("# about this file\n"
                                       "[proxy_0]\n"
                                       "# keep me\n"
                                       "unknown_key=kept\n"
                                       "reg_expires=3600\n"
                                       "[sound]\n"
                                       "playback=default\n");
    document.set("proxy_0", "reg_expires", "600");
    // Removes the only entry of "sound"; the entry added next must appear under a single "[sound]"
    // header.
    document.erase("sound", "playback");
    document.set("sound", "ringer", "card");

    EXPECT_EQ(document.serialize(), "# about this file\n"
                                    "\n"
                                    "[proxy_0]\n"
                                    "# keep me\n"
                                    "unknown_key=kept\n"
                                    "reg_expires=600\n"
                                    "\n"
                                    "[sound]\n"
                                    "ringer=card\n");
}

// Every save reads the file it wrote before: a comment must come out of that unchanged.
TEST(IniDocument, commentsReadTheSameAfterEverySave) {
    for (const char *comment : {"; note\r\r\r", "# note \r \r", ";\r", "; inner\rcarriage return", "# tab\t"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(comment)));
        // The comment stands both before the first section and inside one. With the CRLF added, ";
        // note" plus three carriage returns ends in four of them. A parser that dropped one at
        // each read would give a shorter comment after each save. The first save may tidy the
        // line, so the later saves are compared with it and not with the input.
        const std::string once = parseOrFail(std::string(comment) + "\r\n[s]\n" + comment + "\nk=v\n").serialize();
        const std::string twice = parseOrFail(once).serialize();
        EXPECT_EQ(twice, once);
        EXPECT_EQ(parseOrFail(twice).serialize(), once);
    }
}

TEST(IniDocument, erasesEntriesAndSectionsKeepingTheOrderOfTheRest) {
    IniDocument document;
    for (const char *section : {"a", "b", "c"}) {
        for (const char *key : {"x", "y", "z"})
            document.set(section, key, std::string(section) + key);
    }
    EXPECT_TRUE(document.erase("a", "y"));
    EXPECT_FALSE(document.erase("a", "y"));
    EXPECT_FALSE(document.erase("missing", "x"));
    EXPECT_TRUE(document.eraseSection("b"));
    EXPECT_FALSE(document.eraseSection("b"));

    EXPECT_EQ(document.sectionNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(document.keys("a"), (std::vector<std::string>{"x", "z"}));
    // Looked up after the removals, because entries behind a removed one must still be found under
    // their own keys: "z" followed the erased "y", and section "c" followed "b".
    EXPECT_EQ(value(document, "a", "z"), "az");
    EXPECT_EQ(value(document, "c", "y"), "cy");
    EXPECT_EQ(document.find("b", "x"), nullptr);
    // Setting the value that is already there returns false, which tells the caller that nothing
    // changed.
    EXPECT_FALSE(document.set("c", "y", "cy"));
}
