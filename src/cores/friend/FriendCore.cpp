/*
 * Keeps one contact's editable values for the main thread and exchanges them with the engine's
 * friend in the SDK thread. A core starts with a model, as a row that gets its model when first
 * needed, or empty for a new contact. Setters change the local values and signal; save() carries a
 * copy to the SDK thread and writes it there, and undo() brings the model's values back the same
 * way. Work asked of a row too early waits in mWaitingForModel until installModel runs it. Wiring
 * needs mSelf to be set first.
 */
#include "FriendCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/contact/FriendModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <utility>

#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/vcard.hh>

namespace {
const QString LabelKey = QStringLiteral("label");
const QString AddressKey = QStringLiteral("address");

// Phone numbers and addresses share one entry shape, so this reads the number of a phone entry as
// well.
QString entryAddress(const QVariant &entry) {
    return entry.toMap().value(AddressKey).toString();
}

QString entryLabel(const QVariant &entry) {
    return entry.toMap().value(LabelKey).toString();
}

bool holdsAddress(const QVariantList &entries, const QString &address) {
    for (const auto &entry : entries)
        if (entryAddress(entry) == address)
            return true;
    return false;
}
} // namespace

// SDK thread: the entries the core shows for the model's addresses and numbers.
template <typename Addresses> static QVariantList addressEntries(const Addresses &addresses) {
    // The entries hold the bare URI, without display name; the full form is kept apart in
    // mDefaultFullAddress.
    QVariantList entries;
    for (const auto &address : addresses)
        if (address)
            entries.append(Utils::createFriendAddressVariant(FriendCore::tr("sip_address"),
                                                             Utils::toQString(address->asStringUriOnly())));
    return entries;
}

// An empty engine label shows as "Phone"; every other label is kept, so that a save writes it back unchanged.
static QVariantList phoneEntries(const FriendModel::PhoneNumbers &numbers) {
    QVariantList entries;
    for (const auto &number : numbers) {
        if (!number)
            continue;
        const QString label = Utils::toQString(number->getLabel());
        entries.append(Utils::createFriendAddressVariant(label.isEmpty() ? FriendCore::tr("device_id") : label,
                                                         Utils::toQString(number->getPhoneNumber())));
    }
    return entries;
}

static QVariantList deviceEntries(const FriendModel::Devices &devices) {
    QVariantList entries;
    for (const auto &device : devices) {
        if (!device)
            continue;
        // A device without an address keeps its row, with an empty address text. Here the address
        // is written in full with asString(), unlike the URI-only form of the contact's own
        // addresses.
        const auto address = device->getAddress();
        entries.append(Utils::createFriendDeviceVariant(Utils::toQString(device->getDisplayName()),
                                                        address ? Utils::toQString(address->asString()) : QString(),
                                                        ParlovoxEnums::fromSdk(device->getSecurityLevel())));
    }
    return entries;
}

QSharedPointer<FriendCore> FriendCore::create(const std::shared_ptr<parlovox::Friend> &contact, bool isStored,
                                              int sourceFlags) {
    // The deleter matters: the last reference may be dropped in either thread, and deleteLater
    // moves the destruction to the thread the object lives in, where the destructor expects to
    // run.
    QSharedPointer<FriendCore> core(new FriendCore(contact, isStored, sourceFlags), &QObject::deleteLater);
    // Wiring needs a shared pointer to the core, which the constructor can't provide, so it is
    // done here. The move to the application's thread comes last because Qt lets an object be
    // moved away only from the thread it lives in.
    core->setSelf(core);
    if (auto app = App::getInstance())
        core->moveToThread(app->thread());
    return core;
}

QSharedPointer<FriendCore> FriendCore::createRow(const std::shared_ptr<parlovox::Friend> &contact, bool isStored,
                                                 int sourceFlags) {
    // The row gets its values but no model and no connection, which keeps a long contact list
    // cheap to build. Setting mSelf alone is enough for wire() to complete it later.
    QSharedPointer<FriendCore> core(new FriendCore(contact, isStored, sourceFlags, false), &QObject::deleteLater);
    core->mSelf = core;
    if (auto app = App::getInstance())
        core->moveToThread(app->thread());
    return core;
}

int FriendCore::sourceFlagsOfCreated(const std::shared_ptr<parlovox::Friend> &contact) {
    Thread::mustBeInParlovoxThread(QStringLiteral("FriendCore::sourceFlagsOfCreated"));
    // A null contact, or one that belongs to no list, gives 0.
    const auto list = contact ? contact->getFriendList() : nullptr;
    return list && list->getType() == parlovox::FriendList::Type::CardDAV ? parlovox::MagicSearch::RemoteCardDAV : 0;
}

FriendCore::FriendCore(const std::shared_ptr<parlovox::Friend> &contact, bool isStored, int sourceFlags)
    : FriendCore(contact, isStored, sourceFlags, true) {}

