#include "AccountCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/account/AccountSupport.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/address.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/dial_plan.hh>
#include <parlovox/factory.hh>

using AccountSupport::toQString;
using AccountSupport::toStdString;
using ParlovoxEnums::Presence;
using ParlovoxEnums::RegistrationState;

namespace {
QString addressText(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? toQString(address->asString()) : QString();
}
} // namespace

QSharedPointer<AccountCore> AccountCore::create(const std::shared_ptr<parlovox::Account> &account) {
    QSharedPointer<AccountCore> core(new AccountCore(account), &QObject::deleteLater);
    core->moveToThread(App::getInstance()->thread());
    core->setSelf(core);
    return core;
}

AccountCore::AccountCore(const std::shared_ptr<parlovox::Account> &account) : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    auto contact = account->getContactAddress();
    mContactAddress = contact ? toQString(contact->asStringUriOnly()) : QString();
    auto params = account->getParams()->clone();
    auto identity = params->getIdentityAddress();
    mIdentityAddress = identity ? toQString(identity->asStringUriOnly()) : QString();
    mPictureUri = toQString(params->getPictureUri());
    mRegistrationState = ParlovoxEnums::fromSdk(account->getState());
    auto engine = CoreModel::getInstance()->getCore();
    mIsDefaultAccount = engine && engine->getDefaultAccount() == account;
    mUnreadNotifications = account->getMissedCallsCount() + account->getUnreadChatMessageCount();
    mDisplayName = identity ? toQString(identity->getDisplayName()) : QString();
    mPublishEnabled = params->publishEnabled();
    if (mDisplayName.isEmpty() && identity) {
        mDisplayName = AccountSupport::displayNameOf(identity);
        auto named = identity->clone();
        named->setDisplayName(toStdString(mDisplayName));
        params->setIdentityAddress(named);
        account->setParams(params);
    }
    mRegisterEnabled = params->registerEnabled();
    mMwiServerAddress = addressText(params->getMwiServerAddress());
    mTransports = {QStringLiteral("UDP"), QStringLiteral("TCP"), QStringLiteral("TLS"), QStringLiteral("DTLS")};
    mTransport = ParlovoxEnums::transportTypeToString(ParlovoxEnums::fromSdk(params->getTransport()));
    mRegistrarUri = addressText(params->getServerAddress());
    const auto routes = params->getRoutesAddresses();
    mOutboundProxyUri = routes.empty() ? QString() : addressText(routes.front());
    auto policy = params->getNatPolicy();
    if (!policy)
        policy = account->getCore()->createNatPolicy();
    mStunServer = toQString(policy->getStunServer());
    mIceEnabled = policy->iceEnabled();
    mAvpfEnabled = account->avpfEnabled();
    mBundleModeEnabled = params->rtpBundleEnabled();
    mExpire = params->getExpires();
    mConferenceFactoryAddress = addressText(params->getConferenceFactoryAddress());
    mAudioVideoConferenceFactoryAddress = addressText(params->getAudioVideoConferenceFactoryAddress());
    mKestServerUrl = toQString(params->getKestServerUrl());

    mAccountModel = AccountModel::create(account);

    if (engine) {
        auto config = engine->getConfig();
        const std::string section = AccountSupport::configAccountSection(account);
        mExplicitPresence =
            ParlovoxEnums::presenceFromString(toQString(config->getString(section, "explicit_presence", "")));
        mPresenceNote = toQString(config->getString(section, "presence_note", ""));
        mMaxPresenceNoteSize = config->getInt(section, "max_presence_note_size", 140);
    }
    mPresence = mAccountModel->getPresence();
    mNotificationsAllowed = mAccountModel->getNotificationsAllowed();

    mDialPlan = Utils::createDialPlanVariant(QString(), QStringLiteral(" "));
    mDialPlans.append(mDialPlan);
    const std::string prefix = account->getParams()->getInternationalPrefix();
    for (const auto &plan : parlovox::Factory::get()->getDialPlans()) {
        const auto entry = Utils::createDialPlanVariant(
            toQString(plan->getFlag()), toQString(plan->getCountry() + " | +" + plan->getCountryCallingCode()));
        mDialPlans.append(entry);
        if (prefix == plan->getCountryCallingCode())
            mDialPlan = entry;
    }
    mVoicemailAddress = addressText(params->getVoicemailAddress());
    mVoicemailCount = mAccountModel->getVoicemailCount();
    mShowMwi = mAccountModel->getShowMwi();
}

