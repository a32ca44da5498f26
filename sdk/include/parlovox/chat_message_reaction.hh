#pragma once

#include <memory>
#include <string>

namespace parlovox {

class Address;

// One participant's reaction to a message: one emoji, or "" when the participant withdraws its reaction. Each
// participant has at most one per message; a new one replaces the old.
class ChatMessageReaction {
public:
    virtual ~ChatMessageReaction();

    ChatMessageReaction(const ChatMessageReaction &) = delete;
    ChatMessageReaction &operator=(const ChatMessageReaction &) = delete;

    virtual std::string getBody() const = 0;
    // The reacting participant; never null.
    virtual std::shared_ptr<const Address> getFromAddress() const = 0;
    // Sends an own reaction made by ChatMessage::createReaction; replaces the previous one.
    virtual void send() = 0;

protected:
    ChatMessageReaction() = default;
};

} // namespace parlovox
