#include "sip/agent_certificate.hh"

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

namespace parlovox::sip {

namespace {

template <typename T, void (*Free)(T *)> struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;

bool generate(Key &key, Certificate &certificate) {
    key.reset(EVP_EC_gen("P-256"));
    certificate.reset(X509_new());
    if (!key || !certificate)
        return false;
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), static_cast<long>(::getpid()) ^ ::time(nullptr));
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 60L * 60 * 24 * 365);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("parlovox"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    return X509_sign(certificate.get(), key.get(), EVP_sha256()) != 0;
}

std::string drain(BIO *bio) {
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text = length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
    BIO_free(bio);
    return text;
}

} // namespace

bool makeSelfSigned(std::string &certificatePem, std::string &keyPem) {
    Key key;
    Certificate certificate;
    if (!generate(key, certificate))
        return false;
    BIO *certificateBio = BIO_new(BIO_s_mem());
    BIO *keyBio = BIO_new(BIO_s_mem());
    const bool written = certificateBio && keyBio && PEM_write_bio_X509(certificateBio, certificate.get()) &&
                         PEM_write_bio_PrivateKey(keyBio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    certificatePem = certificateBio ? drain(certificateBio) : std::string();
    keyPem = keyBio ? drain(keyBio) : std::string();
    return written && !certificatePem.empty() && !keyPem.empty();
}

bool writeSelfSignedAgent(const std::string &path) {
    Key key;
    Certificate certificate;
    if (!generate(key, certificate))
        return false;

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    FILE *file = ::fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        return false;
    }
    const bool written = PEM_write_X509(file, certificate.get()) &&
                         PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return std::fclose(file) == 0 && written;
}

} // namespace parlovox::sip
