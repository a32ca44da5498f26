/*
 * Places, updates or cancels a meeting at a conference factory over SIP, then mails its calendar
 * to the invitees as chat messages. place() prepares a private copy and the request, send() issues
 * the INVITE, and onNuaEvent() either repeats it with credentials or hands the final answer to
 * answered(), which publishes the copy as mInfo. A non-null mHandle marks the one request in
 * progress, while answered sessions wait in mClosing until they terminate. sendInvitations() works
 * from mInfo, so it needs a meeting placed earlier, and invitationDone() counts the messages down
 * to one closing notification.
 */
#include "meeting/conference_scheduler_impl.hh"

#include <ctime>
#include <utility>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/url.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

#include "focus/offerless_session.hh"
#include "logging/log.hh"
#include "meeting/log_domain.hh"
#include "meeting/meeting_manager.hh"

namespace parlovox {
ConferenceScheduler::~ConferenceScheduler() = default;
} // namespace parlovox

namespace parlovox::meeting {

namespace {

// Follows one invitation's message to its end for the scheduler that sent it.
class InvitationWatch final : public ChatMessageListener, public std::enable_shared_from_this<InvitationWatch> {
public:
    InvitationWatch(std::weak_ptr<ConferenceSchedulerImpl> scheduler, std::shared_ptr<Address> invitee)
        : mScheduler(std::move(scheduler)), mInvitee(std::move(invitee)) {}

    void onMsgStateChanged(const std::shared_ptr<ChatMessage> &message, ChatMessage::State state) override {
        using S = ChatMessage::State;
        // A message may pass through several of these states, and the first one seen settles the
        // invitation.
        const bool delivered = state == S::Delivered || state == S::DeliveredToUser || state == S::Displayed;
        // Intermediate states are ignored. mDone keeps Delivered followed by Displayed from
        // counting one invitee twice, which would bring the scheduler's countdown to zero too
        // early.
        if (mDone || (!delivered && state != S::NotDelivered))
            return;
        mDone = true;
        message->removeListener(shared_from_this());
        if (auto scheduler = mScheduler.lock())
            scheduler->invitationDone(mInvitee, delivered);
    }
    // An invitation carries no file.
    std::shared_ptr<Buffer> onFileTransferSend(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &,
                                               std::size_t, std::size_t) override {
        return nullptr;
    }

private:
    // Weak, so a message still under way does not keep its scheduler alive; if the scheduler is
    // gone, the result is dropped.
    std::weak_ptr<ConferenceSchedulerImpl> mScheduler;
    std::shared_ptr<Address> mInvitee;
    bool mDone = false;
};

// The result is null only when the basic room could not be made either, and the caller then counts
// the invitee as failed.
std::shared_ptr<ChatRoom> roomFor(Core &core, const std::shared_ptr<ConferenceParams> &params,
                                  const std::shared_ptr<Account> &account, const std::shared_ptr<Address> &invitee) {
    if (auto room = core.createChatRoom(params, {invitee}))
        return room;
    // An account that cannot have the end-to-end room asked for sends the invitation in a basic one.
    auto basic = core.createConferenceParams(nullptr);
    basic->enableChat(true);
    basic->enableGroup(false);
    basic->setAccount(account);
    basic->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Basic));
    return core.createChatRoom(basic, {invitee});
}

} // namespace

ConferenceSchedulerImpl::ConferenceSchedulerImpl(std::weak_ptr<MeetingManager> manager,
                                                 std::shared_ptr<Account> account)
    : mManager(std::move(manager)), mAccount(std::move(account)) {}

ConferenceSchedulerImpl::~ConferenceSchedulerImpl() {
    abandon();
}

// The handles were created with this object as their owner, so they must not outlive it. Clearing
// the members makes a second call, such as the destructor's after an explicit one, do nothing.
void ConferenceSchedulerImpl::abandon() {
    if (mHandle)
        sip::Stack::destroyHandle(mHandle);
    mHandle = nullptr;
    for (auto *handle : mClosing)
        sip::Stack::destroyHandle(handle);
    mClosing.clear();
}

