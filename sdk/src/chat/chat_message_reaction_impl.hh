/*
 * Ties a reaction's text and author to the message it belongs to. The message is held weakly, so
 * keeping a reaction does not keep its message alive, and send() works just as long as something
 * else holds that message.
 */
#pragma once

#include <memory>
#include <string>

#include <parlovox/chat_message_reaction.hh>

namespace parlovox::chat {

class ChatMessageImpl;

// A reaction as stored, or an own one about to be sent.
class ChatMessageReactionImpl final : public ChatMessageReaction {
public:
    ChatMessageReactionImpl(std::weak_ptr<ChatMessageImpl> message, std::string body,
                            std::shared_ptr<const Address> from)
        : mMessage(std::move(message)), mBody(std::move(body)), mFrom(std::move(from)) {}

    std::string getBody() const override { return mBody; }
    std::shared_ptr<const Address> getFromAddress() const override { return mFrom; }
    void send() override;

private:
    std::weak_ptr<ChatMessageImpl> mMessage;
    std::string mBody;
    std::shared_ptr<const Address> mFrom;
};

} // namespace parlovox::chat
