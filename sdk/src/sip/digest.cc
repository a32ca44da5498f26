/*
 * Turns a server's digest challenge into the credentials that answer it. parseDigestChallenge
 * normalises the algorithm name, digestHa1 binds user, realm and password under that algorithm,
 * and digestCredentials combines the resulting HA1 with nonce, method and URI. Hashing goes
 * through digestHash, which signals failure with an empty string. Nothing is remembered between
 * calls, so the caller supplies the nonce count and the cnonce.
 */
#include "sip/digest.hh"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "text/hex.hh"

namespace parlovox::sip {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Removes quotes and escapes only when a quote stands at both ends; other values come back
// unchanged. The quoted text "a\"b" becomes a"b.
std::string unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string result;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            // The bound leaves out the closing quote: a backslash right before it is copied as
            // itself instead of swallowing the terminator.
            if (value[i] == '\\' && i + 2 < value.size())
                ++i;
            result += value[i];
        }
        return result;
    }
    return std::string(value);
}

std::string quote(std::string_view value) {
    std::string result = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + "\"";
}

} // namespace

std::string canonicalAlgorithm(std::string_view algorithm) {
    const std::string name = lower(algorithm);
    // A challenge without an algorithm means MD5, so an empty name is a valid input here and not
    // an unknown one.
    if (name.empty() || name == "md5")
        return "MD5";
    if (name == "sha-256" || name == "sha256")
        return "SHA-256";
    return {};
}

// Items without an equals sign and unknown names are skipped. A repeated realm, nonce or opaque
// overwrites the earlier one, while qop options add up.
std::optional<DigestChallenge> parseDigestChallenge(const std::vector<std::string> &parameters) {
    DigestChallenge challenge;
    // Presence is tracked apart from the value because an empty realm is accepted, whereas an
    // empty nonce counts as missing.
    bool haveRealm = false;
    for (const auto &item : parameters) {
        const auto equal = item.find('=');
        if (equal == std::string::npos)
            continue;
        std::string name = lower(item.substr(0, equal));
        name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }),
                   name.end());
        std::string_view raw(item);
        raw.remove_prefix(equal + 1);
        while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.front())))
            raw.remove_prefix(1);
        const std::string value = unquote(raw);
        if (name == "realm") {
            challenge.realm = value;
            haveRealm = true;
        } else if (name == "nonce") {
            challenge.nonce = value;
        } else if (name == "opaque") {
            challenge.opaque = value;
        } else if (name == "algorithm") {
            challenge.algorithm = canonicalAlgorithm(value);
            if (challenge.algorithm.empty())
                return std::nullopt;
        } else if (name == "qop") {
            std::string options = lower(value);
            std::size_t start = 0;
            // Whole options are compared, so "auth-int" alone does not set the flag. For
            // "auth-int, auth" the comma is at 8, the rest is trimmed to "auth", and start becomes
            // 15, past the size of 14, which ends the loop.
            while (start <= options.size()) {
                auto end = options.find(',', start);
                if (end == std::string::npos)
                    end = options.size();
                std::string option = options.substr(start, end - start);
                option.erase(
                    std::remove_if(option.begin(), option.end(), [](unsigned char c) { return std::isspace(c); }),
                    option.end());
                if (option == "auth")
                    challenge.qopAuth = true;
                start = end + 1;
            }
        } else if (name == "stale") {
            challenge.stale = lower(value) == "true";
        }
    }
    if (!haveRealm || challenge.nonce.empty())
        return std::nullopt;
    return challenge;
}

std::string digestHash(std::string_view algorithm, std::string_view text) {
    const std::string name = canonicalAlgorithm(algorithm);
    const EVP_MD *md = name == "MD5" ? EVP_md5() : name == "SHA-256" ? EVP_sha256() : nullptr;
    if (!md)
        return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest.data(), &length, md, nullptr))
        return {};
    // Only the bytes written are converted: 16 for MD5 give 32 digits, 32 for SHA-256 give 64.
    return text::toHex({digest.data(), length});
}

std::string digestHa1(std::string_view algorithm, std::string_view username, std::string_view realm,
                      std::string_view password) {
    std::string text;
    text.append(username).append(":").append(realm).append(":").append(password);
    return digestHash(algorithm, text);
}

// request.ha1 must have been made with the challenge's realm and algorithm, or the response will
// not match what the server computes.
std::string digestCredentials(const DigestChallenge &challenge, const DigestRequest &request) {
    const std::string ha2 = digestHash(challenge.algorithm, request.method + ":" + request.uri);
    char nc[9];
    // Eight hex digits and the terminator fill the array: a count of 10 gives "0000000a". The same
    // text goes into the hash and the header, since the server hashes what it receives.
    std::snprintf(nc, sizeof nc, "%08x", request.nonceCount);
    std::string response;
    if (challenge.qopAuth)
        response = digestHash(challenge.algorithm,
                              request.ha1 + ":" + challenge.nonce + ":" + nc + ":" + request.cnonce + ":auth:" + ha2);
    else
        response = digestHash(challenge.algorithm, request.ha1 + ":" + challenge.nonce + ":" + ha2);

    // The quoted values are escaped here but were hashed unescaped; algorithm, qop and nc go out
    // as bare tokens.
    std::string value = "Digest username=" + quote(request.username) + ", realm=" + quote(challenge.realm) +
                        ", nonce=" + quote(challenge.nonce) + ", uri=" + quote(request.uri) +
                        ", response=" + quote(response) + ", algorithm=" + challenge.algorithm;
    if (!challenge.opaque.empty())
        value += ", opaque=" + quote(challenge.opaque);
    if (challenge.qopAuth)
        value += std::string(", qop=auth, nc=") + nc + ", cnonce=" + quote(request.cnonce);
    return value;
}

std::string makeCnonce() {
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return "0a4f113b";
    return text::toHex(bytes);
}

void prepareDigests() {
    // The results are dropped: the calls matter for what the library loads and keeps while serving
    // them.
    digestHash("MD5", {});
    digestHash("SHA-256", {});
    makeCnonce();
}

} // namespace parlovox::sip
