/*
 * Has a test CA issue a server and a client certificate and lets the openssl program judge them.
 * Each row of the table becomes one `openssl verify` run through Process, whose exit code is
 * compared with the expected verdict. CA, keys and logs live in one temporary folder.
 */
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/test_ca.hh>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs `openssl verify` against the CA with extra checks; returns its exit code and output.
std::pair<int, std::string> verify(const testpeers::TestCa &ca, const std::filesystem::path &certificate,
                                   std::vector<std::string> checks, const std::filesystem::path &folder) {
    std::vector<std::string> command{"openssl", "verify", "-CAfile", ca.caCertificate().string()};
    // The checks are options, so they go before the certificate, which ends the command.
    command.insert(command.end(), checks.begin(), checks.end());
    command.push_back(certificate.string());
    testpeers::Process openssl({command, {}, {}, folder / "verify.log", {}});
    const auto code = openssl.wait(20s);
    // A run that has not ended after 20 s yields -1, which cannot be taken for the 0 of a passed
    // check.
    return {code.value_or(-1), openssl.log()};
}

} // namespace

TEST(TestCaTest, serverCertificateNamesLoopbackAndClientCertificateIsForClients) {
    testpeers::TempDir dir;
    const testpeers::TestCa ca(dir.path() / "ca");
    const auto client = ca.issueClient("alice@quilbex7.test");

    struct Case {
        std::filesystem::path certificate;
        std::vector<std::string> checks;
        bool valid;
    };
    const Case cases[] = {
        {ca.server().certificate, {"-verify_ip", "127.0.0.1", "-purpose", "sslserver"}, true},
        {ca.server().certificate, {"-verify_hostname", "localhost"}, true},
        {ca.server().certificate, {"-verify_ip", "127.0.0.2"}, false},
        {client.certificate, {"-purpose", "sslclient"}, true},
        {client.certificate, {"-purpose", "sslserver"}, false},
    };
    for (const auto &test : cases) {
        const auto [code, output] = verify(ca, test.certificate, test.checks, dir.path());
        EXPECT_EQ(code == 0, test.valid) << test.certificate << " " << test.checks.front() << "\n" << output;
    }
    for (const auto &key : {ca.server().privateKey, client.privateKey, ca.caPrivateKey()}) {
        EXPECT_TRUE(std::filesystem::exists(key)) << key;
        EXPECT_TRUE(key.string().starts_with(dir.path().string())) << "keys stay in the test's folder";
    }
}
