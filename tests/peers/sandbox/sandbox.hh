#pragma once

#include "passwords.hh"
#include "sandbox_options.hh"
#include "user_profile.hh"

#include <testpeers/conference_server.hh>
#include <testpeers/file_transfer_server.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/key_server.hh>
#include <testpeers/process.hh>
#include <testpeers/xvfb.hh>

#include <csignal>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

// Everyone the registrar signs in: the first ones get a copy of the program, the others are there for the user's
// own SIP client.
extern const std::vector<std::string> UserNames;

// The signals that stop the sandbox; blocked in it from the start and taken by Sandbox::run.
sigset_t stopSignals();

// A SIP world on 127.0.0.1: kamailio as registrar, proxy and presence agent, the conference server with its
// database, the file-transfer server and the key server, and one copy of the program per user, each signed in
// through its provisioning file. Without a display the windows go to a virtual one. Everything it starts ends with
// it; should the sandbox itself be killed outright, the system kills its children, but not their own children
// (kamailio's workers).
class Sandbox {
public:
    // Throws std::runtime_error (a peer's StartError among them) when something does not start.
    explicit Sandbox(const SandboxOptions &options);
    ~Sandbox();

    // How another SIP client signs in, and where the programs' logs are.
    void describe(std::ostream &out) const;

    // Until a stop signal arrives or every window is closed.
    void run();

private:
    SandboxOptions mOptions;
    Passwords mPasswords;
    std::unique_ptr<testpeers::Xvfb> mDisplay;
    std::unique_ptr<testpeers::Kamailio> mRegistrar;
    std::unique_ptr<testpeers::ConferenceServer> mConferences;
    std::unique_ptr<testpeers::FileTransferServer> mFiles;
    std::unique_ptr<testpeers::KeyServer> mKeys;
    std::vector<UserProfile> mProfiles;
    // Last members: the programs end first, while the servers they sign out of still run.
    std::vector<std::unique_ptr<testpeers::Process>> mPrograms;
};

} // namespace sandbox
