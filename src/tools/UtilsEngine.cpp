/*
 * Places calls, shows popups, plays DTMF tones, fetches codec updates and answers the interface's
 * questions about addresses, contacts and accounts. An answer that needs the engine comes as a
 * VariantObject: the method returns it at once with a starting value, requestValue() sends the
 * computation to the SDK thread, and setValue() delivers the result later. The methods that build
 * such look-ups must be called in the main thread, whereas checkDownloadedCodecsUpdates() belongs
 * to the SDK thread. createCall() and showInformationPopup() change thread by themselves, with
 * lambdas that carry copies of their arguments. The remaining helpers only transform the text and
 * lists they are given.
 */
#include "Utils.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "VariantObject.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>

namespace {

// Used for the log only. The index is the integer that createCall() casts to
// parlovox::MediaEncryption, so the order of the table has to follow that enum. A value outside
// the table is printed as a number: 2 gives "Zrtp", 7 gives "7".
QString encryptionName(int encryption) {
    static const char *const Names[] = {"None", "Srtp", "Zrtp", "Dtls"};
    return encryption >= 0 && encryption < 4 ? QString::fromLatin1(Names[encryption]) : QString::number(encryption);
}

bool engineIsOn(const std::shared_ptr<parlovox::Core> &core) {
    return core && core->getGlobalState() == parlovox::GlobalState::On;
}

// Null while there is no CoreModel or it has no core yet, so callers test the result before using
// it.
std::shared_ptr<parlovox::Core> engine() {
    auto model = CoreModel::getInstance();
    return model ? model->getCore() : nullptr;
}

// A look-up whose value compute() gives in the SDK thread, each time the value is asked for.
template <typename Compute> VariantObject *makeLookup(const QString &name, const QVariant &initial, Compute compute) {
    auto lookup = new VariantObject(name, initial);
    // Weak, because the handler is registered through this same connection: a strong pointer
    // inside it could keep the connection alive by itself.
    const QWeakPointer<VariantObject::Connection> weakConnection = lookup->mConnection;
    SafeObject *model = lookup->mModelObject.get();
    // compute() runs later and in another thread than the caller's, so whatever it captures must
    // be held by value.
    lookup->mConnection->makeConnectToModel(&SafeObject::requestValue, [weakConnection, model, compute]() {
        if (auto connection = weakConnection.toStrongRef())
            connection->invokeToModel([model, compute]() {
                // The request may have waited in the queue, so the model is tested when its turn
                // comes; a deleted one costs no computation and emits nothing.
                if (!model->isDeleted())
                    emit model->setValue(compute());
            });
    });
    return lookup;
}

// Asks again when a contact of this address is created, removed or changed.
void refreshOnContactChanges(VariantObject *lookup, const QString &address) {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // Runs for every contact event, hence the filter: a contact without an address, or a looked-up
    // address that cannot be interpreted, causes no new request. The address is interpreted again
    // at each event instead of once, so the result follows the engine's present state.
    auto onContact = [address, requester = lookup->makeRequester()](const std::shared_ptr<parlovox::Friend> &contact) {
        const auto contactAddress = contact ? contact->getAddress() : nullptr;
        const auto looked = contactAddress ? ToolModel::interpretUrl(address) : nullptr;
        if (looked && contactAddress->weakEqual(looked))
            requester();
    };
    lookup->makeUpdate(coreModel.get(), &CoreModel::friendCreated, onContact);
    lookup->makeUpdate(coreModel.get(), &CoreModel::friendRemoved, onContact);
    lookup->makeUpdate(coreModel.get(), &CoreModel::friendUpdated, onContact);
}

} // namespace

