#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/identity_store.hh"
#include "e2e/x3dh.hh"
#include "http/client.hh"

namespace parlovox::e2e {

// A device as the key server lists it, without its pre-keys.
struct PublishedDevice {
    std::string device;
    Bytes identityKey;
    Bytes signingKey;

    Bytes publicIdentity() const { return concat({&identityKey, &signingKey}); }
};

// The device's signature of deviceUserMessage() for user ("sip:name@domain" or "name@domain").
Bytes userSignature(const LocalDevice &device, const std::string &user);
// The device signed itself over to user: it is one of user's, whoever lists it.
bool boundToUser(const std::string &user, const std::string &device, const Bytes &identityKey, const Bytes &signingKey,
                 const Bytes &signature);

// The engine's side of the key server contract (sdk/docs/e2e-keys.md): JSON over HTTPS (plain HTTP on loopback
// only), every request as the account, answering the server's digest challenge.
class KeyServerClient {
public:
    // The Authorization value answering the server's 401 for method and url; "" when the account has nothing that
    // fits.
    using Authorize =
        std::function<std::string(const http::Response &challenge, const std::string &method, const std::string &url)>;
    struct Target {
        std::string serverUrl;
        // "sip:name@domain".
        std::string user;
        Authorize authorize;
    };

    explicit KeyServerClient(std::function<http::Client &()> http);
    ~KeyServerClient();
    KeyServerClient(const KeyServerClient &) = delete;
    KeyServerClient &operator=(const KeyServerClient &) = delete;

    // Whether url may carry keys: https, or http to a loopback address.
    static bool usableUrl(const std::string &url);

    enum class Outcome { Ok, NotFound, Refused, Unreachable };
    struct Described {
        Outcome outcome = Outcome::Unreachable;
        Bytes identityKey;
        Bytes signingKey;
        Bytes userSignature;
        int oneTimePreKeys = 0;
    };
    // What the server holds for this user's device.
    void describe(const Target &target, const std::string &device, std::function<void(const Described &)> done);
    // Publishes (or replaces) the device's bundle with these one-time pre-keys.
    void publish(const Target &target, const LocalDevice &device, const std::vector<OneTimePreKey> &oneTimePreKeys,
                 std::function<void(Outcome)> done);
    void addPreKeys(const Target &target, const std::string &device, const std::vector<OneTimePreKey> &oneTimePreKeys,
                    std::function<void(Outcome)> done);

    struct Fetched {
        Outcome outcome = Outcome::Unreachable;
        // Only devices bound to the user asked for: any other the server lists is left out.
        std::vector<PublishedDevice> devices;
        // Bundles of the devices that were not known; each took one of the device's one-time pre-keys.
        std::vector<PeerBundle> bundles;
    };
    void fetch(const Target &target, const std::string &peerUser, const std::vector<std::string> &knownDevices,
               std::function<void(const Fetched &)> done);

private:
    void call(const Target &target, const std::string &method, const std::string &path, const std::string &body,
              std::function<void(const http::Response &)> done, const std::string &authorization = {});

    std::function<http::Client &()> mHttp;
    // Answers that come after the client went find nothing.
    std::shared_ptr<KeyServerClient *> mSelf;
    std::vector<http::Client::Id> mPending;
};

// "name@domain" of "sip:name@domain", as the key server names users.
std::string keyServerUser(const std::string &user);

} // namespace parlovox::e2e
