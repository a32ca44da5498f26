#pragma once

#include <list>
#include <memory>
#include <string>

#include <parlovox/enums.hh>
#include <parlovox/listener.hh>

namespace parlovox {

class Account;
class Address;
class AuthInfo;
class CallLog;
class ChatRoom;
class ConferenceInfo;
class Core;
class MessageWaitingIndication;

// Listening ports of the core; -2 asks for a free port, -1 switches the transport off.
class Transports {
public:
    int getUdpPort() const { return mUdpPort; }
    void setUdpPort(int port) { mUdpPort = port; }
    int getTcpPort() const { return mTcpPort; }
    void setTcpPort(int port) { mTcpPort = port; }
    int getTlsPort() const { return mTlsPort; }
    void setTlsPort(int port) { mTlsPort = port; }

private:
    int mUdpPort = -2;
    int mTcpPort = -2;
    int mTlsPort = -2;
};

class NatPolicy {
public:
    std::shared_ptr<NatPolicy> clone() const { return std::make_shared<NatPolicy>(*this); }

    std::string getStunServer() const { return mStunServer; }
    void setStunServer(const std::string &server) { mStunServer = server; }
    bool stunEnabled() const { return mStunEnabled; }
    void enableStun(bool enable) { mStunEnabled = enable; }
    bool iceEnabled() const { return mIceEnabled; }
    void enableIce(bool enable) { mIceEnabled = enable; }

    // Name of the configuration section the policy is kept in; empty for a policy attached to nothing yet.
    std::string getRef() const { return mRef; }
    void setRef(const std::string &ref) { mRef = ref; }

private:
    std::string mStunServer;
    bool mStunEnabled = false;
    bool mIceEnabled = false;
    std::string mRef;
};

// Settings of one account, as a value: Account::getParams gives a read-only one, clone() a writable copy.
class AccountParams {
public:
    AccountParams();
    AccountParams(const AccountParams &);
    AccountParams &operator=(const AccountParams &);
    ~AccountParams();

    std::shared_ptr<AccountParams> clone() const;

    std::shared_ptr<const Address> getIdentityAddress() const { return mIdentity; }
    // Non-zero when the address is missing or not usable as an identity.
    int setIdentityAddress(std::shared_ptr<const Address> identity);
    // Domain of the identity; empty without one.
    std::string getDomain() const;

    std::shared_ptr<const Address> getServerAddress() const { return mServer; }
    int setServerAddress(std::shared_ptr<const Address> server);
    // Transport of the server address (Udp when it says nothing).
    TransportType getTransport() const;

    std::list<std::shared_ptr<Address>> getRoutesAddresses() const;
    int setRoutesAddresses(const std::list<std::shared_ptr<Address>> &routes);
    bool outboundProxyEnabled() const { return mOutboundProxyEnabled; }
    void enableOutboundProxy(bool enable) { mOutboundProxyEnabled = enable; }

    std::shared_ptr<NatPolicy> getNatPolicy() const { return mNatPolicy; }
    void setNatPolicy(std::shared_ptr<NatPolicy> policy) { mNatPolicy = std::move(policy); }

    int getAvpfMode() const { return mAvpfMode; }
    void setAvpfMode(int mode) { mAvpfMode = mode; }
    bool rtpBundleEnabled() const { return mRtpBundle; }
    void enableRtpBundle(bool enable) { mRtpBundle = enable; }

    int getExpires() const { return mExpires; }
    void setExpires(int seconds) { mExpires = seconds; }
    bool registerEnabled() const { return mRegisterEnabled; }
    void enableRegister(bool enable) { mRegisterEnabled = enable; }

    bool publishEnabled() const { return mPublishEnabled; }
    void enablePublish(bool enable) { mPublishEnabled = enable; }
    int getPublishExpires() const { return mPublishExpires; }
    void setPublishExpires(int seconds) { mPublishExpires = seconds; }

    std::string getContactParameters() const { return mContactParameters; }
    void setContactParameters(const std::string &parameters) { mContactParameters = parameters; }

    std::shared_ptr<const Address> getConferenceFactoryAddress() const { return mConferenceFactory; }
    void setConferenceFactoryAddress(std::shared_ptr<const Address> address) {
        mConferenceFactory = std::move(address);
    }
    std::string getConferenceFactoryUri() const;
    std::shared_ptr<const Address> getAudioVideoConferenceFactoryAddress() const { return mAudioVideoFactory; }
    void setAudioVideoConferenceFactoryAddress(std::shared_ptr<const Address> address) {
        mAudioVideoFactory = std::move(address);
    }

    bool cpimInBasicChatRoomEnabled() const { return mCpimInBasicChatRoom; }
    void enableCpimInBasicChatRoom(bool enable) { mCpimInBasicChatRoom = enable; }

    std::shared_ptr<const Address> getMwiServerAddress() const { return mMwiServer; }
    void setMwiServerAddress(std::shared_ptr<const Address> address) { mMwiServer = std::move(address); }
    std::shared_ptr<const Address> getVoicemailAddress() const { return mVoicemail; }
    void setVoicemailAddress(std::shared_ptr<const Address> address) { mVoicemail = std::move(address); }

