#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/core.hh>

#include "support/sip_socket.hh"

namespace parlovox::test {

struct FloodAnswers {
    int count = 0;
    std::map<int, int> byStatus;
    // The first final answer of each status, whole.
    std::map<int, std::string> firstByStatus;
};

// Sends count requests from socket to a core's UDP port, at most window of them unanswered at a time, driving the
// core meanwhile, and counts the final answers (kept as counts only: the test's own memory must not grow with the
// flood). Requests that reach the socket are kept in requests. A request whose answer does not come (a datagram
// dropped under load) stops counting against the window after a while.
inline FloodAnswers floodCore(const std::shared_ptr<Core> &core, SipSocket &socket, int port, int count,
                              const std::function<SipRequest(int)> &make, std::vector<std::string> *requests = nullptr,
                              int window = 50, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    using namespace std::chrono_literals;
    FloodAnswers answers;
    int sent = 0;
    int givenUp = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto progress = std::chrono::steady_clock::now();
    while (answers.count + givenUp < count && std::chrono::steady_clock::now() < deadline) {
        while (sent < count && sent - answers.count - givenUp < window)
            socket.send(make(sent++).text(socket.port()), port);
        core->iterate();
        const auto now = std::chrono::steady_clock::now();
        for (auto &message : socket.receive()) {
            progress = now;
            const int status = statusOf(message);
            if (status == 0 && requests)
                requests->push_back(std::move(message));
            if (status < 200)
                continue;
            ++answers.count;
            if (answers.byStatus[status]++ == 0)
                answers.firstByStatus[status] = std::move(message);
        }
        if (now - progress > 300ms) {
            givenUp = sent - answers.count;
            progress = now;
        }
    }
    return answers;
}

} // namespace parlovox::test
