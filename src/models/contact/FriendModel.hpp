#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>

#include <list>
#include <memory>

#include <parlovox/friend.hh>

namespace parlovox {
class Address;
class FriendDevice;
class FriendPhoneNumber;
} // namespace parlovox

// One engine contact in the SDK thread. Every getter asks the engine at the time of the call; only the full name is
// kept here. Presence callbacks and the engine host's update and removal notices come out as Qt signals.
class FriendModel : public ::Listener<parlovox::Friend, parlovox::FriendListener>,
                    public parlovox::FriendListener,
                    public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(FriendModel)

public:
    using Addresses = std::list<std::shared_ptr<const parlovox::Address>>;
    using PhoneNumbers = std::list<std::shared_ptr<parlovox::FriendPhoneNumber>>;
    using Devices = std::list<std::shared_ptr<parlovox::FriendDevice>>;

    explicit FriendModel(const std::shared_ptr<parlovox::Friend> &contact, const QString &name = QString(),
                         QObject *parent = nullptr);
    ~FriendModel() override;

    // A model held by a shared pointer that deletes it in its own thread, already listening to its friend.
    static std::shared_ptr<FriendModel> create(const std::shared_ptr<parlovox::Friend> &contact);
    void setSelf(const std::shared_ptr<FriendModel> &me) { setListener(me); }

    // Null once the contact has been removed.
    std::shared_ptr<parlovox::Friend> getFriend() const { return mMonitor; }

    QString getGivenName() const;
    QString getFamilyName() const;
    QString getOrganization() const;
    QString getJob() const;
    QString getPictureUri() const;
    QString getVCard() const;
    QString getName() const;
    QString getFullName() const;
    QString getDefaultAddress() const;
    QString getDefaultFullAddress() const;
    Addresses getAddresses() const;
    PhoneNumbers getPhoneNumbers() const;
    Devices getDevices() const;
    bool getStarred() const;
    parlovox::SecurityLevel getSecurityLevel() const;
    parlovox::SecurityLevel getSecurityLevelForAddress(const std::shared_ptr<const parlovox::Address> &address) const;
    // The vCard's full name, else the friend's name, else its organisation; read only.
    static QString fullNameOf(const std::shared_ptr<parlovox::Friend> &contact);
    static ParlovoxEnums::Presence getPresence(const std::shared_ptr<parlovox::Friend> &contact);
    static QString getPresenceNote(const std::shared_ptr<parlovox::Friend> &contact);

    void setName(const QString &name);
    void setGivenName(const QString &name);
    void setFamilyName(const QString &name);
    void setOrganization(const QString &orga);
    void setJob(const QString &job);
    void setFullName(const QString &name);
    // Replacing a picture of the avatars folder deletes the old copy.
    void setPictureUri(const QString &uri);
    void setStarred(bool starred);
    void setDefaultAddress(const std::shared_ptr<const parlovox::Address> &address);
    void resetAddresses(const Addresses &addresses);
    void resetPhoneNumbers(const PhoneNumbers &numbers);
    void appendAddress(const std::shared_ptr<const parlovox::Address> &address);
    void appendAddresses(const Addresses &addresses);
    void removeAddress(const std::shared_ptr<const parlovox::Address> &address);
    void clearAddresses();
    void appendPhoneNumber(const std::shared_ptr<parlovox::FriendPhoneNumber> &number);
    void appendPhoneNumbers(const PhoneNumbers &numbers);
    void removePhoneNumber(const QString &number);
    void clearPhoneNumbers();
    // Deletes the contact from the engine and announces it. The outcome follows as removalConfirmed or removalFailed;
    // a contact of an address book stays until its server has answered, and removalWaiting tells of a synchronisation
    // that ended without getting the deletion to the server, which is asked again a while later.
    void remove();

    // Whether a friend the engine host reports is this contact: the same object, or one holding its default address.
    bool isThisFriend(const std::shared_ptr<parlovox::Friend> &other) const;
    void onFriendUpdated(const std::shared_ptr<parlovox::Friend> &contact);
    void onFriendRemoved(const std::shared_ptr<parlovox::Friend> &contact);

    void onPresenceReceived(const std::shared_ptr<parlovox::Friend> &contact) override;

signals:
    void pictureUriChanged(QString uri);
    void starredChanged(bool starred);
    void addressesChanged();
    void defaultAddressChanged();
    void phoneNumbersChanged();
    void fullNameChanged(QString name);
    void givenNameChanged(QString name);
    void familyNameChanged(QString name);
    void organizationChanged(QString orga);
    void jobChanged(QString job);
    void presenceReceived(ParlovoxEnums::Presence presence, QString presenceNote);
    void updated();
    void removed();
    void removalConfirmed();
    // problem: the engine's own words, or empty when it gave none.
    void removalFailed(QString problem);
    void removalWaiting(QString problem);

private:
    // The contact's vCard, made with the contact's name when it has none yet; null without a contact.
    std::shared_ptr<parlovox::Vcard> vcard() const;
    void completeDefaultAddress();
    void rebuildFullName();

    QString mFullName;
};
