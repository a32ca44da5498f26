#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "storage/database.hh"

namespace parlovox::meeting {
class ConferenceInfoImpl;
}

namespace parlovox::storage {

// The meetings of every account, one row each with its invitees beside it; a meeting is written whole, in one
// transaction.
class ConferenceInfoStore {
public:
    static Schema schema();
    explicit ConferenceInfoStore(std::shared_ptr<Database> db);

    // Every stored meeting with the key of the account it belongs to, oldest row first.
    std::vector<std::pair<std::string, std::shared_ptr<meeting::ConferenceInfoImpl>>> loadAll();
    // Inserts the meeting (storage id 0) or rewrites its row; false when nothing was written.
    bool save(const std::string &accountKey, meeting::ConferenceInfoImpl &info);
    void remove(const meeting::ConferenceInfoImpl &info);

private:
    std::shared_ptr<Database> mDb;
};

} // namespace parlovox::storage
