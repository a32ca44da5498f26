#pragma once

#include <string>

#include <parlovox/enums.hh>

namespace parlovox {

// One second's view of a media stream. Rates in kbit/s, loss in percent, times in milliseconds.
class CallStats {
public:
    struct Values {
        StreamType type = StreamType::Audio;
        float uploadBandwidth = 0;
        float downloadBandwidth = 0;
        // Loss the peer reports about what we send (RTCP), and loss we see in what we receive.
        float senderLossRate = 0;
        float receiverLossRate = 0;
        float jitterBufferSizeMs = 0;
        float receiverInterarrivalJitterMs = 0;
        float senderInterarrivalJitterMs = 0;
        float roundTripDelayMs = 0;
        // 0 (unusable) to 5 (perfect), from loss, jitter and round-trip time.
        float quality = 0;
        unsigned long long packetsSent = 0;
        unsigned long long packetsReceived = 0;
        unsigned long long packetsLost = 0;
        unsigned long long packetsDiscarded = 0;
    };

    CallStats() = default;
    explicit CallStats(const Values &values) : mValues(values) {}

    StreamType getType() const { return mValues.type; }
    float getUploadBandwidth() const { return mValues.uploadBandwidth; }
    float getDownloadBandwidth() const { return mValues.downloadBandwidth; }
    float getSenderLossRate() const { return mValues.senderLossRate; }
    float getReceiverLossRate() const { return mValues.receiverLossRate; }
    float getJitterBufferSizeMs() const { return mValues.jitterBufferSizeMs; }
    float getReceiverInterarrivalJitter() const { return mValues.receiverInterarrivalJitterMs; }
    float getSenderInterarrivalJitter() const { return mValues.senderInterarrivalJitterMs; }
    float getRoundTripDelay() const { return mValues.roundTripDelayMs; }
    float getQuality() const { return mValues.quality; }
    const Values &values() const { return mValues; }

    // No encryption yet: the ZRTP fields stay empty.
    std::string getZrtpCipherAlgo() const { return {}; }
    std::string getZrtpKeyAgreementAlgo() const { return {}; }
    std::string getZrtpHashAlgo() const { return {}; }
    std::string getZrtpAuthTagAlgo() const { return {}; }
    std::string getZrtpSasAlgo() const { return {}; }
    bool isZrtpKeyAgreementAlgoPostQuantum() const { return false; }

private:
    Values mValues;
};

} // namespace parlovox
