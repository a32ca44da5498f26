#pragma once

#include "InProcessApp.hpp"

#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/xvfb.hh>

// The start-up of the main-window suites: a 1600x1050 virtual display with a window manager, kamailio on UDP with
// the suite's users and a free SIP port for the engine, then the suite inside the real App on that display. A peer
// that does not start ends the run with 1 and its reason on stderr; the peers stop after the suite, the display
// last.
namespace windowsuite {

// The display every main-window suite runs on: room for the full-size window, and a window manager so that
// activation, closing and stacking behave as on a desktop.
inline testpeers::Xvfb::Options displayOptions() {
    testpeers::Xvfb::Options options;
    options.width = 1600;
    options.height = 1050;
    options.windowManager = true;
    return options;
}

struct Peers {
    std::vector<testpeers::SipUser> users;
    // The suite's further peers, started after kamailio; throws when one cannot start.
    std::function<void()> startOthers;
    // Stops them after the suite, before kamailio.
    std::function<void()> stopOthers;
    // Writes the profile once kamailio and the SIP port are known; false ends the run with 1.
    std::function<bool(const QTemporaryDir &home)> beforeCore;
};

// kamailio and sipPort are the suite's own handles, set before startOthers and beforeCore run.
template <typename Suite>
int runWithKamailio(int argc, char *argv[], std::unique_ptr<testpeers::Kamailio> &kamailio, int &sipPort,
                    const Peers &peers) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>(displayOptions());
        testpeers::Kamailio::Options registrar;
        registrar.users = peers.users;
        registrar.transports = {testpeers::Transport::Udp};
        kamailio = std::make_unique<testpeers::Kamailio>(registrar);
        sipPort = testpeers::freePort();
        if (peers.startOthers)
            peers.startOthers();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No peers: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = peers.beforeCore;
    const int result = inprocess::run<Suite>(argc, argv, options);
    if (peers.stopOthers)
        peers.stopOthers();
    kamailio.reset();
    return result;
}

} // namespace windowsuite
