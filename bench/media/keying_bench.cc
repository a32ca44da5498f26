// Prints the figures of media encryption: the time a DTLS-SRTP and a ZRTP handshake take in one process (no
// network delay), the cost of ZRTP's two key agreements, and the CPU of a two-way Opus call on loopback in the
// clear, with SDES keys and keyed by ZRTP. Argument: seconds per call (default 10).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "media/audio_stream.hh"
#include "media/dtls_srtp.hh"
#include "media/file_sound_card.hh"
#include "media/srtp_session.hh"
#include "media/zrtp_session.hh"
#include "sip/agent_certificate.hh"

using namespace parlovox;
using namespace parlovox::media;
using Clock = std::chrono::steady_clock;

namespace {

// User and system time of all threads of the process together, in microseconds, so a difference of
// two readings covers both ends of a call and any threads they run.
double processCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// Tasks may be posted from any thread; they run on whichever thread calls run(), and nothing runs
// until it does.
class QueueSink final : public EventSink {
public:
    void post(Task task) override {
        std::lock_guard lock(mMutex);
        mTasks.push_back(std::move(task));
    }
    void run() {
        std::deque<Task> tasks;
        {
            std::lock_guard lock(mMutex);
            // The queue is taken whole and the lock let go before the tasks run, so a task may
            // itself post without deadlock. What it posts waits for the next run().
            tasks.swap(mTasks);
        }
        for (auto &task : tasks)
            task();
    }

private:
    std::mutex mMutex;
    std::deque<Task> mTasks;
};

// Carries datagrams between two exchanges through queues, so that neither side is entered from the other's lock.
struct Pipe {
    std::mutex mutex;
    std::deque<std::vector<uint8_t>> toA, toB;
};

// Plays both ends of a handshake on the calling thread and returns the milliseconds until both
// have settled, or -1 if either failed or ten seconds passed. The clock starts after make(), so
// creating the two exchanges is not in the figure.
template <typename Make> double handshakeMs(Make make) {
    auto sink = std::make_shared<QueueSink>();
    int settled = 0;
    bool ok = true;
    auto told = [&](bool success, const std::string &) {
        // Each side reports once it is done, so two reports end the loop. The counters have no
        // lock: they rely on being told on the thread that runs this loop.
        ++settled;
        ok = ok && success;
    };
    auto [a, b] = make(sink, told);
    Pipe pipe;
    const auto start = Clock::now();
    a->setExchangeSender([&](const std::vector<uint8_t> &packet) {
        std::lock_guard lock(pipe.mutex);
        pipe.toB.push_back(packet);
        return true;
    });
    b->setExchangeSender([&](const std::vector<uint8_t> &packet) {
        std::lock_guard lock(pipe.mutex);
        pipe.toA.push_back(packet);
        return true;
    });
    // One packet is delivered per turn, those for a first, then the posted tasks run. The loop
    // never sleeps, so no waiting time is added to a handshake.
    while (settled < 2 && Clock::now() - start < std::chrono::seconds(10)) {
        std::vector<uint8_t> packet;
        bool forA = false;
        {
            std::lock_guard lock(pipe.mutex);
            if (!pipe.toA.empty()) {
                packet = std::move(pipe.toA.front());
                pipe.toA.pop_front();
                forA = true;
            } else if (!pipe.toB.empty()) {
                packet = std::move(pipe.toB.front());
                pipe.toB.pop_front();
            }
        }
        // Called without the pipe's lock: a side may answer from inside this call, and its sender
        // takes that same mutex.
        if (!packet.empty())
            (forA ? a : b)->takeExchangePacket(packet);
        sink->run();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The senders refer to pipe, which is declared after a and b and so is destroyed before them.
    // Unset, they cannot reach it late.
    a->setExchangeSender({});
    b->setExchangeSender({});
    return settled == 2 && ok ? ms : -1;
}

DtlsIdentity identity() {
    DtlsIdentity made;
    sip::makeSelfSigned(made.certificatePem, made.keyPem);
    made.fingerprint = certificateFingerprint(made.certificatePem);
    return made;
}

void keyAgreements(const std::filesystem::path &folder) {
    // The certificates are made once, outside the timed rounds.
    const auto alice = identity();
    const auto bob = identity();
    const int rounds = 20;
    double dtls = 0, zrtp = 0, zrtpDh3k = 0;
    for (int i = 0; i < rounds; ++i) {
        dtls += handshakeMs([&](std::shared_ptr<EventSink> sink, KeyExchange::Settled told) {
            // The two sides take opposite roles, and each is given the fingerprint of the other's
            // certificate, not its own.
            return std::pair{DtlsSrtp::create(alice, true, bob.fingerprint, sink, told),
                             DtlsSrtp::create(bob, false, alice.fingerprint, sink, told)};
        });
        zrtp += handshakeMs([&](std::shared_ptr<EventSink> sink, KeyExchange::Settled told) {
            // Each side has a cache file of its own. The paths stay the same over the rounds and
            // for DH-3k below, so whatever a cache stores is there for the next handshake.
            auto a = ZrtpSession::create(std::make_shared<zrtp::Cache>((folder / "a").string()), {}, sink, told);
            auto b = ZrtpSession::create(std::make_shared<zrtp::Cache>((folder / "b").string()), {}, sink, told);
            // In ZRTP the side whose Commit is taken becomes the initiator; here a alone is given
            // leave to send one.
            a->setMayCommit(true);
            return std::pair{a, b};
        });
        zrtpDh3k += handshakeMs([&](std::shared_ptr<EventSink> sink, KeyExchange::Settled told) {
            auto a = ZrtpSession::create(std::make_shared<zrtp::Cache>((folder / "a").string()), {"DH3k"}, sink, told);
            auto b = ZrtpSession::create(std::make_shared<zrtp::Cache>((folder / "b").string()), {"DH3k"}, sink, told);
            a->setMayCommit(true);
            return std::pair{a, b};
        });
    }
    std::printf("DTLS-SRTP handshake (P-256 certificates), in process: %.2f ms\n", dtls / rounds);
    std::printf("ZRTP handshake (X25519), in process: %.2f ms\n", zrtp / rounds);
    std::printf("ZRTP handshake (DH-3k), in process: %.2f ms\n", zrtpDh3k / rounds);
    // Here making the key pairs is timed too. Only a computes the shared secret, so b's half of
    // the work is not in the figure.
    for (const char *type : {"X255", "DH3k"}) {
        const auto start = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            auto a = zrtp::KeyAgreement::create(type);
            auto b = zrtp::KeyAgreement::create(type);
            a->agree(b->publicValue());
        }
        std::printf("ZRTP %s: two key pairs and one agreement: %.2f ms\n", type,
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds);
    }
}

enum class Keys { Plain, Sdes, Zrtp };

// CPU of a two-way Opus call on loopback (both ends in this process), in percent of one core.
double callCpu(Keys keys, int seconds, const std::filesystem::path &folder) {
    auto sink = std::make_shared<QueueSink>();
    auto card = std::make_shared<NullSoundCard>();
    AudioStream a(sink), b(sink);
    a.bind("127.0.0.1");
    b.bind("127.0.0.1");
    // Both ends are bound first, because each needs the local port of the other.
    a.setRemote("127.0.0.1", b.localRtpPort());
    b.setRemote("127.0.0.1", a.localRtpPort());
    AudioStreamParams params;
    params.sendPayload = {96, "opus", 48000, 2};
    params.captureCard = card;
    params.playbackCard = card;
    auto pa = params, pb = params;
    if (keys == Keys::Sdes) {
        // The keys are crossed: the first key of one end is the second of the other, so each
        // direction has its own key and both ends agree on it.
        const auto k1 = makeSrtpKey(), k2 = makeSrtpKey();
        pa.protection = SrtpSession::create(SrtpSuite::AesCm128HmacSha1_80, k1, k2);
        pb.protection = SrtpSession::create(SrtpSuite::AesCm128HmacSha1_80, k2, k1);
    } else if (keys == Keys::Zrtp) {
        // No exchange sender is set here, and the streams start only after the first CPU reading,
        // so the handshake's cost counts in this call's figure.
        auto za = ZrtpSession::create(std::make_shared<zrtp::Cache>((folder / "ca").string()), {}, sink, {});
        auto zb = ZrtpSession::create(std::make_shared<zrtp::Cache>((folder / "cb").string()), {}, sink, {});
        za->setMayCommit(true);
        pa.protection = za;
        pb.protection = zb;
    }
    const double cpuBefore = processCpuUs();
    const auto start = Clock::now();
    a.start(pa);
    b.start(pb);
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        // Tasks posted by the streams run here, about every 20 ms; the sleep keeps this loop's own
        // CPU out of the result.
        sink->run();
        usleep(20000);
    }
    const double cpu = processCpuUs() - cpuBefore;
    const auto received = b.stats().values().packetsReceived;
    a.stop();
    b.stop();
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // A 10 s call must bring b at least 400 packets. With fewer, the CPU figure stands for less
    // than a full call, and this note appears above it.
    if (received < static_cast<unsigned long long>(seconds) * 40)
        std::printf("  (only %llu packets arrived)\n", received);
    // For example, 150,000 us of CPU over 10,000,000 us gives 1.5. Threads add up, so the value
    // can pass 100.
    return 100.0 * cpu / wall;
}

} // namespace

int main(int argc, char **argv) {
    // Zero, a negative number or text that is no number becomes 1 second. The time holds for each
    // of the three calls, so the default takes at least 30 seconds.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // The process id keeps the cache files of two simultaneous runs apart.
    const auto folder = std::filesystem::temp_directory_path() / ("parlovox-keying-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    keyAgreements(folder);
    std::printf("Two-way Opus call over loopback, both ends, %d s each:\n", seconds);
    std::printf("  plain RTP: %.2f %% of a core\n", callCpu(Keys::Plain, seconds, folder));
    std::printf("  SRTP (SDES keys): %.2f %% of a core\n", callCpu(Keys::Sdes, seconds, folder));
    std::printf("  SRTP keyed by ZRTP: %.2f %% of a core\n", callCpu(Keys::Zrtp, seconds, folder));
    std::filesystem::remove_all(folder);
    return 0;
}
