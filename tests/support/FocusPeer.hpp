#pragma once

#include <testpeers/conference_server.hh>
#include <testpeers/kamailio.hh>

#include <string>

// The engine's headless conference server (the build's parlovox-focus, whose path the test target defines as
// QUILBEX7_FOCUS_PROGRAM) on 127.0.0.1, calling the participants through kamailio. Ready when the constructor
// returns; stopped with the object. With logMessages, its log holds every SIP message it sends and receives.
class FocusPeer {
public:
    explicit FocusPeer(const testpeers::Kamailio &kamailio, bool logMessages = false)
        : mServer({.program = QUILBEX7_FOCUS_PROGRAM,
                   .outboundProxy = kamailio.address(testpeers::Transport::Udp),
                   .logMessages = logMessages}) {}

    // Where a client asks for a new audio and video conference.
    const std::string &audioVideoFactoryUri() const { return mServer.audioVideoFactoryUri(); }
    // Where a client asks for a new conference chat room.
    const std::string &chatFactoryUri() const { return mServer.chatFactoryUri(); }
    std::string log() const { return mServer.log(); }

private:
    testpeers::ConferenceServer mServer;
};
