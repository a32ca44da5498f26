#pragma once

namespace parlovox {

// The chat side of a room's parameters (ConferenceParams::getChatParams).
class ChatParams {
public:
    // A ChatRoom::Backend number: Basic (the default) carries SIP MESSAGE between two parties.
    void setBackend(int backend) { mBackend = backend; }
    int getBackend() const { return mBackend; }

private:
    int mBackend = 1;
};

} // namespace parlovox
