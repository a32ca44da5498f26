#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <parlovox/chat_event_log.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/player.hh>
#include <parlovox/recorder.hh>

#include <testpeers/file_transfer_server.hh>
#include <testpeers/ports.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

#include "chat/chat_sides.hh"
#include "support/sip_flood.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using MessageState = ChatMessage::State;
namespace fs = std::filesystem;

const char *const TransferAlicePassword = "alice-files-secret-1";
const char *const TransferBobPassword = "bob-files-secret-2";

std::string patterned(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

void writeBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under folder, as paths relative to it.
std::set<std::string> filesUnder(const std::string &folder) {
    std::set<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// What one message tells about its files.
class TransferRecorder : public MessageListener {
public:
    void onMsgStateChanged(const std::shared_ptr<ChatMessage> &, MessageState state) override {
        states.push_back(state);
    }
    void onFileTransferProgressIndication(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &content,
                                          std::size_t offset, std::size_t total) override {
        contents.insert(content.get());
        progress.push_back({offset, total});
    }
    void onFileTransferTerminated(const std::shared_ptr<ChatMessage> &,
                                  const std::shared_ptr<Content> &content) override {
        terminated.push_back(content);
    }
    bool saw(MessageState state) const { return std::find(states.begin(), states.end(), state) != states.end(); }

    std::vector<MessageState> states;
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    std::set<const Content *> contents;
    std::vector<std::shared_ptr<Content>> terminated;
};

testpeers::Kamailio::Options transferProxyOptions() {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", TransferAlicePassword}, {"bob", TransferBobPassword}};
    options.transports = {testpeers::Transport::Udp, testpeers::Transport::Tcp};
    return options;
}

// Alice and bob through the proxy, files through the test's file-transfer server over HTTPS, received files into a
// download folder of the test's own.
class FileTransferTest : public ::testing::TestWithParam<bool> {
protected:
    FileTransferTest()
        : kamailio(transferProxyOptions()), ca(caFolder.path()), server({.tls = &ca}),
          alice(kamailio, "alice", TransferAlicePassword, {testpeers::Transport::Tcp, cpim()}),
          bob(kamailio, "bob", TransferBobPassword, {testpeers::Transport::Tcp, cpim()}) {}

    bool cpim() const { return ::testing::UnitTest::GetInstance()->current_test_info()->value_param() && GetParam(); }

    void SetUp() override {
        downloads = alice.folder.file("downloads");
        fs::create_directories(downloads);
        Factory::get()->setDownloadDir(downloads + "/");
        for (auto *side : {&alice, &bob}) {
            side->core->setRootCa(ca.caCertificate().string());
            side->core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload"));
            side->core->getConfig()->setInt("misc", "file_transfer_stall_timeout", 1);
        }
        ASSERT_TRUE(both(alice, bob, [&] { return registered(alice) && registered(bob); })) << kamailio.log();
    }
    void TearDown() override { Factory::get()->setDownloadDir(""); }

    std::string bobUri() const { return "sip:bob@" + kamailio.domain(); }

    // A file of alice's, sent to bob with a caption; the message bob received.
    std::shared_ptr<ChatMessage> sendFile(const std::string &name, const std::string &bytes,
                                          const std::shared_ptr<TransferRecorder> &sent,
                                          const std::string &caption = "") {
        const std::string path = alice.folder.file(name);
        writeBytes(path, bytes);
        const auto message = alice.roomWith(bobUri())->createEmptyMessage();
        message->addFileContent(Factory::get()->createContentFromFile(path));
        if (!caption.empty())
            message->addUtf8TextContent(caption);
        message->addListener(sent);
        const auto before = bob.recorder->messages.size();
        message->send();
        if (!both(alice, bob, [&] { return bob.recorder->messages.size() > before; }))
            return nullptr;
        return bob.recorder->messages.back();
    }

    testpeers::Kamailio kamailio;
    TempFolder caFolder;
    testpeers::TestCa ca;
    testpeers::FileTransferServer server;
    Side alice;
    Side bob;
    std::string downloads;
};

TEST_P(FileTransferTest, aFileArrivesByteIdenticalWithItsCaptionAndProgressOnBothSides) {
    const std::string bytes = patterned(3 * 1024 * 1024 + 17, 1);
    auto sent = std::make_shared<TransferRecorder>();
    const auto received = sendFile("plan.bin", bytes, sent, "the plan \xF0\x9F\x93\x8E");
    ASSERT_TRUE(received) << server.log();
    ASSERT_TRUE(both(alice, bob, [&] { return sent->saw(MessageState::Delivered); }));

    // Uploaded first, then sent as a message.
    ASSERT_GE(sent->states.size(), 4u);
    EXPECT_EQ(std::vector<MessageState>(sent->states.begin(), sent->states.begin() + 4),
              (std::vector<MessageState>{MessageState::FileTransferInProgress, MessageState::FileTransferDone,
                                         MessageState::InProgress, MessageState::Delivered}));
    ASSERT_FALSE(sent->progress.empty());
    EXPECT_EQ(sent->progress.back(), std::make_pair(bytes.size(), bytes.size()));
    EXPECT_TRUE(std::is_sorted(sent->progress.begin(), sent->progress.end()));
    ASSERT_EQ(server.storedFiles().size(), 1u);
    EXPECT_EQ(readBytes(server.storedFiles().front().string()), bytes);

    const auto contents = received->getContents();
    ASSERT_EQ(contents.size(), 2u);
    const auto file = contents.front();
    EXPECT_EQ(received->getFileTransferInformation(), file);
    EXPECT_TRUE(file->isFileTransfer());
    EXPECT_FALSE(file->isFile());
    EXPECT_EQ(file->getName(), "plan.bin");
    EXPECT_EQ(file->getFileSize(), bytes.size());
    EXPECT_EQ(file->getFilePath(), "");
    EXPECT_EQ(received->getUtf8Text(), "the plan \xF0\x9F\x93\x8E");
    EXPECT_TRUE(contents.back()->isText());

    auto got = std::make_shared<TransferRecorder>();
    received->addListener(got);
    EXPECT_FALSE(received->downloadContent(file)) << "no path was set";
    const std::string target = downloads + "/" + file->getName();
    file->setFilePath(target);
    ASSERT_TRUE(received->downloadContent(file));
    EXPECT_EQ(received->getState(), MessageState::FileTransferInProgress);
    EXPECT_FALSE(received->downloadContent(file)) << "one transfer at a time";
    ASSERT_TRUE(both(alice, bob, [&] { return !got->terminated.empty(); }));
    EXPECT_EQ(got->terminated.front(), file);
    EXPECT_EQ(received->getState(), MessageState::FileTransferDone);
    EXPECT_FALSE(file->isFileTransfer());
    EXPECT_TRUE(file->isFile());
    EXPECT_EQ(file->getFilePath(), target);
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_EQ(fs::status(target).permissions() &
                  (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
              fs::perms::none);
    EXPECT_EQ(got->contents, std::set<const Content *>{file.get()});
    EXPECT_EQ(got->progress.back(), std::make_pair(bytes.size(), bytes.size()));
    EXPECT_EQ(filesUnder(downloads), std::set<std::string>{"plan.bin"});
}

// The engine's part files and the user's download folder may lie on two file systems: the file is copied over.
TEST_F(FileTransferTest, aFileDownloadedToAnotherFileSystemArrivesWhole) {
    struct ShmFolder {
        ShmFolder() {
            std::string pattern = "/dev/shm/parlovox-downloads-XXXXXX";
            if (::mkdtemp(pattern.data()))
                path = pattern;
        }
        ~ShmFolder() {
            std::error_code ignored;
            if (!path.empty())
                fs::remove_all(path, ignored);
        }
        std::string path;
    } other;
    ASSERT_FALSE(other.path.empty());
    struct stat here {};
    struct stat there {};
    ASSERT_EQ(::stat(bob.folder.path().c_str(), &here), 0);
    ASSERT_EQ(::stat(other.path.c_str(), &there), 0);
    ASSERT_NE(here.st_dev, there.st_dev);

    const std::string bytes = patterned(200000, 12);
    auto sent = std::make_shared<TransferRecorder>();
    const auto received = sendFile("far.bin", bytes, sent);
    ASSERT_TRUE(received);
    const auto file = received->getFileTransferInformation();
    file->setFilePath(other.path + "/far.bin");
    ASSERT_TRUE(received->downloadContent(file));
    ASSERT_TRUE(both(alice, bob, [&] { return file->isFile(); }));
    EXPECT_EQ(file->getFilePath(), other.path + "/far.bin");
    EXPECT_EQ(readBytes(file->getFilePath()), bytes);
    EXPECT_EQ(filesUnder(other.path), std::set<std::string>{"far.bin"});
    EXPECT_EQ(fs::status(file->getFilePath()).permissions() &
                  (fs::perms::group_all | fs::perms::others_all | fs::perms::owner_exec),
              fs::perms::none);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCpim, FileTransferTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "cpim" : "plain"; });

TEST_F(FileTransferTest, aFailedOrStalledOrOversizedUploadEndsInErrorAndSendingAgainRetries) {
    alice.core->getConfig()->setInt("misc", "max_file_transfer_size", 100000);
    const struct {
        const char *name;
        std::string path;
        std::size_t size;
        bool reachesServer;
    } cases[] = {
        {"answered 500", "/fail", 5000, true},
        {"stalled", "/stall", 5000, true},
        {"larger than allowed", "/upload", 100001, false},
    };
    const auto room = alice.roomWith(bobUri());
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        alice.core->getConfig()->setString("misc", "file_transfer_server_url", server.url(each.path));
        const std::string path = alice.folder.file("upload.bin");
        writeBytes(path, patterned(each.size, 2));
        const auto message = room->createEmptyMessage();
        message->addFileContent(Factory::get()->createContentFromFile(path));
        auto sent = std::make_shared<TransferRecorder>();
        message->addListener(sent);
        const auto logged = server.requestLog().size();
        message->send();
        ASSERT_TRUE(both(alice, bob, [&] { return message->getState() == MessageState::FileTransferError; }));
        EXPECT_EQ(server.requestLog().size() > logged, each.reachesServer) << server.requestLog();
        EXPECT_FALSE(sent->saw(MessageState::InProgress));

        if (each.size > 100000)
            continue;
        alice.core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload"));
        const auto before = bob.recorder->messages.size();
        message->send();
        ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->messages.size() > before; }));
        EXPECT_EQ(bob.recorder->messages.back()->getFileTransferInformation()->getFileSize(), each.size);
    }
    EXPECT_EQ(bob.recorder->messages.size(), 2u);

    // Cancelled by the user while the server keeps it waiting.
    alice.core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/stall"));
    alice.core->getConfig()->setInt("misc", "file_transfer_stall_timeout", 30);
    const std::string path = alice.folder.file("cancelled.bin");
    writeBytes(path, patterned(5000, 8));
    const auto message = room->createEmptyMessage();
    message->addFileContent(Factory::get()->createContentFromFile(path));
    auto sent = std::make_shared<TransferRecorder>();
    message->addListener(sent);
    message->send();
    ASSERT_TRUE(both(alice, bob, [&] { return !sent->progress.empty() && sent->progress.back().first == 5000; }));
    message->cancelFileTransfer();
    EXPECT_EQ(sent->states,
              (std::vector<MessageState>{MessageState::FileTransferInProgress, MessageState::FileTransferCancelling,
                                         MessageState::FileTransferError}));
    EXPECT_EQ(bob.recorder->messages.size(), 2u);
}

