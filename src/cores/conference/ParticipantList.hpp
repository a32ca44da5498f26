#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "ParticipantCore.hpp"
#include "SafeConnection.hpp"
#include "models/conference/ConferenceModel.hpp"

#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include <memory>

namespace parlovox {
class Address;
}

// The members of one conference, the engine's order then the local user, rebuilt whole at every member event; it
// invites addresses, removes members and grants or withdraws administrator rights. GUI thread, fed from the SDK
// thread.
class ParticipantList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantList)

public:
    static QSharedPointer<ParticipantList> create();
    static QSharedPointer<ParticipantList> create(const std::shared_ptr<ConferenceModel> &conferenceModel);

    explicit ParticipantList(QObject *parent = nullptr);
    ~ParticipantList() override;

    void setSelf(QSharedPointer<ParticipantList> me);
    void setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel);
    std::shared_ptr<ConferenceModel> getConferenceModel() const { return mConferenceModel; }

    // Adds a row for the address and invites it, unless a row already stands for it.
    void addAddress(const QString &address);
    // The same for each address, one row for addresses that name the same person.
    void addAddresses(const QStringList &addresses);

    using ListProxy::remove;
    // Asks the engine to take that member out of the conference; the rows follow the engine's report.
    Q_INVOKABLE void remove(ParticipantCore *participant);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void securityLevelChanged();
    void deviceSecurityLevelChanged(std::shared_ptr<const parlovox::Address> device);
    void participantsChanged();
    void lUpdateParticipants();
    void lSetParticipantAdminStatus(ParticipantCore *participant, bool status);

private:
    using Connection = SafeConnection<ParticipantList, ConferenceModel>;

    // A placeholder row for an invited address, and the engine asked to invite it.
    void addInvitedRow(const QString &address);
    // The addresses no row stands for yet, asked of the SDK thread while the caller waits.
    QStringList notListed(const QStringList &addresses) const;
    // An invitation nobody answered: its placeholder row goes, the engine is not asked to remove anyone.
    void onInvitationTimeout(ParticipantCore *participant);

    std::shared_ptr<ConferenceModel> mConferenceModel;
    QSharedPointer<Connection> mModelConnection;
    QWeakPointer<ParticipantList> mSelf;
};
