/*
 * Checks an OpenID Connect ID token, a signed JWT, against a provider's JSON key set, with OpenSSL
 * verifying the signature. checkIdToken() splits the token at its dots, decodes the parts, picks
 * the algorithm named in the header, tries the keys that fit and only then compares the claims
 * with what the caller expects. The first step that fails decides the result. idTokenExpiry()
 * reads the expiry alone and verifies no signature, so its result does not show that a token is
 * genuine.
 */
#include <parlovox/id_token.hh>

#include "accountmanager/json.hh"
#include "text/base64.hh"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace parlovox {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// base64url without padding (RFC 7515 section 2); nothing for any other text.
std::optional<Bytes> base64UrlDecode(std::string_view text) {
    // A single character left over after groups of four carries 6 bits, less than a byte, so no
    // encoder produces that length.
    if (text.empty() || text.size() % 4 == 1)
        return std::nullopt;
    std::string standard(text);
    for (char &c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return std::nullopt;
    }
    // Restores the padding: 6 characters get two "=", 7 get one, and the outer % 4 keeps a length
    // of 8 from getting four.
    standard.append((4 - standard.size() % 4) % 4, '=');
    Bytes data = text::base64Decode(standard);
    if (data.empty())
        return std::nullopt;
    return data;
}

std::optional<json::Value> decodeJsonPart(std::string_view part) {
    const auto bytes = base64UrlDecode(part);
    if (!bytes)
        return std::nullopt;
    auto value = json::parse(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()));
    if (!value || !value->isObject())
        return std::nullopt;
    return value;
}

// keyType is compared with a key's kty, and it also selects how the key is built and whether the
// signature must be converted to DER.
struct Algorithm {
    std::string_view name;
    std::string_view keyType;
    const EVP_MD *(*digest)();
};

// Names match exactly and only public-key algorithms are listed, so a header asking for "none" or
// an HMAC ends as UnsupportedAlgorithm. An entry for another curve would also need changes in
// p256Key() and ecdsaDer(), which accept 32-byte numbers only.
constexpr Algorithm Algorithms[] = {
    {"RS256", "RSA", EVP_sha256},
    {"RS384", "RSA", EVP_sha384},
    {"RS512", "RSA", EVP_sha512},
    {"ES256", "EC", EVP_sha256},
};

const Algorithm *findAlgorithm(std::string_view name) {
    for (const auto &algorithm : Algorithms)
        if (algorithm.name == name)
            return &algorithm;
    return nullptr;
}

// The builder stays the caller's to free. An empty Key means that some step failed; the OpenSSL
// free functions accept null, so one clean-up path serves every outcome.
Key keyFromParams(const char *type, OSSL_PARAM_BLD *builder) {
    Key key;
    OSSL_PARAM *params = OSSL_PARAM_BLD_to_param(builder);
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr);
    EVP_PKEY *made = nullptr;
    if (params && context && EVP_PKEY_fromdata_init(context) == 1 &&
        EVP_PKEY_fromdata(context, &made, EVP_PKEY_PUBLIC_KEY, params) == 1)
        key.reset(made);
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    return key;
}

Key rsaKey(const json::Value &jwk) {
    const auto modulus = base64UrlDecode(jwk.stringOf("n"));
    const auto exponent = base64UrlDecode(jwk.stringOf("e"));
    if (!modulus || !exponent)
        return {};
    BIGNUM *n = BN_bin2bn(modulus->data(), static_cast<int>(modulus->size()), nullptr);
    BIGNUM *e = BN_bin2bn(exponent->data(), static_cast<int>(exponent->size()), nullptr);
    OSSL_PARAM_BLD *builder = OSSL_PARAM_BLD_new();
    Key key;
    // The builder only keeps pointers to n and e until keyFromParams() turns it into parameters,
    // so both numbers must live until that call has returned.
    if (n && e && builder && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) == 1)
        key = keyFromParams("RSA", builder);
    OSSL_PARAM_BLD_free(builder);
    BN_free(n);
    BN_free(e);
    return key;
}

