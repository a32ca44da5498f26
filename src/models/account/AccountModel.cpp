/*
 * Turns one engine account into Qt signals and setters. Engine callbacks and CoreModel signals
 * come in, are filtered for the wrapped account and go out as this object's own signals. Most
 * setters parse their text, apply a changed copy of the account parameters through editParams and
 * then emit the matching signal. Removal has two steps: removeAccount marks the model and asks the
 * core, and the clean-up waits for a later state callback or core signal. Voicemail records sit in
 * a static map shared by the models of an account, while presence and notification choices go to
 * the core's config. The work belongs to the SDK thread, which many methods check on entry.
 */
#include "AccountModel.hpp"

#include "AccountSupport.hpp"
#include "AvatarFiles.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QDebug>
#include <QFile>

#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/dial_plan.hh>
#include <parlovox/factory.hh>
#include <parlovox/mwi.hh>
#include <parlovox/presence.hh>

using AccountSupport::toQString;
using AccountSupport::toStdString;

// Keyed by the account pointer itself, so a record keeps its account alive until removeUserData
// erases it. There is no lock: the three static accessors check for the SDK thread instead.
std::map<std::shared_ptr<parlovox::Account>, std::shared_ptr<AccountUserData>> AccountModel::gUserData;

namespace {
// Null while there is no CoreModel, so callers test the result before they use it.
std::shared_ptr<parlovox::Core> engineCore() {
    auto coreModel = CoreModel::getInstance();
    return coreModel ? coreModel->getCore() : nullptr;
}

QString uriOnly(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? toQString(address->asStringUriOnly()) : QString();
}

// The section is "ui_" followed by the identity URI, or just "ui_" for an account without
// parameters or identity. Settings therefore follow the identity: a different URI reads and writes
// a different section.
std::string accountUiSection(const std::shared_ptr<parlovox::Account> &account) {
    auto params = account->getParams();
    auto identity = params ? params->getIdentityAddress() : nullptr;
    return "ui_" + (identity ? identity->asStringUriOnly() : std::string());
}
} // namespace

// The parent argument is dropped, so a parent never owns the model. The constructor does not
// register the model as a listener either, because that takes a shared pointer to the finished
// object; create does it.
AccountModel::AccountModel(const std::shared_ptr<parlovox::Account> &account, QObject *)
    : ::Listener<parlovox::Account, parlovox::AccountListener>(account) {
    mToRemove = false;
    Thread::mustBeInParlovoxThread(getClassName());
    // CoreModel must already exist here, since it is the sender of three of the connections below.
    auto coreModel = CoreModel::getInstance().get();
    // The slot takes no arguments, so Qt drops those of the signal and the slot asks the core for
    // the current default.
    connect(coreModel, &CoreModel::defaultAccountChanged, this, &AccountModel::onDefaultAccountChanged);
    // Connected first, so that it runs before any outside receiver of defaultAccountChanged.
    connect(this, &AccountModel::defaultAccountChanged, this, &AccountModel::refreshPictureAndName);
    mUnreadRefresh.setSingleShot(true);
    // A zero timeout still goes through the event loop, so the refresh runs after the current
    // handler has returned, not inside it.
    mUnreadRefresh.setInterval(0);
    connect(&mUnreadRefresh, &QTimer::timeout, this, &AccountModel::refreshUnreadNotifications);
    // The first signal starts the timer and later ones find it active. Fifty signals in one pass
    // give one start, 49 skips and a single refreshUnreadNotifications.
    connect(coreModel, &CoreModel::unreadNotificationsChanged, this, [this]() {
        if (!mUnreadRefresh.isActive())
            mUnreadRefresh.start();
    });
    // The core reports the removal of any account here; onAccountRemovedByCore picks out the one
    // this model wraps.
    connect(coreModel, &CoreModel::accountRemoved, this,
            [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &removedAccount) {
                onAccountRemovedByCore(removedAccount);
            });
}

// Holds for models from create whichever thread drops the last reference, because deleteLater runs
// the destructor in the object's own thread.
AccountModel::~AccountModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<AccountModel> AccountModel::create(const std::shared_ptr<parlovox::Account> &account) {
    // With deleteLater the thread that made the model needs a running event loop, or the object is
    // not freed. The listener is set on the next line because it needs the shared pointer made
    // here.
    std::shared_ptr<AccountModel> model(new AccountModel(account), [](AccountModel *object) { object->deleteLater(); });
    model->setSdkListener(model);
    return model;
}