// Reads the engine's values into plain members once, so the main thread can use them without
// touching the engine. Without withModel the model, the vCard text and the devices are left out,
// and wire() fetches them later.
FriendCore::FriendCore(const std::shared_ptr<parlovox::Friend> &contact, bool isStored, int sourceFlags, bool withModel)
    : QObject(nullptr), mFriend(contact) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // A null contact makes an empty core for a new contact. It returns before the thread check, so
    // such a core may be built in the main thread.
    if (!contact)
        return;
    Thread::mustBeInParlovoxThread(getClassName());
    if (withModel)
        mFriendModel = FriendModel::create(contact);
    mPictureUri = Utils::toQString(contact->getPhoto());
    if (auto card = contact->getVcard()) {
        mOrganization = Utils::toQString(card->getOrganization());
        mJob = Utils::toQString(card->getJobTitle());
        mGivenName = Utils::toQString(card->getGivenName());
        mFamilyName = Utils::toQString(card->getFamilyName());
        if (withModel)
            mVCardString = Utils::toQString(card->asVcard4String());
    }
    // A row has no model to ask, so the static reader takes the name straight from the friend.
    mFullName = mFriendModel ? mFriendModel->getFullName() : FriendModel::fullNameOf(contact);
    // When the engine has no full name it is put together from the parts: "Ann" and "Lee" give
    // "Ann Lee".
    if (mFullName.isEmpty())
        mFullName = mGivenName + QLatin1Char(' ') + mFamilyName;
    // A lower-case twin of the full name, which has to be renewed wherever the full name changes;
    // setFullName does the same.
    mSortName = mFullName.toLower();
    mAddressList = addressEntries(contact->getAddresses());
    if (const auto address = contact->getAddress()) {
        mDefaultAddress = Utils::toQString(address->asStringUriOnly());
        mDefaultFullAddress = Utils::toQString(address->asString());
    }
    mPhoneNumberList = phoneEntries(contact->getPhoneNumbersWithLabel());
    // The engine looks the devices up in its key store, the dearest read here: a row has them once wired.
    if (withModel) {
        mDeviceList = deviceEntries(contact->getDevices());
        updateVerifiedDevicesCount();
    }
    mStarred = contact->getStarred();
    mIsSaved = true;
    mIsStored = isStored;
    // Either sign is enough: the contact is in the LDAP list, or the search that found it set the
    // LdapServers bit. For CardDAV the bit alone decides.
    mIsLdap = ToolModel::friendIsInFriendList(ToolModel::getLdapFriendList(), contact) ||
              (sourceFlags & parlovox::MagicSearch::LdapServers) != 0;
    mIsCardDAV = (sourceFlags & parlovox::MagicSearch::RemoteCardDAV) != 0;
    mIsAppFriend = ToolModel::friendIsInFriendList(ToolModel::getAppFriendList(), contact);
    // Read here, where no other thread sees the core yet, rather than posted to it once per contact.
    mPresence = FriendModel::getPresence(contact);
    mPresenceNote = FriendModel::getPresenceNote(contact);
}

// Makes a carrier of values that save() and undo() take across threads. It leaves out the friend,
// the model, the connections and mSelf, so the copy holds no engine object and receives no
// signals. Star, presence, devices and vCard text aren't carried either, so a new editable field
// has to be added here to reach a save.
FriendCore::FriendCore(const FriendCore &other)
    : QObject(nullptr), AbstractObject(), mPhoneNumberList(other.mPhoneNumberList), mAddressList(other.mAddressList),
      mGivenName(other.mGivenName), mFamilyName(other.mFamilyName), mFullName(other.mFullName),
      mOrganization(other.mOrganization), mJob(other.mJob), mDefaultAddress(other.mDefaultAddress),
      mDefaultFullAddress(other.mDefaultFullAddress), mIsSaved(other.mIsSaved), mIsStored(other.mIsStored),
      mPictureUri(other.mPictureUri), mIsLdap(other.mIsLdap), mIsAppFriend(other.mIsAppFriend),
      mIsCardDAV(other.mIsCardDAV) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

FriendCore::~FriendCore() {
    // Shared pointers to a core are therefore created with deleteLater as their deleter; a plain
    // delete in the SDK thread would fail this check.
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // A friend that only this core holds (a directory entry) goes in the SDK thread, as engine objects do.
    if (mFriend && mFriend.use_count() == 1)
        if (const auto coreModel = CoreModel::getInstance())
            CrossThread::post(coreModel.get(), [contact = std::move(mFriend)]() {});
    mFriend.reset();
    if (mFriendModel)
        mFriendModel->removeListener();
    mCoreModelConnection.reset();
    mFriendModelConnection.reset();
    mFriendModel.reset();
}

void FriendCore::setSelf(const QSharedPointer<FriendCore> &me) {
    // Called once by create() and again by saveNew() when a new contact gets its model. The weak
    // pointer must be stored before wireModel(), which does nothing without it.
    mSelf = me;
    if (mFriendModel)
        wireModel();
    // The second call keeps the existing connection and adds the signals that need a model to it.
    if (!mCoreModelConnection)
        mCoreModelConnection = CoreModelConnection::create(me, CoreModel::getInstance());
    if (mFriendModel)
        wireCoreModel();
}

