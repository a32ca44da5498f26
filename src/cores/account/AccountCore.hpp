/*
 * Declares the QML face of an account: properties, the signals that announce them and the requests
 * that change them. Many properties use an l-signal as their WRITE accessor, so assigning one in
 * QML emits a request, and the stored value changes when the model reports back. The edit fields
 * are generated from the list macro QUILBEX7_ACCOUNT_EDIT_FIELDS, which is expanded here for
 * properties, accessors and signals, so the three cannot drift apart. Behind the accessors, edit()
 * handles a change by the user and followModel() one reported by the model; they differ in whether
 * the account becomes unsaved.
 */
#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/account/AccountEditFields.hpp"
#include "models/account/AccountModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <type_traits>

// A forward declaration is enough, since the type is only named inside a QSharedPointer member
// here; AccountCore.cpp includes the full definition.
class CoreModel;

// Turns one list entry into a property. The trailing dots take the further arguments of an entry,
// so macros that need different parts of it can share the same list. WRITE goes to set##Name, so
// assigning in QML marks the account unsaved.
#define QUILBEX7_ACCOUNT_EDIT_PROPERTY(Type, name, Name, ...)                                                          \
    Q_PROPERTY(Type name READ get##Name WRITE set##Name NOTIFY name##Changed FINAL)
// The edit field as QML writes it (marks the account unsaved) and as the model reports it (leaves isSaved alone).
#define QUILBEX7_ACCOUNT_EDIT_ACCESSORS(Type, name, Name, ...)                                                         \
    Type get##Name() const {                                                                                           \
        return mFields.name;                                                                                           \
    }                                                                                                                  \
    void set##Name(const Type &value) {                                                                                \
        edit(&AccountEditFields::name, value, &AccountCore::name##Changed);                                            \
    }                                                                                                                  \
    void on##Name##Changed(const Type &value) {                                                                        \
        followModel(&AccountEditFields::name, value, &AccountCore::name##Changed);                                     \
    }
// These signals carry no argument, as edit() and plainUpdate() call them through a member pointer
// with an empty argument list.
#define QUILBEX7_ACCOUNT_EDIT_SIGNAL(Type, name, ...) void name##Changed();

// One engine account as the interface sees it, in the GUI thread. Values come from the account at construction
// and from its model afterwards; changes go to the model as l-requests, except the connection parameters,
// which are edited here and written by save().
class AccountCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(AccountCore)

    Q_PROPERTY(QString contactAddress READ getContactAddress CONSTANT FINAL)
    Q_PROPERTY(QString identityAddress READ getIdentityAddress CONSTANT FINAL)
    Q_PROPERTY(QString pictureUri READ getPictureUri WRITE lSetPictureUri NOTIFY pictureUriChanged FINAL)
    Q_PROPERTY(
        ParlovoxEnums::RegistrationState registrationState READ getRegistrationState NOTIFY registrationStateChanged FINAL)
    Q_PROPERTY(bool isDefaultAccount READ getIsDefaultAccount NOTIFY defaultAccountChanged FINAL)
    Q_PROPERTY(int unreadNotifications READ getUnreadNotifications NOTIFY unreadNotificationsChanged FINAL)
    Q_PROPERTY(int unreadCallNotifications READ getUnreadCallNotifications NOTIFY unreadCallNotificationsChanged FINAL)
    Q_PROPERTY(
        int unreadMessageNotifications READ getUnreadMessageNotifications NOTIFY unreadMessageNotificationsChanged FINAL)
    Q_PROPERTY(QString displayName READ getDisplayName WRITE lSetDisplayName NOTIFY displayNameChanged FINAL)
    Q_PROPERTY(QVariantList dialPlans READ getDialPlans CONSTANT FINAL)
    Q_PROPERTY(QVariantMap dialPlan READ getDialPlan WRITE lSetDialPlan NOTIFY dialPlanChanged FINAL)
    Q_PROPERTY(
        QString humaneReadableRegistrationState READ getHumaneReadableRegistrationState NOTIFY registrationStateChanged FINAL)
    Q_PROPERTY(QString humaneReadableRegistrationStateExplained READ getHumaneReadableRegistrationStateExplained NOTIFY
                   registrationStateChanged FINAL)
    Q_PROPERTY(bool registerEnabled READ getRegisterEnabled WRITE lSetRegisterEnabled NOTIFY registerEnabledChanged FINAL)
    Q_PROPERTY(QVariantList devices READ getDevices WRITE setDevices NOTIFY devicesChanged FINAL)
    Q_PROPERTY(bool notificationsAllowed READ getNotificationsAllowed WRITE lSetNotificationsAllowed NOTIFY
                   notificationsAllowedChanged FINAL)
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_ACCOUNT_EDIT_PROPERTY)
    Q_PROPERTY(QStringList transports READ getTransports CONSTANT FINAL)
    Q_PROPERTY(bool isSaved READ getIsSaved WRITE setIsSaved NOTIFY isSavedChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::Presence presence READ getPresence WRITE lSetPresence NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QColor presenceColor READ getPresenceColor NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QUrl presenceIcon READ getPresenceIcon NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QString presenceStatus READ getPresenceStatus NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QColor registrationColor READ getRegistrationColor NOTIFY registrationStateChanged FINAL)
    Q_PROPERTY(QUrl registrationIcon READ getRegistrationIcon NOTIFY registrationStateChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::Presence explicitPresence READ getExplicitPresence WRITE setExplicitPresence NOTIFY
                   presenceChanged FINAL)
    Q_PROPERTY(QString presenceNote READ getPresenceNote WRITE setPresenceNote NOTIFY presenceChanged FINAL)
    Q_PROPERTY(int maxPresenceNoteSize READ getMaxPresenceNoteSize CONSTANT FINAL)
    Q_PROPERTY(bool publishEnabled READ getPublishEnabled CONSTANT FINAL)
    Q_PROPERTY(int voicemailCount READ getVoicemailCount WRITE setVoicemailCount NOTIFY voicemailCountChanged FINAL)
    Q_PROPERTY(bool showMwi READ getShowMwi WRITE setShowMwi NOTIFY showMwiChanged FINAL)

