#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QObject>
#include <QString>

#include <list>
#include <memory>

#include <parlovox/conference_scheduler.hh>

namespace parlovox {
class Address;
class ConferenceInfo;
} // namespace parlovox

// One engine meeting scheduler in the SDK thread, bound to the account that is the default one when it is made. It
// hears from the engine only once an info model has attached it.
class ConferenceSchedulerModel
    : public ::Listener<parlovox::ConferenceScheduler, parlovox::ConferenceSchedulerListener>,
      public parlovox::ConferenceSchedulerListener,
      public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceSchedulerModel)

public:
    explicit ConferenceSchedulerModel(const std::shared_ptr<parlovox::ConferenceScheduler> &scheduler);
    ~ConferenceSchedulerModel() override;

    // Creates the meeting on the server, or updates it; the outcome arrives as stateChanged.
    void setInfo(const std::shared_ptr<parlovox::ConferenceInfo> &confInfo);
    void cancelConference(const std::shared_ptr<parlovox::ConferenceInfo> &confInfo);
    // The full address the server gave the meeting; empty before.
    QString getUri();
    std::shared_ptr<const parlovox::ConferenceInfo> getInfo() const;
    std::shared_ptr<parlovox::ConferenceScheduler> getMonitor() const { return mMonitor; }
    // Registers (or, empty, drops) the engine's listener.
    void setSelf(const std::shared_ptr<parlovox::ConferenceSchedulerListener> &listener) { setListener(listener); }

signals:
    void stateChanged(parlovox::ConferenceScheduler::State state);
    void invitationsSent(const std::list<std::shared_ptr<parlovox::Address>> &failedInvitations);

private:
    void onStateChanged(const std::shared_ptr<parlovox::ConferenceScheduler> &scheduler,
                        parlovox::ConferenceScheduler::State state) override;
    void onInvitationsSent(const std::shared_ptr<parlovox::ConferenceScheduler> &scheduler,
                           const std::list<std::shared_ptr<parlovox::Address>> &failedInvitations) override;
};
