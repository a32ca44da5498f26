#pragma once

#include <ostream>
#include <string_view>

namespace testpeers {

enum class Transport { Udp, Tcp, Tls };

// "udp", "tcp", "tls": the spelling of the SIP transport parameter.
std::string_view transportName(Transport transport);

inline std::ostream &operator<<(std::ostream &out, Transport transport) {
    return out << transportName(transport);
}

} // namespace testpeers
