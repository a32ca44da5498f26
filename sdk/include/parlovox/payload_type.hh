#pragma once

#include <functional>
#include <memory>
#include <string>

namespace parlovox {

// A codec the engine can offer, with its RTP description. Lists of payload types are in priority order.
class PayloadType {
public:
    PayloadType(std::string mimeType, int clockRate, int channels, int number, std::string recvFmtp = {},
                std::string encoderDescription = {});

    std::string getMimeType() const { return mMimeType; }
    int getClockRate() const { return mClockRate; }
    int getChannels() const { return mChannels; }
    // RTP payload type number: static (0, 8) or dynamic (96-127).
    int getNumber() const { return mNumber; }
    std::string getRecvFmtp() const { return mRecvFmtp; }
    std::string getEncoderDescription() const { return mEncoderDescription; }
    // Lower comes first when offering.
    int getPriority() const { return mPriority; }
    void setPriority(int priority) { mPriority = priority; }

    bool enabled() const { return mEnabled; }
    // The new state holds at once; whoever persists it is told through the change handler.
    int enable(bool enabled);
    void setChangeHandler(std::function<void(const PayloadType &)> handler) { mChangeHandler = std::move(handler); }

    std::shared_ptr<PayloadType> clone() const;

private:
    std::string mMimeType;
    int mClockRate;
    int mChannels;
    int mNumber;
    std::string mRecvFmtp;
    std::string mEncoderDescription;
    int mPriority = 0;
    bool mEnabled = true;
    std::function<void(const PayloadType &)> mChangeHandler;
};

} // namespace parlovox
