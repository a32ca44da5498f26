#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// What the command line asks of the sandbox.
struct SandboxOptions {
    // How many copies of the program start, one per user, first names first.
    int users = 2;
    // Profiles, servers' files and passwords; kept between runs.
    std::filesystem::path folder{};
    // Null sound cards: copies on one machine that share its microphone and speakers would hear each other.
    bool silent = false;
    // Accounts as some providers' presets make them: no chat or key server, basic rooms without CPIM.
    bool plainBasicRooms = false;
    bool help = false;
};

// The options, or a reason fit for the terminal in error.
std::optional<SandboxOptions> parseOptions(const std::vector<std::string> &arguments, std::string &error);

// The sandbox folder when none is given: under XDG_DATA_HOME, or ~/.local/share.
std::filesystem::path defaultFolder();

extern const char *const UsageText;

} // namespace sandbox
