#pragma once

#include <chrono>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "focus/audio_mixer.hh"
#include "focus/chat_factory.hh"
#include "focus/focus_conference.hh"
#include "focus/leg_security.hh"
#include "focus/meeting_store.hh"
#include "focus/mixing_pool.hh"
#include "focus/proxy_trust.hh"
#include "sip/stack.hh"

namespace parlovox::focus {

struct FocusSettings {
    // Where SIP and RTP listen, and the host the conference addresses name.
    std::string bindAddress = "127.0.0.1";
    // -2: a free port.
    int sipPort = -2;
    // The user parts of the factory addresses.
    std::string audioVideoFactory = "conference-factory";
    std::string chatFactory = "chat-factory";
    // Next hop of the calls the focus places to participants ("sip:host:port"); empty: straight to them.
    std::string outboundProxy;
    bool logMessages = false;
    // How the media of the calls the focus places are protected: SRTP with SDES keys, DTLS-SRTP or ZRTP; a callee
    // that cannot take it is called again in clear. Participants who call in get what they offer.
    MediaEncryption mediaEncryption = MediaEncryption::SRTP;
    // A user's devices asking for the user's chat rooms get them at most once in this time.
    std::chrono::seconds roomsRequestInterval{10};
    // Conferences (meetings included) held at once, and of them asked for by one user.
    std::size_t maxConferences = 200;
    std::size_t maxConferencesPerUser = 20;
    // Subscriptions to conference state one user holds at once, in all conferences.
    std::size_t maxSubscriptionsPerUser = 16;
    // The SQLite file that keeps the scheduled meetings across restarts (their addresses hold the SIP port, so a
    // server that keeps them keeps its port); empty: meetings live as long as the server runs.
    std::string database;
};

// The conference server: conference factories, conferences created by an INVITE to a factory and joined by an
// INVITE to their own address, their state told over the conference event package, admin requests, and the
// audio of each conference mixed here. Driven by step() from one thread.
class FocusServer final : public sip::HandleOwner {
public:
    // Null with error set when the SIP transports cannot be opened.
    static std::unique_ptr<FocusServer> create(const FocusSettings &settings, std::string &error);
    ~FocusServer() override;
    FocusServer(const FocusServer &) = delete;
    FocusServer &operator=(const FocusServer &) = delete;

    void step(std::chrono::milliseconds wait);
    // Hangs up every session and tells every subscriber the conferences ended.
    void shutdown();

    std::string audioVideoFactoryUri() const;
    std::string chatFactoryUri() const;
    int sipPort() const;
    std::size_t conferenceCount() const { return mConferences.size(); }
    std::size_t chatRoomCount() const { return mChats ? mChats->count() : 0; }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    FocusServer(const FocusSettings &settings);