TEST_F(FileTransferTest, aServerAskingForCredentialsGetsTheAccountsDigestOnce) {
    const struct {
        const char *name;
        std::string serverPassword;
        bool delivered;
    } cases[] = {
        {"the account's password", TransferAlicePassword, true},
        {"another password", "not-alices-password", false},
    };
    const auto room = alice.roomWith(bobUri());
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        testpeers::FileTransferServer guarded({.users = {{"alice", each.serverPassword}}, .realm = kamailio.domain()});
        alice.core->getConfig()->setString("misc", "file_transfer_server_url", guarded.url("/auth/upload"));
        const std::string path = alice.folder.file("guarded.bin");
        writeBytes(path, patterned(20000, 7));
        const auto message = room->createEmptyMessage();
        message->addFileContent(Factory::get()->createContentFromFile(path));
        message->send();
        const auto wanted = each.delivered ? MessageState::Delivered : MessageState::FileTransferError;
        ASSERT_TRUE(both(alice, bob, [&] { return message->getState() == wanted; })) << guarded.requestLog();
        // One challenge, one answer: never a second try with the same credentials.
        const auto log = guarded.requestLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
        EXPECT_EQ(guarded.storedFiles().size(), each.delivered ? 1u : 0u);
    }
}

TEST_F(FileTransferTest, aFailedDownloadEndsInErrorAndLeavesNoPartialFile) {
    const struct {
        const char *name;
        const char *upload;
    } cases[] = {
        {"answered 500", "/upload/fail"},
        {"expired", "/upload/gone"},
        {"stalled halfway", "/upload/stall"},
        {"cut short", "/upload/truncate"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        alice.core->getConfig()->setString("misc", "file_transfer_server_url", server.url(each.upload));
        auto sent = std::make_shared<TransferRecorder>();
        const auto received = sendFile("broken.bin", patterned(400000, 3), sent);
        ASSERT_TRUE(received);
        const auto file = received->getFileTransferInformation();
        file->setFilePath(downloads + "/broken.bin");
        ASSERT_TRUE(received->downloadContent(file));
        ASSERT_TRUE(both(alice, bob, [&] { return received->getState() == MessageState::FileTransferError; }));
        EXPECT_TRUE(file->isFileTransfer());
        EXPECT_EQ(file->getFilePath(), "");
        EXPECT_TRUE(filesUnder(downloads).empty());
    }

    // Cancelled by the user: the message is as it was before, and nothing stays either.
    alice.core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload/stall"));
    bob.core->getConfig()->setInt("misc", "file_transfer_stall_timeout", 30);
    auto sent = std::make_shared<TransferRecorder>();
    const auto received = sendFile("cancelled.bin", patterned(400000, 4), sent);
    ASSERT_TRUE(received);
    const auto before = received->getState();
    const auto file = received->getFileTransferInformation();
    file->setFilePath(downloads + "/cancelled.bin");
    auto got = std::make_shared<TransferRecorder>();
    received->addListener(got);
    ASSERT_TRUE(received->downloadContent(file));
    ASSERT_TRUE(both(alice, bob, [&] { return !got->progress.empty() && got->progress.back().first > 0; }));
    received->cancelFileTransfer();
    EXPECT_EQ(got->states, (std::vector<MessageState>{MessageState::FileTransferInProgress,
                                                      MessageState::FileTransferCancelling, before}));
    EXPECT_TRUE(filesUnder(downloads).empty());
}

TEST_F(FileTransferTest, filesAndTheirTextsSurviveARestartDownloadedOrNot) {
    bob.core->setMaxSizeForAutoDownloadIncomingFiles(100000);
    auto sent = std::make_shared<TransferRecorder>();
    const std::string photo = patterned(60000, 5);
    const std::string notes = patterned(150000, 6);
    const auto small = sendFile("photo.png", photo, sent, "us");
    ASSERT_TRUE(small);
    const auto large = sendFile("notes.pdf", notes, sent);
    ASSERT_TRUE(large);
    // The small one came by itself into the download folder; the large one waits for the user.
    ASSERT_TRUE(both(alice, bob, [&] { return small->getFileTransferInformation()->isFile(); }));
    EXPECT_EQ(small->getFileTransferInformation()->getFilePath(), fs::canonical(downloads).string() + "/photo.png");
    EXPECT_TRUE(large->getFileTransferInformation()->isFileTransfer());

    bob.core->stop();
    bob.core = makeCore(bob.folder);
    ASSERT_EQ(bob.core->start(), 0);
    const auto room = bob.core->searchChatRoom(nullptr, Factory::get()->createAddress("sip:bob@" + kamailio.domain()),
                                               Factory::get()->createAddress("sip:alice@" + kamailio.domain()), {});
    ASSERT_TRUE(room);
    const auto history = room->getHistoryRangeEvents(0, 2);
    ASSERT_EQ(history.size(), 2u);
    const auto restoredSmall = history.front()->getChatMessage();
    const auto restoredLarge = history.back()->getChatMessage();
    const auto smallFile = restoredSmall->getFileTransferInformation();
    ASSERT_TRUE(smallFile);
    EXPECT_TRUE(smallFile->isFile());
    EXPECT_EQ(smallFile->getName(), "photo.png");
    EXPECT_EQ(smallFile->getType() + "/" + smallFile->getSubtype(), "image/png");
    EXPECT_EQ(smallFile->getFileSize(), photo.size());
    EXPECT_EQ(readBytes(smallFile->getFilePath()), photo);
    EXPECT_EQ(restoredSmall->getUtf8Text(), "us");
    EXPECT_EQ(restoredSmall->getContents().size(), 2u);

    const auto largeFile = restoredLarge->getFileTransferInformation();
    ASSERT_TRUE(largeFile);
    EXPECT_TRUE(largeFile->isFileTransfer());
    EXPECT_EQ(largeFile->getName(), "notes.pdf");
    EXPECT_EQ(largeFile->getFileSize(), notes.size());
    largeFile->setFilePath(downloads + "/notes.pdf");
    ASSERT_TRUE(restoredLarge->downloadContent(largeFile));
    ASSERT_TRUE(iterateUntil(bob.core, [&] { return largeFile->isFile(); }));
    EXPECT_EQ(readBytes(downloads + "/notes.pdf"), notes);

    const auto media = room->getMediaContents();
    const auto documents = room->getDocumentContents();
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media.front()->getName(), "photo.png");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents.front()->getName(), "notes.pdf");
    EXPECT_EQ(documents.front()->getFilePath(), downloads + "/notes.pdf");
}

