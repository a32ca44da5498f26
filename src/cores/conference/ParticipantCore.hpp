#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/conference/ParticipantModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CoreModel;

// One member of a conference as the interface sees it, in the GUI thread: a copy taken when it was built, whose
// name follows the contact book and whose isMe follows its address.
class ParticipantCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ParticipantCore)

    Q_PROPERTY(QString sipAddress READ getSipAddress WRITE setSipAddress NOTIFY sipAddressChanged FINAL)
    Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged FINAL)
    Q_PROPERTY(QString username READ getUsername WRITE setUsername NOTIFY usernameChanged FINAL)
    Q_PROPERTY(bool isAdmin READ getIsAdmin WRITE setIsAdmin NOTIFY isAdminChanged FINAL)
    Q_PROPERTY(bool isMe READ getIsMe NOTIFY isMeChanged FINAL)
    Q_PROPERTY(QDateTime creationTime READ getCreationTime CONSTANT FINAL)
    Q_PROPERTY(bool focus READ getIsFocus CONSTANT FINAL)
    Q_PROPERTY(ParlovoxEnums::SecurityLevel securityLevel READ getSecurityLevel NOTIFY securityLevelChanged FINAL)
    Q_PROPERTY(int deviceCount READ getDeviceCount NOTIFY deviceCountChanged FINAL)
    Q_PROPERTY(QVariantList devices READ getParticipantDevices NOTIFY deviceChanged FINAL)

public:
    // SDK thread for an engine participant; the core is wired and moved to the GUI thread. The conference's own
    // local participant is given as such: its address need not be one the accounts answer to.
    static QSharedPointer<ParticipantCore> create(const std::shared_ptr<parlovox::Participant> &participant,
                                                  bool isLocalParticipant = false);

    explicit ParticipantCore(const std::shared_ptr<parlovox::Participant> &participant,
                             bool isLocalParticipant = false);
    ~ParticipantCore() override;

    void setSelf(QSharedPointer<ParticipantCore> me);

    QString getSipAddress() const { return mSipAddress; }
    QString getDisplayName() const { return mDisplayName; }
    QString getUsername() const { return mUsername; }
    bool getIsAdmin() const { return mIsAdmin; }
    bool getIsMe() const { return mIsMe; }
    QDateTime getCreationTime() const { return mCreationTime; }
    bool getIsFocus() const { return mIsFocus; }
    ParlovoxEnums::SecurityLevel getSecurityLevel() const { return mSecurityLevel; }
    int getDeviceCount() const { return static_cast<int>(mParticipantDevices.size()); }
    QVariantList getParticipantDevices() const { return mParticipantDevices; }

    void setSipAddress(const QString &address);
    void setDisplayName(const QString &name);
    void setUsername(const QString &name);
    void setIsAdmin(bool admin);
    void setIsMe(bool isMe);
    void setSecurityLevel(ParlovoxEnums::SecurityLevel level);
    // Asks the SDK thread whether the address is one of this user's.
    void updateIsMe();

signals:
    void securityLevelChanged();
    void deviceSecurityLevelChanged(std::shared_ptr<const parlovox::Address> device);
    void sipAddressChanged();
    void isAdminChanged();
    void isFocusChanged();
    void isMeChanged();
    void deviceCountChanged();
    void invitingChanged();
    void creationTimeChanged();
    void displayNameChanged();
    void usernameChanged();
    void lStartInvitation(int secs = 30);
    void lSetIsAdmin(bool status);
    void invitationTimeout(ParticipantCore *model);
    void deviceChanged();

public slots:
    void onSecurityLevelChanged();
    void onDeviceSecurityLevelChanged(std::shared_ptr<const parlovox::Address> device);
    void onEndOfInvitation();

private:
    std::shared_ptr<ParticipantModel> mParticipantModel;
    QSharedPointer<SafeConnection<ParticipantCore, ParticipantModel>> mParticipantConnection;
    QSharedPointer<SafeConnection<ParticipantCore, CoreModel>> mCoreModelConnection;
    QVariantList mParticipantDevices;
    QString mDisplayName;
    QString mUsername;
    QString mSipAddress;
    QDateTime mCreationTime;
    bool mIsAdmin = false;
    bool mIsFocus = false;
    ParlovoxEnums::SecurityLevel mSecurityLevel = ParlovoxEnums::SecurityLevel::None;
    bool mIsMe = false;
};
