#include "conference/server_request.hh"

#include <parlovox/address.hh>

#include "account/auth_store.hh"
#include "conference/identity.hh"
#include "sip/digest.hh"

namespace parlovox::conference {

namespace {

std::string looseRoute(const std::string &uri) {
    std::string route = uri;
    if (route.find(";lr") == std::string::npos)
        route += ";lr";
    return "<" + route + ">";
}

} // namespace

ServerRequest::ServerRequest(const std::shared_ptr<const Account> &account, account::AuthStore &store,
                             std::string requestUri, std::string method)
    : mRequestUri(std::move(requestUri)), mMethod(std::move(method)), mCallId(sip::makeCnonce() + "@parlovox") {
    const auto params = account ? account->getParams() : nullptr;
    if (!params)
        return;
    const auto routes = params->getRoutesAddresses();
    if (!routes.empty())
        mRoute = looseRoute(routes.front()->asStringUriOnly());
    else if (const auto server = params->getServerAddress())
        mRoute = looseRoute(server->asStringUriOnly());
    const auto identity = params->getIdentityAddress();
    const std::string username = identity ? identity->getUsername() : std::string();
    const std::string domain = identity ? identity->getDomain() : std::string();
    mLookup = [&store, username, domain](const std::string &realm, const std::string &algorithm) {
        return store.digestCredentials(username, domain, realm, algorithm);
    };
}

std::string ServerRequest::cseq() const {
    return mCseq ? std::to_string(mCseq) + " " + mMethod : std::string();
}

bool ServerRequest::challenged(int status, const sip_t *sip) {
    if ((status != 401 && status != 407) || mAnswer || !mLookup)
        return false;
    mAnswer = sip::answerChallenge(sip, status == 407, mMethod, mRequestUri, mLookup);
    if (!mAnswer)
        return false;
    // RFC 3261 8.1.3.5: the new request has a higher CSeq than the one challenged.
    mCseq = sip && sip->sip_cseq ? sip->sip_cseq->cs_seq + 1 : 0;
    return true;
}

std::shared_ptr<const Account> accountOf(const std::list<std::shared_ptr<Account>> &accounts,
                                         const std::shared_ptr<Account> &fallback, const std::string &me) {
    for (const auto &account : accounts) {
        const auto params = account ? account->getParams() : nullptr;
        const auto identity = params ? params->getIdentityAddress() : nullptr;
        if (identity && identityOf(*identity) == me)
            return account;
    }
    return fallback;
}

} // namespace parlovox::conference