void AccountModel::setSdkListener(const std::shared_ptr<parlovox::AccountListener> &listener) {
    setListener(listener);
}

std::shared_ptr<parlovox::Account> AccountModel::getAccount() const {
    return mMonitor;
}

// Emits nothing itself; defaultAccountChanged goes out when CoreModel reports the change.
void AccountModel::setDefault() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto core = engineCore())
        core->setDefaultAccount(mMonitor);
}

void AccountModel::removeAccount() {
    auto core = engineCore();
    // The identity is read for the log line alone; "Null" stands for an account without parameters
    // or address.
    QString identity = QStringLiteral("Null");
    if (mMonitor) {
        if (auto params = mMonitor->getParams())
            if (auto address = params->getIdentityAddress())
                identity = toQString(address->asString());
    }
    qInfo().noquote() << log().arg(QStringLiteral("Removing account [%1]").arg(identity));
    // Set before the core is asked, because callbacks may arrive while removeAccount is still
    // running, and both removal paths ignore a model that is not marked.
    mToRemove = true;
    if (mMonitor && core)
        core->removeAccount(mMonitor);
}

int AccountModel::getUnreadMessagesCount() const {
    return mMonitor ? mMonitor->getUnreadChatMessageCount() : 0;
}

int AccountModel::getMissedCallsCount() const {
    return mMonitor ? mMonitor->getMissedCallsCount() : 0;
}

// Emits even when neither count has changed. The signal takes messages first and calls second, the
// reverse of the order they are read in here.
void AccountModel::refreshUnreadNotifications() {
    const int missedCalls = getMissedCallsCount();
    const int unreadMessages = getUnreadMessagesCount();
    emit unreadNotificationsChanged(unreadMessages, missedCalls);
}

void AccountModel::resetMissedCallsCount() {
    if (mMonitor)
        mMonitor->resetMissedCallsCount();
    // Called directly and not through the timer, so receivers have the new count before this
    // method returns.
    refreshUnreadNotifications();
}

std::list<std::shared_ptr<parlovox::ChatRoom>> AccountModel::getChatRooms() const {
    return mMonitor ? mMonitor->getChatRooms() : std::list<std::shared_ptr<parlovox::ChatRoom>>{};
}

std::shared_ptr<AccountUserData> AccountModel::getUserData(const std::shared_ptr<parlovox::Account> &account) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountModel]: getUserData"));
    // Uses find and not the index operator, which would insert an empty record for each account
    // that is merely asked about. The result is the stored record itself, so a change made through
    // it is seen by all models of the account.
    auto found = gUserData.find(account);
    return found == gUserData.end() ? nullptr : found->second;
}

void AccountModel::setUserData(const std::shared_ptr<parlovox::Account> &account,
                               const std::shared_ptr<AccountUserData> &data) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountModel]: setUserData"));
    gUserData[account] = data;
}

void AccountModel::removeUserData(const std::shared_ptr<parlovox::Account> &account) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountModel]: removeUserData"));
    // Does nothing when the account has no record, so it can be called for an account that never
    // had an indication.
    gUserData.erase(account);
}

void AccountModel::onDefaultAccountChanged() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto core = engineCore();
    auto defaultAccount = core ? core->getDefaultAccount() : nullptr;
    // The first test matters when there is no default account: without it, a null default would
    // equal a null mMonitor and be reported as true. The signal goes out even if the answer is the
    // same as before, and setDisplayName and setPictureUri rely on that.
    emit defaultAccountChanged(defaultAccount && defaultAccount == mMonitor);
}

// Runs on each defaultAccountChanged, whether this account is the default or not. Missing
// parameters or a missing identity send empty strings, which clear what a receiver showed before.
void AccountModel::refreshPictureAndName() {
    auto params = mMonitor ? mMonitor->getParams() : nullptr;
    emit pictureUriChanged(params ? toQString(params->getPictureUri()) : QString());
    auto identity = params ? params->getIdentityAddress() : nullptr;
    emit displayNameChanged(identity ? toQString(identity->getDisplayName()) : QString());
}

