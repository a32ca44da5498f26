#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "focus/chat_conference.hh"
#include "focus/mixer_leg.hh"
#include "focus/proxy_trust.hh"
#include "sip/stack.hh"

namespace parlovox::focus {

// The chat rooms of the focus: made by an INVITE to the chat factory, followed over the conference event package,
// their messages relayed to every member, their admin requests carried out. Members are told by their From
// identity, which the proxy in front of the focus vouches for: with a proxy set, requests that did not come
// through it are refused.
class ChatFactory final : public sip::HandleOwner {
public:
    // host: the host:port the rooms' addresses name; mediaAddress: where the session of a creation says its
    // (inactive) stream is; outboundProxy: next hop towards members and the proxy whose requests are trusted
    // ("": straight, and every From is taken as written); roomsInterval: how often a user's rooms are sent again.
    ChatFactory(sip::Stack &stack, std::string hostPort, std::string mediaAddress, std::string outboundProxy,
                std::chrono::seconds roomsInterval);
    ~ChatFactory() override;
    ChatFactory(const ChatFactory &) = delete;
    ChatFactory &operator=(const ChatFactory &) = delete;

    // The request names one of the focus's chat room addresses (whether or not the room still exists).
    static bool names(const sip_t *sip);
    // An INVITE to the chat factory: subject, the invitees of its resource list and the session offer it made, if
    // any. A room carries no media: an offer is answered with its streams refused, none is met by an inactive offer
    // of ours that the ACK must answer (RFC 3261 13.2.1).
    void create(nua_handle_t *handle, const sip_t *sip, const std::string &offer,
                const std::vector<std::string> &invitees);
    // The conversation of the group call or meeting at conferenceUri, made by the focus itself: creator (who made
    // the call or organises the meeting) runs it, every member is invited. Returns the room's address.
    std::string createForConference(const std::string &conferenceUri, const std::string &subject,
                                    const std::string &creator, const std::vector<std::string> &members,
                                    bool encrypted);
    // Makes entity a member of the room at roomUri, as someone joining its call is: the others are told, it is
    // invited. Nothing when it is one already or the room is gone.
    void addMember(const std::string &roomUri, const std::string &entity);
    void subscribe(nua_handle_t *handle, const sip_t *sip);
    // A MESSAGE to a room: a message to relay or an admin request.
    void message(nua_handle_t *handle, const sip_t *sip);
    // A MESSAGE to the factory: a device of the sender asks to be invited into the sender's rooms again. A user
    // gets them once per interval: a request within it is answered 202 and met, together with every other one
    // meanwhile, when the interval is over.
    void roomsRequest(nua_handle_t *handle, const sip_t *sip);
    // Tells every subscriber its room is over.
    void shutdown();
    // Sends again the relayed messages whose retry is due, and the rooms asked for whose interval is over.
    void tick(std::chrono::steady_clock::time_point now);
    std::size_t count() const { return mRooms.size(); }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    // False, with the request refused, when it did not come through the proxy.
    bool vouchedFor(nua_handle_t *handle, const sip_t *sip, bool destroy);
    ChatConference *roomOf(const sip_t *sip);
    ChatConference *roomOfHandle(nua_handle_t *handle);
    void adminRequest(ChatConference &room, const std::string &sender, nua_handle_t *handle, const sip_t *sip);
    void relay(ChatConference &room, const std::string &sender, nua_handle_t *handle, const sip_t *sip);
    // A MESSAGE from the room to a member's address of record (every device of it).
    void sendTo(const ChatConference &room, const std::string &entity, const std::string &type,
                const std::string &body);
    // What was relayed, kept until its answer: a member's side that turns it away for the moment (too fast from
    // one sender, overloaded) gets it again later, so that the author's Delivered holds.
    struct Relay {
        std::string from;
        std::string entity;
        std::string type;
        std::string body;
        int attempts = 0;
    };
    void send(Relay relay);
    void relayAnswered(nua_handle_t *handle, int status, const sip_t *sip);
    // The author of a message that a member's side finally refused hears of it as that member's failed delivery.
    void tellRefusal(const Relay &relay);
    // A member whose side refuses the room's invitation as a kind of request it cannot take is out of the room:
    // it would never see a message, and the others would take it for a member.
    void dropUnreachable(const Relay &relay, int status);
    void invite(const ChatConference &room, const std::string &entity);
    // Invites the user into every room it is a member of; returns how many.
    std::size_t inviteEverywhere(const std::string &entity);
    void publish(ChatConference &room, const ConferenceDocument &change);
    void notify(ChatSubscriber &subscriber, const ConferenceDocument &document, bool last = false);
    // The member's subscriptions end (it left or was removed).
    void dropSubscribers(ChatConference &room, const std::string &entity);
    void dropSubscriber(nua_handle_t *handle);
    void end(const std::string &id);

    sip::Stack &mStack;
    std::string mHostPort;
    std::string mMediaAddress;
    std::string mOutboundProxy;
    ProxyTrust mTrust;
    std::map<std::string, std::unique_ptr<ChatConference>> mRooms;
    // Handles of subscriptions and sessions, with their room; relayed messages have none.
    std::map<nua_handle_t *, std::string> mHandles;
    // Creations whose 200 carried our offer, with the port it names held until the session ends.
    struct OwnOffer {
        std::string offer;
        std::shared_ptr<MixerLeg> port;
    };
    std::map<nua_handle_t *, OwnOffer> mOwnOffers;
    std::map<nua_handle_t *, Relay> mRelays;
    std::multimap<std::chrono::steady_clock::time_point, Relay> mRetries;
    // The users whose rooms were sent lately: when, and whether a request waits for the interval's end.
    struct RoomsSent {
        std::chrono::steady_clock::time_point at;
        bool asked = false;
    };
    std::chrono::seconds mRoomsInterval;
    std::map<std::string, RoomsSent> mRoomsSent;
};

} // namespace parlovox::focus
