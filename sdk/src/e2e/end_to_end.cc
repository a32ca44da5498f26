/*
 * Seals a chat message once under a random key and boxes that key for each recipient device. A
 * Sealing carries one message through the steps: start publishes this device's keys if needed,
 * prepare sorts users into those the directory answers for and those to be asked about, request
 * and fetch ask the key server, take and settle collect recipients, and finish writes the
 * envelope. open goes the other way for one received envelope. Callbacks hold weak handles to the
 * object, so a late answer does not touch it once it is destroyed.
 */
#include "e2e/end_to_end.hh"

#include <algorithm>
#include <set>

#include "e2e/envelope.hh"
#include "e2e/log_domain.hh"
#include "logging/log.hh"

namespace parlovox::e2e {

namespace {

// One-time pre-keys handed to the server at a time, and the count below which more are added.
constexpr int PreKeyBatch = 50;
// With 9 keys left on the server 50 more are sent; with 10 none are.
constexpr int PreKeyLowWater = 10;

// The sealing side and the opening side must build the same text, or the payload does not open.
// This ties a payload to its sender, device and message id. The newlines keep neighbouring fields
// from running into each other.
Bytes payloadAssociated(const std::string &senderUser, const std::string &senderDevice, const std::string &messageId) {
    const std::string text = "parlovox e2e\n" + senderUser + "\n" + senderDevice + "\n" + messageId;
    return Bytes(text.begin(), text.end());
}

// Travels in each box next to the payload key and ties the box to this one payload.
Bytes digestOf(const Bytes &nonce, const Bytes &payload) {
    return sha256(concat({&nonce, &payload}));
}

} // namespace

// The state of one seal or deviceAdded call while answers are awaited. The callbacks share
// ownership of it, so it lives as long as one of them may still need it.
struct EndToEnd::Sealing {
    KeyServerClient::Target account;
    // The sender's own user among them.
    std::vector<Member> members;
    std::string messageId;
    std::string contentType;
    std::string content;
    // Only the directory is brought up to date: nothing is sealed.
    bool listOnly = false;
    // Gets the envelope's text, or nothing when no envelope was made.
    std::function<void(std::optional<std::string>)> done;
    // Users whose devices are still being asked for; whoever brings it to 0 calls finish.
    std::size_t waiting = 0;
    // Set by a failed answer but looked at only in finish, after the other users have been settled
    // too.
    bool failed = false;
    // Allows one extra round only, so a server whose lists and bundles keep disagreeing cannot
    // make the message go round forever.
    bool retried = false;
    // Users whose listed devices did not match their sessions: asked once more for fresh bundles.
    std::set<std::string> again;
    // May hold a device twice, for instance after a second round for its user; finish removes the
    // repeats.
    std::vector<std::string> recipients;

