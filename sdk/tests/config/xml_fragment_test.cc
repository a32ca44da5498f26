/*
 * Merges small XML files into a FileConfig and checks what the configuration holds afterwards. The
 * first test seeds values through a factory file and the setters, loads the shared fragment over
 * them, then saves and reopens to see a merged value come back from disk. The other two hand over
 * files that must be turned down with -1 and check that nothing from them was taken in.
 */
#include <gtest/gtest.h>

#include "config/file_config.hh"
#include "support/temp_folder.hh"

using parlovox::config::FileConfig;
using namespace parlovox::test;

namespace {

constexpr const char *Fragment = R"(<?xml version="1.0" encoding="UTF-8"?>
<config xmlns="http://www.example.org/xsds/pvconfig.xsd">
  <section name="proxy_default_values">
    <entry name="reg_expires" overwrite="true">600</entry>
    <entry name="avpf">1</entry>
    <entry name="realm" overwrite="true"></entry>
    <entry name="new_key">fresh</entry>
    <entry name="escaped" overwrite="true">a &amp; b &lt;c&gt;</entry>
    <entry>nameless entries are skipped</entry>
  </section>
  <section name="sip">
    <entry name="factory_key">from fragment</entry>
    <entry name="factory_forced" overwrite="TRUE">from fragment</entry>
  </section>
</config>
)";

} // namespace

TEST(XmlFragment, mergesEntriesByTheirOverwriteFlag) {
    TempFolder folder;
    // Both keys exist as factory defaults and are not set by the caller, so the fragment meets a
    // default here instead of a stored value.
    writeFile(folder.file("factory"), "[sip]\nfactory_key=factory\nfactory_forced=factory\n");
    writeFile(folder.file("fragment.xml"), Fragment);
    auto config = FileConfig::create(folder.file("parlovoxrc"), folder.file("factory"));
    // Three of these keys also appear in the fragment, while unlisted does not. reg_expires goes
    // from 3600 to 600 because its entry carries the overwrite flag; avpf has no flag and stays 0
    // against the fragment's 1.
    config->setInt("proxy_default_values", "reg_expires", 3600);
    config->setInt("proxy_default_values", "avpf", 0);
    config->setString("proxy_default_values", "realm", "example.org");
    config->setString("proxy_default_values", "unlisted", "kept");

    ASSERT_EQ(config->loadFromXmlFile(folder.file("fragment.xml")), 0);

    struct Case {
        const char *section, *key, *expected, *why;
    };
    const Case cases[] = {
        {"proxy_default_values", "reg_expires", "600", "overwrite replaces"},
        {"proxy_default_values", "avpf", "0", "without overwrite an existing value stays"},
        {"proxy_default_values", "realm", "", "overwrite with an empty value empties"},
        {"proxy_default_values", "new_key", "fresh", "a missing key is filled"},
        {"proxy_default_values", "escaped", "a & b <c>", "character entities decode"},
        {"proxy_default_values", "unlisted", "kept", "unlisted keys stay"},
        {"sip", "factory_key", "factory", "a factory default counts as present"},
        {"sip", "factory_forced", "from fragment", "overwrite wins over the factory"},
    };
    // The "<missing>" fallback tells an absent key from an empty one: realm must come back as "",
    // so deleting the key would fail this row.
    for (const auto &c : cases)
        EXPECT_EQ(config->getString(c.section, c.key, "<missing>"), c.expected) << c.why;
    EXPECT_TRUE(config->hasEntry("proxy_default_values", "realm"));

    // The second FileConfig gets no factory file, so its 600 has to come from what sync wrote.
    ASSERT_EQ(config->sync(), 0);
    EXPECT_EQ(FileConfig::create(folder.file("parlovoxrc"), "")->getString("proxy_default_values", "reg_expires", ""),
              "600");
}

TEST(XmlFragment, refusesFilesThatAreNotFragmentsAndChangesNothing) {
    struct Case {
        const char *name;
        const char *content; // nullptr: no file at all
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"empty file", ""},
        {"not XML", "[sip]\nkey=value\n"},
        {"not well-formed", "<config><section name=\"sip\"><entry name=\"k\">v</section></config>"},
        {"other root", "<settings><section name=\"sip\"><entry name=\"k\">v</entry></section></settings>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string fragment = folder.file("fragment.xml");
        // A null content leaves the path without a file, whereas "" still creates one of zero
        // length.
        if (c.content)
            writeFile(fragment, c.content);
        auto config = FileConfig::create(folder.file("parlovoxrc"), "");
        EXPECT_EQ(config->loadFromXmlFile(fragment), -1);
        // The last two cases carry a sip section with key k, so a merge begun before the refusal
        // would show up here as a section name or as a dirty configuration.
        EXPECT_TRUE(config->getSectionsNamesList().empty());
        EXPECT_FALSE(config->isDirty());
    }
}

TEST(XmlFragment, refusesFragmentsDeclaringEntitiesAndNeverLoadsThem) {
    TempFolder folder;
    writeFile(folder.file("secret.txt"), "TOP-SECRET");
    writeFile(folder.file("fragment.xml"), "<?xml version=\"1.0\"?>\n"
                                           "<!DOCTYPE config [\n"
                                           "  <!ENTITY leak SYSTEM \"file://" +
                                               folder.file("secret.txt") +
                                               "\">\n"
                                               "]>\n"
                                               "<config><section name=\"s\">"
                                               "<entry name=\"k\" overwrite=\"true\">before&leak;after</entry>"
                                               "</section></config>\n");
    auto config = FileConfig::create("", "");
    EXPECT_EQ(config->loadFromXmlFile(folder.file("fragment.xml")), -1);
    // The entry has the overwrite flag, so a merge would have stored something, be it
    // "beforeTOP-SECRETafter" or "beforeafter". Getting the fallback rules out both.
    EXPECT_EQ(config->getString("s", "k", "<missing>"), "<missing>");
}
