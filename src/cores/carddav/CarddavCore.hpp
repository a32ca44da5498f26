#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

class CarddavModel;

namespace parlovox {
class FriendList;
} // namespace parlovox

// The editor of one CardDAV address book, in the GUI thread. Its values stay here until save() hands them to the
// model, which stores the book in the engine and synchronises it; saved() tells how that went.
class CarddavCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CarddavCore)
    Q_PROPERTY(QString displayName MEMBER mDisplayName NOTIFY displayNameChanged FINAL)
    Q_PROPERTY(QString uri MEMBER mUri NOTIFY uriChanged FINAL)
    Q_PROPERTY(QString username MEMBER mUsername NOTIFY usernameChanged FINAL)
    Q_PROPERTY(QString password MEMBER mPassword NOTIFY passwordChanged FINAL)
    Q_PROPERTY(QString realm MEMBER mRealm NOTIFY realmChanged FINAL)
    Q_PROPERTY(bool storeNewFriendsInIt MEMBER mStoreNewFriendsInIt NOTIFY storeNewFriendsInItChanged FINAL)

public:
    // SDK thread; a null list edits a new book. The editor is handed to the GUI thread.
    static QSharedPointer<CarddavCore> create(const std::shared_ptr<parlovox::FriendList> &friendList);
    explicit CarddavCore(const std::shared_ptr<parlovox::FriendList> &friendList);
    ~CarddavCore() override;

    void setSelf(const QSharedPointer<CarddavCore> &me);

    QString getDisplayName() const { return mDisplayName; }
    QString getUri() const { return mUri; }

    Q_INVOKABLE void remove();
    Q_INVOKABLE void save();
    // A book needs a name and an address.
    Q_INVOKABLE bool isValid() const;
    // Whether the address, as save() will send it, names an HTTP(S) server with a host and a usable port.
    Q_INVOKABLE bool hasUsableUri() const;

signals:
    void displayNameChanged();
    void uriChanged();
    void usernameChanged();
    void passwordChanged();
    void realmChanged();
    void storeNewFriendsInItChanged();
    void saved(bool success, const QString &message);

private:
    QString mDisplayName;
    QString mUri;
    QString mUsername;
    QString mPassword;
    QString mRealm;
    bool mStoreNewFriendsInIt = false;
    std::shared_ptr<CarddavModel> mModel;
    QSharedPointer<SafeConnection<CarddavCore, CarddavModel>> mConnection;
};