    const std::vector<std::string> &devicesOf(const std::string &user) const {
        // Static, so that a reference to an empty list can be returned for an unknown user.
        static const std::vector<std::string> none;
        const auto found =
            std::find_if(members.begin(), members.end(), [&](const Member &member) { return member.user == user; });
        return found == members.end() ? none : found->devices;
    }
    // Merges by user, so each user is asked about once: bob with device 1, then bob with devices 1
    // and 2, becomes one bob with 1 and 2.
    void add(const Member &member) {
        auto found = std::find_if(members.begin(), members.end(),
                                  [&](const Member &known) { return known.user == member.user; });
        if (found == members.end()) {
            members.push_back(member);
            return;
        }
        for (const auto &device : member.devices)
            if (std::find(found->devices.begin(), found->devices.end(), device) == found->devices.end())
                found->devices.push_back(device);
    }
};

std::vector<storage::Schema> EndToEnd::schemas() {
    return {IdentityStore::schema(), SessionStore::schema(), DeviceTrust::schema()};
}

// The stores share one database. mSelf holds this object's address, and callbacks keep weak
// pointers to it, so the object must stay where it was built.
EndToEnd::EndToEnd(std::shared_ptr<storage::Database> db, std::function<http::Client &()> http)
    : mIdentities(db), mSessions(db), mTrust(db), mCipher(mIdentities, mSessions), mClient(std::move(http)),
      mSelf(std::make_shared<EndToEnd *>(this)) {}

bool EndToEnd::available(const std::string &user) const {
    // A user never published for is missing from the map and counts as not available.
    const auto found = mAvailable.find(user);
    return found != mAvailable.end() && found->second;
}

// Asks the server what it holds for this device, then sends the whole record, only more pre-keys,
// or nothing. The outcome decides what available says from then on.
void EndToEnd::publish(const KeyServerClient::Target &account, std::function<void(bool)> done) {
    if (!done)
        done = [](bool) {};
    const LocalDevice device = mIdentities.device(account.user);
    std::weak_ptr<EndToEnd *> weak = mSelf;
    mClient.describe(account, device.id, [weak, account, device, done](const KeyServerClient::Described &described) {
        const auto self = weak.lock();
        if (!self)
            return;
        EndToEnd &me = **self;
        using Outcome = KeyServerClient::Outcome;
        // Other outcomes go on: one that is not Ok makes "same" false below, so the keys are
        // published.
        if (described.outcome == Outcome::Refused || described.outcome == Outcome::Unreachable) {
            log(LogLevel::Warning, LogDomain,
                "the key server of " + account.user + " does not answer: end-to-end encrypted chat is not available");
            me.mAvailable[account.user] = false;
            done(false);
            return;
        }
        // Shared by the three ways on from here, so each of them records availability and calls
        // done in the same way.
        auto finish = [weak, user = account.user, done](Outcome outcome) {
            const auto self = weak.lock();
            if (!self)
                return;
            (*self)->mAvailable[user] = outcome == Outcome::Ok;
            if (outcome != Outcome::Ok)
                log(LogLevel::Warning, LogDomain, "the key server refused the keys of " + user);
            done(outcome == Outcome::Ok);
        };
        // A record without the device's user signature (published by an earlier version) is replaced.
        const bool same =
            described.outcome == Outcome::Ok && described.identityKey == device.identity.publicKey &&
            described.signingKey == device.signing.publicKey &&
            boundToUser(account.user, device.id, described.identityKey, described.signingKey, described.userSignature);
        // A full publication brings a new batch of pre-keys along, so the low-water check is not
        // needed after it.
        if (!same) {
            log(LogLevel::Message, LogDomain, "publishing the keys of device " + device.id + " of " + account.user);
            me.mClient.publish(account, device, me.mIdentities.createOneTimePreKeys(account.user, PreKeyBatch), finish);
            return;
        }
        if (described.oneTimePreKeys < PreKeyLowWater) {
            me.mClient.addPreKeys(account, device.id, me.mIdentities.createOneTimePreKeys(account.user, PreKeyBatch),
                                  finish);
            return;
        }
        finish(Outcome::Ok);
    });
}

void EndToEnd::seal(const KeyServerClient::Target &account, const std::vector<Member> &members,
                    const std::string &messageId, const std::string &contentType, const std::string &content,
                    std::function<void(std::optional<std::string>)> done) {
    auto sealing = std::make_shared<Sealing>();
    sealing->account = account;
    sealing->messageId = messageId;
    sealing->contentType = contentType;
    sealing->content = content;
    sealing->done = std::move(done);
    // Members without a user are dropped, and repeated users are merged.
    for (const auto &member : members)
        if (!member.user.empty())
            sealing->add(member);
    const bool others = std::any_of(sealing->members.begin(), sealing->members.end(),
                                    [&](const Member &member) { return member.user != account.user; });
    if (!others) {
        // With nobody but the sender among the members, nothing is sealed and the server is not
        // asked.
        sealing->done(std::nullopt);
        return;
    }
    // The sender's other devices show what it sent, so they read it too.
    sealing->add(Member{account.user, {}});
    start(sealing);
}

// Refreshes the list of a user whose device has just appeared, and take also starts sessions from
// the bundles that come back, so the next message has less to wait for. It does nothing while this
// account's keys are not published, or when the directory already covers the devices named.
void EndToEnd::deviceAdded(const KeyServerClient::Target &account, const Member &member) {
    if (member.user.empty() || !available(account.user) ||
        mDirectory.fresh(account.user, member.user, member.devices, DeviceDirectory::Clock::now()))
        return;
    auto sealing = std::make_shared<Sealing>();
    sealing->account = account;
    sealing->listOnly = true;
    sealing->done = [](std::optional<std::string>) {};
    sealing->members.push_back(member);
    request(sealing, {member.user});
}

void EndToEnd::forgetDevices(const std::string &localUser, const std::string &peerUser) {
    mDirectory.forget(localUser, peerUser);
}

void EndToEnd::start(const std::shared_ptr<Sealing> &sealing) {
    // Peers answer to this device's published keys: they go to the server first when they are not there yet.
    if (!available(sealing->account.user)) {
        std::weak_ptr<EndToEnd *> weak = mSelf;
        // The sealing is held strongly and this object weakly, so done is still called with
        // nothing if the object has gone by the time the answer comes.
        publish(sealing->account, [weak, sealing](bool ok) {
            const auto self = weak.lock();
            if (!self || !ok) {
                sealing->done(std::nullopt);
                return;
            }
            (*self)->prepare(sealing);
        });
        return;
    }
    prepare(sealing);
}

// A user is settled from the directory only if the entry is fresh and recipients accepts each
// device in it; otherwise the whole user is asked about. If nobody is stale, the message is
// finished without a question to the server.
void EndToEnd::prepare(const std::shared_ptr<Sealing> &sealing) {
    const auto &local = sealing->account.user;
    const auto now = DeviceDirectory::Clock::now();
    std::vector<std::string> stale;
    for (const auto &member : sealing->members) {
        const auto *entry = mDirectory.fresh(local, member.user, member.devices, now);
        const auto listed = entry ? recipients(local, member.user, entry->devices) : std::nullopt;
        if (!listed) {
            stale.push_back(member.user);
            continue;
        }
        sealing->recipients.insert(sealing->recipients.end(), listed->begin(), listed->end());
    }
    if (stale.empty())
        finish(sealing);
    else
        request(sealing, stale);
}

// Nothing means "ask the server", while an empty list is a valid answer, as for a sender with no
// other device. If a user has d1 with a matching session and d2 with none, the result is nothing,
// so that d2 is not silently left out.
std::optional<std::vector<std::string>> EndToEnd::recipients(const std::string &localUser, const std::string &user,
                                                             const std::vector<PublishedDevice> &devices) {
    // Set only when the user is the sender, whose current device needs no box for itself.
    const std::string own = user == localUser ? mIdentities.device(localUser).id : std::string();
    std::vector<std::string> ids;
    for (const auto &device : devices) {
        if (device.device == own)
            continue;
        const auto session = mSessions.current(localUser, device.device);
        if (!session || session->peerIdentity != device.publicIdentity())
            return std::nullopt;
        ids.push_back(device.device);
    }
    return ids;
}

void EndToEnd::request(const std::shared_ptr<Sealing> &sealing, const std::vector<std::string> &users) {
    std::weak_ptr<EndToEnd *> weak = mSelf;
    // The full count is set before the first question. Counting up inside the loop could reach 0
    // too early if an answer came at once.
    sealing->waiting = users.size();
    for (const auto &user : users) {
        // One question at a time for a user's devices: a message asking meanwhile waits for the answer.
        if (const auto running = mFetching.find({sealing->account.user, user}); running != mFetching.end()) {
            // Run by the fetch callback after take, when the directory may already hold the
            // answer.
            running->second.push_back([weak, sealing, user] {
                if (const auto self = weak.lock())
                    (*self)->settle(sealing, user);
            });
            continue;
        }
        fetch(sealing, user);
    }
}

void EndToEnd::fetch(const std::shared_ptr<Sealing> &sealing, const std::string &user) {
    std::weak_ptr<EndToEnd *> weak = mSelf;
    const auto &local = sealing->account.user;
    const std::pair<std::string, std::string> key{local, user};
    // The entry marks the question as running, and its list collects those who wait. try_emplace
    // leaves a list that is already there untouched.
    mFetching.try_emplace(key);
    auto known = mSessions.devicesOf(local, user);
    // The server would hand out one of this device's own pre-keys for nothing.
    if (user == local)
        known.push_back(mIdentities.device(local).id);
    mClient.fetch(sealing->account, user, known, [weak, sealing, user, key](const KeyServerClient::Fetched &fetched) {
        const auto self = weak.lock();
        if (!self)
            return;
        EndToEnd &me = **self;
        std::vector<std::function<void()>> waiting;
        if (const auto running = me.mFetching.find(key); running != me.mFetching.end()) {
            // The waiters are moved out and the entry erased before anything else runs, because
            // take and the waiters may ask about the same user again and change the map.
            waiting = std::move(running->second);
            me.mFetching.erase(running);
        }
        // Comes before the waiters, so they find the directory updated and seldom need a question
        // of their own.
        me.take(sealing, user, fetched);
        for (const auto &waiter : waiting)
            waiter();
    });
}

// Picks up after a question another message asked. That answer may have failed or may not cover
// the devices this message wants, so the directory is checked again.
void EndToEnd::settle(const std::shared_ptr<Sealing> &sealing, const std::string &user) {
    const auto &local = sealing->account.user;
    const auto *entry = mDirectory.fresh(local, user, sealing->devicesOf(user), DeviceDirectory::Clock::now());
    const auto listed = entry ? recipients(local, user, entry->devices) : std::nullopt;
    if (!listed) {
        // The waiting count stays as it is here, since take lowers it when this new answer comes.
        fetch(sealing, user);
        return;
    }
    sealing->recipients.insert(sealing->recipients.end(), listed->begin(), listed->end());
    if (--sealing->waiting == 0)
        finish(sealing);
}

// Bundles are handled before the device list, so that sessions they start already exist when the
// list is compared with them.
void EndToEnd::take(const std::shared_ptr<Sealing> &sealing, const std::string &user,
                    const KeyServerClient::Fetched &fetched) {
    const auto &local = sealing->account.user;
    const std::string own = user == local ? mIdentities.device(local).id : std::string();
    // Only noted: the count below must still go down, or the message would never finish.
    if (fetched.outcome != KeyServerClient::Outcome::Ok)
        sealing->failed = true;
    for (const auto &bundle : fetched.bundles) {
        if (bundle.device == own)
            continue;
        // Trust records the identity before a session is started with it, so a changed key marks
        // the device unsafe first.
        observe(local, user, bundle.device, bundle.publicIdentity());
        mCipher.start(local, bundle);
    }
    bool changed = false;
    for (const auto &device : fetched.devices) {
        if (device.device == own)
            continue;
        const auto session = mSessions.current(local, device.device);
        if (session && session->peerIdentity != device.publicIdentity()) {
            // A new identity on a known device: its sessions end, and a new bundle starts a new one.
            observe(local, user, device.device, device.publicIdentity());
            mSessions.forget(local, device.device);
            sealing->again.insert(user);
            changed = true;
            continue;
        }
        // A listed device still without a session is left out, and the others get their boxes.
        if (session)
            sealing->recipients.push_back(device.device);
    }
    // A list that showed a changed identity is not kept, as the sessions behind it have just been
    // ended.
    if (fetched.outcome == KeyServerClient::Outcome::Ok && !changed)
        mDirectory.remember(local, user, fetched.devices, sealing->devicesOf(user), DeviceDirectory::Clock::now());
    // Comes last because finish may run here and needs the recipients complete.
    if (--sealing->waiting == 0)
        finish(sealing);
}

// The order of the checks matters: a failure ends everything, then a second round may be due, and
// only then is a list-only request done or the message sealed.
void EndToEnd::finish(const std::shared_ptr<Sealing> &sealing) {
    if (sealing->failed) {
        log(LogLevel::Warning, LogDomain,
            sealing->listOnly ? "the key server did not give the devices of a participant"
                              : "the key server did not give the keys of every participant: not sent");
        sealing->done(std::nullopt);
        return;
    }
    if (!sealing->again.empty() && !sealing->retried) {
        sealing->retried = true;
        const std::vector<std::string> users(sealing->again.begin(), sealing->again.end());
        // Emptied before asking, since the new answers may fill it again. If they do, the message
        // goes on with the recipients it has.
        sealing->again.clear();
        request(sealing, users);
        return;
    }
    if (sealing->listOnly) {
        sealing->done(std::nullopt);
        return;
    }
    const auto &local = sealing->account.user;
    const LocalDevice me = mIdentities.device(local);
    // A new key for each message, so the random nonce is never paired with a key already used for
    // another payload.
    Bytes key = randomBytes(KeySize);
    Envelope envelope;
    envelope.senderDevice = me.id;
    envelope.nonce = randomBytes(NonceSize);
    // open splits at the first line break, so the content type must not contain one; the content
    // may.
    const std::string text = sealing->contentType + "\r\n" + sealing->content;
    envelope.payload = e2e::seal(key, envelope.nonce, Bytes(text.begin(), text.end()),
                                 payloadAssociated(local, me.id, sealing->messageId));
    const Bytes digest = digestOf(envelope.nonce, envelope.payload);
    // 64 bytes: the payload key, then the digest of nonce and payload. open refuses other lengths.
    Bytes boxed = concat({&key, &digest});
    wipe(key);
    auto &recipients = sealing->recipients;
    // unique removes only neighbours that are equal, so the list is sorted first.
    std::sort(recipients.begin(), recipients.end());
    recipients.erase(std::unique(recipients.begin(), recipients.end()), recipients.end());
    // The payload is sealed once, and each device adds just a box around the same 64 bytes. A
    // device for which no box can be made is skipped.
    for (const auto &device : recipients)
        if (auto box = mCipher.seal(local, device, boxed))
            envelope.boxes.push_back(std::move(*box));
    wipe(boxed);
    if (envelope.boxes.empty()) {
        log(LogLevel::Warning, LogDomain, "no device of the other participants can read the message: not sent");
        sealing->done(std::nullopt);
        return;
    }
    sealing->done(envelope.write());
}

// Finds this device's box, gets the payload key out of it and opens the payload with that. An
// envelope that cannot be read, is not for this device or does not open gives nothing.
std::optional<EndToEnd::Opened> EndToEnd::open(const std::string &localUser, const std::string &senderUser,
                                               const std::string &messageId, std::string_view text) {
    const auto envelope = Envelope::read(text);
    if (!envelope) {
        log(LogLevel::Message, LogDomain, "unreadable encrypted message from " + senderUser);
        return std::nullopt;
    }
    const LocalDevice me = mIdentities.device(localUser);
    const auto box = std::find_if(envelope->boxes.begin(), envelope->boxes.end(),
                                  [&](const KeyBox &candidate) { return candidate.device == me.id; });
    if (box == envelope->boxes.end()) {
        log(LogLevel::Message, LogDomain, "an encrypted message from " + senderUser + " is not for this device");
        return std::nullopt;
    }
    std::optional<Bytes> plain;
    // Tests what came out of a box: the length, the digest, then whether the payload opens with
    // the key. On success it leaves the text in plain.
    const auto accept = [&](const Bytes &boxed) {
        if (boxed.size() != 2 * KeySize)
            return false;
        const Bytes key(boxed.begin(), boxed.begin() + KeySize);
        const Bytes digest(boxed.begin() + KeySize, boxed.end());
        // All recipients hold the same payload key, so the key alone does not show that the sender
        // made this payload. The digest inside the box does.
        if (digest != digestOf(envelope->nonce, envelope->payload))
            return false;
        plain = e2e::open(key, envelope->nonce, envelope->payload,
                          payloadAssociated(senderUser, envelope->senderDevice, messageId));
        return plain.has_value();
    };
    auto opened = mCipher.open(localUser, senderUser, envelope->senderDevice, *box, accept);
    if (!opened || !plain) {
        log(LogLevel::Message, LogDomain, "an encrypted message from " + senderUser + " does not open");
        return std::nullopt;
    }
    // Holds the payload key, which is not needed any more.
    wipe(opened->plain);
    // A message that started a session brings the sender's identity, which is recorded just as one
    // from the key server is.
    if (opened->started)
        observe(localUser, senderUser, envelope->senderDevice, opened->identity);
    // A device the directory does not list wrote: the list is out of date.
    if (!mDirectory.knows(localUser, senderUser, envelope->senderDevice))
        mDirectory.forget(localUser, senderUser);
    const std::string whole(plain->begin(), plain->end());
    wipe(*plain);
    const auto split = whole.find("\r\n");
    // "text/plain" and a line break with nothing after it is a valid empty message; a missing line
    // break or an empty type is refused.
    if (split == std::string::npos || split == 0)
        return std::nullopt;
    return Opened{whole.substr(0, split), whole.substr(split + 2)};
}

// Compares the sender device written in the envelope with this one; nothing is decrypted.
bool EndToEnd::sentHere(const std::string &localUser, std::string_view text) {
    const auto envelope = Envelope::read(text);
    return envelope && envelope->senderDevice == mIdentities.device(localUser).id;
}

void EndToEnd::observe(const std::string &localUser, const std::string &peerUser, const std::string &device,
                       const Bytes &identity) {
    // Trust is kept by the address made of user and device. Only a changed key drops the peer's
    // list; a first key or the same one leaves it in place.
    if (mTrust.observeIdentity(peerUser, deviceAddress(peerUser, device), identity) ==
        DeviceTrust::Change::KeyChanged) {
        log(LogLevel::Warning, LogDomain, "device " + device + " of " + peerUser + " has a new identity");
        mDirectory.forget(localUser, peerUser);
    }
}

} // namespace parlovox::e2e
