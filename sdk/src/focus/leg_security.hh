#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "call/media_security.hh"
#include "media/dtls_srtp.hh"
#include "media/event_sink.hh"
#include "media/zrtp_session.hh"

namespace parlovox::focus {

// What the encryption of a session's audio settled, which its video follows: SDES keys of its own, a DTLS
// handshake of its own on the video port with the same certificate, or keys derived from the audio's ZRTP session.
struct VideoKeys {
    MediaEncryption audio = MediaEncryption::None;
    std::optional<media::DtlsIdentity> identity;
    std::shared_ptr<media::ZrtpSession> zrtp;
    std::shared_ptr<media::EventSink> sink;
};

// The focus ends each participant's media encryption itself, as a called or calling party would: SDES keys,
// DTLS-SRTP with the focus's own certificate, or ZRTP with retained secrets kept for the server's run. What one
// participant sends is unprotected here and protected again, with that leg's keys, for each other one: keys are
// never shared between legs. Handshake outcomes come back on the focus's thread at drain().
class LegSecurity {
public:
    // Null when no certificate could be made.
    static std::shared_ptr<LegSecurity> create();
    LegSecurity(const LegSecurity &) = delete;
    LegSecurity &operator=(const LegSecurity &) = delete;

    // The protection of one new leg.
    std::shared_ptr<call::MediaSecurity> newLeg();
    // What the leg's audio settled, for its video line.
    VideoKeys videoKeys(const call::MediaSecurity &leg) const;
    // What the leg's audio offered, for the video line of the same offer.
    VideoKeys offeredVideoKeys(const call::MediaSecurity &leg) const;
    const media::DtlsIdentity &identity() const { return mIdentity; }
    // Runs what the handshakes told since the last call.
    void drain();

private:
    class Events final : public media::EventSink {
    public:
        void post(Task task) override;
        std::deque<Task> take();

    private:
        std::mutex mMutex;
        std::deque<Task> mTasks;
    };

    LegSecurity() = default;

    media::DtlsIdentity mIdentity;
    std::shared_ptr<media::zrtp::Cache> mZrtpCache;
    std::shared_ptr<Events> mEvents;
};

// Takes a participant's offer for a leg's audio: false when it must be refused. The leg's transport gets its
// protection, and our answer's audio its security lines.
bool answerAudioSecurity(call::MediaSecurity &security, const call::SdpAudio &offer, call::SdpAudio &answer,
                         media::RtpTransport &transport);

} // namespace parlovox::focus
