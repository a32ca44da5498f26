#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sofia-sip/nua.h>

#include "call/media_security.hh"
#include "call/sdp.hh"
#include "focus/audio_mixer.hh"
#include "focus/conference_document.hh"
#include "focus/video_router.hh"

namespace parlovox::focus {

// One device of a participant at the focus: its session and its place in the mix.
struct FocusDevice {
    std::string endpoint;
    // RFC 4575 status: "dialing-out", "connected", "on-hold", "muted-via-focus".
    std::string status;
    std::time_t joined = 0;
    bool speaking = false;
    // Its session says it records (a=record:on).
    bool recording = false;
    nua_handle_t *handle = nullptr;
    std::shared_ptr<MixerLeg> leg;
    // Null when the session carries no video.
    std::shared_ptr<VideoLeg> video;
    // The SDES keys of the video line of a call the focus placed; empty for none.
    std::vector<call::SdpCrypto> offeredVideoKeys;
    // How the session's media are protected, once the participant made an offer.
    std::shared_ptr<call::MediaSecurity> security;
};

struct FocusUser {
    std::string entity;
    // The name the member gives himself in what he sends; the others are shown it.
    std::string displayText;
    // True when name, not empty, is new: a request without a name leaves the known one.
    bool takeDisplayName(const std::string &name) {
        if (name.empty() || name == displayText)
            return false;
        displayText = name;
        return true;
    }
    bool admin = false;
    std::vector<FocusDevice> devices;
};

// A subscriber to the conference's event package, with the version of the last document it was sent.
struct FocusSubscription {
    nua_handle_t *handle = nullptr;
    std::uint32_t version = 0;
    // The member who asked for it.
    std::string entity;
};

// One conference the focus hosts: who is in it, with which devices, what it is about, and its mix.
class FocusConference {
public:
    // creator: who asked for it (its creator or a meeting's organiser), who is invited to it.
    FocusConference(std::string id, std::string uri, std::string subject, std::string creator,
                    AudioMixer::EventHandler mixerEvents);

    const std::string &id() const { return mId; }
    const std::string &creator() const { return mCreator; }
    // Who may join: the invited, or anyone once the conference is open.
    void invite(const std::string &entity) { mInvited.insert(entity); }
    void open() { mOpen = true; }
    bool admits(const std::string &entity) const { return mOpen || mInvited.contains(entity); }
    const std::string &uri() const { return mUri; }
    const std::string &subject() const { return mSubject; }
    void setSubject(const std::string &subject) { mSubject = subject; }
    // The address of the conference's conversation at the chat factory; empty when it has none.
    const std::string &chatRoom() const { return mChatRoom; }
    void setChatRoom(const std::string &uri) { mChatRoom = uri; }
    AudioMixer &mixer() { return mMixer; }
    VideoRouter &router() { return mRouter; }

    FocusUser &user(const std::string &entity);
    FocusUser *findUser(const std::string &entity);
    void removeUser(const std::string &entity);
    std::map<std::string, FocusUser> &users() { return mUsers; }
    // The device holding handle, with its user; null when none does.
    FocusDevice *findDevice(nua_handle_t *handle, FocusUser **owner = nullptr);
    FocusDevice *findDeviceByLeg(const std::string &legId, FocusUser **owner = nullptr);
    bool empty() const;
    bool hadDevices() const { return mHadDevices; }
    void noteDevice() { mHadDevices = true; }

    std::vector<FocusSubscription> &subscriptions() { return mSubscriptions; }

    ConferenceDocument fullState() const;
    // A partial document telling one user as he now is (or as gone).
    ConferenceDocument userChange(const FocusUser &user, bool deleted) const;
    ConferenceDocument subjectChange() const;
    ConferenceDocument activeSpeakerChange(const std::string &endpoint) const;
    const std::string &activeSpeaker() const { return mActiveSpeaker; }
    void setActiveSpeaker(const std::string &endpoint) { mActiveSpeaker = endpoint; }

private:
    UserEntry entry(const FocusUser &user) const;

    std::string mId;
    std::string mUri;
    std::string mSubject;
    std::string mCreator;
    std::string mChatRoom;
    std::set<std::string> mInvited;
    bool mOpen = false;
    bool mHadDevices = false;
    std::string mActiveSpeaker;
    std::map<std::string, FocusUser> mUsers;
    std::vector<FocusSubscription> mSubscriptions;
    AudioMixer mMixer;
    VideoRouter mRouter;
};

} // namespace parlovox::focus
