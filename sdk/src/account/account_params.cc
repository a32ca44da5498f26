/*
 * Holds an account's settings as a value that shares no address object with its source. Copying
 * goes through the assignment operator, which clones the addresses and the NAT policy, and the
 * address setters clone what they accept. A setter that refuses its input returns -1 and leaves
 * the earlier value in place. An account hands its parameters out as const, so a change is made on
 * a clone() and given back whole.
 */
#include <parlovox/account.hh>

#include <parlovox/address.hh>

namespace parlovox {

namespace {

// Null stays null, so an address that was not set is still not set in the copy.
std::shared_ptr<const Address> copyOf(const std::shared_ptr<const Address> &address) {
    return address ? std::shared_ptr<const Address>(address->clone()) : nullptr;
}

} // namespace

AccountParams::AccountParams() = default;

AccountParams::AccountParams(const AccountParams &other) {
    *this = other;
}

// The copy constructor and clone() both end here. A field added to the class has to be added here
// too, or clones silently carry its default.
AccountParams &AccountParams::operator=(const AccountParams &other) {
    // Without this test a self-assignment would clear mRoutes and then loop over the list it had
    // just emptied.
    if (this == &other)
        return *this;
    mIdentity = copyOf(other.mIdentity);
    mServer = copyOf(other.mServer);
    mRoutes.clear();
    for (const auto &route : other.mRoutes)
        mRoutes.push_back(copyOf(route));
    mOutboundProxyEnabled = other.mOutboundProxyEnabled;
    mNatPolicy = other.mNatPolicy ? other.mNatPolicy->clone() : nullptr;
    mAvpfMode = other.mAvpfMode;
    mRtpBundle = other.mRtpBundle;
    mExpires = other.mExpires;
    mRegisterEnabled = other.mRegisterEnabled;
    mPublishEnabled = other.mPublishEnabled;
    mPublishExpires = other.mPublishExpires;
    mContactParameters = other.mContactParameters;
    mConferenceFactory = copyOf(other.mConferenceFactory);
    mAudioVideoFactory = copyOf(other.mAudioVideoFactory);
    mCpimInBasicChatRoom = other.mCpimInBasicChatRoom;
    mMwiServer = copyOf(other.mMwiServer);
    mVoicemail = copyOf(other.mVoicemail);
    mKestServerUrl = other.mKestServerUrl;
    mKestAlgo = other.mKestAlgo;
    mImEncryptionMandatory = other.mImEncryptionMandatory;
    mPictureUri = other.mPictureUri;
    mInternationalPrefix = other.mInternationalPrefix;
    mInternationalPrefixIso = other.mInternationalPrefixIso;
    mDialEscapePlus = other.mDialEscapePlus;
    mRefKey = other.mRefKey;
    mRealm = other.mRealm;
    return *this;
}

AccountParams::~AccountParams() = default;

std::shared_ptr<AccountParams> AccountParams::clone() const {
    return std::make_shared<AccountParams>(*this);
}

int AccountParams::setIdentityAddress(std::shared_ptr<const Address> identity) {
    if (!identity || !identity->isValid() || identity->getScheme() == "tel")
        return -1;
    mIdentity = copyOf(identity);
    return 0;
}

std::string AccountParams::getDomain() const {
    return mIdentity ? mIdentity->getDomain() : std::string();
}

// Unlike the identity, the server may be null, which clears it.
int AccountParams::setServerAddress(std::shared_ptr<const Address> server) {
    if (server && (!server->isValid() || server->getScheme() == "tel"))
        return -1;
    mServer = copyOf(server);
    return 0;
}

TransportType AccountParams::getTransport() const {
    if (!mServer)
        return TransportType::Udp;
    // The sips scheme wins over the transport written in the address: a sips server marked tcp
    // still yields Tls.
    if (mServer->getScheme() == "sips")
        return TransportType::Tls;
    return mServer->getTransport();
}

std::list<std::shared_ptr<Address>> AccountParams::getRoutesAddresses() const {
    std::list<std::shared_ptr<Address>> routes;
    for (const auto &route : mRoutes)
        routes.push_back(route->clone());
    return routes;
}

// All or nothing: the copies are built aside, so with a bad third route the old list remains. An
// empty list clears the routes.
int AccountParams::setRoutesAddresses(const std::list<std::shared_ptr<Address>> &routes) {
    std::list<std::shared_ptr<const Address>> copies;
    for (const auto &route : routes) {
        if (!route || !route->isValid())
            return -1;
        copies.push_back(route->clone());
    }
    mRoutes = std::move(copies);
    return 0;
}

std::string AccountParams::getConferenceFactoryUri() const {
    return mConferenceFactory ? mConferenceFactory->asStringUriOnly() : std::string();
}

} // namespace parlovox
