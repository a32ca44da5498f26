#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/enums.hh>

#include "sip/digest.hh"
#include "sip/stack.hh"
#include "sip/stack_sockets.hh"
#include "sip/tls_peer_check.hh"

namespace parlovox::sip {

struct RegistrationTarget {
    std::string identity;  // From/To: name-addr or URI of the account
    std::string username;  // user part of the identity, for the Contact
    std::string registrar; // request URI
    std::string route;     // outbound proxy URI; empty for none
    int expires = 3600;
    std::string contactParameters;
    // The device's instance id (a UUID, RFC 5626), sent with the Contact together with a request for GRUUs
    // (RFC 5627); empty for none.
    std::string instance;

    bool operator==(const RegistrationTarget &) const = default;
};

// A challenge the stack could not answer by itself.
struct Challenge {
    bool proxy = false;  // 407
    bool bearer = false; // "Bearer" scheme (RFC 8898)
    std::string realm;
    std::string algorithm;           // digest only
    std::string authorizationServer; // bearer only
};

class RegistrationObserver {
public:
    virtual ~RegistrationObserver() = default;
    // A final answer to REGISTER (fromNetwork false when the stack made it up: time-out, transport error).
    virtual void onRegisterAnswer(int status, const std::string &phrase, bool fromNetwork, int grantedExpires) = 0;
    virtual void onUnregisterAnswer(int status, const std::string &phrase) = 0;
    // 401/407 that the credentials given so far do not answer (none given, refused, or another realm/algorithm).
    virtual void onChallenge(const std::vector<Challenge> &challenges) = 0;
};

// The REGISTER dialogue of one account over the core's stack.
class Registration final : public HandleOwner, private TlsRefusalListener {
public:
    Registration(Stack &stack, RegistrationObserver &observer);
    ~Registration() override;

    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;

    // Hands the events to another observer (a registration being wound down tells nobody).
    void setObserver(RegistrationObserver &observer) { mObserver = &observer; }

    // Sends REGISTER (again) for the target.
    void registerTo(const RegistrationTarget &target);
    // Sends the un-REGISTER; false when nothing is bound (no answer will follow).
    bool unregister();
    // Forgets the dialogue without telling the server (the core is going down hard or the attempt is given up).
    void reset();
    // Answers the pending challenge and keeps the credentials for the refreshes that follow.
    void authenticate(const DigestCredentials &credentials);
    // Answers a Bearer challenge (RFC 8898) with an access token, and keeps it for the refreshes.
    void authenticateBearer(const std::string &token);

    bool registered() const { return mRegistered; }
    // The registrar may still hold the binding it granted: a refresh that failed or was challenged leaves it.
    bool bound() const { return mBound; }
    // The connection the registrar granted the binding over has ended: it can no longer reach us over it.
    bool connectionLost() const { return mConnection && !mConnection->open(); }
    // The binding came over a connection whose end connectionLost() tells.
    bool watchingConnection() const { return mConnection.has_value(); }
    // An un-REGISTER went out and its answer has not come.
    bool unregistering() const { return mUnregistering; }
    // The address of our Contact accepted by the registrar, as it answered.
    const std::string &registeredContact() const { return mContact; }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    // A refused TLS server of our registrar fails the REGISTER at once rather than when the transaction times out.
    void onTlsRefused(const std::string &host, const std::string &reason) override;
    // The Contact we send: our address and port for the transport of the next hop.
    std::string contact() const;
    // Drops the request waiting on the handle: the next one goes on a fresh handle of the same dialogue.
    void renewHandle();
    // Lets the other requests of our identity name the Contact just registered, or no longer.
    void bindContact();
    void unbindContact();
    void send();
    // Sends the REGISTER asked for while the last one waited for its answer.
    void sendHeld();
    // Takes the challenges of a 401/407; true when the kept credentials answered one by themselves.
    bool takeChallenge(const sip_t *sip, bool proxy);
    // The un-REGISTER has nobody to ask for credentials: the kept ones answer its first challenge, stale or not, as
    // a registrar whose nonce expired may challenge without saying it is stale.
    bool answerUnregisterChallenge(const sip_t *sip, bool proxy);
    static std::vector<Challenge> challengesOf(const sip_t *sip, bool proxy);

    Stack &mStack;
    RegistrationObserver *mObserver;
    nua_handle_t *mHandle = nullptr;
    RegistrationTarget mTarget;
    // The next hop's host and transport, read once per target rather than at each request.
    std::optional<std::string> mHopHost;
    TransportType mHopTransport = TransportType::Udp;
    bool mRegistered = false;
    bool mBound = false;
    bool mUnregistering = false;
    bool mUnregisterChallenged = false;
    std::string mContact;
    std::optional<StreamConnection> mConnection;
    // Our Contact as the stack's registered contacts hold it for our identity; empty while none is.
    std::string mBoundContact;
    // The dialogue's Call-ID and its highest CSeq so far: a fresh handle carries both on (RFC 3261 10.2.4).
    std::string mCallId;
    std::uint32_t mCseq = 0;

    // The digest challenge being answered, how often its nonce was used, and with what.
    std::optional<DigestChallenge> mChallenge;
    bool mProxyChallenge = false;
    unsigned mNonceCount = 0;
    bool mLastRequestAuthorized = false;
    // A REGISTER or un-REGISTER is out and its final answer has not come.
    bool mAwaitingAnswer = false;
    // A changed target asked for meanwhile, sent once that answer has come.
    std::optional<RegistrationTarget> mHeldTarget;
    // The next hop, announced to the TLS peer check.
    TlsExpectation mTlsExpectation;
    std::optional<DigestCredentials> mCredentials;
    bool mBearerChallenged = false;
    std::optional<std::string> mBearerToken;
};

} // namespace parlovox::sip
