// The end-to-end security of encrypted conference rooms: the levels of their participants and devices, taken from
// what the core knows of each device's identity key, and the security notices of their history.
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>

#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/room_conference.hh"
#include "conference/identity.hh"
#include "e2e/end_to_end.hh"
#include "logging/log.hh"

namespace parlovox::chat {

namespace {

constexpr int DefaultMaxDevices = 10;

bool encrypted(const ChatRoomImpl &room) {
    return room.hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted));
}

// Unsafe < None < EndToEndEncrypted < EndToEndEncryptedAndVerified.
bool lower(SecurityLevel a, SecurityLevel b) {
    return static_cast<int>(a) < static_cast<int>(b);
}

std::string deviceKey(const ParticipantDevice &device) {
    const auto address = device.getAddress();
    return address ? address->asStringUriOnly() : std::string();
}

std::string userKey(const std::string &address) {
    const auto parsed = Factory::get()->createAddress(address);
    return parsed ? conference::identityOf(*parsed) : address;
}

// The end-to-end device ids of a participant's devices that the room names by one ("...;gr=urn:uuid:<id>").
std::vector<std::string> deviceIdsOf(const Participant &participant) {
    constexpr std::string_view Prefix = "urn:uuid:";
    std::vector<std::string> ids;
    for (const auto &device : participant.getDevices()) {
        const auto address = device ? device->getAddress() : nullptr;
        const std::string gruu = address && address->hasUriParam("gr") ? address->getUriParam("gr") : std::string();
        if (gruu.size() > Prefix.size() && gruu.starts_with(Prefix))
            ids.push_back(gruu.substr(Prefix.size()));
    }
    return ids;
}

} // namespace

std::vector<e2e::EndToEnd::Member> ChatManager::endToEndMembers(const std::shared_ptr<ChatRoomImpl> &room) const {
    std::vector<e2e::EndToEnd::Member> members;
    const auto *conference = room->conference();
    if (!conference)
        return members;
    auto participants = conference->participants();
    if (auto me = conference->meParticipant())
        participants.push_back(me);
    for (const auto &participant : participants)
        if (participant)
            members.push_back({conference->entityOf(participant), deviceIdsOf(*participant)});
    return members;
}

void ChatManager::endToEndDeviceAdded(const std::shared_ptr<ChatRoomImpl> &room, const std::string &participant) {
    const auto *conference = room->conference();
    const auto target = keyServerOf(accountOf(room->getLocalAddress()));
    const auto who = conference ? conference->participant(participant) : nullptr;
    if (!target || !who || !encrypted(*room))
        return;
    e2e::EndToEnd::Member member{participant, deviceIdsOf(*who)};
    // A device the room cannot name by its id may be any of the user's: the next message asks the key server.
    if (member.devices.size() < who->getDevices().size())
        mE2e.forgetDevices(target->user, participant);
    mE2e.deviceAdded(*target, member);
}

void ChatManager::watchTrust() {
    std::weak_ptr<ChatManager> weak = weak_from_this();
    mE2e.trust().addObserver([weak](const std::string &user, const std::string &device, bool keyChanged) {
        if (auto self = weak.lock())
            self->deviceTrustChanged(user, device, keyChanged);
    });
}

