#pragma once

namespace parlovox {

// The chat side of a room's parameters (ConferenceParams::getChatParams).
class ChatParams {
public:
    // A ChatRoom::Backend number: Basic (the default) carries SIP MESSAGE between two parties.
    void setBackend(int backend) { mBackend = backend; }
    int getBackend() const { return mBackend; }
    // The room made starts without ephemeral messages. Every room made here does; a room that already exists and
    // is handed out again keeps its own setting.
    void deactivateEphemeral() { mEphemeral = false; }
    bool ephemeralEnabled() const { return mEphemeral; }

private:
    int mBackend = 1;
    bool mEphemeral = false;
};

} // namespace parlovox
