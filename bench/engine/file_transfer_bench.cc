// What a chat file costs the engine: a 50 MB file uploaded by one core to the test file-transfer server and
// downloaded by another, each with its time and the growth of the process's peak memory, which stays far below the
// file's size because files go between disk and network in chunks.
// Run by hand: parlovox_file_transfer_bench; it prints one figure a line.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <sys/resource.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/file_transfer_server.hh>
#include <testpeers/ports.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

#include "short_run.hh"

namespace {

using Clock = std::chrono::steady_clock;
using parlovox::test::makeCore;
using parlovox::test::TempFolder;

const std::size_t FileSize = benchSize<std::size_t>(50, 1) * 1024 * 1024;

// The process's peak resident memory so far.
long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class Received : public parlovox::CoreListener {
public:
    void onMessageReceived(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &,
                           const std::shared_ptr<parlovox::ChatMessage> &received) override {
        message = received;
    }
    std::shared_ptr<parlovox::ChatMessage> message;
};

// A core with an account that does not register, listening on its own port.
struct Party {
    explicit Party(const std::string &user)
        : port(testpeers::freePort()),
          core(makeCore(folder, "sip_udp_port=" + std::to_string(port) + "\nsip_tls_port=-1\n")) {
        core->addListener(received);
        core->start();
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:" + user + "@127.0.0.1"));
        params->enableRegister(false);
        core->addAccount(core->createAccount(params));
    }
    ~Party() { core->stop(); }

    TempFolder folder;
    int port;
    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<Received> received = std::make_shared<Received>();
};

bool drive(Party &a, Party &b, const std::function<bool()> &done) {
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        a.core->iterate();
        b.core->iterate();
    }
    return true;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main() {
    testpeers::FileTransferServer server;
    Party alice("alice");
    Party bob("bob");
    alice.core->getConfig()->setString("misc", "file_transfer_server_url", server.url("/upload"));
    const std::string path = alice.folder.file("large.bin");
    {
        std::ofstream out(path, std::ios::binary);
        const std::string block(1024 * 1024, 'x');
        for (std::size_t written = 0; written < FileSize; written += block.size())
            out << block;
    }
    auto params = alice.core->createConferenceParams(nullptr);
    params->enableChat(true);
    const auto room = alice.core->createChatRoom(
        params, {parlovox::Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(bob.port))});
    const auto message = room->createEmptyMessage();
    message->addFileContent(parlovox::Factory::get()->createContentFromFile(path));

    const long before = peakKib();
    auto start = Clock::now();
    message->send();
    if (!drive(alice, bob, [&] { return bob.received->message != nullptr; })) {
        std::printf("the file did not arrive: state %d\n", static_cast<int>(message->getState()));
        return 1;
    }
    const double upload = secondsSince(start);
    const long afterUpload = peakKib();

    const auto received = bob.received->message;
    const auto file = received->getFileTransferInformation();
    file->setFilePath(bob.folder.file("large.bin"));
    start = Clock::now();
    received->downloadContent(file);
    if (!drive(alice, bob,
               [&] {
                   return file->isFile() || received->getState() == parlovox::ChatMessage::State::FileTransferError;
               }) ||
        !file->isFile()) {
        std::printf("the download failed\n");
        return 1;
    }
    const double download = secondsSince(start);
    const long afterDownload = peakKib();

    std::printf("file: %zu bytes\n", FileSize);
    std::printf("upload and message: %.2f s (%.1f MB/s), peak memory growth %ld KiB\n", upload, FileSize / 1e6 / upload,
                afterUpload - before);
    std::printf("download: %.2f s (%.1f MB/s), peak memory growth %ld KiB\n", download, FileSize / 1e6 / download,
                afterDownload - afterUpload);
    return 0;
}
