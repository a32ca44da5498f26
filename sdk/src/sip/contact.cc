#include "sip/contact.hh"

#include <sofia-sip/sip_header.h>
#include <sofia-sip/su_string.h>

#include "address/address_impl.hh"
#include "sip/stack.hh"

namespace parlovox::sip {

TransportType hopTransport(const std::string &uri) {
    const auto hop = address::AddressImpl::parse(uri);
    if (!hop)
        return TransportType::Udp;
    if (hop->getScheme() == "sips" || hop->getTransport() == TransportType::Tls)
        return TransportType::Tls;
    return hop->getTransport() == TransportType::Tcp ? TransportType::Tcp : TransportType::Udp;
}

TransportType arrivalTransport(const sip_t *sip) {
    const char *protocol = sip && sip->sip_via ? sip->sip_via->v_protocol : nullptr;
    if (su_casematch(protocol, sip_transport_tls))
        return TransportType::Tls;
    if (su_casematch(protocol, sip_transport_tcp))
        return TransportType::Tcp;
    return TransportType::Udp;
}

std::string uriHost(const std::string &address) {
    if (address.find(':') == std::string::npos || address.front() == '[')
        return address;
    return "[" + address + "]";
}

std::string contactUri(const Stack &stack, const std::string &user, const std::string &host, TransportType transport) {
    if (transport != TransportType::Tls && stack.sipPort() == 0 && stack.tlsPort() != 0)
        transport = TransportType::Tls;
    const bool tls = transport == TransportType::Tls && stack.tlsPort() != 0;
    std::string uri = "sip:";
    if (!user.empty())
        uri += user + "@";
    uri += uriHost(host) + ":" + std::to_string(tls ? stack.tlsPort() : stack.sipPort());
    if (tls)
        uri += ";transport=tls";
    else if (transport == TransportType::Tcp)
        uri += ";transport=tcp";
    return uri;
}

std::string routeHeader(const std::string &uri) {
    std::string route = uri;
    if (route.find(";lr") == std::string::npos)
        route += ";lr";
    return "<" + route + ">";
}

} // namespace parlovox::sip
