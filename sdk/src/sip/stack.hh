#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sofia-sip/nua.h>
#include <sofia-sip/su_wait.h>

#include "sip/datagram_backlog.hh"
#include "sip/inbound_connections.hh"
#include "sip/registered_contacts.hh"
#include "sip/server_transaction_limit.hh"

struct _GMainContext;

namespace parlovox::sip {

class LocalAddresses;
class ResolverCache;
class TlsPeerCheck;

// Receives the nua events of the handles it created. Events arrive inside Stack::step().
class HandleOwner {
public:
    virtual ~HandleOwner() = default;
    virtual void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                            tagi_t tags[]) = 0;
};

struct StackSettings {
    std::string userAgent;
    // Address the transports bind to ("*" for all), IPv4 or IPv6.
    std::string bindAddress = "*";
    // "*" takes in the IPv6 addresses as well, and peers are reached over IPv6 where they are found there.
    bool ipv6 = false;
    // -2: a free port; -1: off. UDP and TCP share the UDP port.
    int udpPort = -2;
    int tlsPort = -2;
    // CA bundle the server certificates are verified against (already resolved: never empty).
    std::string caFile;
    // An OpenSSL hashed folder of the same certificates as caFile, looked up as needed instead of caFile being read
    // whole at start; may be empty.
    std::string caFolder;
    // Folder of the client certificate (agent.pem); may be empty.
    std::string certificatesFolder;
    // Where the TLS keys are copied when the user has no runtime folder ($XDG_RUNTIME_DIR); made 0700.
    std::string keyFolder;
    // SIP timer T1 and the transaction time-out (64*T1 by default).
    std::chrono::milliseconds t1{500};
    std::chrono::milliseconds transactionTimeout{32000};
    // A request still incomplete on a TCP or TLS connection this long after its first bytes closes the connection.
    std::chrono::milliseconds incompleteRequestTimeout{4000};
    // Connections peers may hold open to our TCP and TLS ports at once.
    std::size_t maxInboundConnections = 256;
    // Requests over UDP the stack keeps transactions for at once; past it, new ones are answered 503.
    std::size_t maxServerTransactions = 1000;
    // Every message sent and received goes to the debug log (credentials hidden).
    bool logMessages = false;
    // Names found here are resolved to its addresses before DNS is asked, as the system resolver does.
    std::string hostsFile = "/etc/hosts";
    // The resolver's configuration (resolv.conf format: which DNS servers to ask); empty: the system's.
    std::string resolvConf;
};

// The SIP stack of one started core: a sofia-sip root polled from the core's thread and one nua agent on it. The
// root runs on a private GLib context, whose descriptors the stack mirrors into one it hands out.
class Stack {
public:
    // Null with error set when the transports cannot be opened.
    static std::unique_ptr<Stack> create(const StackSettings &settings, std::string &error);
    ~Stack();

    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;

    // Runs what is due, waiting at most wait for something to happen.
    void step(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Readable when step() has input to handle.
    int descriptor() const { return mDescriptor; }
    // Time until the stack's next timer (retransmissions, refreshes, time-outs); negative when none is set.
    std::chrono::milliseconds nextTimeout();
    // Lets pending transactions end (un-REGISTERs going out), at most for limit, then stops the agent.
    void shutdown(std::chrono::milliseconds limit);

    // callId: keep the Call-ID of an earlier dialogue (empty: a new one).
    nua_handle_t *createHandle(HandleOwner *owner, const std::string &callId = {});
    // Unbinds the owner: no more events for it; the handle goes away.
    static void destroyHandle(nua_handle_t *handle);

    // Takes INVITEs that arrive on no handle of ours (new calls); true when the handler bound the handle. Without
    // a handler, or when it declines, the call is refused with 480.
    using IncomingHandler = std::function<bool(nua_handle_t *handle, const sip_t *sip)>;
    void setIncomingHandler(IncomingHandler handler) { mIncoming = std::move(handler); }
    // Takes every incoming MESSAGE and answers it on handle. Without a handler MESSAGE is refused with 480.
    using MessageHandler = std::function<void(nua_handle_t *handle, const sip_t *sip)>;
    void setMessageHandler(MessageHandler handler) { mMessages = std::move(handler); }
    // Takes the other requests that arrive on no handle of ours (SUBSCRIBE, INFO, REFER, ...); true when the
    // handler answered or bound the handle. Without a handler, or when it declines, they end as stray requests.
    using RequestHandler = std::function<bool(nua_event_t event, nua_handle_t *handle, const sip_t *sip)>;
    void setRequestHandler(RequestHandler handler) { mRequests = std::move(handler); }

    nua_t *nua() const { return mNua; }
    su_root_t *root() const { return mRoot; }
    void setUserAgent(const std::string &userAgent);

    // Where the transports listen, for Contact headers: UDP and TCP share sipPort(); 0 when off.
    int sipPort() const { return mSipPort; }
    int tlsPort() const { return mTlsPort; }
    // Tells who wants to know when a TLS server was refused; null when TLS is off.
    TlsPeerCheck *tlsPeerCheck() const { return mTlsPeerCheck.get(); }
    // Our address as seen by host: the bound address, or the one the route to host leaves from.
    std::string localAddressFor(const std::string &host) const;
    RegisteredContacts &registeredContacts() { return mRegisteredContacts; }
    const RegisteredContacts &registeredContacts() const { return mRegisteredContacts; }

private:
    Stack() = default;
    static void dispatch(nua_event_t event, int status, const char *phrase, nua_t *nua, nua_magic_t *magic,
                         nua_handle_t *handle, nua_hmagic_t *hmagic, const sip_t *sip, tagi_t tags[]);
    // Hands an event to whoever it is for; dispatch runs it guarded against exceptions.
    static void route(Stack *stack, nua_event_t event, int status, const char *phrase, nua_handle_t *handle,
                      nua_hmagic_t *hmagic, const sip_t *sip, tagi_t tags[]);

    // Hands the context's current descriptors to mDescriptor and returns its time-out in milliseconds (-1: none).
    int mirror();
    // One pass of the root, after the datagrams past the transaction limit were answered; false when idle.
    bool iterateOnce();

    su_home_t *mHome = nullptr;
    su_root_t *mRoot = nullptr;
    _GMainContext *mContext = nullptr;
    int mDescriptor = -1;
    // Descriptor -> epoll events, as mirrored.
    std::map<int, unsigned> mMirrored;
    nua_t *mNua = nullptr;
    bool mShutDown = false;
    int mSipPort = 0;
    int mTlsPort = 0;
    std::string mTlsFolder;
    std::unique_ptr<ResolverCache> mResolverCache;
    std::unique_ptr<LocalAddresses> mLocalAddresses;
    std::unique_ptr<TlsPeerCheck> mTlsPeerCheck;
    std::unique_ptr<InboundConnections> mInbound;
    std::unique_ptr<DatagramBacklog> mBacklog;
    std::unique_ptr<ServerTransactionLimit> mTransactionLimit;
    RegisteredContacts mRegisteredContacts;
    IncomingHandler mIncoming;
    MessageHandler mMessages;
    RequestHandler mRequests;
};

// Process-wide sofia-sip set-up (su_init, log routing); safe to call repeatedly.
void initLibrary();

} // namespace parlovox::sip
