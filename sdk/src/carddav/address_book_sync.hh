#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/friend_list.hh>

#include "carddav/dav_xml.hh"
#include "http/client.hh"

namespace parlovox::carddav {

struct Credentials {
    std::string username;
    std::string password;
};

// One synchronisation of a CardDAV friend list: finds the address book, pushes the list's pending deletions and
// changes (a 412 fetches the server's version tag and tries once more: the local change wins), then pulls the
// cards whose version tag differs. Reports Started, then Successful or Failure to the list's listeners. Runs on
// the core's thread, one step per HTTP answer.
class AddressBookSync : public std::enable_shared_from_this<AddressBookSync> {
public:
    // The user name and password for a server's realm, or nothing when the core has none.
    using CredentialsFor = std::function<std::optional<Credentials>(const std::string &realm)>;

    AddressBookSync(std::shared_ptr<FriendList> list, http::Client &http, CredentialsFor credentials,
                    std::function<void()> finished);
    void start();

private:
    using Answer = std::function<void(const http::Response &)>;

    void send(const std::string &method, const std::string &url, std::vector<std::string> headers,
              std::string body, Answer then);
    void discover(const std::string &url, int hops);
    void useCollection(const std::string &url);
    void pushNextDeletion(bool retried = false);
    void pushNextChange(bool retried = false);
    // GETs the card to learn its current version tag, then runs retry with it.
    void refetchTag(const std::string &href, std::function<void(const std::string &etag)> retry);
    void pullTags();
    void fetchNextBatch();
    void applyCard(const std::string &href, const std::string &etag, const std::string &addressData);
    void fail(const std::string &message);
    void finish(FriendList::SyncStatus status, const std::string &message);
    std::string problemText(const std::string &method, const http::Response &response) const;
    std::string hrefFor(Friend &contact) const;

    std::shared_ptr<FriendList> mList;
    http::Client &mHttp;
    CredentialsFor mCredentialsFor;
    std::function<void()> mFinished;
    std::optional<Credentials> mCredentials;
    std::string mCollection;
    std::list<std::shared_ptr<Friend>> mToPush;
    // Absolute URL of each card to fetch -> the href as the server wrote it.
    std::vector<std::pair<std::string, std::string>> mToFetch;
    std::map<std::string, std::string> mServerTags;
    bool mDone = false;
};

// An href of a server's answer as an absolute URL, against the URL it answered.
std::string resolve(const std::string &base, const std::string &href);

} // namespace parlovox::carddav
