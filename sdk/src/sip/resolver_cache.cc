#include "sip/resolver_cache.hh"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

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

// The service names RFC 3263 looks up (SRV) before the host's own addresses, one per transport we speak.
constexpr const char *ServicePrefixes[] = {"_sip._udp.", "_sip._tcp.", "_sips._tcp.", "_sip._sctp.", "_sips._sctp."};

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

// Stores that name has no record of type, as a DNS server's empty answer would: the resolver then goes to its next
// step without asking one.
void storeNothing(sres_cache_t *cache, const std::string &name, uint16_t type) {
    std::string rooted = name + ".";
    sres_record_t record{};
    sres_common_t &common = record.sr_record[0];
    common.r_name = rooted.data();
    common.r_status = SRES_RECORD_ERR;
    common.r_size = sizeof(sres_record_t);
    common.r_type = type;
    common.r_class = sres_class_in;
    common.r_ttl = HostsTtl;
    if (sres_record_t *stored = sres_cache_alloc_record(cache, &record, 0))
        sres_cache_store(cache, stored, std::time(nullptr));
}

// A service the hosts file places at a port of its host, as a DNS server's SRV answer would.
void storeService(sres_cache_t *cache, const std::string &name, const HostsFile::Service &service) {
    std::string rooted = name + ".";
    const std::string target = service.target + ".";
    sres_record_t record{};
    sres_common_t &common = record.sr_record[0];
    common.r_name = rooted.data();
    common.r_class = sres_class_in;
    common.r_ttl = HostsTtl;
    common.r_parsed = 1;
    common.r_type = sres_type_srv;
    common.r_size = sizeof(sres_srv_record_t);
    record.sr_srv->srv_port = service.port;
    // The target's text lives in the room asked for right behind the record, as the resolver keeps its own.
    sres_record_t *stored = sres_cache_alloc_record(cache, &record, target.size() + 1);
    if (!stored)
        return;
    char *text = reinterpret_cast<char *>(stored) + sizeof(sres_srv_record_t);
    std::memcpy(text, target.c_str(), target.size() + 1);
    stored->sr_srv->srv_target = text;
    sres_cache_store(cache, stored, std::time(nullptr));
}

bool isIpv6(const std::string &address) {
    return address.find(':') != std::string::npos;
}

// A name of the hosts file is found there as the system resolver finds it, so DNS is never asked about it: no
// NAPTR or SRV record (a registrar without a port goes to the default port of its address), and no address of a
// family the file does not give. The services the file places (services) keep their own SRV answers.
void storeName(sres_cache_t *cache, const std::string &name, const std::vector<std::string> &addresses,
               const std::set<std::string> &services) {
    for (const auto &address : addresses)
        storeAddress(cache, name, address);
    storeNothing(cache, name, sres_type_naptr);
    for (const char *prefix : ServicePrefixes)
        if (!services.count(prefix + name))
            storeNothing(cache, prefix + name, sres_type_srv);
    if (std::none_of(addresses.begin(), addresses.end(), isIpv6))
        storeNothing(cache, name, sres_type_aaaa);
    if (std::all_of(addresses.begin(), addresses.end(), isIpv6))
        storeNothing(cache, name, sres_type_a);
}

} // namespace

ResolverCache::ResolverCache(const HostsFile &hosts) : mCache(sres_cache_new(0)) {
    if (!mCache)
        return;
    // The cache matches names case by case, while the system resolver ignores case: names are kept as the
    // file writes them and in lower case, which is how they are usually typed.
    const auto lowerCase = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    std::set<std::string> services;
    for (const auto &[name, service] : hosts.services()) {
        for (const auto &spelling : {name, lowerCase(name)}) {
            if (services.insert(spelling).second)
                storeService(mCache, spelling, service);
        }
    }
    for (const auto &[name, addresses] : hosts.entries()) {
        const std::string lower = lowerCase(name);
        storeName(mCache, name, addresses, services);
        if (lower != name)
            storeName(mCache, lower, addresses, services);
    }
}

ResolverCache::~ResolverCache() {
    if (mCache)
        sres_cache_unref(mCache);
}

} // namespace parlovox::sip
