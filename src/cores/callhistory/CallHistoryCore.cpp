/*
 * Copies one call log into an entry and keeps its name in step with the contacts. create() builds
 * and connects the entry in the SDK thread, then moves it to the GUI thread. Contact signals are
 * handled directly in the SDK thread, where the contact is matched by address and its name is
 * read; the results are then posted to the GUI thread, which changes the shown fields and emits
 * their signals. Deleting goes the other way: remove() posts to the engine's side and removed()
 * reports back.
 */
#include "CallHistoryCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/calllog/AddressKey.hpp"
#include "models/calllog/CallHistoryModel.hpp"
#include "models/contact/FriendModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>

#include <parlovox/address.hh>
#include <parlovox/call_log.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/friend.hh>

// The last reference may be dropped in another thread, so the deleter is deleteLater, which runs
// the destructor in the thread the entry lives in. The move comes last, because an object can be
// pushed to another thread only from the one it is in.
QSharedPointer<CallHistoryCore> CallHistoryCore::create(const std::shared_ptr<parlovox::CallLog> &callLog) {
    QSharedPointer<CallHistoryCore> core(new CallHistoryCore(callLog), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

CallHistoryCore::CallHistoryCore(const std::shared_ptr<parlovox::CallLog> &callLog) : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    mCallHistoryModel = std::make_shared<CallHistoryModel>(callLog);
    const auto remote = callLog->getRemoteAddress();
    mStatus = ParlovoxEnums::fromSdk(callLog->getStatus());
    // The log's date is in seconds. Widening it before multiplying avoids a 32-bit overflow:
    // 1700000000 seconds become 1700000000000 milliseconds.
    mDate = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(callLog->getStartDate()) * 1000);
    mIsOutgoing = callLog->getDir() == parlovox::Call::Dir::Outgoing;
    mDuration = callLog->getDuration();
    mIsConference = callLog->wasConference();
    // A call into a meeting or a group call is shown as that conference, under its subject; a conference call
    // whose subject the engine never learnt is shown like any other call.
    const auto meeting = mIsConference ? callLog->getConferenceInfo() : nullptr;
    const auto meetingUri = meeting ? meeting->getUri() : nullptr;
    if (meetingUri) {
        mConferenceInfo = ConferenceInfoCore::create(meeting);
        // The address has to be set before storeDisplayName, which builds the search text from
        // both.
        mRemoteAddress = Utils::toQString(meetingUri->asStringUriOnly());
        mAddressKey = AddressKey::of(meetingUri);
        storeDisplayName(Utils::toQString(meeting->getSubject()));
        // Leaving here skips the contact lookup: mFriend stays null and mHasContact false, and the
        // meeting's address is the one later contacts are matched against.
        return;
    }
    mRemoteAddress = remote ? Utils::toQString(remote->asStringUriOnly()) : QString();
    mAddressKey = AddressKey::of(remote);
    // The contact's own name is preferred. If there is no contact, or its name is blank, the name
    // is derived from the address.
    mFriend = ToolModel::findFriendByAddress(remote);
    mHasContact = mFriend != nullptr;
    if (mFriend) {
        mFriendModel = makeQObject_ptr<FriendModel>(mFriend);
        mDisplayName = mFriendModel->getFullName().trimmed();
    }
    if (mDisplayName.isEmpty())
        mDisplayName = ToolModel::getDisplayName(remote);
    storeDisplayName(mDisplayName);
}

// The connections are released before the models they join.
CallHistoryCore::~CallHistoryCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCoreModelConnection = nullptr;
    mHistoryModelConnection = nullptr;
    mFriendModelConnection = nullptr;
    mFriendModel = nullptr;
    mCallHistoryModel = nullptr;
}

// Runs after construction because the connections need a shared pointer to the entry. The entry
// keeps itself weakly, since a strong reference would keep it alive for good.
void CallHistoryCore::setSelf(QSharedPointer<CallHistoryCore> me) {
    mSelf = me;
    mHistoryModelConnection = SafeConnection<CallHistoryCore, CallHistoryModel>::create(me, mCallHistoryModel);
    auto coreModel = CoreModel::getInstance();
    mCoreModelConnection = SafeConnection<CallHistoryCore, CoreModel>::create(me, coreModel);
    // A contact found by the constructor can be linked only now that mSelf is set.
    if (mFriendModel)
        linkFriendModel(mFriendModel);
    if (!coreModel)
        return;
    // A contact that turns up later, saved by the user or found by a directory search, is announced as created.
    if (!mFriend)
        connect(coreModel.get(), &CoreModel::friendCreated, this, &CallHistoryCore::onFriendChanged,
                Qt::DirectConnection);
    // Direct connections run the handler in the thread that emits, although the entry lives in the
    // GUI thread. The handlers use SDK objects and check that they are in the SDK thread.
    connect(coreModel.get(), &CoreModel::friendUpdated, this, &CallHistoryCore::onFriendChanged, Qt::DirectConnection);
    connect(coreModel.get(), &CoreModel::friendRemoved, this, &CallHistoryCore::onRemoved, Qt::DirectConnection);
}

