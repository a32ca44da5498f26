#pragma once

#include <memory>
#include <string>

#include <parlovox/conference.hh>

namespace parlovox {
class ChatRoom;
class Core;
} // namespace parlovox

namespace parlovox::sip {
class Stack;
}

namespace parlovox::account {
class AuthStore;
}

namespace parlovox::conference {

// What the conferences need from the core that owns them.
class ConferenceHost {
public:
    virtual ~ConferenceHost() = default;
    // Null while the core is not started.
    virtual sip::Stack *conferenceStack() = 0;
    virtual std::shared_ptr<Core> conferenceCore() = 0;
    // The accounts' credentials: requests to the conference server answer their proxy's challenges.
    virtual account::AuthStore &authStore() = 0;
    // The conversation of the conference at conferenceUri for the local identity me (see ChatManager::conversationOf).
    virtual std::shared_ptr<ChatRoom> conferenceChatRoom(const std::string &me, const std::string &conferenceUri,
                                                         const std::string &chatUri) const = 0;
    // Tells the core's listeners (onConferenceStateChanged).
    virtual void conferenceStateChanged(const std::shared_ptr<Conference> &conference, Conference::State state) = 0;
};

} // namespace parlovox::conference
