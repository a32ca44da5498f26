#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <parlovox/buffer.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>

#include <testpeers/file_transfer_server.hh>

#include "e2e/encrypted_room.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using MessageState = ChatMessage::State;
namespace fs = std::filesystem;

// Text that must never be seen outside the room: repeated so that every chunk of the file holds it.
std::string secretPlan(std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += "rendezvous at the old mill at dawn #" + std::to_string(text.size()) + "\n";
    text.resize(size);
    return text;
}

class MessageStates : public ChatMessageListener {
public:
    // Uploads are the engine's, as in the program.
    std::shared_ptr<Buffer> onFileTransferSend(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &,
                                               std::size_t, std::size_t) override {
        return nullptr;
    }
    void onMsgStateChanged(const std::shared_ptr<ChatMessage> &, MessageState state) override {
        states.push_back(state);
    }
    void onFileTransferTerminated(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &) override {
        ++terminated;
    }
    bool saw(MessageState state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
    std::vector<MessageState> states;
    int terminated = 0;
};

class EncryptedFile : public EncryptedRoomTest {
protected:
    void SetUp() override {
        EncryptedRoomTest::SetUp();
        downloads = folder.file("downloads");
        fs::create_directories(downloads);
        // Uploads stage their ciphertext in the temporary folder: one of the test's own, so that what is left there
        // is this test's and not that of another running beside it.
        const char *previous = std::getenv("TMPDIR");
        previousTemp = previous ? std::optional<std::string>(previous) : std::nullopt;
        fs::create_directories(folder.file("tmp"));
        ::setenv("TMPDIR", folder.file("tmp").c_str(), 1);
    }

    void TearDown() override {
        if (previousTemp)
            ::setenv("TMPDIR", previousTemp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    void useFileServer(Member &member) {
        member.core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload"));
    }

    // Alice's file sent in her room; the message as bob's core received it.
    std::shared_ptr<ChatMessage> send(Member &alice, Member &bob, const std::shared_ptr<ChatRoom> &room,
                                      const std::string &bytes, std::shared_ptr<MessageStates> sent) {
        const std::string path = alice.folder.file("plan.txt");
        writeFile(path, bytes);
        auto message = room->createEmptyMessage();
        message->addFileContent(Factory::get()->createContentFromFile(path));
        message->addListener(sent);
        message->send();
        std::shared_ptr<ChatMessage> received;
        EXPECT_TRUE(run([&] {
            const auto theirs = bob.room();
            received = theirs ? theirs->getLastMessageInHistory() : nullptr;
            return received && received->getFileTransferInformation();
        })) << server.log();
        return received;
    }

    TempFolder folder;
    std::string downloads;
    std::optional<std::string> previousTemp;
    testpeers::FileTransferServer server;
};

// The server holds only ciphertext; the receiver gets the file back as it was sent.
TEST_F(EncryptedFile, theServerSeesCiphertextAndTheReceiverThePlainFile) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    for (auto *member : {&alice, &bob})
        useFileServer(*member);
    auto room = encryptedRoom(alice, {"bob"});
    ASSERT_TRUE(room);
    const std::string bytes = secretPlan(3 * 64 * 1024 + 123);
    auto sent = std::make_shared<MessageStates>();
    const auto received = send(alice, bob, room, bytes, sent);
    ASSERT_TRUE(received);
    EXPECT_TRUE(sent->saw(MessageState::FileTransferDone));

    ASSERT_EQ(server.storedFiles().size(), 1u);
    const std::string stored = readFile(server.storedFiles().front().string());
    EXPECT_EQ(stored.size(), bytes.size());
    EXPECT_EQ(stored.find("rendezvous"), std::string::npos);
    // Neither the file's name nor its type went to the server.
    const std::string requests = server.requestLog() + server.log();
    EXPECT_EQ(requests.find("plan.txt"), std::string::npos);

    const auto file = received->getFileTransferInformation();
    EXPECT_TRUE(file->isFileTransfer());
    EXPECT_EQ(file->getName(), "plan.txt");
    EXPECT_EQ(file->getFileSize(), bytes.size());
    auto got = std::make_shared<MessageStates>();
    received->addListener(got);
    const std::string target = downloads + "/plan.txt";
    file->setFilePath(target);
    ASSERT_TRUE(received->downloadContent(file));
    ASSERT_TRUE(run([&] { return got->terminated > 0 || got->saw(MessageState::FileTransferError); }));
    EXPECT_EQ(received->getState(), MessageState::FileTransferDone);
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(file->getFilePath(), target);
    // Nothing else was left in the folder: no ciphertext, no part file.
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 1);
    // Alice's own file stays where it was, and no encrypted copy of it is left behind.
    EXPECT_EQ(readFile(alice.folder.file("plan.txt")), bytes);
    for (const auto &entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind("parlovox-upload-", 0), 0u) << entry.path();
}

// A file changed on the server is refused whole: nothing reaches the download folder.
TEST_F(EncryptedFile, aFileAlteredOnTheServerIsNotDelivered) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    for (auto *member : {&alice, &bob})
        useFileServer(*member);
    auto room = encryptedRoom(alice, {"bob"});
    ASSERT_TRUE(room);
    const std::string bytes = secretPlan(100 * 1000);
    const auto received = send(alice, bob, room, bytes, std::make_shared<MessageStates>());
    ASSERT_TRUE(received);
    ASSERT_EQ(server.storedFiles().size(), 1u);
    std::string stored = readFile(server.storedFiles().front().string());
    stored[stored.size() / 3] ^= 0x20;
    writeFile(server.storedFiles().front().string(), stored);

