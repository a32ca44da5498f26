#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testpeers {

// A throw-away certificate authority made with the openssl command line at run time: a CA and a server
// certificate for 127.0.0.1 and localhost. Keys live only in the given folder and die with it.
class TestCa {
public:
    struct Credentials {
        std::filesystem::path certificate;
        std::filesystem::path privateKey;
    };

    // Creates the folder if needed. Throws StartError carrying openssl's output when generation fails.
    explicit TestCa(const std::filesystem::path &directory);

    // What a client that verifies its server loads as trusted.
    const std::filesystem::path &caCertificate() const { return mCa.certificate; }
    const std::filesystem::path &caPrivateKey() const { return mCa.privateKey; }
    const Credentials &server() const { return mServer; }

    // A client certificate (CN=commonName) from the same CA, for servers that ask for one.
    Credentials issueClient(const std::string &commonName) const;
    // A server certificate from the same CA naming the host names (DNS) besides 127.0.0.1 and localhost: for a
    // server a client reaches by a name of its hosts file.
    Credentials issueServer(const std::vector<std::string> &hostNames) const;

private:
    Credentials issue(const std::string &name, const std::string &subject, const std::string &extensions) const;

    std::filesystem::path mDirectory;
    Credentials mCa;
    Credentials mServer;
};

} // namespace testpeers
