/*
 * Places outgoing calls, or holds one back until its account is registered. A request is packed
 * into a value and sent through one function, which either invites the address at once or parks
 * the request in a waiting object. That object tries again on each registration change and gives
 * up at its deadline. At most one request waits, tracked by a global pointer that has no lock, so
 * everything here must stay in the SDK thread. A new request first cancels the waiting one.
 */
#include "CallPlacer.hpp"

#include "Files.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/account/AccountFinder.hpp"
#include "models/address/AddressInterpreter.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <utility>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/core.hh>

namespace {
// Holds copies, so a parked request does not depend on the arguments of the createCall() that made
// it. createCall() fills it by position, so the order of the fields matters.
struct CallRequest {
    QString sipAddress;
    QVariantMap options;
    QString prepareTransfertAddress;
    QHash<QString, QString> headers;
    parlovox::MediaEncryption mediaEncryption = parlovox::MediaEncryption::None;
    QString localAddress;
};

// Read when a request starts to wait: a later change does not move a deadline that is already
// running.
std::chrono::milliseconds gCallWaitTimeout = std::chrono::seconds(30);

// The account a request is placed through: the one of its local address, else the default one.
std::shared_ptr<parlovox::Account> requestAccount(const std::shared_ptr<parlovox::Core> &core,
                                                  const CallRequest &request) {
    // An unknown local address gives null and does not fall back to the default account, so the
    // call never leaves under another identity than the one asked for.
    if (!request.localAddress.isEmpty())
        return AccountFinder::findAccount(request.localAddress);
    return core->getDefaultAccount();
}

// A null account counts as not registered, so a request without a default account waits for one.
bool isRegistered(const std::shared_ptr<parlovox::Account> &account) {
    return account && account->getState() == parlovox::RegistrationState::Ok;
}

// Declared early because the two depend on each other: placeCall() creates a WaitingCall, whose
// retry() calls placeCall().
bool placeCall(const CallRequest &request, QString *errorMessage);

// The QPointer below turns null by itself when the object is deleted, also when its host deletes
// it as a child.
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
        auto core = CoreModel::getInstanceCore();
        if (!core || !isRegistered(requestAccount(core, mRequest)))
            return;
        // The request is copied and the wait ended before the call is placed. Further registration
        // signals raised while placing it then find no connection and cannot place it twice.
        const CallRequest request = mRequest;
        finish();
        qInfo().noquote()
            << QStringLiteral("[ToolModel] Account registered, placing the call to %1").arg(request.sipAddress);
        // The createCall() that took this request returned long ago, so there is nobody to hand an
        // error text to and a failure shows in the log alone.
        placeCall(request, nullptr);
    }

    void drop() {
        qWarning().noquote() << QStringLiteral("[ToolModel] No registered account after %1 ms, the call to %2 is "
                                               "dropped")
                                    .arg(gCallWaitTimeout.count())
                                    .arg(mRequest.sipAddress);
        const QString sipAddress = mRequest.sipAddress;
        // Ends the wait before the signal goes out. A receiver that places a new call at once
        // would otherwise have cancelWaitingCall() delete this object while drop() is still
        // running.
        finish();
        if (auto host = CoreModel::getInstance())
            emit host->callRequestDropped(sipAddress);
    }

    // Deferred: retry() runs inside the signal that the connection belongs to.
    void finish() {
        disconnect(mRegistration);
        // The object lives on until the event loop deletes it, so the deadline is stopped to keep
        // drop() from running after a retry.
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
        // Deleted at once, unlike in finish(). This works because retry() and drop() clear the
        // global pointer before they run code that could lead here.
        delete waiting;
    }
}