    const auto file = received->getFileTransferInformation();
    auto got = std::make_shared<MessageStates>();
    received->addListener(got);
    file->setFilePath(downloads + "/plan.txt");
    ASSERT_TRUE(received->downloadContent(file));
    ASSERT_TRUE(run([&] { return got->terminated > 0 || got->saw(MessageState::FileTransferError); }));
    EXPECT_EQ(received->getState(), MessageState::FileTransferError);
    EXPECT_EQ(got->terminated, 0);
    EXPECT_TRUE(file->getFilePath().empty() || !exists(file->getFilePath()));
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 0);
}

// With the encrypted store on, the received file is kept sealed and read through a plain copy.
TEST_F(EncryptedFile, theEncryptedStoreKeepsTheReceivedFileSealed) {
    Factory::get()->setDataDir(folder.file("data"));
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    for (auto *member : {&alice, &bob})
        useFileServer(*member);
    bob.core->getConfig()->setInt("files", "encrypted_store", 1);
    auto room = encryptedRoom(alice, {"bob"});
    ASSERT_TRUE(room);
    const std::string bytes = secretPlan(2 * 64 * 1024 + 5);
    const auto received = send(alice, bob, room, bytes, std::make_shared<MessageStates>());
    ASSERT_TRUE(received);
    const auto file = received->getFileTransferInformation();
    EXPECT_FALSE(file->isFileEncrypted());
    auto got = std::make_shared<MessageStates>();
    received->addListener(got);
    file->setFilePath(downloads + "/plan.txt");
    ASSERT_TRUE(received->downloadContent(file));
    ASSERT_TRUE(run([&] { return got->terminated > 0 || got->saw(MessageState::FileTransferError); }));
    Factory::get()->setDataDir("");
    ASSERT_EQ(received->getState(), MessageState::FileTransferDone);
    EXPECT_TRUE(file->isFile());
    EXPECT_TRUE(file->isFileEncrypted());
    const std::string kept = readFile(file->getFilePath());
    EXPECT_EQ(kept.find("rendezvous"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 1);
    // The key is in the data folder, which the export needs.
    EXPECT_EQ(file->exportPlainFile(), "");
    Factory::get()->setDataDir(folder.file("data"));
    const std::string copy = file->exportPlainFile();
    Factory::get()->setDataDir("");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(readFile(copy), bytes);
    EXPECT_EQ(fileMode(copy), 0600u);
    fs::remove(copy);
}

// Outside an encrypted room files go as they are.
TEST_F(EncryptedFile, aRoomWithoutEncryptionUploadsThePlainFile) {
    auto &alice = join("alice", "alice-pass-1");
    auto &bob = join("bob", "bob-pass-2");
    for (auto *member : {&alice, &bob})
        useFileServer(*member);
    auto room = encryptedRoom(alice, {"bob"}, false);
    ASSERT_TRUE(room);
    const std::string bytes = secretPlan(5000);
    ASSERT_TRUE(send(alice, bob, room, bytes, std::make_shared<MessageStates>()));
    ASSERT_EQ(server.storedFiles().size(), 1u);
    EXPECT_EQ(readFile(server.storedFiles().front().string()), bytes);
}

} // namespace
} // namespace parlovox::test