void AccountModel::onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                              parlovox::RegistrationState state, const std::string &message) {
    // The mark tells a removal from a plain unregistration: an account that reaches Cleared
    // because registration was switched off keeps its credentials and voicemail record.
    if (mToRemove && (state == parlovox::RegistrationState::Cleared || state == parlovox::RegistrationState::None)) {
        qInfo().noquote() << log().arg(QStringLiteral("Account removed on state [%1]").arg(static_cast<int>(state)));
        removalCleanUp(QStringLiteral("Removing authinfo"));
    }
    // Comes after the clean-up, so on a removal directly connected receivers get removed() before
    // this last state.
    emit registrationStateChanged(account, state, message);
}

void AccountModel::onMessageWaitingIndicationChanged(
    const std::shared_ptr<parlovox::Account> &account,
    const std::shared_ptr<const parlovox::MessageWaitingIndication> &mwi) {
    // An existing record is reused and changed in place. An indication without summaries, or a
    // null one, therefore updates showMwi and leaves the earlier voicemailCount as it was.
    auto data = getUserData(account);
    if (!data)
        data = std::make_shared<AccountUserData>();
    const bool waiting = mwi && mwi->hasMessageWaiting();
    data->showMwi = waiting;
    if (mwi) {
        for (const auto &summary : mwi->getSummaries()) {
            qInfo() << "[MWI] new" << summary->getNbNew() << "new+urgent" << summary->getNbNewUrgent() << "old"
                    << summary->getNbOld() << "old+urgent" << summary->getNbOldUrgent();
            data->voicemailCount = summary->getNbNew();
            emit voicemailCountChanged(summary->getNbNew());
        }
    }
    // Stored before showMwiChanged, so a receiver that calls getShowMwi reads the new value even
    // on the account's first indication.
    setUserData(account, data);
    emit showMwiChanged(waiting);
}

void AccountModel::onConferenceInformationUpdated(const std::shared_ptr<parlovox::Account> &account,
                                                  const std::list<std::shared_ptr<parlovox::ConferenceInfo>> &infos) {
    emit conferenceInformationUpdated(account, infos);
}

void AccountModel::onAccountRemovedByCore(const std::shared_ptr<parlovox::Account> &account) {
    // Skips other accounts, and also this one when its removal was not started through this
    // model's removeAccount.
    if (account != mMonitor || !mToRemove)
        return;
    // An account in state None has no registration to clear, so no state change may follow and the
    // clean-up has to happen here. In any other state the clean-up is left to
    // onRegistrationStateChanged.
    if (mMonitor->getState() != parlovox::RegistrationState::None)
        return;
    qInfo().noquote() << log().arg("Disabled account removed");
    removalCleanUp(QStringLiteral("Removing authinfo for disabled account"));
}

// The message is just the log text that tells which path led here. It is logged only when
// credentials are found, but the voicemail record is erased and removed() is sent in either case.
void AccountModel::removalCleanUp(const QString &message) {
    if (auto authInfo = mMonitor ? mMonitor->findAuthInfo() : nullptr) {
        qInfo().noquote() << log().arg(message);
        if (auto core = engineCore())
            core->removeAuthInfo(authInfo);
    }
    // Erasing the record also gives up the map's hold on the account. removed() comes last so that
    // its receivers find credentials and record already gone.
    removeUserData(mMonitor);
    emit removed();
}

template <typename Edit> int AccountModel::editParams(Edit &&edit) {
    // Works on a clone, so the engine sees nothing until setParams hands over the whole set at
    // once. The account is used untested here and in the parameter getters and setters below, so
    // they need a model built on a real account. The result is the engine's own code, which
    // setMwiServerAddress compares with 0.
    auto params = mMonitor->getParams()->clone();
    edit(params);
    return mMonitor->setParams(params);
}

// Parameters.

QString AccountModel::getRegistrarUri() const {
    return uriOnly(mMonitor->getParams()->getServerAddress());
}

QString AccountModel::getOutboundProxyUri() const {
    const auto routes = mMonitor->getParams()->getRoutesAddresses();
    // Reads the first route alone, which matches setOutboundProxyUri, where the list is replaced
    // by a single address.
    return routes.empty() ? QString() : uriOnly(routes.front());
}

bool AccountModel::getOutboundProxyEnabled() const {
    return mMonitor->getParams()->outboundProxyEnabled();
}

