#pragma once

#include <memory>
#include <string_view>

#include <parlovox/address.hh>

#include "address/uri.hh"

namespace parlovox::address {

class AddressImpl final : public Address {
public:
    explicit AddressImpl(NameAddr fields);
    ~AddressImpl() override;

    // Null when the text is not a SIP, SIPS or tel URI or name-addr.
    static std::shared_ptr<AddressImpl> parse(std::string_view text);

    const NameAddr &fields() const { return mFields; }

    std::string asString() const override;
    std::string asStringUriOnly() const override;
    void clean() override;
    std::shared_ptr<Address> clone() const override;
    bool equal(const std::shared_ptr<const Address> &other) const override;
    bool weakEqual(const std::shared_ptr<const Address> &other) const override;
    bool isValid() const override;

    std::string getScheme() const override;
    std::string getDisplayName() const override;
    int setDisplayName(const std::string &displayName) override;
    std::string getUsername() const override;
    int setUsername(const std::string &username) override;
    std::string getDomain() const override;
    int setDomain(const std::string &domain) override;
    int getPort() const override;
    int setPort(int port) override;
    TransportType getTransport() const override;
    int setTransport(TransportType transport) override;

    bool hasUriParam(const std::string &name) const override;
    std::string getUriParam(const std::string &name) const override;
    int setUriParam(const std::string &name, const std::string &value) override;
    void removeUriParam(const std::string &name) override;

    std::string getHeader(const std::string &name) const override;
    int setHeader(const std::string &name, const std::string &value) override;
    void removeHeader(const std::string &name) override;

private:
    NameAddr mFields;
};

// The name-addr a SIP header carries: a display name always as a quoted string, as some peers read an unquoted
// name of several words as its last word only.
std::string headerText(const Address &address);

} // namespace parlovox::address
