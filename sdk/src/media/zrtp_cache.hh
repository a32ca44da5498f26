#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "media/zrtp_crypto.hh"

namespace parlovox::media::zrtp {

// What ZRTP keeps of a peer between calls (RFC 6189 4.9): the two latest retained secrets and whether the user
// verified its SAS.
struct Retained {
    Bytes rs1;
    Bytes rs2;
    bool verified = false;
};

// Our ZID and the retained secrets of every peer ZID, in the ZRTP secrets file (mode 0600, rewritten atomically);
// without a file, for this run only. Thread-safe: the handshakes of several calls use it.
class Cache {
public:
    explicit Cache(std::string path);

    const std::string &path() const { return mPath; }
    // 12 bytes, made and stored the first time.
    Bytes zid();
    std::optional<Retained> find(const Bytes &peerZid);
    void store(const Bytes &peerZid, const Retained &retained);
    // The user's verdict on the SAS; nothing when the peer is not known.
    void setVerified(const Bytes &peerZid, bool verified);

private:
    void loadOnce();
    void save();

    std::mutex mMutex;
    std::string mPath;
    bool mLoaded = false;
    Bytes mZid;
    std::map<Bytes, Retained> mPeers;
};

} // namespace parlovox::media::zrtp
