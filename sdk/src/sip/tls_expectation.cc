/*
 * Puts a host on a shared list and takes one equal entry off again on release, so a host expected
 * twice stays listed until both expectations are gone. The list is held weakly and may vanish
 * first.
 */
#include "sip/tls_expectation.hh"

#include <algorithm>

namespace parlovox::sip {

TlsExpectation::TlsExpectation(std::weak_ptr<std::vector<std::string>> hosts, std::string host)
    : mHosts(std::move(hosts)), mHost(std::move(host)) {
    if (auto expected = mHosts.lock())
        expected->push_back(mHost);
}

TlsExpectation::~TlsExpectation() {
    release();
}

TlsExpectation::TlsExpectation(TlsExpectation &&other) noexcept
    : mHosts(std::move(other.mHosts)), mHost(std::move(other.mHost)) {
    // Leaves the source without a list, so its destructor erases nothing.
    other.mHosts.reset();
}

TlsExpectation &TlsExpectation::operator=(TlsExpectation &&other) noexcept {
    if (this != &other) {
        release();
        mHosts = std::move(other.mHosts);
        mHost = std::move(other.mHost);
        other.mHosts.reset();
    }
    return *this;
}

void TlsExpectation::release() {
    if (auto expected = mHosts.lock())
        if (const auto found = std::find(expected->begin(), expected->end(), mHost); found != expected->end())
            expected->erase(found);
    mHosts.reset();
}

} // namespace parlovox::sip
