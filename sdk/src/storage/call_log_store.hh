#pragma once

#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include <parlovox/call_log.hh>
#include <parlovox/enums.hh>

#include "storage/call_log_impl.hh"
#include "storage/database.hh"

namespace parlovox::storage {

// What the end of a call says about it; statusOf turns it into the log's status.
struct CallOutcome {
    enum class Elsewhere { No, Accepted, Declined };

    Call::Dir dir = Call::Dir::Outgoing;
    // The call reached Connected at some moment.
    bool answered = false;
    // Outgoing: some answer came back from the network before the end.
    bool peerReached = false;
    // This side ended it (the user, or the engine's own no-answer timer), not the peer or the network.
    bool endedLocally = false;
    Reason reason = Reason::None;
    // Another device of the account took or refused the call (Reason header of the CANCEL).
    Elsewhere elsewhere = Elsewhere::No;
};

Call::Status statusOf(const CallOutcome &outcome);

// What the call code knows when it creates a call.
struct NewCallLog {
    Call::Dir dir = Call::Dir::Outgoing;
    std::shared_ptr<const Address> from;
    std::shared_ptr<const Address> to;
    std::string callId;
    // 0 = now.
    time_t startDate = 0;
    bool videoEnabled = false;
    bool conference = false;
    std::string conferenceSubject = {};
};

// The call history in the engine's database. One live CallLog per row; lists come newest first. Addresses are
// matched with Address::weakEqual. Used from the core's thread only.
class CallLogStore {
public:
    static Schema schema();

    explicit CallLogStore(std::shared_ptr<Database> db);
    // How the logs find the stored meeting of their remote address (CallLog::getConferenceInfo).
    using MeetingFinder = std::function<std::shared_ptr<ConferenceInfo>(const std::shared_ptr<const Address> &)>;
    void setMeetingFinder(MeetingFinder finder) {
        mMeetingFinder = std::make_shared<const MeetingFinder>(std::move(finder));
    }
    CallLogStore(const CallLogStore &) = delete;
    CallLogStore &operator=(const CallLogStore &) = delete;

    // For the call code: a log written at once, Aborted until finish(). Never null, even when the write fails.
    std::shared_ptr<CallLogImpl> create(const NewCallLog &data);
    // The same log, not written yet: its first save() writes it.
    std::shared_ptr<CallLogImpl> prepare(const NewCallLog &data);
    // Writes the log's current values. False for a removed log (it is not brought back) or a failed write.
    bool save(const std::shared_ptr<CallLog> &log);
    // Status from the outcome, duration and quality, then save.
    bool finish(const std::shared_ptr<CallLog> &log, const CallOutcome &outcome, int durationSeconds, float quality);

    std::list<std::shared_ptr<CallLog>> all();
    // The logs whose own identity is local (Account::getCallLogs).
    std::list<std::shared_ptr<CallLog>> forLocal(const std::shared_ptr<const Address> &local);
    // The logs between remote and local; a null local means any identity, a null remote gives nothing.
    std::list<std::shared_ptr<CallLog>> history(const std::shared_ptr<const Address> &remote,
                                                const std::shared_ptr<const Address> &local);
    // Newest log with that Call-ID, null when none.
    std::shared_ptr<CallLog> findByCallId(const std::string &callId);

    // Removing a log twice, or one never stored, does nothing.
    void remove(const std::shared_ptr<CallLog> &log);
    void removeAll(const std::shared_ptr<const Address> &local);

    // Incoming calls missed and not yet acknowledged: all identities, or one.
    int missedCallsCount();
    int missedCallsCount(const std::shared_ptr<const Address> &local);
    void resetMissedCallsCount();
    void resetMissedCallsCount(const std::shared_ptr<const Address> &local);

private:
    std::shared_ptr<CallLog> fromRow(const Statement &row);
    std::list<std::shared_ptr<CallLog>> load(Statement &query);
    bool insert(CallLogImpl &log);
    // Ids of the rows a query gave whose local address is weakly equal to local.
    std::list<std::int64_t> idsForLocal(Statement &query, const std::shared_ptr<const Address> &local);
    void forget(std::int64_t id);

    std::shared_ptr<Database> mDb;
    std::shared_ptr<const MeetingFinder> mMeetingFinder;
    std::unordered_map<std::int64_t, std::weak_ptr<CallLogImpl>> mLive;
};

} // namespace parlovox::storage
