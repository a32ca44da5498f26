// The conversations of group calls and meetings: a room at the chat factory whose members are those of the call.
#include <sofia-sip/sip_header.h>
#include <sofia-sip/url.h>

#include "focus/focus_server.hh"

namespace parlovox::focus {

bool FocusServer::asksForChat(const sip_t *sip, bool &encrypted) {
    const url_t *target = sip && sip->sip_request ? sip->sip_request->rq_url : nullptr;
    if (!target || !target->url_params)
        return false;
    encrypted = url_has_param(target, "encrypted");
    return url_has_param(target, "chat");
}

void FocusServer::openChat(FocusConference &conference, const std::vector<std::string> &members, bool encrypted) {
    if (!mChats || !conference.chatRoom().empty())
        return;
    conference.setChatRoom(
        mChats->createForConference(conference.uri(), conference.subject(), conference.creator(), members, encrypted));
}

void FocusServer::joinChat(const FocusConference &conference, const std::string &entity) {
    if (mChats && !conference.chatRoom().empty())
        mChats->addMember(conference.chatRoom(), entity);
}

} // namespace parlovox::focus
