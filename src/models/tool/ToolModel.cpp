#include "ToolModel.hpp"

#include "ContactLookupCache.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/RichTextEncoder.hpp"
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSysInfo>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

namespace {

std::shared_ptr<parlovox::Core> engine() {
    auto model = CoreModel::getInstance();
    return model ? model->getCore() : nullptr;
}

QString uriKey(const std::shared_ptr<const parlovox::Address> &address) {
    return Utils::toQString(address->asStringUriOnly());
}

} // namespace

ToolModel::ToolModel(QObject *parent) : QObject(parent) {}

std::shared_ptr<parlovox::Address> ToolModel::interpretUrl(const QString &address) {
    auto core = engine();
    if (!core)
        return nullptr;
    if (auto interpreted = core->interpretUrl(Utils::toStdString(address), false))
        return interpreted;
    // The core may refuse what it would take without the scheme; only a lower-case "sip:" is retried.
    QStringList parts = address.split(QLatin1Char(':'));
    if (!parts.isEmpty() && parts.first() == QLatin1String("sip")) {
        parts.removeFirst();
        return core->interpretUrl(Utils::toStdString(parts.join(QLatin1Char(':'))), false);
    }
    return nullptr;
}

std::shared_ptr<parlovox::Account> ToolModel::findAccount(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = engine();
    if (!core || !address)
        return nullptr;
    for (const auto &account : core->getAccountList()) {
        const auto params = account ? account->getParams() : nullptr;
        const auto identity = params ? params->getIdentityAddress() : nullptr;
        if (identity && identity->weakEqual(address))
            return account;
    }
    return nullptr;
}

std::shared_ptr<parlovox::Account> ToolModel::findAccount(const QString &address) {
    auto interpreted = interpretUrl(address);
    return interpreted ? findAccount(interpreted) : nullptr;
}

bool ToolModel::isMe(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = engine();
    if (!core)
        return false;
    if (auto account = core->getDefaultAccount()) {
        const auto contact = account->getContactAddress();
        return address && contact && contact->weakEqual(address);
    }
    return findAccount(address) != nullptr;
}

bool ToolModel::isMe(const QString &address) {
    auto core = engine();
    if (!core)
        return false;
    const auto interpreted = interpretUrl(address);
    if (auto account = core->getDefaultAccount()) {
        const auto contact = account->getContactAddress();
        return interpreted && contact && contact->weakEqual(interpreted);
    }
    if (!interpreted)
        return false;
    for (const auto &account : core->getAccountList()) {
        const auto contact = account ? account->getContactAddress() : nullptr;
        if (contact && contact->weakEqual(interpreted))
            return true;
    }
    return false;
}

bool ToolModel::isLocal(const QString &address) {
    auto core = engine();
    auto account = core ? core->getDefaultAccount() : nullptr;
    if (!account)
        return false;
    const auto interpreted = interpretUrl(address);
    const auto contact = account->getContactAddress();
    return interpreted && contact && contact->weakEqual(interpreted);
}

std::shared_ptr<parlovox::Friend>
ToolModel::findFriendByAddress(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = engine();
    if (!core || !address)
        return nullptr;
    auto &cache = ContactLookupCache::instance(core);
    const QString key = uriKey(address);
    if (auto known = cache.knownFriend(key))
        return known;
    if (auto found = cache.unknownFriend(key))
        return found;
    if (auto contact = core->findFriend(address)) {
        cache.appendKnownFriend(key, contact);
        return contact;
    }
    if (!cache.isOtherAddress(key)) {
        cache.appendOtherAddress(key);
        if (!core->getRemoteContactDirectories().empty()) {
            qDebug().noquote() << "Couldn't find friend" << key << "in core or in maps, use magic search";
            cache.searchDirectories(key, DirectorySearchSources, DirectorySearchMaxResults);
        }
    }
    return nullptr;
}

std::shared_ptr<parlovox::Friend> ToolModel::findFriendByAddress(const QString &address) {
    auto interpreted = interpretUrl(address);
    return interpreted ? findFriendByAddress(interpreted) : nullptr;
}

QString ToolModel::getDisplayName(const std::shared_ptr<const parlovox::Address> &address) {
    if (!address)
        return QString();
    if (auto contact = findFriendByAddress(address)) {
        const QString name = Utils::toQString(contact->getName());
        if (!name.isEmpty())
            return name;
    }
    QString name = Utils::toQString(address->getDisplayName());
    if (!name.isEmpty())
        return name;
    if (auto core = engine()) {
        for (const auto &account : core->getAccountList()) {
            const auto params = account ? account->getParams() : nullptr;
            const auto identity = params ? params->getIdentityAddress() : nullptr;
            if (identity && address->weakEqual(identity)) {
                name = Utils::toQString(identity->getDisplayName());
                break;
            }
        }
    }
    if (!name.isEmpty())
        return name;
    name = Utils::toQString(address->getUsername());
    return name.isEmpty() ? uriKey(address) : name;
}

QString ToolModel::getDisplayName(const QString &address) {
    Thread::mustBeInParlovoxThread(QStringLiteral("ToolModel : ") + QString::fromLatin1(Q_FUNC_INFO));
    const auto interpreted = interpretUrl(address);
    const QString name = interpreted ? getDisplayName(interpreted) : QString();
    if (name.isEmpty())
        return address;
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &word : words)
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