bool placeCall(const CallRequest &request, QString *errorMessage) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return false;
    auto account = requestAccount(core, request);
    // A named local address without an account fails now, as waiting would not help. A missing
    // default account goes on to the wait below.
    if (!request.localAddress.isEmpty() && !account) {
        qWarning().noquote()
            << QStringLiteral("[ToolModel] No local account for %1, the call is not placed").arg(request.localAddress);
        return false;
    }
    if (!isRegistered(account)) {
        gWaitingCall = new WaitingCall(request, CoreModel::getInstance().get());
        // True means accepted, not placed: no call exists yet, and the address has not been
        // interpreted.
        return true;
    }
    const bool localVideo = request.options.value(QStringLiteral("localVideoEnabled"), false).toBool();
    auto address = AddressInterpreter::interpret(request.sipAddress);
    if (!address) {
        qCritical().noquote() << QStringLiteral("[%1] The calling address is not an interpretable SIP address: %2")
                                     .arg(QLatin1String("ToolModel"), request.sipAddress);
        // The pointer is null when retry() places the call.
        if (errorMessage)
            *errorMessage = QCoreApplication::translate("ToolModel", "call_error_uninterpretable_sip_address")
                                .arg(request.sipAddress);
        return false;
    }
    // A known meeting is always called with ZRTP, whatever encryption was asked.
    const bool meeting = core->findConferenceInformationFromUri(address) != nullptr;
    // Do-not-disturb silences the call tones; a call the user places wants to hear its own.
    if (auto settings = SettingsModel::getInstance(); settings && SettingsModel::dndEnabled(core->getConfig()))
        settings->setCallToneIndicationsEnabled(true);
    auto params = core->createCallParams(nullptr);
    // With localVideoEnabled false, video and camera are off and the direction is receive only.
    // With true, both are on and video goes both ways.
    params->enableVideo(localVideo);
    params->enableCamera(localVideo);
    params->setVideoDirection(localVideo ? parlovox::MediaDirection::SendRecv : parlovox::MediaDirection::RecvOnly);
    params->enableMic(request.options.value(QStringLiteral("microEnabled"), true).toBool());
    params->setMediaEncryption(meeting ? parlovox::MediaEncryption::ZRTP : request.mediaEncryption);
    // The path is fixed before the invitation, so it is known when a recording starts. A path
    // already in the parameters is kept.
    if (params->getRecordFile().empty()) {
        const QString name = Files::timestampedFileName(QString::fromStdString(address->getUsername()), QString(),
                                                        QDateTime::currentDateTime());
        params->setRecordFile(TextBridge::toStdString(Paths::getCapturesDirPath() + name + QStringLiteral(".mkv")));
    }
    // A refused header is logged and skipped, and the call still goes out.
    for (auto header = request.headers.cbegin(); header != request.headers.cend(); ++header)
        if (params->addCustomHeader(TextBridge::toStdString(header.key()), TextBridge::toStdString(header.value())) !=
            0)
            qWarning().noquote() << QStringLiteral("[ToolModel] Header `%1` refused").arg(header.key());
    // Set explicitly, so the call uses the very account whose registration was checked above.
    params->setAccount(account);
    return core->inviteAddressWithParams(address, params) != nullptr;
}

} // namespace

namespace CallPlacer {

bool createCall(const QString &sipAddress, const QVariantMap &options, const QString &prepareTransfertAddress,
                const QHash<QString, QString> &headers, parlovox::MediaEncryption mediaEncryption,
                QString *errorMessage, const QString &localAddress) {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String("ToolModel"), QString::fromLatin1(Q_FUNC_INFO)));
    // Checked before the cancel, so without an engine a waiting request is left alone.
    if (!CoreModel::getInstanceCore())
        return false;
    // The older request is gone even if the new one then fails.
    cancelWaitingCall();
    return placeCall({sipAddress, options, prepareTransfertAddress, headers, mediaEncryption, localAddress},
                     errorMessage);
}

std::chrono::milliseconds waitTimeout() {
    return gCallWaitTimeout;
}

void setWaitTimeout(std::chrono::milliseconds timeout) {
    gCallWaitTimeout = timeout;
}

bool hasWaitingCall() {
    return !gWaitingCall.isNull();
}

// Null when there is no engine, when the address cannot be interpreted, or when no call matches.
std::shared_ptr<parlovox::Call> callByRemoteAddress(const QString &address) {
    auto core = CoreModel::getInstanceCore();
    auto interpreted = core ? AddressInterpreter::interpret(address) : nullptr;
    return interpreted ? core->getCallByRemoteAddress2(interpreted) : nullptr;
}

} // namespace CallPlacer
