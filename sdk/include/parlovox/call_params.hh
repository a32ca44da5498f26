#pragma once

#include <list>
#include <memory>
#include <string>
#include <utility>

#include <parlovox/conference.hh>
#include <parlovox/enums.hh>
#include <parlovox/payload_type.hh>
#include <parlovox/video.hh>

namespace parlovox {

class Account;

// What a call asks for (Core::createCallParams, then inviteAddressWithParams, acceptWithParams or update), and,
// read from Call::getCurrentParams or getRemoteParams, what was negotiated or what the peer asked for.
class CallParams {
public:
    void enableVideo(bool enabled) { mVideo = enabled; }
    bool videoEnabled() const { return mVideo; }
    void enableCamera(bool enabled) { mCamera = enabled; }
    bool cameraEnabled() const { return mCamera; }
    void enableMic(bool enabled) { mMic = enabled; }
    bool micEnabled() const { return mMic; }
    void enableScreenSharing(bool enabled) { mScreenSharing = enabled; }
    bool screenSharingEnabled() const { return mScreenSharing; }
    // What a conference focus forwards to this call: every other camera (Grid) or the one heard most.
    void setConferenceVideoLayout(Conference::Layout layout) { mConferenceLayout = layout; }
    Conference::Layout getConferenceVideoLayout() const { return mConferenceLayout; }
    void setVideoDirection(MediaDirection direction) { mVideoDirection = direction; }
    MediaDirection getVideoDirection() const { return mVideoDirection; }
    // Direction of the audio stream: SendRecv, or what hold made of it.
    void setAudioDirection(MediaDirection direction) { mAudioDirection = direction; }
    MediaDirection getAudioDirection() const { return mAudioDirection; }

    void setMediaEncryption(MediaEncryption encryption) { mEncryption = encryption; }
    MediaEncryption getMediaEncryption() const { return mEncryption; }

    // Path of the call recording; "" when unset.
    void setRecordFile(const std::string &path) { mRecordFile = path; }
    std::string getRecordFile() const { return mRecordFile; }
    // Local params: we record. Remote params: the peer says it records.
    bool isRecording() const { return mRecording; }
    void setRecording(bool recording) { mRecording = recording; }

    // Extra header of the INVITE. -1 when the name is not a SIP token or the value spans lines.
    int addCustomHeader(const std::string &name, const std::string &value);
    // Value of the first such header, "" when absent; names ignore case.
    std::string getCustomHeader(const std::string &name) const;
    const std::list<std::pair<std::string, std::string>> &customHeaders() const { return mHeaders; }

    // The account placing or answering the call; null: the default account.
    void setAccount(std::shared_ptr<Account> account) { mAccount = std::move(account); }
    std::shared_ptr<Account> getAccount() const { return mAccount; }

    // Negotiated codec; null when none.
    std::shared_ptr<const PayloadType> getUsedAudioPayloadType() const { return mAudioPayload; }
    std::shared_ptr<const PayloadType> getUsedVideoPayloadType() const { return mVideoPayload; }
    void setUsedAudioPayloadType(std::shared_ptr<const PayloadType> type) { mAudioPayload = std::move(type); }
    void setUsedVideoPayloadType(std::shared_ptr<const PayloadType> type) { mVideoPayload = std::move(type); }
    // What the video stream sends and receives, from its last statistics; null and 0 without video.
    std::shared_ptr<const VideoDefinition> getSentVideoDefinition() const { return mSentDefinition; }
    std::shared_ptr<const VideoDefinition> getReceivedVideoDefinition() const { return mReceivedDefinition; }
    float getSentFramerate() const { return mSentFramerate; }
    float getReceivedFramerate() const { return mReceivedFramerate; }
    void setVideoFigures(std::shared_ptr<const VideoDefinition> sent, std::shared_ptr<const VideoDefinition> received,
                         float sentFramerate, float receivedFramerate) {
        mSentDefinition = std::move(sent);
        mReceivedDefinition = std::move(received);
        mSentFramerate = sentFramerate;
        mReceivedFramerate = receivedFramerate;
    }

    // Video asked for without a direction to send or receive it makes no sense.
    bool isValid() const { return !mVideo || mVideoDirection != MediaDirection::Invalid; }

    std::shared_ptr<CallParams> clone() const { return std::make_shared<CallParams>(*this); }

private:
    bool mVideo = false;
    bool mCamera = true;
    bool mMic = true;
    bool mScreenSharing = false;
    Conference::Layout mConferenceLayout = Conference::Layout::ActiveSpeaker;
    MediaDirection mVideoDirection = MediaDirection::SendRecv;
    MediaDirection mAudioDirection = MediaDirection::SendRecv;
    MediaEncryption mEncryption = MediaEncryption::None;
    std::string mRecordFile;
    bool mRecording = false;
    std::list<std::pair<std::string, std::string>> mHeaders;
    std::shared_ptr<Account> mAccount;
    std::shared_ptr<const PayloadType> mAudioPayload;
    std::shared_ptr<const PayloadType> mVideoPayload;
    std::shared_ptr<const VideoDefinition> mSentDefinition;
    std::shared_ptr<const VideoDefinition> mReceivedDefinition;
    float mSentFramerate = 0;
    float mReceivedFramerate = 0;
};

} // namespace parlovox