// A mono 16-bit WAV file of a 440 Hz tone, standing for the microphone.
void writeTone(const std::string &path, double seconds) {
    constexpr int Rate = 48000;
    const auto count = static_cast<std::uint32_t>(Rate * seconds);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t value) { out.write(reinterpret_cast<const char *>(&value), 4); };
    const auto u16 = [&](std::uint16_t value) { out.write(reinterpret_cast<const char *>(&value), 2); };
    out << "RIFF";
    u32(36 + count * 2);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(Rate), u32(Rate * 2), u16(2), u16(16);
    out << "data";
    u32(count * 2);
    for (std::uint32_t i = 0; i < count; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * i / Rate))));
}

TEST_F(FileTransferTest, aVoiceMessageArrivesWithItsDurationAndPlaysThatLong) {
    const std::string tone = alice.folder.file("tone.wav");
    writeTone(tone, 3);
    for (auto *side : {&alice, &bob}) {
        side->core->getConfig()->setString("sound", "file_card_capture", tone);
        side->core->getConfig()->setString("sound", "capture_dev_id", "File: file");
        side->core->getConfig()->setString("sound", "playback_dev_id", "Null: null");
    }
    auto params = alice.core->createRecorderParams();
    params->setFileFormat(2);
    const auto recorder = alice.core->createRecorder(params);
    ASSERT_TRUE(recorder);
    const auto room = alice.roomWith(bobUri());
    ASSERT_EQ(recorder->open(alice.folder.file("voice.mka")), 0);
    EXPECT_FALSE(room->createVoiceRecordingMessage(recorder)) << "still recording";
    ASSERT_EQ(recorder->start(), 0);
    ASSERT_TRUE(iterateUntil(
        alice.core, [&] { return recorder->getDuration() >= 800; }, 5s));
    recorder->close();
    const int recorded = recorder->getDuration();

    const auto message = room->createVoiceRecordingMessage(recorder);
    ASSERT_TRUE(message);
    const auto voice = message->getFileTransferInformation();
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->isVoiceRecording());
    EXPECT_EQ(voice->getFileDuration(), recorded);
    const auto before = bob.recorder->messages.size();
    message->send();
    ASSERT_TRUE(both(alice, bob, [&] { return bob.recorder->messages.size() > before; }));

    const auto received = bob.recorder->messages.back()->getFileTransferInformation();
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->isVoiceRecording());
    EXPECT_EQ(received->getFileDuration(), recorded);
    EXPECT_EQ(received->getType() + "/" + received->getSubtype(), "audio/x-matroska");
    received->setFilePath(downloads + "/" + received->getName());
    ASSERT_TRUE(bob.recorder->messages.back()->downloadContent(received));
    ASSERT_TRUE(both(alice, bob, [&] { return received->isFile(); }));
    auto player = bob.core->createLocalPlayer("Null: null", "", nullptr);
    ASSERT_EQ(player->open(received->getFilePath()), 0);
    EXPECT_NEAR(player->getDuration(), recorded, 100);
}