    bool onIncomingInvite(nua_handle_t *handle, const sip_t *sip);
    bool onRequest(nua_event_t event, nua_handle_t *handle, const sip_t *sip);
    // A request outside any session names its sender by its From, which only the proxy vouches for: false (the
    // request refused) when it came another way.
    bool vouchedFor(nua_handle_t *handle, const sip_t *sip);
    // False (the request refused) when requester holds as many conferences as one may, or the focus as many as
    // it holds.
    bool admitsConferenceOf(nua_handle_t *handle, const std::string &requester);
    std::size_t subscriptionsOf(const std::string &entity) const;
    FocusConference &addConference(const std::string &id, const std::string &subject, const std::string &creator);
    void createConference(nua_handle_t *handle, const sip_t *sip);
    void join(FocusConference &conference, nua_handle_t *handle, const sip_t *sip,
              const std::vector<std::string> &invitees);
    // Offers SRTP keys unless plain: a callee that cannot take them (488) is called again without.
    void dialOut(FocusConference &conference, const std::string &target, bool plain = false);
    void onReinvite(FocusConference &conference, nua_handle_t *handle, const sip_t *sip);
    void onDialOutAnswer(FocusConference &conference, nua_handle_t *handle, int status, const sip_t *sip);
    void onSubscribe(FocusConference &conference, nua_handle_t *handle, const sip_t *sip);
    void onAdminRequest(FocusConference &conference, nua_handle_t *handle, const sip_t *sip);
    void onRefer(FocusConference &conference, nua_handle_t *handle, const sip_t *sip);
    void sessionEnded(nua_handle_t *handle);
    void removeUser(FocusConference &conference, const std::string &entity);
    // forget: false when the server stops, so that a stored meeting outlives it.
    void endConference(const std::string &id, bool forget = true);
    void publish(FocusConference &conference, const ConferenceDocument &change);
    void notifyFull(FocusConference &conference, FocusSubscription &subscription);
    void drainMixerEvents();
    // Chat rooms live beside the calls, on the same stack.
    void attachChats();
    // Conversations of conferences (focus_conference_chat.cc). A factory INVITE whose URI carries ";chat" asks for
    // one, end-to-end encrypted with ";encrypted" as well.
    static bool asksForChat(const sip_t *sip, bool &encrypted);
    // Makes the conference's conversation, its creator running it, with these members.
    void openChat(FocusConference &conference, const std::vector<std::string> &members, bool encrypted);
    // Whoever is in the conference's call belongs to its conversation too.
    void joinChat(const FocusConference &conference, const std::string &entity);

    // Sessions that ask for a conference without an offer (focus_offerless.cc): the focus makes one in its 200,
    // inactive on a port it holds until the session ends, and the ACK must bring the answer. False when no port
    // could be had (the INVITE was refused).
    bool acceptWithoutOffer(FocusConference &conference, nua_handle_t *handle);
    void onOfferlessAck(nua_handle_t *handle, const sip_t *sip);

    // Scheduled meetings (focus_meetings.cc): a factory INVITE carrying an iCalendar request or cancellation from
    // its organiser creates, updates or cancels a conference that waits for its participants, empty or not, until
    // it is cancelled or its time is over. Each is stored, and a restart brings back those not over.
    static bool isMeetingRequest(const sip_t *sip);
    void restoreMeetings();
    void takeMeetingRequest(nua_handle_t *handle, const sip_t *sip);
    bool keepsWhenEmpty(const std::string &id) const;
    bool isOrganizer(const std::string &id, const std::string &entity) const;
    void endPastMeetings();

    // The conference a request names by its address; null when none.
    FocusConference *conferenceOf(const sip_t *sip);
    FocusConference *conferenceOfHandle(nua_handle_t *handle);
    std::string conferenceUri(const std::string &id) const;
    std::string mediaAddress() const { return mSettings.bindAddress == "*" ? "127.0.0.1" : mSettings.bindAddress; }

    FocusSettings mSettings;
    ProxyTrust mTrust;
    // Before the conferences: their mixers leave it as they end.
    MixingPool mMixing;
    std::unique_ptr<sip::Stack> mStack;
    std::shared_ptr<LegSecurity> mSecurity;
    std::unique_ptr<ChatFactory> mChats;
    std::map<std::string, std::unique_ptr<FocusConference>> mConferences;
    // Every handle we keep, with the conference it belongs to.
    std::map<nua_handle_t *, std::string> mHandles;
    // Conferences that ended, the latest ones only: a late INVITE is told they are gone rather than unknown.
    std::set<std::string> mEnded;
    std::deque<std::string> mEndedOrder;
    // The offer each offerless session was sent, with the leg whose port it names.
    struct OfferlessSession {
        std::string offer;
        std::shared_ptr<MixerLeg> leg;
    };
    std::map<nua_handle_t *, OfferlessSession> mOfferless;
    // By conference id.
    std::map<std::string, StoredMeeting> mMeetings;
    std::unique_ptr<MeetingStore> mMeetingStore;

    struct MixerNews {
        std::string conference;
        AudioMixer::Event event;
    };
    std::mutex mNewsMutex;
    std::deque<MixerNews> mNews;
};

} // namespace parlovox::focus