parlovox::TransportType AccountModel::getTransport() const {
    return mMonitor->getParams()->getTransport();
}

QString AccountModel::getStunServer() const {
    auto policy = mMonitor->getParams()->getNatPolicy();
    return policy ? toQString(policy->getStunServer()) : QString();
}

bool AccountModel::getIceEnabled() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto policy = mMonitor->getParams()->getNatPolicy();
    return policy && policy->iceEnabled();
}

bool AccountModel::getAvpfEnabled() const {
    // Matches the 1 or 0 written by setAvpfEnabled; any other mode reads as disabled.
    return mMonitor->getParams()->getAvpfMode() == 1;
}

bool AccountModel::getBundleModeEnabled() const {
    return mMonitor->getParams()->rtpBundleEnabled();
}

int AccountModel::getExpire() const {
    return mMonitor->getParams()->getExpires();
}

QString AccountModel::getConferenceFactoryAddress() const {
    return uriOnly(mMonitor->getParams()->getConferenceFactoryAddress());
}

QString AccountModel::getAudioVideoConferenceFactoryAddress() const {
    return uriOnly(mMonitor->getParams()->getAudioVideoConferenceFactoryAddress());
}

QString AccountModel::getMwiServerAddress() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto address = mMonitor->getParams()->getMwiServerAddress();
    // Gives the full address text, where the other address getters here return just the URI part.
    return address ? toQString(address->asString()) : QString();
}

QString AccountModel::getVoicemailAddress() const {
    return uriOnly(mMonitor->getParams()->getVoicemailAddress());
}

QString AccountModel::getKestServerUrl() const {
    return toQString(mMonitor->getParams()->getKestServerUrl());
}

QString AccountModel::dialPlanAsString(const std::shared_ptr<parlovox::DialPlan> &dialPlan) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountModel]: dialPlanAsString"));
    // The plan must not be null. A calling code of 33 ends the text with "| +33": the plus sign is
    // added here and is not part of the code that setDialPlan stores.
    return toQString(dialPlan->getFlag() + " " + dialPlan->getCountry() + " | +" + dialPlan->getCountryCallingCode());
}

void AccountModel::setRegistrarUri(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto core = engineCore();
    auto address = core ? core->interpretUrl(toStdString(value), false) : nullptr;
    // On failure the account stays untouched, and receivers get the rejected text in the error
    // instead of a change signal.
    if (!address) {
        emit setValueFailed(tr("set_server_address_failed_error_message").arg(value));
        qWarning().noquote() << log().arg("Unable to set ServerAddress, failed creating address from " + value);
        return;
    }
    editParams([&](const auto &params) { params->setServerAddress(address); });
    emit registrarUriChanged(value);
    // The transport is part of the server address, so a new registrar may change it too; the two
    // signals keep both fields in step.
    emit transportChanged(address->getTransport());
}

void AccountModel::setOutboundProxyUri(QString value) {
    // An account without proxy keeps none: every save of it writes the empty text back.
    if (value.isEmpty() && mMonitor->getParams()->getRoutesAddresses().empty()) {
        emit outboundProxyUriChanged(value);
        return;
    }
    auto address = parlovox::Factory::get()->createAddress(toStdString(value));
    if (!address) {
        emit setValueFailed(tr("set_outbound_proxy_uri_failed_error_message").arg(value));
        return;
    }
    // Replaces the entire route list, so any further routes the account had are dropped.
    editParams([&](const auto &params) { params->setRoutesAddresses({address}); });
    emit outboundProxyUriChanged(value);
}

void AccountModel::setOutboundProxyEnabled(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) { params->enableOutboundProxy(value); });
    emit outboundProxyEnabledChanged(value);
}

// With apply false the account keeps its old address and just the two signals go out, showing what
// the registrar URI would be with the new transport. An account without a server address gets
// neither change nor signals.
void AccountModel::setTransport(parlovox::TransportType value, bool apply) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = mMonitor->getParams()->clone();
    auto server = params->getServerAddress();
    if (!server)
        return;
    // The address is cloned because the one read from the parameters is not ours to change; the
    // clone keeps host and port and differs in transport alone.
    auto changed = server->clone();
    changed->setTransport(value);
    params->setServerAddress(changed);
    if (apply)
        mMonitor->setParams(params);
    emit transportChanged(value);
    emit registrarUriChanged(toQString(changed->asString()));
}

