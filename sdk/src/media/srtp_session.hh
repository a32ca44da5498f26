#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "media/rtp_transport.hh"

namespace parlovox::media {

// The SRTP crypto suites we speak, by their SDP names (RFC 4568).
enum class SrtpSuite { AesCm128HmacSha1_80, AesCm128HmacSha1_32 };

// Master key (16 bytes) followed by master salt (14 bytes).
constexpr std::size_t SrtpKeyLength = 30;

std::string_view srtpSuiteName(SrtpSuite suite);
// False for a suite we do not speak.
bool srtpSuiteFromName(std::string_view name, SrtpSuite &suite);
// A fresh random master key and salt.
std::vector<uint8_t> makeSrtpKey();

// SRTP and SRTCP of one stream: our key protects what we send, the peer's unprotects what we receive. Either side
// is usable from any thread.
class SrtpSession final : public PacketProtection {
public:
    // Null when a key has the wrong length or libsrtp refuses it.
    static std::shared_ptr<SrtpSession> create(SrtpSuite suite, const std::vector<uint8_t> &sendKey,
                                               const std::vector<uint8_t> &receiveKey);
    ~SrtpSession() override;
    SrtpSession(const SrtpSession &) = delete;
    SrtpSession &operator=(const SrtpSession &) = delete;

    bool protect(std::vector<uint8_t> &packet, bool rtcp) override;
    bool unprotect(std::vector<uint8_t> &packet, bool rtcp) override;

private:
    SrtpSession() = default;

    std::mutex mSendMutex;
    std::mutex mReceiveMutex;
    void *mSend = nullptr;
    void *mReceive = nullptr;
};

} // namespace parlovox::media
