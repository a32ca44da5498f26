/*
 * Creates, edits, synchronises and removes one CardDAV address book. A save stores the
 * credentials, fills in the friend list and starts a synchronisation, and the outcome arrives
 * later in the status callback, which emits the saved signal. The model listens to its list from
 * the save until success or failure, and passes contact changes on to the core model meanwhile. If
 * its release is requested during that time, it is put off until the synchronisation ends.
 */
#include "CarddavModel.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {
// Null both when the core model is gone and when it has no engine core, so callers need one check.
std::shared_ptr<parlovox::Core> engineCore() {
    const auto coreModel = CoreModel::getInstance();
    return coreModel ? coreModel->getCore() : nullptr;
}
} // namespace

std::shared_ptr<CarddavModel> CarddavModel::create(const std::shared_ptr<parlovox::FriendList> &friendList) {
    auto model = std::make_shared<CarddavModel>(friendList);
    // The model is handed its own shared pointer, so it keeps itself alive until the listener is
    // removed.
    model->setListener(model);
    return model;
}

// The base gets null, not the list: a model built merely to show a book hears no events until
// save(). A null list stands for a book that does not exist yet.
CarddavModel::CarddavModel(const std::shared_ptr<parlovox::FriendList> &friendList)
    : ::Listener<parlovox::FriendList, parlovox::FriendListListener>(nullptr) {
    Thread::mustBeInParlovoxThread(getClassName());
    mFriendList = friendList;
    // Must follow the assignment above, because the getter reads mFriendList and answers false
    // while it is null.
    mStoreNewFriendsInIt = getStoreNewFriendsInIt();
}

CarddavModel::~CarddavModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

bool CarddavModel::getStoreNewFriendsInIt() const {
    if (!mFriendList)
        return false;
    const auto named = SettingsModel::getCardDAVListForNewFriends();
    // Books are matched by display name, so two books with the same name both count as the one for
    // new contacts.
    return named && named->getDisplayName() == mFriendList->getDisplayName();
}

void CarddavModel::save(std::string displayName, std::string uri, std::string username, std::string password,
                        std::string realm, bool storeNewFriendsInIt) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto core = engineCore();
    if (!core) {
        qWarning().noquote() << log().arg(QStringLiteral("No engine core: the address book is not saved"));
        // The caller waits for this signal, so it is sent even though nothing was started.
        emit saved(false, QString());
        return;
    }
    // Without a realm the credentials serve whatever realm the book's server names.
    if (!username.empty()) {
        mReplacedAuthInfo = core->findAuthInfo(realm, username, "");
        if (mReplacedAuthInfo) {
            qWarning().noquote() << log().arg(QStringLiteral("Auth info with username %1 already exists, removing it "
                                                             "first.")
                                                  .arg(TextBridge::toQString(username)));
            // The old entry is removed before the new one is added, so a changed password does not
            // leave two entries for the same user and realm.
            core->removeAuthInfo(mReplacedAuthInfo);
        }
        qInfo().noquote() << log().arg(QStringLiteral("Adding auth info with username"))
                          << TextBridge::toQString(username);
        mAuthInfo = parlovox::Factory::get()->createAuthInfo(username, "", password, "", realm, "");
        core->addAuthInfo(mAuthInfo);
    } else {
        qInfo().noquote() << log().arg(QStringLiteral("No auth info provided upon saving."));
    }
    // A list is created the first time only. Saving the same model again changes the existing book
    // instead of adding a second one.
    if (!mFriendList) {
        mFriendList = core->createFriendList();
        mFriendList->setType(parlovox::FriendList::Type::CardDAV);
        mFriendList->enableDatabaseStorage(true);
        core->addFriendList(mFriendList);
    }
    mFriendList->setDisplayName(displayName);
    mFriendList->setUri(uri);
    mStoreNewFriendsInIt = storeNewFriendsInIt;
    // Listening starts before the synchronisation, so that no status report is missed.
    setMonitor(mFriendList);
    mFriendList->synchronizeFriendsFromServer();
}

