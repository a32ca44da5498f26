/*
 * Holds the certificate, the ZRTP cache and the event queue that all legs share, and gives each
 * leg a MediaSecurity of its own built on them. Handshake outcomes are posted to the queue under a
 * mutex and run later by whichever thread calls drain(). answerAudioSecurity stands apart: it
 * takes an offer through one leg's security and sets up the transport to match.
 */
#include "focus/leg_security.hh"

#include "focus/log_domain.hh"
#include "logging/log.hh"
#include "sip/agent_certificate.hh"

namespace parlovox::focus {

void LegSecurity::Events::post(Task task) {
    std::lock_guard lock(mMutex);
    mTasks.push_back(std::move(task));
}

std::deque<LegSecurity::Events::Task> LegSecurity::Events::take() {
    std::lock_guard lock(mMutex);
    // Swapping empties the queue in one go, so tasks run after the lock is released. A task that
    // posts another one does not deadlock; the new one waits for the next drain().
    std::deque<Task> tasks;
    tasks.swap(mTasks);
    return tasks;
}

std::shared_ptr<LegSecurity> LegSecurity::create() {
    // The constructor is private, which rules out make_shared. An empty fingerprint counts as
    // failure just like a missing certificate, and the caller gets null.
    std::shared_ptr<LegSecurity> security(new LegSecurity());
    // A certificate for the server's run: participants check it against the fingerprint of each answer.
    if (!sip::makeSelfSigned(security->mIdentity.certificatePem, security->mIdentity.keyPem) ||
        (security->mIdentity.fingerprint = media::certificateFingerprint(security->mIdentity.certificatePem)).empty())
        return nullptr;
    // Retained secrets live as long as the server: it has no user to verify a SAS with.
    security->mZrtpCache = std::make_shared<media::zrtp::Cache>(std::string());
    security->mEvents = std::make_shared<Events>();
    return security;
}

std::shared_ptr<call::MediaSecurity> LegSecurity::newLeg() {
    auto leg = std::make_shared<call::MediaSecurity>();
    // The callbacks capture copies of the identity and the cache pointer, not this, so they stay
    // valid even if the leg outlives this object.
    const auto identity = mIdentity;
    leg->setContext({.sink = mEvents,
                     .identity = [identity] { return std::optional<media::DtlsIdentity>(identity); },
                     .zrtpCache = [cache = mZrtpCache] { return cache; },
                     .zrtpKeyAgreements = {"X255", "DH3k"},
                     .settled =
                         [](bool ok, const std::string &why) {
                             if (!ok)
                                 log(LogLevel::Warning, LogDomain, "media encryption of a leg failed: " + why);
                         }});
    return leg;
}

VideoKeys LegSecurity::videoKeys(const call::MediaSecurity &leg) const {
    return {leg.settled(), mIdentity, leg.zrtp(), mEvents};
}

VideoKeys LegSecurity::offeredVideoKeys(const call::MediaSecurity &leg) const {
    return {leg.offered(), mIdentity, leg.zrtp(), mEvents};
}

void LegSecurity::drain() {
    for (auto &task : mEvents->take())
        task();
}

bool answerAudioSecurity(call::MediaSecurity &security, const call::SdpAudio &offer, call::SdpAudio &answer,
                         media::RtpTransport &transport) {
    std::shared_ptr<media::PacketProtection> protection, rtcpProtection;
    // Both steps come before any change to the answer or the transport, so a refused offer leaves
    // those two as they were.
    if (!security.takeOffer(offer, false) || !security.protection(protection, rtcpProtection, offer.rtcpMux))
        return false;
    answer.rtcpMux = offer.rtcpMux;
    security.writeAnswer(answer);
    transport.setRtcpMux(offer.rtcpMux);
    transport.setProtection(protection);
    transport.setRtcpProtection(rtcpProtection);
    return true;
}

} // namespace parlovox::focus