AccountCore::AccountCore(const AccountCore &other)
    : QObject(nullptr), AbstractObject(), mContactAddress(other.mContactAddress),
      mIdentityAddress(other.mIdentityAddress), mPictureUri(other.mPictureUri), mDisplayName(other.mDisplayName),
      mDialPlans(other.mDialPlans), mDialPlan(other.mDialPlan), mRegisterEnabled(other.mRegisterEnabled),
      mIsDefaultAccount(other.mIsDefaultAccount), mRegistrationState(other.mRegistrationState),
      mUnreadNotifications(other.mUnreadNotifications), mUnreadCallNotifications(other.mUnreadCallNotifications),
      mUnreadMessageNotifications(other.mUnreadMessageNotifications), mDevices(other.mDevices),
      mNotificationsAllowed(other.mNotificationsAllowed), mMwiServerAddress(other.mMwiServerAddress),
      mTransport(other.mTransport), mTransports(other.mTransports), mRegistrarUri(other.mRegistrarUri),
      mOutboundProxyUri(other.mOutboundProxyUri), mStunServer(other.mStunServer), mIceEnabled(other.mIceEnabled),
      mAvpfEnabled(other.mAvpfEnabled), mBundleModeEnabled(other.mBundleModeEnabled), mExpire(other.mExpire),
      mConferenceFactoryAddress(other.mConferenceFactoryAddress),
      mAudioVideoConferenceFactoryAddress(other.mAudioVideoConferenceFactoryAddress),
      mKestServerUrl(other.mKestServerUrl), mVoicemailAddress(other.mVoicemailAddress) {}

AccountCore::~AccountCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    if (mAccountModel)
        emit mAccountModel->removeListener();
}

const std::shared_ptr<AccountModel> &AccountCore::getModel() const {
    return mAccountModel;
}

