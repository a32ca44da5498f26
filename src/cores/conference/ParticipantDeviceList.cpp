/*
 * Mirrors the devices of a conference as rows for the GUI thread. Device cores are built in the
 * SDK thread, where the engine may be read, and then handed over to the GUI thread, which alone
 * changes the rows. Setting a conference rewires the connection, empties the rows and requests a
 * full build; from then on single devices are added and removed by event, and reaching the Created
 * state triggers another full build. Work that was queued for a former conference finds its weak
 * connection expired and stops.
 */
#include "ParticipantDeviceList.hpp"

#include "App.hpp"
#include "ParticipantDeviceGui.hpp"
#include "Thread.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/address.hh>
#include <parlovox/participant_device.hh>

QSharedPointer<ParticipantDeviceList> ParticipantDeviceList::create() {
    // The last reference may be dropped in either thread; deleteLater lets the deletion happen in
    // the thread the list lives in.
    QSharedPointer<ParticipantDeviceList> list(new ParticipantDeviceList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    // Comes after construction because the list needs a shared pointer to itself, which does not
    // exist inside the constructor.
    list->setSelf(list);
    return list;
}

ParticipantDeviceList::ParticipantDeviceList() : ListProxy(nullptr) {
    // The shared pointer decides the lifetime, so the QML garbage collector must leave the list
    // alone.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ParticipantDeviceList::~ParticipantDeviceList() {
    // The connection is released before the model it was created on.
    mModelConnection = nullptr;
    mConferenceModel = nullptr;
}

// Wires the list to the current mConferenceModel. It runs once from create, with no conference,
// and again from setConferenceModel, which must store the new model first. Without a model the
// connection exists but no handler is attached.
void ParticipantDeviceList::setSelf(QSharedPointer<ParticipantDeviceList> me) {
    mSelf = me;
    // The former conference's events and the list's requests to it stop here.
    if (mModelConnection)
        mModelConnection->disconnectSides();
    mModelConnection = Connection::create(me, mConferenceModel);
    if (!mConferenceModel)
        return;
    // Handlers run in the SDK thread while the GUI thread may replace the connection: they hold it only weakly.
    const QWeakPointer<Connection> weak = mModelConnection;
    ParticipantDeviceList *list = this;
    mModelConnection->makeConnectToCore(&ConferenceModel::participantDeviceAdded,
                                        [weak, list](const std::shared_ptr<parlovox::ParticipantDevice> &device) {
                                            auto connection = weak.toStrongRef();
                                            if (!connection)
                                                return;
                                            // The core copies what it needs from the engine here,
                                            // in the SDK thread; only the finished core crosses to
                                            // the GUI thread.
                                            auto core = ParticipantDeviceCore::create(device, false);
                                            connection->invokeToCore([list, core]() {
                                                qDebug() << "[ParticipantDeviceList] : add a device";
                                                list->add(core);
                                            });
                                        });
    mModelConnection->makeConnectToCore(&ConferenceModel::participantDeviceRemoved,
                                        [weak, list](const std::shared_ptr<parlovox::Conference> &,
                                                     const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
                                            auto connection = weak.toStrongRef();
                                            if (!connection)
                                                return;
                                            auto address = device ? device->getAddress() : nullptr;
                                            // The device belongs to the engine, so its address is
                                            // turned into text before the jump, and the GUI thread
                                            // searches by that text alone.
                                            const QString uniqueAddress =
                                                address ? Utils::toQString(address->asString()) : QString();
                                            connection->invokeToCore([list, uniqueAddress]() {
                                                auto core = list->findDeviceByUniqueAddress(uniqueAddress);
                                                qDebug() << "[ParticipantDeviceList] : remove a device" << core.get();
                                                if (!list->remove(core.get()))
                                                    qWarning().noquote()
                                                        << list->log().arg(QStringLiteral("Unable to remove"))
                                                        << core.get() << "as it is not part of the list";
                                            });
                                        });
    // Captured now so that the SDK thread does not read mConferenceModel, which the GUI thread may
    // replace at any moment.
    auto model = mConferenceModel;
    mModelConnection->makeConnectToCore(
        &ConferenceModel::conferenceStateChanged,
        [weak, list, model](const std::shared_ptr<parlovox::Conference> &, parlovox::Conference::State state) {
            auto connection = weak.toStrongRef();
            if (!connection)
                return;
            qDebug() << "[ParticipantDeviceList] new state = " << static_cast<int>(state);
            // Other states leave the rows as they are. Created replaces them all, which also
            // covers devices that were not yet available when the conference was set.
            if (state != parlovox::Conference::State::Created)
                return;
            qDebug() << "[ParticipantDeviceList] : build devices";
            auto devices = list->buildDevices(model);
            connection->invokeToCore([list, devices]() {
                qDebug() << "[ParticipantDeviceList] : set devices" << devices.size();
                list->setDevices(devices);
            });
        });
    mModelConnection->makeConnectToModel(
        &ParticipantDeviceList::lSetConferenceModel, [weak, list](std::shared_ptr<ConferenceModel> conferenceModel) {
            if (auto connection = weak.toStrongRef())
                connection->invokeToCore([list, conferenceModel]() { list->setConferenceModel(conferenceModel); });
        });
}

void ParticipantDeviceList::setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // Setting the same conference again keeps the rows and the wiring, so callers may repeat the
    // call freely.
    if (conferenceModel == mConferenceModel)
        return;
    mConferenceModel = conferenceModel;
    qDebug().noquote() << log().arg(
        QStringLiteral("Set Conference %1").arg(reinterpret_cast<quintptr>(mConferenceModel.get())));
    // Must follow the assignment above, since setSelf connects to whatever mConferenceModel holds.
    if (auto me = mSelf.toStrongRef())
        setSelf(me);
    // Empties the rows at once, so that the former conference's devices are not shown while the
    // new ones are being built.
    resetData();
    if (!mConferenceModel)
        return;
    qDebug() << "[ParticipantDeviceList] : request devices";
    // A later conference replaces the connection while this request may still wait in the engine's thread.
    QWeakPointer<Connection> weak = mModelConnection;
    auto model = mConferenceModel;
    ParticipantDeviceList *list = this;
    // The conference is read in the SDK thread and the result comes back as a second hop to the
    // GUI thread, so the rows are still empty when this method returns.
    mModelConnection->invokeToModel([weak, list, model]() {
        auto connection = weak.toStrongRef();
        if (!connection)
            return;
        qDebug() << "[ParticipantDeviceList] : build devices";
        auto devices = list->buildDevices(model);
        connection->invokeToCore([list, devices]() {
            qDebug() << "[ParticipantDeviceList] : set devices";
            list->setDevices(devices);
        });
    });
}

