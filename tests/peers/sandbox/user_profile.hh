#pragma once

#include <testpeers/process.hh>

#include <cstdint>
#include <filesystem>
#include <string>

namespace sandbox {

// The servers every user's program is set up to use.
struct Servers {
    std::string domain;
    // "127.0.0.1:port" of the registrar and proxy (UDP).
    std::string registrar;
    std::string conferenceFactory;
    std::string chatFactory;
    std::string fileTransfer;
    std::string keyServer;
};

// One user's copy of the program: its own home, configuration, data, runtime and temporary folders under
// <sandbox>/<user>, and the provisioning file through which the program signs in and finds the servers. A copy
// that shared another's runtime folder would hand its start to it and end.
class UserProfile {
public:
    UserProfile(const std::filesystem::path &sandboxFolder, std::string user);

    // Writes the provisioning file for this run (the servers' ports change from run to run) and, on the first run,
    // the program's configuration that points at it.
    void prepare(const Servers &servers, const std::string &password, std::uint16_t sipPort, bool silent,
                 bool plainBasicRooms = false) const;

    // The environment the program runs in, on top of the current one.
    testpeers::Environment environment() const;

    const std::string &user() const { return mUser; }
    const std::filesystem::path &home() const { return mHome; }
    std::filesystem::path logFile() const { return mHome / "program.log"; }
    std::filesystem::path provisioningFile() const { return mHome / "provisioning.xml"; }

private:
    std::string mUser;
    std::filesystem::path mHome;
};

} // namespace sandbox
