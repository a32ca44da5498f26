/*
 * Holds the editable values of one CardDAV book in the GUI thread and passes requests to its
 * CarddavModel in the SDK thread. The constructor copies the name and address of an existing book;
 * create() then links the model and moves the editor over. save() and remove() only post work, and
 * the model's saved signal comes back through the same connection.
 */
#include "CarddavCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/carddav/CarddavModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>
#include <QUrl>

#include <parlovox/friend_list.hh>

QSharedPointer<CarddavCore> CarddavCore::create(const std::shared_ptr<parlovox::FriendList> &friendList) {
    // deleteLater makes the destructor run in the editor's own thread, wherever the last reference
    // is dropped; ~CarddavCore checks for that thread.
    QSharedPointer<CarddavCore> core(new CarddavCore(friendList), &QObject::deleteLater);
    core->setSelf(core);
    // Qt lets an object be moved only from the thread it lives in, so the move is made here, as
    // the last step of the setup.
    if (auto app = App::getInstance())
        core->moveToThread(app->thread());
    return core;
}

CarddavCore::CarddavCore(const std::shared_ptr<parlovox::FriendList> &friendList) : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mModel = CarddavModel::create(friendList);
    // The credentials are never read back: they stay with the engine.
    if (friendList) {
        mDisplayName = Utils::toQString(friendList->getDisplayName());
        mUri = Utils::toQString(friendList->getUri());
    }
    mStoreNewFriendsInIt = mModel->getStoreNewFriendsInIt();
}

CarddavCore::~CarddavCore() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mConnection.reset();
    // The model holds itself as the list's listener; it goes once a synchronisation under way has reported. This
    // editor's reference travels with the request, so that the model ends in its own thread.
    if (CarddavModel *model = mModel.get())
        QMetaObject::invokeMethod(
            model,
            [held = std::move(mModel)]() mutable {
                held->onRemoveListener();
                // Here, not wherever the poster lets go of the posted call.
                held.reset();
            },
            Qt::QueuedConnection);
}

void CarddavCore::setSelf(const QSharedPointer<CarddavCore> &me) {
    mConnection = SafeConnection<CarddavCore, CarddavModel>::create(me, mModel);
    mConnection->forwardToCore(&CarddavModel::saved, [this](bool success, const QString &message) {
        // A success is announced to the settings first and then to the editor's listeners; a
        // failure reaches only the latter, with its message.
        if (success)
            if (auto settings = SettingsCore::getInstance())
                emit settings->cardDAVAddressBookSynchronized();
        emit saved(success, message);
    });
}

bool CarddavCore::isValid() const {
    return !mDisplayName.isEmpty() && !mUri.isEmpty();
}

namespace {
bool hasScheme(const QString &uri) {
    return uri.startsWith(QStringLiteral("http://")) || uri.startsWith(QStringLiteral("https://"));
}
} // namespace

bool CarddavCore::hasUsableUri() const {
    // Adds the same prefix as save() does: "server/book" is parsed as https, has port -1 because
    // none is given, and passes, while "server:0/book" fails on its port.
    const QUrl url(hasScheme(mUri) ? mUri : QStringLiteral("https://") + mUri, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.port() != 0;
}

void CarddavCore::save() {
    if (!hasScheme(mUri)) {
        // Written back into the field, so that the page shows the address that is sent.
        mUri.prepend(QStringLiteral("https://"));
        emit uriChanged();
    }
    // The strings are copied now because the members belong to the GUI thread, while the lambda
    // runs in the SDK thread.
    mConnection->invokeToModel([this, displayName = Utils::toStdString(mDisplayName), uri = Utils::toStdString(mUri),
                                username = Utils::toStdString(mUsername), password = Utils::toStdString(mPassword),
                                realm = Utils::toStdString(mRealm), store = mStoreNewFriendsInIt]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        mModel->save(displayName, uri, username, password, realm, store);
    });
}

void CarddavCore::remove() {
    mConnection->invokeToModel([this]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        mModel->remove();
    });
}
