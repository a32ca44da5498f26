/*
 * Mirrors one engine account in an object that QML can bind to, while the account itself stays
 * with the SDK thread. The constructor takes a first snapshot in the SDK thread, create() then
 * moves the object to the GUI thread, and setSelf() wires it to its AccountModel. From then on a
 * model notification ends in a handler that stores the value and emits the property's signal, and
 * an l-request travels the other way. The edit fields take a separate route: they collect in
 * mFields, save() writes a copy of them to the model and undo() reads them back.
 */
#include "AccountCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/account/AccountSupport.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <tuple>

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

// Call this instead of the constructor, because the three steps depend on their order. The
// constructor needs the SDK thread, the move has to be made from the thread the object still
// belongs to, and setSelf() needs the finished shared pointer.
QSharedPointer<AccountCore> AccountCore::create(const std::shared_ptr<parlovox::Account> &account) {
    // With deleteLater as the deleter, the destructor runs from the event loop of the thread the
    // object lives in. The last reference may therefore be dropped in the SDK thread and the
    // main-thread check in the destructor still holds.
    QSharedPointer<AccountCore> core(new AccountCore(account), &QObject::deleteLater);
    core->moveToThread(App::getInstance()->thread());
    core->setSelf(core);
    return core;
}

// Takes the snapshot while still in the SDK thread, so account values can be read directly and no
// signal has to be emitted. The QObject parent is null because Qt refuses to move an object that
// has a parent to another thread.
AccountCore::AccountCore(const std::shared_ptr<parlovox::Account> &account) : QObject(nullptr) {
    // The shared pointer from create() owns this object. Without this call the QML engine could
    // take ownership when the object is returned to it and destroy it during garbage collection.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    // The contact address may be null; the property then holds an empty string. The identity
    // address below is treated the same way.
    auto contact = account->getContactAddress();
    mContactAddress = contact ? toQString(contact->asStringUriOnly()) : QString();
    // A clone is used because the display name step below may change these parameters; the account
    // takes such a change over through setParams().
    auto params = account->getParams()->clone();
    auto identity = params->getIdentityAddress();
    mIdentityAddress = identity ? toQString(identity->asStringUriOnly()) : QString();
    mPictureUri = toQString(params->getPictureUri());
    mRegistrationState = ParlovoxEnums::fromSdk(account->getState());
    auto engine = CoreModel::getInstance()->getCore();
    // Without an engine the account counts as not default, which also keeps applyMeetingsSwitch()
    // from doing anything for it.
    mIsDefaultAccount = engine && engine->getDefaultAccount() == account;
    mUnreadNotifications = account->getMissedCallsCount() + account->getUnreadChatMessageCount();
    mDisplayName = identity ? toQString(identity->getDisplayName()) : QString();
    mPublishEnabled = params->publishEnabled();
    // An identity without a display name gets the one displayNameOf() yields, and that name is
    // written back into the account, not just shown. This happens before AccountModel::create(),
    // so the model starts from an account that already carries the name. Without an identity the
    // name stays empty and the account is left as it is.
    if (mDisplayName.isEmpty() && identity) {
        mDisplayName = AccountSupport::displayNameOf(identity);
        auto named = identity->clone();
        named->setDisplayName(toStdString(mDisplayName));
        params->setIdentityAddress(named);
        account->setParams(params);
    }
    mRegisterEnabled = params->registerEnabled();
    mTransports = {QStringLiteral("UDP"), QStringLiteral("TCP"), QStringLiteral("TLS"), QStringLiteral("DTLS")};
    // Read from the same clone, after the possible display name change, so the edit fields start
    // from the parameters the account now has.
    mFields = AccountEditFields::fromAccount(account, params);

    // Has to come before the presence, notification, voicemail and MWI values below, which are
    // read through the model, and before setSelf(), which connects to it.
    mAccountModel = AccountModel::create(account);

    // These values are kept per account in the engine's configuration, under the section
    // configAccountSection() names. With no engine the member defaults stay: presence Undefined,
    // an empty note and a note size of 140.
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

    // The first entry is a placeholder without a flag, and it is the selection until a prefix
    // matches. It shifts the real plans by one: the plan at position 0 of the factory's list is at
    // index 1 of mDialPlans. The lambdas in setSelf() correct for this shift in both directions,
    // so both must change if the placeholder goes.
    mDialPlan = Utils::createDialPlanVariant(QString(), QStringLiteral(" "));
    mDialPlans.append(mDialPlan);
    const std::string prefix = account->getParams()->getInternationalPrefix();
    for (const auto &plan : parlovox::Factory::get()->getDialPlans()) {
        // The label joins country and calling code: country "France" with code "33" gives "France
        // | +33".
        const auto entry = Utils::createDialPlanVariant(
            toQString(plan->getFlag()), toQString(plan->getCountry() + " | +" + plan->getCountryCallingCode()));
        mDialPlans.append(entry);
        // The loop runs on after a match because it also fills the list. Where several countries
        // share a calling code, the last of them in the factory's list is the one selected.
        if (prefix == plan->getCountryCallingCode())
            mDialPlan = entry;
    }
    mVoicemailCount = mAccountModel->getVoicemailCount();
    mShowMwi = mAccountModel->getShowMwi();
}

