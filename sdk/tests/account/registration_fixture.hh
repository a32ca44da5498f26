/*
 * Gives the registration tests a parlovox core, a kamailio registrar for it to sign in to, and
 * certificates made with the openssl tool. A test creates kamailio from one of the option
 * builders, calls startCore, then adds accounts and waits for their states. That order matters,
 * because startCore takes the root certificate from kamailio, and server URIs and account domains
 * are read from it too. The tests share these objects through the fixture's members, and TearDown
 * stops a core that is still on.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {

// The text brings its own semicolon, so it can be appended straight to a host and port.
inline const char *transportParameter(testpeers::Transport transport) {
    switch (transport) {
    case testpeers::Transport::Udp:
        return "";
    case testpeers::Transport::Tcp:
        return ";transport=tcp";
    case testpeers::Transport::Tls:
        return ";transport=tls";
    }
    return "";
}

// A server certificate from ca for the given subjectAltName entries ("DNS:a,IP:b"), made with the openssl tool;
// expired: valid for one day in 2020 only.
inline testpeers::TestCa::Credentials issueServerCertificate(const testpeers::TestCa &ca,
                                                             const std::filesystem::path &folder,
                                                             const std::string &name, const std::string &names,
                                                             bool expired = false) {
    std::filesystem::create_directories(folder);
    const testpeers::TestCa::Credentials issued{folder / (name + ".crt"), folder / (name + ".key")};
    const auto request = folder / (name + ".csr");
    const auto extensions = folder / (name + ".ext");
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before openssl reads it.
    std::ofstream(extensions) << "subjectAltName=" << names << "\nbasicConstraints=CA:FALSE\n"
                              << "keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n";
    // The first step makes an unencrypted key and a request, the second signs that request, so
    // they must run in this order. The serial is the hash of the name shifted right by one, which
    // clears the top bit and keeps it within a signed integer: a hash of 11 gives 5.
    std::vector<std::vector<std::string>> steps{
        {"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         issued.privateKey.string(), "-out", request.string(), "-subj", "/O=Quilbex7 tests/CN=" + name},
        {"openssl", "x509", "-req", "-in", request.string(), "-CA", ca.caCertificate().string(), "-CAkey",
         ca.caPrivateKey().string(), "-set_serial", std::to_string(std::hash<std::string>{}(name) >> 1), "-days", "2",
         "-extfile", extensions.string(), "-out", issued.certificate.string()}};
    if (expired) {
        // Only "openssl ca" sets validity dates in the past.
        const auto database = folder / (name + ".db");
        std::filesystem::create_directories(database);
        // "openssl ca" needs its index file to exist; an empty one means that nothing has been
        // issued yet.
        std::ofstream(database / "index.txt").close();
        std::ofstream(database / "serial") << "01\n";
        std::ofstream(database / "ca.cnf")
            << "[ca]\ndefault_ca = test\n[test]\ndatabase = " << (database / "index.txt").string()
            << "\nnew_certs_dir = " << database.string() << "\nserial = " << (database / "serial").string()
            << "\ndefault_md = sha256\npolicy = any\n[any]\norganizationName = "
               "optional\ncommonName = supplied\n";
        // Replaces just the signing step; the key and the request are made as before. -batch keeps
        // openssl from stopping to ask for confirmation.
        steps.back() = {"openssl",
                        "ca",
                        "-batch",
                        "-config",
                        (database / "ca.cnf").string(),
                        "-cert",
                        ca.caCertificate().string(),
                        "-keyfile",
                        ca.caPrivateKey().string(),
                        "-in",
                        request.string(),
                        "-out",
                        issued.certificate.string(),
                        "-startdate",
                        "20200101000000Z",
                        "-enddate",
                        "20200102000000Z",
                        "-extfile",
                        extensions.string(),
                        "-notext"};
    }
    int index = 0;
    for (const auto &step : steps) {
        testpeers::Process openssl({step, {}, folder, folder / (name + std::to_string(index++) + ".log"), {}});
        const auto code = openssl.wait(std::chrono::seconds(20));
        // No exit code within 20 seconds counts as a failure too. Throwing keeps a later step from
        // working on files that were not made.
        if (!code || *code != 0)
            throw std::runtime_error("openssl failed: " + openssl.log());
    }
    return issued;
}

// A started core in its own folder that signs accounts in with a kamailio of the test.
class RegistrationFixture : public ::testing::Test {
protected:
    static testpeers::Kamailio::Options
    kamailioOptions(testpeers::DigestAlgorithm algorithm = testpeers::DigestAlgorithm::Md5) {
        testpeers::Kamailio::Options options;
        options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
        options.algorithm = algorithm;
        // Short registrations, so refreshes come within a test.
        options.extraConfig = "modparam(\"registrar\", \"min_expires\", 1)\n";
        return options;
    }

    // Kamailio whose TLS certificate comes from ca and names the given hosts, as the TLS layer of the engine
    // matches host names against DNS entries only.
    static testpeers::Kamailio::Options tlsOptions(const std::shared_ptr<const testpeers::TestCa> &ca,
                                                   const testpeers::TestCa::Credentials &server) {
        // Starts from the common options and appends to extraConfig, so the registrar line stays.
        // Setting ca matters to startCore as well, which hands that authority's certificate to the
        // core.
        auto options = kamailioOptions();
        options.ca = ca;
        options.extraConfig += "modparam(\"tls\", \"certificate\", \"" + server.certificate.string() + "\")\n" +
                               "modparam(\"tls\", \"private_key\", \"" + server.privateKey.string() + "\")\n";
        return options;
    }

    // Listener and root certificate go in before start, so that early events are recorded and the
    // first TLS connection can be verified. Without kamailio, as in the tests against sipp, the
    // certificate step is skipped. extraLines is passed to makeCore, for example
    // auth_request_timeout_ms=300 and a newline.
    void startCore(const std::string &extraLines = {}) {
        core = makeCore(folder, extraLines);
        ASSERT_TRUE(core);
        listener = std::make_shared<RecordingCoreListener>();
        core->addListener(listener);
        if (kamailio && kamailio->ca())
            core->setRootCa(kamailio->ca()->caCertificate().string());
        ASSERT_EQ(core->start(), 0);
    }

    void TearDown() override {
        // A test may have stopped or released the core itself. This runs before the members are
        // destroyed, so the registrar is still there to answer an un-REGISTER.
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    std::string serverUri(testpeers::Transport transport, const std::string &host = "127.0.0.1") const {
        return "sip:" + host + ":" + std::to_string(kamailio->port(transport)) + transportParameter(transport);
    }

    // An account for user at the registrar's domain, through server; credentials added first when password is set.
    std::shared_ptr<Account> addAccount(const std::string &user, const std::string &password, const std::string &server,
                                        int expires = 3600) {
        // Tests pass an empty password to leave the core without credentials, so that it has to
        // ask for them.
        if (!password.empty())
            core->addAuthInfo(Factory::get()->createAuthInfo(user, "", password, "", "", kamailio->domain()));
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:" + user + "@" + kamailio->domain()));
        params->setServerAddress(Factory::get()->createAddress(server));
        params->setExpires(expires);
        auto account = core->createAccount(params);
        // EXPECT rather than ASSERT, as googletest allows ASSERT only in functions that return
        // void.
        EXPECT_EQ(core->addAccount(account), 0);
        return account;
    }

    // Alice of quilbex7.test, the sipp registrars' domain, through server; null when the core refuses the account.
    std::shared_ptr<Account> addAliceAt(const std::string &server) {
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
        params->setServerAddress(Factory::get()->createAddress(server));
        auto account = core->createAccount(params);
        return core->addAccount(account) == 0 ? account : nullptr;
    }

    // Iterates the core until the account is in state, and returns true at once if it already is.
    // To see a repeat of the current state, such as a refresh ending in Ok again, count the
    // listener's events instead.
    bool waitForState(const std::shared_ptr<Account> &account, RegistrationState state,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return iterateUntil(
            core, [&] { return account->getState() == state; }, timeout);
    }

    std::string describe() const { return kamailio ? kamailio->log() : std::string(); }

    // Members are destroyed in reverse order, so the folder goes last, after the core and the
    // kamailio that use files in it.
    TempFolder folder;
    // Stays null in tests that bring their own registrar; describe and startCore allow for that,
    // serverUri and addAccount do not.
    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::shared_ptr<Core> core;
    std::shared_ptr<RecordingCoreListener> listener;
};

} // namespace parlovox::test