void FriendCore::wireCoreModel() {
    // A call that ends may have verified one of the contact's devices.
    auto connection = mCoreModelConnection.get();
    connection->makeConnectToCore(&CoreModel::callStateChanged, [this, connection, model = mFriendModel](
                                                                    const std::shared_ptr<parlovox::Core> &,
                                                                    const std::shared_ptr<parlovox::Call> &,
                                                                    parlovox::Call::State state, const std::string &) {
        // Other call states leave the devices alone, which spares a key store lookup at each step
        // of a call.
        if (state != parlovox::Call::State::End && state != parlovox::Call::State::Released)
            return;
        // The devices are read in the SDK thread, and the finished list is then handed to the main
        // thread. The lambda's own copy of the model pointer keeps the model alive for this read.
        const QVariantList devices = deviceEntries(model->getDevices());
        connection->invokeToCore([this, devices]() {
            setDevices(devices);
            updateVerifiedDevicesCount();
        });
    });
    // Each completed save is announced through CoreModel, so that other holders of the same
    // contact can follow it.
    connection->makeConnectToModel(&FriendCore::saved, [this]() {
        const auto contact = mFriendModel ? mFriendModel->getFriend() : nullptr;
        mCoreModelConnection->invokeToModel([contact]() {
            if (auto coreModel = CoreModel::getInstance())
                emit coreModel->friendUpdated(contact);
        });
    });
}

// Gives a row its model: the SDK thread creates it and reads the values afresh, then installModel
// takes over in the main thread. Calls made while this is under way, or once a model is there,
// return at once, as does one for a new contact without a friend.
void FriendCore::wire() {
    if (mFriendModel || !mFriend || mWiring)
        return;
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto me = mSelf.toStrongRef();
    if (!me)
        return;
    mWiring = true;
    if (!mCoreModelConnection)
        mCoreModelConnection = CoreModelConnection::create(me, CoreModel::getInstance());
    // QML may write the star before the model is there.
    mStarringWhileWiring = connect(this, &FriendCore::lSetStarred, this, [this](bool starred) {
        mWaitingForModel.append([this, starred]() { emit lSetStarred(starred); });
    });
    auto connection = mCoreModelConnection.get();
    connection->invokeToModel([this, connection, contact = mFriend, isStored = mIsStored]() {
        auto model = FriendModel::create(contact);
        // A second, temporary core carries the fresh values. Its source flags of 0 have no effect
        // on the row, because installModel copies neither the LDAP nor the CardDAV mark from it.
        QSharedPointer<FriendCore> values(new FriendCore(contact, isStored, 0, false), &QObject::deleteLater);
        if (const auto card = contact->getVcard())
            values->mVCardString = Utils::toQString(card->asVcard4String());
        values->mDeviceList = deviceEntries(contact->getDevices());
        // The carrier gives up the friend while still in the SDK thread, so its destruction in the
        // main thread can't release an engine object.
        values->mFriend.reset();
        if (auto app = App::getInstance())
            values->moveToThread(app->thread());
        connection->invokeToCore([this, model, values]() { installModel(model, *values); });
    });
}

// The order counts. The temporary star handler goes first, or a star sent again would be queued
// again; the model is set and wired before the values are applied, because reset() derives the
// saved state from it; the waiting work runs last, when everything it may use is in place.
void FriendCore::installModel(const std::shared_ptr<FriendModel> &model, const FriendCore &values) {
    mWiring = false;
    disconnect(mStarringWhileWiring);
    mFriendModel = model;
    wireModel();
    wireCoreModel();
    mVCardString = values.mVCardString;
    reset(values);
    // reset() doesn't cover the star, so it is compared and signalled here.
    if (mStarred != values.mStarred) {
        mStarred = values.mStarred;
        emit starredChanged();
    }
    setPresence(values.mPresence, values.mPresenceNote);
    setDevices(values.mDeviceList);
    updateVerifiedDevicesCount();
    // The queue is emptied before the loop starts, so work that adds to it doesn't change the list
    // being walked.
    for (const auto &work : std::exchange(mWaitingForModel, {}))
        work();
}

// Runs the work at once when a model exists or when there is no friend to make one from, as with a
// new contact. Otherwise the work is queued before wire() is called; if wiring is already under
// way, that call does nothing and the queued work waits for the same installModel.
void FriendCore::withModel(std::function<void()> work) {
    if (mFriendModel || !mFriend) {
        work();
        return;
    }
    mWaitingForModel.append(std::move(work));
    wire();
}

// Brings engine notices to rows that have no model yet; a core with a model hears from the model
// itself and ignores them.
void FriendCore::followNotice(const parlovox::Friend *contact, const QStringList &addresses, bool removed) {
    if (mFriendModel || !mFriend)
        return;
    if (mFriend.get() != contact && (mDefaultAddress.isEmpty() || !addresses.contains(mDefaultAddress)))
        return;
    // The parameter hides the signal of the same name, hence the explicit this.
    if (removed)
        emit this->removed(this);
    else if (mWiring)
        // What the model is being read for may predate this update.
        mWaitingForModel.append([this]() { undo(); });
    else
        wire();
}

