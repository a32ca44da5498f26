#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat_store.hh"
#include "conference/participant_device_impl.hh"
#include "conference/participant_impl.hh"
#include "focus/conference_document.hh"
#include "sip/challenge_answer.hh"
#include "sip/stack.hh"

namespace parlovox::chat {

class ChatManager;
class ChatRoomImpl;

// The conference side of a chat room: its creation at the chat factory, the subscription to the room's
// conference event package, the participants, admins and devices built from it, and the requests sent to the
// server. What changes is handed to the manager, which keeps the history.
class RoomConference final : public sip::HandleOwner {
public:
    // me: the local identity as the server names members ("sip:user@domain").
    RoomConference(ChatManager &manager, std::weak_ptr<ChatRoomImpl> room, std::string me);
    ~RoomConference() override;
    RoomConference(const RoomConference &) = delete;
    RoomConference &operator=(const RoomConference &) = delete;

    // INVITE to the factory with the subject and the invitees; the answer names the room's address.
    bool create(const std::string &factory, const std::string &subject, const std::vector<std::string> &invitees,
                bool oneToOne, bool encrypted);
    void subscribe(const std::string &uri);
    void unsubscribe();
    bool subscribed() const { return mSubscription != nullptr; }
    // The server's first full state has come (or the stored one stands for it): its members are known.
    bool joined() const { return mJoined; }
    // The core goes: no more requests.
    void abandon();

    const std::string &me() const { return mMeEntity; }
    // Whom create() invited: the members of a room until its server tells them.
    const std::vector<std::string> &invitees() const { return mInvitees; }
    std::list<std::shared_ptr<Participant>> participants() const;
    std::shared_ptr<Participant> meParticipant() const { return mMe; }
    // The participant with that identity (the local one included); null when none.
    std::shared_ptr<conference::ParticipantImpl> participant(const std::string &entity) const;
    // The entity under which the server knows participant; "" for a stranger.
    std::string entityOf(const std::shared_ptr<const Participant> &participant) const;
    // The participants as stored, before the server tells them again; joined: the local user is in the room.
    void restore(const std::vector<ParticipantRow> &rows, bool joined);
    std::vector<ParticipantRow> rows() const;

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    // The creation and the subscription go through the account's proxy, which vouches for our identity to the
    // server; each answers the proxy's challenge once, on a fresh handle with the next CSeq of its Call-ID.
    static constexpr const char *SubscriptionExpires = "600";
    struct Outgoing {
        std::string requestUri;
        std::string to;
        std::string route;
        std::string callId;
        std::uint32_t cseq = 0;
        bool authorized = false;
    };
    void sendCreation(const std::optional<sip::ChallengeAnswer> &authorization);
    void sendSubscription(const std::optional<sip::ChallengeAnswer> &authorization);
    // The answer to a 401/407 of request; none once a first answer was refused, or when no credentials fit.
    std::optional<sip::ChallengeAnswer> challengeAnswer(Outgoing &request, const sip_t *sip, bool proxy,
                                                        const char *method);
    void received(const focus::ConferenceDocument &document);
    void reconcile(bool first);
    void ended(bool removed);

    ChatManager &mManager;
    std::weak_ptr<ChatRoomImpl> mRoom;
    std::string mMeEntity;
    nua_handle_t *mCreation = nullptr;
    nua_handle_t *mSubscription = nullptr;
    Outgoing mCreationRequest;
    std::string mCreationSubject;
    std::string mCreationBody;
    std::vector<std::string> mInvitees;
    Outgoing mSubscriptionRequest;
    focus::ConferenceDocument mDocument;
    bool mJoined = false;
    std::shared_ptr<conference::ParticipantImpl> mMe;
    // By user entity (the local one included), in the server's order, and devices by endpoint.
    std::vector<std::pair<std::string, std::shared_ptr<conference::ParticipantImpl>>> mParticipants;
    std::map<std::string, std::shared_ptr<conference::ParticipantDeviceImpl>> mDevices;
};

} // namespace parlovox::chat
