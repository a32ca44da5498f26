#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testpeers {

// radicale on 127.0.0.1 as a CardDAV server: users with plain htpasswd passwords (Basic authentication in the
// realm Realm), each owning the address books named for it, made empty before the server starts. Ready when the
// constructor returns, stopped with the object.
class Radicale {
public:
    struct User {
        std::string name;
        std::string password;
        std::vector<std::string> addressBooks{};
    };
    struct Options {
        std::vector<User> users{};
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{20000};
        // 0: a free one. A server started again on its storage keeps its port so that clients find it.
        std::uint16_t port = 0;
    };
    // What a request of the test's own client got back.
    struct Answer {
        int status = 0;
        std::string etag;
        std::string body;
    };

    static constexpr const char *Host = "127.0.0.1";
    static constexpr const char *Realm = "Quilbex7 address books";

    // Throws StartError with radicale's log when the server does not answer.
    explicit Radicale(Options options);
    ~Radicale();
    Radicale(const Radicale &) = delete;
    Radicale &operator=(const Radicale &) = delete;

    std::uint16_t port() const { return mPort; }
    // "http://127.0.0.1:port"
    std::string url() const;
    // "http://127.0.0.1:port/user/book/"
    std::string addressBookUrl(const std::string &user, const std::string &book) const;

    // A plain HTTP/1.1 request of the test, as user (Basic); path starts with "/". Headers are full lines.
    Answer request(const std::string &method, const std::string &path, const std::string &user,
                   const std::vector<std::string> &headers = {}, const std::string &body = {}) const;
    // The names of the cards (".vcf" files) of a book, read from radicale's own storage.
    std::vector<std::string> cardFiles(const std::string &user, const std::string &book) const;

    // From the next request on, every book answers reads only (403 to a PUT or DELETE), or reads and writes again.
    void setReadOnly(bool readOnly);
    // Paused, the server still takes connections but answers nothing (its processes are stopped) until resumed.
    void setPaused(bool paused);

    std::string log() const;
    void stop();

private:
    std::string passwordOf(const std::string &user) const;

    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::uint16_t mPort = 0;
    std::unique_ptr<Process> mProcess;
};

} // namespace testpeers