// A file description for bob's MESSAGE to alice, naming url as the file's address.
SipRequest fileMessage(int sipPort, int fromPort, const std::string &callId, const std::string &name,
                       const std::string &url, std::uint64_t size) {
    SipRequest request;
    request.method = "MESSAGE";
    request.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
    request.from = "sip:bob@127.0.0.1:" + std::to_string(fromPort);
    request.to = "sip:alice@127.0.0.1";
    request.callId = callId;
    request.contentType = "application/vnd.gsma.rcs-ft-http+xml";
    request.body = R"(<?xml version="1.0" encoding="UTF-8"?><file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp">)"
                   R"(<file-info type="file"><file-size>)" +
                   std::to_string(size) + "</file-size><file-name>" + name +
                   "</file-name><content-type>text/plain</content-type><data url=\"" + url + "\"/></file-info></file>";
    return request;
}

// The engine downloading a file runs in a child process that is killed halfway through: nothing of the download
// may stay, in the download folder or anywhere, and the message must be downloadable again.
TEST(FileTransferKill, aDownloadCutByAKillLeavesNoPartFileAndCanBeDownloadedAgain) {
    TempFolder folder;
    const std::string downloads = folder.file("downloads");
    const std::string started = folder.file("started");
    fs::create_directories(downloads);
    testpeers::FileTransferServer server({.stall = 5s});
    const std::string bytes = patterned(300000, 11);
    // The first GET sends half of the file and then nothing; the next ones send all of it.
    const std::string url = server.serve(bytes, "stallonce");
    const int sipPort = testpeers::freePort();
    const std::string lines = "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Factory::get()->setDownloadDir(downloads);
        auto core = makeCore(folder, lines);
        core->start();
        addUnregisteredAlice(*core);
        auto arrivals = std::make_shared<ChatRecorder>();
        core->addListener(arrivals);
        auto got = std::make_shared<TransferRecorder>();
        iterateUntil(
            core,
            [&] {
                if (!arrivals->messages.empty() && got->states.empty()) {
                    const auto message = arrivals->messages.front();
                    const auto file = message->getFileTransferInformation();
                    message->addListener(got);
                    file->setFilePath(downloads + "/" + file->getName());
                    message->downloadContent(file);
                }
                if (!got->progress.empty() && got->progress.back().first > 0 && !fs::exists(started))
                    std::ofstream(started) << "bytes arrived";
                return false;
            },
            30s);
        ::_exit(0);
    }

    SipSocket bob;
    ASSERT_TRUE(bob.valid());
    // Until the child listens and knows alice: the same request again while it has not answered, which a child
    // that already has it takes as a retransmission, and a new one only once it turned the last one down.
    int answered = 0;
    int attempt = 0;
    auto request = fileMessage(sipPort, bob.port(), "kill-0", "report.bin", url, bytes.size());
    for (int sending = 0; sending < 50 && answered != 200; ++sending) {
        if (answered >= 300) {
            request =
                fileMessage(sipPort, bob.port(), "kill-" + std::to_string(++attempt), "report.bin", url, bytes.size());
            answered = 0;
        }
        bob.send(request.text(bob.port()), sipPort);
        testpeers::waitUntil(
            [&] {
                for (const auto &answer : bob.receive())
                    if (statusOf(answer) >= 200 && headerOf(answer, "Call-ID") == request.callId)
                        answered = statusOf(answer);
                return answered >= 200;
            },
            200ms);
    }
    const bool halfway = answered == 200 && testpeers::waitUntil([&] { return fs::exists(started); }, 20s);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(halfway) << answered << "\n" << server.requestLog();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(filesUnder(downloads).empty()) << *filesUnder(downloads).begin();

    Factory::get()->setDownloadDir(downloads);
    auto core = makeCore(folder, lines);
    ASSERT_EQ(core->start(), 0);
    for (const auto &file : filesUnder(folder.path()))
        EXPECT_EQ(file.find("download-"), std::string::npos) << file;
    const auto room =
        core->searchChatRoom(nullptr, Factory::get()->createAddress("sip:alice@127.0.0.1"),
                             Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(bob.port())), {});
    ASSERT_TRUE(room);
    const auto history = room->getHistoryEvents(0);
    ASSERT_EQ(history.size(), 1u);
    const auto message = history.front()->getChatMessage();
    EXPECT_EQ(message->getState(), MessageState::Delivered);
    const auto file = message->getFileTransferInformation();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFileTransfer());
    file->setFilePath(downloads + "/report.bin");
    ASSERT_TRUE(message->downloadContent(file));
    ASSERT_TRUE(iterateUntil(
        core, [&] { return file->isFile(); }, 10s))
        << server.requestLog();
    EXPECT_EQ(readBytes(downloads + "/report.bin"), bytes);
    EXPECT_EQ(filesUnder(downloads), std::set<std::string>{"report.bin"});
    core->stop();
    Factory::get()->setDownloadDir("");
}

