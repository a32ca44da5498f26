#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <parlovox/call.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_params.hh>

#include "conference/conference_host.hh"
#include "conference/participant_device_impl.hh"
#include "conference/participant_impl.hh"
#include "conference/server_request.hh"
#include "core/listener_list.hh"
#include "focus/conference_document.hh"
#include "sip/stack.hh"

namespace parlovox::conference {

// This side of a conference at a focus: the call that carries its media, the subscription to the focus's
// conference event package, the members and devices built from it, and the requests an admin sends.
class ConferenceImpl final : public Conference,
                             public std::enable_shared_from_this<ConferenceImpl>,
                             public sip::HandleOwner {
public:
    // me: the local identity ("sip:user@domain"); factory: where a new conference is created (may be empty for
    // a conference joined by an incoming call).
    ConferenceImpl(ConferenceHost &host, std::shared_ptr<ConferenceParams> params, std::string me, std::string factory);
    ~ConferenceImpl() override;

    // The focus's address, once known.
    const std::string &uri() const { return mUri; }
    // The factory this side asked to create the conference; empty for a conference it was called into.
    const std::string &factory() const { return mFactory; }
    void setUri(const std::string &uri);
    // The call from the focus that carries this side's media.
    void attachCall(const std::shared_ptr<Call> &call);
    void callStateChanged(Call::State state);
    // The core goes away: no more requests.
    void abandon();
    // What the call that carries this side's media is accepted with: those given when the conference was asked
    // for (a recording file among them); null for a conference this side was called into.
    std::shared_ptr<const CallParams> callParams() const { return mCallParams; }
    // The conference's call plays or captures on another device.
    void audioDeviceChanged(const std::shared_ptr<const AudioDevice> &device);

    State getState() const override { return mState; }
    std::shared_ptr<Participant> getMe() const override { return mMe; }
    std::list<std::shared_ptr<Participant>> getParticipantList() const override;
    std::list<std::shared_ptr<ParticipantDevice>> getParticipantDeviceList() const override;
    std::shared_ptr<ParticipantDevice> getActiveSpeakerParticipantDevice() const override { return mActiveSpeaker; }
    std::shared_ptr<ParticipantDevice> getScreenSharingParticipantDevice() const override;
    std::shared_ptr<Participant> getScreenSharingParticipant() const override;
    std::shared_ptr<Call> getCall() const override { return mCall; }
    std::string getSubject() const override { return mDocument.subject.value_or(mParams->getSubject()); }
    // This side records the conference's call (its voice with the mix the focus sends), or another member records.
    bool isRecording() const override;
    std::shared_ptr<const ConferenceParams> getCurrentParams() const override;
    std::shared_ptr<const Address> getConferenceAddress() const override { return mAddress; }
    // The conversation the focus made for the conference, once this side was invited into it.
    std::shared_ptr<ChatRoom> getChatRoom() const override;

    int inviteParticipants(const std::list<std::shared_ptr<Address>> &addresses,
                           std::shared_ptr<CallParams> params) override;
    int addParticipant(std::shared_ptr<Address> address) override;
    int addParticipants(const std::list<std::shared_ptr<Call>> &calls) override;
    int removeParticipant(std::shared_ptr<Participant> participant) override;
    void setParticipantAdminStatus(std::shared_ptr<Participant> participant, bool admin) override;
    int setSubject(const std::string &subject) override;

    bool getMicrophoneMuted() const override { return mCall && mCall->getMicrophoneMuted(); }
    void setMicrophoneMuted(bool muted) override;
    std::shared_ptr<const AudioDevice> getInputAudioDevice() const override;
    std::shared_ptr<const AudioDevice> getOutputAudioDevice() const override;
    void setInputAudioDevice(std::shared_ptr<AudioDevice> device) override;
    void setOutputAudioDevice(std::shared_ptr<AudioDevice> device) override;

    int enter() override;
    int leave() override;
    void stopRecording() override;
    void terminate() override;

    void addListener(std::shared_ptr<ConferenceListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<ConferenceListener> listener) override { mListeners.remove(listener); }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    void setState(State state);
    bool create(const std::list<std::string> &invitees);
    void subscribe();
    // The next try of the creation or of the subscription.
    void sendCreation(sip::Stack &stack);
    void sendSubscription(sip::Stack &stack);
    // A request of this side's account to the focus, outside any dialogue.
    // The account this side speaks for at the focus.
    std::shared_ptr<const Account> ownAccount() const;
    // Who we are in our requests to the focus, with the account's display name: the focus shows it to the others.
    std::string ownFrom() const;
    ServerRequest serverRequest(const std::string &uri, const char *method);
    // An admin request to the focus, inside the conference's call: a partial document naming what it changes.
    int request(const focus::ConferenceDocument &change);
    void received(const focus::ConferenceDocument &document);
    // Brings the members and devices in line with mDocument and tells the listeners what changed.
    void reconcile();
    std::string entityOf(const std::shared_ptr<const Participant> &participant) const;
    // Hands the call's video stream the renderer of each device whose video the focus forwards, and picks what the
    // call's own picture shows: a shared screen, else the active speaker, else the first device with video.
    void syncVideo();

    ConferenceHost &mHost;
    std::shared_ptr<ConferenceParams> mParams;
    std::string mMeEntity;
    std::string mFactory;
    std::string mUri;
    // The address of the conference's conversation, as its state names it.
    std::string mChatUri;
    std::shared_ptr<const Address> mAddress;
    State mState = State::Instantiated;
    std::shared_ptr<Call> mCall;
    std::shared_ptr<CallListener> mCallWatch;
    std::shared_ptr<const CallParams> mCallParams;
    // Calls whose peers were asked in and that end once the peer is in the conference.
    std::list<std::shared_ptr<Call>> mMerging;
    nua_handle_t *mCreation = nullptr;
    ServerRequest mCreationRequest;
    std::string mCreationBody;
    nua_handle_t *mSubscription = nullptr;
    ServerRequest mSubscriptionRequest;
    focus::ConferenceDocument mDocument;
    bool mHaveState = false;
    std::shared_ptr<ParticipantImpl> mMe;
    // By user entity (the local one included) and by endpoint entity.
    std::map<std::string, std::shared_ptr<ParticipantImpl>> mParticipants;
    std::map<std::string, std::shared_ptr<ParticipantDeviceImpl>> mDevices;
    std::shared_ptr<ParticipantDeviceImpl> mActiveSpeaker;
    // The forwarded streams drawn, to stop those whose device went or changed.
    std::set<std::uint32_t> mDrawnSources;
    // Another member's device records the conference.
    bool mRecordedElsewhere = false;
    // The subject the listeners last heard of.
    std::string mToldSubject;
    core::ListenerList<ConferenceListener> mListeners;
};

} // namespace parlovox::conference