void FriendCore::wireModel() {
    auto me = mSelf.toStrongRef();
    if (!me)
        return;
    // Connects the model's signals to this core. Handlers that need engine data read it in the SDK
    // thread and send plain values on to the main thread, where the members are changed.
    mFriendModelConnection = ModelConnection::create(me, mFriendModel);
    auto connection = mFriendModelConnection.get();
    FriendModel *model = mFriendModel.get();
    connection->forwardToCore(&FriendModel::updated, [this]() { emit friendUpdated(); });
    connection->forwardToCore(&FriendModel::removed, [this]() { emit removed(this); });
    connection->forwardToCore(&FriendModel::removalConfirmed, [this]() {
        // Takes over the reference that remove() stored, so the core stays alive until the signal
        // below has been delivered and is released at the end of the lambda.
        const auto hold = std::exchange(mAwaitingRemoval, {});
        emit removalConfirmed();
    });
    connection->forwardToCore(&FriendModel::removalFailed, [this](const QString &problem) {
        const auto hold = std::exchange(mAwaitingRemoval, {});
        qWarning().noquote() << log().arg(QStringLiteral("The contact was not deleted: ")) << problem;
        emit removalFailed(problem);
    });
    // Waiting is no final answer, so mAwaitingRemoval is kept here, unlike in the two handlers
    // above.
    connection->forwardToCore(&FriendModel::removalWaiting, [this](const QString &problem) {
        qWarning().noquote() << log().arg(QStringLiteral("The contact's deletion waits for its address book: "))
                             << problem;
        emit removalWaiting(problem);
    });
    connection->makeConnectToCore(&FriendModel::presenceReceived,
                                  [this, connection, model](ParlovoxEnums::Presence presence, const QString &note) {
                                      // The devices are read along with each presence, so a device
                                      // the contact has added shows up, with its security level,
                                      // at the next presence.
                                      const QVariantList devices = deviceEntries(model->getDevices());
                                      connection->invokeToCore([this, presence, note, devices]() {
                                          setPresence(presence, note);
                                          setDevices(devices);
                                          updateVerifiedDevicesCount();
                                      });
                                  });
    connection->forwardToCore(&FriendModel::pictureUriChanged, [this](const QString &uri) {
        // Written directly because setPictureUri would mark the contact as unsaved, although the
        // change comes from the model.
        mPictureUri = uri;
        emit pictureUriChanged();
    });
    connection->forwardToCore(&FriendModel::starredChanged, [this](bool starred) {
        mStarred = starred;
        // A star change is saved without waiting for the user. save() writes all the fields it
        // carries, so edits still unsaved at that moment are written with it.
        save();
        emit starredChanged();
    });
    connection->forwardToCore(&FriendModel::givenNameChanged, [this](const QString &name) { setGivenName(name); });
    connection->forwardToCore(&FriendModel::familyNameChanged, [this](const QString &name) { setFamilyName(name); });
    connection->forwardToCore(&FriendModel::organizationChanged,
                              [this](const QString &orga) { setOrganization(orga); });
    connection->forwardToCore(&FriendModel::fullNameChanged, [this](const QString &name) { setFullName(name); });
    connection->forwardToCore(&FriendModel::jobChanged, [this](const QString &job) { setJob(job); });
    connection->makeConnectToCore(&FriendModel::addressesChanged, [this, connection, model]() {
        const QVariantList entries = addressEntries(model->getAddresses());
        connection->invokeToCore([this, entries]() { resetAddresses(entries); });
    });
    connection->makeConnectToCore(&FriendModel::phoneNumbersChanged, [this, connection, model]() {
        const QVariantList entries = phoneEntries(model->getPhoneNumbers());
        connection->invokeToCore([this, entries]() { resetPhoneNumbers(entries); });
    });
    connection->makeConnectToCore(&QObject::objectNameChanged, [this](const QString &name) {
        qDebug().noquote() << log().arg(QStringLiteral("object name changed ") + name);
    });
    // The opposite direction: QML emits lSetStarred, the model is changed in the SDK thread, and
    // mStarred follows when the model's starredChanged comes back.
    connection->makeConnectToModel(&FriendCore::lSetStarred, [connection, model](bool starred) {
        connection->invokeToModel([model, starred]() { model->setStarred(starred); });
    });
}

QVariantList FriendCore::getAllAddresses() const {
    QStringList userParts;
    for (const auto &entry : mAddressList)
        userParts.append(Utils::getUsername(entryAddress(entry)));
    QVariantList all;
    for (const auto &entry : mPhoneNumberList)
        if (!userParts.contains(entryAddress(entry)))
            all.append(entry);
    all.append(mAddressList);
    return all;
}

QUrl FriendCore::getPresenceIcon() const {
    return Utils::getPresenceIcon(mPresence);
}

QColor FriendCore::getPresenceColor() const {
    return Utils::getPresenceColor(mPresence);
}

QString FriendCore::getPresenceStatus() const {
    return Utils::getPresenceStatus(mPresence);
}

void FriendCore::setGivenName(const QString &name) {
    if (mGivenName == name)
        return;
    mGivenName = name.simplified();
    emit givenNameChanged(name);
    setIsSaved(false);
}

void FriendCore::setFamilyName(const QString &name) {
    if (mFamilyName == name)
        return;
    mFamilyName = name.simplified();
    emit familyNameChanged(name);
    setIsSaved(false);
}

