/*
 * Copies one conference member out of the engine in the SDK thread, then serves that copy to the
 * interface from the GUI thread. Construction reads the values, setSelf connects the core to its
 * participant model and to the core model, and create moves the finished core over. Later changes
 * to contacts or call encryption are worked out beside the models and cross back as plain values,
 * which the setters store and announce. The connections need a shared pointer to the core, so
 * setSelf must follow construction.
 */
#include "ParticipantCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>
#include <QTimer>
#include <QVariantMap>

#include <parlovox/address.hh>
#include <parlovox/friend.hh>
#include <parlovox/participant_device.hh>

namespace {
// The first of the contact's addresses that is the participant's; null when none.
std::shared_ptr<parlovox::Address> matchingAddress(const std::shared_ptr<parlovox::Friend> &contact,
                                                   const std::shared_ptr<const parlovox::Address> &address) {
    if (!contact || !address)
        return nullptr;
    for (const auto &candidate : contact->getAddresses())
        if (candidate && candidate->weakEqual(address))
            return candidate;
    return nullptr;
}
} // namespace

QSharedPointer<ParticipantCore> ParticipantCore::create(const std::shared_ptr<parlovox::Participant> &participant,
                                                        bool isLocalParticipant) {
    // The last reference may be dropped in another thread; deleteLater has the destructor run in
    // the thread the core lives in, as its check demands.
    QSharedPointer<ParticipantCore> core(new ParticipantCore(participant, isLocalParticipant), &QObject::deleteLater);
    core->setSelf(core);
    // Comes last because an object can only be moved away by the thread it currently belongs to.
    core->moveToThread(App::getInstance()->thread());
    return core;
}

ParticipantCore::ParticipantCore(const std::shared_ptr<parlovox::Participant> &participant, bool isLocalParticipant)
    : QObject(nullptr) {
    // Only a core with an engine participant is bound to the SDK thread; an empty one reads
    // nothing from the engine and may be built elsewhere.
    if (participant)
        Thread::mustBeInParlovoxThread(getClassName());
    // The core is held by shared pointers and has no parent; without this, the QML engine could
    // claim it and delete it under its owners.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    mParticipantModel = makeQObject_ptr<ParticipantModel>(participant);
    if (auto host = CoreModel::getInstance())
        mParticipantModel->moveToThread(host->thread());
    // An empty core still has a model, so setSelf can connect it, but keeps empty strings, false
    // flags and level None.
    if (!participant)
        return;
    mIsAdmin = participant->isAdmin();
    mIsFocus = participant->isFocus();
    auto address = participant->getAddress();
    if (address) {
        mUsername = Utils::toQString(address->getUsername());
        mSipAddress = Utils::toQString(address->asStringUriOnly());
        mDisplayName = Utils::toQString(address->getDisplayName());
    }
    // The flag decides first: a local participant whose address matches no account still gets isMe
    // true.
    mIsMe = isLocalParticipant || ToolModel::isMe(mSipAddress);
    mCreationTime = QDateTime::fromSecsSinceEpoch(participant->getCreationTime());
    // The name carried by the participant's own address wins; the lookup only fills a gap.
    if (mDisplayName.isEmpty())
        mDisplayName = ToolModel::getDisplayName(address);
    mSecurityLevel = ParlovoxEnums::fromSdk(participant->getSecurityLevel());
    // Each entry of the engine's list yields one row, even a null device or one without an
    // address, whose missing texts stay empty. Three devices, one lacking an address, still give a
    // deviceCount of 3.
    for (const auto &device : participant->getDevices()) {
        auto deviceAddress = device ? device->getAddress() : nullptr;
        mParticipantDevices.append(
            QVariantMap{{QStringLiteral("name"), device ? Utils::toQString(device->getName()) : QString()},
                        {QStringLiteral("address"),
                         deviceAddress ? Utils::toQString(deviceAddress->asStringUriOnly()) : QString()}});
    }
}

ParticipantCore::~ParticipantCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // The connections go before the model they refer to, so none is left attached while this core
    // gives up its share of it.
    mCoreModelConnection = nullptr;
    mParticipantConnection = nullptr;
    mParticipantModel = nullptr;
}

