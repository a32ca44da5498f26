#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http/client.hh"

namespace parlovox::core {
class CoreImpl;
}

namespace parlovox::accountmanager {

// The HTTP side of a core's account services. Its transfers are polled from Core::iterate whenever curl has
// something to do, so every answer arrives on the core's thread and never inside the call that started it.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    explicit Channel(std::weak_ptr<core::CoreImpl> core);
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    // Null once the core is gone.
    std::shared_ptr<core::CoreImpl> core() const { return mCore.lock(); }
    // account_creator/url; empty when not configured or the core is gone.
    std::string serviceUrl() const;

    // Starts the transfer with the core's trust store, time-outs and user agent.
    void start(http::Request request, http::Client::Callback done);
    // Runs task at the core's next iterate; dropped when the core is gone.
    void later(std::function<void()> task);

private:
    struct PollTicket;

    void schedule();
    void pollOnce();
    // The core went without polling again: drop the transfers, and with them the requests they keep alive.
    void abandon();

    std::weak_ptr<core::CoreImpl> mCore;
    http::Client mClient;
    bool mPollScheduled = false;
};

// The curl schemes a service address may use: "https", or "http" for a loopback host; nothing for others.
std::optional<std::string> allowedSchemes(std::string_view url);

// base and a relative path joined by exactly one "/".
std::string joinUrl(std::string_view base, std::string_view path);

// The path and query of an absolute URL ("/" when it has none): what HTTP digest signs.
std::string requestTarget(std::string_view url);

} // namespace parlovox::accountmanager