// The name is stored with outer blanks removed and inner runs reduced to one, so " Ann   Lee "
// becomes "Ann Lee" and its sort name "ann lee".
void FriendCore::setFullName(const QString &name) {
    if (mFullName == name)
        return;
    mFullName = name.simplified();
    mSortName = mFullName.toLower();
    emit fullNameChanged(name);
    setIsSaved(false);
}

void FriendCore::setOrganization(const QString &orga) {
    if (mOrganization == orga)
        return;
    mOrganization = orga;
    emit organizationChanged();
    setIsSaved(false);
}

void FriendCore::setJob(const QString &job) {
    if (mJob == job)
        return;
    mJob = job;
    emit jobChanged();
    setIsSaved(false);
}

void FriendCore::setPictureUri(const QString &uri) {
    if (mPictureUri == uri)
        return;
    mPictureUri = uri;
    emit pictureUriChanged();
    setIsSaved(false);
}

void FriendCore::setDefaultAddress(const QString &address) {
    if (mDefaultAddress == address)
        return;
    mDefaultAddress = address;
    emit defaultAddressChanged();
}

void FriendCore::setDefaultFullAddress(const QString &address) {
    if (mDefaultFullAddress == address)
        return;
    mDefaultFullAddress = address;
    emit defaultFullAddressChanged();
}

// Takes the list as it is and leaves the saved state alone, since the new entries come from the
// engine; a user's edit goes through the methods that also call setIsSaved(false).
void FriendCore::resetAddresses(const QVariantList &addresses) {
    mAddressList = addresses;
    emitAddressesChanged();
}

void FriendCore::resetPhoneNumbers(const QVariantList &numbers) {
    mPhoneNumberList = numbers;
    emitPhoneNumbersChanged();
}

void FriendCore::emitAddressesChanged() {
    // allAddressesChanged goes with both lists, because getAllAddresses joins them.
    emit addressChanged();
    emit allAddressesChanged();
}

void FriendCore::emitPhoneNumbersChanged() {
    emit phoneNumberChanged();
    emit allAddressesChanged();
}

void FriendCore::setDevices(const QVariantList &devices) {
    // The verified count isn't renewed here: callers follow up with updateVerifiedDevicesCount().
    mDeviceList = devices;
    emit devicesChanged();
}

void FriendCore::setPresence(ParlovoxEnums::Presence presence, const QString &note) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    const bool presenceChanged = mPresence != presence;
    // Both values are in place before the signal, which is sent once even if presence and note
    // change together. The local variable hides the signal's name, hence the explicit this below.
    mPresence = presence;
    if (mPresenceNote != note) {
        mPresenceNote = note;
        emit this->presenceChanged();
    } else if (presenceChanged) {
        emit this->presenceChanged();
    }
}

void FriendCore::setIsSaved(bool isSaved) {
    if (mIsSaved == isSaved)
        return;
    mIsSaved = isSaved;
    // A contact that becomes saved is also stored from then on. Going back to unsaved leaves
    // mIsStored as it is, so an edited contact still counts as stored.
    if (isSaved)
        setIsStored(true);
    emit isSavedChanged(isSaved);
}

void FriendCore::setIsStored(bool isStored) {
    if (mIsStored == isStored)
        return;
    mIsStored = isStored;
    emit isStoredChanged();
}

void FriendCore::updateVerifiedDevicesCount() {
    // Counts from zero over the current devices, so repeated calls don't add up; two verified
    // devices out of three give 2.
    mVerifiedDeviceCount = 0;
    for (const auto &device : mDeviceList)
        if (device.toMap().value(QStringLiteral("securityLevel")).value<ParlovoxEnums::SecurityLevel>() ==
            ParlovoxEnums::SecurityLevel::EndToEndEncryptedAndVerified)
            ++mVerifiedDeviceCount;
    emit verifiedDevicesChanged();
}

// Applies another core's values through the setters, so that listeners hear about the fields that
// differ. The star, the presence and the devices aren't included.
void FriendCore::reset(const FriendCore &other) {
    resetAddresses(other.mAddressList);
    resetPhoneNumbers(other.mPhoneNumberList);
    setDefaultAddress(other.mDefaultAddress);
    setDefaultFullAddress(other.mDefaultFullAddress);
    setGivenName(other.mGivenName);
    setFamilyName(other.mFamilyName);
    setOrganization(other.mOrganization);
    setFullName(other.mFullName);
    setJob(other.mJob);
    setPictureUri(other.mPictureUri);
    // Has to come last: a setter that finds a difference marks the contact as unsaved, and this
    // restores the right state. A core with a model ends up saved, one without ends up unsaved.
    setIsSaved(mFriendModel != nullptr);
}

