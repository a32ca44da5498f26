/*
 * Runs the SIP side of a conference server: INVITEs to the factory address make conferences,
 * INVITEs to a conference address join them, and the focus calls invitees itself. New requests
 * enter through onIncomingInvite and onRequest, which find the conference by its address; later
 * events enter through onNuaEvent, which finds it through mHandles. Joins, leaves and media
 * changes update the conference's users and devices and are then published to its subscribers.
 * Mixer events arrive through the queue mNews. The owner must keep calling step(), which drives
 * the stack, empties that queue and ends past meetings.
 */
#include "focus/focus_server.hh"

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/su_tag_io.h>
#include <sofia-sip/url.h>

#include "call/sdp.hh"
#include "focus/log_domain.hh"
#include "focus/offerless_session.hh"
#include "focus/request_identity.hh"
#include "focus/session_body.hh"
#include "focus/video_session.hh"
#include "logging/log.hh"

namespace parlovox::focus {

namespace {

// conferenceUri puts this before the id, and conferenceOf strips it again: the user part conf-ab12
// leads to the conference with id ab12.
constexpr const char *ConferencePrefix = "conf-";
constexpr std::size_t MaxEndedKept = 10000;
constexpr std::chrono::milliseconds ShutdownWait{1000};

// The session description and the invitees of a request's body, which may be either alone or both in a
// multipart/mixed body. False when the body cannot be read.
bool readInviteBody(const sip_t *sip, std::string &sdp, std::vector<std::string> &invitees) {
    const std::string type = contentTypeOf(sip);
    const std::string body = payloadOf(sip);
    // A body that is not multipart becomes a single part with the request's own content type, so
    // the loop below serves both shapes. An empty body gives no parts: the result is then true,
    // with sdp and invitees left as they came in.
    std::vector<BodyPart> parts;
    if (type == "multipart/mixed") {
        const char *boundary = msg_params_find(sip->sip_content_type->c_params, "boundary=");
        std::string value = boundary ? boundary : "";
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        auto split = splitMultipart(body, value);
        if (!split)
            return false;
        parts = std::move(*split);
    } else if (!body.empty()) {
        parts.push_back({type, body});
    }
    // Types are compared by prefix, so parameters after the type do no harm. Other types are
    // skipped, and of two parts of one type the last one wins.
    for (const auto &part : parts) {
        if (part.contentType.rfind("application/sdp", 0) == 0) {
            sdp = part.body;
        } else if (part.contentType.rfind(ResourceListType, 0) == 0) {
            auto list = readResourceList(part.body);
            if (!list)
                return false;
            invitees = std::move(*list);
        }
    }
    return true;
}

// The m= lines of an offer after its first audio stream and its first video stream (answered apart when video is),
// refused (port 0) in the same order: an answer has one line per offered stream.
std::string refusedStreams(std::string_view offer, bool videoAnswered) {
    std::string lines;
    // Starting videoSeen as true when no video was answered sends the first video line to the
    // refused ones as well, which keeps the answer's line count equal to the offer's.
    bool audioSeen = false, videoSeen = !videoAnswered;
    std::size_t at = 0;
    while (const auto line = call::nextSdpLine(offer, at)) {
        if (line->type != 'm')
            continue;
        const std::string value(line->value);
        if (!audioSeen && value.rfind("audio ", 0) == 0) {
            audioSeen = true;
            continue;
        }
        if (!videoSeen && value.rfind("video ", 0) == 0) {
            videoSeen = true;
            continue;
        }
        // "media port proto fmt...": the port becomes 0, the rest stays.
        const auto first = value.find(' ');
        // In "application 5000 UDP/BFCP *" the spaces found are at 11 and 16, which gives
        // "m=application 0 UDP/BFCP *" as the refused line.
        const auto second = first == std::string::npos ? first : value.find(' ', first + 1);
        if (second != std::string::npos)
            lines += "m=" + value.substr(0, first) + " 0" + value.substr(second) + "\r\n";
    }
    return lines;
}

// Used both for what we offer and for matching what others offer. 0 and 8 are the static payload
// numbers of PCMU and PCMA, while 96 lies in the dynamic range. Opus is described with 48000 and 2
// channels because its RTP mapping demands that, even for mono speech.
std::vector<call::SdpCodec> ourCodecs() {
    call::SdpCodec opus;
    opus.number = 96;
    opus.name = "opus";
    opus.clockRate = 48000;
    opus.channels = 2;
    opus.fmtp = "useinbandfec=1";
    call::SdpCodec pcmu;
    pcmu.number = 0;
    pcmu.name = "PCMU";
    call::SdpCodec pcma;
    pcma.number = 8;
    pcma.name = "PCMA";
    return {opus, pcmu, pcma};
}

LegCodec legCodec(const call::SdpCodec &codec) {
    return {codec.name, codec.number, codec.clockRate};
}

// Needs session.audio to be set. The address of the audio stream goes before that of the session,
// and without an explicit RTCP port the next one up is taken: audio on 7078 means RTCP on 7079.
// Callers use this only when RTP and RTCP do not share a port.
media::SocketAddress rtcpOf(const call::SdpSession &session) {
    const auto &audio = *session.audio;
    const std::string &host = audio.address.empty() ? session.connection : audio.address;
    return media::SocketAddress::numeric(host, audio.rtcpPort ? audio.rtcpPort : audio.port + 1);
}

media::SocketAddress rtpOf(const call::SdpSession &session) {
    const auto &audio = *session.audio;
    return media::SocketAddress::numeric(audio.address.empty() ? session.connection : audio.address, audio.port);
}

} // namespace

FocusServer::FocusServer(const FocusSettings &settings) : mSettings(settings), mTrust(settings.outboundProxy) {}

// Returns null when the stack or the DTLS certificate cannot be made; the half-built server is
// then destroyed, which shutdown() allows for. Chats and meetings come last, because their
// addresses contain the port of the running stack.
std::unique_ptr<FocusServer> FocusServer::create(const FocusSettings &settings, std::string &error) {
    std::unique_ptr<FocusServer> server(new FocusServer(settings));
    sip::StackSettings stackSettings;
    stackSettings.userAgent = "parlovox-focus";
    stackSettings.bindAddress = settings.bindAddress;
    stackSettings.udpPort = settings.sipPort;
    stackSettings.tlsPort = -1;
    stackSettings.logMessages = settings.logMessages;
    server->mStack = sip::Stack::create(stackSettings, error);
    if (!server->mStack)
        return nullptr;
    server->mSecurity = LegSecurity::create();
    if (!server->mSecurity) {
        error = "no certificate for DTLS-SRTP could be made";
        return nullptr;
    }
    // INFO and REFER are admin requests, which we answer ourselves; SUBSCRIBE is taken for the conference package
    // only.
    nua_set_params(server->mStack->nua(), NUTAG_APPL_METHOD("INFO, REFER"), NUTAG_ALLOW("INFO, REFER, SUBSCRIBE"),
                   NUTAG_ALLOW_EVENTS("conference"), TAG_END());
    FocusServer *self = server.get();
    server->mStack->setIncomingHandler(
        [self](nua_handle_t *handle, const sip_t *sip) { return self->onIncomingInvite(handle, sip); });
    server->mStack->setRequestHandler([self](nua_event_t event, nua_handle_t *handle, const sip_t *sip) {
        return self->onRequest(event, handle, sip);
    });
    server->attachChats();
    server->restoreMeetings();
    log(LogLevel::Message, LogDomain, "conference focus up, factory " + server->audioVideoFactoryUri());
    return server;
}

FocusServer::~FocusServer() {
    shutdown();
}

// A second call finds mStack null and returns, so the owner may call this before the destructor
// does. The order matters: media threads are asked to stop, conferences send their farewells, the
// stack gets time to deliver them, and only then are chats and stack destroyed.
void FocusServer::shutdown() {
    if (!mStack)
        return;
    // endConference erases from mConferences, so the ids are copied out before that map is
    // changed.
    std::vector<std::string> ids;
    for (const auto &[id, conference] : mConferences) {
        ids.push_back(id);
        // Every media thread is told at once, so that they wind down together rather than one after another.
        for (auto &[entity, user] : conference->users())
            for (auto &device : user.devices) {
                if (device.leg)
                    device.leg->askToStop();
                if (device.video)
                    device.video->askToStop();
            }
    }
    // With forget false the meetings stay in the store, and restoreMeetings can bring them back at
    // the next start.
    for (const auto &id : ids)
        endConference(id, false);
    // Null when create() gave up before attachChats().
    if (mChats)
        mChats->shutdown();
    // Lets the BYEs and final NOTIFYs go before the transports close; a peer that does not answer is not waited
    // for.
    mStack->shutdown(ShutdownWait);
    // The chats were built on *mStack and therefore go first.
    mChats.reset();
    mStack.reset();
}

// Reads the port from mStack, so it must not be called after shutdown(). A stored meeting keeps
// its id and so gets the same address after a restart, as long as host and port stay the same.
std::string FocusServer::conferenceUri(const std::string &id) const {
    return "sip:" + std::string(ConferencePrefix) + id + "@" + mediaAddress() + ":" + std::to_string(mStack->sipPort());
}

std::string FocusServer::audioVideoFactoryUri() const {
    return "sip:" + mSettings.audioVideoFactory + "@" + mediaAddress() + ":" + std::to_string(mStack->sipPort());
}

std::string FocusServer::chatFactoryUri() const {
    return "sip:" + mSettings.chatFactory + "@" + mediaAddress() + ":" + std::to_string(mStack->sipPort());
}

int FocusServer::sipPort() const {
    return mStack ? mStack->sipPort() : 0;
}

// One turn of the loop; after shutdown() it does nothing. The stack goes first, so that calls
// joined or ended in this turn are already reflected when the mixers' news and the past meetings
// are looked at.
void FocusServer::step(std::chrono::milliseconds wait) {
    if (!mStack)
        return;
    mStack->step(wait);
    if (mChats)
        mChats->tick(std::chrono::steady_clock::now());
    drainMixerEvents();
    endPastMeetings();
    mSecurity->drain();
}

void FocusServer::attachChats() {
    mChats = std::make_unique<ChatFactory>(*mStack, mediaAddress() + ":" + std::to_string(mStack->sipPort()),
                                           mediaAddress(), mSettings.outboundProxy, mSettings.roomsRequestInterval);
    nua_set_params(mStack->nua(), NUTAG_APPL_METHOD("INFO, REFER, MESSAGE"), NUTAG_ALLOW("MESSAGE"), TAG_END());
    mStack->setMessageHandler([this](nua_handle_t *handle, const sip_t *sip) {
        const char *user = sip && sip->sip_request ? sip->sip_request->rq_url->url_user : nullptr;
        if (user && mSettings.chatFactory == user)
            mChats->roomsRequest(handle, sip);
        else
            mChats->message(handle, sip);
    });
}

// Goes by the request address, for requests that come in outside a known dialog. Null for a
// missing user part, a user without the prefix, and an id that is unknown or already ended.
FocusConference *FocusServer::conferenceOf(const sip_t *sip) {
    if (!sip || !sip->sip_request || !sip->sip_request->rq_url->url_user)
        return nullptr;
    const std::string user = sip->sip_request->rq_url->url_user;
    if (user.rfind(ConferencePrefix, 0) != 0)
        return nullptr;
    const auto found = mConferences.find(user.substr(std::string_view(ConferencePrefix).size()));
    return found == mConferences.end() ? nullptr : found->second.get();
}

// Goes by the dialog instead of the address. It can return null for a handle still listed in
// mHandles, since endConference drops the conference at once but leaves its handles until their
// last message is through.
FocusConference *FocusServer::conferenceOfHandle(nua_handle_t *handle) {
    const auto known = mHandles.find(handle);
    if (known == mHandles.end())
        return nullptr;
    const auto found = mConferences.find(known->second);
    return found == mConferences.end() ? nullptr : found->second.get();
}

// Returns true on each path, because the request has been answered or handed on by then. The
// factory names are compared before the conference prefix.
bool FocusServer::onIncomingInvite(nua_handle_t *handle, const sip_t *sip) {
    const char *user = sip->sip_request->rq_url->url_user;
    const std::string name = user ? user : "";
    // Meetings arrive at the same address as ordinary conference calls, so the body type has to be
    // checked before the plain factory case further down.
    if (name == mSettings.audioVideoFactory && isMeetingRequest(sip)) {
        if (vouchedFor(handle, sip))
            takeMeetingRequest(handle, sip);
        return true;
    }
    if (name == mSettings.chatFactory) {
        // Nothing of a body is read before its sender is known.
        if (!vouchedFor(handle, sip))
            return true;
        std::string sdp;
        std::vector<std::string> invitees;
        if (readInviteBody(sip, sdp, invitees))
            mChats->create(handle, sip, sdp, invitees);
        else {
            nua_respond(handle, 400, "Bad Request", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
            nua_handle_destroy(handle);
        }
        return true;
    }
    if (name == mSettings.audioVideoFactory) {
        if (vouchedFor(handle, sip))
            createConference(handle, sip);
        return true;
    }
    if (auto *conference = conferenceOf(sip)) {
        if (!vouchedFor(handle, sip))
            return true;
        if (const std::string entity = senderOf(sip); !conference->admits(entity)) {
            log(LogLevel::Warning, LogDomain, entity + " is not invited to " + conference->uri());
            nua_respond(handle, 403, "Not Invited", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
            nua_handle_destroy(handle);
            return true;
        }
        std::string sdp;
        std::vector<std::string> invitees;
        if (!readInviteBody(sip, sdp, invitees)) {
            nua_respond(handle, 400, "Bad Request", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
            nua_handle_destroy(handle);
            return true;
        }
        join(*conference, handle, sip, invitees);
        return true;
    }
    // mEnded holds bare ids, hence the cut: conf-ab12 is looked up as ab12. The caller then learns
    // that the conference is over, not that it is unknown.
    const bool ended =
        name.rfind(ConferencePrefix, 0) == 0 && mEnded.contains(name.substr(std::string_view(ConferencePrefix).size()));
    if (ended)
        nua_respond(handle, 410, "Gone", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
    else
        nua_respond(handle, 404, "Not Found", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
    nua_handle_destroy(handle);
    return true;
}

bool FocusServer::onRequest(nua_event_t event, nua_handle_t *handle, const sip_t *sip) {
    if (event != nua_i_subscribe && event != nua_i_info)
        return false;
    if (event == nua_i_subscribe && ChatFactory::names(sip)) {
        mChats->subscribe(handle, sip);
        return true;
    }
    auto *conference = conferenceOf(sip);
    if (!conference) {
        nua_respond(handle, 404, "Not Found", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        nua_handle_destroy(handle);
        return true;
    }
    if (!vouchedFor(handle, sip))
        return true;
    // An INFO is done once answered, so its handle goes. That of a SUBSCRIBE stays, as later
    // NOTIFYs are sent on it.
    if (event == nua_i_subscribe) {
        onSubscribe(*conference, handle, sip);
    } else {
        onAdminRequest(*conference, handle, sip);
        nua_handle_destroy(handle);
    }
    return true;
}

// On false the request has been answered with 403 and its handle destroyed, so the caller must
// just return and not touch the handle again. It judges the request the stack is handling at this
// moment, so it has to be called from within that request's handler.
bool FocusServer::vouchedFor(nua_handle_t *handle, const sip_t *sip) {
    if (mTrust.vouchesForCurrentRequest(mStack->nua()))
        return true;
    log(LogLevel::Warning, LogDomain, "request from " + senderOf(sip) + " refused: it did not come through the proxy");
    nua_respond(handle, 403, "Not Through The Proxy", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
    nua_handle_destroy(handle);
    return false;
}

// Like vouchedFor, it answers and destroys the handle itself when it returns false. The user's own
// limit is tried first: with maxConferencesPerUser 5, a requester who holds 5 gets 403, while a
// full server gives 503 and a hint to retry after 60 seconds. Scheduled meetings count for their
// organizer, who is the creator of their conference.
bool FocusServer::admitsConferenceOf(nua_handle_t *handle, const std::string &requester) {
    const auto own = std::count_if(mConferences.begin(), mConferences.end(),
                                   [&](const auto &entry) { return entry.second->creator() == requester; });
    const bool mine = static_cast<std::size_t>(own) >= mSettings.maxConferencesPerUser;
    if (!mine && mConferences.size() < mSettings.maxConferences)
        return true;
    log(LogLevel::Warning, LogDomain,
        "conference of " + requester + " refused: " + (mine ? "that user holds " : "the focus holds ") +
            std::to_string(mine ? own : static_cast<long>(mConferences.size())) + " already");
    if (mine)
        nua_respond(handle, 403, "Too Many Conferences", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
    else
        nua_respond(handle, 503, "Too Many Conferences", NUTAG_WITH_THIS(mStack->nua()), SIPTAG_RETRY_AFTER_STR("60"),
                    TAG_END());
    nua_handle_destroy(handle);
    return false;
}

FocusConference &FocusServer::addConference(const std::string &id, const std::string &subject,
                                            const std::string &creator) {
    // The mixer's callback only queues the event under mNewsMutex; drainMixerEvents acts on it
    // later. It captures the id rather than the conference, so news that is handled after the end
    // finds no conference and is dropped.
    auto conference = std::make_unique<FocusConference>(id, conferenceUri(id), subject, creator,
                                                        [this, id](const AudioMixer::Event &event) {
                                                            std::lock_guard lock(mNewsMutex);
                                                            mNews.push_back({id, event});
                                                        });
    auto &created = *conference;
    mConferences[id] = std::move(conference);
    return created;
}

void FocusServer::createConference(nua_handle_t *handle, const sip_t *sip) {
    // Whoever creates a conference runs it.
    const std::string creator = senderOf(sip);
    if (!admitsConferenceOf(handle, creator))
        return;
    std::string sdp;
    std::vector<std::string> invitees;
    if (!readInviteBody(sip, sdp, invitees)) {
        nua_respond(handle, 400, "Bad Request", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    const std::string id = randomHex(12);
    const std::string subject = sip->sip_subject && sip->sip_subject->g_value ? sip->sip_subject->g_value : "";
    auto &created = addConference(id, subject, creator);
    // The creator is listed as admin before he has a device. dialOut can still call him, since
    // among known users it passes over only those that have one.
    created.user(creator).admin = true;
    created.user(creator).takeDisplayName(displayNameOf(sip->sip_from ? sip->sip_from->a_display : nullptr));
    log(LogLevel::Message, LogDomain,
        "conference " + created.uri() + " created by " + creator + " with " + std::to_string(invitees.size()) +
            " invitees");
    // Before anyone is called: the conversation is named in the state each member's side first gets.
    if (bool encrypted = false; asksForChat(sip, encrypted))
        openChat(created, invitees, encrypted);
    if (sdp.empty()) {
        // A session that only asks for the conference (its creator is among the invitees, called with media).
        if (!acceptWithoutOffer(created, handle)) {
            endConference(id);
            return;
        }
        for (const auto &invitee : invitees)
            dialOut(created, invitee);
        if (invitees.empty())
            endConference(id);
        return;
    }
    join(created, handle, sip, invitees);
}

// Seats a caller with media: a leg for audio, one for video if it can be agreed, an answer, and a
// device entry for the subscribers. Without agreed audio the call is refused with 488; failing
// video merely leaves the call with audio alone.
void FocusServer::join(FocusConference &conference, nua_handle_t *handle, const sip_t *sip,
                       const std::vector<std::string> &invitees) {
    const std::string entity = identityOf(sip->sip_from ? sip->sip_from->a_url : nullptr);
    const std::string endpoint = sip->sip_contact ? fullUri(sip->sip_contact->m_url) : entity;
    std::string sdp;
    std::vector<std::string> ignored;
    // The list was read by the caller already and comes in as invitees, so the second copy is
    // thrown away.
    readInviteBody(sip, sdp, ignored);

    std::string answer;
    std::shared_ptr<MixerLeg> leg;
    std::shared_ptr<VideoLeg> video;
    std::shared_ptr<call::MediaSecurity> security;
    const auto offer = call::parseSdp(sdp);
    std::optional<call::AudioAgreement> agreement;
    if (offer && offer->audio && call::checkAudio(*offer).empty())
        agreement = call::chooseFromOffer(*offer->audio, ourCodecs());
    if (agreement)
        leg = MixerLeg::create(randomHex(8), mediaAddress());
    security = mSecurity->newLeg();
    // Made even when there is no leg, with port 0, because the check below decides on all the
    // failures together. Its order counts: agreement proves that offer and offer->audio are set
    // before they are used.
    auto session = focusSession(mediaAddress(), leg ? leg->port() : 0);
    // Keys of this leg only: the mix is protected hop by hop between the focus and each participant.
    if (!agreement || !leg || !leg->setCodec(legCodec(agreement->codec)) ||
        !answerAudioSecurity(*security, *offer->audio, *session.audio, leg->transport())) {
        nua_respond(handle, 488, "Not Acceptable Here", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        nua_handle_destroy(handle);
        // Ends a conference whose creator failed to get in, as it has no device whose leaving
        // would end it. One that has had devices, or a meeting that is not over, is left alone.
        if (conference.empty() && !conference.hadDevices() && !keepsWhenEmpty(conference.id()))
            endConference(conference.id());
        return;
    }
    leg->transport().setRemote(rtpOf(*offer), offer->audio->rtcpMux ? rtpOf(*offer) : rtcpOf(*offer));
    session.audio->codecs = {agreement->codec};
    // The direction is seen from the other side: an offer of sendonly is answered with recvonly.
    session.audio->direction = call::reverse(offer->audio->direction);
    leg->held = offer->audio->direction != MediaDirection::SendRecv;
    video = VideoLeg::create(leg->id(), mediaAddress());
    const std::string videoAnswer =
        video ? answerVideo(sdp, *video, mediaAddress(), mSecurity->videoKeys(*security)) : std::string();
    // Dropping the leg goes with the empty answer: refusedStreams then writes the offered video
    // line with port 0.
    if (videoAnswer.empty())
        video.reset();
    answer = call::formatSdp(session) + videoAnswer + refusedStreams(sdp, !videoAnswer.empty());

    // Bound and listed before the answer goes out, so the events of this call reach onNuaEvent and
    // find their conference.
    nua_handle_bind(handle, this);
    mHandles[handle] = conference.id();
    const std::string contact = "<" + conference.uri() + ">;isfocus";
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(mStack->nua()), SIPTAG_CONTACT_STR(contact.c_str()),
                TAG_IF(!answer.empty(), SIPTAG_CONTENT_TYPE_STR("application/sdp")),
                TAG_IF(!answer.empty(), SIPTAG_PAYLOAD_STR(answer.c_str())), TAG_END());

    auto &user = conference.user(entity);
    // Admin rights are added here, not taken: a creator keeps them when a second device joins, and
    // the organizer of a meeting gets them on arrival.
    user.admin = user.admin || isOrganizer(conference.id(), entity);
    user.takeDisplayName(displayNameOf(sip->sip_from ? sip->sip_from->a_display : nullptr));
    FocusDevice device;
    device.endpoint = endpoint;
    device.joined = std::time(nullptr);
    device.handle = handle;
    device.leg = leg;
    device.video = video;
    device.security = security;
    device.status = leg && leg->held ? "on-hold" : "connected";
    device.recording = offer->audio->recording;
    user.devices.push_back(device);
    conference.noteDevice();
    if (leg) {
        leg->startReceiving();
        conference.mixer().add(leg);
        mMixing.add(conference.mixer());
    }
    if (video)
        conference.router().add(video);
    log(LogLevel::Message, LogDomain, entity + " joined " + conference.uri() + " from " + endpoint);
    joinChat(conference, entity);
    publish(conference, conference.userChange(user, false));
    // Called last, when the joiner has his device: should he be on his own list, dialOut passes
    // him over.
    for (const auto &invitee : invitees)
        dialOut(conference, invitee);
}

// Calls target into the conference with an offer of ours; plain leaves out the encryption, for the
// second try after a 488. Nobody is called when target gives no identity, when the user already
// has a device, be it connected or still being called, or when no audio leg can be made.
void FocusServer::dialOut(FocusConference &conference, const std::string &target, bool plain) {
    url_t *url = url_hdup(nullptr, URL_STRING_MAKE(target.c_str())->us_url);
    const std::string entity = identityOf(url);
    su_free(nullptr, url);
    const FocusUser *known = conference.findUser(entity);
    if (entity.empty() || (known && !known->devices.empty()))
        return;
    // Someone the focus calls may call in again, and talks with the others meanwhile.
    conference.invite(entity);
    joinChat(conference, entity);
    auto leg = MixerLeg::create(randomHex(8), mediaAddress());
    if (!leg)
        return;
    std::string offer;
    std::shared_ptr<VideoLeg> video;
    std::vector<call::SdpCrypto> videoKeys;
    auto security = mSecurity->newLeg();
    if (leg) {
        auto session = focusSession(mediaAddress(), leg->port());
        session.audio->codecs = ourCodecs();
        // Each leg has keys of its own: the media are protected hop by hop.
        security->writeOffer(*session.audio, plain ? MediaEncryption::None : mSettings.mediaEncryption, false);
        offer = call::formatSdp(session);
        // Video is optional: without a leg for it the offer holds audio alone. videoKeys keeps
        // what was offered, because onDialOutAnswer reads the answer against it.
        video = VideoLeg::create(leg->id(), mediaAddress());
        if (video)
            offer += offerVideo(*video, mediaAddress(), mSecurity->offeredVideoKeys(*security), videoKeys);
    }
    nua_handle_t *handle = mStack->createHandle(this);
    // Listed before the INVITE is sent, so that its responses find the conference.
    mHandles[handle] = conference.id();
    // The isfocus mark lets the callee tell a call from a conference without reading its Contact.
    const std::string from = "<" + conference.uri() + ";isfocus>";
    const std::string to = "<" + target + ">";
    const std::string contact = "<" + conference.uri() + ">;isfocus";
    const std::string route = mSettings.outboundProxy.empty() ? "" : "<" + mSettings.outboundProxy + ";lr>";
    const std::string subject = conference.subject();
    nua_invite(handle, NUTAG_URL(target.c_str()), SIPTAG_FROM_STR(from.c_str()), SIPTAG_TO_STR(to.c_str()),
               SIPTAG_CONTACT_STR(contact.c_str()), TAG_IF(!route.empty(), NUTAG_INITIAL_ROUTE_STR(route.c_str())),
               TAG_IF(!subject.empty(), SIPTAG_SUBJECT_STR(subject.c_str())),
               TAG_IF(!offer.empty(), SIPTAG_CONTENT_TYPE_STR("application/sdp")),
               TAG_IF(!offer.empty(), SIPTAG_PAYLOAD_STR(offer.c_str())), TAG_END());
    auto &user = conference.user(entity);
    FocusDevice device;
    device.endpoint = target;
    // onDialOutAnswer acts only while the status is this very text, so the two must match. It
    // finds the device by its handle.
    device.status = "dialing-out";
    device.handle = handle;
    device.leg = leg;
    device.security = security;
    device.video = video;
    device.offeredVideoKeys = videoKeys;
    user.devices.push_back(device);
    log(LogLevel::Message, LogDomain, "calling " + target + " into " + conference.uri());
    publish(conference, conference.userChange(user, false));
}

void FocusServer::onDialOutAnswer(FocusConference &conference, nua_handle_t *handle, int status, const sip_t *sip) {
    FocusUser *user = nullptr;
    FocusDevice *device = conference.findDevice(handle, &user);
    if (!device || device->status != "dialing-out")
        return;
    if (status < 200) {
        return;
    }
    if (status == 488 && device->security && device->security->offeredEncryption()) {
        // The callee cannot take our encryption: it is called again with plain media.
        const std::string target = device->endpoint;
        // The first try is cleared away in full, since dialOut passes over a user who has a
        // device. target is a copy, as the endpoint goes with the erased device. The second offer
        // has no encryption, so another 488 is not tried again but counts as a failed call.
        if (device->leg)
            conference.mixer().remove(device->leg->id());
        if (device->video)
            conference.router().remove(device->video->id());
        std::erase_if(user->devices, [&](const FocusDevice &d) { return d.handle == handle; });
        mHandles.erase(handle);
        // Unbound before it is destroyed, so that a late event of the first call does not come
        // back to this server.
        nua_handle_bind(handle, nullptr);
        nua_handle_destroy(handle);
        dialOut(conference, target, true);
        return;
    }
    if (status >= 300) {
        // The participant could not be reached: the session ends, and with it the device (sessionEnded).
        return;
    }
    if (device->leg) {
        const auto answer = call::parseSdp(payloadOf(sip));
        std::optional<call::AudioAgreement> agreement;
        if (answer && answer->audio && call::checkAudio(*answer).empty())
            agreement = call::readAnswer(*answer->audio, ourCodecs());
        std::shared_ptr<media::PacketProtection> protection, rtcpProtection;
        // The checks run left to right: the answer's audio may be read only once agreement is
        // there. On failure the call is already up, so it needs a BYE; the device stays until
        // sessionEnded removes it.
        if (!agreement || !device->security->takeAnswer(*answer->audio, false) ||
            !device->security->protection(protection, rtcpProtection, answer->audio->rtcpMux) ||
            !device->leg->setCodec(legCodec(agreement->codec))) {
            nua_bye(handle, TAG_END());
            return;
        }
        // Transport settings and protection go in before startReceiving, so that the first packet
        // already meets them.
        device->leg->transport().setRtcpMux(answer->audio->rtcpMux);
        device->leg->transport().setProtection(protection);
        device->leg->transport().setRtcpProtection(rtcpProtection);
        device->leg->transport().setRemote(rtpOf(*answer), answer->audio->rtcpMux ? rtpOf(*answer) : rtcpOf(*answer));
        device->leg->startReceiving();
        conference.mixer().add(device->leg);
        mMixing.add(conference.mixer());
        if (device->video && takeVideoAnswer(payloadOf(sip), *device->video, device->offeredVideoKeys,
                                             mSecurity->videoKeys(*device->security)))
            conference.router().add(device->video);
        else
            device->video.reset();
    }
    // The To of the answer is our own, but its Contact may name the member as he calls himself.
    user->takeDisplayName(displayNameOf(sip && sip->sip_contact ? sip->sip_contact->m_display : nullptr));
    // The device keeps the address it was called at: subscribers already know it by that name.
    device->status = "connected";
    device->joined = std::time(nullptr);
    if (const auto answer = call::parseSdp(payloadOf(sip)))
        device->recording = answer->audio && answer->audio->recording;
    conference.noteDevice();
    publish(conference, conference.userChange(*user, false));
}

// Handles a new offer within a running call, such as a hold, a resume, a moved address, or video
// or recording going on or off. A refusal is a 488 that leaves the call and its handle in place,
// unlike in join.
void FocusServer::onReinvite(FocusConference &conference, nua_handle_t *handle, const sip_t *sip) {
    FocusUser *user = nullptr;
    FocusDevice *device = conference.findDevice(handle, &user);
    const auto offer = call::parseSdp(payloadOf(sip));
    if (!device || !device->leg || !offer || !offer->audio || !call::checkAudio(*offer).empty()) {
        nua_respond(handle, 488, "Not Acceptable Here", TAG_END());
        return;
    }
    const auto agreement = call::chooseFromOffer(*offer->audio, ourCodecs());
    // Taken before reinviteVideo changes the device, to be compared at the end.
    const std::string videoShown = videoEntryOf(*device);
    // The codec of a running leg stays; a hold or a resume only moves the direction.
    if (!agreement || !device->leg->setCodec(legCodec(agreement->codec))) {
        nua_respond(handle, 488, "Not Acceptable Here", TAG_END());
        return;
    }
    auto session = focusSession(mediaAddress(), device->leg->port());
    session.audio->codecs = {agreement->codec};
    session.audio->direction = call::reverse(offer->audio->direction);
    // The leg's keys go on, or change, as the new offer says.
    if (!device->security ||
        !answerAudioSecurity(*device->security, *offer->audio, *session.audio, device->leg->transport())) {
        nua_respond(handle, 488, "Not Acceptable Here", TAG_END());
        return;
    }
    device->leg->transport().setRemote(rtpOf(*offer), offer->audio->rtcpMux ? rtpOf(*offer) : rtcpOf(*offer));
    const std::string videoAnswer =
        reinviteVideo(conference, *device, payloadOf(sip), mediaAddress(), mSecurity->videoKeys(*device->security));
    const std::string answer =
        call::formatSdp(session) + videoAnswer + refusedStreams(payloadOf(sip), !videoAnswer.empty());
    nua_respond(handle, SIP_200_OK, SIPTAG_CONTACT_STR(("<" + conference.uri() + ">;isfocus").c_str()),
                SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(answer.c_str()), TAG_END());
    const bool held = offer->audio->direction != MediaDirection::SendRecv;
    device->leg->held = held;
    // Hold goes before mute: a member muted by the focus who puts the call on hold shows as
    // on-hold, and as muted-via-focus again after the resume.
    const std::string status = held ? "on-hold" : (device->leg->mutedByFocus ? "muted-via-focus" : "connected");
    // Whoever records is told to every member, whose side tells its call that the conference is recorded.
    const bool recordingMoved = offer->audio->recording != device->recording;
    device->recording = offer->audio->recording;
    // A re-INVITE that changes none of these, such as a session refresh, is not published.
    if (status != device->status || videoShown != videoEntryOf(*device) || recordingMoved) {
        device->status = status;
        publish(conference, conference.userChange(*user, false));
    }
}

// Cleans up after a call or subscription, whichever event reports its end. Several events may do
// so for one handle; the first takes it out of mHandles and the later ones return at once.
void FocusServer::sessionEnded(nua_handle_t *handle) {
    const auto known = mHandles.find(handle);
    if (known == mHandles.end())
        return;
    const std::string id = known->second;
    mHandles.erase(known);
    mOfferless.erase(handle);
    nua_handle_bind(handle, nullptr);
    nua_handle_destroy(handle);
    const auto found = mConferences.find(id);
    if (found == mConferences.end())
        return;
    auto &conference = *found->second;
    auto &subscriptions = conference.subscriptions();
    // The handle may belong to a subscription instead of a call; it then has no device and takes
    // the branch below.
    std::erase_if(subscriptions, [&](const FocusSubscription &s) { return s.handle == handle; });
    FocusUser *user = nullptr;
    FocusDevice *device = conference.findDevice(handle, &user);
    if (!device) {
        // The session of a participant removed by an admin: its user was told gone already.
        if (conference.empty() && !keepsWhenEmpty(id))
            endConference(id);
        return;
    }
    if (device->leg)
        conference.mixer().remove(device->leg->id());
    if (device->video)
        conference.router().remove(device->video->id());
    // Cleared while the device still exists: the erase below makes the pointer invalid.
    if (conference.activeSpeaker() == device->endpoint)
        conference.setActiveSpeaker({});
    std::erase_if(user->devices, [&](const FocusDevice &d) { return d.handle == handle; });
    log(LogLevel::Message, LogDomain, user->entity + " left " + conference.uri());
    if (user->devices.empty()) {
        // The change is built while the user is still there to be read, and published once he is
        // gone.
        const auto gone = conference.userChange(*user, true);
        conference.removeUser(user->entity);
        publish(conference, gone);
    } else {
        publish(conference, conference.userChange(*user, false));
    }
    if (conference.empty() && !keepsWhenEmpty(id))
        endConference(id);
}

// Ends the calls and subscriptions of a conference and deletes it; unknown ids are ignored. forget
// says whether a scheduled meeting goes from mMeetings and the store too. The conference object is
// destroyed on return, so a caller must not use references to it, its users or its devices
// afterwards.
void FocusServer::endConference(const std::string &id, bool forget) {
    const auto found = mConferences.find(id);
    if (found == mConferences.end())
        return;
    auto &conference = *found->second;
    // The mixer belongs to the conference, so it leaves mMixing before the object is destroyed.
    mMixing.remove(conference.mixer());
    conference.router().stop();
    // The handles stay ours until their BYE or last NOTIFY is through (sessionEnded lets them go).
    for (auto &[entity, user] : conference.users())
        for (auto &device : user.devices)
            if (device.handle)
                nua_bye(device.handle, TAG_END());
    for (auto &subscription : conference.subscriptions())
        nua_notify(subscription.handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_terminated),
                   TAG_END());
    log(LogLevel::Message, LogDomain, "conference " + conference.uri() + " ended");
    // erase returns 0 for a conference that was not scheduled, and the store is then not touched.
    if (forget && mMeetings.erase(id) > 0)
        mMeetingStore->remove(id);
    // The set answers the lookup and the deque keeps the order of ending; both must change
    // together. The 10001st end pushes out the first.
    mEnded.insert(id);
    mEndedOrder.push_back(id);
    // A server that runs for months forgets the oldest: their addresses are then merely unknown.
    if (mEndedOrder.size() > MaxEndedKept) {
        mEnded.erase(mEndedOrder.front());
        mEndedOrder.pop_front();
    }
    mConferences.erase(found);
}

// Carries what the mixers noticed into the state the subscribers see. Swapping the queue out keeps
// the lock short, so a mixer is not held up while changes are published.
void FocusServer::drainMixerEvents() {
    std::deque<MixerNews> news;
    {
        std::lock_guard lock(mNewsMutex);
        news.swap(mNews);
    }
    for (const auto &item : news) {
        const auto found = mConferences.find(item.conference);
        // The conference may have ended since the event was queued, just as the leg may have gone,
        // which the device check below covers.
        if (found == mConferences.end())
            continue;
        auto &conference = *found->second;
        FocusUser *user = nullptr;
        FocusDevice *device = conference.findDeviceByLeg(item.event.leg, &user);
        if (!device)
            continue;
        if (item.event.kind == AudioMixer::Event::Kind::Speaking) {
            if (device->speaking == item.event.speaking)
                continue;
            device->speaking = item.event.speaking;
            publish(conference, conference.userChange(*user, false));
        } else if (conference.activeSpeaker() != device->endpoint) {
            // Kinds other than Speaking are taken as a new active speaker. It is stored by the
            // device's endpoint, the same value sessionEnded compares with when the device leaves.
            conference.setActiveSpeaker(device->endpoint);
            publish(conference, conference.activeSpeakerChange(device->endpoint));
        }
    }
}

// Takes the events of handles bound to this server. conference is null for an unknown handle and
// for one whose conference has ended; requests then get 481, while ends of sessions are still
// passed on, as their handles have to be released.
void FocusServer::onNuaEvent(nua_event_t event, int status, const char *, nua_handle_t *handle, const sip_t *sip,
                             tagi_t tags[]) {
    FocusConference *conference = conferenceOfHandle(handle);
    switch (event) {
    case nua_i_invite:
        if (conference)
            onReinvite(*conference, handle, sip);
        else
            nua_respond(handle, 481, "Call Does Not Exist", TAG_END());
        break;
    case nua_r_invite:
        if (conference)
            onDialOutAnswer(*conference, handle, status, sip);
        break;
    // Needs no conference: the handle is looked up in mOfferless, and the ACK of an ordinary call
    // finds nothing there.
    case nua_i_ack:
        onOfferlessAck(handle, sip);
        break;
    case nua_i_subscribe:
        if (conference)
            onSubscribe(*conference, handle, sip);
        else
            nua_respond(handle, 481, "Subscription Does Not Exist", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        break;
    case nua_r_notify: {
        // A subscriber that no longer knows the subscription is dropped; one of an ended conference goes once its
        // last NOTIFY is through.
        int substate = nua_substate_active;
        tl_gets(tags, NUTAG_SUBSTATE_REF(substate), TAG_END());
        // 401 and 407 ask for credentials and do not end a subscription, whereas 481 does. A 200
        // ends it only when the conference is gone and the NOTIFY said terminated.
        if ((status >= 300 && status != 401 && status != 407) ||
            (status >= 200 && !conference && substate == nua_substate_terminated))
            sessionEnded(handle);
        break;
    }
    case nua_i_info:
        if (conference)
            onAdminRequest(*conference, handle, sip);
        else
            nua_respond(handle, 481, "Call Does Not Exist", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        break;
    case nua_i_refer:
        if (conference)
            onRefer(*conference, handle, sip);
        else
            nua_respond(handle, 481, "Call Does Not Exist", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        break;
    case nua_i_state: {
        int callState = nua_callstate_init;
        tl_gets(tags, NUTAG_CALLSTATE_REF(callState), TAG_END());
        if (callState == nua_callstate_terminated)
            sessionEnded(handle);
        break;
    }
    // May come after a terminated call state for the same handle; sessionEnded then finds nothing
    // left to do.
    case nua_i_terminated:
        sessionEnded(handle);
        break;
    default:
        break;
    }
}

} // namespace parlovox::focus
