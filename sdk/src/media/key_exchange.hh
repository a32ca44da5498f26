#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/event_sink.hh"
#include "media/rtp_transport.hh"
#include "media/srtp_session.hh"

namespace parlovox::media {

// An SRTP protection whose keys come from a handshake on the media port (DTLS-SRTP, ZRTP). Media stays blocked
// both ways until the handshake settles; its outcome is told once, on the core's thread through the sink.
class KeyExchange : public PacketProtection {
public:
    // ok false: the handshake failed for good (the text says why, never with key material).
    using Settled = std::function<void(bool ok, const std::string &why)>;

    ~KeyExchange() override;
    KeyExchange(const KeyExchange &) = delete;
    KeyExchange &operator=(const KeyExchange &) = delete;

    bool protect(std::vector<uint8_t> &packet, bool rtcp) override;
    bool unprotect(std::vector<uint8_t> &packet, bool rtcp) override;
    bool takeExchangePacket(const std::vector<uint8_t> &packet) override;
    void setExchangeSender(Sender sender) override;

protected:
    KeyExchange(std::shared_ptr<EventSink> sink, Settled settled);

    // Called with mMutex held.
    virtual bool isExchangePacket(const std::vector<uint8_t> &packet) const = 0;
    virtual void onPacket(const std::vector<uint8_t> &packet) = 0;
    // The first sender arrived: the handshake may begin.
    virtual void onStart() = 0;
    // Every few tens of milliseconds until settled: retransmissions and time-outs.
    virtual void onTick() = 0;

    // From the subclass, with mMutex held.
    bool send(const std::vector<uint8_t> &packet);
    void succeed(SrtpSuite suite, const std::vector<uint8_t> &sendKey, const std::vector<uint8_t> &receiveKey);
    void fail(const std::string &why);
    bool done() const { return mDone; }
    // Stops the timer thread; subclasses call it first in their destructor, so that no tick reaches a half-gone
    // object.
    void stopTimer();

    mutable std::mutex mMutex;

private:
    void timerLoop();
    void tell(bool ok, const std::string &why);

    std::shared_ptr<EventSink> mSink;
    Settled mSettled;
    std::mutex mSenderMutex;
    Sender mSender;
    bool mStarted = false;
    bool mDone = false;
    // Apart from mMutex, so that media never waits for handshake work (a secrets file being flushed, say).
    mutable std::mutex mSrtpMutex;
    std::shared_ptr<SrtpSession> mSrtp;
    std::condition_variable mWake;
    bool mStopping = false;
    std::thread mTimer;
};

} // namespace parlovox::media
