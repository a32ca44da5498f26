/*
 * Puts one engine friend behind a Qt object: getters read the friend or its vCard when called,
 * setters write there and emit what changed. The full name is the exception, kept in mFullName and
 * rebuilt when the given or family name is signalled. Edits to the addresses end in one signal, on
 * which the model also picks a default address if none is set. Deletion is answered at once for
 * ordinary lists and through a RemovalReport for a CardDAV book. Changes made elsewhere arrive
 * from CoreModel, and after a removal the model lives on without a friend.
 */
#include "FriendModel.hpp"

#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/account/AccountSupport.hpp"
#include "models/account/AvatarFiles.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/presence.hh>
#include <parlovox/vcard.hh>

FriendModel::FriendModel(const std::shared_ptr<parlovox::Friend> &contact, const QString &name, QObject *parent)
    : ::Listener<parlovox::Friend, parlovox::FriendListener>(contact) {
    setParent(parent);
    Thread::mustBeInParlovoxThread(QString::fromLatin1(gClassName));
    // Direct, and before any owner connects: the completion runs inside the emitting call.
    connect(this, &FriendModel::addressesChanged, [this]() { completeDefaultAddress(); });
    connect(this, &FriendModel::defaultAddressChanged, [this]() { completeDefaultAddress(); });
    if (contact) {
        // The friend's own name wins over the argument: a friend "Ann" built with "Bob" stays
        // "Ann". "Bob" is used only when the friend has no name, and with both empty nothing is
        // written.
        const std::string own = contact->getName();
        if (!own.empty() || !name.isEmpty())
            contact->setName(own.empty() ? TextBridge::toStdString(name) : own);
        mFullName = fullNameOf(contact);
    }
    connect(this, &FriendModel::givenNameChanged, [this]() { rebuildFullName(); });
    connect(this, &FriendModel::familyNameChanged, [this]() { rebuildFullName(); });
    if (auto coreModel = CoreModel::getInstance()) {
        connect(coreModel.get(), &CoreModel::friendUpdated, this, &FriendModel::onFriendUpdated);
        connect(coreModel.get(), &CoreModel::friendRemoved, this, &FriendModel::onFriendRemoved);
    }
}

FriendModel::~FriendModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + QString::fromLatin1(gClassName));
}

// setSelf takes the owning shared pointer, which does not exist while the constructor runs, so it
// is a second step here; a model built directly has not had it.
std::shared_ptr<FriendModel> FriendModel::create(const std::shared_ptr<parlovox::Friend> &contact) {
    auto model = makeQObject_ptr<FriendModel>(contact);
    model->setSelf(model);
    return model;
}

// The first text that is not empty wins, with the vCard before the friend's own name. An entry
// with no names and the organization "Harbour Taxi" is shown as that.
QString FriendModel::fullNameOf(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!contact)
        return QString();
    QString name;
    if (auto card = contact->getVcard())
        name = TextBridge::toQString(card->getFullName());
    if (name.isEmpty())
        name = TextBridge::toQString(contact->getName());
    if (name.isEmpty())
        name = TextBridge::toQString(contact->getOrganization());
    return name;
}

// Can write while reading: a friend without a vCard gets one made from its name, so the const
// getters that come through here may change the friend.
std::shared_ptr<parlovox::Vcard> FriendModel::vcard() const {
    if (!mMonitor)
        return nullptr;
    if (auto card = mMonitor->getVcard())
        return card;
    return mMonitor->createVcard(mMonitor->getName());
}

// Sets the address on the friend itself, not through setDefaultAddress, whose signal is connected
// back to this method. With addresses A and B and no default, A becomes the default; an existing
// default is left alone.
void FriendModel::completeDefaultAddress() {
    if (mMonitor && !mMonitor->getAddresses().empty() && !mMonitor->getAddress())
        mMonitor->setAddress(mMonitor->getAddresses().front());
}

