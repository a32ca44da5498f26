#pragma once

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>

namespace parlovox::media {

// The codecs plug-ins registered with one media factory, in registration order, and the plug-ins already asked.
class CodecRegistry {
public:
    // False for an incomplete descriptor or a codec of that media, name and clock rate already there.
    bool add(const nf_codec_desc *desc);
    // Case-insensitive on the name; null when none.
    const nf_codec_desc *find(int media, const char *mimeType) const;
    std::vector<const nf_codec_desc *> all() const;
    // False when desc is not registered here or set is null.
    bool setBitRateFunction(const nf_codec_desc *desc, nf_encoder_set_bit_rate_func set);
    nf_encoder_set_bit_rate_func bitRateFunction(const nf_codec_desc *desc) const;
    // True the first time for a plug-in: its init function is then to be called.
    bool markInitialised(nf_plugin_init_func init);

private:
    mutable std::mutex mMutex;
    std::vector<const nf_codec_desc *> mCodecs;
    std::map<const nf_codec_desc *, nf_encoder_set_bit_rate_func> mBitRateFunctions;
    std::set<nf_plugin_init_func> mInitialised;
};

} // namespace parlovox::media
