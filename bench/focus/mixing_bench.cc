// CPU the conference server spends on audio per participant: each 20 ms frame every leg's packet is decoded and
// resampled, the mix is made, and each leg's own mix (all but itself) is encoded and sent. Run by hand:
// parlovox_focus_mixing_bench [frames per measure, default 1500 = 30 s of audio].
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "focus/audio_mixer.hh"
#include "focus/mixer_leg.hh"
#include "media/audio_codec.hh"
#include "media/rtp_packet.hh"

using namespace parlovox;

namespace {

double cpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A UDP port nobody reads: the legs' packets go there and are dropped once its buffer is full.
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

// One participant's voice as the RTP packets it would send: a tone of its own, encoded once beforehand.
std::vector<std::vector<uint8_t>> voice(const focus::LegCodec &codec, double frequency, int frames) {
    auto encoder = media::createAudioEncoder(codec.name, 0, 16000);
    const int rate = encoder->sampleRate();
    const std::size_t samples = static_cast<std::size_t>(rate / 50);
    std::vector<std::vector<uint8_t>> packets;
    std::vector<int16_t> pcm(samples);
    for (int frame = 0; frame < frames; ++frame) {
        for (std::size_t i = 0; i < samples; ++i)
            pcm[i] = static_cast<int16_t>(
                8000 * std::sin(2 * std::numbers::pi * frequency * double(frame * int(samples) + int(i)) / rate));
        std::vector<uint8_t> payload;
        encoder->encode(pcm.data(), samples, payload);
        packets.push_back(media::buildRtp(static_cast<uint8_t>(codec.payloadType), false, static_cast<uint16_t>(frame),
                                          static_cast<uint32_t>(frame * 960), 1234, payload.data(), payload.size()));
    }
    return packets;
}

double measure(const focus::LegCodec &codec, int participants, int frames) {
    int sink = -1;
    const int port = sinkPort(sink);
    focus::AudioMixer mixer(nullptr);
    std::vector<std::shared_ptr<focus::MixerLeg>> legs;
    std::vector<std::vector<std::vector<uint8_t>>> voices;
    for (int i = 0; i < participants; ++i) {
        auto leg = focus::MixerLeg::create("leg" + std::to_string(i), "127.0.0.1");
        if (!leg || !leg->setCodec(codec)) {
            std::fprintf(stderr, "cannot open leg %d\n", i);
            std::exit(1);
        }
        leg->transport().setRemote(media::SocketAddress::numeric("127.0.0.1", port),
                                   media::SocketAddress::numeric("127.0.0.1", port));
        mixer.add(leg);
        legs.push_back(leg);
        voices.push_back(voice(codec, 300 + 37 * i, 50));
    }
    const double start = cpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < participants; ++i) {
            const auto &packet = voices[std::size_t(i)][std::size_t(frame % 50)];
            legs[std::size_t(i)]->receive(packet.data(), packet.size());
        }
        mixer.mixOnce();
    }
    const double spent = cpuSeconds() - start;
    ::close(sink);
    const double audio = frames * 0.020;
    // Share of one core per participant, in percent.
    return 100.0 * spent / audio / participants;
}

} // namespace

int main(int argc, char **argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1500;
    std::printf("audio mixing at the focus, %d frames (%.0f s of audio) per measure\n", frames, frames * 0.02);
    std::printf("%-6s %12s %28s\n", "codec", "participants", "CPU per participant (% core)");
    for (const auto &codec : {focus::LegCodec{"opus", 96, 48000}, focus::LegCodec{"PCMU", 0, 8000}})
        for (int participants : {3, 10, 30})
            std::printf("%-6s %12d %28.3f\n", codec.name.c_str(), participants, measure(codec, participants, frames));
    return 0;
}