void ParticipantCore::setSelf(QSharedPointer<ParticipantCore> me) {
    mParticipantConnection = SafeConnection<ParticipantCore, ParticipantModel>::create(me, mParticipantModel);
    // The lambdas below take a plain pointer, so they don't count as owners of the core.
    ParticipantCore *core = this;
    mParticipantConnection->makeConnectToModel(&ParticipantCore::lStartInvitation, [core](int secs) {
        // The delay is in milliseconds: the default of 30 seconds becomes 30000. With the core as
        // context, the timeout runs in the core's thread and is dropped if the core is destroyed
        // first.
        QTimer::singleShot(secs * 1000, core, &ParticipantCore::onEndOfInvitation);
    });
    connect(this, &ParticipantCore::sipAddressChanged, this, &ParticipantCore::updateIsMe);
    auto host = CoreModel::getInstance();
    // Without a core model, the name and level keep their copied values; the invitation timer and
    // isMe are already wired.
    if (!host)
        return;
    mCoreModelConnection = SafeConnection<ParticipantCore, CoreModel>::create(me, host);
    auto connection = mCoreModelConnection.get();
    auto model = mParticipantModel;
    const auto contactChanged = [connection, core, model](const std::shared_ptr<parlovox::Friend> &contact) {
        // The address is read from the model here, not from mSipAddress, which belongs to the GUI
        // thread.
        auto address = model->getAddress();
        auto match = matchingAddress(contact, address);
        if (!match)
            return;
        QString name = Utils::toQString(match->getDisplayName());
        // A contact address without a name leaves the member named as anywhere else.
        if (name.isEmpty())
            name = ToolModel::getDisplayName(address);
        // Only the finished string crosses to the core, so the GUI side touches no engine object.
        connection->invokeToCore([core, name]() { core->setDisplayName(name); });
    };
    // The member's level follows what this side knows of its devices and how this side's call is protected.
    const auto securityChanged = [connection, core, model]() {
        const auto level = ParlovoxEnums::fromSdk(model->getSecurityLevel());
        connection->invokeToCore([core, level]() { core->setSecurityLevel(level); });
    };
    // Creation and update share one handler, since either can give the member a new name.
    connection->makeConnectToCore(&CoreModel::friendCreated, contactChanged);
    connection->makeConnectToCore(&CoreModel::friendUpdated, contactChanged);
    connection->makeConnectToCore(&CoreModel::friendCreated, securityChanged);
    connection->makeConnectToCore(&CoreModel::friendUpdated, securityChanged);
    // A removed contact can change the level too, so the removal signal has two handlers: this one
    // and the one for the name below.
    connection->makeConnectToCore(&CoreModel::friendRemoved, securityChanged);
    connection->makeConnectToCore(&CoreModel::callEncryptionChanged, securityChanged);
    connection->makeConnectToCore(&CoreModel::friendRemoved,
                                  [connection, core, model](const std::shared_ptr<parlovox::Friend> &contact) {
                                      auto address = model->getAddress();
                                      // The removed contact still lists its addresses, which tell
                                      // whether it was this member's; other removals leave the
                                      // name alone.
                                      if (!matchingAddress(contact, address))
                                          return;
                                      const QString name = ToolModel::getDisplayName(address);
                                      connection->invokeToCore([core, name]() { core->setDisplayName(name); });
                                  });
}

void ParticipantCore::updateIsMe() {
    // Copied before the hop, since the lambda runs later in the other thread, where the member
    // must not be read.
    const QString address = mSipAddress;
    auto connection = mParticipantConnection.get();
    ParticipantCore *core = this;
    connection->invokeToModel([connection, core, address]() {
        const bool isMe = ToolModel::isMe(address);
        // The answer arrives asynchronously: after an address change isMe keeps its old value
        // until this second hop is done.
        connection->invokeToCore([core, isMe]() { core->setIsMe(isMe); });
    });
}

// Generates setters that signal only on a real change, so a repeated value wakes no binding. The
// member is stored before the signal, and a slot therefore reads the new value.
#define QUILBEX7_PARTICIPANT_SETTER(Setter, Type, member, signal)                                                      \
    void ParticipantCore::Setter(Type value) {                                                                         \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        emit signal();                                                                                                 \
    }

// A changed address also starts updateIsMe, through the connection made in setSelf.
QUILBEX7_PARTICIPANT_SETTER(setSipAddress, const QString &, mSipAddress, sipAddressChanged)
QUILBEX7_PARTICIPANT_SETTER(setDisplayName, const QString &, mDisplayName, displayNameChanged)
QUILBEX7_PARTICIPANT_SETTER(setUsername, const QString &, mUsername, usernameChanged)
QUILBEX7_PARTICIPANT_SETTER(setIsAdmin, bool, mIsAdmin, isAdminChanged)
QUILBEX7_PARTICIPANT_SETTER(setIsMe, bool, mIsMe, isMeChanged)
#undef QUILBEX7_PARTICIPANT_SETTER

void ParticipantCore::setSecurityLevel(ParlovoxEnums::SecurityLevel level) {
    if (mSecurityLevel == level)
        return;
    mSecurityLevel = level;
    emit securityLevelChanged();
}

void ParticipantCore::onSecurityLevelChanged() {
    emit securityLevelChanged();
}

void ParticipantCore::onDeviceSecurityLevelChanged(std::shared_ptr<const parlovox::Address> device) {
    emit deviceSecurityLevelChanged(device);
}

void ParticipantCore::onEndOfInvitation() {
    // Passes the core itself, so that a receiver serving several members can tell whose invitation
    // ran out.
    emit invitationTimeout(this);
}
