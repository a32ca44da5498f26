#include "ToolModel.hpp"

#include "ContactLookupCache.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/RichTextEncoder.hpp"
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

#include <utility>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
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

struct CallRequest {
    QString sipAddress;
    QVariantMap options;
    QString prepareTransfertAddress;
    QHash<QString, QString> headers;
    parlovox::MediaEncryption mediaEncryption = parlovox::MediaEncryption::None;
    QString localAddress;
};

std::chrono::milliseconds gCallWaitTimeout = std::chrono::seconds(30);

// The account a request is placed through: the one of its local address, else the default one.
std::shared_ptr<parlovox::Account> requestAccount(const std::shared_ptr<parlovox::Core> &core,
                                                  const CallRequest &request) {
    if (!request.localAddress.isEmpty())
        return ToolModel::findAccount(request.localAddress);
    return core->getDefaultAccount();
}

bool isRegistered(const std::shared_ptr<parlovox::Account> &account) {
    return account && account->getState() == parlovox::RegistrationState::Ok;
}

bool placeCall(const CallRequest &request, QString *errorMessage);

class WaitingCall;
// Touched in the SDK thread only.
QPointer<WaitingCall> gWaitingCall;

// The one request waiting for its account to register. A child of the engine host, so it never outlives it.
class WaitingCall : public QObject {
public:
    WaitingCall(CallRequest request, CoreModel *host) : QObject(host), mRequest(std::move(request)) {
        mDeadline.setSingleShot(true);
        mDeadline.callOnTimeout(this, [this]() { drop(); });
        mDeadline.start(gCallWaitTimeout);
        // Every change of any account may be the one we wait for.
        mRegistration = connect(host, &CoreModel::accountRegistrationStateChanged, this, [this]() { retry(); });
    }

private:
    void retry() {
        auto core = engine();
        if (!core || !isRegistered(requestAccount(core, mRequest)))
            return;
        const CallRequest request = mRequest;
        finish();
        qInfo().noquote()
            << QStringLiteral("[ToolModel] Account registered, placing the call to %1").arg(request.sipAddress);
        placeCall(request, nullptr);
    }

    void drop() {
        qWarning().noquote() << QStringLiteral("[ToolModel] No registered account after %1 ms, the call to %2 is "
                                               "dropped")
                                    .arg(gCallWaitTimeout.count())
                                    .arg(mRequest.sipAddress);
        Utils::showInformationPopup(Utils::tr("information_popup_error_title"),
                                    Utils::tr("information_popup_call_not_created_message"), false);
        finish();
    }

    // Deferred: retry() runs inside the signal that the connection belongs to.
    void finish() {
        disconnect(mRegistration);
        mDeadline.stop();
        if (gWaitingCall == this)
            gWaitingCall.clear();
        deleteLater();
    }

    CallRequest mRequest;
    QTimer mDeadline{this};
    QMetaObject::Connection mRegistration;
};

void cancelWaitingCall() {
    if (auto waiting = gWaitingCall.data()) {
        qInfo().noquote() << QStringLiteral("[ToolModel] A newer call replaces the one waiting for registration");
        gWaitingCall.clear();
        delete waiting;
    }
}

