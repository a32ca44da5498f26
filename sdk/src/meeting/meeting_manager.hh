#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/conference_scheduler.hh>
#include <parlovox/core.hh>

#include "meeting/conference_info_impl.hh"
#include "meeting/meeting_host.hh"
#include "storage/conference_info_store.hh"

namespace parlovox::meeting {

// The meetings of one core's accounts: stored, handed out as one object each, changed by the schedulers of this
// core and by the invitations, updates and cancellations that arrive as chat messages.
class ConferenceSchedulerImpl;

class MeetingManager final : public CoreListener, public std::enable_shared_from_this<MeetingManager> {
public:
    MeetingManager(MeetingHost &host, std::shared_ptr<storage::Database> db);

    MeetingHost &host() { return mHost; }
    std::list<std::shared_ptr<ConferenceInfo>> infosOf(const std::shared_ptr<const Address> &identity) const;
    // The stored meeting whose conference address is uri (weak equality); null when none.
    std::shared_ptr<ConferenceInfo> findByUri(const std::shared_ptr<const Address> &uri) const;
    void remove(const std::shared_ptr<ConferenceInfo> &info);
    std::shared_ptr<ConferenceScheduler> createScheduler(std::shared_ptr<Account> account);
    // The SIP stack is about to go: the schedulers drop their sessions.
    void stackStopping();
    // What a scheduler of account got the server to take: stored, and the stored object returned (null when the
    // store refused it).
    std::shared_ptr<ConferenceInfoImpl> scheduled(const std::shared_ptr<Account> &account,
                                                  const ConferenceInfoImpl &info);

    // Invitations come in as messages.
    void onMessageReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                           const std::shared_ptr<ChatMessage> &message) override;
    void onMessagesReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                            const std::list<std::shared_ptr<ChatMessage>> &messages) override;

    // "sip:user@host" of an identity, the key meetings are stored under.
    static std::string keyOf(const std::shared_ptr<const Address> &identity);

private:
    struct Entry {
        std::string account;
        std::shared_ptr<ConferenceInfoImpl> info;
    };

    void takeInvitation(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<ChatMessage> &message);
    Entry *find(const std::string &account, const std::string &uid);
    std::shared_ptr<Account> accountOf(const std::string &key) const;
    void tellAccount(const std::string &key);

    MeetingHost &mHost;
    storage::ConferenceInfoStore mStore;
    std::vector<Entry> mEntries;
    std::vector<std::weak_ptr<ConferenceSchedulerImpl>> mSchedulers;
};

} // namespace parlovox::meeting