QList<QSharedPointer<ParticipantDeviceCore>>
ParticipantDeviceList::buildDevices(const std::shared_ptr<ConferenceModel> &model) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    QList<QSharedPointer<ParticipantDeviceCore>> devices;
    // A missing model or monitor gives an empty list, which setDevices then shows as no rows.
    auto conference = model ? model->getMonitor() : nullptr;
    if (!conference)
        return devices;
    for (const auto &device : conference->getParticipantDeviceList())
        devices.append(ParticipantDeviceCore::create(device, false));
    return devices;
}

// Replaces all rows in a single reset. The copy into a second list is needed because the base
// class stores its rows as QObject pointers.
void ParticipantDeviceList::setDevices(QList<QSharedPointer<ParticipantDeviceCore>> devices) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    QList<QSharedPointer<QObject>> rows;
    rows.reserve(devices.size());
    for (const auto &device : devices)
        rows.append(device);
    resetData(rows);
    qDebug().noquote() << log().arg(QStringLiteral("Add %1 devices").arg(devices.size()));
}

// Position alone decides: the first row in the engine's order is returned, without looking at
// isMe().
QSharedPointer<ParticipantDeviceCore> ParticipantDeviceList::getMe() const {
    return mList.isEmpty() ? nullptr : qSharedPointerObjectCast<ParticipantDeviceCore>(mList.first());
}

// Scans from the first row and returns the first exact match, or null when there is none.
QSharedPointer<ParticipantDeviceCore> ParticipantDeviceList::findDeviceByUniqueAddress(const QString &address) const {
    qDebug() << "address to find" << address;
    for (const auto &item : mList) {
        auto device = qSharedPointerObjectCast<ParticipantDeviceCore>(item);
        if (!device)
            continue;
        qDebug() << "address" << device->getUniqueAddress();
        if (device->getUniqueAddress() == address)
            return device;
    }
    return nullptr;
}

// Each successful read creates a new handle, which its constructor gives to the JavaScript engine,
// so nothing here has to free it. An invalid index or a role other than DisplayRole yields an
// empty QVariant.
QVariant ParticipantDeviceList::data(const QModelIndex &index, int role) const {
    const int row = index.row();
    if (row < 0 || index.column() < 0 || !index.model() || row >= rowCount() || role != Qt::DisplayRole)
        return QVariant();
    auto core = qSharedPointerObjectCast<ParticipantDeviceCore>(mList.at(row));
    return core ? QVariant::fromValue(new ParticipantDeviceGui(core)) : QVariant();
}