void AccountModel::setStunServer(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) {
        auto policy = params->getNatPolicy();
        // Cloning keeps the policy's other settings, such as the ICE flag from setIceEnabled; a
        // new policy is created only when the account has none.
        policy = policy ? policy->clone() : mMonitor->getCore()->createNatPolicy();
        policy->setStunServer(toStdString(value));
        // STUN follows the text: clearing the server also switches it off, so it is not left
        // enabled without a server.
        policy->enableStun(!value.isEmpty());
        params->setNatPolicy(policy);
    });
    emit stunServerChanged(value);
}

void AccountModel::setIceEnabled(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) {
        auto policy = params->getNatPolicy();
        policy = policy ? policy->clone() : mMonitor->getCore()->createNatPolicy();
        policy->enableIce(value);
        params->setNatPolicy(policy);
    });
    emit iceEnabledChanged(value);
}

void AccountModel::setAvpfEnabled(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) { params->setAvpfMode(value ? 1 : 0); });
    emit avpfEnabledChanged(value);
}

void AccountModel::setBundleModeEnabled(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) { params->enableRtpBundle(value); });
    emit bundleModeEnabledChanged(value);
}

void AccountModel::setExpire(int value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) { params->setExpires(value); });
    emit expireChanged(value);
}

void AccountModel::setRegisterEnabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) { params->enableRegister(enabled); });
    // The refresh comes after the parameters are applied, as it acts on the account's current
    // settings. It is also asked for when registration was already enabled.
    if (enabled)
        mMonitor->refreshRegister();
    emit registerEnabledChanged(enabled);
}

namespace {
// The address a non-empty text stands for; ok is false when the text names none.
std::shared_ptr<const parlovox::Address> optionalAddress(const QString &text, bool *ok) {
    *ok = true;
    // An empty text is a valid request for no address: ok stays true and the null result is what
    // callers store. They must test ok and not the pointer.
    if (text.isEmpty())
        return nullptr;
    // Without a core a non-empty text cannot be parsed, so it is reported as a failure like a
    // malformed one.
    auto core = engineCore();
    auto address = core ? core->interpretUrl(toStdString(text), false) : nullptr;
    *ok = address != nullptr;
    return address;
}
} // namespace

void AccountModel::setConferenceFactoryAddress(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    bool ok = false;
    auto address = optionalAddress(value, &ok);
    if (!ok) {
        emit setValueFailed(tr("set_conference_factory_address_failed_error_message").arg(value));
        qWarning().noquote() << log().arg(
            "Unable to set ConferenceFactoryAddress address, failed creating address from " + value);
        return;
    }
    // For an empty text the address is null here, which removes the one set before.
    editParams([&](const auto &params) { params->setConferenceFactoryAddress(address); });
    emit conferenceFactoryAddressChanged(value);
}

void AccountModel::setAudioVideoConferenceFactoryAddress(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    bool ok = false;
    auto address = optionalAddress(value, &ok);
    if (!ok) {
        emit setValueFailed(tr("set_audio_conference_factory_address_failed_error_message").arg(value));
        qWarning().noquote() << log().arg(
            "Unable to set AudioVideoConferenceFactoryAddress address, failed creating address from " + value);
        return;
    }
    editParams([&](const auto &params) { params->setAudioVideoConferenceFactoryAddress(address); });
    emit audioVideoConferenceFactoryAddressChanged(value);
}

void AccountModel::setVoicemailAddress(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    bool ok = false;
    auto address = optionalAddress(value, &ok);
    if (!ok) {
        emit setValueFailed(tr("set_voicemail_address_failed_error_message").arg(value));
        qWarning().noquote() << log().arg("Unable to set VoicemailAddress, failed creating address from " + value);
        return;
    }
    editParams([&](const auto &params) { params->setVoicemailAddress(address); });
    emit voicemailAddressChanged(value);
}