// Called on the copy, in the SDK thread, to bring its values into the engine's friend. The writes
// stand between edit() and done(), so the engine takes them as one change.
void FriendCore::writeIntoModel(const std::shared_ptr<FriendModel> &model) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto contact = model->getFriend();
    if (!contact)
        return;
    contact->edit();
    // The first text that isn't empty wins, in the order given and family name, full name,
    // organization. "Ann" and "Lee" give "Ann Lee", "Lee" alone gives "Lee" without a leading
    // blank, and a contact with nothing but an organization is named after it.
    QString name = mGivenName;
    if (!mGivenName.isEmpty() && !mFamilyName.isEmpty())
        name += QLatin1Char(' ');
    name += mFamilyName;
    if (name.isEmpty())
        name = mFullName;
    if (name.isEmpty())
        name = mOrganization;
    model->setName(name);

    FriendModel::Addresses addresses;
    bool unreadable = false;
    for (const auto &entry : mAddressList) {
        if (auto address = parlovox::Factory::get()->createAddress(Utils::toStdString(entryAddress(entry))))
            addresses.push_back(address);
        else
            unreadable = true;
    }
    model->resetAddresses(addresses);
    model->setDefaultAddress(ToolModel::interpretUrl(mDefaultFullAddress));

    FriendModel::PhoneNumbers numbers;
    for (const auto &entry : mPhoneNumberList) {
        // "Phone" is what a number without a label shows, no kind of number a card could name.
        const QString label = entryLabel(entry) == tr("device_id") ? QString() : entryLabel(entry);
        numbers.push_back(std::make_shared<parlovox::FriendPhoneNumber>(Utils::toStdString(entryAddress(entry)),
                                                                        Utils::toStdString(label)));
    }
    model->resetPhoneNumbers(numbers);

    model->setGivenName(mGivenName);
    model->setFamilyName(mFamilyName);
    model->setOrganization(mOrganization);
    // With a given or family name the model has just rebuilt the full name from them; the core's copy of it may
    // predate the edit and must not overwrite it.
    if (mGivenName.isEmpty() && mFamilyName.isEmpty())
        model->setFullName(mFullName);
    model->setJob(mJob);
    model->setPictureUri(mPictureUri);
    contact->done();
    // Sent after done(), so whoever reacts to it reads the finished contact.
    emit model->updated();
    if (unreadable)
        Utils::showInformationPopup(tr("information_popup_error_title"),
                                    tr("information_popup_invalid_address_message"), false);
}

// Fills the copy made by undo() in the SDK thread. The core on display changes only afterwards,
// when reset() takes the copy's values over in the main thread.
void FriendCore::writeFromModel(const std::shared_ptr<FriendModel> &model) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mAddressList = addressEntries(model->getAddresses());
    mDefaultAddress = model->getDefaultAddress();
    mDefaultFullAddress = model->getDefaultFullAddress();
    mPhoneNumberList.clear();
    for (const auto &number : model->getPhoneNumbers())
        if (number)
            mPhoneNumberList.append(Utils::createFriendAddressVariant(Utils::toQString(number->getLabel()),
                                                                      Utils::toQString(number->getPhoneNumber())));
    mGivenName = model->getGivenName();
    mFamilyName = model->getFamilyName();
    mOrganization = model->getOrganization();
    mJob = model->getJob();
    mPictureUri = model->getPictureUri();
}

void FriendCore::appendPhoneNumber(const QString &label, const QString &number) {
    mPhoneNumberList.append(Utils::createFriendAddressVariant(label, number));
    emitPhoneNumbersChanged();
    setIsSaved(false);
}

void FriendCore::removePhoneNumber(int index) {
    if (index >= 0 && index < mPhoneNumberList.size())
        mPhoneNumberList.removeAt(index);
    emitPhoneNumbersChanged();
    setIsSaved(false);
}

void FriendCore::setPhoneNumberAt(int index, const QString &label, const QString &phoneNumber) {
    if (index < 0 || index >= mPhoneNumberList.size())
        return;
    // A reference into the list, so the old label is read from it before replace() puts the new
    // entry there; an empty label argument keeps the old one.
    const QVariant &row = mPhoneNumberList.at(index);
    if (entryAddress(row) == phoneNumber)
        return;
    mPhoneNumberList.replace(index,
                             Utils::createFriendAddressVariant(label.isEmpty() ? entryLabel(row) : label, phoneNumber));
    emitPhoneNumbersChanged();
    setIsSaved(false);
}

void FriendCore::appendAddress(const QString &addr) {
    // A core that was never given its own pointer has no connection to reach the SDK thread with,
    // and the call does nothing.
    if (addr.isEmpty() || !mCoreModelConnection)
        return;
    auto connection = mCoreModelConnection.get();
    // The text is interpreted in the SDK thread and the outcome applied in the main thread, so the
    // address isn't in the list yet when this method returns.
    connection->invokeToModel([this, connection, addr]() {
        const auto address = ToolModel::interpretUrl(addr);
        const QString full = address ? Utils::toQString(address->asString()) : QString();
        const QString uri = address ? Utils::toQString(address->asStringUriOnly()) : QString();
        connection->invokeToCore([this, full, uri]() {
            // A text that can't be interpreted arrives here as an empty URI; the list stays
            // unchanged and the user is told.
            if (uri.isEmpty()) {
                Utils::showInformationPopup(tr("information_popup_error_title"),
                                            tr("information_popup_invalid_address_message"), false);
                return;
            }
            mAddressList.append(Utils::createFriendAddressVariant(tr("sip_address"), uri));
            // The first address of a contact becomes its default; later ones leave an existing
            // default alone.
            if (mDefaultFullAddress.isEmpty())
                mDefaultFullAddress = full;
            if (mDefaultAddress.isEmpty())
                mDefaultAddress = uri;
            emitAddressesChanged();
            setIsSaved(false);
        });
    });
}

