#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QWeakPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class CoreModel;
class FriendModel;

namespace parlovox {
class Friend;
}

// One contact in the GUI thread: an editable copy of an engine friend (or of a contact not stored yet), written into
// the engine by save and read back by undo. Address and phone-number entries are maps {"label", "address"}.
class FriendCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(FriendCore)

    Q_PROPERTY(QVariantList allAddresses READ getAllAddresses NOTIFY allAddressesChanged FINAL)
    Q_PROPERTY(QVariantList phoneNumbers READ getPhoneNumbers NOTIFY phoneNumberChanged FINAL)
    Q_PROPERTY(QVariantList addresses READ getAddresses NOTIFY addressChanged FINAL)
    Q_PROPERTY(QVariantList devices READ getDevices NOTIFY devicesChanged FINAL)
    Q_PROPERTY(int verifiedDeviceCount MEMBER mVerifiedDeviceCount NOTIFY verifiedDevicesChanged FINAL)
    Q_PROPERTY(QString givenName READ getGivenName WRITE setGivenName NOTIFY givenNameChanged FINAL)
    Q_PROPERTY(QString familyName READ getFamilyName WRITE setFamilyName NOTIFY familyNameChanged FINAL)
    Q_PROPERTY(QString fullName READ getFullName NOTIFY fullNameChanged FINAL)
    Q_PROPERTY(QString organization READ getOrganization WRITE setOrganization NOTIFY organizationChanged FINAL)
    Q_PROPERTY(QString job READ getJob WRITE setJob NOTIFY jobChanged FINAL)
    Q_PROPERTY(QString defaultAddress READ getDefaultAddress WRITE setDefaultAddress NOTIFY defaultAddressChanged FINAL)
    Q_PROPERTY(QString defaultFullAddress READ getDefaultFullAddress WRITE setDefaultFullAddress NOTIFY
                   defaultFullAddressChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::Presence presence MEMBER mPresence NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QUrl presenceIcon READ getPresenceIcon NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QColor presenceColor READ getPresenceColor NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QString presenceStatus READ getPresenceStatus NOTIFY presenceChanged FINAL)
    Q_PROPERTY(QString presenceNote MEMBER mPresenceNote NOTIFY presenceChanged FINAL)
    Q_PROPERTY(bool isSaved READ getIsSaved NOTIFY isSavedChanged FINAL)
    Q_PROPERTY(bool isStored READ getIsStored NOTIFY isStoredChanged FINAL)
    Q_PROPERTY(QString pictureUri READ getPictureUri WRITE setPictureUri NOTIFY pictureUriChanged FINAL)
    Q_PROPERTY(bool starred READ getStarred WRITE lSetStarred NOTIFY starredChanged FINAL)
    Q_PROPERTY(bool readOnly READ getReadOnly CONSTANT FINAL)
    Q_PROPERTY(bool isLdap READ getIsLdap CONSTANT FINAL)
    Q_PROPERTY(bool isAppFriend READ getIsAppFriend CONSTANT FINAL)
    Q_PROPERTY(bool isCardDAV READ getIsCardDAV CONSTANT FINAL)

public:
    // With a friend: SDK thread. Without one (a new contact): GUI thread. sourceFlags are MagicSearchSource bits.
    static QSharedPointer<FriendCore> create(const std::shared_ptr<parlovox::Friend> &contact, bool isStored = true,
                                             int sourceFlags = 0);
    // SDK thread: one row of a search's results, made for the thousands a letter can match. It holds what a contact
    // list shows, sorts and filters by; its model, its connections and its vCard text come with its first handle
    // (wire), or when the engine reports its friend updated.
    static QSharedPointer<FriendCore> createRow(const std::shared_ptr<parlovox::Friend> &contact, bool isStored,
                                                int sourceFlags);
    // SDK thread: the sources a search finds a contact just created under, as for the rows it lists (a CardDAV
    // book's contacts come from CardDAV).
    static int sourceFlagsOfCreated(const std::shared_ptr<parlovox::Friend> &contact);
    FriendCore(const std::shared_ptr<parlovox::Friend> &contact, bool isStored, int sourceFlags);
    // A snapshot of the editable values, without model or connection: what save and undo carry across threads.
    FriendCore(const FriendCore &other);
    ~FriendCore() override;

    void setSelf(const QSharedPointer<FriendCore> &me);

    QVariantList getAllAddresses() const;
    QVariantList getPhoneNumbers() const { return mPhoneNumberList; }
    QVariantList getAddresses() const { return mAddressList; }
    QVariantList getDevices() const { return mDeviceList; }
    int getVerifiedDeviceCount() const { return mVerifiedDeviceCount; }
    QString getGivenName() const { return mGivenName; }
    QString getFamilyName() const { return mFamilyName; }
    QString getFullName() const { return mFullName; }
    // The full name in lower case, as contact lists sort by it.
    const QString &getSortName() const { return mSortName; }
    QString getOrganization() const { return mOrganization; }
    QString getJob() const { return mJob; }
    QString getDefaultAddress() const { return mDefaultAddress; }
    QString getDefaultFullAddress() const { return mDefaultFullAddress; }
    ParlovoxEnums::Presence getPresence() const { return mPresence; }
    QUrl getPresenceIcon() const;
    QColor getPresenceColor() const;
    QString getPresenceStatus() const;
    QString getPresenceNote() const { return mPresenceNote; }
    bool getIsSaved() const { return mIsSaved; }
    bool getIsStored() const { return mIsStored; }
    QString getPictureUri() const { return mPictureUri; }
    bool getStarred() const { return mStarred; }
    bool getReadOnly() const { return mIsLdap || mIsCardDAV; }
    bool getIsLdap() const { return mIsLdap; }
    bool getIsAppFriend() const { return mIsAppFriend; }
    bool getIsCardDAV() const { return mIsCardDAV; }
    std::shared_ptr<FriendModel> getFriendModel() const { return mFriendModel; }
    // The engine friend this core was made from; only compared in the GUI thread, never called there.
    const std::shared_ptr<parlovox::Friend> &getFriend() const { return mFriend; }
    // GUI thread: gives a row its model and connections, once; save, undo, remove and starring wait for them.
    void wire();
    // GUI thread: a notice of the engine host about a friend, given by identity only (an engine object is never
    // released in this thread) with its addresses (URI only). A row not wired yet that holds it leaves on a
    // removal and reads its friend again on an update; a wired core has heard it from its model.
    void followNotice(const parlovox::Friend *contact, const QStringList &addresses, bool removed);

    void setGivenName(const QString &name);
    void setFamilyName(const QString &name);
    void setFullName(const QString &name);
    void setOrganization(const QString &orga);
    void setJob(const QString &job);
    void setPictureUri(const QString &uri);
    void setDefaultAddress(const QString &address);
    void setDefaultFullAddress(const QString &address);
    void resetAddresses(const QVariantList &addresses);
    void resetPhoneNumbers(const QVariantList &numbers);
    void setDevices(const QVariantList &devices);
    void setPresence(ParlovoxEnums::Presence presence, const QString &note);
    void setIsSaved(bool isSaved);
    void setIsStored(bool isStored);
    void updateVerifiedDevicesCount();
    // Applies another core's editable values through the setters.
    void reset(const FriendCore &other);

    // SDK thread: this core's values into the model's friend, in one edit of it.
    void writeIntoModel(const std::shared_ptr<FriendModel> &model) const;
    // SDK thread, on a snapshot no other thread sees: the model's values into the fields, without signals.
    void writeFromModel(const std::shared_ptr<FriendModel> &model);

    Q_INVOKABLE QString getVCard() const { return mVCardString; }
    Q_INVOKABLE void appendPhoneNumber(const QString &label, const QString &number);
    Q_INVOKABLE void removePhoneNumber(int index);
    Q_INVOKABLE void setPhoneNumberAt(int index, const QString &label, const QString &phoneNumber);
    Q_INVOKABLE void appendAddress(const QString &addr);
    Q_INVOKABLE void removeAddress(int index);
    Q_INVOKABLE void setAddressAt(int index, const QString &label, const QString &address);
    Q_INVOKABLE ParlovoxEnums::SecurityLevel getSecurityLevelForAddress(const QString &address) const;
    Q_INVOKABLE void remove();
    Q_INVOKABLE void save();
    Q_INVOKABLE void undo();

