/*
 * Copies the body and content type out of a parsed SIP message as strings of their own.
 */
#include "call/sip_body.hh"

#include <sofia-sip/su_string.h>

namespace parlovox::call {

std::string bodyOf(const sip_t *sip) {
    if (!sip || !sip->sip_payload || !sip->sip_payload->pl_data)
        return {};
    // The length comes from pl_len, so a zero byte inside the body does not end it.
    return std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len);
}

std::string contentTypeOf(const sip_t *sip) {
    return sip && sip->sip_content_type && sip->sip_content_type->c_type ? sip->sip_content_type->c_type : "";
}

bool carriesSdp(const sip_t *sip) {
    return su_casematch(contentTypeOf(sip).c_str(), "application/sdp") && !bodyOf(sip).empty();
}

} // namespace parlovox::call
