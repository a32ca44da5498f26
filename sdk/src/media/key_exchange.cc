#include "media/key_exchange.hh"

#include <chrono>

namespace parlovox::media {

namespace {

constexpr auto TickInterval = std::chrono::milliseconds(20);

} // namespace

KeyExchange::KeyExchange(std::shared_ptr<EventSink> sink, Settled settled)
    : mSink(std::move(sink)), mSettled(std::move(settled)) {}

KeyExchange::~KeyExchange() {
    stopTimer();
}

void KeyExchange::stopTimer() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mTimer.joinable() && mTimer.get_id() != std::this_thread::get_id())
        mTimer.join();
}

bool KeyExchange::protect(std::vector<uint8_t> &packet, bool rtcp) {
    std::shared_ptr<SrtpSession> srtp;
    {
        std::lock_guard lock(mSrtpMutex);
        srtp = mSrtp;
    }
    return srtp && srtp->protect(packet, rtcp);
}

bool KeyExchange::unprotect(std::vector<uint8_t> &packet, bool rtcp) {
    std::shared_ptr<SrtpSession> srtp;
    {
        std::lock_guard lock(mSrtpMutex);
        srtp = mSrtp;
    }
    return srtp && srtp->unprotect(packet, rtcp);
}

bool KeyExchange::takeExchangePacket(const std::vector<uint8_t> &packet) {
    std::lock_guard lock(mMutex);
    if (!isExchangePacket(packet))
        return false;
    if (!mStopping)
        onPacket(packet);
    return true;
}

void KeyExchange::setExchangeSender(Sender sender) {
    bool start = false;
    {
        std::lock_guard lock(mSenderMutex);
        mSender = std::move(sender);
        start = mSender && !mStarted;
        mStarted = mStarted || start;
    }
    if (!start)
        return;
    {
        std::lock_guard lock(mMutex);
        onStart();
    }
    mTimer = std::thread([this] { timerLoop(); });
}

bool KeyExchange::send(const std::vector<uint8_t> &packet) {
    std::lock_guard lock(mSenderMutex);
    return mSender && mSender(packet);
}

void KeyExchange::succeed(SrtpSuite suite, const std::vector<uint8_t> &sendKey,
                          const std::vector<uint8_t> &receiveKey) {
    if (mDone)
        return;
    auto srtp = SrtpSession::create(suite, sendKey, receiveKey);
    if (!srtp) {
        fail("SRTP refused the negotiated keys");
        return;
    }
    {
        std::lock_guard lock(mSrtpMutex);
        mSrtp = std::move(srtp);
    }
    mDone = true;
    tell(true, {});
}

void KeyExchange::fail(const std::string &why) {
    if (mDone)
        return;
    mDone = true;
    tell(false, why);
}

void KeyExchange::tell(bool ok, const std::string &why) {
    if (mSink && mSettled)
        mSink->post([settled = mSettled, ok, why] { settled(ok, why); });
}

void KeyExchange::timerLoop() {
    std::unique_lock lock(mMutex);
    while (!mStopping) {
        mWake.wait_for(lock, TickInterval, [this] { return mStopping; });
        if (!mStopping)
            onTick();
    }
}

} // namespace parlovox::media