signals:
    void friendUpdated();
    void givenNameChanged(QString name);
    void familyNameChanged(QString name);
    void fullNameChanged(QString name);
    void starredChanged();
    void phoneNumberChanged();
    void addressChanged();
    void organizationChanged();
    void jobChanged();
    void pictureUriChanged();
    void saved();
    void isSavedChanged(bool isSaved);
    void isStoredChanged();
    void removed(FriendCore *contact);
    // The engine's word on remove(): deleted (for an address book, on its server too), or not.
    void removalConfirmed();
    void removalFailed(QString problem);
    // The address book's server did not get the deletion yet: the contact stays until it answers.
    void removalWaiting(QString problem);
    void defaultAddressChanged();
    void defaultFullAddressChanged();
    void allAddressesChanged();
    void devicesChanged();
    void verifiedDevicesChanged();
    void lSetStarred(bool starred);
    void presenceChanged();

private:
    using ModelConnection = SafeConnection<FriendCore, FriendModel>;
    using CoreModelConnection = SafeConnection<FriendCore, CoreModel>;

    FriendCore(const std::shared_ptr<parlovox::Friend> &contact, bool isStored, int sourceFlags, bool withModel);
    void wireModel();
    void wireCoreModel();
    // The model made for a row, with the friend's values read in the SDK thread beside it.
    void installModel(const std::shared_ptr<FriendModel> &model, const FriendCore &values);
    // Runs now when the core has its model, else once wire has given it one.
    void withModel(std::function<void()> work);
    void emitAddressesChanged();
    void emitPhoneNumbersChanged();
    void saveStored(const QSharedPointer<FriendCore> &copy);
    void saveNew(const QSharedPointer<FriendCore> &copy);
    QVariantList mPhoneNumberList;
    QVariantList mAddressList;
    QVariantList mDeviceList;
    int mVerifiedDeviceCount = 0;
    QString mGivenName;
    QString mFamilyName;
    QString mFullName;
    QString mSortName;
    QString mOrganization;
    QString mJob;
    QString mDefaultAddress;
    QString mDefaultFullAddress;
    ParlovoxEnums::Presence mPresence = ParlovoxEnums::Presence::Undefined;
    QString mPresenceNote;
    bool mIsSaved = false;
    bool mIsStored = false;
    QString mPictureUri;
    bool mStarred = false;
    bool mIsLdap = false;
    bool mIsAppFriend = false;
    bool mIsCardDAV = false;
    QString mVCardString;

    std::shared_ptr<parlovox::Friend> mFriend;
    std::shared_ptr<FriendModel> mFriendModel;
    // A row's requests while its model is on its way; empty once wired.
    QList<std::function<void()>> mWaitingForModel;
    QMetaObject::Connection mStarringWhileWiring;
    bool mWiring = false;
    QWeakPointer<FriendCore> mSelf;
    // Held from remove() to the engine's word on it, which may come after every list has let the core go.
    QSharedPointer<FriendCore> mAwaitingRemoval;
    QSharedPointer<ModelConnection> mFriendModelConnection;
    QSharedPointer<CoreModelConnection> mCoreModelConnection;
};
