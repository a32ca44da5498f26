/*
 * Turns SIP status codes into a Reason and a retry decision, both depending on whether the answer
 * came from the network.
 */
#include "sip/status_reason.hh"

#include "address/sip_reason.hh"

namespace parlovox::sip {

Reason registrationReason(int status, std::string_view phrase, bool fromNetwork) {
    // A local 408 is passed on as 0, a local 503 as -1.
    if (!fromNetwork && status >= 300)
        return address::reasonFromSipStatus(status == 408 ? 0 : -1);
    return address::reasonFromSipStatus(status, phrase);
}

bool isTransientFailure(int status, bool fromNetwork) {
    if (!fromNetwork)
        return true;
    switch (status) {
    case 408:
    case 480:
    case 500:
    case 502:
    case 503:
    case 504:
        return true;
    default:
        return false;
    }
}

} // namespace parlovox::sip