void ConferenceSchedulerImpl::setState(State state) {
    mState = state;
    // Needs a shared_ptr owner, so setState() cannot run from the constructor or destructor.
    // mState is already updated, so a listener calling getState() sees the new value.
    auto self = shared_from_this();
    mListeners.notify([&](ConferenceSchedulerListener &listener) { listener.onStateChanged(self, state); });
}

void ConferenceSchedulerImpl::setInfo(std::shared_ptr<ConferenceInfo> info) {
    // A valid conference address is the sign that the server already knows the meeting; without
    // one the request creates it.
    place(info, info && info->getUri() && info->getUri()->isValid() ? Operation::Update : Operation::Create);
}

void ConferenceSchedulerImpl::cancelConference(std::shared_ptr<ConferenceInfo> info) {
    place(info, Operation::Cancel);
}

void ConferenceSchedulerImpl::place(const std::shared_ptr<ConferenceInfo> &info, Operation operation) {
    const auto manager = mManager.lock();
    // The default account, once picked, stays for later requests and invitations.
    if (!mAccount && manager)
        mAccount = manager->host().meetingDefaultAccount();
    const auto params = mAccount ? mAccount->getParams() : nullptr;
    const auto factory = params ? params->getAudioVideoConferenceFactoryAddress() : nullptr;
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    sip::Stack *stack = manager ? manager->host().meetingStack() : nullptr;
    // Working on a clone keeps the caller's later edits out of the request. It also means a UID or
    // organizer filled in below reaches the caller only through getInfo(), after success.
    const auto copy = info ? std::dynamic_pointer_cast<ConferenceInfoImpl>(info->clone()) : nullptr;
    // A set mHandle means an earlier INVITE still awaits its answer. mPending and the request
    // members belong to it, so a second placement is refused rather than overwriting them.
    if (!copy || !factory || !identity || !stack || mHandle || (operation == Operation::Cancel && !copy->getUri())) {
        log(LogLevel::Warning, LogDomain, "meeting not placed: no meeting, factory, identity or started core");
        setState(State::Error);
        return;
    }
    if (copy->uid().empty())
        copy->setUid(makeMeetingUid(identity->getDomain()));
    if (!copy->getOrganizer())
        copy->setOrganizer(identity);
    // Every change after the first is a new revision for the invitees' calendars.
    if (operation != Operation::Create)
        copy->setSequence(copy->sequence() + 1);
    // Kept apart from mInfo until the server accepts. After a refusal the raised sequence is
    // discarded with the copy: a meeting at 1 sends 2, and a retry from the same object sends 2
    // again.
    mPending = copy;
    mOperation = operation;
    const auto event =
        copy->toEvent(operation == Operation::Cancel ? CalendarEvent::Method::Cancel : CalendarEvent::Method::Request);
    const std::string body = writeIcalendar(event, std::time(nullptr));
    // The server knows the organiser by what the account's proxy vouches for.
    // A meeting with text among its media has the server make its conversation when it is first scheduled.
    const bool chat = operation == Operation::Create && copy->getCapability(StreamType::Text);
    mRequest = conference::ServerRequest(mAccount, manager->host().authStore(),
                                         factory->asStringUriOnly() + (chat ? ";chat" : ""), "INVITE");
    // From, type and body are members because send() needs them again when the server asks for
    // credentials.
    mFrom = "<" + identity->asStringUriOnly() + ">";
    mType = std::string("text/calendar;method=") + (operation == Operation::Cancel ? "CANCEL" : "REQUEST");
    mBody = body;
    // Sent before the state changes, so listeners are told once the request is already on its way.
    send(*stack);
    setState(operation == Operation::Create ? State::AllocationPending : State::Updating);
}