// "Ann" and "Lee" give "Ann Lee"; with only "Lee" there is no leading space. When both are empty
// the old full name stays, for example one taken from the organization.
void FriendModel::rebuildFullName() {
    QStringList parts{getGivenName(), getFamilyName()};
    parts.removeAll(QString());
    if (!parts.isEmpty())
        setFullName(parts.join(QLatin1Char(' ')));
}

QString FriendModel::getGivenName() const {
    const auto card = vcard();
    return card ? TextBridge::toQString(card->getGivenName()) : QString();
}

QString FriendModel::getFamilyName() const {
    const auto card = vcard();
    return card ? TextBridge::toQString(card->getFamilyName()) : QString();
}

QString FriendModel::getOrganization() const {
    const auto card = vcard();
    return card ? TextBridge::toQString(card->getOrganization()) : QString();
}

QString FriendModel::getJob() const {
    const auto card = vcard();
    return card ? TextBridge::toQString(card->getJobTitle()) : QString();
}

QString FriendModel::getPictureUri() const {
    const auto card = vcard();
    return card ? TextBridge::toQString(card->getPhoto()) : QString();
}

QString FriendModel::getVCard() const {
    const auto card = vcard();
    return card ? TextBridge::toQString(card->asVcard4String()) : QString();
}

QString FriendModel::getName() const {
    // Called for its effect: a friend without a card gets one before its name is read.
    vcard();
    return mMonitor ? TextBridge::toQString(mMonitor->getName()) : QString();
}

QString FriendModel::getFullName() const {
    if (!mFullName.isEmpty())
        return mFullName;
    return getGivenName() + QLatin1Char(' ') + getFamilyName();
}

QString FriendModel::getDefaultAddress() const {
    const auto address = mMonitor ? mMonitor->getAddress() : nullptr;
    return address ? TextBridge::toQString(address->asStringUriOnly()) : QString();
}

QString FriendModel::getDefaultFullAddress() const {
    const auto address = mMonitor ? mMonitor->getAddress() : nullptr;
    return address ? TextBridge::toQString(address->asString()) : QString();
}

FriendModel::Addresses FriendModel::getAddresses() const {
    Addresses addresses;
    if (mMonitor)
        for (const auto &address : mMonitor->getAddresses())
            addresses.push_back(address);
    return addresses;
}

FriendModel::PhoneNumbers FriendModel::getPhoneNumbers() const {
    return mMonitor ? mMonitor->getPhoneNumbersWithLabel() : PhoneNumbers();
}

FriendModel::Devices FriendModel::getDevices() const {
    return mMonitor ? mMonitor->getDevices() : Devices();
}

parlovox::SecurityLevel FriendModel::getSecurityLevel() const {
    return mMonitor ? mMonitor->getSecurityLevel() : parlovox::SecurityLevel::None;
}

parlovox::SecurityLevel
FriendModel::getSecurityLevelForAddress(const std::shared_ptr<const parlovox::Address> &address) const {
    return mMonitor ? mMonitor->getSecurityLevelForAddress(address) : parlovox::SecurityLevel::None;
}

bool FriendModel::getStarred() const {
    return mMonitor && mMonitor->getStarred();
}

ParlovoxEnums::Presence FriendModel::getPresence(const std::shared_ptr<parlovox::Friend> &contact) {
    return contact ? AccountSupport::corePresenceModelToAppPresence(contact->getPresenceModel())
                   : ParlovoxEnums::Presence::Undefined;
}

QString FriendModel::getPresenceNote(const std::shared_ptr<parlovox::Friend> &contact) {
    const auto presence = contact ? contact->getPresenceModel() : nullptr;
    if (!presence)
        return QString();
    // The note is asked for in the language of the default locale: the name "fr_FR" gives "fr".
    const auto note = presence->getNote(TextBridge::toStdString(QLocale().name().left(2)));
    return note ? TextBridge::toQString(note->getContent()) : QString();
}

void FriendModel::setName(const QString &name) {
    if (!mMonitor)
        return;
    const std::string text = TextBridge::toStdString(name);
    if (!mMonitor->getVcard())
        mMonitor->createVcard(text);
    if (mMonitor->getVcard())
        mMonitor->setName(text);
}