void CarddavModel::onContactCreated(const std::shared_ptr<parlovox::FriendList> &,
                                    const std::shared_ptr<parlovox::Friend> &contact) {
    // Passed on through the core model, so that other parts can follow contacts without listening
    // to each book. This and the two callbacks below come only while the list is monitored.
    if (auto coreModel = CoreModel::getInstance())
        emit coreModel->friendCreated(contact);
}

void CarddavModel::onContactDeleted(const std::shared_ptr<parlovox::FriendList> &,
                                    const std::shared_ptr<parlovox::Friend> &contact) {
    if (auto coreModel = CoreModel::getInstance())
        emit coreModel->friendRemoved(contact);
}

void CarddavModel::onContactUpdated(const std::shared_ptr<parlovox::FriendList> &,
                                    const std::shared_ptr<parlovox::Friend> &newFriend,
                                    const std::shared_ptr<parlovox::Friend> &) {
    if (auto coreModel = CoreModel::getInstance())
        emit coreModel->friendUpdated(newFriend);
}

void CarddavModel::onSyncStatusChanged(const std::shared_ptr<parlovox::FriendList> &list,
                                       parlovox::FriendList::SyncStatus status, const std::string &message) {
    qInfo().noquote() << log().arg(QStringLiteral("carddav sync status changed :")) << TextBridge::toQString(message);
    const QString uri = mFriendList ? TextBridge::toQString(mFriendList->getUri()) : QString();
    switch (status) {
    case parlovox::FriendList::SyncStatus::Successful: {
        qInfo().noquote() << log().arg(QStringLiteral("Successfully synchronized:")) << uri;
        // Clears the monitor first: onRemoveListener() takes a set monitor as a synchronisation
        // still running and would put off the release again.
        setMonitor(nullptr);
        const std::string name = list ? list->getDisplayName() : std::string();
        // With the option on, this book becomes the one for new contacts. With it off, the setting
        // changes only if it names this book: saving "Home" leaves a setting of "Work" as it is.
        if (mStoreNewFriendsInIt) {
            SettingsModel::setCardDAVListForNewFriends(name);
        } else if (const auto named = SettingsModel::getCardDAVListForNewFriends();
                   named && named->getDisplayName() == name) {
            // Another book the setting names stays where new contacts go.
            SettingsModel::setCardDAVListForNewFriends("");
        }
        emit saved(true, TextBridge::toQString(message));
        endSynchronisation();
        break;
    }
    case parlovox::FriendList::SyncStatus::Failure:
        qWarning().noquote() << log().arg(QStringLiteral("Synchronization failure:")) << uri;
        setMonitor(nullptr);
        emit saved(false, TextBridge::toQString(message));
        endSynchronisation();
        break;
    // Other statuses are steps on the way, so the model goes on listening.
    default:
        break;
    }
}

void CarddavModel::endSynchronisation() {
    // Queued: the engine is still inside its report to this listener.
    if (mReleaseAfterSynchronisation)
        removeListener();
}

void CarddavModel::onRemoveListener() {
    if (mMonitor) {
        // The request is remembered, and endSynchronisation() repeats it once the result is in.
        mReleaseAfterSynchronisation = true;
        return;
    }
    // The listener may be the last holder of this model: it is let go once this call has returned.
    auto lastHolder = mListener;
    ::Listener<parlovox::FriendList, parlovox::FriendListListener>::onRemoveListener();
    // The queued empty function holds the last reference, so the model is destroyed from the SDK
    // thread's event loop and not inside its own method.
    if (auto thread = Thread::getParlovoxThread(); thread && thread->getContextObject())
        QMetaObject::invokeMethod(
            thread->getContextObject(), [lastHolder]() {}, Qt::QueuedConnection);
}

void CarddavModel::remove() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto core = engineCore();
    // With no engine or no saved book there is nothing to remove, and the removed signal is not
    // sent.
    if (!core || !mFriendList)
        return;
    core->removeFriendList(mFriendList);
    qInfo().noquote() << log().arg(QStringLiteral("Friend list removed:"))
                      << TextBridge::toQString(mFriendList->getUri());
    emit removed();
}
