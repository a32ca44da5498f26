#pragma once

#include <memory>
#include <string>
#include <vector>

namespace parlovox::sip {

// Keeps a host expected by a TLS peer check for as long as it lives; harmless once the check is gone.
class TlsExpectation {
public:
    TlsExpectation() = default;
    TlsExpectation(std::weak_ptr<std::vector<std::string>> hosts, std::string host);
    ~TlsExpectation();

    TlsExpectation(TlsExpectation &&other) noexcept;
    TlsExpectation &operator=(TlsExpectation &&other) noexcept;
    TlsExpectation(const TlsExpectation &) = delete;
    TlsExpectation &operator=(const TlsExpectation &) = delete;

private:
    void release();

    std::weak_ptr<std::vector<std::string>> mHosts;
    std::string mHost;
};

} // namespace parlovox::sip