void FriendModel::setGivenName(const QString &name) {
    if (auto card = vcard()) {
        card->setGivenName(TextBridge::toStdString(name));
        // The full name hangs on this signal: without it mFullName would keep the old given name.
        // fullNameChanged, if the name differs, comes out before this call returns.
        emit givenNameChanged(name);
    }
}

void FriendModel::setFamilyName(const QString &name) {
    if (auto card = vcard()) {
        card->setFamilyName(TextBridge::toStdString(name));
        emit familyNameChanged(name);
    }
}

void FriendModel::setOrganization(const QString &orga) {
    if (auto card = vcard()) {
        card->setOrganization(TextBridge::toStdString(orga));
        emit organizationChanged(orga);
    }
}

void FriendModel::setJob(const QString &job) {
    if (auto card = vcard()) {
        card->setJobTitle(TextBridge::toStdString(job));
        emit jobChanged(job);
    }
}

void FriendModel::setFullName(const QString &name) {
    // Equal names stop here, so an update that changes neither part of the name does not signal a
    // new full name.
    if (mFullName == name)
        return;
    mFullName = name;
    emit fullNameChanged(getFullName());
}

void FriendModel::setPictureUri(const QString &uri) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!mMonitor)
        return;
    // The old photo must be read before the new one replaces it. Its file is deleted only when the
    // two differ, since setting the same picture again would otherwise remove the file still in
    // use. A failed deletion is logged and the new photo is set all the same.
    const QString current = TextBridge::toQString(mMonitor->getPhoto());
    if (!current.isEmpty() && current != uri) {
        // Only a plain file name of the avatars folder is ours to delete.
        const QString oldFile = AvatarFiles::fileOf(current);
        if (!oldFile.isEmpty() && !QFile::remove(oldFile))
            qWarning().noquote() << log().arg(QStringLiteral("Cannot delete old avatar file at ") + oldFile);
    }
    mMonitor->setPhoto(TextBridge::toStdString(uri));
    emit pictureUriChanged(uri);
}

void FriendModel::setStarred(bool starred) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!mMonitor)
        return;
    mMonitor->setStarred(starred);
    emit starredChanged(starred);
}

void FriendModel::setDefaultAddress(const std::shared_ptr<const parlovox::Address> &address) {
    if (!mMonitor || !address)
        return;
    mMonitor->setAddress(address);
    emit defaultAddressChanged();
}

void FriendModel::resetAddresses(const Addresses &addresses) {
    if (!mMonitor)
        return;
    // The old addresses go before the new ones come in, and the one signal at the end lets
    // completeDefaultAddress see the final list. Emitting after each step would let it pick a
    // default from a half-built one.
    for (const auto &address : mMonitor->getAddresses())
        mMonitor->removeAddress(address);
    for (const auto &address : addresses)
        if (address)
            mMonitor->addAddress(address);
    emit addressesChanged();
}

void FriendModel::resetPhoneNumbers(const PhoneNumbers &numbers) {
    if (!mMonitor)
        return;
    // Removal goes by the text of the number, while adding takes the object that carries the
    // label.
    for (const auto &number : mMonitor->getPhoneNumbers())
        mMonitor->removePhoneNumber(number);
    for (const auto &number : numbers)
        if (number)
            mMonitor->addPhoneNumberWithLabel(number);
    emit phoneNumbersChanged();
}

void FriendModel::appendAddress(const std::shared_ptr<const parlovox::Address> &address) {
    if (!mMonitor || !address)
        return;
    mMonitor->addAddress(address);
    emit addressesChanged();
}

void FriendModel::appendAddresses(const Addresses &addresses) {
    if (!mMonitor)
        return;
    for (const auto &address : addresses)
        if (address)
            mMonitor->addAddress(address);
    emit addressesChanged();
}

void FriendModel::removeAddress(const std::shared_ptr<const parlovox::Address> &address) {
    if (!mMonitor || !address)
        return;
    mMonitor->removeAddress(address);
    emit addressesChanged();
}

void FriendModel::clearAddresses() {
    resetAddresses({});
}