// Returns before the call exists. The outcome is not reported to the caller: a failure reaches the
// user as a popup, and without a CoreModel nothing happens beyond the log line.
void Utils::createCall(const QString &sipAddress, const QVariantMap &options, int mediaEncryption,
                       const QString &prepareTransfertAddress, const QVariantMap &headers,
                       const QString &localAddress) {
    qInfo().noquote() << QStringLiteral("[Utils] create call with uri :") << sipAddress
                      << encryptionName(mediaEncryption);
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // The headers are flattened to plain text here, so the lambda takes a simple copy into the
    // engine's thread.
    QHash<QString, QString> headerTexts;
    for (auto header = headers.cbegin(); header != headers.cend(); ++header)
        headerTexts.insert(header.key(), header.value().toString());
    QMetaObject::invokeMethod(
        coreModel.get(), [sipAddress, options, mediaEncryption, prepareTransfertAddress, headerTexts, localAddress]() {
            auto encryption = static_cast<parlovox::MediaEncryption>(mediaEncryption);
            // No choice: the encryption configured for new calls, which the settings write into the engine.
            if (encryption == parlovox::MediaEncryption::None)
                if (auto core = engine())
                    encryption = core->getMediaEncryption();
            QString message;
            if (ToolModel::createCall(sipAddress, options, prepareTransfertAddress, headerTexts, encryption, &message,
                                      localAddress))
                return;
            // A failure may come without an explanation; the general text keeps the popup from
            // being empty.
            if (message.isEmpty())
                message = tr("information_popup_call_not_created_message");
            // This runs in the CoreModel's thread; showInformationPopup() moves to the GUI thread
            // on its own.
            showInformationPopup(tr("information_popup_error_title"), message, false);
        });
}

QString Utils::makeTimestampedFileName(const QString &first, const QString &second) {
    return makeTimestampedFileName(first, second, QDateTime::currentDateTime());
}

// Taking the time as an argument makes the result depend on the arguments alone. With "a_b" and
// "c:d-e" the name ends in "_ab_cde": unwanted characters are dropped, not replaced, so different
// inputs can give the same name.
QString Utils::makeTimestampedFileName(const QString &first, const QString &second, const QDateTime &when) {
    // Underscore and hyphen go too, so that the two separators are the only underscores after the date.
    static const QRegularExpression Unwanted(QStringLiteral("[<>:\"/\\\\|?*+_-]+"));
    return QStringLiteral("%1_%2_%3")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")))
        .arg(QString(first).remove(Unwanted))
        .arg(QString(second).remove(Unwanted));
}

// May be called from any thread. Without a window the popup goes to the main window, looked up
// when the popup is shown and not when it is requested.
void Utils::showInformationPopup(const QString &title, const QString &description, bool isSuccess,
                                 QQuickWindow *window) {
    auto app = App::getInstance();
    if (!app)
        return;
    // The window pointers belong to the GUI thread: they are read there only.
    auto show = [title, description, isSuccess, given = window != nullptr, target = QPointer<QQuickWindow>(window)]() {
        // "No window given" and "given window destroyed since" both leave a null target, so the
        // flag tells them apart. In the second case the popup is dropped instead of appearing on
        // the main window.
        QQuickWindow *shown =
            given ? target.data() : (App::getInstance() ? App::getInstance()->getMainWindow() : nullptr);
        if (!shown)
            return;
        // The method is found by name at run time, so renaming it in the window's QML breaks this
        // without a compile error. QML functions with untyped parameters take QVariant, hence the
        // argument types.
        QMetaObject::invokeMethod(shown, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
                                  Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
    };
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show);
}

VariantObject *Utils::findAvatarByAddress(const QString &address) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    auto lookup = makeLookup(QStringLiteral("findAvatarByAddress"), QString(), [address]() -> QVariant {
        auto core = engine();
        // An engine that is not on gives an invalid value, while a running engine that finds no
        // contact or no photo gives a string.
        if (!engineIsOn(core) || !ToolModel::getAppFriendList())
            return {};
        QString avatar;
        if (auto interpreted = ToolModel::interpretUrl(address))
            if (auto contact = core->findFriend(interpreted))
                avatar = Utils::toQString(contact->getPhoto());
        return avatar;
    });
    // Registered before the first request, so that a contact changing while that request is under
    // way still triggers another one.
    refreshOnContactChanges(lookup, address);
    lookup->requestValue();
    return lookup;
}

// Returns null for the bare text "sip", the one input that leaves no part, so callers must allow
// for it. An empty address still gives a look-up, since splitting it yields one empty part.
VariantObject *Utils::getDisplayName(const QString &address) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    QStringList parts = address.split(QLatin1Char(':'));
    if (parts.first() == QLatin1String("sip"))
        parts.removeFirst();
    if (parts.isEmpty())
        return nullptr;
    // The user part shows until the engine has the name.
    const QString initial = parts.first().split(QLatin1Char('@')).first();
    auto lookup = makeLookup(QStringLiteral("getDisplayName"), initial,
                             [address]() -> QVariant { return ToolModel::getDisplayName(address); });
    lookup->requestValue();
    return lookup;
}

