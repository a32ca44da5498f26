/*
 * Gives the models one set of static entry points for addresses, accounts, contacts, audio
 * devices, calls, chat rooms, friend lists, message text, codecs and the user agent. Each function
 * passes its arguments unchanged to one helper and returns what the helper answers, so a change of
 * behaviour belongs in the helper and reaches every caller of the function here. No state is held
 * in this class: a waiting call or a timeout lives behind CallPlacer, whichever function touches
 * it. Several look-ups come in two overloads, one for a parsed address and one for text.
 */
#include "ToolModel.hpp"

#include "models/account/AccountFinder.hpp"
#include "models/account/AccountSupport.hpp"
#include "models/address/AddressInterpreter.hpp"
#include "models/audio/AudioDevices.hpp"
#include "models/call/CallPlacer.hpp"
#include "models/conference/GroupCalls.hpp"
#include "models/contact/ContactFinder.hpp"
#include "models/core/UserAgent.hpp"
#include "models/payloadtype/DownloadedCodecs.hpp"
#include "models/text/MessageRichText.hpp"
#include "models/text/MessageSummary.hpp"
#include "models/tool/ChatRoomFinder.hpp"
#include "models/tool/GroupCallPlacer.hpp"

ToolModel::ToolModel(QObject *parent) : QObject(parent) {}

std::shared_ptr<parlovox::Address> ToolModel::interpretUrl(const QString &address) {
    return AddressInterpreter::interpret(address);
}

// A pointer to a non-const address, such as interpretUrl returns, converts to this overload by
// itself, so code that has already parsed the text need not go back through the QString form.
std::shared_ptr<parlovox::Account> ToolModel::findAccount(const std::shared_ptr<const parlovox::Address> &address) {
    return AccountFinder::findAccount(address);
}

std::shared_ptr<parlovox::Account> ToolModel::findAccount(const QString &address) {
    return AccountFinder::findAccount(address);
}

bool ToolModel::isMe(const std::shared_ptr<const parlovox::Address> &address) {
    return AccountFinder::isMe(address);
}

bool ToolModel::isMe(const QString &address) {
    return AccountFinder::isMe(address);
}

bool ToolModel::isLocal(const QString &address) {
    return AccountFinder::isLocal(address);
}

// Shares only its name with the one-argument isLocal: that one asks AccountFinder about an
// address, while this one asks GroupCalls about a device and needs the conference as well.
bool ToolModel::isLocal(const std::shared_ptr<parlovox::Conference> &conference,
                        const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    return GroupCalls::isLocal(conference, device);
}

// A null answer is not final. Since a miss sets off a directory search, a later call with the same
// address may find the contact.
std::shared_ptr<parlovox::Friend>
ToolModel::findFriendByAddress(const std::shared_ptr<const parlovox::Address> &address) {
    return ContactFinder::findFriend(address);
}

std::shared_ptr<parlovox::Friend> ToolModel::findFriendByAddress(const QString &address) {
    return ContactFinder::findFriend(address);
}

// Asks the same helper as findFriendByAddress, so a change to how ContactFinder finds contacts can
// also change the names shown.
QString ToolModel::getDisplayName(const std::shared_ptr<const parlovox::Address> &address) {
    return ContactFinder::displayName(address);
}

QString ToolModel::getDisplayName(const QString &address) {
    return ContactFinder::displayName(address);
}

std::shared_ptr<parlovox::Call> ToolModel::getCallByRemoteAddress(const QString &address) {
    return CallPlacer::callByRemoteAddress(address);
}

QVariantMap ToolModel::createAudioDeviceMap(const std::shared_ptr<const parlovox::AudioDevice> &device) {
    return AudioDevices::deviceMap(device);
}

// Both conditions must hold for the same device: the id of a card that can only play gives null
// when it is asked for with the recording capability.
std::shared_ptr<parlovox::AudioDevice> ToolModel::findAudioDevice(const QString &id,
                                                                  parlovox::AudioDevice::Capabilities capability) {
    return AudioDevices::find(id, capability);
}

// A true result does not prove that a call exists, since the request may only be waiting for
// registration; hasWaitingCall reports such a request. Options left out keep their defaults, so an
// empty map calls with the microphone on and local video off.
bool ToolModel::createCall(const QString &sipAddress, const QVariantMap &options,
                           const QString &prepareTransfertAddress, const QHash<QString, QString> &headers,
                           parlovox::MediaEncryption mediaEncryption, QString *errorMessage,
                           const QString &localAddress) {
    return CallPlacer::createCall(sipAddress, options, prepareTransfertAddress, headers, mediaEncryption, errorMessage,
                                  localAddress);
}

std::chrono::milliseconds ToolModel::callWaitTimeout() {
    return CallPlacer::waitTimeout();
}

