#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "media/rtp_transport.hh"
#include "media/srtp_session.hh"
#include "media/zrtp_session.hh"

namespace parlovox::media {

// The SRTP protection of a further stream of a ZRTP call (video beside the audio that ran the handshake): its keys
// derive from the session key of that handshake, so the stream is as safe as the audio the users verified. Its
// media stays blocked both ways until the handshake is secure.
class ZrtpSharedKeys final : public PacketProtection {
public:
    ZrtpSharedKeys(std::shared_ptr<ZrtpSession> session, std::string stream);

    bool protect(std::vector<uint8_t> &packet, bool rtcp) override;
    bool unprotect(std::vector<uint8_t> &packet, bool rtcp) override;

private:
    std::shared_ptr<SrtpSession> srtp();

    std::shared_ptr<ZrtpSession> mSession;
    std::string mStream;
    std::mutex mMutex;
    std::shared_ptr<SrtpSession> mSrtp;
};

} // namespace parlovox::media