void ConferenceSchedulerImpl::send(sip::Stack &stack) {
    const std::string &target = mRequest.requestUri();
    const std::string cseq = mRequest.cseq();
    const std::string auth = mRequest.authorization();
    const bool proxy = mRequest.proxyAuthorization();
    // Each try gets a new handle, so the one that was challenged is released first.
    sip::Stack::destroyHandle(mHandle);
    mHandle = stack.createHandle(this, mRequest.callId());
    // The factory's 200 makes an offer: our ACK answers it (see answered).
    nua_set_hparams(mHandle, NUTAG_AUTOACK(0), TAG_END());
    // The body is a calendar and not SDP, which makes this an INVITE without an offer. Credentials
    // go into one header only, chosen by whether a proxy or the server asked for them. The
    // temporary To string lives until the call returns, and nua keeps its own copy of the tags.
    nua_invite(mHandle, NUTAG_URL(target.c_str()), SIPTAG_FROM_STR(mFrom.c_str()),
               SIPTAG_TO_STR(("<" + target + ">").c_str()),
               TAG_IF(!mRequest.route().empty(), NUTAG_INITIAL_ROUTE_STR(mRequest.route().c_str())),
               TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
               TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
               TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())),
               SIPTAG_CONTENT_TYPE_STR(mType.c_str()), SIPTAG_PAYLOAD_STR(mBody.c_str()), TAG_END());
}

void ConferenceSchedulerImpl::onNuaEvent(nua_event_t event, int status, const char *, nua_handle_t *handle,
                                         const sip_t *sip, tagi_t tags[]) {
    // A listener may drop the last outside reference during a callback; this one keeps the object
    // alive until the event is handled.
    auto keep = shared_from_this();
    // Tested before the final-answer branch, because a 401 or 407 is also at least 200 and would
    // otherwise end as a refusal.
    if (event == nua_r_invite && handle == mHandle && mRequest.challenged(status, sip)) {
        if (const auto manager = mManager.lock(); manager && manager->host().meetingStack())
            send(*manager->host().meetingStack());
    } else if (event == nua_r_invite && status >= 200 && handle == mHandle) {
        // The session's end is awaited on the side: a new request may start meanwhile.
        mHandle = nullptr;
        // Done before answered(), whose listeners may place the next request at once; place()
        // would refuse it if mHandle were still set.
        mClosing.insert(handle);
        answered(handle, status, sip);
    } else if (event == nua_i_state) {
        // Stays at init when the event carries no call state, so a missing tag is not taken for a
        // termination.
        int callState = nua_callstate_init;
        tl_gets(tags, NUTAG_CALLSTATE_REF(callState), TAG_END());
        // erase() reports a handle only the first time, so each is destroyed once, and a handle
        // still in mHandle is left to the INVITE's own answer.
        if (callState == nua_callstate_terminated && mClosing.erase(handle))
            sip::Stack::destroyHandle(handle);
    }
}

void ConferenceSchedulerImpl::answered(nua_handle_t *handle, int status, const sip_t *sip) {
    // Emptied before any listener runs, so a request placed from a callback can set its own
    // mPending.
    const auto pending = std::exchange(mPending, nullptr);
    // A refusal needs no ACK from here, as the SIP stack acknowledges failure answers itself.
    if (status >= 300 || !pending) {
        log(LogLevel::Warning, LogDomain, "conference factory refused the meeting: " + std::to_string(status));
        setState(State::Error);
        return;
    }
    std::shared_ptr<Address> uri;
    if (sip && sip->sip_contact) {
        char *text = url_as_string(nullptr, sip->sip_contact->m_url);
        uri = Factory::get()->createAddress(text ? text : "");
        // With a null home the string came from the plain heap and must be released by hand, after
        // the address has been parsed from it.
        su_free(nullptr, text);
    }
    const auto manager = mManager.lock();
    // Automatic ACKs are off, so the 200 is acknowledged here, ahead of the BYE. Both come before
    // the address check so that an answer without a usable address still has its session ended.
    if (auto *stack = manager ? manager->host().meetingStack() : nullptr)
        focus::acknowledgeWithoutMedia(handle, sip, *stack);
    // The session only carried the request: it ends at once.
    nua_bye(handle, TAG_END());
    if (!uri || !uri->isValid()) {
        log(LogLevel::Warning, LogDomain, "conference factory gave no conference address");
        setState(State::Error);
        return;
    }
    uri->clean();
    pending->setUri(uri);
    // Cancelled matters later: sendInvitations() reads this state to choose between a cancellation
    // and a request.
    pending->setState(mOperation == Operation::Cancel   ? ConferenceInfo::State::Cancelled
                      : mOperation == Operation::Update ? ConferenceInfo::State::Updated
                                                        : ConferenceInfo::State::New);
    const auto stored = manager ? manager->scheduled(mAccount, *pending) : nullptr;
    // The server has taken the change by now, but mInfo still holds the previous meeting.
    if (!stored) {
        setState(State::Error);
        return;
    }
    // Set before Ready is announced, so a listener can call getInfo() or sendInvitations()
    // straight from the callback.
    mInfo = pending;
    mInfo->setStorageId(stored->storageId());
    log(LogLevel::Message, LogDomain, "meeting " + mInfo->uid() + " placed at " + uri->asStringUriOnly());
    setState(State::Ready);
}

