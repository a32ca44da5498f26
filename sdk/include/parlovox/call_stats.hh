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

        // ZRTP's algorithms once its handshake settled; empty for other encryptions.
        std::string zrtpCipher;
        std::string zrtpKeyAgreement;
        std::string zrtpHash;
        std::string zrtpAuthTag;
        std::string zrtpSas;
        bool zrtpPostQuantum = false;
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

    std::string getZrtpCipherAlgo() const { return mValues.zrtpCipher; }
    std::string getZrtpKeyAgreementAlgo() const { return mValues.zrtpKeyAgreement; }
    std::string getZrtpHashAlgo() const { return mValues.zrtpHash; }
    std::string getZrtpAuthTagAlgo() const { return mValues.zrtpAuthTag; }
    std::string getZrtpSasAlgo() const { return mValues.zrtpSas; }
    bool isZrtpKeyAgreementAlgoPostQuantum() const { return mValues.zrtpPostQuantum; }

private:
    Values mValues;
};

} // namespace parlovox