Key p256Key(const json::Value &jwk) {
    const auto x = base64UrlDecode(jwk.stringOf("x"));
    const auto y = base64UrlDecode(jwk.stringOf("y"));
    // A JWK gives coordinates at the curve's full width, leading zeros included, so a shorter one
    // is refused rather than padded.
    if (jwk.stringOf("crv") != "P-256" || !x || !y || x->size() != 32 || y->size() != 32)
        return {};
    // The uncompressed point form: the byte 0x04, then x, then y, 65 bytes in all. The builder
    // refers to this buffer, so it must outlive keyFromParams().
    Bytes point{0x04};
    point.insert(point.end(), x->begin(), x->end());
    point.insert(point.end(), y->begin(), y->end());
    OSSL_PARAM_BLD *builder = OSSL_PARAM_BLD_new();
    Key key;
    if (builder && OSSL_PARAM_BLD_push_utf8_string(builder, OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) == 1 &&
        OSSL_PARAM_BLD_push_octet_string(builder, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) == 1)
        key = keyFromParams("EC", builder);
    OSSL_PARAM_BLD_free(builder);
    return key;
}

// JWS carries an ECDSA signature as r and s side by side; OpenSSL wants it DER-encoded.
std::optional<Bytes> ecdsaDer(const Bytes &raw) {
    if (raw.size() != 64)
        return std::nullopt;
    ECDSA_SIG *signature = ECDSA_SIG_new();
    BIGNUM *r = BN_bin2bn(raw.data(), 32, nullptr);
    BIGNUM *s = BN_bin2bn(raw.data() + 32, 32, nullptr);
    // ECDSA_SIG_set0 takes over r and s only when it succeeds. On failure all three are freed one
    // by one; afterwards freeing the signature frees the numbers too, and freeing them again would
    // be a double free.
    if (!signature || !r || !s || ECDSA_SIG_set0(signature, r, s) != 1) {
        BN_free(r);
        BN_free(s);
        ECDSA_SIG_free(signature);
        return std::nullopt;
    }
    // With a null pointer passed in, i2d_ECDSA_SIG allocates the buffer itself, and it has to go
    // back through OPENSSL_free.
    unsigned char *der = nullptr;
    const int length = i2d_ECDSA_SIG(signature, &der);
    ECDSA_SIG_free(signature);
    if (length <= 0)
        return std::nullopt;
    Bytes result(der, der + length);
    OPENSSL_free(der);
    return result;
}

bool verifies(EVP_PKEY *key, const Algorithm &algorithm, std::string_view signedPart, const Bytes &signature) {
    Bytes encoded = signature;
    if (algorithm.keyType == "EC") {
        auto der = ecdsaDer(signature);
        if (!der)
            return false;
        encoded = std::move(*der);
    }
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // A mismatch gives 0 and other errors may give a negative value, so the result is compared
    // with 1 and not used as a truth value.
    const bool good =
        context && EVP_DigestVerifyInit(context, nullptr, algorithm.digest(), nullptr, key) == 1 &&
        EVP_DigestVerify(context, encoded.data(), encoded.size(),
                         reinterpret_cast<const unsigned char *>(signedPart.data()), signedPart.size()) == 1;
    EVP_MD_CTX_free(context);
    return good;
}

// Accepts aud as a single string or as an array. With aud ["app", "api"] and audience "app", azp
// must be "app" as well; a one-element array needs no azp.
bool hasAudience(const json::Value &claims, const std::string &audience) {
    const json::Value *aud = claims.find("aud");
    if (!aud)
        return false;
    if (aud->isString())
        return aud->text() == audience;
    if (!aud->isArray())
        return false;
    bool listed = false;
    for (const auto &item : aud->items())
        listed = listed || (item.isString() && item.text() == audience);
    // Among several audiences the token must name us as the party it was issued to.
    const json::Value *azp = claims.find("azp");
    if (aud->items().size() > 1 && (!azp || !azp->isString() || azp->text() != audience))
        return false;
    return listed;
}

} // namespace