public:
    // SDK thread: builds the core and its model, moves the core to the GUI thread and wires both.
    static QSharedPointer<AccountCore> create(const std::shared_ptr<parlovox::Account> &account);

    // Must run in the SDK thread and leaves the object unconnected; create() does the remaining
    // steps.
    explicit AccountCore(const std::shared_ptr<parlovox::Account> &account);
    // Must run in the GUI thread, which the deleter chosen in create() sees to.
    ~AccountCore() override;

    // Creates the connections to the account's model and to CoreModel. Needs the shared pointer
    // that owns this object, so it cannot be part of the constructor.
    void setSelf(QSharedPointer<AccountCore> me);
    // Returns a reference to the member; copy the pointer if it has to outlive this object.
    const std::shared_ptr<AccountModel> &getModel() const;

    QString getContactAddress() const { return mContactAddress; }
    QString getIdentityAddress() const { return mIdentityAddress; }
    QString getPictureUri() const { return mPictureUri; }
    ParlovoxEnums::RegistrationState getRegistrationState() const { return mRegistrationState; }
    bool getIsDefaultAccount() const { return mIsDefaultAccount; }
    // The sum of missed calls and unread messages, taken from the account at construction and from
    // the model's reports later.
    int getUnreadNotifications() const { return mUnreadNotifications; }
    int getUnreadCallNotifications() const { return mUnreadCallNotifications; }
    int getUnreadMessageNotifications() const { return mUnreadMessageNotifications; }
    QString getDisplayName() const { return mDisplayName; }
    // Constant for QML because the list is filled in the constructor and not changed afterwards.
    QVariantList getDialPlans() const { return mDialPlans; }
    QVariantMap getDialPlan() const { return mDialPlan; }
    QString getHumaneReadableRegistrationState() const;
    QString getHumaneReadableRegistrationStateExplained() const;
    bool getRegisterEnabled() const { return mRegisterEnabled; }
    QVariantList getDevices() const { return mDevices; }
    // Stores the list and emits devicesChanged if it differs; nothing is sent to the model and
    // isSaved stays as it is.
    void setDevices(const QVariantList &devices);
    bool getNotificationsAllowed() const { return mNotificationsAllowed; }
    QStringList getTransports() const { return mTransports; }
    bool getIsSaved() const { return mIsSaved; }
    ParlovoxEnums::Presence getPresence() const { return mPresence; }
    QColor getPresenceColor() const;
    QUrl getPresenceIcon() const;
    QString getPresenceStatus() const;
    QColor getRegistrationColor() const;
    QUrl getRegistrationIcon() const;
    ParlovoxEnums::Presence getExplicitPresence() const { return mExplicitPresence; }
    void setExplicitPresence(ParlovoxEnums::Presence presence);
    QString getPresenceNote() const { return mPresenceNote; }
    // Sends the current presence to the model again, together with the new note. An unchanged note
    // sends nothing.
    void setPresenceNote(const QString &note);
    int getMaxPresenceNoteSize() const { return mMaxPresenceNoteSize; }
    bool getPublishEnabled() const { return mPublishEnabled; }
    int getVoicemailCount() const { return mVoicemailCount; }
    // Local only, like setShowMwi(): the value is stored and announced, but no request goes to the
    // model.
    void setVoicemailCount(int count);
    bool getShowMwi() const { return mShowMwi; }
    void setShowMwi(bool show);

    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_ACCOUNT_EDIT_ACCESSORS)
    void setIsSaved(bool saved);

    // Updates that follow the model: store and announce a different value; never touch isSaved.
    void onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                    parlovox::RegistrationState state, const std::string &message);
    void onDefaultAccountChanged(bool isDefault);
    void onPictureUriChanged(const QString &uri);
    void onDisplayNameChanged(const QString &name);
    void onDialPlanChanged(const QVariantMap &dialPlan);
    void onRegisterEnabledChanged(bool enabled);
    void onNotificationsAllowedChanged(bool value);
    // Sets the total alone. The call and message counts have their own setters and are not added
    // up here.
    void setUnreadNotifications(int unread);
    void setUnreadCallNotifications(int unread);
    void setUnreadMessageNotifications(int unread);

    // Gives -1 for a map that is not in the list, which the lSetDialPlan handler takes as a reason
    // to ignore the request.
    int getDialPlanIndex(const QVariantMap &dialPlan) const;
    // The values an undo read from the model, each applied as the model's report of it.
    void reset(const AccountEditFields &fields, int missedCalls, int unreadMessages);

    Q_INVOKABLE void removeAccount();
    // Call from the GUI thread. Returns before the values are written; isSaved turns true later,
    // and only if no value was refused.
    Q_INVOKABLE void save();
    // Replaces the edited fields with the model's values, also asynchronously. It does not set
    // isSaved.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void resetToAutomaticPresence();