void AccountCore::setSelf(QSharedPointer<AccountCore> me) {
    mAccountModelConnection = SafeConnection<AccountCore, AccountModel>::create(me, mAccountModel);
    auto connection = mAccountModelConnection.get();
    // Each model notification copies its values in the SDK thread and applies them in the GUI thread.
    auto toCore = [connection](auto signal, auto apply) {
        connection->makeConnectToCore(signal, [connection, apply](auto... values) {
            connection->invokeToCore([apply, values...]() { apply(values...); });
        });
    };
    AccountCore *core = this;
    toCore(&AccountModel::registrationStateChanged,
           [core](const std::shared_ptr<parlovox::Account> &account, parlovox::RegistrationState state,
                  const std::string &message) { core->onRegistrationStateChanged(account, state, message); });
    toCore(&AccountModel::conferenceInformationUpdated,
           [core](const std::shared_ptr<parlovox::Account> &,
                  const std::list<std::shared_ptr<parlovox::ConferenceInfo>> &) {
               emit core->conferenceInformationUpdated();
           });
    toCore(&AccountModel::defaultAccountChanged, [core](bool isDefault) { core->onDefaultAccountChanged(isDefault); });
    toCore(&AccountModel::pictureUriChanged, [core](const QString &uri) { core->onPictureUriChanged(uri); });
    toCore(&AccountModel::unreadNotificationsChanged, [core](int messages, int calls) {
        core->setUnreadNotifications(messages + calls);
        core->setUnreadCallNotifications(calls);
        core->setUnreadMessageNotifications(messages);
    });
    toCore(&AccountModel::displayNameChanged, [core](const QString &name) { core->onDisplayNameChanged(name); });
    // The entry is chosen in the SDK thread from the list that never changes after construction.
    connection->makeConnectToCore(&AccountModel::dialPlanChanged, [connection, core](int index) {
        const QVariantMap entry = index + 1 >= 0 && index + 1 < core->mDialPlans.size()
                                      ? core->mDialPlans.at(index + 1).toMap()
                                      : QVariantMap();
        connection->invokeToCore([core, entry]() { core->onDialPlanChanged(entry); });
    });
    toCore(&AccountModel::registerEnabledChanged, [core](bool enabled) { core->onRegisterEnabledChanged(enabled); });
    toCore(&AccountModel::notificationsAllowedChanged,
           [core](bool value) { core->onNotificationsAllowedChanged(value); });
    toCore(&AccountModel::mwiServerAddressChanged,
           [core](const QString &value) { core->onMwiServerAddressChanged(value); });
    toCore(&AccountModel::voicemailAddressChanged,
           [core](const QString &value) { core->onVoicemailAddressChanged(value); });
    toCore(&AccountModel::transportChanged, [core](parlovox::TransportType value) {
        core->onTransportChanged(ParlovoxEnums::transportTypeToString(ParlovoxEnums::fromSdk(value)));
    });
    toCore(&AccountModel::registrarUriChanged, [core](const QString &value) { core->onRegistrarUriChanged(value); });
    toCore(&AccountModel::outboundProxyUriChanged,
           [core](const QString &value) { core->onOutboundProxyUriChanged(value); });
    toCore(&AccountModel::stunServerChanged, [core](const QString &value) { core->onStunServerChanged(value); });
    toCore(&AccountModel::iceEnabledChanged, [core](bool value) { core->onIceEnabledChanged(value); });
    toCore(&AccountModel::avpfEnabledChanged, [core](bool value) { core->onAvpfEnabledChanged(value); });
    toCore(&AccountModel::bundleModeEnabledChanged, [core](bool value) { core->onBundleModeEnabledChanged(value); });
    toCore(&AccountModel::expireChanged, [core](int value) { core->onExpireChanged(value); });
    toCore(&AccountModel::conferenceFactoryAddressChanged,
           [core](const QString &value) { core->onConferenceFactoryAddressChanged(value); });
    toCore(&AccountModel::audioVideoConferenceFactoryAddressChanged,
           [core](const QString &value) { core->onAudioVideoConferenceFactoryAddressChanged(value); });
    toCore(&AccountModel::kestServerUrlChanged, [core](const QString &value) { core->onKestServerUrlChanged(value); });
    toCore(&AccountModel::removed, [core]() { emit core->removed(); });
    toCore(&AccountModel::presenceChanged, [core](ParlovoxEnums::Presence presence, bool userInitiated) {
        core->mExplicitPresence = userInitiated ? presence : Presence::Undefined;
        core->mPresence = presence;
        emit core->presenceChanged();
    });

    // Requests: copied in the GUI thread, run on the model in the SDK thread.
    auto model = mAccountModel.get();
    auto toModel = [connection](auto signal, auto work) {
        connection->makeConnectToModel(signal, [connection, work](auto... values) {
            connection->invokeToModel([work, values...]() { work(values...); });
        });
    };
    toModel(&AccountCore::lSetPictureUri, [model](const QString &uri) { model->setPictureUri(uri); });
    toModel(&AccountCore::lSetDefaultAccount, [model]() { model->setDefault(); });
    toModel(&AccountCore::lResetMissedCalls, [model]() { model->resetMissedCallsCount(); });
    toModel(&AccountCore::lResetUnreadMessages, [model]() {
        const auto chatRooms = model->getChatRooms();
        for (const auto &chatRoom : chatRooms)
            chatRoom->markAsRead();
        // Marking a whole room read is no read message of the program, so nothing else brings the counts back.
        if (!chatRooms.empty())
            model->refreshUnreadNotifications();
    });
    toModel(&AccountCore::lRefreshNotifications, [model]() { model->refreshUnreadNotifications(); });
    toModel(&AccountCore::lSetDisplayName, [model](const QString &name) { model->setDisplayName(name); });
    connection->makeConnectToModel(&AccountCore::lSetDialPlan, [connection, core, model](const QVariantMap &map) {
        const int position = core->getDialPlanIndex(map);
        if (position < 0) {
            qWarning().noquote() << core->log().arg("Ignoring a dial plan that is not in the list");
            return;
        }
        connection->invokeToModel([model, position]() { model->setDialPlan(position - 1); });
    });
    toModel(&AccountCore::lSetRegisterEnabled, [model](bool enabled) { model->setRegisterEnabled(enabled); });
    toModel(&AccountCore::lSetNotificationsAllowed, [model](bool value) { model->setNotificationsAllowed(value); });
    connection->makeConnectToModel(
        &AccountCore::lSetPresence,
        [connection, core, model](ParlovoxEnums::Presence presence, bool userInitiated, bool resetToAuto) {
            const QString note = core->mPresenceNote;
            connection->invokeToModel([model, presence, userInitiated, resetToAuto, note]() {
                model->setPresence(presence, userInitiated, resetToAuto, note);
            });
        });
    connection->makeConnectToModel(
        &AccountCore::lResetToAutomaticPresence, [connection, core, model](bool userInitiated, bool resetToAuto) {
            const QString note = core->mPresenceNote;
            connection->invokeToModel([model, userInitiated, resetToAuto, note]() {
                auto engine = CoreModel::getInstance()->getCore();
                if (!engine)
                    return;
                const auto presence = engine->getCallsNb() != 0 ? Presence::Busy : Presence::Online;
                model->setPresence(presence, userInitiated, resetToAuto, note);
            });
        });

    toCore(&AccountModel::voicemailCountChanged, [core](int count) {
        core->mVoicemailCount = count;
        emit core->voicemailCountChanged();
    });
    toCore(&AccountModel::showMwiChanged, [core](bool show) {
        core->mShowMwi = show;
        emit core->showMwiChanged();
    });

    mCoreModelConnection = SafeConnection<AccountCore, CoreModel>::create(me, CoreModel::getInstance());
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::messageReadInChatRoom,
        [model](const std::shared_ptr<parlovox::ChatRoom> &) { model->refreshUnreadNotifications(); });

    toCore(&AccountModel::setValueFailed, [core](const QString &error) { emit core->setValueFailed(error); });
}

