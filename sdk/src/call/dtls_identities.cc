#include "call/dtls_identities.hh"

#include <sys/stat.h>

#include "call/log_domain.hh"
#include "config/file_io.hh"
#include "logging/log.hh"
#include "sip/agent_certificate.hh"

namespace parlovox::call {

namespace {

constexpr std::string_view KeyBegin = "-----BEGIN PRIVATE KEY-----";

// Only characters that are safe in a file name; anything else from the identity becomes '_'.
std::string fileSafe(const std::string &identity) {
    std::string name;
    for (const char c : identity) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '@';
        name += safe ? c : '_';
    }
    if (name.empty() || name[0] == '.')
        name.insert(0, "_");
    return name.substr(0, 200);
}

} // namespace

DtlsIdentities::DtlsIdentities(std::function<std::string()> folder) : mFolder(std::move(folder)) {}

std::string DtlsIdentities::fileFor(const std::string &folder, const std::string &identity) {
    return folder + "/dtls-" + fileSafe(identity) + ".pem";
}

std::optional<media::DtlsIdentity> DtlsIdentities::load(const std::string &path) const {
    std::string content, error;
    if (config::readWholeFile(path, content, error) != config::ReadStatus::Ok)
        return std::nullopt;
    const auto keyAt = content.find(KeyBegin);
    if (keyAt == std::string::npos)
        return std::nullopt;
    media::DtlsIdentity identity{content.substr(0, keyAt), content.substr(keyAt), {}};
    identity.fingerprint = media::certificateFingerprint(identity.certificatePem);
    if (identity.fingerprint.empty())
        return std::nullopt;
    return identity;
}

std::optional<media::DtlsIdentity> DtlsIdentities::forIdentity(const std::string &identity) {
    if (const auto known = mKnown.find(identity); known != mKnown.end())
        return known->second;
    const std::string folder = mFolder ? mFolder() : std::string();
    const std::string path = folder.empty() ? std::string() : fileFor(folder, identity);
    std::optional<media::DtlsIdentity> found = path.empty() ? std::nullopt : load(path);
    if (!found) {
        media::DtlsIdentity made;
        if (!sip::makeSelfSigned(made.certificatePem, made.keyPem) ||
            (made.fingerprint = media::certificateFingerprint(made.certificatePem)).empty()) {
            log(LogLevel::Error, LogDomain, "Cannot make a DTLS certificate");
            return std::nullopt;
        }
        std::string error;
        if (!path.empty() && !config::writeFileAtomically(path, made.certificatePem + made.keyPem, error))
            log(LogLevel::Warning, LogDomain, "DTLS certificate kept for this run only: " + error);
        found = std::move(made);
    }
    // The folder holds private keys: user-only, also when the user made it.
    if (!folder.empty())
        ::chmod(folder.c_str(), 0700);
    mKnown[identity] = *found;
    return found;
}

} // namespace parlovox::call
