#include "focus/chat_conference.hh"

#include <algorithm>

namespace parlovox::focus {

ChatMember &ChatConference::member(const std::string &entity) {
    auto &member = mMembers[entity];
    member.entity = entity;
    return member;
}

ChatMember *ChatConference::findMember(const std::string &entity) {
    const auto found = mMembers.find(entity);
    return found == mMembers.end() ? nullptr : &found->second;
}

void ChatConference::removeMember(const std::string &entity) {
    mMembers.erase(entity);
}

ChatSubscriber *ChatConference::findSubscriber(nua_handle_t *handle) {
    const auto found = std::find_if(mSubscribers.begin(), mSubscribers.end(),
                                    [&](const ChatSubscriber &subscriber) { return subscriber.handle == handle; });
    return found == mSubscribers.end() ? nullptr : &*found;
}

UserEntry ChatConference::entry(const ChatMember &member) const {
    UserEntry entry;
    entry.entity = member.entity;
    entry.roles = std::vector<std::string>{member.admin ? "admin" : "participant"};
    for (const auto &subscriber : mSubscribers) {
        if (subscriber.entity != member.entity)
            continue;
        EndpointEntry endpoint;
        endpoint.entity = subscriber.endpoint;
        endpoint.status = "connected";
        endpoint.joiningTime = subscriber.since;
        endpoint.media.emplace();
        entry.endpoints.push_back(std::move(endpoint));
    }
    return entry;
}

ConferenceDocument ChatConference::fullState() const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "full";
    document.subject = mSubject;
    if (mOneToOne || mEncrypted)
        document.keywords = mOneToOne && mEncrypted ? "one-to-one encrypted" : mOneToOne ? "one-to-one" : "encrypted";
    if (!mConferenceUri.empty())
        document.confUris = std::vector<ConferenceUri>{{mConferenceUri, "participation"}};
    for (const auto &[entity, member] : mMembers)
        document.users.push_back(entry(member));
    return document;
}

ConferenceDocument ChatConference::memberChange(const std::string &entity, bool deleted) const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "partial";
    const auto found = mMembers.find(entity);
    if (deleted || found == mMembers.end()) {
        UserEntry gone;
        gone.entity = entity;
        gone.state = "deleted";
        document.users.push_back(std::move(gone));
    } else {
        auto user = entry(found->second);
        // The whole user: devices that went are gone from it too.
        user.state = "full";
        document.users.push_back(std::move(user));
    }
    return document;
}

ConferenceDocument ChatConference::subjectChange() const {
    ConferenceDocument document;
    document.entity = mUri;
    document.state = "partial";
    document.subject = mSubject;
    return document;
}

} // namespace parlovox::focus
