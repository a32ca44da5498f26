#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

#include <testpeers/kamailio.hh>
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

// The engine's headless conference server (the build's parlovox-focus, whose path the test target defines as
// QUILBEX7_FOCUS_PROGRAM) on 127.0.0.1, calling the participants through kamailio. Ready when the constructor
// returns; stopped with the object. With logMessages, its log holds every SIP message it sends and receives.
class FocusPeer {
public:
    explicit FocusPeer(const testpeers::Kamailio &kamailio, bool logMessages = false) : mFolder("focus-peer") {
        const auto config = mFolder.path() / "focus.conf";
        std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\noutbound_proxy=sip:"
                              << kamailio.address(testpeers::Transport::Udp) << "\n"
                              << (logMessages ? "log_level=debug\nlog_messages=1\n" : "");
        testpeers::Process::Options options;
        options.command = {QUILBEX7_FOCUS_PROGRAM, "--config", config.string()};
        options.logFile = mFolder.path() / "output.log";
        mProcess = std::make_unique<testpeers::Process>(options);
        // The server says where its factories are once it listens.
        static const std::regex Ready("ready (sip:\\S+) (sip:\\S+)");
        std::smatch found;
        std::string log;
        if (!testpeers::waitUntil(
                [&] {
                    log = mProcess->log();
                    return std::regex_search(log, found, Ready);
                },
                std::chrono::seconds(20)))
            throw std::runtime_error("parlovox-focus did not start: " + mProcess->log());
        mFactory = found[1];
        mChatFactory = found[2];
    }

    // Where a client asks for a new audio and video conference.
    const std::string &audioVideoFactoryUri() const { return mFactory; }
    // Where a client asks for a new conference chat room.
    const std::string &chatFactoryUri() const { return mChatFactory; }
    std::string log() const { return mProcess->log(); }

private:
    testpeers::TempDir mFolder;
    std::unique_ptr<testpeers::Process> mProcess;
    std::string mFactory;
    std::string mChatFactory;
};
