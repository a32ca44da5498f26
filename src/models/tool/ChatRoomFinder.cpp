/*
 * Chooses the settings of a chat room, then creates the room or searches for one that fits.
 * One-to-one and call chats take their settings from chatRoomParams for creation and for search
 * alike, so a search asks for the same backend and security level that creation would use.
 * createGroupChat sets its own. createChat and createGroupChat also leave their result in the
 * CoreModel as the room in creation. A failure comes back as a null room.
 */
#include "ChatRoomFinder.hpp"

#include "models/account/AccountFinder.hpp"
#include "models/call/CallModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>

namespace {
constexpr int SecurityLevelNone = 0;
constexpr int SecurityLevelEndToEnd = 2;
// The backends as plain integers, the form in which they are handed to setBackend.
constexpr int BackendBasic = static_cast<int>(parlovox::ChatRoom::Backend::Basic);
constexpr int BackendConference = static_cast<int>(parlovox::ChatRoom::Backend::Conference);

// Null when there is no CoreModel, so callers test the result before using it.
std::shared_ptr<parlovox::Core> sdkCore() {
    auto coreModel = CoreModel::getInstance();
    return coreModel ? coreModel->getCore() : nullptr;
}

QString uriOnly(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? TextBridge::toQString(address->asStringUriOnly()) : QString();
}

// Domains are host names: their case does not count.
bool domainMatches(const std::shared_ptr<const parlovox::Address> &remote,
                   const std::shared_ptr<parlovox::Account> &account) {
    if (!remote)
        return false;
    // Missing settings leave the default domain empty, and an empty default domain matches
    // nothing.
    const auto settings = SettingsModel::getInstance();
    const QString defaultDomain = settings ? settings->getDefaultDomain() : QString();
    const QString remoteDomain = TextBridge::toQString(remote->getDomain());
    const auto params = account->getParams();
    const QString accountDomain = params ? TextBridge::toQString(params->getDomain()) : QString();
    // Both sides must be on the default domain; being equal to each other is not enough. With the
    // default "example.org", a remote on "Example.ORG" and an account on "example.org" match,
    // while two addresses on "other.org" do not.
    return !defaultDomain.isEmpty() && remoteDomain.compare(defaultDomain, Qt::CaseInsensitive) == 0 &&
           accountDomain.compare(defaultDomain, Qt::CaseInsensitive) == 0;
}

// Stores a null room too, so a creation that failed replaces the room of an earlier one.
void setRoomInCreation(const std::shared_ptr<parlovox::ChatRoom> &room) {
    if (auto coreModel = CoreModel::getInstance())
        coreModel->mChatRoomInCreation = room;
}

// A null remote gives an empty participant list, and null params are handed to the engine as they
// are. The prefix only marks the log lines.
std::shared_ptr<parlovox::ChatRoom> search(const std::shared_ptr<parlovox::ConferenceParams> &params,
                                           const std::shared_ptr<const parlovox::Address> &local,
                                           const std::shared_ptr<parlovox::Address> &remote, const QString &prefix) {
    qInfo().noquote() << prefix + QStringLiteral("Looking for chat with local address") << uriOnly(local)
                      << "and participant" << uriOnly(remote);
    auto core = sdkCore();
    std::list<std::shared_ptr<parlovox::Address>> participants;
    if (remote)
        participants.push_back(remote);
    auto room = core ? core->searchChatRoom(params, local, nullptr, participants) : nullptr;
    qInfo().noquote() << prefix + (room ? QStringLiteral("Found existing chat")
                                        : QStringLiteral("Did not find existing chat"));
    return room;
}
} // namespace

