#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <parlovox/call_log.hh>

namespace parlovox::storage {

// The engine's call log: plain values that the call code sets and CallLogStore::save writes. Outlives the store
// safely: it holds no reference back to it.
class CallLogImpl final : public CallLog {
public:
    CallLogImpl(Call::Dir dir, std::shared_ptr<const Address> from, std::shared_ptr<const Address> to);

    std::string getCallId() const override { return mCallId; }
    Call::Dir getDir() const override { return mDir; }
    Call::Status getStatus() const override { return mStatus; }
    time_t getStartDate() const override { return mStartDate; }
    int getDuration() const override { return mDuration; }
    float getQuality() const override { return mQuality; }
    bool isVideoEnabled() const override { return mVideoEnabled; }
    std::shared_ptr<const Address> getFromAddress() const override { return mFrom; }
    std::shared_ptr<const Address> getToAddress() const override { return mTo; }
    std::shared_ptr<const Address> getRemoteAddress() const override;
    std::shared_ptr<const Address> getLocalAddress() const override;
    bool wasConference() const override { return mConference; }
    std::shared_ptr<ConferenceInfo> getConferenceInfo() const override;

    void setCallId(const std::string &callId) { mCallId = callId; }
    void setStatus(Call::Status status) { mStatus = status; }
    void setStartDate(time_t date) { mStartDate = date; }
    void setDuration(int seconds) { mDuration = seconds; }
    void setQuality(float quality) { mQuality = quality; }
    void setVideoEnabled(bool enabled) { mVideoEnabled = enabled; }
    void setConference(bool conference) { mConference = conference; }
    // The peer stays the peer: From and To change places with the direction.
    void setDir(Call::Dir dir);
    // The group call's subject, for a conference no stored meeting describes.
    void setConferenceSubject(const std::string &subject) { mConferenceSubject = subject; }
    const std::string &conferenceSubject() const { return mConferenceSubject; }
    // The dialog's To may change after creation (redirect, tags).
    void setToAddress(std::shared_ptr<const Address> to) { mTo = std::move(to); }
    void setFromAddress(std::shared_ptr<const Address> from) { mFrom = std::move(from); }

    // Row id; 0 while not written yet or after removal.
    std::int64_t storageId() const { return mId; }
    bool removed() const { return mRemoved; }

private:
    friend class CallLogStore;

    Call::Dir mDir;
    Call::Status mStatus = Call::Status::Aborted;
    std::shared_ptr<const Address> mFrom;
    std::shared_ptr<const Address> mTo;
    std::string mCallId;
    time_t mStartDate = 0;
    int mDuration = 0;
    float mQuality = 0.0f;
    bool mVideoEnabled = false;
    bool mConference = false;
    std::string mConferenceSubject;
    std::int64_t mId = 0;
    bool mRemoved = false;
    // The stored meeting whose address is the remote one (the store's lookup, shared by its logs); may be null.
    std::shared_ptr<const std::function<std::shared_ptr<ConferenceInfo>(const std::shared_ptr<const Address> &)>>
        mMeetingOf;
};

} // namespace parlovox::storage
