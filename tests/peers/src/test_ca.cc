/*
 * Builds a short-lived certificate authority in a directory by running the openssl command line
 * tool, and signs server and client certificates with it. The constructor creates the self-signed
 * CA first, because issue() signs with the paths in mCa, and then a default server certificate.
 * issueClient() and issueServer() choose a file name, a subject and an extension text; issue()
 * turns these into a key, a request and a signed certificate. A failed or slow openssl run
 * surfaces as a StartError carrying that run's log.
 */
#include <testpeers/errors.hh>
#include <testpeers/process.hh>
#include <testpeers/test_ca.hh>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace testpeers {

namespace {

const std::chrono::seconds OpensslDeadline{30};

void runOpenssl(const std::filesystem::path &directory, const std::string &step, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "openssl");
    Process openssl({arguments, {}, directory, directory / ("openssl-" + step + ".log"), {}});
    const auto code = openssl.wait(OpensslDeadline);
    // No value means the deadline passed with openssl still running, so it is stopped before its
    // log is read for the error.
    if (!code) {
        openssl.stop();
        throw StartError("openssl " + step + " did not finish in time", openssl.log());
    }
    if (*code != 0) {
        throw StartError("openssl " + step + " failed with exit code " + std::to_string(*code), openssl.log());
    }
}

} // namespace

TestCa::TestCa(const std::filesystem::path &directory) : mDirectory(directory) {
    std::filesystem::create_directories(mDirectory);
    mCa = {mDirectory / "ca.crt", mDirectory / "ca.key"};
    // EC keys: generated in milliseconds, and every TLS stack we test against accepts P-256.
    runOpenssl(mDirectory, "ca",
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                mCa.privateKey.string(), "-out", mCa.certificate.string(), "-days", "2", "-subj",
                "/O=Quilbex7 tests/CN=Quilbex7 Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                "keyUsage=critical,keyCertSign,cRLSign"});
    mServer = issue("server", "/O=Quilbex7 tests/CN=127.0.0.1",
                    "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                    "basicConstraints=critical,CA:FALSE\n"
                    "keyUsage=critical,digitalSignature,keyEncipherment\n"
                    "extendedKeyUsage=serverAuth,clientAuth\n");
}

TestCa::Credentials TestCa::issueClient(const std::string &commonName) const {
    std::string name;
    // Characters other than letters and digits become underscores to keep the name a single path
    // component: "al ice" gives client-al_ice. Names that map to the same text share their files,
    // and the later certificate replaces the earlier one.
    for (char c : commonName) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return issue("client-" + name, "/O=Quilbex7 tests/CN=" + commonName,
                 "basicConstraints=critical,CA:FALSE\n"
                 "keyUsage=critical,digitalSignature,keyEncipherment\n"
                 "extendedKeyUsage=clientAuth\n");
}

TestCa::Credentials TestCa::issueServer(const std::vector<std::string> &hostNames) const {
    std::string names = "IP:127.0.0.1,DNS:localhost";
    std::string file = "server";
    for (const auto &host : hostNames) {
        // The host goes into the extension text and into a file name, so a comma, a line break or
        // a slash must be refused before either is built. The star is let through for wildcard
        // names.
        const bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '*';
        });
        if (!plain)
            throw std::invalid_argument("TestCa: not a host name: " + host);
        // For the host a.test the names end in ",DNS:a.test" and the file is server-a.test. An
        // empty list keeps the file name "server" and so rewrites the files made by the
        // constructor.
        names += ",DNS:" + host;
        file += "-" + host;
    }
    return issue(file, "/O=Quilbex7 tests/CN=" + (hostNames.empty() ? std::string("127.0.0.1") : hostNames.front()),
                 "subjectAltName=" + names +
                     "\n"
                     "basicConstraints=critical,CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth,clientAuth\n");
}

TestCa::Credentials TestCa::issue(const std::string &name, const std::string &subject,
                                  const std::string &extensions) const {
    const Credentials issued{mDirectory / (name + ".crt"), mDirectory / (name + ".key")};
    const auto request = mDirectory / (name + ".csr");
    const auto extensionFile = mDirectory / (name + ".ext");
    std::ofstream(extensionFile) << extensions;
    runOpenssl(mDirectory, name + "-request",
               {"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                issued.privateKey.string(), "-out", request.string(), "-subj", subject});
    // The serial comes from a hash of the name, so issuing the same name again repeats it; the
    // shift clears the top bit. The extensions are given at this step because the request does not
    // contain them.
    runOpenssl(mDirectory, name + "-sign",
               {"x509", "-req", "-in", request.string(), "-CA", mCa.certificate.string(), "-CAkey",
                mCa.privateKey.string(), "-set_serial", std::to_string(std::hash<std::string>{}(name) >> 1), "-days",
                "2", "-extfile", extensionFile.string(), "-out", issued.certificate.string()});
    return issued;
}

} // namespace testpeers
