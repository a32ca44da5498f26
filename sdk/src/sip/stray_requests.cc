#include "sip/stray_requests.hh"

#include <sofia-sip/nua_tag.h>

namespace parlovox::sip {

void endStrayRequest(nua_t *nua, nua_event_t event, nua_handle_t *handle) {
    if (!handle)
        return;
    // Calls nobody here takes are turned down, so the caller is not left waiting. The stack answered the other
    // requests itself (OPTIONS 200 with Allow and Accept, REFER 405, NOTIFY 481, ...).
    if (event == nua_i_invite)
        nua_respond(handle, 480, "Temporarily Unavailable", NUTAG_WITH_THIS(nua), TAG_END());
    nua_handle_destroy(handle);
}

} // namespace parlovox::sip