signals:
    // Signals without arguments can be handed to plainUpdate(). Those that carry a value are
    // emitted by hand in their setters.
    void voicemailCountChanged();
    void showMwiChanged();
    void pictureUriChanged();
    void registrationStateChanged(const QString &message);
    void conferenceInformationUpdated();
    void defaultAccountChanged(bool isDefault);
    void unreadNotificationsChanged(int unread);
    void unreadCallNotificationsChanged(int unread);
    void unreadMessageNotificationsChanged(int unread);
    void displayNameChanged();
    void dialPlanChanged();
    void registerEnabledChanged();
    void devicesChanged();
    void notificationsAllowedChanged();
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_ACCOUNT_EDIT_SIGNAL)
    void removed();
    void isSavedChanged();
    void presenceChanged();
    void setValueFailed(const QString &error);

    // From here on the signals are requests to the model. Emitting one changes no member of this
    // class, so the property keeps its old value until the model reports the new one.
    void lSetPictureUri(const QString &pictureUri);
    void lSetDefaultAccount();
    void lResetMissedCalls();
    void lResetUnreadMessages();
    void lRefreshNotifications();
    void lSetDisplayName(const QString &displayName);
    // Expects a whole entry from dialPlans, not a prefix string; the handler looks up its position
    // in that list.
    void lSetDialPlan(const QVariantMap &internationalPrefix);
    void lSetRegisterEnabled(bool enabled);
    void lSetNotificationsAllowed(bool value);
    // The defaults let this signal serve as the WRITE accessor of presence, which passes one
    // argument. Assigning Busy in QML thus arrives as Busy, userInitiated true, resetToAuto false.
    void lSetPresence(ParlovoxEnums::Presence presence, bool userInitiated = true, bool resetToAuto = false);
    // Carries no presence: the handler picks Busy or Online from the number of calls.
    // resetToAutomaticPresence() overrides both defaults.
    void lResetToAutomaticPresence(bool userInitiated = true, bool resetToAuto = false);