// The same for an upload: the message killed while its file went to the server can be sent again.
TEST(FileTransferKill, anUploadCutByAKillCanBeSentAgain) {
    TempFolder folder;
    const std::string started = folder.file("started");
    testpeers::FileTransferServer server({.stall = 5s});
    SipSocket bob;
    ASSERT_TRUE(bob.valid());
    const std::string bobUri = "sip:bob@127.0.0.1:" + std::to_string(bob.port());
    const std::string bytes = patterned(200000, 13);
    const std::string path = folder.file("slides.bin");
    writeBytes(path, bytes);
    const int sipPort = testpeers::freePort();
    const std::string lines = "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto core = makeCore(folder, lines);
        core->start();
        addUnregisteredAlice(*core);
        // The server takes the whole file and never answers.
        core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/stall"));
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        const auto room = core->createChatRoom(params, {Factory::get()->createAddress(bobUri)});
        const auto message = room->createEmptyMessage();
        message->addFileContent(Factory::get()->createContentFromFile(path));
        auto sent = std::make_shared<TransferRecorder>();
        message->addListener(sent);
        message->send();
        iterateUntil(
            core,
            [&] {
                if (!sent->progress.empty() && sent->progress.back().first == bytes.size() && !fs::exists(started))
                    std::ofstream(started) << "file sent";
                return false;
            },
            30s);
        ::_exit(0);
    }
    const bool uploaded = testpeers::waitUntil([&] { return fs::exists(started); }, 20s);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(uploaded) << server.requestLog();
    ASSERT_TRUE(WIFSIGNALED(status));

    auto core = makeCore(folder, lines);
    ASSERT_EQ(core->start(), 0);
    const auto room = core->searchChatRoom(nullptr, Factory::get()->createAddress("sip:alice@127.0.0.1"),
                                           Factory::get()->createAddress(bobUri), {});
    ASSERT_TRUE(room);
    const auto history = room->getHistoryEvents(0);
    ASSERT_EQ(history.size(), 1u);
    const auto message = history.front()->getChatMessage();
    EXPECT_TRUE(message->isOutgoing());
    EXPECT_EQ(message->getState(), MessageState::FileTransferError);
    core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload"));
    auto sent = std::make_shared<TransferRecorder>();
    message->addListener(sent);
    message->send();
    ASSERT_TRUE(iterateUntil(
        core, [&] { return sent->saw(MessageState::FileTransferDone); }, 10s))
        << server.requestLog();
    ASSERT_EQ(server.storedFiles().size(), 1u);
    EXPECT_EQ(readBytes(server.storedFiles().front().string()), bytes);
    core->stop();
}