void FriendCore::removeAddress(int index) {
    if (index < 0 || index >= mAddressList.size())
        return;
    const QString address = entryAddress(mAddressList.at(index));
    if (address == mDefaultFullAddress)
        mDefaultFullAddress.clear();
    if (address == mDefaultAddress)
        mDefaultAddress.clear();
    mAddressList.removeAt(index);
    emitAddressesChanged();
    setIsSaved(false);
}

void FriendCore::setAddressAt(int index, const QString &label, const QString &address) {
    if (index < 0 || index >= mAddressList.size())
        return;
    const QVariant &row = mAddressList.at(index);
    const QString newLabel = label.isEmpty() ? entryLabel(row) : label;
    const QString oldAddress = entryAddress(row);
    // A bare user name such as "ann" first has to be made into a full address by the SDK thread.
    // Other text is stored as typed, and writeIntoModel sorts out what can't be parsed when the
    // contact is saved.
    if (Utils::isUsername(address)) {
        if (!mCoreModelConnection)
            return;
        auto connection = mCoreModelConnection.get();
        connection->invokeToModel([this, connection, index, newLabel, oldAddress, address]() {
            const auto interpreted = ToolModel::interpretUrl(address);
            if (!interpreted)
                return;
            const QString uri = Utils::toQString(interpreted->asStringUriOnly());
            if (uri == oldAddress)
                return;
            connection->invokeToCore([this, index, newLabel, uri]() {
                // Rows may have been removed while the SDK thread was working, so the index is
                // tested again; it can't be negative, as that was ruled out at the start.
                if (index >= mAddressList.size())
                    return;
                mAddressList.replace(index, Utils::createFriendAddressVariant(newLabel, uri));
                emitAddressesChanged();
                setIsSaved(false);
            });
        });
        return;
    }
    if (address == oldAddress)
        return;
    mAddressList.replace(index, Utils::createFriendAddressVariant(newLabel, address));
    emitAddressesChanged();
    setIsSaved(false);
}

ParlovoxEnums::SecurityLevel FriendCore::getSecurityLevelForAddress(const QString &address) const {
    // The text must equal a device's full address exactly. An address that matches no device gives
    // None, the same answer as for a device without security.
    for (const auto &device : mDeviceList) {
        const QVariantMap entry = device.toMap();
        if (entry.value(AddressKey).toString() == address)
            return entry.value(QStringLiteral("securityLevel")).value<ParlovoxEnums::SecurityLevel>();
    }
    return ParlovoxEnums::SecurityLevel::None;
}

void FriendCore::remove() {
    // A row first gets its model and then runs this method again; the second pass finds the model
    // and goes on. undo() and save() do the same.
    if (!mFriendModel && mFriend) {
        withModel([this]() { remove(); });
        return;
    }
    // A contact that was never saved has nothing to delete, so the caller gets a failure with an
    // empty text instead of no answer.
    if (!mFriendModel || !mFriendModelConnection) {
        emit removalFailed(QString());
        return;
    }
    // The core holds a reference to itself so that it outlives its row while the deletion is under
    // way. The handlers for removalConfirmed and removalFailed end this cycle.
    mAwaitingRemoval = mSelf.toStrongRef();
    mFriendModelConnection->invokeToModel([model = mFriendModel]() { model->remove(); });
}

void FriendCore::undo() {
    if (!mFriendModel && mFriend) {
        withModel([this]() { undo(); });
        return;
    }
    if (!mFriendModel || !mFriendModelConnection)
        return;
    // The copy is the meeting point of the two threads: made here, filled in the SDK thread,
    // applied back here by reset(). Unsaved edits are lost for the fields that writeFromModel
    // reads.
    QSharedPointer<FriendCore> copy(new FriendCore(*this), &QObject::deleteLater);
    auto connection = mFriendModelConnection.get();
    connection->invokeToModel([this, connection, copy, model = mFriendModel]() {
        copy->writeFromModel(model);
        connection->invokeToCore([this, copy]() { reset(*copy); });
    });
}

void FriendCore::save() {
    Thread::mustBeInMainThread(getClassName() + QStringLiteral("::save()"));
    if (!mFriendModel && mFriend) {
        withModel([this]() { save(); });
        return;
    }
    if (mAddressList.isEmpty()) {
        mDefaultFullAddress.clear();
        emit defaultFullAddressChanged();
    } else if (!holdsAddress(mAddressList, mDefaultFullAddress)) {
        mDefaultFullAddress = entryAddress(mAddressList.first());
        emit defaultFullAddressChanged();
    }
    // The copy fixes the values of this moment, so edits made while the SDK thread is writing
    // can't mix into the save. It is created in the main thread, so deleteLater also destroys it
    // there.
    QSharedPointer<FriendCore> copy(new FriendCore(*this), &QObject::deleteLater);
    if (mFriendModel)
        saveStored(copy);
    else
        saveNew(copy);
}