void ConferenceSchedulerImpl::sendInvitations(std::shared_ptr<ConferenceParams> params) {
    const auto manager = mManager.lock();
    const auto core = manager ? manager->host().meetingCore() : nullptr;
    std::list<std::shared_ptr<Address>> invitees;
    // The organizer gets no invitation even when listed: an organizer and two guests among the
    // participants make two invitees.
    if (mInfo)
        for (const auto &participant : mInfo->getParticipantInfos())
            if (!mInfo->getOrganizer() || !participant->getAddress()->weakEqual(mInfo->getOrganizer()))
                invitees.push_back(participant->getAddress()->clone());
    mFailed.clear();
    // The full count is set before the first message goes out. With three invitees, a first one
    // failing at once takes it from 3 to 2 instead of ending the round early.
    mInvitationsLeft = static_cast<int>(invitees.size());
    if (!core || !mInfo || !params) {
        // Nothing can go out: every invitee failed.
        mInvitationsLeft = 0;
        mFailed = invitees;
        auto self = shared_from_this();
        mListeners.notify([&](ConferenceSchedulerListener &l) { l.onInvitationsSent(self, mFailed); });
        return;
    }
    // With no messages, invitationDone() would never run, so the round is closed here with an
    // empty failure list.
    if (invitees.empty()) {
        auto self = shared_from_this();
        mListeners.notify([&](ConferenceSchedulerListener &l) { l.onInvitationsSent(self, mFailed); });
        return;
    }
    // This changes the caller's own params object, which keeps the account afterwards.
    if (!params->getAccount())
        params->setAccount(mAccount);
    const std::string body = writeIcalendar(mInfo->toEvent(mInfo->getState() == ConferenceInfo::State::Cancelled
                                                               ? CalendarEvent::Method::Cancel
                                                               : CalendarEvent::Method::Request),
                                            std::time(nullptr));
    for (const auto &invitee : invitees) {
        const auto room = roomFor(*core, params, mAccount, invitee);
        const auto message = room ? room->createEmptyMessage() : nullptr;
        if (!message) {
            // Goes through the same countdown as a sent message; skipping it would leave the count
            // above zero and the final notification would never come.
            invitationDone(invitee, false);
            continue;
        }
        message->addUtf8TextContent(body);
        // The calendar goes as the message's text, typed text/calendar.
        message->getContents().back()->setSubtype("calendar");
        // Attached before send(), so a state change during sending is not missed.
        message->addListener(std::make_shared<InvitationWatch>(weak_from_this(), invitee));
        message->send();
    }
}

void ConferenceSchedulerImpl::invitationDone(const std::shared_ptr<Address> &address, bool delivered) {
    // Reports that arrive once the count has reached zero are ignored, so they cannot trigger
    // another notification.
    if (mInvitationsLeft <= 0)
        return;
    if (!delivered) {
        log(LogLevel::Message, LogDomain, "invitation to " + address->asStringUriOnly() + " not delivered");
        mFailed.push_back(address);
    }
    if (--mInvitationsLeft > 0)
        return;
    auto self = shared_from_this();
    // A listener may call sendInvitations() again, which clears mFailed; the copy gives the
    // remaining listeners this round's list.
    const auto failed = mFailed;
    mListeners.notify([&](ConferenceSchedulerListener &listener) { listener.onInvitationsSent(self, failed); });
}

} // namespace parlovox::meeting
