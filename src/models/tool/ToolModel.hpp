#pragma once

#include "AbstractObject.hpp"
#include "models/contact/FriendLists.hpp"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <list>
#include <memory>
#include <string>

#include <parlovox/audio_device.hh>
#include <parlovox/enums.hh>

namespace parlovox {
class Account;
class Address;
class Call;
class ChatRoom;
class Conference;
class ConferenceParams;
class Content;
class Config;
class Friend;
class FriendList;
class ParticipantDevice;
} // namespace parlovox

// The SDK-thread functions every model shares, under the names the rest of the program calls them by: typed text
// to addresses, the account, contact or name of an address, outgoing calls, the application's friend lists, message
// rich text, downloaded codec libraries and the user agent. Each forwards to the helper of its domain in models/.
// Static only, and called in the SDK thread only.
class CallModel;

class ToolModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ToolModel)

public:
    explicit ToolModel(QObject *parent = nullptr);

    static constexpr auto AppFriendListName = FriendLists::AppListName;
    static constexpr auto LdapFriendListName = FriendLists::LdapListName;
    static constexpr int DirectorySearchSources = FriendLists::DirectorySearchSources;
    static constexpr int DirectorySearchMaxResults = FriendLists::DirectorySearchMaxResults;

    // Look-ups.
    static std::shared_ptr<parlovox::Address> interpretUrl(const QString &address);
    static std::shared_ptr<parlovox::Account> findAccount(const std::shared_ptr<const parlovox::Address> &address);
    static std::shared_ptr<parlovox::Account> findAccount(const QString &address);
    static bool isMe(const std::shared_ptr<const parlovox::Address> &address);
    static bool isMe(const QString &address);
    static bool isLocal(const QString &address);
    // Whether the device is this user's own in the conference.
    static bool isLocal(const std::shared_ptr<parlovox::Conference> &conference,
                        const std::shared_ptr<const parlovox::ParticipantDevice> &device);
    // Through the caches, then the core; an address found nowhere starts its one directory search and gives null.
    static std::shared_ptr<parlovox::Friend>
    findFriendByAddress(const std::shared_ptr<const parlovox::Address> &address);
    static std::shared_ptr<parlovox::Friend> findFriendByAddress(const QString &address);
    static QString getDisplayName(const std::shared_ptr<const parlovox::Address> &address);
    static QString getDisplayName(const QString &address);
    static std::shared_ptr<parlovox::Call> getCallByRemoteAddress(const QString &address);
    // {"id", "display_name"} of a sound card; a null card has an empty id and a generic name.
    static QVariantMap createAudioDeviceMap(const std::shared_ptr<const parlovox::AudioDevice> &device);
    // The first of the core's devices with the capability whose id is exactly this one; null when none.
    static std::shared_ptr<parlovox::AudioDevice> findAudioDevice(const QString &id,
                                                                  parlovox::AudioDevice::Capabilities capability);

    // Outgoing calls. Options: "localVideoEnabled" (false), "microEnabled" (true). The call goes through the account
    // of localAddress, or the default account when it is empty. Before that account is registered the request waits
    // for it (true, no error); a newer request replaces a waiting one, and one still waiting after
    // callWaitTimeout() is dropped with a popup. A failure the user must read is written to errorMessage.
    static bool createCall(const QString &sipAddress, const QVariantMap &options = {},
                           const QString &prepareTransfertAddress = {}, const QHash<QString, QString> &headers = {},
                           parlovox::MediaEncryption mediaEncryption = parlovox::MediaEncryption::None,
                           QString *errorMessage = nullptr, const QString &localAddress = {});
    static std::chrono::milliseconds callWaitTimeout();
    static void setCallWaitTimeout(std::chrono::milliseconds timeout);
    // Whether a call request is waiting for its account to register.
    static bool hasWaitingCall();
    // Group calls on the default account's conference server; a failure the user must read is written to
    // errorMessage.
    static std::shared_ptr<parlovox::Conference> createConference(const QString &subject,
                                                                  QString *errorMessage = nullptr);
    static bool createGroupCall(const QString &subject, const QStringList &participantAddresses, QString *errorMessage);

    // Chat rooms. A one-to-one room asks for end-to-end encryption when the account is in secure mode and the
    // address is of the default domain, or when end-to-end encrypted chat is available; otherwise it is basic.
    // Creations store what they asked for in CoreModel::mChatRoomInCreation.
    static std::shared_ptr<parlovox::ConferenceParams>
    getChatRoomParams(const std::shared_ptr<parlovox::Call> &call,
                      const std::shared_ptr<parlovox::Address> &remoteAddress);
    static bool isEndToEndEncryptedChatAvailable();
    static std::shared_ptr<parlovox::ChatRoom> createChat(const std::shared_ptr<parlovox::Address> &remoteAddress);
    static std::shared_ptr<parlovox::ChatRoom>
    createGroupChat(const QString &subject, const std::list<std::shared_ptr<parlovox::Address>> &participants);
    static std::shared_ptr<parlovox::ChatRoom> createCurrentCallChat(const std::shared_ptr<CallModel> &callModel);
    // Null when there is none; cleans remoteAddress itself.
    static std::shared_ptr<parlovox::ChatRoom>
    lookupChatForAddress(const std::shared_ptr<parlovox::Address> &remoteAddress);
    static std::shared_ptr<parlovox::ChatRoom> lookupCurrentCallChat(const std::shared_ptr<CallModel> &callModel);

    // Friend lists and configuration sections.
    static std::shared_ptr<parlovox::FriendList> getFriendList(const std::string &listName);
    static std::shared_ptr<parlovox::FriendList> getAppFriendList();
    static std::shared_ptr<parlovox::FriendList> getLdapFriendList();
    static bool friendIsInFriendList(const std::shared_ptr<parlovox::FriendList> &friendList,
                                     const std::shared_ptr<parlovox::Friend> &contact);
    static std::string configAccountSection(const std::shared_ptr<parlovox::Account> &account);

    // Message text: escaped, links and mentions of the given participants made clickable, the searched part in bold.
    static QString encodeTextToQmlRichFormat(const QString &text, const QString &textPartToBold,
                                             const QVariantMap &options,
                                             const std::list<std::shared_ptr<const parlovox::Address>> &participants);
    static QString boldTextPart(const QString &text, const QString &term);
    // The one line that stands for a message: its text, voice recording or invitation, else its file names.
    static QString getMessageFromContent(const std::list<std::shared_ptr<parlovox::Content>> &contents);

    // Downloaded codec libraries and the user agent.
    static QString codecLibrarySuffix();
    static void updateCodecs();
    static void loadDownloadedCodecs();
    static QString computeUserAgent(const std::shared_ptr<parlovox::Config> &config);
};
