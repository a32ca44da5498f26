#include <gtest/gtest.h>

#include <string>

#include "chat/file_name.hh"
#include "chat/file_transfer_info.hh"
#include "chat/message_body.hh"
#include "http/client.hh"

namespace parlovox::chat {
namespace {

TEST(FileNames, aReceivedNameKeepsOnlyASafeBaseName) {
    const std::string longest(300, 'n');
    // 254 ASCII bytes then a two-byte letter: cut before the letter, never inside it.
    const std::string straddling = std::string(254, 'a') + "\xC3\xA9" + "z";
    const struct {
        std::string given;
        std::string safe;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", ".bashrc"},
        {"../../x", "x"},
        {"a/b\\c", "c"},
        {"C:\\Users\\me\\notes.txt", "notes.txt"},
        {"dir/", "file"},
        {std::string("ctl\x01\x1f\x7fname\n.txt"), "ctlname.txt"},
        // C1 controls (U+0085, U+009B) and bidirectional marks: a right-to-left override would show
        // "invoice\u202Egpj.exe" as "invoiceexe.jpg".
        {"a\xC2\x85"
         "b\xC2\x9B"
         "c\xC2\x80\xC2\x9F.txt",
         "abc.txt"},
        {"invoice\xE2\x80\xAEgpj.exe", "invoicegpj.exe"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD"
         "x\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C"
         "y\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9.pdf",
         "xy.pdf"},
        {"\xE2\x80\xAE", "file"},
        // Their neighbours stay: U+00A0, U+200D (emoji sequences), U+2065 (unassigned), U+202F.
        {"a\xC2\xA0"
         "b\xE2\x80\x8D"
         "c\xE2\x81\xA5"
         "d\xE2\x80\xAF",
         "a\xC2\xA0"
         "b\xE2\x80\x8D"
         "c\xE2\x81\xA5"
         "d\xE2\x80\xAF"},
        {"", "file"},
        {".", "file"},
        {"..", "file"},
        {"x/..", "file"},
        {longest, std::string(255, 'n')},
        {straddling, std::string(254, 'a')},
        // A long name loses the end of its stem, never its extension.
        {std::string(400, 'n') + ".pdf", std::string(251, 'n') + ".pdf"},
        {std::string(250, 'a') + "\xC3\xA9" + std::string(100, 'z') + ".jpeg", std::string(250, 'a') + ".jpeg"},
        {std::string(300, 'a') + ".tar.gz", std::string(252, 'a') + ".gz"},
        // What only looks like an extension is cut as the rest of the name.
        {"a." + std::string(300, 'x'), "a." + std::string(253, 'x')},
        {"." + std::string(300, 'h'), "." + std::string(254, 'h')},
        {"caf\xC3\xA9 \xF0\x9F\x8E\x89.png", "caf\xC3\xA9 \xF0\x9F\x8E\x89.png"},
    };
    for (const auto &each : cases)
        EXPECT_EQ(safeFileName(each.given), each.safe) << each.given;
}

TEST(FileTransferDescription, readsBackWhatItWrites) {
    FileTransferInfo info;
    info.name = "voice <1> & \"co\".mka";
    info.size = 123456789012;
    info.type = "audio";
    info.subtype = "x-matroska";
    info.url = "https://files.example.org/d/abc?x=1&y=2";
    info.until = "2030-01-01T00:00:00Z";
    info.voice = true;
    info.duration = 4321;
    const auto read = readFileTransferInfo(writeFileTransferInfo(info));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, info.name);
    EXPECT_EQ(read->size, info.size);
    EXPECT_EQ(read->type, "audio");
    EXPECT_EQ(read->subtype, "x-matroska");
    EXPECT_EQ(read->url, info.url);
    EXPECT_EQ(read->until, info.until);
    EXPECT_TRUE(read->voice);
    EXPECT_EQ(read->duration, 4321);
}

std::string description(const std::string &inner) {
    return R"(<?xml version="1.0"?><file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp">)" + inner + "</file>";
}

