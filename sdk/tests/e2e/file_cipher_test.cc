#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/file_cipher.hh"
#include "support/temp_folder.hh"

using parlovox::e2e::FileCipher;
using parlovox::e2e::FileSecret;
using namespace parlovox::test;

namespace {

// More than three chunks, the last one short.
std::string sample() {
    std::string text;
    while (text.size() < 3 * FileCipher::ChunkSize + 7)
        text += "the quick brown fox jumps over the lazy dog " + std::to_string(text.size()) + "\n";
    return text;
}

} // namespace

TEST(FileCipher, roundTripOfEmptyAndManyChunkFiles) {
    for (const std::string &plain : {std::string(), sample()}) {
        SCOPED_TRACE(plain.size());
        TempFolder folder;
        writeFile(folder.file("plain"), plain);
        const auto secret = FileCipher::encryptFile(folder.file("plain"), folder.file("cipher"));
        ASSERT_TRUE(secret);
        const std::string cipher = readFile(folder.file("cipher"));
        EXPECT_EQ(cipher.size(), plain.size());
        if (!plain.empty()) {
            EXPECT_EQ(cipher.find("quick brown fox"), std::string::npos);
        }
        EXPECT_EQ(fileMode(folder.file("cipher")), 0600u);
        ASSERT_TRUE(FileCipher::decryptFile(folder.file("cipher"), folder.file("back"), *secret));
        EXPECT_EQ(readFile(folder.file("back")), plain);
        EXPECT_EQ(fileMode(folder.file("back")), 0600u);
    }
}

TEST(FileCipher, everyFileHasItsOwnKey) {
    TempFolder folder;
    writeFile(folder.file("plain"), sample());
    const auto first = FileCipher::encryptFile(folder.file("plain"), folder.file("one"));
    const auto second = FileCipher::encryptFile(folder.file("plain"), folder.file("two"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->key, second->key);
    EXPECT_NE(first->nonce, second->nonce);
    EXPECT_NE(readFile(folder.file("one")), readFile(folder.file("two")));
}

// Any change of the ciphertext or a wrong secret is refused, and nothing of the plain text is left behind.
TEST(FileCipher, alteredCiphertextOrWrongSecretLeavesNoFile) {
    struct Case {
        const char *what;
        std::function<void(std::string &cipher, FileSecret &secret)> spoil;
    };
    const Case cases[] = {
        {"one bit flipped in the middle", [](std::string &c, FileSecret &) { c[c.size() / 2] ^= 0x01; }},
        {"last byte cut", [](std::string &c, FileSecret &) { c.pop_back(); }},
        {"a byte appended", [](std::string &c, FileSecret &) { c.push_back('x'); }},
        {"empty", [](std::string &c, FileSecret &) { c.clear(); }},
        {"another tag", [](std::string &, FileSecret &s) { s.tag[0] ^= 0x80; }},
        {"another key", [](std::string &, FileSecret &s) { s.key[31] ^= 0x01; }},
        {"another nonce", [](std::string &, FileSecret &s) { s.nonce[0] ^= 0x01; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder.file("plain"), sample());
        auto secret = FileCipher::encryptFile(folder.file("plain"), folder.file("cipher"));
        ASSERT_TRUE(secret);
        std::string cipher = readFile(folder.file("cipher"));
        c.spoil(cipher, *secret);
        writeFile(folder.file("cipher"), cipher);
        EXPECT_FALSE(FileCipher::decryptFile(folder.file("cipher"), folder.file("back"), *secret));
        EXPECT_FALSE(exists(folder.file("back")));
    }
}

TEST(FileCipher, neverWritesOverAnExistingFile) {
    TempFolder folder;
    writeFile(folder.file("plain"), "secret words");
    writeFile(folder.file("cipher"), "kept");
    EXPECT_FALSE(FileCipher::encryptFile(folder.file("plain"), folder.file("cipher")));
    EXPECT_EQ(readFile(folder.file("cipher")), "kept");
    EXPECT_FALSE(FileCipher::encryptFile(folder.file("missing"), folder.file("other")));
    EXPECT_FALSE(exists(folder.file("other")));
}

TEST(FileSecret, textRoundTripAndRefusals) {
    const auto secret = FileSecret::fresh();
    const auto back = FileSecret::fromText(secret.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, secret.key);
    EXPECT_EQ(back->nonce, secret.nonce);
    EXPECT_EQ(back->tag, secret.tag);

    const std::string key(64, 'a'), nonce(24, 'b'), tag(32, 'c');
    ASSERT_TRUE(FileSecret::fromText("aes-256-gcm:" + key + ":" + nonce + ":" + tag));
    for (const std::string &text : {std::string(), "aes-128-gcm:" + key + ":" + nonce + ":" + tag,
                                    "aes-256-gcm:" + key.substr(2) + ":" + nonce + ":" + tag,
                                    "aes-256-gcm:" + key + ":" + nonce + ":" + tag + "00",
                                    "aes-256-gcm:" + key + ":" + nonce + ":" + std::string(31, 'c') + "g",
                                    "aes-256-gcm:" + key + ":" + nonce})
        EXPECT_FALSE(FileSecret::fromText(text)) << text;
}
