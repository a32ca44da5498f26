/*
 * Links the core with its conference and meeting managers. Core events pass through both managers
 * before the listeners get them, and conference requests are handed to the conference manager. The
 * default layout lives in the configuration alone.
 */
#include <parlovox/config.hh>

#include "chat/chat_manager.hh"
#include "chat/chat_room_impl.hh"
#include "conference/conference_manager.hh"
#include "core/core_impl.hh"
#include "meeting/meeting_manager.hh"

namespace parlovox::core {

void CoreImpl::notifyCoreListeners(const std::function<void(CoreListener &)> &call) {
    // Both managers are called directly, ahead of the listeners, so their handling of an event is
    // over by the time a listener looks at conferences or meetings.
    call(*mConferences);
    // Invitations to meetings arrive as messages, stored before the program hears of the message.
    call(meetings());
    mListeners.notify(call);
}

void CoreImpl::conferenceStateChanged(const std::shared_ptr<Conference> &conference, Conference::State state) {
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onConferenceStateChanged(self, conference, state); });
}

std::shared_ptr<ChatRoom> CoreImpl::conferenceChatRoom(const std::string &me, const std::string &conferenceUri,
                                                       const std::string &chatUri) const {
    return chats().conversationOf(me, conferenceUri, chatUri);
}

std::shared_ptr<Conference> CoreImpl::createConferenceWithParams(std::shared_ptr<ConferenceParams> params) {
    // Null parameters are accepted and mean the default account. The account is read first because
    // the next line moves the parameters away.
    auto account = params && params->getAccount() ? params->getAccount() : getDefaultAccount();
    return mConferences->create(std::move(params), account);
}

std::shared_ptr<Conference> CoreImpl::getConferenceOfCall(const std::shared_ptr<Call> &call) const {
    return mConferences->conferenceOf(call);
}

} // namespace parlovox::core

namespace parlovox {

Conference::Layout Core::getDefaultConferenceLayout() const {
    // The program's settings page writes the same key.
    const int value =
        getConfig()->getInt("video", "conference_layout", static_cast<int>(Conference::Layout::ActiveSpeaker));
    // A missing key gives ActiveSpeaker, while any other stored number, even one outside the
    // enumeration, reads as Grid.
    return value == static_cast<int>(Conference::Layout::ActiveSpeaker) ? Conference::Layout::ActiveSpeaker
                                                                        : Conference::Layout::Grid;
}

void Core::setDefaultConferenceLayout(Conference::Layout layout) {
    getConfig()->setInt("video", "conference_layout", static_cast<int>(layout));
}

} // namespace parlovox
