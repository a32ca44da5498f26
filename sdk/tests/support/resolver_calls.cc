#include "support/resolver_calls.hh"

#include <map>
#include <mutex>

#include <dlfcn.h>
#include <netdb.h>

namespace {

std::mutex &resolverCallsGuard() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, int> &resolverCallsByName() {
    static std::map<std::string, int> names;
    return names;
}

} // namespace

// Found before the C library's by the dynamic linker, for the engine's library as for the suite itself.
extern "C" int getaddrinfo(const char *name, const char *service, const addrinfo *hints, addrinfo **found) {
    using Real = int (*)(const char *, const char *, const addrinfo *, addrinfo **);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (name) {
        const std::lock_guard lock(resolverCallsGuard());
        ++resolverCallsByName()[name];
    }
    return real(name, service, hints, found);
}

namespace parlovox::test {

int systemResolverCallsFor(const std::string &name) {
    const std::lock_guard lock(resolverCallsGuard());
    const auto known = resolverCallsByName().find(name);
    return known == resolverCallsByName().end() ? 0 : known->second;
}

} // namespace parlovox::test
