#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sofia-sip/nua.h>

#include "focus/conference_document.hh"

namespace parlovox::focus {

// A member of a chat room at the focus: it stays a member while none of its devices is online.
struct ChatMember {
    std::string entity;
    bool admin = false;
};

// One device following the room: the subscription its messages of state go to.
struct ChatSubscriber {
    nua_handle_t *handle = nullptr;
    std::string entity;
    // The device's Contact.
    std::string endpoint;
    std::time_t since = 0;
    std::uint32_t version = 0;
};

// A chat room the focus hosts: who belongs to it, who follows it from which device, what it is about.
class ChatConference {
public:
    ChatConference(std::string id, std::string uri, std::string subject, bool oneToOne, bool encrypted)
        : mId(std::move(id)), mUri(std::move(uri)), mSubject(std::move(subject)), mOneToOne(oneToOne),
          mEncrypted(encrypted) {}

    const std::string &id() const { return mId; }
    const std::string &uri() const { return mUri; }
    const std::string &subject() const { return mSubject; }
    void setSubject(const std::string &subject) { mSubject = subject; }
    // Whoever made the room: its other devices hear of the room once the making one follows it.
    const std::string &creator() const { return mCreator; }
    void setCreator(const std::string &entity) { mCreator = entity; }
    // True the first time only.
    bool firstCreatorSubscription() { return !std::exchange(mCreatorFollows, true); }
    // The group call or meeting whose conversation this is, which its state names; empty for a room of its own.
    void setConferenceUri(const std::string &uri) { mConferenceUri = uri; }

    ChatMember &member(const std::string &entity);
    ChatMember *findMember(const std::string &entity);
    void removeMember(const std::string &entity);
    const std::map<std::string, ChatMember> &members() const { return mMembers; }

    std::vector<ChatSubscriber> &subscribers() { return mSubscribers; }
    ChatSubscriber *findSubscriber(nua_handle_t *handle);

    ConferenceDocument fullState() const;
    // A partial document telling one member as it now is, devices included, or as gone.
    ConferenceDocument memberChange(const std::string &entity, bool deleted) const;
    ConferenceDocument subjectChange() const;

private:
    UserEntry entry(const ChatMember &member) const;

    std::string mId;
    std::string mUri;
    std::string mSubject;
    std::string mCreator;
    std::string mConferenceUri;
    bool mCreatorFollows = false;
    bool mOneToOne;
    // Members seal their messages for each other; the focus only relays them.
    bool mEncrypted;
    std::map<std::string, ChatMember> mMembers;
    std::vector<ChatSubscriber> mSubscribers;
};

} // namespace parlovox::focus
