#pragma once

struct sres_cache;

namespace parlovox::sip {

class HostsFile;

// The answers the stack's resolver finds before it asks DNS: the names of the hosts file, so that a registrar
// named there (localhost, a name the administrator added) resolves as the system resolves it.
class ResolverCache {
public:
    explicit ResolverCache(const HostsFile &hosts);
    ~ResolverCache();

    ResolverCache(const ResolverCache &) = delete;
    ResolverCache &operator=(const ResolverCache &) = delete;

    sres_cache *cache() const { return mCache; }

private:
    sres_cache *mCache = nullptr;
};

} // namespace parlovox::sip