// Alice's core alone, unregistered, told of files by a bare socket that names them as a hostile peer would.
class HostileFileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, "sip_udp_port=" + std::to_string(sipPort) + "\nsip_tls_port=-1\n");
        ASSERT_TRUE(core);
        core->addListener(recorder);
        ASSERT_EQ(core->start(), 0);
        ASSERT_TRUE(addUnregisteredAlice(*core));
        core->setMaxSizeForAutoDownloadIncomingFiles(0);
        core->setRootCa(ca.caCertificate().string());
        core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload"));
        ASSERT_TRUE(bob.valid());
    }
    void TearDown() override {
        Factory::get()->setDownloadDir("");
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    int tell(const std::string &name, const std::string &url, std::size_t size, int index) {
        SipRequest request;
        request.method = "MESSAGE";
        request.uri = "sip:alice@127.0.0.1:" + std::to_string(sipPort);
        request.from = "sip:bob@127.0.0.1:" + std::to_string(bob.port());
        request.to = "sip:alice@127.0.0.1";
        request.callId = "hostile-" + std::to_string(index);
        request.contentType = "application/vnd.gsma.rcs-ft-http+xml";
        request.body = R"(<?xml version="1.0" encoding="UTF-8"?><file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp">)"
                       R"(<file-info type="file"><file-size>)" +
                       std::to_string(size) + "</file-size><file-name>" + name +
                       "</file-name><content-type>text/plain</content-type><data url=\"" + url +
                       "\"/></file-info></file>";
        const auto answers = floodCore(core, bob, sipPort, 1, [&](int) { return request; });
        return answers.byStatus.empty() ? 0 : answers.byStatus.begin()->first;
    }

    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<ChatRecorder> recorder = std::make_shared<ChatRecorder>();
    SipSocket bob;
    TempFolder caFolder;
    testpeers::TestCa ca{caFolder.path()};
    testpeers::FileTransferServer server{{.tls = &ca}};
};

