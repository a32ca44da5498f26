/*
 * Keeps our ZID and the peers' retained secrets in memory and mirrors them to a text file. The
 * public methods that touch this state take mMutex, let loadOnce read the file on first use, and
 * then work on mZid and mPeers; changes rewrite the whole file through save. loadOnce and save
 * take no lock themselves and rely on the caller holding it. With an empty path nothing is read or
 * written.
 */
#include "media/zrtp_cache.hh"

#include <sstream>

#include "config/file_io.hh"
#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::media::zrtp {

namespace {

constexpr std::string_view ZrtpDomain = "zrtp";
constexpr std::size_t CachedZidLength = 12;
constexpr std::size_t SecretLength = 32;

// Returns nothing for the "-" placeholder, an odd length or a bad digit, and callers tell by the
// length. "0a" gives the single byte 10.
Bytes fromHex(const std::string &text) {
    if (text == "-" || text.size() % 2 != 0)
        return {};
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = text::hexValue(text[i]);
        const int low = text::hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return {};
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return out;
}

std::string hexOf(const Bytes &bytes) {
    return bytes.empty() ? "-" : text::toHex(bytes);
}

} // namespace

Cache::Cache(std::string path) : mPath(std::move(path)) {}

void Cache::loadOnce() {
    if (mLoaded)
        return;
    // Set before reading, so an unreadable file is tried and logged once, not on every call.
    mLoaded = true;
    std::string content, error;
    if (!mPath.empty()) {
        const auto status = config::readWholeFile(mPath, content, error);
        if (status == config::ReadStatus::Failed)
            log(LogLevel::Warning, ZrtpDomain, "ZRTP secrets file unreadable: " + error);
    }
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "zid") {
            std::string zid;
            words >> zid;
            if (auto bytes = fromHex(zid); bytes.size() == CachedZidLength)
                mZid = bytes;
        } else if (kind == "peer") {
            std::string zid, rs1, rs2;
            int verified = 0;
            words >> zid >> rs1 >> rs2 >> verified;
            // A missing word leaves an empty string, which the length checks below refuse for the
            // ZID and rs1 but accept for rs2.
            Retained retained{fromHex(rs1), fromHex(rs2), verified == 1};
            auto peer = fromHex(zid);
            if (peer.size() == CachedZidLength && retained.rs1.size() == SecretLength &&
                (retained.rs2.empty() || retained.rs2.size() == SecretLength))
                mPeers[peer] = retained;
        }
    }
    if (mZid.size() != CachedZidLength) {
        mZid = randomBytes(CachedZidLength);
        save();
    }
}

void Cache::save() {
    if (mPath.empty())
        return;
    std::string content = "# ZRTP retained secrets: keep private\nzid " + hexOf(mZid) + "\n";
    // An empty rs2 is written as "-": without it, loadOnce would read the flag as rs2.
    for (const auto &[zid, retained] : mPeers)
        content += "peer " + hexOf(zid) + " " + hexOf(retained.rs1) + " " + hexOf(retained.rs2) + " " +
                   (retained.verified ? "1" : "0") + "\n";
    std::string error;
    if (!config::writeFileAtomically(mPath, content, error))
        log(LogLevel::Warning, ZrtpDomain, "ZRTP secrets file not saved: " + error);
}

Bytes Cache::zid() {
    std::lock_guard lock(mMutex);
    loadOnce();
    return mZid;
}

// Hands out a copy, so the caller can use it after the lock is gone.
std::optional<Retained> Cache::find(const Bytes &peerZid) {
    std::lock_guard lock(mMutex);
    loadOnce();
    const auto found = mPeers.find(peerZid);
    if (found == mPeers.end())
        return std::nullopt;
    return found->second;
}

void Cache::store(const Bytes &peerZid, const Retained &retained) {
    std::lock_guard lock(mMutex);
    loadOnce();
    mPeers[peerZid] = retained;
    save();
}

void Cache::setVerified(const Bytes &peerZid, bool verified) {
    std::lock_guard lock(mMutex);
    loadOnce();
    const auto found = mPeers.find(peerZid);
    // An unchanged verdict costs no rewrite of the file.
    if (found == mPeers.end() || found->second.verified == verified)
        return;
    found->second.verified = verified;
    save();
}

} // namespace parlovox::media::zrtp
