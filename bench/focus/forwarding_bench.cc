// CPU the conference server spends forwarding video: each participant's camera sends 25 frames a second of four
// 1100-byte packets, and the focus hands every packet on to each other participant (grid layout), protected again
// with that receiver's keys. Prints the share of one core per forwarded stream (one sender to one receiver), in
// clear and with SRTP. Run by hand: parlovox_focus_forwarding_bench [seconds of video per measure, default 20].
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "focus/video_router.hh"
#include "media/rtp_packet.hh"
#include "media/srtp_session.hh"

using namespace parlovox;

namespace {

constexpr int FramesPerSecond = 25;
constexpr int PacketsPerFrame = 4;
constexpr std::size_t PayloadSize = 1100;

double cpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A UDP port nobody reads: forwarded packets go there and are dropped once its buffer is full.
int sinkPort(int &fd) {
    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&where), sizeof where);
    socklen_t length = sizeof where;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&where), &length);
    return ntohs(where.sin_port);
}

std::vector<uint8_t> randomKey(std::mt19937 &generator) {
    std::vector<uint8_t> key(media::SrtpKeyLength);
    for (auto &byte : key)
        byte = static_cast<uint8_t>(generator());
    return key;
}

double measure(int participants, bool srtp, int seconds) {
    int sink = -1;
    const int port = sinkPort(sink);
    std::mt19937 generator(7);
    focus::VideoRouter router;
    std::vector<std::shared_ptr<focus::VideoLeg>> legs;
    for (int i = 0; i < participants; ++i) {
        auto leg = focus::VideoLeg::create("leg" + std::to_string(i), "127.0.0.1");
        if (!leg) {
            std::fprintf(stderr, "cannot open leg %d\n", i);
            std::exit(1);
        }
        leg->transport().setRemote(media::SocketAddress::numeric("127.0.0.1", port),
                                   media::SocketAddress::numeric("127.0.0.1", port));
        if (srtp)
            leg->transport().setProtection(media::SrtpSession::create(media::SrtpSuite::AesCm128HmacSha1_80,
                                                                      randomKey(generator), randomKey(generator)));
        leg->setFormat({96, MediaDirection::SendRecv, Conference::Layout::Grid, false});
        router.add(leg);
        legs.push_back(leg);
    }
    // The packets are handed to the router as its legs' threads would, once unprotected: only forwarding is measured.
    std::vector<uint8_t> payload(PayloadSize, 0x5a);
    const int packets = seconds * FramesPerSecond * PacketsPerFrame;
    const double start = cpuSeconds();
    for (int n = 0; n < packets; ++n)
        for (int i = 0; i < participants; ++i) {
            auto packet = media::buildRtp(96, n % PacketsPerFrame == PacketsPerFrame - 1, static_cast<uint16_t>(n),
                                          static_cast<uint32_t>(n / PacketsPerFrame * 3600),
                                          static_cast<uint32_t>(1000 + i), payload.data(), payload.size());
            router.route(*legs[std::size_t(i)], packet, false);
        }
    const double spent = cpuSeconds() - start;
    ::close(sink);
    const double streams = double(participants) * (participants - 1);
    if (router.forwarded() != static_cast<std::uint64_t>(packets * streams)) {
        std::fprintf(stderr, "%llu packets forwarded instead of %.0f\n",
                     static_cast<unsigned long long>(router.forwarded()), packets * streams);
        std::exit(1);
    }
    // Share of one core per forwarded stream, in percent.
    return 100.0 * spent / seconds / streams;
}

} // namespace

int main(int argc, char **argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    std::printf("video forwarding at the focus, %d s of video per measure, %d packets/s per camera\n", seconds,
                FramesPerSecond * PacketsPerFrame);
    std::printf("%12s %6s %30s\n", "participants", "keys", "CPU per forwarded stream (% core)");
    for (const bool srtp : {false, true})
        for (const int participants : {3, 10, 30})
            std::printf("%12d %6s %30.3f\n", participants, srtp ? "SRTP" : "clear",
                        measure(participants, srtp, seconds));
    return 0;
}
