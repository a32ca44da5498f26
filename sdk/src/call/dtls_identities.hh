#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "media/dtls_srtp.hh"

namespace parlovox::call {

// The DTLS certificates of the user's identities: one per SIP identity, made the first time it is needed and kept
// in the user-certificates folder (folder 0700, file 0600: the file holds the private key). Without a folder the
// certificate lives for this run only.
class DtlsIdentities {
public:
    // folder is asked each time, as the setting may change while the core runs.
    explicit DtlsIdentities(std::function<std::string()> folder);

    // identity: "user@domain" of the call's local address. Nothing when no certificate can be made.
    std::optional<media::DtlsIdentity> forIdentity(const std::string &identity);
    // Where that identity's certificate is kept in folder.
    static std::string fileFor(const std::string &folder, const std::string &identity);

private:
    std::optional<media::DtlsIdentity> load(const std::string &path) const;

    std::function<std::string()> mFolder;
    std::map<std::string, media::DtlsIdentity> mKnown;
};

} // namespace parlovox::call
