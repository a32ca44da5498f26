#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testpeers {

// One person of the directory: an inetOrgPerson under the base, named by its cn.
struct LdapPerson {
    std::string commonName;
    std::string surname;
    // Values of the "mail" attribute (IA5 text, searchable by substring): SIP addresses or bare user names.
    std::vector<std::string> mails{};
};

// slapd on 127.0.0.1 with an mdb database under "dc=quilbex7,dc=test", filled from the given people before it
// starts. Each search is written to its log, so tests can tell what reached the server. Ready when the
// constructor returns, stopped with the object.
class Slapd {
public:
    struct Options {
        std::vector<LdapPerson> people{};
        std::string adminPassword = "secret";
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{20000};
    };

    static constexpr const char *Host = "127.0.0.1";
    static constexpr const char *Base = "dc=quilbex7,dc=test";
    static constexpr const char *AdminDn = "cn=admin,dc=quilbex7,dc=test";

    // Throws StartError with slapd's log when the directory cannot be filled or the server does not answer.
    explicit Slapd(Options options);
    ~Slapd();

    Slapd(const Slapd &) = delete;
    Slapd &operator=(const Slapd &) = delete;

    std::uint16_t port() const { return mPort; }
    // "ldap://127.0.0.1:port"
    std::string url() const;
    const std::string &adminPassword() const { return mOptions.adminPassword; }

    // The filters of the searches slapd logged so far, in order.
    std::vector<std::string> searchFilters() const;
    std::string log() const;
    void stop();

private:
    std::string renderConfig() const;
    std::string renderDirectory() const;

    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::uint16_t mPort = 0;
    std::unique_ptr<Process> mProcess;
};

} // namespace testpeers