namespace ChatRoomFinder {

// Settings for a one-to-one text chat, taken from the call if there is one, otherwise from the
// default account. An address given by the caller wins over the remote address of the call.
// Returns null when there is no core, account or chat params, or when the account demands
// encryption and the remote address does not qualify.
std::shared_ptr<parlovox::ConferenceParams> chatRoomParams(const std::shared_ptr<parlovox::Call> &call,
                                                           std::shared_ptr<parlovox::Address> remoteAddress) {
    auto core = call ? call->getCore() : sdkCore();
    if (!core)
        return nullptr;
    std::shared_ptr<const parlovox::Address> localAddress;
    if (call) {
        if (auto callLog = call->getCallLog())
            localAddress = callLog->getLocalAddress();
        // Cloned, so that the address held here is separate from the one that belongs to the call.
        if (!remoteAddress && call->getRemoteAddress())
            remoteAddress = call->getRemoteAddress()->clone();
    }
    // The account that took the call is preferred; the default account steps in when there is no
    // local address or no account is found for it.
    auto account = localAddress ? AccountFinder::findAccount(localAddress) : nullptr;
    if (!account)
        account = core->getDefaultAccount();
    if (!account) {
        qWarning().noquote() << "failed to get account, return";
        return nullptr;
    }
    // For a call that is part of a conference, the params are made from that conference.
    auto params = core->createConferenceParams(call ? call->getConference() : nullptr);
    params->enableChat(true);
    params->enableGroup(false);
    params->setSubject("Dummy subject");
    params->setAccount(account);
    params->enableAudio(false);
    params->enableVideo(false);
    auto chatParams = params->getChatParams();
    if (!chatParams) {
        qWarning().noquote() << "failed to get chat params from conference params, return";
        return nullptr;
    }
    chatParams->deactivateEphemeral();

    const auto accountParams = account->getParams();
    // Backend and security level are chosen as a pair: the conference backend with end-to-end, or
    // the basic one with none. Mandatory encryption on matching domains gives the first pair, and
    // so does optional encryption where KEST is available; optional encryption without KEST gives
    // the second.
    const bool secureMode = accountParams && accountParams->getInstantMessagingEncryptionMandatory();
    int securityLevel = SecurityLevelNone;
    if (secureMode) {
        // Gives up instead of falling back to an unencrypted room: with mandatory encryption and
        // the default domain "example.org", a remote on "other.org" gets null params, and
        // createChat then creates nothing.
        if (!domainMatches(remoteAddress, account)) {
            qDebug().noquote() << "Account is in secure mode, can't chat with SIP address of different domain";
            return nullptr;
        }
        qDebug().noquote() << "Account is in secure mode & domain matches, requesting E2E encryption";
        chatParams->setBackend(BackendConference);
        securityLevel = SecurityLevelEndToEnd;
    } else if (isEndToEndEncryptedChatAvailable()) {
        qDebug().noquote() << "Account is in interop mode but KEST is available, requesting E2E encryption";
        chatParams->setBackend(BackendConference);
        securityLevel = SecurityLevelEndToEnd;
    } else {
        qDebug().noquote() << "Account is in interop mode and KEST is not available, disabling E2E encryption";
        chatParams->setBackend(BackendBasic);
        securityLevel = SecurityLevelNone;
    }
    params->setSecurityLevel(securityLevel);
    return params;
}

// Three things must hold: the engine has KEST switched on, and the default account has both a KEST
// server URL and a conference factory URI. If one is missing, chatRoomParams falls back to the
// basic backend, unless the account makes encryption mandatory.
bool isEndToEndEncryptedChatAvailable() {
    auto core = sdkCore();
    if (!core || !core->kestX3DhEnabled())
        return false;
    auto account = core->getDefaultAccount();
    auto params = account ? account->getParams() : nullptr;
    return params && !params->getKestServerUrl().empty() && !params->getConferenceFactoryUri().empty();
}

// remoteAddress must not be null, since it is cloned before anything is tested. When no params can
// be made, the function returns early and leaves the recorded room in creation as it was.
std::shared_ptr<parlovox::ChatRoom> createChat(const std::shared_ptr<parlovox::Address> &remoteAddress) {
    std::list<std::shared_ptr<parlovox::Address>> participants{remoteAddress->clone()};
    auto params = chatRoomParams(nullptr, remoteAddress);
    if (!params) {
        qWarning().noquote() << "failed to create chatroom params for address" << uriOnly(remoteAddress);
        return nullptr;
    }
    auto core = sdkCore();
    auto room = core ? core->createChatRoom(params, participants) : nullptr;
    setRoomInCreation(room);
    return room;
}

// Group chats do not go through chatRoomParams: they always ask for the conference backend with
// end-to-end security, under the default account, whatever its encryption setting.
std::shared_ptr<parlovox::ChatRoom> createGroupChat(const QString &subject,
                                                    const std::list<std::shared_ptr<parlovox::Address>> &participants) {
    auto core = sdkCore();
    if (!core)
        return nullptr;
    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->enableGroup(true);
    params->setSubject(TextBridge::toStdString(subject));
    params->setAccount(core->getDefaultAccount());
    params->setSecurityLevel(SecurityLevelEndToEnd);
    auto chatParams = params->getChatParams();
    if (!chatParams) {
        qWarning().noquote() << "failed to get chat params from conference params, return";
        return nullptr;
    }
    chatParams->deactivateEphemeral();
    chatParams->setBackend(BackendConference);
    auto room = core->createChatRoom(params, participants);
    if (!room)
        qWarning().noquote() << "[ToolModel] Failed to create group chat";
    // Runs after a failed creation as well, which clears the recorded room.
    setRoomInCreation(room);
    return room;
}

// Invites everyone in the conference of the call, or just the remote party when there is no
// conference. The room is handed back to the caller only and is not recorded as the room in
// creation.
std::shared_ptr<parlovox::ChatRoom> createCurrentCallChat(const std::shared_ptr<CallModel> &callModel) {
    auto call = callModel ? callModel->getMonitor() : nullptr;
    if (!call)
        return nullptr;
    auto remoteAddress = call->getRemoteAddress();
    std::list<std::shared_ptr<parlovox::Address>> participants;
    if (auto conference = call->getConference()) {
        for (const auto &participant : conference->getParticipantList())
            if (participant && participant->getAddress())
                participants.push_back(participant->getAddress()->clone());
    } else if (remoteAddress) {
        participants.push_back(remoteAddress->clone());
    }
    // With a null address, chatRoomParams takes the remote address from the call itself.
    auto params = chatRoomParams(call, nullptr);
    if (!params) {
        qWarning().noquote() << "failed to create chatroom params for call with" << uriOnly(remoteAddress);
        return nullptr;
    }
    auto core = call->getCore();
    return core ? core->createChatRoom(params, participants) : nullptr;
}

std::shared_ptr<parlovox::ChatRoom> lookupChatForAddress(const std::shared_ptr<parlovox::Address> &remoteAddress) {
    auto core = sdkCore();
    auto account = core ? core->getDefaultAccount() : nullptr;
    if (!account)
        return nullptr;
    const auto accountParams = account->getParams();
    auto identity = accountParams ? accountParams->getIdentityAddress() : nullptr;
    // The identity belongs to the account, so a clone is cleaned and the account's own address
    // stays as it is.
    std::shared_ptr<parlovox::Address> localAddress = identity ? identity->clone() : nullptr;
    if (localAddress)
        localAddress->clean();
    std::shared_ptr<parlovox::ConferenceParams> params;
    if (localAddress && remoteAddress) {
        params = chatRoomParams(nullptr, remoteAddress);
        // Works on the caller's own object, not on a copy, so the address stays cleaned after the
        // return. It comes after chatRoomParams, which still sees the address as it was given.
        remoteAddress->clean();
    }
    return search(params, localAddress, remoteAddress, QString());
}

std::shared_ptr<parlovox::ChatRoom> lookupCurrentCallChat(const std::shared_ptr<CallModel> &callModel) {
    auto call = callModel ? callModel->getMonitor() : nullptr;
    if (!call)
        return nullptr;
    // A conference answers for itself: its chat room is returned even when null, and no search
    // follows.
    if (auto conference = callModel->getConference())
        return conference->getChatRoom();
    auto params = chatRoomParams(call, nullptr);
    auto remote = call->getRemoteAddress();
    auto callLog = call->getCallLog();
    auto localAddress = callLog ? callLog->getLocalAddress() : nullptr;
    return search(params, localAddress, remote ? remote->clone() : nullptr, QStringLiteral("[ToolModel] "));
}

} // namespace ChatRoomFinder