    std::string getKestServerUrl() const { return mKestServerUrl; }
    void setKestServerUrl(const std::string &url) { mKestServerUrl = url; }
    std::string getKestAlgo() const { return mKestAlgo; }
    void setKestAlgo(const std::string &algo) { mKestAlgo = algo; }
    bool getInstantMessagingEncryptionMandatory() const { return mImEncryptionMandatory; }
    void setInstantMessagingEncryptionMandatory(bool mandatory) { mImEncryptionMandatory = mandatory; }

    std::string getPictureUri() const { return mPictureUri; }
    void setPictureUri(const std::string &uri) { mPictureUri = uri; }
    std::string getInternationalPrefix() const { return mInternationalPrefix; }
    void setInternationalPrefix(const std::string &prefix) { mInternationalPrefix = prefix; }
    std::string getInternationalPrefixIsoCountryCode() const { return mInternationalPrefixIso; }
    void setInternationalPrefixIsoCountryCode(const std::string &code) { mInternationalPrefixIso = code; }
    bool dialEscapePlusEnabled() const { return mDialEscapePlus; }
    void enableDialEscapePlus(bool enable) { mDialEscapePlus = enable; }

    // Opaque key the program may use to recognise its accounts.
    std::string getRefKey() const { return mRefKey; }
    void setRefKey(const std::string &key) { mRefKey = key; }
    // Digest realm expected from the registrar; empty accepts any.
    std::string getRealm() const { return mRealm; }
    void setRealm(const std::string &realm) { mRealm = realm; }

private:
    std::shared_ptr<const Address> mIdentity;
    std::shared_ptr<const Address> mServer;
    std::list<std::shared_ptr<const Address>> mRoutes;
    bool mOutboundProxyEnabled = false;
    std::shared_ptr<NatPolicy> mNatPolicy;
    int mAvpfMode = -1;
    bool mRtpBundle = false;
    int mExpires = 3600;
    bool mRegisterEnabled = true;
    bool mPublishEnabled = false;
    int mPublishExpires = 120;
    std::string mContactParameters;
    std::shared_ptr<const Address> mConferenceFactory;
    std::shared_ptr<const Address> mAudioVideoFactory;
    bool mCpimInBasicChatRoom = false;
    std::shared_ptr<const Address> mMwiServer;
    std::shared_ptr<const Address> mVoicemail;
    std::string mKestServerUrl;
    std::string mKestAlgo;
    bool mImEncryptionMandatory = false;
    std::string mPictureUri;
    std::string mInternationalPrefix;
    std::string mInternationalPrefixIso;
    bool mDialEscapePlus = false;
    std::string mRefKey;
    std::string mRealm;
};

class AccountListener : public Listener {
public:
    // Every transition, repeats included; message is the server's reason phrase when there is one.
    virtual void onRegistrationStateChanged(const std::shared_ptr<Account> &account, RegistrationState state,
                                            const std::string &message) {
        (void)account;
        (void)state;
        (void)message;
    }
    virtual void onMessageWaitingIndicationChanged(const std::shared_ptr<Account> &account,
                                                   const std::shared_ptr<const MessageWaitingIndication> &mwi) {
        (void)account;
        (void)mwi;
    }
    virtual void onConferenceInformationUpdated(const std::shared_ptr<Account> &account,
                                                const std::list<std::shared_ptr<ConferenceInfo>> &infos) {
        (void)account;
        (void)infos;
    }
};

// One SIP account of a core: the same object from every list, getter and callback.
class Account {
public:
    virtual ~Account();
    Account(const Account &) = delete;
    Account &operator=(const Account &) = delete;

    virtual std::shared_ptr<const AccountParams> getParams() const = 0;
    // Applies and persists; changes of identity, server, routes, expiry or the register switch re-register.
    virtual int setParams(std::shared_ptr<const AccountParams> params) = 0;

    virtual RegistrationState getState() const = 0;
    // Reason of the last failure; None while nothing failed.
    virtual Reason getError() const = 0;
    virtual std::shared_ptr<const AuthInfo> findAuthInfo() const = 0;
    // The Contact the registrar accepted; null before a registration succeeded.
    virtual std::shared_ptr<Address> getContactAddress() const = 0;
    virtual std::shared_ptr<Core> getCore() const = 0;
    // REGISTER now (when registration is on and the account belongs to a started core).
    virtual void refreshRegister() = 0;

    virtual int getMissedCallsCount() const = 0;
    virtual void resetMissedCallsCount() = 0;
    // Incoming messages not read yet, over every room of the account.
    virtual int getUnreadChatMessageCount() const = 0;
    // The rooms whose local address is the account's identity, most recently updated first.
    virtual std::list<std::shared_ptr<ChatRoom>> getChatRooms() const = 0;
    // The same, only those whose subject, peer (basic rooms) or other participants contain filter, ignoring case as
    // the history search does (at most 256 characters of it are compared); "" gives them all.
    virtual std::list<std::shared_ptr<ChatRoom>> filterChatRooms(const std::string &filter) const = 0;
    // The calls of the account's identity, newest first.
    virtual std::list<std::shared_ptr<CallLog>> getCallLogs() const = 0;
    // Deletes them all from the stored history.
    virtual void clearCallLogs() const = 0;
    virtual bool avpfEnabled() const = 0;
    // The meetings stored for the account: scheduled here or received as invitations, oldest first.
    virtual std::list<std::shared_ptr<ConferenceInfo>> getConferenceInformationList() const = 0;

    virtual void addListener(std::shared_ptr<AccountListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<AccountListener> listener) = 0;

protected:
    Account() = default;
};

} // namespace parlovox