IdTokenCheck checkIdToken(const std::string &token, const std::string &keySet, const IdTokenExpectation &expected) {
    const std::string_view whole(token);
    const auto firstDot = whole.find('.');
    const auto lastDot = whole.rfind('.');
    // Demands exactly two dots: with one, both searches meet at the same place, and a third would
    // lie in the middle part.
    if (firstDot == std::string_view::npos || firstDot == lastDot ||
        whole.substr(firstDot + 1, lastDot - firstDot - 1).find('.') != std::string_view::npos)
        return IdTokenCheck::Malformed;
    const auto header = decodeJsonPart(whole.substr(0, firstDot));
    const auto claims = decodeJsonPart(whole.substr(firstDot + 1, lastDot - firstDot - 1));
    const auto signature = base64UrlDecode(whole.substr(lastDot + 1));
    if (!header || !claims)
        return IdTokenCheck::Malformed;

    const Algorithm *algorithm = findAlgorithm(header->stringOf("alg"));
    if (!algorithm)
        return IdTokenCheck::UnsupportedAlgorithm;
    // An empty or undecodable signature is reported only here, after the algorithm lookup, so an
    // unsigned token with an unlisted algorithm gives UnsupportedAlgorithm.
    if (!signature)
        return IdTokenCheck::BadSignature;

    const auto keys = json::parse(keySet);
    const json::Value *list = keys ? keys->find("keys") : nullptr;
    if (!list || !list->isArray())
        return IdTokenCheck::UnknownKey;
    const std::string kid = header->stringOf("kid");
    // The signature covers the encoded header and claims exactly as received, so this must stay a
    // view of the token and never a re-encoded copy.
    const std::string_view signedPart = whole.substr(0, lastDot);
    bool keyFound = false;
    bool signatureGood = false;
    // A token without kid is tried against each key that fits in type, use and algorithm until one
    // verifies. With a kid, only keys carrying the same one are tried.
    for (const auto &jwk : list->items()) {
        if (!jwk.isObject() || jwk.stringOf("kty") != algorithm->keyType || jwk.stringOf("use") == "enc" ||
            (!kid.empty() && jwk.stringOf("kid") != kid) ||
            (!jwk.stringOf("alg").empty() && jwk.stringOf("alg") != algorithm->name))
            continue;
        const Key key = algorithm->keyType == "RSA" ? rsaKey(jwk) : p256Key(jwk);
        if (!key)
            continue;
        // Set only once a key could be built, so a set whose fitting entries are all unusable
        // gives UnknownKey, not BadSignature.
        keyFound = true;
        if (verifies(key.get(), *algorithm, signedPart, *signature)) {
            signatureGood = true;
            break;
        }
    }
    if (!keyFound)
        return IdTokenCheck::UnknownKey;
    if (!signatureGood)
        return IdTokenCheck::BadSignature;

    // The claims are judged only from here on, once the signature has shown that the key's holder
    // issued them.
    if (claims->stringOf("iss") != expected.issuer)
        return IdTokenCheck::WrongIssuer;
    if (!hasAudience(*claims, expected.audience))
        return IdTokenCheck::WrongAudience;
    const time_t now = expected.now ? expected.now : std::time(nullptr);
    const auto expiry = claims->integerOf("exp");
    const auto notBefore = claims->integerOf("nbf");
    // With exp 1000 and a leeway of 60, the token passes at 1059 and fails at 1060; with nbf 1000
    // it passes from 940 on. A missing exp fails too, and a token that is not valid yet shares the
    // result Expired.
    if (!expiry || now >= *expiry + expected.leewaySeconds || (notBefore && now + expected.leewaySeconds < *notBefore))
        return IdTokenCheck::Expired;
    // An empty expected nonce switches this check off, whatever nonce the token carries.
    if (!expected.nonce.empty() && claims->stringOf("nonce") != expected.nonce)
        return IdTokenCheck::WrongNonce;
    return IdTokenCheck::Valid;
}

// Gives 0 when the token does not decode or has no positive exp, so callers must treat 0 as
// "unknown" and not as a time.
time_t idTokenExpiry(const std::string &token) {
    const std::string_view whole(token);
    const auto firstDot = whole.find('.');
    const auto lastDot = whole.rfind('.');
    if (firstDot == std::string_view::npos || firstDot == lastDot)
        return 0;
    const auto claims = decodeJsonPart(whole.substr(firstDot + 1, lastDot - firstDot - 1));
    const auto expiry = claims ? claims->integerOf("exp") : std::nullopt;
    return expiry && *expiry > 0 ? static_cast<time_t>(*expiry) : 0;
}

const char *toString(IdTokenCheck check) {
    switch (check) {
    case IdTokenCheck::Valid:
        return "Valid";
    case IdTokenCheck::Malformed:
        return "Malformed";
    case IdTokenCheck::UnsupportedAlgorithm:
        return "UnsupportedAlgorithm";
    case IdTokenCheck::UnknownKey:
        return "UnknownKey";
    case IdTokenCheck::BadSignature:
        return "BadSignature";
    case IdTokenCheck::WrongIssuer:
        return "WrongIssuer";
    case IdTokenCheck::WrongAudience:
        return "WrongAudience";
    case IdTokenCheck::Expired:
        return "Expired";
    case IdTokenCheck::WrongNonce:
        return "WrongNonce";
    }
    // Reached only by a value outside the enumeration; with no default label, compilers can warn
    // about an enumerator left out above.
    return "";
}

} // namespace parlovox