TEST_F(HostileFileNameTest, receivedNamesLandSafelyInTheDownloadFolder) {
    const struct {
        std::string name;
        std::string stored;
    } cases[] = {
        {"../../x", "x"}, {"../../.bashrc", ".bashrc"},
        {"a/b\\c", "c"},  {"ctl\ttab\nname", "ctltabname"},
        {"", "file"},     {".", "file"},
        {"..", "file"},   {std::string(300, 'n'), std::string(255, 'n')},
    };
    const auto outside = filesUnder(folder.path());
    int index = 0;
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const std::string downloads = folder.file("downloads/case" + std::to_string(index) + "/inner");
        fs::create_directories(downloads);
        Factory::get()->setDownloadDir(downloads);
        const std::string bytes = "payload " + std::to_string(index);
        ASSERT_EQ(tell(each.name, server.serve(bytes), bytes.size(), index++), 200);
        const auto message = recorder->messages.back();
        const auto file = message->getFileTransferInformation();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->getName(), each.stored);
        ASSERT_TRUE(iterateUntil(core, [&] { return file->isFile(); }));
        EXPECT_EQ(file->getFilePath(), downloads + "/" + each.stored);
        EXPECT_EQ(readBytes(file->getFilePath()), bytes);
        EXPECT_EQ(filesUnder(downloads), std::set<std::string>{each.stored});
    }
    // Nothing was written anywhere else: the engine's own files aside, only the download folders hold new files.
    for (const auto &file : filesUnder(folder.path())) {
        if (!outside.count(file) && file.rfind("downloads/", 0) != 0) {
            EXPECT_EQ(file.rfind("parlovox", 0), 0u) << file;
        }
    }
    EXPECT_FALSE(fs::exists(folder.file("downloads/x")));
    EXPECT_FALSE(fs::exists(folder.file("x")));
}

// Anyone may send a file description naming any address, a service of this machine's among them: nothing but
// https on the file-transfer server comes unasked, no redirect leads elsewhere, and no more comes than announced
// or than the largest file we would send ourselves.
TEST_F(HostileFileNameTest, automaticDownloadFetchesOnlyWhatTheFileTransferServerHoldsWithinBounds) {
    const std::string downloads = folder.file("downloads");
    fs::create_directories(downloads);
    Factory::get()->setDownloadDir(downloads);
    core->getConfig()->setInt("misc", "max_file_transfer_size", 100000);
    testpeers::FileTransferServer plain;
    testpeers::FileTransferServer elsewhere({.tls = &ca});
    std::string onOwnHostOverHttp = server.serve("plain http");
    onOwnHostOverHttp.replace(0, 5, "http");
    enum class Outcome { NotStarted, Failed, Downloaded };
    const struct {
        const char *name;
        std::string url;
        std::uint64_t size;
        Outcome outcome;
    } cases[] = {
        {"https on the file-transfer server", server.serve("own server"), 10, Outcome::Downloaded},
        {"plain http elsewhere", plain.serve("local service"), 13, Outcome::NotStarted},
        {"https elsewhere", elsewhere.serve("other server"), 12, Outcome::NotStarted},
        {"plain http on the server's host and port", onOwnHostOverHttp, 10, Outcome::NotStarted},
        {"redirected elsewhere", server.url("/redirect/1?to=" + elsewhere.serve("other server")), 12, Outcome::Failed},
        {"redirected on the same server", server.url("/redirect/1?to=" + server.serve("same server")), 11,
         Outcome::Downloaded},
        {"announced beyond the largest file sent", server.url("/endless/1"), 1000000000000, Outcome::NotStarted},
        {"more bytes than announced", server.url("/endless/1"), 100000, Outcome::Failed},
    };
    int index = 0;
    std::set<std::string> downloaded;
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const std::string name = "case" + std::to_string(index) + ".txt";
        ASSERT_EQ(tell(name, each.url, each.size, index++), 200);
        const auto message = recorder->messages.back();
        const auto file = message->getFileTransferInformation();
        ASSERT_TRUE(file);
        if (each.outcome == Outcome::NotStarted) {
            EXPECT_EQ(message->getState(), MessageState::Delivered);
            EXPECT_TRUE(file->isFileTransfer());
            continue;
        }
        ASSERT_TRUE(iterateUntil(core, [&] {
            return message->getState() == MessageState::FileTransferDone ||
                   message->getState() == MessageState::FileTransferError;
        })) << server.requestLog();
        if (each.outcome == Outcome::Downloaded) {
            EXPECT_EQ(message->getState(), MessageState::FileTransferDone);
            EXPECT_EQ(readBytes(downloads + "/" + name).size(), each.size);
            downloaded.insert(name);
        } else {
            EXPECT_EQ(message->getState(), MessageState::FileTransferError);
            EXPECT_TRUE(file->isFileTransfer());
        }
    }
    EXPECT_EQ(filesUnder(downloads), downloaded);
    EXPECT_EQ(plain.requestLog(), "");
    EXPECT_EQ(elsewhere.requestLog(), "");
    // What the user asks for still comes, from wherever the sender put it.
    const auto asked = recorder->messages[1];
    const auto file = asked->getFileTransferInformation();
    file->setFilePath(downloads + "/asked.txt");
    ASSERT_TRUE(asked->downloadContent(file));
    ASSERT_TRUE(iterateUntil(core, [&] { return file->isFile(); })) << plain.requestLog();
    EXPECT_EQ(readBytes(downloads + "/asked.txt"), "local service");
}

