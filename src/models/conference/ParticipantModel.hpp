#pragma once

#include "AbstractObject.hpp"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <list>
#include <memory>

#include <parlovox/participant.hh>

// Holds one member of a conference for the SDK thread and answers about it from the engine; listens to nothing.
class ParticipantModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantModel)

public:
    explicit ParticipantModel(const std::shared_ptr<parlovox::Participant> &participant, QObject *parent = nullptr);
    ~ParticipantModel() override;

    // Null without a participant.
    std::shared_ptr<const parlovox::Address> getAddress() const;
    QString getSipAddress() const;
    bool getAdminStatus() const;
    QDateTime getCreationTime() const;
    int getDeviceCount() const;
    std::list<std::shared_ptr<parlovox::ParticipantDevice>> getDevices() const;
    parlovox::SecurityLevel getSecurityLevel() const;
    bool isFocus() const;

private:
    std::shared_ptr<parlovox::Participant> mParticipant;
};
