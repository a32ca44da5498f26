/*
 * Keeps the users and devices of one conference and turns them into conference documents. Lookups
 * by address, session handle or audio leg return pointers into mUsers, which hold only until that
 * user is erased or his device list is rearranged. The full state and the user changes share
 * entry(), so a user reads the same in both. Documents are only built here, from the state at the
 * time of the call, so callers change the state first; their version stays 0, as each
 * FocusSubscription has its own.
 */
#include "focus/focus_conference.hh"

namespace parlovox::focus {

namespace {

const char *directionName(MediaDirection direction) {
    switch (direction) {
    case MediaDirection::SendRecv:
        return "sendrecv";
    case MediaDirection::SendOnly:
        return "sendonly";
    case MediaDirection::RecvOnly:
        return "recvonly";
    default:
        return "inactive";
    }
}

// The device's video as the others receive it: its camera, or its screen while it shares one, under the SSRC the
// focus forwards it with. The status is the device's own direction.
MediaEntry videoEntry(const VideoLeg &leg, bool held) {
    const auto format = leg.format();
    MediaEntry media;
    media.id = "2";
    media.type = "video";
    // Label, SSRC and content follow the same format copy, so they agree: leg "7" sharing a screen
    // gives "7-screen", the screen SSRC and "slides".
    media.label = leg.id() + (format.screen ? "-screen" : "-camera");
    media.srcId = format.screen ? leg.screenSsrc() : leg.cameraSsrc();
    // Being held or having a negative payload number overrides the direction; payload number 0
    // counts as a usable one.
    media.status = held || format.payloadNumber < 0 ? "inactive" : directionName(format.direction);
    media.content = format.screen ? "slides" : "main";
    return media;
}

} // namespace

FocusConference::FocusConference(std::string id, std::string uri, std::string subject, std::string creator,
                                 AudioMixer::EventHandler mixerEvents)
    : mId(std::move(id)), mUri(std::move(uri)), mSubject(std::move(subject)), mCreator(std::move(creator)),
      mMixer(std::move(mixerEvents)) {
    // Inserts the member, not the parameter, which has been moved from. The creator is thus
    // admitted before the conference is opened.
    mInvited.insert(mCreator);
}

// Creates the user when absent, so findUser is the one to ask whether somebody is there. A user
// without devices still leaves empty() true.
FocusUser &FocusConference::user(const std::string &entity) {
    auto &user = mUsers[entity];
    user.entity = entity;
    return user;
}

FocusUser *FocusConference::findUser(const std::string &entity) {
    const auto found = mUsers.find(entity);
    return found == mUsers.end() ? nullptr : &found->second;
}

// Leaves mInvited alone, so admits() answers for this address as it did before.
void FocusConference::removeUser(const std::string &entity) {
    mUsers.erase(entity);
}

// owner is written only on a match; callers that test it afterwards must start it at null.
FocusDevice *FocusConference::findDevice(nua_handle_t *handle, FocusUser **owner) {
    for (auto &[entity, user] : mUsers)
        for (auto &device : user.devices)
            if (device.handle == handle) {
                if (owner)
                    *owner = &user;
                return &device;
            }
    return nullptr;
}

FocusDevice *FocusConference::findDeviceByLeg(const std::string &legId, FocusUser **owner) {
    for (auto &[entity, user] : mUsers)
        for (auto &device : user.devices)
            if (device.leg && device.leg->id() == legId) {
                if (owner)
                    *owner = &user;
                return &device;
            }
    return nullptr;
}

bool FocusConference::empty() const {
    for (const auto &[entity, user] : mUsers)
        if (!user.devices.empty())
            return false;
    return true;
}

UserEntry FocusConference::entry(const FocusUser &user) const {
    UserEntry entry;
    entry.entity = user.entity;
    if (!user.displayText.empty())
        entry.displayText = user.displayText;
    entry.roles = std::vector<std::string>{user.admin ? "admin" : "participant"};
    for (const auto &device : user.devices) {
        EndpointEntry endpoint;
        endpoint.entity = device.endpoint;
        endpoint.status = device.status;
        endpoint.joiningTime = device.joined;
        endpoint.speaking = device.speaking;
        // Derived from the status alone, so an "on-hold" device is told as not muted.
        endpoint.muted = device.status == "muted-via-focus";
        endpoint.recording = device.recording;
        // Makes the list present even if nothing is added: a device with neither leg says it has
        // no media, rather than leaving them untold.
        endpoint.media.emplace();
        if (device.leg)
            endpoint.media->push_back(
                {"1", "audio", "", device.status == "on-hold" ? "inactive" : "sendrecv", "main", std::nullopt});
        if (device.video)
            endpoint.media->push_back(videoEntry(*device.video, device.status == "on-hold"));
        entry.endpoints.push_back(std::move(endpoint));
    }
    return entry;
}

ConferenceDocument FocusConference::fullState() const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "full";
    document.subject = mSubject;
    if (!mChatRoom.empty())
        document.confUris = std::vector<ConferenceUri>{{mChatRoom, "chat"}};
    // The focus is a participant of its own: clients tell it apart by its role.
    UserEntry focus;
    focus.entity = mUri;
    focus.roles = std::vector<std::string>{"focus"};
    document.users.push_back(std::move(focus));
    for (const auto &[entity, user] : mUsers)
        document.users.push_back(entry(user));
    // Set even when empty, which tells that nobody speaks; leaving it out would say nothing about
    // the speaker.
    document.activeSpeaker = mActiveSpeaker;
    return document;
}

ConferenceDocument FocusConference::userChange(const FocusUser &user, bool deleted) const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "partial";
    if (deleted) {
        UserEntry gone;
        gone.entity = user.entity;
        gone.state = "deleted";
        document.users.push_back(std::move(gone));
    } else {
        document.users.push_back(entry(user));
    }
    return document;
}

ConferenceDocument FocusConference::subjectChange() const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "partial";
    document.subject = mSubject;
    return document;
}

// Tells the endpoint passed in and does not store it; setActiveSpeaker has to be called as well
// for fullState to agree.
ConferenceDocument FocusConference::activeSpeakerChange(const std::string &endpoint) const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "partial";
    document.activeSpeaker = endpoint;
    return document;
}

} // namespace parlovox::focus
