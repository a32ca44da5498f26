#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

#include <parlovox/friend_list.hh>

namespace parlovox {
class AuthInfo;
} // namespace parlovox

// One CardDAV address book in the SDK thread: the engine friend list that mirrors it, made at the first save, and
// the credentials the engine answers the server with. Each save synchronises the book and reports how it went.
class CarddavModel : public ::Listener<parlovox::FriendList, parlovox::FriendListListener>,
                     public parlovox::FriendListListener,
                     public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CarddavModel)

public:
    // A null list stands for a book that does not exist yet.
    static std::shared_ptr<CarddavModel> create(const std::shared_ptr<parlovox::FriendList> &friendList);
    explicit CarddavModel(const std::shared_ptr<parlovox::FriendList> &friendList);
    ~CarddavModel() override;

    void save(std::string displayName, std::string uri, std::string username, std::string password, std::string realm,
              bool storeNewFriendsInIt);
    void remove();
    // Whether this book is where newly created contacts are stored.
    bool getStoreNewFriendsInIt() const;

    // What a synchronisation did to the book's contacts is told to the whole program, as the contact code tells its
    // own changes: lists, look-up caches and the call history follow the server at once.
    void onContactCreated(const std::shared_ptr<parlovox::FriendList> &list,
                          const std::shared_ptr<parlovox::Friend> &contact) override;
    void onContactDeleted(const std::shared_ptr<parlovox::FriendList> &list,
                          const std::shared_ptr<parlovox::Friend> &contact) override;
    void onContactUpdated(const std::shared_ptr<parlovox::FriendList> &list,
                          const std::shared_ptr<parlovox::Friend> &newFriend,
                          const std::shared_ptr<parlovox::Friend> &oldFriend) override;
    void onSyncStatusChanged(const std::shared_ptr<parlovox::FriendList> &list, parlovox::FriendList::SyncStatus status,
                             const std::string &message) override;
    // An editor that goes away lets the model go, once a synchronisation under way has reported.
    void onRemoveListener() override;

signals:
    void saved(bool success, const QString &message);
    void removed();

private:
    void endSynchronisation();

    bool mStoreNewFriendsInIt = false;
    std::shared_ptr<parlovox::FriendList> mFriendList;
    std::shared_ptr<const parlovox::AuthInfo> mReplacedAuthInfo;
    std::shared_ptr<parlovox::AuthInfo> mAuthInfo;
    bool mReleaseAfterSynchronisation = false;
};
