#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <unistd.h>

#include <testpeers/test_ca.hh>

#include "sip/trusted_cas.hh"
#include "support/temp_folder.hh"

using namespace parlovox::test;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int certificateCount(const std::string &text) {
    int count = 0;
    for (auto at = text.find("BEGIN CERTIFICATE"); at != std::string::npos; at = text.find("BEGIN CERTIFICATE", at + 1))
        ++count;
    return count;
}

// The certificate under its OpenSSL hashed name in folder, as the system's certificate folder holds it.
void linkHashed(const fs::path &certificate, const fs::path &folder) {
    FILE *file = std::fopen(certificate.c_str(), "r");
    ASSERT_NE(file, nullptr);
    X509 *x509 = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    ASSERT_NE(x509, nullptr);
    const unsigned long hash = X509_subject_name_hash(x509);
    X509_free(x509);
    fs::create_directories(folder);
    // Certificates whose subjects hash alike take the next number, as OpenSSL's rehash names them.
    for (int number = 0; number < 10; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "%08lx.%d", hash, number);
        if (::symlink(certificate.c_str(), (folder / name).c_str()) == 0)
            return;
    }
    FAIL() << "no free hashed name";
}

// What sofia-sip's TLS transport does with the folder: cafile.pem read whole, the folder's hashed names on demand.
bool verifies(const fs::path &folder, const fs::path &serverCertificate) {
    X509_STORE *store = X509_STORE_new();
    bool ok = X509_STORE_load_locations(store, (folder / "cafile.pem").c_str(), folder.c_str()) == 1;
    FILE *file = std::fopen(serverCertificate.c_str(), "r");
    X509 *server = file ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr;
    if (file)
        std::fclose(file);
    X509_STORE_CTX *context = X509_STORE_CTX_new();
    ok = ok && server && X509_STORE_CTX_init(context, store, server, nullptr) == 1 && X509_verify_cert(context) == 1;
    X509_STORE_CTX_free(context);
    X509_free(server);
    X509_STORE_free(store);
    return ok;
}

struct TrustCase {
    const char *name;
    bool strangerSigns; // the server's certificate comes from the stranger CA, which nothing trusts
    bool hashedFolder;  // a hashed folder of the bundle's certificates is given
    bool emptyFolder;   // the folder given holds no hashed name
    int cafileCertificates;
    bool verified;
};

class TrustedCas : public ::testing::TestWithParam<TrustCase> {
protected:
    TempFolder folder;
};

// The bundle holds an unrelated CA first and the server's CA second: with a hashed folder, the server's CA is only
// reachable through it.
TEST_P(TrustedCas, serverCertificatesVerifyAgainstTheBundleWhereverItsCertificatesAre) {
    const fs::path root = folder.path();
    // A root of its own name: the test CAs all share one, and a name found in cafile.pem is never looked up in the
    // folder, as in a real bundle whose certificates have names of their own.
    const fs::path first = root / "first.pem";
    ASSERT_EQ(std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 30 -subj "
                           "'/CN=Unrelated Root' -keyout '" +
                           (root / "first.key").string() + "' -out '" + first.string() + "' 2>/dev/null")
                              .c_str()),
              0);
    testpeers::TestCa issuer(root / "issuer");
    testpeers::TestCa stranger(root / "stranger");
    const fs::path bundle = root / "bundle.pem";
    {
        std::ofstream out(bundle, std::ios::binary);
        out << readAll(first) << readAll(issuer.caCertificate());
    }
    fs::path hashed;
    if (GetParam().hashedFolder) {
        hashed = root / "hashed";
        linkHashed(first, hashed);
        linkHashed(issuer.caCertificate(), hashed);
    } else if (GetParam().emptyFolder) {
        hashed = root / "plain";
        fs::create_directories(hashed);
        fs::copy_file(bundle, hashed / "bundle.pem");
    }
    const fs::path stack = root / "stack";
    fs::create_directories(stack);

    ASSERT_TRUE(parlovox::sip::placeTrustedCas(bundle.string(), hashed.string(), stack.string()));
    EXPECT_EQ(certificateCount(readAll(stack / "cafile.pem")), GetParam().cafileCertificates);
    const auto server = GetParam().strangerSigns ? stranger.server().certificate : issuer.server().certificate;
    EXPECT_EQ(verifies(stack, server), GetParam().verified);
}

INSTANTIATE_TEST_SUITE_P(Placements, TrustedCas,
                         ::testing::Values(TrustCase{"hashedFolder", false, true, false, 1, true},
                                           TrustCase{"noFolder", false, false, false, 2, true},
                                           TrustCase{"folderWithoutHashedNames", false, false, true, 2, true},
                                           TrustCase{"hashedFolderRefusesAStranger", true, true, false, 1, false},
                                           TrustCase{"noFolderRefusesAStranger", true, false, false, 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TrustedCasFailure, anUnreadableBundleIsReported) {
    TempFolder folder;
    EXPECT_FALSE(parlovox::sip::placeTrustedCas(folder.file("missing.pem"), "", folder.path()));
}

} // namespace
