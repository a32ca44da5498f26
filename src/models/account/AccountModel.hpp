#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>
#include <QTimer>

#include <list>
#include <map>
#include <memory>
#include <string>

#include <parlovox/account.hh>

namespace parlovox {
class ChatRoom;
class DialPlan;
class ConferenceInfo;
} // namespace parlovox

// What message-waiting indications last said of an account; kept across the account's models.
struct AccountUserData {
    int voicemailCount = 0;
    bool showMwi = false;
};

// One engine account in the SDK thread: its callbacks as signals, its parameters, presence, picture and
// per-account settings. Several models may wrap the same account; they share only the account and the
// voicemail records.
class AccountModel : public ::Listener<parlovox::Account, parlovox::AccountListener>,
                     public parlovox::AccountListener,
                     public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountModel)

public:
    explicit AccountModel(const std::shared_ptr<parlovox::Account> &account, QObject *parent = nullptr);
    ~AccountModel() override;

    // A model held by a shared pointer that deletes it in its own thread, already listening to its account.
    static std::shared_ptr<AccountModel> create(const std::shared_ptr<parlovox::Account> &account);

    void setSdkListener(const std::shared_ptr<parlovox::AccountListener> &listener);
    std::shared_ptr<parlovox::Account> getAccount() const;

    void setDefault();
    void removeAccount();

    int getUnreadMessagesCount() const;
    int getMissedCallsCount() const;
    void refreshUnreadNotifications();
    void resetMissedCallsCount();
    std::list<std::shared_ptr<parlovox::ChatRoom>> getChatRooms() const;

    static std::shared_ptr<AccountUserData> getUserData(const std::shared_ptr<parlovox::Account> &account);
    static void setUserData(const std::shared_ptr<parlovox::Account> &account,
                            const std::shared_ptr<AccountUserData> &data);
    static void removeUserData(const std::shared_ptr<parlovox::Account> &account);

    // Parameters.
    QString getRegistrarUri() const;
    QString getOutboundProxyUri() const;
    bool getOutboundProxyEnabled() const;
    parlovox::TransportType getTransport() const;
    QString getStunServer() const;
    bool getIceEnabled() const;
    bool getAvpfEnabled() const;
    bool getBundleModeEnabled() const;
    int getExpire() const;
    QString getConferenceFactoryAddress() const;
    QString getAudioVideoConferenceFactoryAddress() const;
    QString getMwiServerAddress() const;
    QString getVoicemailAddress() const;
    QString getKestServerUrl() const;
    static QString dialPlanAsString(const std::shared_ptr<parlovox::DialPlan> &dialPlan);

    void setRegistrarUri(QString value);
    void setOutboundProxyUri(QString value);
    void setOutboundProxyEnabled(bool value);
    void setTransport(parlovox::TransportType value, bool apply);
    void setStunServer(QString value);
    void setIceEnabled(bool value);
    void setAvpfEnabled(bool value);
    void setBundleModeEnabled(bool value);
    void setExpire(int value);
    void setRegisterEnabled(bool enabled);
    void setConferenceFactoryAddress(QString value);
    void setAudioVideoConferenceFactoryAddress(QString value);
    void setVoicemailAddress(QString value);
    void setMwiServerAddress(QString value);
    void setKestServerUrl(QString value);
    void setDisplayName(QString displayName);
    void setDialPlan(int index);

    // Presence, picture, per-account settings and voicemail.
    int getVoicemailCount() const;
    bool getShowMwi() const;
    std::string getConfigAccountUiSection() const;
    bool getNotificationsAllowed() const;
    // The same for any account, without a model of its own: a model listens to the engine for as long as it lives.
    static bool notificationsAllowed(const std::shared_ptr<parlovox::Account> &account);
    void setNotificationsAllowed(bool value);
    bool getForwardToVoicemailInDndPresence() const;
    ParlovoxEnums::Presence getPresence() const;
    void setPresence(ParlovoxEnums::Presence presence, bool userInitiated, bool resetToAuto,
                     const QString &presenceNote);
    void setPictureUri(QString uri);

    void onDefaultAccountChanged();

signals:
    void registrationStateChanged(const std::shared_ptr<parlovox::Account> &account, parlovox::RegistrationState state,
                                  const std::string &message);
    void conferenceInformationUpdated(const std::shared_ptr<parlovox::Account> &account,
                                      const std::list<std::shared_ptr<parlovox::ConferenceInfo>> &infos);
    void defaultAccountChanged(bool isDefault);
    void pictureUriChanged(QString uri);
    void unreadNotificationsChanged(int unreadMessagesCount, int unreadCallsCount);
    void displayNameChanged(QString displayName);
    void dialPlanChanged(int index);
    void registerEnabledChanged(bool enabled);
    void notificationsAllowedChanged(bool value);
    void mwiServerAddressChanged(QString value);
    void transportChanged(parlovox::TransportType value);
    void registrarUriChanged(QString value);
    void outboundProxyUriChanged(QString value);
    void outboundProxyEnabledChanged(bool value);
    void stunServerChanged(QString value);
    void iceEnabledChanged(bool value);
    void avpfEnabledChanged(bool value);
    void bundleModeEnabledChanged(bool value);
    void expireChanged(int value);
    void conferenceFactoryAddressChanged(QString value);
    void audioVideoConferenceFactoryAddressChanged(QString value);
    void kestServerUrlChanged(QString value);
    void removed();
    void voicemailCountChanged(int count);
    void showMwiChanged(bool show);
    void voicemailAddressChanged(QString value);
    void presenceChanged(ParlovoxEnums::Presence presence, bool userInitiated);
    void setValueFailed(const QString &errorMessage);

private:
    void onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                    parlovox::RegistrationState state, const std::string &message) override;
    void
    onMessageWaitingIndicationChanged(const std::shared_ptr<parlovox::Account> &account,
                                      const std::shared_ptr<const parlovox::MessageWaitingIndication> &mwi) override;
    void onConferenceInformationUpdated(const std::shared_ptr<parlovox::Account> &account,
                                        const std::list<std::shared_ptr<parlovox::ConferenceInfo>> &infos) override;

    void refreshPictureAndName();
    void onAccountRemovedByCore(const std::shared_ptr<parlovox::Account> &account);
    void removalCleanUp(const QString &message);
    // Applies a copy of the parameters changed by edit.
    template <typename Edit> int editParams(Edit &&edit);

    bool mToRemove = false;
    // The counts are read once per pass of the SDK thread's loop, however many events of that pass changed them: a
    // flood of messages must not have every room and the call history counted again for each one.
    QTimer mUnreadRefresh;

    static std::map<std::shared_ptr<parlovox::Account>, std::shared_ptr<AccountUserData>> gUserData;
};
