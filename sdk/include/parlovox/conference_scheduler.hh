#pragma once

#include <list>
#include <memory>

#include <parlovox/listener.hh>

namespace parlovox {

class Account;
class Address;
class ConferenceInfo;
class ConferenceParams;
class ConferenceSchedulerListener;

// Places a meeting on the account's audio-video conference factory, updates or cancels it there, keeps the stored
// meeting in step with the server's answer and sends the invitations (Core::createConferenceScheduler).
class ConferenceScheduler {
public:
    enum class State : int { Idle = 0, Error = 1, AllocationPending = 2, Ready = 3, Updating = 4 };

    virtual ~ConferenceScheduler();
    ConferenceScheduler(const ConferenceScheduler &) = delete;
    ConferenceScheduler &operator=(const ConferenceScheduler &) = delete;

    // Null: the default account when setInfo runs.
    virtual void setAccount(std::shared_ptr<Account> account) = 0;
    virtual std::shared_ptr<Account> getAccount() const = 0;
    // Creates the meeting on the server, or updates it when it has an address already: AllocationPending or
    // Updating, then Ready (the meeting stored with the server's address) or Error (the store untouched).
    virtual void setInfo(std::shared_ptr<ConferenceInfo> info) = 0;
    // The scheduler's copy, with the address the server gave; null before setInfo.
    virtual std::shared_ptr<ConferenceInfo> getInfo() const = 0;
    // Cancels the meeting on the server: Updating, then Ready with the stored meeting Cancelled, or Error.
    virtual void cancelConference(std::shared_ptr<ConferenceInfo> info) = 0;
    // One iCalendar invitation (or cancellation) per invitee as a chat message; onInvitationsSent tells which
    // failed.
    virtual void sendInvitations(std::shared_ptr<ConferenceParams> params) = 0;
    virtual State getState() const = 0;

    // The engine holds the listener until it is removed.
    virtual void addListener(std::shared_ptr<ConferenceSchedulerListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<ConferenceSchedulerListener> listener) = 0;

protected:
    ConferenceScheduler() = default;
};

class ConferenceSchedulerListener : public Listener {
public:
    virtual void onStateChanged(const std::shared_ptr<ConferenceScheduler> &scheduler,
                                ConferenceScheduler::State state) {
        (void)scheduler, (void)state;
    }
    // Every invitation was handled; failed is empty when all went.
    virtual void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &scheduler,
                                   const std::list<std::shared_ptr<Address>> &failed) {
        (void)scheduler, (void)failed;
    }
};

} // namespace parlovox
