#include <gtest/gtest.h>

#include <testpeers/kamailio.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

struct NamedRegistrar {
    const char *name;
    const char *host;
    // Lines of a private hosts file given to the engine; empty: the system's /etc/hosts.
    const char *hostsFile;
};

class RegistrarNamedInHostsFile : public RegistrationFixture, public ::testing::WithParamInterface<NamedRegistrar> {};

// The name comes from the hosts file, as the system resolves it: no DNS server is asked.
TEST_P(RegistrarNamedInHostsFile, registersOverEachTransport) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(tlsOptions(
        ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", std::string("DNS:") + GetParam().host)));
    std::string extra;
    if (*GetParam().hostsFile) {
        writeFile(folder.file("hosts"), GetParam().hostsFile);
        extra = "hosts_file=" + folder.file("hosts") + "\n";
    }
    startCore(extra);
    for (const auto transport : {testpeers::Transport::Udp, testpeers::Transport::Tcp, testpeers::Transport::Tls}) {
        SCOPED_TRACE(transportParameter(transport));
        auto account = addAccount("alice", "alice-secret-1", serverUri(transport, GetParam().host));
        ASSERT_TRUE(waitForState(account, RegistrationState::Ok, std::chrono::seconds(5)))
            << listener->registrations.back().message << describe();
        core->removeAccount(account);
        ASSERT_TRUE(waitForState(account, RegistrationState::Cleared));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegistrarNamedInHostsFile,
    ::testing::Values(NamedRegistrar{"localhost", "localhost", ""},
                      NamedRegistrar{
                          "privateName", "pbx.quilbex7.test",
                          "# a private hosts file\n::1 ip6-localhost\n127.0.0.1\tPBX.Quilbex7.test  pbx # here\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
