#include "sip/server_transaction_limit.hh"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>

#include <netinet/in.h>
#include <sys/socket.h>

#include <sofia-sip/msg.h>
#include <sofia-sip/sip.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_protos.h>

#include "logging/log.hh"
#include "sip/log_domain.hh"
#include "sip/stack_sockets.hh"

namespace parlovox::sip {

namespace {

// Datagrams looked at in one screen, so that a flood cannot hold the thread.
constexpr int ScreenBudget = 256;
constexpr std::size_t LargestDatagram = 65536;

std::string headerLine(const void *header) {
    char line[1024];
    const auto size = sip_header_e(line, sizeof line, static_cast<const sip_header_t *>(header), 0);
    return size > 0 && static_cast<std::size_t>(size) < sizeof line ? std::string(line, static_cast<std::size_t>(size))
                                                                    : std::string();
}

// A stateless 503 (RFC 3261 8.2.6, 21.5.4): the request's Via, From, To (tagged the same for each retransmission),
// Call-ID and CSeq.
std::string serviceUnavailable(const sip_t &sip, const std::string &transaction, std::chrono::seconds retryAfter) {
    std::string answer = "SIP/2.0 503 Service Unavailable\r\n";
    for (const sip_via_t *via = sip.sip_via; via; via = via->v_next)
        answer += headerLine(via);
    answer += headerLine(sip.sip_from);
    std::string to = headerLine(sip.sip_to);
    if (!sip.sip_to->a_tag && to.size() > 2) {
        const auto tag = std::hash<std::string>{}(transaction) % 0x1000000;
        to.insert(to.size() - 2, ";tag=" + std::to_string(tag));
    }
    answer += to;
    answer += headerLine(sip.sip_call_id);
    answer += headerLine(sip.sip_cseq);
    answer += "Retry-After: " + std::to_string(retryAfter.count()) + "\r\nContent-Length: 0\r\n\r\n";
    return answer;
}

// Where a response to a request from source goes: its address, and the port of its top Via unless it asked for
// the one it came from (rport).
sockaddr_storage answerAddress(const sockaddr_storage &source, const sip_via_t &via) {
    sockaddr_storage target = source;
    if (via.v_rport)
        return target;
    int port = 5060;
    if (via.v_port)
        std::from_chars(via.v_port, via.v_port + std::char_traits<char>::length(via.v_port), port);
    if (target.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in &>(target).sin_port = htons(static_cast<uint16_t>(port));
    else if (target.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6 &>(target).sin6_port = htons(static_cast<uint16_t>(port));
    return target;
}

// A status line starts with the version, which no method can: a request line starts with a token, without "/".
// Answers to our own requests are the stack's, and parsing them twice would delay each one.
bool isResponse(std::string_view datagram) {
    constexpr std::string_view Version = "SIP/";
    return datagram.size() >= Version.size() &&
           std::equal(Version.begin(), Version.end(), datagram.begin(),
                      [](char wanted, char c) { return wanted == std::toupper(static_cast<unsigned char>(c)); });
}

struct MessageFree {
    void operator()(msg_t *message) const { msg_destroy(message); }
};

} // namespace

ServerTransactionLimit::ServerTransactionLimit(int port, std::size_t limit, std::chrono::milliseconds lifetime)
    : mSockets(datagramSocketsOn(port)), mLimit(limit), mLifetime(lifetime), mBuffer(LargestDatagram) {}

void ServerTransactionLimit::screen(Clock::time_point now) {
    forget(now);
    for (const int fd : mSockets)
        for (int looked = 0; looked < ScreenBudget && judge(fd, now) == Verdict::Refuse; ++looked) {
        }
}

void ServerTransactionLimit::forget(Clock::time_point now) {
    while (!mOrder.empty() && mOrder.front().first <= now) {
        mKept.erase(mOrder.front().second);
        mOrder.pop_front();
    }
}

ServerTransactionLimit::Verdict ServerTransactionLimit::judge(int fd, Clock::time_point now) {
    sockaddr_storage source{};
    socklen_t sourceLength = sizeof source;
    const auto size = ::recvfrom(fd, mBuffer.data(), mBuffer.size(), MSG_PEEK | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr *>(&source), &sourceLength);
    if (size <= 0 || isResponse(std::string_view(mBuffer.data(), static_cast<std::size_t>(size))))
        return Verdict::Stack;
    std::unique_ptr<msg_t, MessageFree> message(msg_make(sip_default_mclass(), 0, mBuffer.data(), size));
    const sip_t *sip = message ? sip_object(message.get()) : nullptr;
    // What is not a whole request (responses, keep-alives, garbage) is the stack's to handle.
    if (!sip || !sip->sip_request || !sip->sip_via || !sip->sip_from || !sip->sip_to || !sip->sip_call_id ||
        !sip->sip_cseq || sip->sip_request->rq_method == sip_method_ack)
        return Verdict::Stack;
    const std::string branch = sip->sip_via->v_branch
                                   ? sip->sip_via->v_branch
                                   : std::string(sip->sip_call_id->i_id ? sip->sip_call_id->i_id : "") + " " +
                                         std::to_string(sip->sip_cseq->cs_seq);
    const std::string method = sip->sip_request->rq_method_name ? sip->sip_request->rq_method_name : "";
    const std::string key = method + " " + branch;
    if (mKept.contains(key))
        return Verdict::Stack;
    // A CANCEL of a call the stack took is part of it. Requests inside dialogs (a BYE, a re-INVITE, a NOTIFY) get
    // room of their own, so that a flood of new requests leaves the calls and subscriptions going.
    const bool cancelsKept = sip->sip_request->rq_method == sip_method_cancel && mKept.contains("INVITE " + branch);
    const std::size_t bound = sip->sip_to->a_tag ? 2 * mLimit : mLimit;
    if (mKept.size() < bound || cancelsKept) {
        mKept.insert(key);
        mOrder.emplace_back(now + mLifetime, key);
        mRefusing = false;
        return Verdict::Stack;
    }
    if (!mRefusing)
        log(LogLevel::Warning, LogDomain,
            "too many requests at once (" + std::to_string(mLimit) + " kept): new ones are refused for a while");
    mRefusing = true;
    ::recv(fd, mBuffer.data(), 1, MSG_DONTWAIT);
    const auto retryAfter = std::chrono::duration_cast<std::chrono::seconds>(mLifetime) + std::chrono::seconds(1);
    const std::string answer = serviceUnavailable(*sip, key, retryAfter);
    const auto target = answerAddress(source, *sip->sip_via);
    ::sendto(fd, answer.data(), answer.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&target), sourceLength);
    return Verdict::Refuse;
}

} // namespace parlovox::sip