// Runs in the main thread through the deleteLater deleter set in create(). The null check covers a
// core that has no model.
AccountCore::~AccountCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    if (mAccountModel)
        mAccountModel->removeListener();
}

const std::shared_ptr<AccountModel> &AccountCore::getModel() const {
    return mAccountModel;
}

// Must run once the shared pointer exists and the constructor has created the model, since both
// ends are handed to SafeConnection. Until then mAccountModelConnection is null, which is why
// save(), undo() and removeAccount() test it.
void AccountCore::setSelf(QSharedPointer<AccountCore> me) {
    mAccountModelConnection = SafeConnection<AccountCore, AccountModel>::create(me, mAccountModel);
    auto connection = mAccountModelConnection.get();
    // Each model notification copies its values in the SDK thread and applies them in the GUI thread.
    AccountCore *core = this;
    connection->forwardToCore(
        &AccountModel::registrationStateChanged,
        [core](const std::shared_ptr<parlovox::Account> &account, parlovox::RegistrationState state,
               const std::string &message) { core->onRegistrationStateChanged(account, state, message); });
    connection->forwardToCore(&AccountModel::conferenceInformationUpdated,
                              [core](const std::shared_ptr<parlovox::Account> &,
                                     const std::list<std::shared_ptr<parlovox::ConferenceInfo>> &) {
                                  emit core->conferenceInformationUpdated();
                              });
    connection->forwardToCore(&AccountModel::defaultAccountChanged,
                              [core](bool isDefault) { core->onDefaultAccountChanged(isDefault); });
    connection->forwardToCore(&AccountModel::pictureUriChanged,
                              [core](const QString &uri) { core->onPictureUriChanged(uri); });
    // The model reports messages first and calls second. A report of 3 messages and 2 calls sets
    // the total to 5, the calls to 2 and the messages to 3; each setter emits its own signal if
    // its number changed.
    connection->forwardToCore(&AccountModel::unreadNotificationsChanged, [core](int messages, int calls) {
        core->setUnreadNotifications(messages + calls);
        core->setUnreadCallNotifications(calls);
        core->setUnreadMessageNotifications(messages);
    });
    connection->forwardToCore(&AccountModel::displayNameChanged,
                              [core](const QString &name) { core->onDisplayNameChanged(name); });
    // The model's index counts real plans, so 1 is added for the placeholder: -1 selects the
    // placeholder at 0, and 4 selects entry 5. An index outside the list gives an empty map
    // instead of an out-of-range access.
    connection->forwardToCore(&AccountModel::dialPlanChanged, [core](int index) {
        const QVariantMap entry = index + 1 >= 0 && index + 1 < core->mDialPlans.size()
                                      ? core->mDialPlans.at(index + 1).toMap()
                                      : QVariantMap();
        core->onDialPlanChanged(entry);
    });
    connection->forwardToCore(&AccountModel::registerEnabledChanged,
                              [core](bool enabled) { core->onRegisterEnabledChanged(enabled); });
    connection->forwardToCore(&AccountModel::notificationsAllowedChanged,
                              [core](bool value) { core->onNotificationsAllowedChanged(value); });
// Expands to one connection for each edit field, from the model's name##Changed to the core's
// on##Name##Changed. The value passes through AccountEditFields::shown() first, so the handler
// receives it in the form the page displays. A field added to the list is wired here without
// further code.
#define QUILBEX7_FOLLOW_MODEL(Type, name, Name, ...)                                                                   \
    connection->forwardToCore(&AccountModel::name##Changed, [core](const auto &value) {                                \
        core->on##Name##Changed(AccountEditFields::shown(value));                                                      \
    });
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_FOLLOW_MODEL)
#undef QUILBEX7_FOLLOW_MODEL
    connection->forwardToCore(&AccountModel::removed, [core]() { emit core->removed(); });
    // Only a presence the user chose is remembered as explicit. Busy reported with userInitiated
    // true sets both members to Busy; reported with false it sets mPresence to Busy and
    // mExplicitPresence to Undefined. The signal is emitted without comparing, as it serves both
    // members.
    connection->forwardToCore(&AccountModel::presenceChanged,
                              [core](ParlovoxEnums::Presence presence, bool userInitiated) {
                                  core->mExplicitPresence = userInitiated ? presence : Presence::Undefined;
                                  core->mPresence = presence;
                                  emit core->presenceChanged();
                              });

    // Requests: copied in the GUI thread, run on the model in the SDK thread.
    auto model = mAccountModel.get();
    connection->forwardToModel(&AccountCore::lSetPictureUri,
                               [model](const QString &uri) { model->setPictureUri(uri); });
    connection->forwardToModel(&AccountCore::lSetDefaultAccount, [model]() { model->setDefault(); });
    connection->forwardToModel(&AccountCore::lResetMissedCalls, [model]() { model->resetMissedCallsCount(); });
    connection->forwardToModel(&AccountCore::lResetUnreadMessages, [model]() {
        const auto chatRooms = model->getChatRooms();
        for (const auto &chatRoom : chatRooms)
            chatRoom->markAsRead();
        // Marking a whole room read is no read message of the program, so nothing else brings the counts back.
        if (!chatRooms.empty())
            model->refreshUnreadNotifications();
    });
    connection->forwardToModel(&AccountCore::lRefreshNotifications, [model]() { model->refreshUnreadNotifications(); });
    connection->forwardToModel(&AccountCore::lSetDisplayName,
                               [model](const QString &name) { model->setDisplayName(name); });
    // Not a plain forward, because the map from QML first has to be turned into a position in the
    // core's own list. An unknown map is logged and dropped before it reaches the model.
    connection->makeConnectToModel(&AccountCore::lSetDialPlan, [connection, core, model](const QVariantMap &map) {
        const int position = core->getDialPlanIndex(map);
        if (position < 0) {
            qWarning().noquote() << core->log().arg("Ignoring a dial plan that is not in the list");
            return;
        }
        // Undoes the placeholder shift: position 0 becomes -1, meaning no plan, and position 5
        // becomes 4.
        connection->invokeToModel([model, position]() { model->setDialPlan(position - 1); });
    });
    connection->forwardToModel(&AccountCore::lSetRegisterEnabled,
                               [model](bool enabled) { model->setRegisterEnabled(enabled); });
    connection->forwardToModel(&AccountCore::lSetNotificationsAllowed,
                               [model](bool value) { model->setNotificationsAllowed(value); });
    connection->makeConnectToModel(
        &AccountCore::lSetPresence,
        [connection, core, model](ParlovoxEnums::Presence presence, bool userInitiated, bool resetToAuto) {
            // The note is not an argument of the signal, so it is read from the core here and
            // captured by value. The inner lambda then works on that copy and does not touch the
            // core from the SDK thread.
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
                // Decided when the request runs, so it reflects the calls at that moment: no call
                // gives Online, one or more give Busy.
                const auto presence = engine->getCallsNb() != 0 ? Presence::Busy : Presence::Online;
                model->setPresence(presence, userInitiated, resetToAuto, note);
            });
        });

    connection->forwardToCore(&AccountModel::voicemailCountChanged, [core](int count) {
        core->mVoicemailCount = count;
        emit core->voicemailCountChanged();
    });
    connection->forwardToCore(&AccountModel::showMwiChanged, [core](bool show) {
        core->mShowMwi = show;
        emit core->showMwiChanged();
    });

    // A second connection, to the model shared by all accounts. The chat room is not compared with
    // this account, so every such signal makes this account's model refresh its counts.
    mCoreModelConnection = SafeConnection<AccountCore, CoreModel>::create(me, CoreModel::getInstance());
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::messageReadInChatRoom,
        [model](const std::shared_ptr<parlovox::ChatRoom> &) { model->refreshUnreadNotifications(); });

    connection->forwardToCore(&AccountModel::setValueFailed,
                              [core](const QString &error) { emit core->setValueFailed(error); });
}