private:
    // The shared core of the simple setters. The field and the value must have the same type T,
    // and the signal must take no arguments.
    template <typename T, typename Signal> void plainUpdate(T &field, const T &value, Signal signal);
    template <typename T, typename Signal> void edit(T AccountEditFields::*field, const T &value, Signal signal);
    template <typename T, typename Signal> void followModel(T AccountEditFields::*field, const T &value, Signal signal);
    // The meetings switch follows the default account's meeting server.
    void applyMeetingsSwitch(const QString &audioVideoConferenceFactoryAddress);

    int mVoicemailCount = 0;
    bool mShowMwi = false;
    QString mContactAddress;
    QString mIdentityAddress;
    QString mPictureUri;
    QString mDisplayName;
    // Index 0 is a placeholder, so entry n stands for plan n - 1 of the model: entry 1 is plan 0.
    // The position matters, because requests and reports are translated by it.
    QVariantList mDialPlans;
    // A copy of the selected entry of mDialPlans, or an empty map after a report whose index is
    // outside that list.
    QVariantMap mDialPlan;
    bool mRegisterEnabled = false;
    bool mIsDefaultAccount = false;
    ParlovoxEnums::RegistrationState mRegistrationState = ParlovoxEnums::RegistrationState::None;
    int mUnreadNotifications = 0;
    int mUnreadCallNotifications = 0;
    int mUnreadMessageNotifications = 0;
    QVariantList mDevices;
    bool mNotificationsAllowed = true;
    // Holds the page's unsaved edits as well as the values the model reports, so a report for a
    // field replaces an edit of that field. save() sends a copy of it.
    AccountEditFields mFields;
    QStringList mTransports;
    ParlovoxEnums::Presence mPresence = ParlovoxEnums::Presence::Undefined;
    // Undefined means that no presence was chosen by the user, and setPresenceNote() derives its
    // userInitiated argument from that.
    ParlovoxEnums::Presence mExplicitPresence = ParlovoxEnums::Presence::Undefined;
    // The presence handlers read the note from here, so it must be up to date before lSetPresence
    // is emitted.
    QString mPresenceNote;
    // The same 140 is the fallback for a missing configuration entry, so the limit is equal with
    // and without an engine.
    int mMaxPresenceNoteSize = 140;
    bool mPublishEnabled = false;
    // Starts true because the fields have just been read from the account. edit() sets it to false
    // and a save without refusals sets it back.
    bool mIsSaved = true;
    // Created in the constructor. Lambdas that may run later in the SDK thread take a copy of this
    // pointer to keep the model alive.
    std::shared_ptr<AccountModel> mAccountModel;
    // Null until setSelf() has run, so methods that use it check it first.
    QSharedPointer<SafeConnection<AccountCore, AccountModel>> mAccountModelConnection;
    // Reloads of the fields from the model: only the newest one's values are shown.
    RequestGeneration mReloads;
    // Brings in reads of chat messages, after which the account's model is asked to refresh its
    // unread counts.
    QSharedPointer<SafeConnection<AccountCore, CoreModel>> mCoreModelConnection;
};

// The user's route into a field. Setting the value it already has does nothing and does not mark
// the account unsaved. There is no comparison with the last saved state: changing A to B and back
// to A leaves isSaved false.
template <typename T, typename Signal>
void AccountCore::edit(T AccountEditFields::*field, const T &value, Signal signal) {
    if (mFields.*field == value)
        return;
    // Stored before the signal, since bindings read the getter again as soon as it is emitted.
    mFields.*field = value;
    emit(this->*signal)();
    setIsSaved(false);
}

// The model's route into a field, which does not call setIsSaved(). The type test has to be
// constexpr, because comparing member pointers compiles only when T is the type of that field. For
// the meeting server address the switch is applied even if the text is equal, for example when an
// undo reads back the same address.
template <typename T, typename Signal>
void AccountCore::followModel(T AccountEditFields::*field, const T &value, Signal signal) {
    plainUpdate(mFields.*field, value, signal);
    // Every report counts, changed or not.
    if constexpr (std::is_same_v<T, QString>)
        if (field == &AccountEditFields::audioVideoConferenceFactoryAddress)
            applyMeetingsSwitch(value);
}

// Equal values end here without a signal, which keeps a report that repeats a known value from
// waking the bindings. The new value is in place before the signal goes out.
template <typename T, typename Signal> void AccountCore::plainUpdate(T &field, const T &value, Signal signal) {
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
}