// Sets the limit for the whole program, because the value belongs to CallPlacer and not to an
// object; callWaitTimeout reads it back from there.
void ToolModel::setCallWaitTimeout(std::chrono::milliseconds timeout) {
    CallPlacer::setWaitTimeout(timeout);
}

bool ToolModel::hasWaitingCall() {
    return CallPlacer::hasWaitingCall();
}

std::shared_ptr<parlovox::Conference> ToolModel::createConference(const QString &subject, QString *errorMessage) {
    return GroupCallPlacer::createConference(subject, errorMessage);
}

// Unlike createCall and createConference, the declaration gives errorMessage no default here, so
// each caller has to pass an argument for it.
bool ToolModel::createGroupCall(const QString &subject, const QStringList &participantAddresses,
                                QString *errorMessage) {
    return GroupCallPlacer::createGroupCall(subject, participantAddresses, errorMessage);
}

std::shared_ptr<parlovox::ConferenceParams>
ToolModel::getChatRoomParams(const std::shared_ptr<parlovox::Call> &call,
                             const std::shared_ptr<parlovox::Address> &remoteAddress) {
    return ChatRoomFinder::chatRoomParams(call, remoteAddress);
}

bool ToolModel::isEndToEndEncryptedChatAvailable() {
    return ChatRoomFinder::isEndToEndEncryptedChatAvailable();
}

// Takes a non-const address: a pointer to a const one, which findAccount and getDisplayName
// accept, does not convert to this parameter.
std::shared_ptr<parlovox::ChatRoom> ToolModel::createChat(const std::shared_ptr<parlovox::Address> &remoteAddress) {
    return ChatRoomFinder::createChat(remoteAddress);
}

std::shared_ptr<parlovox::ChatRoom>
ToolModel::createGroupChat(const QString &subject, const std::list<std::shared_ptr<parlovox::Address>> &participants) {
    return ChatRoomFinder::createGroupChat(subject, participants);
}

std::shared_ptr<parlovox::ChatRoom> ToolModel::createCurrentCallChat(const std::shared_ptr<CallModel> &callModel) {
    return ChatRoomFinder::createCurrentCallChat(callModel);
}

// A null answer is the point where a caller can turn to createChat; both take the same pointer
// type, so one address serves the two calls.
std::shared_ptr<parlovox::ChatRoom>
ToolModel::lookupChatForAddress(const std::shared_ptr<parlovox::Address> &remoteAddress) {
    return ChatRoomFinder::lookupChatForAddress(remoteAddress);
}

std::shared_ptr<parlovox::ChatRoom> ToolModel::lookupCurrentCallChat(const std::shared_ptr<CallModel> &callModel) {
    return ChatRoomFinder::lookupCurrentCallChat(callModel);
}

// FriendLists is declared through ToolModel.hpp, whose list names and search limits alias its own.
// Dropping that include from the header would break this function and the three after it as well.
std::shared_ptr<parlovox::FriendList> ToolModel::getFriendList(const std::string &listName) {
    return FriendLists::list(listName);
}

std::shared_ptr<parlovox::FriendList> ToolModel::getAppFriendList() {
    return FriendLists::appList();
}

std::shared_ptr<parlovox::FriendList> ToolModel::getLdapFriendList() {
    return FriendLists::ldapList();
}

bool ToolModel::friendIsInFriendList(const std::shared_ptr<parlovox::FriendList> &friendList,
                                     const std::shared_ptr<parlovox::Friend> &contact) {
    return FriendLists::contains(friendList, contact);
}

std::string ToolModel::configAccountSection(const std::shared_ptr<parlovox::Account> &account) {
    return AccountSupport::configAccountSection(account);
}

// Mentions are matched against the participants passed in, so with an empty list no mention
// becomes clickable.
QString ToolModel::encodeTextToQmlRichFormat(const QString &text, const QString &textPartToBold,
                                             const QVariantMap &options,
                                             const std::list<std::shared_ptr<const parlovox::Address>> &participants) {
    return MessageRichText::encode(text, textPartToBold, options, participants);
}

QString ToolModel::boldTextPart(const QString &text, const QString &term) {
    return MessageRichText::boldPart(text, term);
}

QString ToolModel::getMessageFromContent(const std::list<std::shared_ptr<parlovox::Content>> &contents) {
    return MessageSummary::fromContents(contents);
}

QString ToolModel::codecLibrarySuffix() {
    return DownloadedCodecs::librarySuffix();
}

void ToolModel::updateCodecs() {
    DownloadedCodecs::update();
}

// Returns nothing, like updateCodecs, so a caller learns of no failure from either call.
void ToolModel::loadDownloadedCodecs() {
    DownloadedCodecs::loadAll();
}

QString ToolModel::computeUserAgent(const std::shared_ptr<parlovox::Config> &config) {
    return UserAgent::compute(config);
}