// The blank after the switch is for a state value that has no case. QML reads this text again on
// registrationStateChanged, the signal its property names.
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

// Progress and Refreshing have no summary of their own and fall through to the single blank,
// unlike the short text above, which covers them.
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

// Uses the same grouping as the short status text, except that Progress and Refreshing share one
// colour. A value without a case yields an invalid QColor.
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

// Changes the local value and sends no request to the model. presenceChanged is also the signal of
// the presence, its colour, icon, status and note, so those bindings are evaluated again too.
void AccountCore::setExplicitPresence(ParlovoxEnums::Presence presence) {
    plainUpdate(mExplicitPresence, presence, &AccountCore::presenceChanged);
}

void AccountCore::setPresenceNote(const QString &note) {
    if (note == mPresenceNote)
        return;
    // Stored before the request is emitted, because the lSetPresence handler takes the note from
    // this member. The presence itself is sent unchanged, and it counts as the user's own choice
    // only if an explicit presence is set.
    mPresenceNote = note;
    emit lSetPresence(mPresence, mExplicitPresence != Presence::Undefined, false);
}

void AccountCore::setVoicemailCount(int count) {
    plainUpdate(mVoicemailCount, count, &AccountCore::voicemailCountChanged);
}

void AccountCore::setShowMwi(bool show) {
    plainUpdate(mShowMwi, show, &AccountCore::showMwiChanged);
}