VariantObject *Utils::interpretUrl(const QString &uri) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    auto lookup = makeLookup(QStringLiteral("interpretUrl"), uri, [uri]() -> QVariant {
        auto interpreted = ToolModel::interpretUrl(uri);
        // Text the engine cannot interpret comes back unchanged, so the look-up never turns empty
        // because of a failure.
        return interpreted ? Utils::toQString(interpreted->asStringUriOnly()) : uri;
    });
    // A full address needs no engine: at most its scheme is missing.
    if (uri.contains(QLatin1Char('@'))) {
        // "bob@host" becomes "sip:bob@host" at once, without a round trip; a plain "bob" takes the
        // other branch and waits for the engine.
        if (!uri.startsWith(QLatin1String("sip:")))
            lookup->setDefaultValue(QStringLiteral("sip:") + uri);
    } else {
        lookup->requestValue();
    }
    return lookup;
}

// The value is false until the engine answers, so "not yet known" and "not me" look the same to a
// reader.
VariantObject *Utils::isMe(const QString &address) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    auto lookup =
        makeLookup(QStringLiteral("isMe"), false, [address]() -> QVariant { return ToolModel::isMe(address); });
    lookup->requestValue();
    return lookup;
}

VariantObject *Utils::isLocal(const QString &address) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    auto lookup =
        makeLookup(QStringLiteral("isLocal"), false, [address]() -> QVariant { return ToolModel::isLocal(address); });
    lookup->requestValue();
    return lookup;
}

VariantObject *Utils::haveAccount() {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    // Three states: invalid while the answer is unknown or there is no engine, then true or false.
    // An interface that reads invalid as "no account" would react too early.
    auto lookup = makeLookup(QStringLiteral("haveAccount"), QVariant(), []() -> QVariant {
        auto core = engine();
        return core ? !core->getAccountList().empty() : QVariant();
    });
    if (auto coreModel = CoreModel::getInstance()) {
        // Either signal can turn the answer around, so the look-up is tied to both.
        lookup->makeUpdate(coreModel.get(), &CoreModel::accountAdded);
        lookup->makeUpdate(coreModel.get(), &CoreModel::accountRemoved);
    }
    lookup->requestValue();
    return lookup;
}

VariantObject *Utils::findLocalAccountByAddress(const QString &address) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    // Answered whatever the engine's state: the accounts exist before the core is on.
    auto lookup = makeLookup(QStringLiteral("findLocalAccountByAddress"), QVariant(), [address]() -> QVariant {
        auto account = ToolModel::findAccount(address);
        if (!account)
            return {};
        // Each answer builds a new AccountGui. The QVariant carries only the pointer, so
        // destroying the variant does not destroy the object.
        return QVariant::fromValue(new AccountGui(AccountCore::create(account)));
    });
    lookup->requestValue();
    return lookup;
}

VariantObject *Utils::encodeTextToQmlRichFormat(const QString &text, const QString &textPartToBold,
                                                const QVariantMap &options) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(Q_FUNC_INFO)));
    auto lookup =
        makeLookup(QStringLiteral("encodeTextToQmlRichFormat"), QVariant(), [text, textPartToBold, options]() {
            // The explicit QVariant sets the lambda's return type, which has to suit setValue().
            return QVariant(ToolModel::encodeTextToQmlRichFormat(text, textPartToBold, options, {}));
        });
    lookup->requestValue();
    return lookup;
}

QString Utils::getUsername(const QString &address) {
    QString username = address;
    if (username.startsWith(QLatin1String("sip:")))
        username.remove(QStringLiteral("sip:"));
    // The last "@" separates the host, so "a@b@host" gives "a@b". Text without "@" is returned
    // whole, apart from its scheme.
    const qsizetype at = username.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? username : username.left(at);
}

bool Utils::isUsername(const QString &txt) {
    // The opening "<" is accepted only together with a scheme, so "bob.1" and "<sip:bob>" match
    // while "<bob>" does not. "@" is not in the set, so "bob@host" fails, as does empty text.
    static const QRegularExpression Username(QStringLiteral("^(<?sips?:)?[a-zA-Z0-9+_.\\-]+>?$"));
    return Username.match(txt).hasMatch();
}

