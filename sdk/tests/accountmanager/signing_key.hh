#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include "text/base64.hh"

namespace parlovox::test {

using Bytes = std::vector<std::uint8_t>;

inline std::string base64Url(const Bytes &data) {
    std::string text = text::base64Encode(data);
    for (char &c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

inline std::string base64Url(const std::string &text) {
    return base64Url(Bytes(text.begin(), text.end()));
}

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

// A signing key of the provider and its public half as a JWK.
struct SigningKey {
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::string algorithm;
    std::string kid;

    static SigningKey rsa(const std::string &kid) {
        return {std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048})), "RS256",
                kid};
    }
    static SigningKey p256(const std::string &kid) {
        return {std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")), "ES256", kid};
    }

    static Bytes bignum(EVP_PKEY *key, const char *name) {
        BIGNUM *value = nullptr;
        EVP_PKEY_get_bn_param(key, name, &value);
        Bytes bytes(static_cast<std::size_t>(BN_num_bytes(value)));
        BN_bn2bin(value, bytes.data());
        BN_free(value);
        return bytes;
    }

    std::string jwk() const {
        if (algorithm == "RS256")
            return R"({"kty":"RSA","use":"sig","alg":"RS256","kid":")" + kid + R"(","n":")" +
                   base64Url(bignum(key.get(), OSSL_PKEY_PARAM_RSA_N)) + R"(","e":")" +
                   base64Url(bignum(key.get(), OSSL_PKEY_PARAM_RSA_E)) + R"("})";
        Bytes point(65);
        size_t length = 0;
        EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(), &length);
        return R"({"kty":"EC","crv":"P-256","kid":")" + kid + R"(","x":")" +
               base64Url(Bytes(point.begin() + 1, point.begin() + 33)) + R"(","y":")" +
               base64Url(Bytes(point.begin() + 33, point.end())) + R"("})";
    }

    Bytes sign(const std::string &data) const {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        size_t length = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key.get());
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char *>(data.data()), data.size());
        Bytes signature(length);
        EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char *>(data.data()),
                       data.size());
        signature.resize(length);
        EVP_MD_CTX_free(context);
        if (algorithm == "RS256")
            return signature;
        // JWS wants r and s side by side, 32 bytes each.
        const unsigned char *der = signature.data();
        ECDSA_SIG *parsed = d2i_ECDSA_SIG(nullptr, &der, static_cast<long>(signature.size()));
        Bytes raw(64);
        BN_bn2binpad(ECDSA_SIG_get0_r(parsed), raw.data(), 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(parsed), raw.data() + 32, 32);
        ECDSA_SIG_free(parsed);
        return raw;
    }

    std::string token(const std::string &claims, const std::string &headerAlgorithm = {}) const {
        const std::string header =
            R"({"alg":")" + (headerAlgorithm.empty() ? algorithm : headerAlgorithm) + R"(","kid":")" + kid + R"("})";
        const std::string signedPart = base64Url(header) + "." + base64Url(claims);
        return signedPart + "." + base64Url(sign(signedPart));
    }
};

} // namespace parlovox::test