void AccountCore::setIsSaved(bool saved) {
    plainUpdate(mIsSaved, saved, &AccountCore::isSavedChanged);
}

// Emits even when the state is the same as before, so a new message still reaches the page.
void AccountCore::onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &,
                                             parlovox::RegistrationState state, const std::string &message) {
    mRegistrationState = ParlovoxEnums::fromSdk(state);
    qDebug().noquote() << log().arg(Q_FUNC_INFO) << static_cast<int>(mRegistrationState);
    emit registrationStateChanged(toQString(message));
}

// Compares by hand instead of using plainUpdate(), which can only emit signals without arguments.
// The unread count setters below do the same for that reason.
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

// An empty address disables meetings and any other address enables them. Only the default account
// decides, so a report for another account leaves the setting alone.
void AccountCore::applyMeetingsSwitch(const QString &address) {
    if (!mIsDefaultAccount)
        return;
    const bool disable = address.isEmpty();
    // Through the settings model, so that everything showing the switch follows; straight into the configuration
    // only while there is no settings model to tell.
    auto write = [disable]() {
        if (auto settings = SettingsModel::getInstance())
            settings->setDisableMeetingsFeature(disable);
        else if (auto engine = CoreModel::getInstance()->getCore())
            AccountSupport::setDisableMeetingsFeature(engine->getConfig(), disable);
    };
    // The settings belong to the SDK thread.
    if (Thread::isInParlovoxThread())
        write();
    else if (mAccountModelConnection)
        mAccountModelConnection->invokeToModel(write);
}