template <typename T, typename Signal> void AccountCore::plainUpdate(T &field, const T &value, Signal signal) {
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
}

template <typename T, typename Signal> void AccountCore::edit(T &field, const T &value, Signal signal) {
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
    setIsSaved(false);
}

QString AccountCore::getHumaneReadableRegistrationState() const {
    switch (mRegistrationState) {
    case RegistrationState::None:
    case RegistrationState::Cleared:
        return tr("drawer_menu_account_connection_status_cleared");
    case RegistrationState::Progress:
        return tr("drawer_menu_account_connection_status_progress");
    case RegistrationState::Ok:
        return tr("drawer_menu_account_connection_status_connected");
    case RegistrationState::Failed:
        return tr("drawer_menu_account_connection_status_failed");
    case RegistrationState::Refreshing:
        return tr("drawer_menu_account_connection_status_refreshing");
    }
    return QStringLiteral(" ");
}

QString AccountCore::getHumaneReadableRegistrationStateExplained() const {
    switch (mRegistrationState) {
    case RegistrationState::None:
    case RegistrationState::Cleared:
        return tr("manage_account_status_cleared_summary");
    case RegistrationState::Ok:
        return tr("manage_account_status_connected_summary");
    case RegistrationState::Failed:
        return tr("manage_account_status_failed_summary");
    case RegistrationState::Progress:
    case RegistrationState::Refreshing:
        break;
    }
    return QStringLiteral(" ");
}

QColor AccountCore::getRegistrationColor() const {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    switch (mRegistrationState) {
    case RegistrationState::None:
    case RegistrationState::Cleared:
        return Utils::getDefaultStyleColor(QStringLiteral("warning_600"));
    case RegistrationState::Progress:
    case RegistrationState::Refreshing:
        return Utils::getDefaultStyleColor(QStringLiteral("main2_500_main"));
    case RegistrationState::Ok:
        return Utils::getDefaultStyleColor(QStringLiteral("success_500_main"));
    case RegistrationState::Failed:
        return Utils::getDefaultStyleColor(QStringLiteral("danger_500_main"));
    }
    return QColor();
}

QUrl AccountCore::getRegistrationIcon() const {
    return Utils::getRegistrationStateIcon(mRegistrationState);
}

QColor AccountCore::getPresenceColor() const {
    return Utils::getPresenceColor(mPresence);
}

QUrl AccountCore::getPresenceIcon() const {
    return Utils::getPresenceIcon(mPresence);
}

QString AccountCore::getPresenceStatus() const {
    return Utils::getPresenceStatus(mPresence);
}

void AccountCore::setDevices(const QVariantList &devices) {
    plainUpdate(mDevices, devices, &AccountCore::devicesChanged);
}

void AccountCore::setExplicitPresence(ParlovoxEnums::Presence presence) {
    plainUpdate(mExplicitPresence, presence, &AccountCore::presenceChanged);
}

