#pragma once

#include <memory>
#include <string>
#include <vector>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

namespace parlovox::test {

// Records each password a core replaced by its digests, with what its configuration held at that moment.
class DigestRecorder : public CoreListener {
public:
    struct Told {
        std::string username;
        // Clear passwords and MD5 HA1s of every credential section of the configuration, as the event found them.
        std::vector<std::string> passwords;
        std::vector<std::string> ha1s;
    };

    void onPasswordReplacedByDigests(const std::shared_ptr<Core> &core,
                                     const std::shared_ptr<const AuthInfo> &authInfo) override {
        Told told{authInfo->getUsername(), {}, {}};
        const auto config = core->getConfig();
        for (const auto &section : config->getSectionsNamesList()) {
            if (section.rfind("auth_info_", 0) != 0)
                continue;
            told.passwords.push_back(config->getString(section, "passwd", ""));
            told.ha1s.push_back(config->getString(section, "ha1_md5", ""));
        }
        events.push_back(std::move(told));
    }

    std::vector<Told> events;
};

} // namespace parlovox::test