TEST_F(HostileFileNameTest, aComposedFileTakesWhatTheComposerLeftOpenFromTheFile) {
    const std::string path = folder.file("Holiday.JPG");
    writeBytes(path, patterned(1234, 9));
    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto room = core->createChatRoom(params, {Factory::get()->createAddress("sip:bob@127.0.0.1")});
    ASSERT_TRUE(room);
    const struct {
        const char *name;
        std::string expected;
    } cases[] = {{"", "Holiday.JPG"}, {"../../beach \x01.jpg", "beach .jpg"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const auto content = core->createContent();
        content->setFilePath(path);
        if (*each.name)
            content->setName(each.name);
        const auto message = room->createEmptyMessage();
        message->addFileContent(content);
        ASSERT_EQ(message->getFileTransferInformation(), content);
        EXPECT_EQ(content->getName(), each.expected);
        EXPECT_EQ(content->getFileSize(), 1234u);
        EXPECT_EQ(content->getType() + "/" + content->getSubtype(), "image/jpeg");
        EXPECT_TRUE(content->isFile());
        EXPECT_FALSE(content->isFileTransfer());
        EXPECT_EQ(content->getFilePath(), path);
    }
}

struct AttachedFileCase {
    const char *name;
    // Makes the thing to attach at path.
    std::function<void(const std::string &path)> make;
    bool attached;
};

void PrintTo(const AttachedFileCase &c, std::ostream *out) {
    *out << c.name;
}

class FileAttachmentTest : public ::testing::TestWithParam<AttachedFileCase> {};

// A named pipe or a folder dropped on the composer is refused at once: reading one would hold the engine until
// something wrote into the pipe, which may never happen.
TEST_P(FileAttachmentTest, onlyARegularFileIsAttached) {
    const auto &c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("dropped");
    c.make(path);
    auto core = makeCore(folder);
    ASSERT_EQ(core->start(), 0);
    ASSERT_TRUE(addUnregisteredAlice(*core));
    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto room = core->createChatRoom(params, {Factory::get()->createAddress("sip:bob@127.0.0.1")});
    ASSERT_TRUE(room);

    // Should the engine wait on the pipe, a writer that opens and closes it ends the wait, and the test fails.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool held = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, 5s, [&] { return finished; }))
            return;
        held = true;
        if (const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
            ::close(writer);
    });
    const auto made = Factory::get()->createContentFromFile(path);
    auto content = core->createContent();
    content->setFilePath(path);
    const bool encrypted = content->isFileEncrypted();
    const auto message = room->createEmptyMessage();
    message->addFileContent(content);
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    watchdog.join();

    EXPECT_FALSE(held) << "the engine waited on the file";
    EXPECT_EQ(made != nullptr, c.attached);
    EXPECT_FALSE(encrypted);
    EXPECT_EQ(message->getContents().size(), c.attached ? 1u : 0u);
    core->stop();
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileAttachmentTest,
    ::testing::Values(
        AttachedFileCase{"namedPipe", [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                         false},
        AttachedFileCase{"folder", [](const std::string &path) { fs::create_directory(path); }, false},
        AttachedFileCase{"regularFile", [](const std::string &path) { writeBytes(path, "bytes"); }, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
