#pragma once

#include <memory>
#include <string>

#include <parlovox/enums.hh>

namespace parlovox {

// A SIP, SIPS or tel URI with an optional display name, URI parameters and headers. Fields are kept decoded
// and escaped again when printed, so a text in canonical form prints back unchanged.
class Address {
public:
    virtual ~Address();

    Address(const Address &) = delete;
    Address &operator=(const Address &) = delete;

    // Name-addr when there is a display name ("Alice" <sip:alice@example.org>), the bare URI otherwise.
    virtual std::string asString() const = 0;
    // The URI with its parameters and headers, without display name.
    virtual std::string asStringUriOnly() const = 0;
    // Drops URI parameters, URI headers and the parameters after '>'.
    virtual void clean() = 0;
    virtual std::shared_ptr<Address> clone() const = 0;
    // URI equality of RFC 3261 section 19.1.4; display names do not count.
    virtual bool equal(const std::shared_ptr<const Address> &other) const = 0;
    // Same user (case-sensitive), host (case-insensitive) and port, a scheme's default port counting as absent.
    virtual bool weakEqual(const std::shared_ptr<const Address> &other) const = 0;
    // Has a host (a number for tel URIs).
    virtual bool isValid() const = 0;

    // "sip", "sips" or "tel".
    virtual std::string getScheme() const = 0;

    // Setters return 0 on success, -1 when the value cannot be carried (control characters, bad host, ...).
    virtual std::string getDisplayName() const = 0;
    virtual int setDisplayName(const std::string &displayName) = 0;
    virtual std::string getUsername() const = 0;
    virtual int setUsername(const std::string &username) = 0;
    // Host without the brackets of an IPv6 address; empty is allowed.
    virtual std::string getDomain() const = 0;
    virtual int setDomain(const std::string &domain) = 0;
    // 0 when absent.
    virtual int getPort() const = 0;
    virtual int setPort(int port) = 0;
    // From the "transport" URI parameter, Udp when absent; setting Udp removes the parameter.
    virtual TransportType getTransport() const = 0;
    virtual int setTransport(TransportType transport) = 0;

    // Parameter names ignore case; an empty value makes a flag parameter such as ";lr".
    virtual bool hasUriParam(const std::string &name) const = 0;
    virtual std::string getUriParam(const std::string &name) const = 0;
    virtual int setUriParam(const std::string &name, const std::string &value) = 0;
    virtual void removeUriParam(const std::string &name) = 0;

    // URI header ("?method=bye"), decoded; "" when absent. Names ignore case.
    virtual std::string getHeader(const std::string &name) const = 0;
    virtual int setHeader(const std::string &name, const std::string &value) = 0;
    virtual void removeHeader(const std::string &name) = 0;

protected:
    Address() = default;
};

} // namespace parlovox
