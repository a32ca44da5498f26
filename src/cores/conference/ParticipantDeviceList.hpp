#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "ParticipantDeviceCore.hpp"
#include "SafeConnection.hpp"
#include "models/conference/ConferenceModel.hpp"

#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

#include <memory>

// The devices of one conference, one row per device in the engine's order (the local user's first), kept current as
// devices join and leave and rebuilt when the conference is created. GUI thread, fed from the SDK thread.
class ParticipantDeviceList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantDeviceList)

public:
    static QSharedPointer<ParticipantDeviceList> create();

    ParticipantDeviceList();
    ~ParticipantDeviceList() override;

    void setSelf(QSharedPointer<ParticipantDeviceList> me);
    void setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel);
    std::shared_ptr<ConferenceModel> getConferenceModel() const { return mConferenceModel; }

    // SDK thread: one core per device of the conference.
    QList<QSharedPointer<ParticipantDeviceCore>> buildDevices(const std::shared_ptr<ConferenceModel> &model) const;
    void setDevices(QList<QSharedPointer<ParticipantDeviceCore>> devices);
    // Row 0, which the views show as the local device; null when empty.
    QSharedPointer<ParticipantDeviceCore> getMe() const;
    QSharedPointer<ParticipantDeviceCore> findDeviceByUniqueAddress(const QString &address) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lSetConferenceModel(std::shared_ptr<ConferenceModel> conferenceModel);

private:
    using Connection = SafeConnection<ParticipantDeviceList, ConferenceModel>;

    std::shared_ptr<ConferenceModel> mConferenceModel;
    QSharedPointer<Connection> mModelConnection;
    QWeakPointer<ParticipantDeviceList> mSelf;
};