std::shared_ptr<parlovox::FriendList> ToolModel::getFriendList(const std::string &listName) {
    auto core = engine();
    if (!core)
        return nullptr;
    if (auto list = core->getFriendListByName(listName))
        return list;
    auto list = core->createFriendList();
    list->setDisplayName(listName);
    if (listName == LdapFriendListName)
        list->setType(parlovox::FriendList::Type::ApplicationCache);
    core->addFriendList(list);
    return list;
}

std::shared_ptr<parlovox::FriendList> ToolModel::getAppFriendList() {
    return getFriendList(AppFriendListName);
}

std::shared_ptr<parlovox::FriendList> ToolModel::getLdapFriendList() {
    return getFriendList(LdapFriendListName);
}

bool ToolModel::friendIsInFriendList(const std::shared_ptr<parlovox::FriendList> &friendList,
                                     const std::shared_ptr<parlovox::Friend> &contact) {
    if (!friendList)
        return false;
    for (const auto &member : friendList->getFriends())
        if (member == contact)
            return true;
    return false;
}

std::string ToolModel::configAccountSection(const std::shared_ptr<parlovox::Account> &account) {
    auto core = engine();
    if (core) {
        int index = 0;
        for (const auto &member : core->getAccountList()) {
            if (member == account)
                return "proxy_" + std::to_string(index);
            ++index;
        }
    }
    return "account";
}

QString ToolModel::encodeTextToQmlRichFormat(const QString &text, const QString &textPartToBold,
                                             const QVariantMap &options,
                                             const std::list<std::shared_ptr<const parlovox::Address>> &participants) {
    RichTextEncoder::MentionLookup lookup;
    if (!participants.empty()) {
        lookup = [&participants](const QString &username) -> std::optional<RichTextEncoder::Mention> {
            for (const auto &address : participants) {
                if (!address || Utils::toQString(address->getUsername()) != username)
                    continue;
                RichTextEncoder::Mention mention{Utils::toQString(address->asStringUriOnly()), std::nullopt};
                if (auto contact = findFriendByAddress(address)) {
                    // The contact's own name stands in when its address carries no display name.
                    const auto contactAddress = contact->getAddress();
                    QString name = contactAddress ? Utils::toQString(contactAddress->getDisplayName()) : QString();
                    if (name.isEmpty())
                        name = Utils::toQString(contact->getName());
                    if (!name.isEmpty())
                        mention.contactName = name;
                }
                return mention;
            }
            return std::nullopt;
        };
    }
    return RichTextEncoder::encode(text, textPartToBold, options, lookup);
}

QString ToolModel::boldTextPart(const QString &text, const QString &term) {
    return RichTextEncoder::boldPart(text, term);
}

QString ToolModel::codecLibrarySuffix() {
    static const QString suffix = QStringLiteral(".%1").arg(QStringLiteral("so"));
    return suffix;
}

void ToolModel::updateCodecs() {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String(gClassName), QString::fromLatin1(Q_FUNC_INFO)));
    QDirIterator entries(Paths::getCodecsDirPath());
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.suffix() != QLatin1String("in") || !entry.completeBaseName().endsWith(codecLibrarySuffix()))
            continue;
        const QString target = entry.path() + QDir::separator() + entry.completeBaseName();
        QFile::remove(target);
        QFile::rename(entry.filePath(), target);
    }
}

void ToolModel::loadDownloadedCodecs() {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String(gClassName), QString::fromLatin1(Q_FUNC_INFO)));
    const QString folder = Paths::getCodecsDirPath();
    qInfo().noquote() << QStringLiteral("[ToolModel] Loading downloaded codecs in folder %1…").arg(folder);
    QDirIterator entries(folder);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString name = entry.fileName();
        if (!QLibrary::isLibrary(name)) {
            qInfo().noquote() << QStringLiteral("[ToolModel] Found codec file `%1` that is not a library").arg(name);
            continue;
        }
        qInfo().noquote() << QStringLiteral("Loading `%1` symbols…").arg(name);
        // Not unloaded when the object goes: the library stays in the process for the engine to find.
        QLibrary library(entry.filePath());
        if (library.load())
            qInfo().noquote() << QStringLiteral("[ToolModel] Loaded `%1` symbols…").arg(name);
        else
            qWarning().noquote() << QStringLiteral("[ToolModel] Failed to load `%1` symbols.").arg(name)
                                 << library.errorString();
    }
    qInfo().noquote() << QStringLiteral("Finished loading downloaded codecs.");
}

QString ToolModel::computeUserAgent(const std::shared_ptr<parlovox::Config> &config) {
    const QString deviceName =
        config
            ? Utils::toQString(config->getString("ui", "device_name", Utils::toStdString(QSysInfo::machineHostName())))
            : QSysInfo::machineHostName();
    QString escapedDevice = deviceName;
    escapedDevice.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String("("), QLatin1String("\\("))
        .replace(QLatin1String(")"), QLatin1String("\\)"));
    // All four at once, so that a "%3" in the device name stays text.
    return QStringLiteral("%1 (%2) %3 Qt/%4 ParlovoxSDK")
        .arg(Utils::getApplicationProduct(), escapedDevice, Utils::getOsDescription(), QString::fromLatin1(qVersion()))
        .remove(QLatin1Char('\''));
}