bool placeCall(const CallRequest &request, QString *errorMessage) {
    auto core = engine();
    if (!core)
        return false;
    auto account = requestAccount(core, request);
    if (!request.localAddress.isEmpty() && !account) {
        qWarning().noquote()
            << QStringLiteral("[ToolModel] No local account for %1, the call is not placed").arg(request.localAddress);
        return false;
    }
    if (!isRegistered(account)) {
        gWaitingCall = new WaitingCall(request, CoreModel::getInstance().get());
        return true;
    }
    const bool localVideo = request.options.value(QStringLiteral("localVideoEnabled"), false).toBool();
    auto address = ToolModel::interpretUrl(request.sipAddress);
    if (!address) {
        qCritical().noquote() << QStringLiteral("[%1] The calling address is not an interpretable SIP address: %2")
                                     .arg(QLatin1String(ToolModel::gClassName), request.sipAddress);
        if (errorMessage)
            *errorMessage = ToolModel::tr("call_error_uninterpretable_sip_address").arg(request.sipAddress);
        return false;
    }
    // Meetings (always ZRTP) wait for the conference family.
    // Do-not-disturb silences the call tones; a call the user places wants to hear its own.
    if (auto settings = SettingsModel::getInstance(); settings && SettingsModel::dndEnabled(core->getConfig()))
        settings->setCallToneIndicationsEnabled(true);
    auto params = core->createCallParams(nullptr);
    params->enableVideo(localVideo);
    params->enableCamera(localVideo);
    params->setVideoDirection(localVideo ? parlovox::MediaDirection::SendRecv : parlovox::MediaDirection::RecvOnly);
    params->enableMic(request.options.value(QStringLiteral("microEnabled"), true).toBool());
    params->setMediaEncryption(request.mediaEncryption);
    if (params->getRecordFile().empty()) {
        const QString name = Utils::makeTimestampedFileName(QString::fromStdString(address->getUsername()), QString());
        params->setRecordFile(Utils::toStdString(Paths::getCapturesDirPath() + name + QStringLiteral(".mkv")));
    }
    for (auto header = request.headers.cbegin(); header != request.headers.cend(); ++header)
        if (params->addCustomHeader(Utils::toStdString(header.key()), Utils::toStdString(header.value())) != 0)
            qWarning().noquote() << QStringLiteral("[ToolModel] Header `%1` refused").arg(header.key());
    params->setAccount(account);
    return core->inviteAddressWithParams(address, params) != nullptr;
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

std::shared_ptr<parlovox::Call> ToolModel::getCallByRemoteAddress(const QString &address) {
    auto core = engine();
    auto interpreted = core ? interpretUrl(address) : nullptr;
    return interpreted ? core->getCallByRemoteAddress2(interpreted) : nullptr;
}

QVariantMap ToolModel::createAudioDeviceMap(const std::shared_ptr<const parlovox::AudioDevice> &device) {
    if (!device)
        return {{QStringLiteral("id"), QString()}, {QStringLiteral("display_name"), tr("unknown_audio_device_name")}};
    return {{QStringLiteral("id"), Utils::toQString(device->getId())},
            {QStringLiteral("display_name"), Utils::toQString(device->getDriverName()) + QStringLiteral(": ") +
                                                 Utils::toQString(device->getDeviceName())}};
}

std::shared_ptr<parlovox::AudioDevice> ToolModel::findAudioDevice(const QString &id,
                                                                  parlovox::AudioDevice::Capabilities capability) {
    auto core = engine();
    if (!core)
        return nullptr;
    const std::string wanted = Utils::toStdString(id);
    for (const auto &device : core->getExtendedAudioDevices())
        if (device && device->hasCapability(capability) && device->getId() == wanted)
            return device;
    return nullptr;
}

bool ToolModel::createCall(const QString &sipAddress, const QVariantMap &options,
                           const QString &prepareTransfertAddress, const QHash<QString, QString> &headers,
                           parlovox::MediaEncryption mediaEncryption, QString *errorMessage,
                           const QString &localAddress) {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String(gClassName), QString::fromLatin1(Q_FUNC_INFO)));
    if (!engine())
        return false;
    cancelWaitingCall();
    return placeCall({sipAddress, options, prepareTransfertAddress, headers, mediaEncryption, localAddress},
                     errorMessage);
}

std::chrono::milliseconds ToolModel::callWaitTimeout() {
    return gCallWaitTimeout;
}

void ToolModel::setCallWaitTimeout(std::chrono::milliseconds timeout) {
    gCallWaitTimeout = timeout;
}

bool ToolModel::hasWaitingCall() {
    return !gWaitingCall.isNull();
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
    if (auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr)
        core->reloadNfPlugins("");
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