void FriendModel::appendPhoneNumber(const std::shared_ptr<parlovox::FriendPhoneNumber> &number) {
    if (!mMonitor || !number)
        return;
    mMonitor->addPhoneNumberWithLabel(number);
    emit phoneNumbersChanged();
}

void FriendModel::appendPhoneNumbers(const PhoneNumbers &numbers) {
    if (!mMonitor)
        return;
    for (const auto &number : numbers)
        if (number)
            mMonitor->addPhoneNumberWithLabel(number);
    emit phoneNumbersChanged();
}

void FriendModel::removePhoneNumber(const QString &number) {
    if (!mMonitor)
        return;
    mMonitor->removePhoneNumber(TextBridge::toStdString(number));
    emit phoneNumbersChanged();
}

void FriendModel::clearPhoneNumbers() {
    resetPhoneNumbers({});
}

namespace {
// A deletion the server did not get is asked again after this long, until the server answers it.
constexpr int DefaultDeletionRetryMs = 60000;

// Tells a model how its contact's deletion from an address book ended, then goes. The book keeps the contact until
// its server has taken the deletion, and the lists with it; each deletion has its own report, however many wait.
class RemovalReport : public parlovox::FriendListListener {
public:
    static void watch(const std::shared_ptr<parlovox::FriendList> &list,
                      const std::shared_ptr<parlovox::Friend> &contact, FriendModel *model) {
        // mSelf is filled in here because removeListener needs a shared pointer to the report
        // later. It is weak, as a shared one would make the report keep itself alive.
        auto report = std::make_shared<RemovalReport>(contact, model);
        report->mSelf = report;
        list->addListener(report);
    }
    RemovalReport(const std::shared_ptr<parlovox::Friend> &contact, FriendModel *model)
        : mContact(contact), mModel(model) {}

    // While its deletion waits, the book changes its friend only to say that the server refused it.
    void onContactUpdated(const std::shared_ptr<parlovox::FriendList> &,
                          const std::shared_ptr<parlovox::Friend> &changed,
                          const std::shared_ptr<parlovox::Friend> &) override {
        if (changed == mContact)
            mRefused = true;
    }

    // With the server out of reach for a while, Started and Failure give removalWaiting and a
    // retry; a second Started and Failure give only a retry; a third Started, ending with the
    // contact out of the book, gives removalConfirmed. A Failure with no Started before it is
    // passed over.
    void onSyncStatusChanged(const std::shared_ptr<parlovox::FriendList> &list, parlovox::FriendList::SyncStatus status,
                             const std::string &message) override {
        if (status == parlovox::FriendList::SyncStatus::Started) {
            mCarried = true;
            return;
        }
        const QString problem = TextBridge::toQString(message);
        if (!mContact->getFriendList()) {
            end(list);
            // CoreModel speaks first, so the model has let go of its friend before it confirms the
            // removal.
            if (auto coreModel = CoreModel::getInstance())
                emit coreModel->friendRemoved(mContact);
            if (mModel)
                emit mModel->removalConfirmed();
        } else if (mRefused) {
            end(list);
            if (mModel)
                emit mModel->removalFailed(problem);
        } else if (std::exchange(mCarried, false) && status == parlovox::FriendList::SyncStatus::Failure) {
            // One already under way when the deletion was asked may have started without it: only the next one tells.
            if (!std::exchange(mToldWaiting, true) && mModel)
                emit mModel->removalWaiting(problem);
            // Asked again even when the model is gone, since the deletion still waits in the book.
            retryLater(list);
        }
    }

private:
    static void retryLater(const std::shared_ptr<parlovox::FriendList> &list) {
        auto coreModel = CoreModel::getInstance();
        auto core = coreModel ? coreModel->getCore() : nullptr;
        if (!core)
            return;
        // Zero or a negative setting falls back to the default: 0 and -5 both wait 60000 ms, one
        // minute.
        const int delay = core->getConfig()->getInt("app", "carddav_deletion_retry_ms", DefaultDeletionRetryMs);
        // The timer is tied to CoreModel and does not fire once that is destroyed; the weak
        // pointer lets the book go while a retry waits.
        QTimer::singleShot(delay > 0 ? delay : DefaultDeletionRetryMs, coreModel.get(),
                           [book = std::weak_ptr<parlovox::FriendList>(list)]() {
                               if (auto waiting = book.lock())
                                   waiting->synchronizeFriendsFromServer();
                           });
    }
    void end(const std::shared_ptr<parlovox::FriendList> &list) {
        if (auto self = mSelf.lock())
            list->removeListener(self);
    }

