/*
 * Encrypts real files in a temporary folder and checks what comes back, first with FileCipher and
 * FileSecret alone, then through FileStore and the content objects of the factory. Encrypting a
 * file yields a secret, and decrypting needs that same secret, so the early tests carry it from
 * one call to the next or spoil it on the way. The later tests seal through the store, which keeps
 * its key in the factory's data folder, and read back through exported plain copies. Those tests
 * change the factory and the TMPDIR variable, both shared by the whole process, so the fixture
 * sets them before each test and puts them back after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <parlovox/content.hh>
#include <parlovox/factory.hh>

#include "e2e/file_cipher.hh"
#include "support/temp_folder.hh"

using parlovox::e2e::FileCipher;
using parlovox::e2e::FileSecret;
using namespace parlovox::test;

namespace {

// More than three chunks, the last one short.
std::string sample() {
    // The growing size in each line keeps the text from repeating itself, so chunks mixed up or
    // written twice would show when it is compared. The loop stops at the first whole line that
    // reaches the limit, so the length may go a little past it.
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
        // The file holds ciphertext and nothing else: key, nonce and tag travel in the returned
        // secret, without which it cannot be opened.
        EXPECT_EQ(cipher.size(), plain.size());
        // An empty file could never contain the phrase, so searching it would prove nothing.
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
    // Both runs read the same plain file, so differing output must come from the fresh key and
    // nonce.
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
    // Each row spoils either the ciphertext or the secret and leaves the other alone. The flipped
    // bit lies at half of a little over three chunks, past the whole first chunk, so a decryptor
    // that writes as it goes would have output to take back. Key index 31 is the last of 32 bytes.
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
        // Not even an empty or partly written file may stay at the target.
        EXPECT_FALSE(exists(folder.file("back")));
    }
}

TEST(FileCipher, neverWritesOverAnExistingFile) {
    TempFolder folder;
    writeFile(folder.file("plain"), "secret words");
    writeFile(folder.file("cipher"), "kept");
    EXPECT_FALSE(FileCipher::encryptFile(folder.file("plain"), folder.file("cipher")));
    EXPECT_EQ(readFile(folder.file("cipher")), "kept");
    // A source that cannot be read must not leave an empty target behind either.
    EXPECT_FALSE(FileCipher::encryptFile(folder.file("missing"), folder.file("other")));
    EXPECT_FALSE(exists(folder.file("other")));
}

TEST(FileSecret, textRoundTripAndRefusals) {
    auto secret = FileSecret::fresh();
    ASSERT_TRUE(secret);
    // A fresh secret belongs to no file yet, so the tag gets known bytes here for the round trip
    // to carry.
    secret->tag.fill(0x5a);
    const auto back = FileSecret::fromText(secret->toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, secret->key);
    EXPECT_EQ(back->nonce, secret->nonce);
    EXPECT_EQ(back->tag, secret->tag);

    // Two hex digits make a byte: 64 digits are a 32-byte key, 24 a 12-byte nonce, 32 a 16-byte
    // tag. This text is accepted first, so that each refusal below is owed to its one change.
    const std::string key(64, 'a'), nonce(24, 'b'), tag(32, 'c');
    ASSERT_TRUE(FileSecret::fromText("aes-256-gcm:" + key + ":" + nonce + ":" + tag));
    // In turn: no text, another algorithm name, a key of 62 digits, a tag of 34 digits, a tag
    // whose last character is no hex digit, and a text with no tag at all.
    for (const std::string &text :
         {std::string(), "aes-128-gcm:" + key + ":" + nonce + ":" + tag,
          "aes-256-gcm:" + key.substr(2) + ":" + nonce + ":" + tag,
          "aes-256-gcm:" + key + ":" + nonce + ":" + tag + "00",
          "aes-256-gcm:" + key + ":" + nonce + ":" + std::string(31, 'c') + "g", "aes-256-gcm:" + key + ":" + nonce})
        EXPECT_FALSE(FileSecret::fromText(text)) << text;
}

namespace {

// The store's key lives in the factory's data folder: each test has its own.
class FileStoreTest : public ::testing::Test {
protected:
    // Plain copies go to a temporary folder of the test's own: other tests share the system's.
    void SetUp() override {
        parlovox::Factory::get()->setDataDir(folder.file("data"));
        std::filesystem::create_directories(folder.file("tmp"));
        // The value is copied before setenv runs, because setenv may invalidate the pointer getenv
        // returned. With no variable set, savedTmp stays without a value, and TearDown then
        // removes the variable instead of leaving an empty one.
        if (const char *tmp = std::getenv("TMPDIR"))
            savedTmp = tmp;
        ::setenv("TMPDIR", folder.file("tmp").c_str(), 1);
    }
    void TearDown() override {
        parlovox::Factory::get()->setDataDir("");
        if (savedTmp)
            ::setenv("TMPDIR", savedTmp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // The plain file sealed at path.
    void sealed(const std::string &plain, const std::string &path) {
        // The target is opened with O_EXCL, so each call in a test needs a path that does not
        // exist yet. A failed ASSERT leaves this helper only; the calling test records the failure
        // and carries on.
        writeFile(folder.file("plain"), plain);
        const int in = ::open(folder.file("plain").c_str(), O_RDONLY);
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_TRUE(in >= 0 && out >= 0);
        ASSERT_TRUE(parlovox::e2e::FileStore::seal(in, out));
        ::close(in);
        ::close(out);
    }

    TempFolder folder;
    std::optional<std::string> savedTmp;
};

} // namespace

TEST_F(FileStoreTest, aSealedFileIsReadThroughAPlainCopyOfItsOwn) {
    const std::string plain = sample();
    const std::string path = folder.file("plan.txt");
    sealed(plain, path);
    EXPECT_EQ(fileMode(folder.file("data/file-store.key")), 0600u);
    EXPECT_EQ(readFile(path).find("quick brown fox"), std::string::npos);

    const auto content = parlovox::Factory::get()->createContentFromFile(path);
    EXPECT_TRUE(content->isFileEncrypted());
    // The size reported is that of the plain text, although the sealed file is 36 bytes longer:
    // 100 plain bytes would take 136 on disk.
    EXPECT_EQ(content->getFileSize(), plain.size());
    const std::string copy = content->exportPlainFile();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(readFile(copy), plain);
    EXPECT_EQ(fileMode(copy), 0600u);
    EXPECT_EQ(std::filesystem::path(copy).extension(), ".txt");
    // Each export is a copy of its own, for its caller to delete.
    const std::string again = content->exportPlainFile();
    EXPECT_NE(again, copy);
    std::filesystem::remove(copy);
    std::filesystem::remove(again);
    // Exporting and deleting the copies has left the sealed file as it was, still 36 bytes above
    // the plain size.
    EXPECT_EQ(readFile(path).size(), plain.size() + 36);
}

TEST_F(FileStoreTest, plainOrDamagedFilesGiveNoCopy) {
    writeFile(folder.file("plain.txt"), "nothing sealed here");
    const auto plainContent = parlovox::Factory::get()->createContentFromFile(folder.file("plain.txt"));
    EXPECT_FALSE(plainContent->isFileEncrypted());
    EXPECT_EQ(plainContent->exportPlainFile(), "");

    const std::string path = folder.file("plan.txt");
    sealed(sample(), path);
    std::string bytes = readFile(path);
    // One flipped bit does not stop the file from being recognised as encrypted; the damage comes
    // out when it is exported.
    bytes[bytes.size() / 2] ^= 0x01;
    writeFile(path, bytes);
    const auto damaged = parlovox::Factory::get()->createContentFromFile(path);
    EXPECT_TRUE(damaged->isFileEncrypted());
    EXPECT_EQ(damaged->exportPlainFile(), "");
    // temp_directory_path follows TMPDIR, so this looks through the test's own folder. rfind with
    // position 0 returns 0 just when the name starts with the prefix, so any other result means
    // the entry is no left-over plain copy.
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind("parlovox-plain-", 0), 0u) << entry.path();

    // Another installation's key opens nothing.
    sealed(sample(), folder.file("other.txt"));
    // The file was sealed under the key removed here, so no key made afterwards can open it.
    std::filesystem::remove(folder.file("data/file-store.key"));
    EXPECT_EQ(parlovox::Factory::get()->createContentFromFile(folder.file("other.txt"))->exportPlainFile(), "");
}