void AccountCore::setPresenceNote(const QString &note) {
    if (note == mPresenceNote)
        return;
    mPresenceNote = note;
    emit lSetPresence(mPresence, mExplicitPresence != Presence::Undefined, false);
}

void AccountCore::setVoicemailCount(int count) {
    plainUpdate(mVoicemailCount, count, &AccountCore::voicemailCountChanged);
}

void AccountCore::setShowMwi(bool show) {
    plainUpdate(mShowMwi, show, &AccountCore::showMwiChanged);
}

void AccountCore::setMwiServerAddress(const QString &value) {
    edit(mMwiServerAddress, value, &AccountCore::mwiServerAddressChanged);
}
void AccountCore::setTransport(const QString &value) {
    edit(mTransport, value, &AccountCore::transportChanged);
}
void AccountCore::setRegistrarUri(const QString &value) {
    edit(mRegistrarUri, value, &AccountCore::registrarUriChanged);
}
void AccountCore::setOutboundProxyUri(const QString &value) {
    edit(mOutboundProxyUri, value, &AccountCore::outboundProxyUriChanged);
}
void AccountCore::setStunServer(const QString &value) {
    edit(mStunServer, value, &AccountCore::stunServerChanged);
}
void AccountCore::setIceEnabled(bool value) {
    edit(mIceEnabled, value, &AccountCore::iceEnabledChanged);
}
void AccountCore::setAvpfEnabled(bool value) {
    edit(mAvpfEnabled, value, &AccountCore::avpfEnabledChanged);
}
void AccountCore::setBundleModeEnabled(bool value) {
    edit(mBundleModeEnabled, value, &AccountCore::bundleModeEnabledChanged);
}
void AccountCore::setExpire(int value) {
    edit(mExpire, value, &AccountCore::expireChanged);
}
void AccountCore::setConferenceFactoryAddress(const QString &value) {
    edit(mConferenceFactoryAddress, value, &AccountCore::conferenceFactoryAddressChanged);
}
void AccountCore::setAudioVideoConferenceFactoryAddress(const QString &value) {
    edit(mAudioVideoConferenceFactoryAddress, value, &AccountCore::audioVideoConferenceFactoryAddressChanged);
}
void AccountCore::setKestServerUrl(const QString &value) {
    edit(mKestServerUrl, value, &AccountCore::kestServerUrlChanged);
}
void AccountCore::setVoicemailAddress(const QString &value) {
    edit(mVoicemailAddress, value, &AccountCore::voicemailAddressChanged);
}

void AccountCore::setIsSaved(bool saved) {
    plainUpdate(mIsSaved, saved, &AccountCore::isSavedChanged);
}

void AccountCore::onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &,
                                             parlovox::RegistrationState state, const std::string &message) {
    mRegistrationState = ParlovoxEnums::fromSdk(state);
    qDebug().noquote() << log().arg(Q_FUNC_INFO) << static_cast<int>(mRegistrationState);
    emit registrationStateChanged(toQString(message));
}

void AccountCore::onDefaultAccountChanged(bool isDefault) {
    if (mIsDefaultAccount == isDefault)
        return;
    mIsDefaultAccount = isDefault;
    emit defaultAccountChanged(isDefault);
}

