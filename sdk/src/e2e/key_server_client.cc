/*
 * Exchanges public device keys with a key server as JSON over HTTP: it publishes and describes the
 * local device, adds one-time pre-keys and fetches a peer's devices. Each request goes through
 * call(), which checks the server address, starts the request and answers at most one
 * authentication challenge before handing the response on. The callbacks there turn status and
 * body into an Outcome and parsed keys. What the server lists for a peer is kept only when
 * boundToUser() accepts its signature. Running requests are tracked in mPending and cancelled with
 * the client, and mSelf tells late callbacks that it is gone.
 */
#include "e2e/key_server_client.hh"

#include <algorithm>

#include "accountmanager/json.hh"
#include "e2e/log_domain.hh"
#include "logging/log.hh"
#include "text/percent_coding.hh"

namespace parlovox::e2e {

namespace {

constexpr std::size_t LargestAnswer = 1024 * 1024;

std::string keyObject(std::uint32_t id, const Bytes &key) {
    return "{\"id\":" + std::to_string(id) + ",\"key\":" + json::quote(base64(key)) + "}";
}

// Only the public halves are written. An output longer than the opening bracket means a key came
// before, so a comma is due; an empty list gives "[]".
std::string preKeyArray(const std::vector<OneTimePreKey> &keys) {
    std::string out = "[";
    for (const auto &key : keys) {
        if (out.size() > 1)
            out += ',';
        out += keyObject(key.id, key.key.publicKey);
    }
    return out + "]";
}

// A member that is missing, not text, not base64 or not KeySize bytes long gives an empty key, so
// callers have a single failure to test for.
Bytes keyOf(const json::Value &object, std::string_view name) {
    const auto *member = object.find(name);
    if (!member || !member->isString())
        return {};
    auto bytes = unbase64(member->text());
    return bytes && bytes->size() == KeySize ? *bytes : Bytes{};
}

// A 2xx status counts as Ok only without a transport error: a 200 whose transfer failed ends as
// Unreachable, as does a 500.
KeyServerClient::Outcome outcomeOf(const http::Response &response) {
    if (response.status >= 200 && response.status < 300 && response.error.empty())
        return KeyServerClient::Outcome::Ok;
    if (response.status == 404)
        return KeyServerClient::Outcome::NotFound;
    if (response.status == 401 || response.status == 403 || response.status == 400 || response.status == 405)
        return KeyServerClient::Outcome::Refused;
    return KeyServerClient::Outcome::Unreachable;
}

// The paths added later begin with a slash, so all trailing ones are removed here to avoid a
// doubled slash.
std::string trimmed(const std::string &url) {
    std::string out = url;
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

// Both names are encoded so that a character such as "/" stays inside its path segment:
// "name@domain" becomes "name%40domain".
std::string devicePath(const std::string &user, const std::string &device) {
    return "/v1/users/" + text::percentEncodeUnreserved(keyServerUser(user)) + "/devices/" +
           text::percentEncodeUnreserved(device);
}

Bytes signatureOf(const json::Value &object) {
    const auto *member = object.find("userSignature");
    if (!member || !member->isString())
        return {};
    return unbase64(member->text()).value_or(Bytes{});
}

// Reads one entry of the "bundles" list. Gives nothing when the signed pre-key is absent, the
// device has no name or the keys are not bound to the user. The pre-key's own signature is copied
// into the bundle as received.
std::optional<PeerBundle> bundleOf(const std::string &user, const json::Value &item) {
    const auto *signedPreKey = item.find("signedPreKey");
    if (!item.isObject() || !signedPreKey || !signedPreKey->isObject())
        return std::nullopt;
    PeerBundle bundle;
    bundle.user = user;
    bundle.device = item.stringOf("device");
    bundle.identityKey = keyOf(item, "identityKey");
    bundle.signingKey = keyOf(item, "signingKey");
    // A missing id becomes 4294967295, the unsigned form of -1.
    bundle.signedPreKeyId = static_cast<std::uint32_t>(signedPreKey->integerOf("id").value_or(-1));
    bundle.signedPreKey = keyOf(*signedPreKey, "key");
    if (const auto *signature = signedPreKey->find("signature"); signature && signature->isString())
        bundle.signature = unbase64(signature->text()).value_or(Bytes{});
    // The one-time pre-key is optional: without it the bundle is still given, with those two
    // fields left at their defaults.
    if (const auto *oneTime = item.find("oneTimePreKey"); oneTime && oneTime->isObject()) {
        bundle.oneTimePreKeyId = static_cast<std::uint32_t>(oneTime->integerOf("id").value_or(0));
        bundle.oneTimePreKey = keyOf(*oneTime, "key");
    }
    if (bundle.device.empty() ||
        !boundToUser(user, bundle.device, bundle.identityKey, bundle.signingKey, signatureOf(item)))
        return std::nullopt;
    return bundle;
}

} // namespace

// "sip:name@domain" becomes "name@domain"; a user without that prefix is unchanged. Both the
// request paths and the signed messages use this form, so a signature made for one spelling also
// verifies for the other.
std::string keyServerUser(const std::string &user) {
    constexpr std::string_view Scheme = "sip:";
    return user.starts_with(Scheme) ? user.substr(Scheme.size()) : user;
}

// Covers the same bytes that boundToUser() rebuilds from the server's answer; the two must change
// together.
Bytes userSignature(const LocalDevice &device, const std::string &user) {
    return sign(device.signing.privateKey,
                deviceUserMessage(keyServerUser(user), device.id, device.identity.publicKey, device.signing.publicKey));
}

// The lengths are tested first, so verify() is reached only with full keys and some signature. The
// signature is checked with the very signing key it covers: it shows that the holder of that key
// named this user, device and agreement key.
bool boundToUser(const std::string &user, const std::string &device, const Bytes &identityKey, const Bytes &signingKey,
                 const Bytes &signature) {
    return identityKey.size() == KeySize && signingKey.size() == KeySize && !signature.empty() &&
           verify(signingKey, deviceUserMessage(keyServerUser(user), device, identityKey, signingKey), signature);
}

// mHttp is asked for the client at each use instead of keeping a reference. mSelf is the only
// lasting owner of the pointer to this object, so weak copies of it expire with the object.
KeyServerClient::KeyServerClient(std::function<http::Client &()> http)
    : mHttp(std::move(http)), mSelf(std::make_shared<KeyServerClient *>(this)) {}

KeyServerClient::~KeyServerClient() {
    for (const auto id : mPending)
        mHttp().cancel(id);
}

// An https address needs at least one character after its 8-character scheme. A plain http address
// passes only for a loopback host, with or without a port: "localhost:8080" is accepted.
bool KeyServerClient::usableUrl(const std::string &url) {
    if (url.starts_with("https://"))
        return url.size() > 8;
    constexpr std::string_view Plain = "http://";
    if (!url.starts_with(Plain))
        return false;
    const std::string rest = url.substr(Plain.size());
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    // Keys travel in clear only where nobody can see them.
    for (const std::string_view loopback : {"127.0.0.1", "localhost", "[::1]"})
        if (host == loopback || host.starts_with(std::string(loopback) + ":"))
            return true;
    return false;
}

// With an unusable address, done runs before call() returns. Otherwise it gets the final response,
// after a repeated request if there was a challenge. It is not called once the client has been
// destroyed.
void KeyServerClient::call(const Target &target, const std::string &method, const std::string &path,
                           const std::string &body, std::function<void(const http::Response &)> done,
                           const std::string &authorization) {
    const std::string url = trimmed(target.serverUrl) + path;
    if (!usableUrl(target.serverUrl)) {
        log(LogLevel::Warning, LogDomain, "the key server address is neither https nor on this machine: not used");
        done(http::Response{});
        return;
    }
    http::Request request;
    request.url = url;
    request.method = method;
    request.schemes = "http,https";
    request.maxBodySize = LargestAnswer;
    request.timeout = std::chrono::milliseconds(15000);
    request.headers.push_back("Accept: application/json");
    // A PUT or POST is marked as JSON even when its body is empty; a GET without a body is not.
    if (!body.empty() || method != "GET") {
        request.headers.push_back("Content-Type: application/json");
        request.body = body;
    }
    if (!authorization.empty())
        request.headers.push_back("Authorization: " + authorization);
    std::weak_ptr<KeyServerClient *> weak = mSelf;
    // The callback is built before start() returns the id it needs, so both share a slot that is
    // filled on return.
    auto id = std::make_shared<http::Client::Id>(0);
    *id = mHttp().start(std::move(request), [weak, id, target, method, path, body, done,
                                             answered = !authorization.empty()](const http::Response &response) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Removed before anything else happens, as a repeated request enters the list under its
        // own id.
        std::erase((*self)->mPending, *id);
        // A challenge is answered once; a second one means the account's credentials do not fit.
        if (response.status == 401 && !answered && target.authorize) {
            // The authorization is computed for the same method and full address that are sent
            // again. The repeated call carries it and so counts as answered: a second 401 goes to
            // done and ends as Refused. An empty value means there is no answer to give, and the
            // first 401 goes to done.
            if (auto value = target.authorize(response, method, trimmed(target.serverUrl) + path); !value.empty()) {
                (*self)->call(target, method, path, body, done, value);
                return;
            }
        }
        done(response);
    });
    mPending.push_back(*id);
}

// Asks what the server holds for one device of the target's user. The keys and the signature are
// reported as received, without checking that they belong together.
void KeyServerClient::describe(const Target &target, const std::string &device,
                               std::function<void(const Described &)> done) {
    call(target, "GET", devicePath(target.user, device), {}, [done](const http::Response &response) {
        Described described;
        described.outcome = outcomeOf(response);
        const auto document = described.outcome == Outcome::Ok ? json::parse(response.body) : std::nullopt;
        // A success status whose body is not a JSON object is turned into Refused, so that Ok
        // means there was a document to read. Fields missing from it still come out empty or 0.
        if (described.outcome == Outcome::Ok && (!document || !document->isObject()))
            described.outcome = Outcome::Refused;
        if (document && document->isObject()) {
            described.identityKey = keyOf(*document, "identityKey");
            described.signingKey = keyOf(*document, "signingKey");
            described.userSignature = signatureOf(*document);
            described.oneTimePreKeys = static_cast<int>(document->integerOf("oneTimePreKeys").value_or(0));
        }
        done(described);
    });
}

// Sends the device's whole public side in one PUT. The user signature is made here for
// target.user, the same user that names the path, while the pre-key's signature was made along
// with the pre-key.
void KeyServerClient::publish(const Target &target, const LocalDevice &device,
                              const std::vector<OneTimePreKey> &oneTimePreKeys, std::function<void(Outcome)> done) {
    const auto &spk = device.signedPreKey;
    const std::string body = "{\"identityKey\":" + json::quote(base64(device.identity.publicKey)) +
                             ",\"signingKey\":" + json::quote(base64(device.signing.publicKey)) +
                             ",\"userSignature\":" + json::quote(base64(userSignature(device, target.user))) +
                             ",\"signedPreKey\":{\"id\":" + std::to_string(spk.id) +
                             ",\"key\":" + json::quote(base64(spk.key.publicKey)) +
                             ",\"signature\":" + json::quote(base64(spk.signature)) +
                             "},\"oneTimePreKeys\":" + preKeyArray(oneTimePreKeys) + "}";
    call(target, "PUT", devicePath(target.user, device.id), body,
         [done](const http::Response &response) { done(outcomeOf(response)); });
}

// Only the keys given are sent. They should come from createOneTimePreKeys(), which has stored
// their private halves by then.
void KeyServerClient::addPreKeys(const Target &target, const std::string &device,
                                 const std::vector<OneTimePreKey> &oneTimePreKeys, std::function<void(Outcome)> done) {
    call(target, "POST", devicePath(target.user, device) + "/prekeys",
         "{\"oneTimePreKeys\":" + preKeyArray(oneTimePreKeys) + "}",
         [done](const http::Response &response) { done(outcomeOf(response)); });
}

// Sends the ids of the devices the caller already knows and reads back two lists, "devices" and
// "bundles". done is called for every outcome, and both results stay empty unless it is Ok.
void KeyServerClient::fetch(const Target &target, const std::string &peerUser,
                            const std::vector<std::string> &knownDevices, std::function<void(const Fetched &)> done) {
    std::string known = "[";
    for (const auto &device : knownDevices) {
        if (known.size() > 1)
            known += ',';
        known += json::quote(device);
    }
    known += "]";
    call(target, "POST", "/v1/users/" + text::percentEncodeUnreserved(keyServerUser(peerUser)) + "/bundles",
         "{\"known\":" + known + "}", [done, peerUser](const http::Response &response) {
             Fetched fetched;
             fetched.outcome = outcomeOf(response);
             const auto document = fetched.outcome == Outcome::Ok ? json::parse(response.body) : std::nullopt;
             // These point into document and are valid only as long as it lives. Both lists must
             // be present, even if empty, or the whole answer is refused.
             const auto *devices = document ? document->find("devices") : nullptr;
             const auto *bundles = document ? document->find("bundles") : nullptr;
             if (fetched.outcome == Outcome::Ok &&
                 (!devices || !devices->isArray() || !bundles || !bundles->isArray())) {
                 log(LogLevel::Warning, LogDomain, "the key server's list of devices is unreadable");
                 fetched.outcome = Outcome::Refused;
             }
             if (fetched.outcome == Outcome::Ok) {
                 std::size_t unbound = 0;
                 for (const auto &item : devices->items()) {
                     PublishedDevice device{item.stringOf("device"), keyOf(item, "identityKey"),
                                            keyOf(item, "signingKey")};
                     // An entry without a name is skipped and not counted. Of three entries, one
                     // nameless, one properly signed and one with a short key, the second is kept
                     // and the third is counted as unbound.
                     if (device.device.empty())
                         continue;
                     if (boundToUser(peerUser, device.device, device.identityKey, device.signingKey, signatureOf(item)))
                         fetched.devices.push_back(std::move(device));
                     else
                         ++unbound;
                 }
                 // Bundles pass the same binding test inside bundleOf(), but those that fail are
                 // dropped without being counted in the warning below.
                 for (const auto &item : bundles->items())
                     if (auto bundle = bundleOf(peerUser, item))
                         fetched.bundles.push_back(std::move(*bundle));
                 if (unbound > 0)
                     log(LogLevel::Warning, LogDomain,
                         "the key server listed " + std::to_string(unbound) + " device(s) for " + peerUser +
                             " that are not bound to that user: left out");
             }
             done(fetched);
         });
}

} // namespace parlovox::e2e
