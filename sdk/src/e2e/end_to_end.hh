#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/device_directory.hh"
#include "e2e/device_trust.hh"
#include "e2e/identity_store.hh"
#include "e2e/key_server_client.hh"
#include "e2e/session_cipher.hh"
#include "e2e/session_store.hh"

namespace parlovox::e2e {

// End-to-end encryption of one core's chat: its devices' keys at the key server, the sessions with every peer
// device, and the envelopes of encrypted rooms. Runs on the core's thread; answers come from its HTTP client.
class EndToEnd {
public:
    static std::vector<storage::Schema> schemas();
    EndToEnd(std::shared_ptr<storage::Database> db, std::function<http::Client &()> http);

    // Makes the user's device keys when there are none and makes sure the key server holds them, with enough
    // one-time pre-keys. done(true) once the server holds them.
    void publish(const KeyServerClient::Target &account, std::function<void(bool)> done = {});
    // The user's key server answered the last time it was asked.
    bool available(const std::string &user) const;

    // A user of a room and the ids of the devices the room lists for it.
    struct Member {
        std::string user;
        std::vector<std::string> devices;
    };
    // Seals the content for every device of the members and for the sender's own other devices. The device lists
    // come from the directory while it holds them and they name every device the room lists; otherwise from the key
    // server, which gives the bundles of devices new to this one to start sessions with. done gets the envelope, or
    // nothing when the key server could not be asked or no device can read it; then nothing may be sent.
    void seal(const KeyServerClient::Target &account, const std::vector<Member> &members, const std::string &messageId,
              const std::string &contentType, const std::string &content,
              std::function<void(std::optional<std::string>)> done);
    // A room lists a device of member.user: when the directory does not know it, the user's devices are asked for
    // now, so that the keys it shows are known before the next message.
    void deviceAdded(const KeyServerClient::Target &account, const Member &member);
    // Something changed a user's devices that the room cannot name: the next message asks the key server.
    void forgetDevices(const std::string &localUser, const std::string &peerUser);
    // How long a user's device list is used before the key server is asked again.
    void setDeviceListMaxAge(std::chrono::seconds age) { mDirectory.setMaxAge(age); }

    struct Opened {
        std::string contentType;
        std::string content;
    };
    // The content of an envelope sent by senderUser; nothing when it is not for this device or does not open.
    std::optional<Opened> open(const std::string &localUser, const std::string &senderUser,
                               const std::string &messageId, std::string_view envelope);

    // The envelope was sealed by this device of localUser (a copy of its own message coming back).
    bool sentHere(const std::string &localUser, std::string_view envelope);

    IdentityStore &identities() { return mIdentities; }
    DeviceTrust &trust() { return mTrust; }

private:
    struct Sealing;
    void start(const std::shared_ptr<Sealing> &sealing);
    // Takes the recipients of each member from the directory where it can, and asks the key server for the others.
    void prepare(const std::shared_ptr<Sealing> &sealing);
    // The listed devices of user that have a session with the identity listed, all of them or nothing.
    std::optional<std::vector<std::string>> recipients(const std::string &localUser, const std::string &user,
                                                       const std::vector<PublishedDevice> &devices);
    // Asks the key server for the devices of users; the last answer builds the envelope.
    void request(const std::shared_ptr<Sealing> &sealing, const std::vector<std::string> &users);
    void fetch(const std::shared_ptr<Sealing> &sealing, const std::string &user);
    // The answer another message waited for came: the directory gives the recipients, or the server is asked.
    void settle(const std::shared_ptr<Sealing> &sealing, const std::string &user);
    void take(const std::shared_ptr<Sealing> &sealing, const std::string &user,
              const KeyServerClient::Fetched &fetched);
    void finish(const std::shared_ptr<Sealing> &sealing);
    // Tells the trust store what the key server or a message says a peer device's identity is.
    void observe(const std::string &localUser, const std::string &peerUser, const std::string &device,
                 const Bytes &identity);

    IdentityStore mIdentities;
    SessionStore mSessions;
    DeviceTrust mTrust;
    SessionCipher mCipher;
    KeyServerClient mClient;
    DeviceDirectory mDirectory;
    // The users (by local user) whose devices are being asked for, with what waits for the answer.
    std::map<std::pair<std::string, std::string>, std::vector<std::function<void()>>> mFetching;
    std::map<std::string, bool> mAvailable;
    std::shared_ptr<EndToEnd *> mSelf;
};

} // namespace parlovox::e2e