void AccountModel::setMwiServerAddress(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    bool ok = false;
    auto address = optionalAddress(value, &ok);
    if (!ok) {
        emit setValueFailed(tr("set_mwi_server_address_failed_error_message").arg(value));
        qWarning().noquote() << log().arg("Unable to set MWI address, failed creating address from " + value);
        return;
    }
    // The new address is compared with the current one first, so saving the same value does not
    // apply the parameters again. Nothing is emitted when both are absent or weakEqual holds, nor
    // when the engine returns something other than 0.
    auto current = mMonitor->getParams()->getMwiServerAddress();
    if (!address && !current)
        return;
    if (address && current && address->weakEqual(current))
        return;
    if (editParams([&](const auto &params) { params->setMwiServerAddress(address); }) == 0)
        emit mwiServerAddressChanged(value);
}

void AccountModel::setKestServerUrl(QString value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) { params->setKestServerUrl(toStdString(value)); });
    emit kestServerUrlChanged(value);
}

void AccountModel::setDisplayName(QString displayName) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    editParams([&](const auto &params) {
        // The identity is cloned and keeps its URI, so the "ui_" config section stays the same. An
        // account without identity has nothing to rename, and its parameters are applied
        // unchanged.
        if (auto identity = params->getIdentityAddress()) {
            auto changed = identity->clone();
            changed->setDisplayName(toStdString(displayName));
            params->setIdentityAddress(changed);
        }
    });
    // Sent on behalf of CoreModel although the default has not changed: each account model answers
    // with refreshPictureAndName, so displayNameChanged also comes from other models of this
    // account.
    if (auto core = engineCore())
        emit CoreModel::getInstance()->defaultAccountChanged(core, core->getDefaultAccount());
}

void AccountModel::setDialPlan(int index) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    std::string prefix;
    std::string isoCode;
    if (index != -1) {
        const auto plans = parlovox::Factory::get()->getDialPlans();
        // The bounds are checked before std::next, which must not step past the end. With 200
        // plans, index 199 takes the last one, while 200 or -1 leaves both strings empty and so
        // clears the prefix. The signal carries the index as given in each case.
        if (index >= 0 && index < static_cast<int>(plans.size())) {
            auto plan = *std::next(plans.begin(), index);
            prefix = plan->getCountryCallingCode();
            isoCode = plan->getIsoCountryCode();
        }
    }
    editParams([&](const auto &params) {
        params->setInternationalPrefix(prefix);
        params->setInternationalPrefixIsoCountryCode(isoCode);
    });
    emit dialPlanChanged(index);
}

// Presence, picture, per-account settings and voicemail.

int AccountModel::getVoicemailCount() const {
    // Read from the shared record, so a new model of a known account has the count at once;
    // without a record it is 0.
    auto data = getUserData(mMonitor);
    return data ? data->voicemailCount : 0;
}

bool AccountModel::getShowMwi() const {
    auto data = getUserData(mMonitor);
    return data && data->showMwi;
}

std::string AccountModel::getConfigAccountUiSection() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return accountUiSection(mMonitor);
}

bool AccountModel::getNotificationsAllowed() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return notificationsAllowed(mMonitor);
}

bool AccountModel::notificationsAllowed(const std::shared_ptr<parlovox::Account> &account) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountModel]: notificationsAllowed"));
    auto core = account ? account->getCore() : nullptr;
    // Notifications count as allowed unless the config says otherwise: a null account, a missing
    // core and a missing entry all give true.
    return !core || core->getConfig()->getBool(accountUiSection(account), "notifications_allowed", true);
}

void AccountModel::setNotificationsAllowed(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto core = mMonitor->getCore())
        core->getConfig()->setBool(getConfigAccountUiSection(), "notifications_allowed", value);
    // setPresence writes the same entry through this method, so a choice made here lasts until the
    // next accepted presence.
    emit notificationsAllowedChanged(value);
}

bool AccountModel::getForwardToVoicemailInDndPresence() const {
    auto core = engineCore();
    // Read from the section that AccountSupport names, where setPresence keeps its entries too,
    // and not from accountUiSection. Without a core the answer is false.
    return core && core->getConfig()->getBool(AccountSupport::configAccountSection(mMonitor),
                                              "forward_to_voicemail_in_dnd_presence", false);
}

// The presence model belongs to the core and not to the account, so all models report the same
// presence.
ParlovoxEnums::Presence AccountModel::getPresence() const {
    auto core = engineCore();
    return AccountSupport::corePresenceModelToAppPresence(core ? core->getPresenceModel() : nullptr);
}