// The search text is renewed before the signal, so a listener that reads it on displayNameChanged
// gets the new one.
void CallHistoryCore::setDisplayName(const QString &name) {
    if (name == mDisplayName)
        return;
    storeDisplayName(name);
    emit displayNameChanged();
}

void CallHistoryCore::setHasContact(bool hasContact) {
    if (hasContact == mHasContact)
        return;
    mHasContact = hasContact;
    emit hasContactChanged();
}

// The one place that writes the search text, so that name and text cannot drift apart. "Anna" at
// "sip:Anna@Host" gives "anna", a line separator and "sip:anna@host"; the separator keeps a match
// from running from the name into the address.
void CallHistoryCore::storeDisplayName(const QString &name) {
    mDisplayName = name;
    mSearchText = name.toCaseFolded() + QChar(QChar::LineSeparator) + mRemoteAddress.toCaseFolded();
}

ConferenceInfoGui *CallHistoryCore::getConferenceInfoGui() const {
    return mConferenceInfo ? new ConferenceInfoGui(mConferenceInfo) : nullptr;
}

QDateTime CallHistoryCore::getStartDate() const {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    return mDate;
}

// removed() is emitted from the SDK thread after the log's deletion has been requested there. A
// receiver in the GUI thread with a default connection therefore gets it queued, some time after
// this call has returned.
void CallHistoryCore::remove() {
    mHistoryModelConnection->invokeToModel([this, model = mCallHistoryModel.get()]() {
        model->removeCallHistory();
        emit removed();
    });
}

// One matching address is enough, so a contact with several addresses is found by any of them.
bool CallHistoryCore::isOwnContact(const std::shared_ptr<parlovox::Friend> &contact) const {
    for (const auto &address : contact->getAddresses())
        if (AddressKey::of(address) == mAddressKey)
            return true;
    return false;
}

// Replaces the former link, if there was one. When the last strong reference is already gone,
// nothing is linked.
void CallHistoryCore::linkFriendModel(const std::shared_ptr<FriendModel> &model) {
    auto me = mSelf.toStrongRef();
    if (!me)
        return;
    mFriendModel = model;
    mFriendModelConnection = SafeConnection<CallHistoryCore, FriendModel>::create(me, model);
    // Ignores the signal's text: the model's full name is read again when the handler runs.
    mFriendModelConnection->makeConnectToCore(
        &FriendModel::fullNameChanged, [this, weakModel = std::weak_ptr<FriendModel>(model)]() {
            const auto own = weakModel.lock();
            if (!own)
                return;
            const QString name = own->getFullName();
            // A contact whose name was blanked leaves the entry's last name in place.
            if (name.trimmed().isEmpty())
                return;
            mCoreModelConnection->invokeToCore([this, name]() { setDisplayName(name); });
        });
}

void CallHistoryCore::onFriendChanged(const std::shared_ptr<parlovox::Friend> &contact) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!contact || !isOwnContact(contact))
        return;
    // Written here, in the SDK thread, and not in the posted part, because onRemoved compares
    // against it in this thread.
    mFriend = contact;
    auto model = makeQObject_ptr<FriendModel>(contact);
    // The name is read before posting, so the GUI thread receives a plain text and need not ask
    // the engine.
    const QString fullName = model->getFullName();
    mCoreModelConnection->invokeToCore([this, model, fullName]() {
        linkFriendModel(model);
        if (!fullName.trimmed().isEmpty())
            setDisplayName(fullName);
        setHasContact(true);
        // Sent last, so that listeners find the link, the name and the contact flag already
        // updated.
        emit friendUpdated();
    });
}

void CallHistoryCore::onRemoved(const std::shared_ptr<parlovox::Friend> &removed) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Comparing the object as well catches a contact that was linked but no longer holds this
    // address.
    if (!removed || (removed != mFriend && !isOwnContact(removed)))
        return;
    mFriend = nullptr;
    // With the contact gone, the name is derived from the address again, still in the SDK thread.
    const QString fallback = ToolModel::getDisplayName(ToolModel::interpretUrl(mRemoteAddress));
    mCoreModelConnection->invokeToCore([this, fallback]() {
        mFriendModelConnection = nullptr;
        mFriendModel = nullptr;
        // Stored directly and not through setDisplayName, so displayNameChanged is emitted even if
        // the fallback equals the old name.
        storeDisplayName(fallback);
        emit displayNameChanged();
        setHasContact(false);
        emit friendUpdated();
    });
}
