#pragma once

#include <string>
#include <string_view>
#include <vector>

// The WebDAV and CardDAV (RFC 4918, RFC 6352) documents an address book synchronisation sends and reads.
namespace parlovox::carddav {

// One <response> of a multistatus answer, with the properties of its 2xx propstat.
struct DavResource {
    std::string href;
    // 0 when the response carried no status of its own (its propstats did).
    int status = 0;
    std::string etag;
    bool isAddressBook = false;
    std::string principalHref;
    std::string addressBookHomeHref;
    std::string addressData;
};

// Every response of a multistatus document; empty for anything else. No DTD, no entity, no network.
std::vector<DavResource> parseMultistatus(std::string_view xml);


std::string propfindDiscoveryBody();
std::string propfindEtagsBody();
std::string multigetBody(const std::vector<std::string> &hrefs);

} // namespace parlovox::carddav