// Updates a contact that already has its model. The vCard text is read back after the write, and
// the saved state and signal follow only once the main thread has it.
void FriendCore::saveStored(const QSharedPointer<FriendCore> &copy) {
    if (!mFriendModelConnection)
        return;
    auto connection = mFriendModelConnection.get();
    connection->invokeToModel([this, connection, copy, model = mFriendModel]() {
        Thread::mustBeInParlovoxThread(getClassName() + QStringLiteral("::save()"));
        copy->writeIntoModel(model);
        const QString vcard = model->getVCard();
        connection->invokeToCore([this, vcard]() {
            mVCardString = vcard;
            setIsSaved(true);
            emit saved();
        });
    });
}

// Stores a contact that has no model yet, either by merging it into a contact of the application's
// list that shares an address or by creating a new engine friend. In both cases the core then
// adopts the resulting model, so the next save goes through saveStored.
void FriendCore::saveNew(const QSharedPointer<FriendCore> &copy) {
    if (!mCoreModelConnection)
        return;
    auto connection = mCoreModelConnection.get();
    connection->invokeToModel([this, connection, copy]() {
        Thread::mustBeInParlovoxThread(getClassName() + QStringLiteral("::save()"));
        const auto engine = CoreModel::getInstance()->getCore();
        if (!engine)
            return;
        const auto appList = ToolModel::getAppFriendList();
        std::shared_ptr<parlovox::Friend> existing;
        // The first address known to the application's list decides. A miss leaves existing null,
        // so after the loop it is set only if a contact was found.
        for (const auto &entry : copy->mAddressList) {
            const auto address = ToolModel::interpretUrl(entryAddress(entry));
            if (address && appList && (existing = appList->findFriendByAddress(address)))
                break;
        }
        std::shared_ptr<FriendModel> model;
        bool accepted = false;
        if (existing) {
            // A merge adds to what the contact already holds: its other addresses and numbers, and the texts the
            // new contact leaves empty, stay.
            model = FriendModel::create(existing);
            // With new addresses a and b, and b and c in the old contact, the result is a, b, c:
            // the new ones stay in front and b isn't doubled. The numbers are joined in the same
            // way.
            for (const auto &entry : addressEntries(model->getAddresses()))
                if (!holdsAddress(copy->mAddressList, entryAddress(entry)))
                    copy->mAddressList.append(entry);
            for (const auto &entry : phoneEntries(model->getPhoneNumbers()))
                if (!holdsAddress(copy->mPhoneNumberList, entryAddress(entry)))
                    copy->mPhoneNumberList.append(entry);
            // The new contact's text wins if it has one: a new job replaces the old job, an empty
            // one keeps it.
            const auto keep = [](QString &field, const QString &old) {
                if (field.isEmpty())
                    field = old;
            };
            keep(copy->mGivenName, model->getGivenName());
            keep(copy->mFamilyName, model->getFamilyName());
            keep(copy->mOrganization, model->getOrganization());
            keep(copy->mJob, model->getJob());
            keep(copy->mPictureUri, model->getPictureUri());
            copy->writeIntoModel(model);
            accepted = true;
        } else {
            const auto contact = engine->createFriend();
            model = FriendModel::create(contact);
            // The friend is filled before it is offered to a list, so the list receives a complete
            // contact.
            copy->writeIntoModel(model);
            // The CardDAV list from the settings comes first, and the application's own list is
            // the fallback. With neither, accepted stays false.
            auto list = SettingsModel::getCardDAVListForNewFriends();
            if (!list)
                list = appList;
            accepted = list && list->addFriend(contact) == parlovox::FriendList::Status::OK;
            if (accepted) {
                list->updateSubscriptions();
                if (list->getType() == parlovox::FriendList::Type::CardDAV)
                    list->synchronizeFriendsFromServer();
                // Announced for new contacts alone; a merge is reported through saved(), which
                // wireCoreModel turns into friendUpdated.
                emit CoreModel::getInstance()->friendCreated(contact);
            } else {
                qWarning().noquote() << log().arg(QStringLiteral("The friend list refused the new contact"));
                Utils::showInformationPopup(tr("information_popup_error_title"),
                                            tr("information_popup_contact_not_saved_message"), false);
            }
        }
        // Read back from the model rather than from the copy, because writing may have changed the
        // values, for instance by dropping an unreadable address or building the full name.
        const QString vcard = model->getVCard();
        const QVariantList addresses = addressEntries(model->getAddresses());
        const QVariantList numbers = phoneEntries(model->getPhoneNumbers());
        const QString fullName = model->getFullName();
        connection->invokeToCore(
            [this, model, contact = model->getFriend(), vcard, addresses, numbers, fullName, accepted]() {
                mFriendModel = model;
                mFriend = contact;
                mVCardString = vcard;
                // Needs the model set just above, and has to come before saved() is emitted: it
                // connects that signal to the announcement in CoreModel.
                setSelf(mSelf.toStrongRef());
                resetAddresses(addresses);
                resetPhoneNumbers(numbers);
                setFullName(fullName);
                // After setFullName, which marks the contact as unsaved if the name differs. A
                // contact the list refused remains unsaved and emits no saved().
                setIsSaved(accepted);
                if (accepted)
                    emit saved();
            });
    });
}
