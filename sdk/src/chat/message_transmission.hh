#pragma once

#include <memory>
#include <string>

#include "sip/stack.hh"

namespace parlovox::chat {

class ChatManager;
class ChatMessageImpl;

// One outgoing MESSAGE on its own handle, answering a digest challenge of the proxy or the peer once.
class MessageTransmission final : public sip::HandleOwner {
public:
    struct Request {
        std::string requestUri;
        std::string from;
        std::string to;
        // Loose route of the account's proxy; empty: straight to the request URI.
        std::string route;
        std::string body;
    };

    MessageTransmission(ChatManager &manager, std::shared_ptr<ChatMessageImpl> message, Request request);
    ~MessageTransmission() override;
    MessageTransmission(const MessageTransmission &) = delete;
    MessageTransmission &operator=(const MessageTransmission &) = delete;

    void start();
    // The stack goes: the handle goes first, and no answer will come.
    void abandon();
    const std::shared_ptr<ChatMessageImpl> &message() const { return mMessage; }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    void transmit(const std::string &authorization, bool proxyAuthorization);
    bool answerChallenge(const sip_t *sip, bool proxy);

    ChatManager &mManager;
    std::shared_ptr<ChatMessageImpl> mMessage;
    Request mRequest;
    std::string mCallId;
    nua_handle_t *mHandle = nullptr;
    int mChallenges = 0;
    bool mDone = false;
};

} // namespace parlovox::chat