void AccountModel::setPresence(ParlovoxEnums::Presence presence, bool userInitiated, bool resetToAuto,
                               const QString &presenceNote) {
    using ParlovoxEnums::Presence;
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = mMonitor->getParams();
    // This and the next three checks return before anything is stored or emitted, so a refused
    // request leaves config, core and receivers as they were.
    if (!params || !params->publishEnabled()) {
        qDebug().noquote() << log().arg("cannot set presence as publish is disabled in account params, return");
        return;
    }
    qDebug().noquote() << log().arg(
        QStringLiteral("presence set request to: %1 | user initiated? %2 | reset to auto? %3")
            .arg(ParlovoxEnums::presenceToString(presence),
                 userInitiated ? QStringLiteral("true") : QStringLiteral("false"),
                 resetToAuto ? QStringLiteral("true") : QStringLiteral("false")));
    auto core = engineCore();
    if (!core || core->getGlobalState() != parlovox::GlobalState::On) {
        qWarning().noquote() << log().arg("Unable to set presence this time as core state is not ON");
        return;
    }
    if (presence == Presence::Undefined) {
        qWarning().noquote() << log().arg("Unable to set Undefined presence");
        return;
    }
    auto config = core->getConfig();
    const std::string section = AccountSupport::configAccountSection(mMonitor);
    const std::string stored = config->getString(section, "explicit_presence", "");
    // A presence chosen by the user outranks automatic ones. After the user picks Busy, an
    // automatic Away with both flags false stops here; a call with resetToAuto passes, erases the
    // entry and lets later automatic updates through.
    if (!userInitiated && !resetToAuto && !stored.empty()) {
        qDebug().noquote() << log().arg(
            "Ignoring automatic presence update, as user already set a presence explicitely : " + toQString(stored));
        return;
    }
    if (userInitiated) {
        config->setString(section, "explicit_presence", toStdString(ParlovoxEnums::presenceToString(presence)));
        config->sync();
    }
    // Comes after the user's choice is written, so if both flags are set the reset wins and no
    // explicit presence remains.
    if (resetToAuto) {
        config->cleanEntry(section, "explicit_presence");
        config->sync();
    }
    // Written once the request is accepted, so an ignored automatic update does not overwrite the
    // user's note.
    config->setString(section, "presence_note", toStdString(presenceNote));
    config->sync();
    core->setPresenceModel(AccountSupport::appPresenceToCorePresenceModel(core, presence, presenceNote));
    // Friend lists and their subscriptions come with the contacts; there is none to switch yet.
    bool allowed = true;
    // Busy and Away each have their own config entry, which defaults to true; DoNotDisturb and
    // Offline block notifications whatever the config says. The remaining values keep the true set
    // above.
    switch (presence) {
    case Presence::Busy:
        allowed = config->getBool(section, "allow_notifications_in_presence_busy", true);
        break;
    case Presence::Away:
        allowed = config->getBool(section, "allow_notifications_in_presence_away", true);
        break;
    case Presence::DoNotDisturb:
    case Presence::Offline:
        allowed = false;
        break;
    default:
        break;
    }
    setNotificationsAllowed(allowed);
    // While dndEnabled holds, ringing is left as it is. Otherwise DoNotDisturb turns it off and
    // any other presence turns it on again, so going from DoNotDisturb to Busy restores it.
    if (!AccountSupport::dndEnabled(config))
        AccountSupport::enableRinging(config, presence != Presence::DoNotDisturb);
    // Sent last, when the core's presence and the notification setting are already in place for
    // receivers that read them back.
    emit presenceChanged(presence, userInitiated);
}

void AccountModel::setPictureUri(QString uri) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = mMonitor->getParams()->clone();
    // An empty result means there is no file to delete. The old file goes before the new URI is
    // stored, so uri must not name that same file. A failed deletion is logged and does not stop
    // the change.
    const QString oldFile = AvatarFiles::fileOf(toQString(params->getPictureUri()));
    if (!oldFile.isEmpty() && !QFile::remove(oldFile))
        qWarning().noquote() << log().arg("Cannot delete old avatar file at " + oldFile);
    params->setPictureUri(toStdString(uri));
    mMonitor->setParams(params);
    // Must follow setParams: the signal makes the models read the picture back from the account,
    // and that is how pictureUriChanged is sent.
    if (auto core = engineCore())
        emit CoreModel::getInstance()->defaultAccountChanged(core, core->getDefaultAccount());
}