TEST(FileTransferDescription, aPeersDescriptionIsTakenOnlyWhenSafe) {
    const std::string good =
        R"(<file-info type="file"><file-size>10</file-size><file-name>../../evil.sh</file-name>)"
        R"(<content-type>Image/PNG; q=1</content-type><data url="http://127.0.0.1:1/files/1"/></file-info>)";
    const auto read = readFileTransferInfo(description(good));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "evil.sh");
    EXPECT_EQ(read->type, "image");
    EXPECT_EQ(read->subtype, "png");
    EXPECT_FALSE(read->voice);

    const struct {
        const char *why;
        std::string xml;
    } refused[] = {
        {"file address", description(R"(<file-info type="file"><file-size>1</file-size>)"
                                     R"(<data url="file:///etc/passwd"/></file-info>)")},
        {"no size", description(R"(<file-info type="file"><data url="http://h/f"/></file-info>)")},
        {"negative size", description(R"(<file-info type="file"><file-size>-1</file-size>)"
                                      R"(<data url="http://h/f"/></file-info>)")},
        {"no data", description(R"(<file-info type="file"><file-size>1</file-size></file-info>)")},
        {"other root", R"(<?xml version="1.0"?><imdn xmlns="urn:ietf:params:xml:ns:imdn"/>)"},
        {"not XML", "file-size: 1"},
    };
    for (const auto &each : refused)
        EXPECT_FALSE(readFileTransferInfo(each.xml)) << each.why;

    // A description declaring an entity is no description: nothing is fetched, substituted or expanded.
    const std::string entity =
        R"(<?xml version="1.0"?><!DOCTYPE file [<!ENTITY x SYSTEM "file:///etc/hostname">]>)"
        R"(<file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp"><file-info type="file"><file-size>1</file-size>)"
        R"(<file-name>&x;</file-name><content-type>bad type</content-type><data url="http://h/f"/></file-info></file>)";
    EXPECT_FALSE(readFileTransferInfo(entity));
}

TEST(MessageBody, aTextAndAFileTravelAsOneMultipartBody) {
    ContentRow file;
    file.type = "image";
    file.subtype = "png";
    file.file = true;
    file.name = "cat.png";
    file.fileSize = 2048;
    file.url = "http://127.0.0.1:9/files/7";
    const auto body = writeMessageBody({file, ContentRow::text("look \xF0\x9F\x90\x88")});
    EXPECT_EQ(body.contentType.rfind("multipart/mixed;boundary=", 0), 0u);
    const auto read = readMessageBody(body.contentType, body.body);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_TRUE((*read)[0].file);
    EXPECT_EQ((*read)[0].name, "cat.png");
    EXPECT_EQ((*read)[0].fileSize, 2048u);
    EXPECT_EQ((*read)[0].url, file.url);
    EXPECT_TRUE((*read)[0].filePath.empty());
    EXPECT_FALSE((*read)[1].file);
    EXPECT_EQ((*read)[1].body, "look \xF0\x9F\x90\x88");

    const auto single = writeMessageBody({ContentRow::text("hi")});
    EXPECT_EQ(single.contentType, "text/plain;charset=UTF-8");
    EXPECT_EQ(single.body, "hi");
    const auto none = writeMessageBody({});
    EXPECT_EQ(none.contentType, "text/plain;charset=UTF-8");
    EXPECT_EQ(none.body, "");
}

TEST(MessageBody, anIllFormedMultipartBodyIsNoMessage) {
    const std::string type = "multipart/mixed;boundary=b";
    const struct {
        const char *why;
        std::string contentType;
        std::string body;
    } cases[] = {
        {"no closing delimiter", type, "--b\r\nContent-Type: text/plain\r\n\r\nhi\r\n"},
        {"a part without type", type, "--b\r\n\r\nhi\r\n--b--\r\n"},
        {"a part of another type", type, "--b\r\nContent-Type: application/x-sh\r\n\r\nrm\r\n--b--\r\n"},
        {"no boundary", "multipart/mixed", "--b\r\nContent-Type: text/plain\r\n\r\nhi\r\n--b--\r\n"},
        {"no parts", type, "--b--\r\n"},
        {"a bad description", type,
         "--b\r\nContent-Type: application/vnd.gsma.rcs-ft-http+xml\r\n\r\n<x/>\r\n--b--\r\n"},
        {"a delimiter inside the first line", "multipart/mixed;boundary=b0undary",
         "x--b0undary\r\nContent-Type: text/plain\r\n\r\nhi\r\n--b0undary--\r\n"},
        {"only a delimiter inside the first line", type, "x--b"},
    };
    for (const auto &each : cases)
        EXPECT_FALSE(readMessageBody(each.contentType, each.body)) << each.why;
    const auto quoted = readMessageBody("multipart/mixed; boundary=\"b\"",
                                        "preamble\r\n--b\r\nContent-Type: text/plain\r\n\r\nhi\r\n--b--\r\n");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->front().body, "hi");
    const auto afterFalseStart =
        readMessageBody(type, "x--b\r\n--b\r\nContent-Type: text/plain\r\n\r\nhi\r\n--b--\r\n");
    ASSERT_TRUE(afterFalseStart);
    EXPECT_EQ(afterFalseStart->front().body, "hi");
}

// What decides whether a file comes from the file-transfer server, or a redirect stays on its host.
TEST(FileServerOrigin, comparesSchemeHostAndPortOnly) {
    const struct {
        const char *url;
        const char *origin;
    } cases[] = {
        {"https://Files.Example.org/upload", "https://files.example.org:443"},
        {"HTTPS://files.example.org:443/d/1?x=y", "https://files.example.org:443"},
        {"https://files.example.org:0443#frag", "https://files.example.org:443"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1/x", "http://127.0.0.1:80"},
        {"https://user:pass@files.example.org:444/x", "https://files.example.org:444"},
        {"https://evil.example@files.example.org/x", "https://files.example.org:443"},
        {"https://[::1]:8443/x", "https://[::1]:8443"},
        {"https://[::1]/x", "https://[::1]:443"},
        {"https://[::1/x", ""},
        {"https://host:12a/x", ""},
        {"https:///x", ""},
        {"ftp://files.example.org/x", ""},
        {"file:///etc/passwd", ""},
        {"files.example.org/x", ""},
    };
    for (const auto &each : cases)
        EXPECT_EQ(http::originOf(each.url), each.origin) << each.url;
}

} // namespace
} // namespace parlovox::chat