void AccountCore::onPictureUriChanged(const QString &uri) {
    plainUpdate(mPictureUri, uri, &AccountCore::pictureUriChanged);
}
void AccountCore::onDisplayNameChanged(const QString &name) {
    plainUpdate(mDisplayName, name, &AccountCore::displayNameChanged);
}
void AccountCore::onDialPlanChanged(const QVariantMap &dialPlan) {
    plainUpdate(mDialPlan, dialPlan, &AccountCore::dialPlanChanged);
}
void AccountCore::onRegisterEnabledChanged(bool enabled) {
    plainUpdate(mRegisterEnabled, enabled, &AccountCore::registerEnabledChanged);
}
void AccountCore::onNotificationsAllowedChanged(bool value) {
    plainUpdate(mNotificationsAllowed, value, &AccountCore::notificationsAllowedChanged);
}
void AccountCore::onMwiServerAddressChanged(const QString &value) {
    plainUpdate(mMwiServerAddress, value, &AccountCore::mwiServerAddressChanged);
}
void AccountCore::onTransportChanged(const QString &value) {
    plainUpdate(mTransport, value, &AccountCore::transportChanged);
}
void AccountCore::onRegistrarUriChanged(const QString &value) {
    plainUpdate(mRegistrarUri, value, &AccountCore::registrarUriChanged);
}
void AccountCore::onOutboundProxyUriChanged(const QString &value) {
    plainUpdate(mOutboundProxyUri, value, &AccountCore::outboundProxyUriChanged);
}
void AccountCore::onStunServerChanged(const QString &value) {
    plainUpdate(mStunServer, value, &AccountCore::stunServerChanged);
}
void AccountCore::onIceEnabledChanged(bool value) {
    plainUpdate(mIceEnabled, value, &AccountCore::iceEnabledChanged);
}
void AccountCore::onAvpfEnabledChanged(bool value) {
    plainUpdate(mAvpfEnabled, value, &AccountCore::avpfEnabledChanged);
}
void AccountCore::onBundleModeEnabledChanged(bool value) {
    plainUpdate(mBundleModeEnabled, value, &AccountCore::bundleModeEnabledChanged);
}
void AccountCore::onExpireChanged(int value) {
    plainUpdate(mExpire, value, &AccountCore::expireChanged);
}
void AccountCore::onConferenceFactoryAddressChanged(const QString &value) {
    plainUpdate(mConferenceFactoryAddress, value, &AccountCore::conferenceFactoryAddressChanged);
}
void AccountCore::onAudioVideoConferenceFactoryAddressChanged(const QString &value) {
    plainUpdate(mAudioVideoConferenceFactoryAddress, value, &AccountCore::audioVideoConferenceFactoryAddressChanged);
    applyMeetingsSwitch(value);
}
void AccountCore::onKestServerUrlChanged(const QString &value) {
    plainUpdate(mKestServerUrl, value, &AccountCore::kestServerUrlChanged);
}
void AccountCore::onVoicemailAddressChanged(const QString &value) {
    plainUpdate(mVoicemailAddress, value, &AccountCore::voicemailAddressChanged);
}

void AccountCore::setUnreadNotifications(int unread) {
    if (mUnreadNotifications == unread)
        return;
    mUnreadNotifications = unread;
    emit unreadNotificationsChanged(unread);
}

void AccountCore::setUnreadCallNotifications(int unread) {
    if (mUnreadCallNotifications == unread)
        return;
    mUnreadCallNotifications = unread;
    emit unreadCallNotificationsChanged(unread);
}

void AccountCore::setUnreadMessageNotifications(int unread) {
    if (mUnreadMessageNotifications == unread)
        return;
    mUnreadMessageNotifications = unread;
    emit unreadMessageNotificationsChanged(unread);
}

void AccountCore::applyMeetingsSwitch(const QString &address) {
    if (!mIsDefaultAccount)
        return;
    const bool disable = address.isEmpty();
    auto write = [disable]() {
        if (auto engine = CoreModel::getInstance()->getCore())
            AccountSupport::setDisableMeetingsFeature(engine->getConfig(), disable);
    };
    // The configuration belongs to the SDK thread.
    if (Thread::isInParlovoxThread())
        write();
    else if (mAccountModelConnection)
        mAccountModelConnection->invokeToModel(write);
}

int AccountCore::getDialPlanIndex(const QVariantMap &dialPlan) const {
    for (int i = 0; i < mDialPlans.size(); ++i)
        if (mDialPlans.at(i) == QVariant(dialPlan))
            return i;
    return -1;
}

void AccountCore::writeIntoModel(std::shared_ptr<AccountModel> model) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    model->setMwiServerAddress(mMwiServerAddress);
    model->setTransport(ParlovoxEnums::toSdk(ParlovoxEnums::transportTypeFromString(mTransport)), true);
    model->setRegistrarUri(mRegistrarUri);
    model->setOutboundProxyUri(mOutboundProxyUri);
    model->setStunServer(mStunServer);
    model->setIceEnabled(mIceEnabled);
    model->setAvpfEnabled(mAvpfEnabled);
    model->setBundleModeEnabled(mBundleModeEnabled);
    model->setExpire(mExpire);
    model->setConferenceFactoryAddress(mConferenceFactoryAddress);
    model->setAudioVideoConferenceFactoryAddress(mAudioVideoConferenceFactoryAddress);
    model->setKestServerUrl(mKestServerUrl);
    model->setVoicemailAddress(mVoicemailAddress);
}

