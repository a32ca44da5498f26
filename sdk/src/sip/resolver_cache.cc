#include "sip/resolver_cache.hh"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>

#include <arpa/inet.h>

#include <sofia-resolv/sres_record.h>
// The cache header names a parameter "template", a keyword in C++.
#define template record_template
#include <sofia-resolv/sres_cache.h>
#undef template

#include "sip/hosts_file.hh"

namespace parlovox::sip {

namespace {

// Hosts-file answers stay for the life of the stack, which reads the file again when it starts.
constexpr uint32_t HostsTtl = 365u * 24u * 3600u;

void storeAddress(sres_cache_t *cache, const std::string &name, const std::string &address) {
    // The resolver keeps names rooted.
    std::string rooted = name + ".";
    sres_record_t record{};
    sres_common_t &common = record.sr_record[0];
    common.r_name = rooted.data();
    common.r_class = sres_class_in;
    common.r_ttl = HostsTtl;
    common.r_parsed = 1;
    if (::inet_pton(AF_INET, address.c_str(), &record.sr_a->a_addr) == 1) {
        common.r_type = sres_type_a;
        common.r_size = sizeof(sres_a_record_t);
        common.r_rdlen = sizeof(in_addr);
    } else if (::inet_pton(AF_INET6, address.c_str(), &record.sr_aaaa->aaaa_addr) == 1) {
        common.r_type = sres_type_aaaa;
        common.r_size = sizeof(sres_aaaa_record_t);
        common.r_rdlen = sizeof(sres_in6_t);
    } else {
        return;
    }
    if (sres_record_t *stored = sres_cache_alloc_record(cache, &record, 0))
        sres_cache_store(cache, stored, std::time(nullptr));
}

} // namespace

ResolverCache::ResolverCache(const HostsFile &hosts) : mCache(sres_cache_new(0)) {
    if (!mCache)
        return;
    // The cache matches names case by case, while the system resolver ignores case: names are kept as the
    // file writes them and in lower case, which is how they are usually typed.
    for (const auto &[name, addresses] : hosts.entries()) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const auto &address : addresses) {
            storeAddress(mCache, name, address);
            if (lower != name)
                storeAddress(mCache, lower, address);
        }
    }
}

ResolverCache::~ResolverCache() {
    if (mCache)
        sres_cache_unref(mCache);
}

} // namespace parlovox::sip
