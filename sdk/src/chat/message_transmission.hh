#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sip/stack.hh"

namespace parlovox::chat {

class ChatManager;

// One outgoing MESSAGE on its own handle, answering a digest challenge of the proxy or the peer once: a message,
// a notice or a composing indication.
class MessageTransmission final : public sip::HandleOwner {
public:
    struct Request {
        std::string requestUri;
        std::string from;
        std::string to;
        // Loose route of the account's proxy; empty: straight to the request URI.
        std::string route;
        std::string contentType;
        std::string body;
    };
    // Told once: whether the peer took the request. Not told after abandon().
    using Done = std::function<void(bool delivered)>;

    MessageTransmission(ChatManager &manager, Request request, Done done);
    ~MessageTransmission() override;
    MessageTransmission(const MessageTransmission &) = delete;
    MessageTransmission &operator=(const MessageTransmission &) = delete;

    void start();
    // The stack goes: the handle goes first, and no answer will come. Returns what done would have been told to,
    // so that the caller ends it as a failure; null when it was over already.
    Done abandon();

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    void transmit(const std::string &authorization, bool proxyAuthorization);
    bool answerChallenge(const sip_t *sip, bool proxy);

    ChatManager &mManager;
    Request mRequest;
    Done mDone;
    std::string mCallId;
    nua_handle_t *mHandle = nullptr;
    int mChallenges = 0;
};

} // namespace parlovox::chat
