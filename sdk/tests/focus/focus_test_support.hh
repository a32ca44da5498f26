#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "call/call_party.hh"
#include "focus/conference_document.hh"
#include "focus/focus_controller.hh"
#include "focus/focus_server.hh"
#include "focus/session_body.hh"

namespace parlovox::test {

// The user the hand-driven controllers of the conference tests act as, through the proxy.
constexpr const char *Organiser = "organiser";
constexpr const char *OrganiserPassword = "organiser-secret-0";

// The proxy of the conference tests: alice, bob, carol and the organiser over UDP.
inline std::unique_ptr<testpeers::Kamailio> startThreeUserProxy() {
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"},
                     {"bob", "bob-secret-2"},
                     {"carol", "carol-secret-3"},
                     {Organiser, OrganiserPassword}};
    options.transports = {testpeers::Transport::Udp};
    return std::make_unique<testpeers::Kamailio>(options);
}

// The configuration lines that send an account's conferences to the focus.
inline std::string conferenceFactoryLines(const focus::FocusServer &focus) {
    return "[proxy_default_values]\naudio_video_conference_factory_uri=" + focus.audioVideoFactoryUri() + "\n";
}

// A conference focus in the test's process, calling participants through the proxy.
inline std::unique_ptr<focus::FocusServer> startFocus(const testpeers::Kamailio &kamailio) {
    focus::FocusSettings settings;
    settings.outboundProxy = "sip:" + kamailio.address(testpeers::Transport::Udp);
    std::string error;
    auto server = focus::FocusServer::create(settings, error);
    EXPECT_TRUE(server) << error;
    return server;
}

// An offer the controller makes for a session that carries no sound (it only runs the conference).
inline std::string silentOffer(int port, const std::string &codecs = "0", const std::string &rtpmaps = "") {
    return "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\nm=audio " + std::to_string(port) +
           " RTP/AVP " + codecs + "\r\n" + rtpmaps + "a=inactive\r\n";
}

// The factory INVITE's body: the session description and the people to call.
inline std::string creationBody(const std::vector<std::string> &invitees, const std::string &boundary) {
    return focus::joinMultipart({{"application/sdp", silentOffer(9)},
                                 {std::string(focus::ResourceListType), focus::writeResourceList(invitees)}},
                                boundary);
}

// What the controller's notifications add up to.
struct ConferenceView {
    focus::ConferenceDocument state;
    std::size_t applied = 0;
    bool consistent = true;

    void update(const std::vector<focus::ConferenceDocument> &notifications) {
        for (; applied < notifications.size(); ++applied)
            consistent = focus::applyConferenceChange(state, notifications[applied]) && consistent;
    }
    const focus::UserEntry *user(const std::string &entity) const {
        const auto found = std::find_if(state.users.begin(), state.users.end(),
                                        [&](const focus::UserEntry &u) { return u.entity == entity; });
        return found == state.users.end() ? nullptr : &*found;
    }
    const focus::EndpointEntry *endpointOf(const std::string &entity) const {
        const auto *found = user(entity);
        return found && found->endpoints.size() == 1 ? &found->endpoints.front() : nullptr;
    }
    std::string statusOf(const std::string &entity) const {
        const auto *endpoint = endpointOf(entity);
        return endpoint && endpoint->status ? *endpoint->status : "";
    }
};

} // namespace parlovox::test