QString Utils::getAddressToDisplay(const QVariantList &addressList, const QString &filter,
                                   const QString &defaultAddress) {
    if (filter.isEmpty())
        return defaultAddress;
    // The first match in list order wins, and the comparison is case-sensitive. An entry without
    // an "address" key reads as empty text and cannot match, because the filter is not empty here.
    for (const auto &entry : addressList) {
        const QString address = entry.toMap().value(QStringLiteral("address")).toString();
        if (address.contains(filter))
            return address;
    }
    return defaultAddress;
}

// The "address" key is the one getAddressToDisplay() reads from its list entries; the two must
// stay the same.
QVariantMap Utils::createFriendAddressVariant(const QString &label, const QString &address) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("address"), address}};
}

QVariantMap Utils::createFriendDeviceVariant(const QString &name, const QString &address,
                                             ParlovoxEnums::SecurityLevel level) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("address"), address},
            {QStringLiteral("securityLevel"), QVariant::fromValue(level)}};
}

QVariantMap Utils::createDialPlanVariant(const QString &flag, const QString &text) {
    return {{QStringLiteral("flag"), flag}, {QStringLiteral("text"), text}};
}

// Only the first character is played: "12" sounds as "1". Called outside the engine's thread, this
// returns once the tone has been requested or the time limit has passed.
void Utils::playDtmf(const QString &dtmf) {
    const auto coreModel = CoreModel::getInstance();
    if (dtmf.isEmpty() || !coreModel)
        return;
    const char key = dtmf.at(0).toLatin1();
    const auto tone = [key]() {
        if (const auto model = CoreModel::getInstance())
            if (const auto core = model->getCore())
                core->playDtmf(key, 200);
    };
    // In the engine's own thread there is nobody to wait for, so the tone is requested directly.
    if (coreModel->thread() == QThread::currentThread()) {
        tone();
        return;
    }
    // Shared with the queued lambda because the wait below can give up first. A local flag
    // captured by reference would then be written after this method had returned.
    auto done = std::make_shared<std::atomic_bool>(false);
    QMetaObject::invokeMethod(coreModel.get(), [tone, done]() {
        tone();
        done->store(true);
    });
    // The engine thread answers at once; the bound only keeps a stopped engine from freezing the interface.
    const QDeadlineTimer deadline(2000);
    // Pending events are handled during the wait, so other handlers of the calling thread can run
    // before this method returns. Each pass is limited to 10 ms, after which the flag and the
    // deadline are tested again.
    while (!done->load() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Gives one entry, or none when the build sets no download URL. Each call creates new objects, so
// connections made on an earlier result do not apply to a later one.
QList<QSharedPointer<DownloadablePayloadTypeCore>> Utils::getDownloadableVideoPayloadTypes() {
    QList<QSharedPointer<DownloadablePayloadTypeCore>> entries;
    const QString url = QStringLiteral(QUILBEX7_H264_CODEC_URL);
    if (url.isEmpty())
        return entries;
    entries << DownloadablePayloadTypeCore::create(
        PayloadTypeCore::Video, QStringLiteral("H264"), QStringLiteral("H.264 over FFmpeg's libavcodec"), url,
        QStringLiteral(QUILBEX7_H264_CODEC_INSTALL_NAME), QStringLiteral(QUILBEX7_H264_CODEC_SHA256));
    return entries;
}

void Utils::checkDownloadedCodecsUpdates() {
    Thread::mustBeInParlovoxThread(QStringLiteral("[Utils]: checkDownloadedCodecsUpdates"));
    for (const auto &codec : getDownloadableVideoPayloadTypes()) {
        if (!codec->shouldDownloadUpdate())
            continue;
        // The decision is made in the SDK thread, the download starts in the application's thread.
        // The captured shared pointer keeps the codec alive after the loop has let go of it.
        QMetaObject::invokeMethod(App::getInstance(), [codec]() {
            // The connections hold the codec until its attempt has ended, whichever way.
            auto attempt = new QObject(App::getInstance());
            // The codec is captured although the body does not use it: this copy is what holds it.
            // Deleting the attempt removes its connections, and the copies go with them.
            const auto ended = [attempt, codec]() { attempt->deleteLater(); };
            QObject::connect(codec.get(), &DownloadablePayloadTypeCore::loaded, attempt, ended);
            QObject::connect(codec.get(), &DownloadablePayloadTypeCore::downloadError, attempt, ended);
            QObject::connect(codec.get(), &DownloadablePayloadTypeCore::extractError, attempt, ended);
            // Started after the connections are made, so an ending signalled during this very call
            // still releases the attempt.
            codec->downloadAndExtract(true);
        });
    }
}
