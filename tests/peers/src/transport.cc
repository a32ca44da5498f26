/*
 * Maps each transport to its lower-case name, with a question mark for a value the switch does not
 * cover.
 */
#include <testpeers/transport.hh>

namespace testpeers {

std::string_view transportName(Transport transport) {
    switch (transport) {
    case Transport::Udp:
        return "udp";
    case Transport::Tcp:
        return "tcp";
    case Transport::Tls:
        return "tls";
    }
    return "?";
}

} // namespace testpeers
