#pragma once

#include <sofia-sip/nua.h>

namespace parlovox::sip {

// An event on a handle the stack made for a request nobody here keeps: the request gets its final answer where the
// stack left that to us, and the handle goes away (every such handle held memory for good otherwise).
void endStrayRequest(nua_t *nua, nua_event_t event, nua_handle_t *handle);

} // namespace parlovox::sip
