#pragma once

#include <string>

#include <sofia-sip/sip.h>

namespace parlovox::call {

// The body and the content type of a request or an answer; "" when it has none.
std::string bodyOf(const sip_t *sip);
std::string contentTypeOf(const sip_t *sip);
// It carries a session description.
bool carriesSdp(const sip_t *sip);

} // namespace parlovox::call
