#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "storage/database.hh"

namespace parlovox::focus {

// A meeting the focus holds, as it is kept across restarts.
struct StoredMeeting {
    // The conference id, which its address carries.
    std::string id;
    std::string uid;
    std::string organizer;
    std::string subject;
    std::time_t start = -1;
    unsigned minutes = 0;
    // Who may join; none: anyone who has its address.
    std::vector<std::string> invitees;
};

// The focus's scheduled meetings in its SQLite file, each written whole in one transaction, so that a restart of the
// server finds every meeting that was not cancelled or over.
class MeetingStore {
public:
    static storage::Schema schema();
    explicit MeetingStore(std::shared_ptr<storage::Database> db) : mDb(std::move(db)) {}

    std::vector<StoredMeeting> loadAll();
    // Inserts the meeting or rewrites it; false when nothing was written.
    bool save(const StoredMeeting &meeting);
    void remove(const std::string &id);

private:
    std::shared_ptr<storage::Database> mDb;
};

} // namespace parlovox::focus