void ChatManager::conferenceSecurity(const std::shared_ptr<ChatRoomImpl> &room, bool tell) {
    auto *conference = room->conference();
    if (!conference || !encrypted(*room))
        return;
    const int maxDevices = mHost.callConfig().getInt("e2e", "max_devices_per_participant", DefaultMaxDevices);
    auto participants = conference->participants();
    if (auto me = conference->meParticipant())
        participants.push_back(me);
    for (const auto &handle : participants) {
        auto participant = std::dynamic_pointer_cast<conference::ParticipantImpl>(handle);
        if (!participant)
            continue;
        // A participant is as safe as the least trusted of its devices the core knows a key of (those the
        // messages are sealed for); a device with no key yet receives nothing and does not lower it.
        const std::string entity = conference->entityOf(participant);
        auto &trust = mE2e.trust();
        const bool isMe = participant == conference->meParticipant();
        // This device holds its own keys: the local user is only as unsafe as his other devices.
        std::optional<SecurityLevel> level;
        if (isMe)
            level = SecurityLevel::EndToEndEncryptedAndVerified;
        std::string weakest;
        for (const auto &known : trust.devicesOf(entity)) {
            const SecurityLevel own = trust.levelOf(known);
            if (own != SecurityLevel::None && (!level || lower(own, *level))) {
                level = own;
                weakest = known;
            }
        }
        participant->setSecurityLevel(level.value_or(SecurityLevel::None));
        // A room device has its own level when the core knows it under that address, else its participant's.
        const auto devices = participant->getDevices();
        for (const auto &device : devices)
            if (auto impl = std::dynamic_pointer_cast<conference::ParticipantDeviceImpl>(device)) {
                const SecurityLevel own = trust.levelOf(deviceKey(*device));
                impl->setSecurityLevel(own != SecurityLevel::None ? own : participant->getSecurityLevel());
            }

        const std::pair<std::string, std::string> key{room->getIdentifier(), entity};
        const auto before = mSecurity.find(key);
        const SecurityState now{participant->getSecurityLevel(), devices.size()};
        const bool known = before != mSecurity.end();
        const auto overLimit = [&](std::size_t count) {
            return maxDevices > 0 && count > static_cast<std::size_t>(maxDevices);
        };
        // Being over the limit is worth a notice even in the first state of a stay, which otherwise tells nothing:
        // a participant who already was over it then would never be noted. Met first in this run, he may have been
        // noted before it: the history tells.
        if (!isMe && overLimit(now.devices) &&
            (known ? !overLimit(before->second.devices) : !notedOverLimit(*room, entity)))
            securityNotice(room, EventLog::SecurityEventType::ParticipantMaxDeviceCountExceeded, entity,
                           deviceKey(*devices.back()));
        if (tell && !isMe && known && lower(now.level, before->second.level))
            securityNotice(room, EventLog::SecurityEventType::SecurityLevelDowngraded, entity, weakest);
        mSecurity[key] = now;
    }
}

bool ChatManager::notedOverLimit(const ChatRoomImpl &room, const std::string &participant) {
    const auto tooMany =
        std::to_string(static_cast<int>(EventLog::SecurityEventType::ParticipantMaxDeviceCountExceeded));
    for (const auto &row : mStore.newestMessages(room.storageId(), 0, HistoryPart::Notices))
        if (row.notice == static_cast<int>(EventLog::Type::ConferenceSecurityEvent) && row.noticeText == tooMany &&
            row.fromAddress == participant)
            return true;
    return false;
}

void ChatManager::deviceTrustChanged(const std::string &user, const std::string &device, bool keyChanged) {
    const std::string entity = userKey(user);
    for (const auto &room : mRooms) {
        auto *conference = room->conference();
        if (!conference || !encrypted(*room))
            continue;
        const auto participant = conference->participant(entity);
        if (!participant)
            continue;
        if (keyChanged && participant != conference->meParticipant())
            securityNotice(room, EventLog::SecurityEventType::ParticipantIdentityKeyChanged, entity, device);
        conferenceSecurity(room, true);
    }
}

void ChatManager::securityNotice(const std::shared_ptr<ChatRoomImpl> &room, EventLog::SecurityEventType type,
                                 const std::string &participant, const std::string &device) {
    log(LogLevel::Message, LogDomain,
        "security event " + std::to_string(static_cast<int>(type)) + " in " + room->getIdentifier() + " for " +
            participant);
    MessageRow row;
    row.notice = static_cast<int>(EventLog::Type::ConferenceSecurityEvent);
    row.fromAddress = participant;
    row.toAddress = device;
    row.noticeText = std::to_string(static_cast<int>(type));
    const auto event = addNotice(room, std::move(row), true);
    std::shared_ptr<ChatRoom> handle = room;
    room->notify([&](ChatRoomListener &listener) { listener.onSecurityEvent(handle, event); });
}

} // namespace parlovox::chat