    // Held strongly, so the friend can still be asked for its list and passed to friendRemoved
    // after the book has dropped it.
    std::shared_ptr<parlovox::Friend> mContact;
    // Turns null when the model is destroyed, so a report that outlives its model emits nothing on
    // it.
    QPointer<FriendModel> mModel;
    std::weak_ptr<RemovalReport> mSelf;
    // A synchronisation started since the deletion was asked, which carries it.
    bool mCarried = false;
    bool mRefused = false;
    bool mToldWaiting = false;
};
} // namespace

void FriendModel::remove() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!mMonitor) {
        emit removalFailed(QString());
        return;
    }
    // A copy, because friendRemoved leads to onFriendRemoved, which clears mMonitor while this
    // method still needs the friend. The list is noted now too, as the contact no longer names it
    // once removed.
    const auto contact = mMonitor;
    const auto list = contact->getFriendList();
    // The book's own synchronisation then has the last word, whichever book holds the contact.
    if (list && list->getType() == parlovox::FriendList::Type::CardDAV &&
        list->removeFriend(contact) == parlovox::FriendList::Status::OK) {
        // The report must listen before the synchronisation is asked for, or it could miss the
        // Started that sets mCarried and then pass over the failure that follows.
        RemovalReport::watch(list, contact, this);
        list->synchronizeFriendsFromServer();
        return;
    }
    // Also reached when a CardDAV book does not accept removeFriend; the test below then tells
    // whether the contact has left its list.
    contact->remove();
    // A contact in no list, or one its list kept, is not deleted.
    if (!list || contact->getFriendList()) {
        qWarning().noquote() << log().arg(QStringLiteral("No list held the contact: nothing was deleted"));
        emit removalFailed(QString());
        return;
    }
    if (auto coreModel = CoreModel::getInstance())
        emit coreModel->friendRemoved(contact);
    emit removalConfirmed();
}

// Another friend object counts as this one when one of its addresses matches the default address
// here. Only the default counts on this side: with default A and second address B, a different
// object holding just B is no match.
bool FriendModel::isThisFriend(const std::shared_ptr<parlovox::Friend> &other) const {
    if (!mMonitor || !other)
        return false;
    if (other == mMonitor)
        return true;
    const auto own = mMonitor->getAddress();
    if (!own)
        return false;
    for (const auto &address : other->getAddresses())
        if (address && address->weakEqual(own))
            return true;
    return false;
}

void FriendModel::onFriendUpdated(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!isThisFriend(contact))
        return;
    // The values come from this model's own friend, not from the one passed in, which may be
    // another object with the same address. The first signal already rebuilds the full name, as
    // both names are read anew.
    emit givenNameChanged(getGivenName());
    emit familyNameChanged(getFamilyName());
    emit organizationChanged(getOrganization());
    emit jobChanged(getJob());
    emit pictureUriChanged(getPictureUri());
    emit updated();
}

void FriendModel::onFriendRemoved(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!contact || !isThisFriend(contact))
        return;
    // Cleared before the signal, so a receiver of removed already finds the model without its
    // friend; mFullName keeps its last text. From then on isThisFriend gives false, and later
    // updates or removals are ignored.
    setMonitor(nullptr);
    emit removed();
}

void FriendModel::onPresenceReceived(const std::shared_ptr<parlovox::Friend> &contact) {
    // Both values are read from the friend named in the event, without a look at mMonitor.
    emit presenceReceived(getPresence(contact), getPresenceNote(contact));
}
