#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <list>
#include <memory>
#include <string>

namespace parlovox {
class Account;
class Address;
class Config;
class Friend;
class FriendList;
} // namespace parlovox

// The SDK-thread functions every model shares: typed text to addresses, the account, contact or name of an
// address, the application's friend lists, message rich text, downloaded codec libraries and the user agent.
// Static only, and called in the SDK thread only.
class ToolModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ToolModel)

public:
    explicit ToolModel(QObject *parent = nullptr);

    static constexpr auto AppFriendListName = "app_friends";
    static constexpr auto LdapFriendListName = "ldap_friends";
    // LDAP servers and remote CardDAV address books.
    static constexpr int DirectorySearchSources = 132;
    static constexpr int DirectorySearchMaxResults = 50;

    // Look-ups.
    static std::shared_ptr<parlovox::Address> interpretUrl(const QString &address);
    static std::shared_ptr<parlovox::Account> findAccount(const std::shared_ptr<const parlovox::Address> &address);
    static std::shared_ptr<parlovox::Account> findAccount(const QString &address);
    static bool isMe(const std::shared_ptr<const parlovox::Address> &address);
    static bool isMe(const QString &address);
    static bool isLocal(const QString &address);
    // Through the caches, then the core; an address found nowhere starts its one directory search and gives null.
    static std::shared_ptr<parlovox::Friend>
    findFriendByAddress(const std::shared_ptr<const parlovox::Address> &address);
    static std::shared_ptr<parlovox::Friend> findFriendByAddress(const QString &address);
    static QString getDisplayName(const std::shared_ptr<const parlovox::Address> &address);
    static QString getDisplayName(const QString &address);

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

    // Downloaded codec libraries and the user agent.
    static QString codecLibrarySuffix();
    static void updateCodecs();
    static void loadDownloadedCodecs();
    static QString computeUserAgent(const std::shared_ptr<parlovox::Config> &config);
};