// Returns a position in mDialPlans, where 0 is the placeholder and a valid answer; -1 means no
// entry equals the map. The whole map is compared, not just one key.
int AccountCore::getDialPlanIndex(const QVariantMap &dialPlan) const {
    for (int i = 0; i < mDialPlans.size(); ++i)
        if (mDialPlans.at(i) == QVariant(dialPlan))
            return i;
    return -1;
}

// Goes through the on##Name##Changed handlers and not the setters. The setters would call edit()
// and mark the account unsaved for values that were just read from the model.
void AccountCore::reset(const AccountEditFields &fields, int missedCalls, int unreadMessages) {
    setUnreadCallNotifications(missedCalls);
    setUnreadMessageNotifications(unreadMessages);
#define QUILBEX7_RESET_FIELD(Type, name, Name, ...) on##Name##Changed(fields.name);
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_RESET_FIELD)
#undef QUILBEX7_RESET_FIELD
}

void AccountCore::removeAccount() {
    if (!mAccountModelConnection)
        return;
    // The lambda holds its own shared pointer, so the model stays alive until the queued removal
    // has run, even if this core is gone by then.
    auto model = mAccountModel;
    mAccountModelConnection->invokeToModel([model]() { model->removeAccount(); });
}

// Works in three steps: copy the fields in the GUI thread, write them in the SDK thread, then
// handle the number of refused values back in the GUI thread. Needs the model and the connection;
// without them it returns and isSaved keeps its value.
void AccountCore::save() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mAccountModel || !mAccountModelConnection)
        return;
    // The SDK thread writes its own copy, never the values the page goes on editing.
    const AccountEditFields edited = mFields;
    auto model = mAccountModel;
    AccountCore *core = this;
    mAccountModelConnection->requestFromModel(
        [model, edited, core]() {
            Thread::mustBeInParlovoxThread(core->log().arg("save"));
            return edited.writeInto(*model);
        },
        [core](int refused) {
            // A refused value keeps the account unsaved, so the page shows the error and no success.
            if (refused == 0)
                core->setIsSaved(true);
            // Runs after success and refusal alike, so the page ends up showing what the model
            // holds. It leaves isSaved alone, so the result set just before it stands.
            core->undo();
        });
}

void AccountCore::undo() {
    if (!mAccountModel || !mAccountModelConnection)
        return;
    auto model = mAccountModel;
    AccountCore *core = this;
    // mReloads numbers the requests. If a second undo starts before the first has answered, the
    // first answer is dropped and cannot overwrite the newer values.
    mAccountModelConnection->requestFromModel(
        mReloads,
        [model]() {
            return std::make_tuple(AccountEditFields::readFrom(*model), model->getMissedCallsCount(),
                                   model->getUnreadMessagesCount());
        },
        [core](const std::tuple<AccountEditFields, int, int> &held) {
            // Unpacks the tuple into the parameters of reset() by position: fields, missed calls,
            // unread messages. The order in make_tuple and in reset() must stay the same, since
            // swapping the two ints would still compile.
            std::apply([core](const auto &...values) { core->reset(values...); }, held);
        });
}

void AccountCore::resetToAutomaticPresence() {
    // Passes false for userInitiated, unlike the signal's default, so the change is not marked as
    // the user's explicit choice.
    emit lResetToAutomaticPresence(false, true);
}
