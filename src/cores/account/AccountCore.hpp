#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/account/AccountModel.hpp"
#include "tools/ParlovoxEnums.hpp"

#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class CoreModel;

// One engine account as the interface sees it, in the GUI thread. Values come from the account at construction
// and from its model afterwards; changes go to the model as l-requests, except the connection parameters,
// which are edited here and written by save().
class AccountCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountCore)

    Q_PROPERTY(QString contactAddress READ getContactAddress CONSTANT)
    Q_PROPERTY(QString identityAddress READ getIdentityAddress CONSTANT)
    Q_PROPERTY(QString pictureUri READ getPictureUri WRITE lSetPictureUri NOTIFY pictureUriChanged)
    Q_PROPERTY(
        ParlovoxEnums::RegistrationState registrationState READ getRegistrationState NOTIFY registrationStateChanged)
    Q_PROPERTY(bool isDefaultAccount READ getIsDefaultAccount NOTIFY defaultAccountChanged)
    Q_PROPERTY(int unreadNotifications READ getUnreadNotifications NOTIFY unreadNotificationsChanged)
    Q_PROPERTY(int unreadCallNotifications READ getUnreadCallNotifications NOTIFY unreadCallNotificationsChanged)
    Q_PROPERTY(
        int unreadMessageNotifications READ getUnreadMessageNotifications NOTIFY unreadMessageNotificationsChanged)
    Q_PROPERTY(QString displayName READ getDisplayName WRITE lSetDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(QVariantList dialPlans READ getDialPlans CONSTANT)
    Q_PROPERTY(QVariantMap dialPlan READ getDialPlan WRITE lSetDialPlan NOTIFY dialPlanChanged)
    Q_PROPERTY(
        QString humaneReadableRegistrationState READ getHumaneReadableRegistrationState NOTIFY registrationStateChanged)
    Q_PROPERTY(QString humaneReadableRegistrationStateExplained READ getHumaneReadableRegistrationStateExplained NOTIFY
                   registrationStateChanged)
    Q_PROPERTY(bool registerEnabled READ getRegisterEnabled WRITE lSetRegisterEnabled NOTIFY registerEnabledChanged)
    Q_PROPERTY(QVariantList devices READ getDevices WRITE setDevices NOTIFY devicesChanged)
    Q_PROPERTY(bool notificationsAllowed READ getNotificationsAllowed WRITE lSetNotificationsAllowed NOTIFY
                   notificationsAllowedChanged)
    Q_PROPERTY(
        QString mwiServerAddress READ getMwiServerAddress WRITE setMwiServerAddress NOTIFY mwiServerAddressChanged)
    Q_PROPERTY(QStringList transports READ getTransports CONSTANT)
    Q_PROPERTY(QString transport READ getTransport WRITE setTransport NOTIFY transportChanged)
    Q_PROPERTY(QString registrarUri READ getRegistrarUri WRITE setRegistrarUri NOTIFY registrarUriChanged)
    Q_PROPERTY(
        QString outboundProxyUri READ getOutboundProxyUri WRITE setOutboundProxyUri NOTIFY outboundProxyUriChanged)
    Q_PROPERTY(QString stunServer READ getStunServer WRITE setStunServer NOTIFY stunServerChanged)
    Q_PROPERTY(bool iceEnabled READ getIceEnabled WRITE setIceEnabled NOTIFY iceEnabledChanged)
    Q_PROPERTY(bool avpfEnabled READ getAvpfEnabled WRITE setAvpfEnabled NOTIFY avpfEnabledChanged)
    Q_PROPERTY(
        bool bundleModeEnabled READ getBundleModeEnabled WRITE setBundleModeEnabled NOTIFY bundleModeEnabledChanged)
    Q_PROPERTY(int expire READ getExpire WRITE setExpire NOTIFY expireChanged)
    Q_PROPERTY(QString conferenceFactoryAddress READ getConferenceFactoryAddress WRITE setConferenceFactoryAddress
                   NOTIFY conferenceFactoryAddressChanged)
    Q_PROPERTY(QString audioVideoConferenceFactoryAddress READ getAudioVideoConferenceFactoryAddress WRITE
                   setAudioVideoConferenceFactoryAddress NOTIFY audioVideoConferenceFactoryAddressChanged)
    Q_PROPERTY(QString kestServerUrl READ getKestServerUrl WRITE setKestServerUrl NOTIFY kestServerUrlChanged)
    Q_PROPERTY(bool isSaved READ getIsSaved WRITE setIsSaved NOTIFY isSavedChanged)
    Q_PROPERTY(
        QString voicemailAddress READ getVoicemailAddress WRITE setVoicemailAddress NOTIFY voicemailAddressChanged)
    Q_PROPERTY(ParlovoxEnums::Presence presence READ getPresence WRITE lSetPresence NOTIFY presenceChanged)
    Q_PROPERTY(QColor presenceColor READ getPresenceColor NOTIFY presenceChanged)
    Q_PROPERTY(QUrl presenceIcon READ getPresenceIcon NOTIFY presenceChanged)
    Q_PROPERTY(QString presenceStatus READ getPresenceStatus NOTIFY presenceChanged)
    Q_PROPERTY(QColor registrationColor READ getRegistrationColor NOTIFY registrationStateChanged)
    Q_PROPERTY(QUrl registrationIcon READ getRegistrationIcon NOTIFY registrationStateChanged)
    Q_PROPERTY(ParlovoxEnums::Presence explicitPresence READ getExplicitPresence WRITE setExplicitPresence NOTIFY
                   presenceChanged)
    Q_PROPERTY(QString presenceNote READ getPresenceNote WRITE setPresenceNote NOTIFY presenceChanged)
    Q_PROPERTY(int maxPresenceNoteSize READ getMaxPresenceNoteSize CONSTANT)
    Q_PROPERTY(bool publishEnabled READ getPublishEnabled CONSTANT)
    Q_PROPERTY(int voicemailCount READ getVoicemailCount WRITE setVoicemailCount NOTIFY voicemailCountChanged)
    Q_PROPERTY(bool showMwi READ getShowMwi WRITE setShowMwi NOTIFY showMwiChanged)

public:
    // SDK thread: builds the core and its model, moves the core to the GUI thread and wires both.
    static QSharedPointer<AccountCore> create(const std::shared_ptr<parlovox::Account> &account);

    explicit AccountCore(const std::shared_ptr<parlovox::Account> &account);
    // A plain holder of the shown and edited values: no model, no connections, no presence.
    AccountCore(const AccountCore &other);
    ~AccountCore() override;

    void setSelf(QSharedPointer<AccountCore> me);
    const std::shared_ptr<AccountModel> &getModel() const;

    QString getContactAddress() const { return mContactAddress; }
    QString getIdentityAddress() const { return mIdentityAddress; }
    QString getPictureUri() const { return mPictureUri; }
    ParlovoxEnums::RegistrationState getRegistrationState() const { return mRegistrationState; }
    bool getIsDefaultAccount() const { return mIsDefaultAccount; }
    int getUnreadNotifications() const { return mUnreadNotifications; }
    int getUnreadCallNotifications() const { return mUnreadCallNotifications; }
    int getUnreadMessageNotifications() const { return mUnreadMessageNotifications; }
    QString getDisplayName() const { return mDisplayName; }
    QVariantList getDialPlans() const { return mDialPlans; }
    QVariantMap getDialPlan() const { return mDialPlan; }
    QString getHumaneReadableRegistrationState() const;
    QString getHumaneReadableRegistrationStateExplained() const;
    bool getRegisterEnabled() const { return mRegisterEnabled; }
    QVariantList getDevices() const { return mDevices; }
    void setDevices(const QVariantList &devices);
    bool getNotificationsAllowed() const { return mNotificationsAllowed; }
    QString getMwiServerAddress() const { return mMwiServerAddress; }
    QStringList getTransports() const { return mTransports; }
    QString getTransport() const { return mTransport; }
    QString getRegistrarUri() const { return mRegistrarUri; }
    QString getOutboundProxyUri() const { return mOutboundProxyUri; }
    QString getStunServer() const { return mStunServer; }
    bool getIceEnabled() const { return mIceEnabled; }
    bool getAvpfEnabled() const { return mAvpfEnabled; }
    bool getBundleModeEnabled() const { return mBundleModeEnabled; }
    int getExpire() const { return mExpire; }
    QString getConferenceFactoryAddress() const { return mConferenceFactoryAddress; }
    QString getAudioVideoConferenceFactoryAddress() const { return mAudioVideoConferenceFactoryAddress; }
    QString getKestServerUrl() const { return mKestServerUrl; }
    bool getIsSaved() const { return mIsSaved; }
    QString getVoicemailAddress() const { return mVoicemailAddress; }
    ParlovoxEnums::Presence getPresence() const { return mPresence; }
    QColor getPresenceColor() const;
    QUrl getPresenceIcon() const;
    QString getPresenceStatus() const;
    QColor getRegistrationColor() const;
    QUrl getRegistrationIcon() const;
    ParlovoxEnums::Presence getExplicitPresence() const { return mExplicitPresence; }
    void setExplicitPresence(ParlovoxEnums::Presence presence);
    QString getPresenceNote() const { return mPresenceNote; }
    void setPresenceNote(const QString &note);
    int getMaxPresenceNoteSize() const { return mMaxPresenceNoteSize; }
    bool getPublishEnabled() const { return mPublishEnabled; }
    int getVoicemailCount() const { return mVoicemailCount; }
    void setVoicemailCount(int count);
    bool getShowMwi() const { return mShowMwi; }
    void setShowMwi(bool show);

    // Edit fields: a different value is stored, announced and marks the account unsaved.
    void setMwiServerAddress(const QString &value);
    void setTransport(const QString &value);
    void setRegistrarUri(const QString &value);
    void setOutboundProxyUri(const QString &value);
    void setStunServer(const QString &value);
    void setIceEnabled(bool value);
    void setAvpfEnabled(bool value);
    void setBundleModeEnabled(bool value);
    void setExpire(int value);
    void setConferenceFactoryAddress(const QString &value);
    void setAudioVideoConferenceFactoryAddress(const QString &value);
    void setKestServerUrl(const QString &value);
    void setVoicemailAddress(const QString &value);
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
    void onMwiServerAddressChanged(const QString &value);
    void onTransportChanged(const QString &value);
    void onRegistrarUriChanged(const QString &value);
    void onOutboundProxyUriChanged(const QString &value);
    void onStunServerChanged(const QString &value);
    void onIceEnabledChanged(bool value);
    void onAvpfEnabledChanged(bool value);
    void onBundleModeEnabledChanged(bool value);
    void onExpireChanged(int value);
    void onConferenceFactoryAddressChanged(const QString &value);
    void onAudioVideoConferenceFactoryAddressChanged(const QString &value);
    void onKestServerUrlChanged(const QString &value);
    void onVoicemailAddressChanged(const QString &value);
    void setUnreadNotifications(int unread);
    void setUnreadCallNotifications(int unread);
    void setUnreadMessageNotifications(int unread);

    int getDialPlanIndex(const QVariantMap &dialPlan) const;
    void writeIntoModel(std::shared_ptr<AccountModel> model) const;
    void writeFromModel(const std::shared_ptr<AccountModel> &model);
    void reset(const AccountCore &other);

    Q_INVOKABLE void removeAccount();
    Q_INVOKABLE void save();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void resetToAutomaticPresence();

signals:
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
    void mwiServerAddressChanged();
    void transportChanged();
    void registrarUriChanged();
    void outboundProxyUriChanged();
    void stunServerChanged();
    void iceEnabledChanged();
    void avpfEnabledChanged();
    void bundleModeEnabledChanged();
    void expireChanged();
    void conferenceFactoryAddressChanged();
    void audioVideoConferenceFactoryAddressChanged();
    void kestServerUrlChanged();
    void removed();
    void isSavedChanged();
    void voicemailAddressChanged();
    void presenceChanged();
    void setValueFailed(const QString &error);

    void lSetPictureUri(const QString &pictureUri);
    void lSetDefaultAccount();
    void lResetMissedCalls();
    void lResetUnreadMessages();
    void lRefreshNotifications();
    void lSetDisplayName(const QString &displayName);
    void lSetDialPlan(const QVariantMap &internationalPrefix);
    void lSetRegisterEnabled(bool enabled);
    void lSetNotificationsAllowed(bool value);
    void lSetPresence(ParlovoxEnums::Presence presence, bool userInitiated = true, bool resetToAuto = false);
    void lResetToAutomaticPresence(bool userInitiated = true, bool resetToAuto = false);

private:
    template <typename T, typename Signal> void plainUpdate(T &field, const T &value, Signal signal);
    template <typename T, typename Signal> void edit(T &field, const T &value, Signal signal);
    // The meetings switch follows the default account's meeting server.
    void applyMeetingsSwitch(const QString &audioVideoConferenceFactoryAddress);

    int mVoicemailCount = 0;
    bool mShowMwi = false;
    QString mContactAddress;
    QString mIdentityAddress;
    QString mPictureUri;
    QString mDisplayName;
    QVariantList mDialPlans;
    QVariantMap mDialPlan;
    bool mRegisterEnabled = false;
    bool mIsDefaultAccount = false;
    ParlovoxEnums::RegistrationState mRegistrationState = ParlovoxEnums::RegistrationState::None;
    int mUnreadNotifications = 0;
    int mUnreadCallNotifications = 0;
    int mUnreadMessageNotifications = 0;
    QVariantList mDevices;
    bool mNotificationsAllowed = true;
    QString mMwiServerAddress;
    QString mTransport;
    QStringList mTransports;
    QString mRegistrarUri;
    QString mOutboundProxyUri;
    QString mStunServer;
    bool mIceEnabled = false;
    bool mAvpfEnabled = false;
    bool mBundleModeEnabled = false;
    int mExpire = 0;
    QString mConferenceFactoryAddress;
    QString mAudioVideoConferenceFactoryAddress;
    QString mKestServerUrl;
    QString mVoicemailAddress;
    ParlovoxEnums::Presence mPresence = ParlovoxEnums::Presence::Undefined;
    ParlovoxEnums::Presence mExplicitPresence = ParlovoxEnums::Presence::Undefined;
    QString mPresenceNote;
    int mMaxPresenceNoteSize = 140;
    bool mPublishEnabled = false;
    bool mIsSaved = true;
    std::shared_ptr<AccountModel> mAccountModel;
    QSharedPointer<SafeConnection<AccountCore, AccountModel>> mAccountModelConnection;
    QSharedPointer<SafeConnection<AccountCore, CoreModel>> mCoreModelConnection;
};