void AccountCore::writeFromModel(const std::shared_ptr<AccountModel> &model) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    setUnreadCallNotifications(model->getMissedCallsCount());
    setUnreadMessageNotifications(model->getUnreadMessagesCount());
    onMwiServerAddressChanged(model->getMwiServerAddress());
    onTransportChanged(ParlovoxEnums::transportTypeToString(ParlovoxEnums::fromSdk(model->getTransport())));
    onRegistrarUriChanged(model->getRegistrarUri());
    onOutboundProxyUriChanged(model->getOutboundProxyUri());
    onStunServerChanged(model->getStunServer());
    onIceEnabledChanged(model->getIceEnabled());
    onAvpfEnabledChanged(model->getAvpfEnabled());
    onBundleModeEnabledChanged(model->getBundleModeEnabled());
    onExpireChanged(model->getExpire());
    onConferenceFactoryAddressChanged(model->getConferenceFactoryAddress());
    onAudioVideoConferenceFactoryAddressChanged(model->getAudioVideoConferenceFactoryAddress());
    onKestServerUrlChanged(model->getKestServerUrl());
    onVoicemailAddressChanged(model->getVoicemailAddress());
}

void AccountCore::reset(const AccountCore &other) {
    setUnreadNotifications(other.mUnreadNotifications);
    setUnreadCallNotifications(other.mUnreadCallNotifications);
    setUnreadMessageNotifications(other.mUnreadMessageNotifications);
    onMwiServerAddressChanged(other.mMwiServerAddress);
    onVoicemailAddressChanged(other.mVoicemailAddress);
    onTransportChanged(other.mTransport);
    onRegistrarUriChanged(other.mRegistrarUri);
    onOutboundProxyUriChanged(other.mOutboundProxyUri);
    onStunServerChanged(other.mStunServer);
    onIceEnabledChanged(other.mIceEnabled);
    onAvpfEnabledChanged(other.mAvpfEnabled);
    onBundleModeEnabledChanged(other.mBundleModeEnabled);
    onExpireChanged(other.mExpire);
    onConferenceFactoryAddressChanged(other.mConferenceFactoryAddress);
    onAudioVideoConferenceFactoryAddressChanged(other.mAudioVideoConferenceFactoryAddress);
    onKestServerUrlChanged(other.mKestServerUrl);
}

void AccountCore::removeAccount() {
    if (!mAccountModelConnection)
        return;
    auto model = mAccountModel;
    mAccountModelConnection->invokeToModel([model]() { model->removeAccount(); });
}

void AccountCore::save() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mAccountModel || !mAccountModelConnection)
        return;
    std::shared_ptr<AccountCore> snapshot(new AccountCore(*this), [](AccountCore *core) { core->deleteLater(); });
    auto connection = mAccountModelConnection;
    auto model = mAccountModel;
    AccountCore *core = this;
    connection->invokeToModel([connection, model, snapshot, core]() {
        Thread::mustBeInParlovoxThread(core->log().arg("save"));
        // A refused value keeps the account unsaved, so the page shows the error and no success.
        int refused = 0;
        auto counter = QObject::connect(
            model.get(), &AccountModel::setValueFailed, model.get(), [&refused]() { ++refused; }, Qt::DirectConnection);
        snapshot->writeIntoModel(model);
        QObject::disconnect(counter);
        connection->invokeToCore([core, refused]() {
            if (refused == 0)
                core->setIsSaved(true);
            core->undo();
        });
    });
}

void AccountCore::undo() {
    if (!mAccountModel || !mAccountModelConnection)
        return;
    std::shared_ptr<AccountCore> snapshot(new AccountCore(*this), [](AccountCore *core) { core->deleteLater(); });
    auto connection = mAccountModelConnection;
    auto model = mAccountModel;
    AccountCore *core = this;
    connection->invokeToModel([connection, model, snapshot, core]() {
        snapshot->writeFromModel(model);
        connection->invokeToCore([core, snapshot]() { core->reset(*snapshot); });
    });
}

void AccountCore::resetToAutomaticPresence() {
    emit lResetToAutomaticPresence(false, true);
}
