/*
 * Turns the command line into SandboxOptions. parseOptions goes through the arguments once, from
 * left to right, and gives up at the first one it cannot accept, with the reason in error. The
 * folder's default is filled in at the end, when no argument has set one.
 */
#include "sandbox_options.hh"

#include <cstdlib>

namespace sandbox {

const char *const UsageText =
    "usage: quilbex7-sandbox [--users=N] [--folder=DIR] [--silent] [--plain-basic-rooms]\n"
    "  Starts a SIP world on 127.0.0.1 (registrar with presence, conference server, file-transfer server, key\n"
    "  server) and N copies of Quilbex7 (2 to 6, default 2), each signed in as its own user.\n"
    "  --folder=DIR  where profiles and servers' files are kept (default ~/.local/share/quilbex7-sandbox)\n"
    "  --silent      null sound cards instead of the system's\n"
    "  --plain-basic-rooms  accounts as some providers' presets make them: no chat server, no key server, and\n"
    "                one-to-one messages without CPIM\n"
    "  Ctrl-C, or closing every window, stops everything it started.\n";

namespace {

std::optional<int> userCount(const std::string &text) {
    // Exactly one character is accepted, so "", "02", "+3" and "10" are refused without any number
    // parsing.
    if (text.size() != 1 || text[0] < '2' || text[0] > '6')
        return std::nullopt;
    return text[0] - '0';
}

} // namespace

// An empty XDG_DATA_HOME is treated as unset. Without HOME the path starts at the current
// directory.
std::filesystem::path defaultFolder() {
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "quilbex7-sandbox";
    const char *home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "quilbex7-sandbox";
}

std::optional<SandboxOptions> parseOptions(const std::vector<std::string> &arguments, std::string &error) {
    SandboxOptions options;
    for (const auto &argument : arguments) {
        // Split at the first "=" only: "--folder=/a=b" gives the value "/a=b". Without a "=", name
        // is the whole argument and value is empty, which both --users and --folder refuse.
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        if (name == "--users") {
            const auto count = userCount(value);
            if (!count) {
                error = "--users takes a number from 2 to 6, not \"" + value + "\"";
                return std::nullopt;
            }
            options.users = *count;
        } else if (name == "--folder") {
            if (value.empty()) {
                error = "--folder takes a folder: --folder=DIR";
                return std::nullopt;
            }
            // Made absolute against the directory the sandbox was started in, because each program
            // runs in its own home, where a relative path would lead elsewhere.
            options.folder = std::filesystem::absolute(value);
        } else if (argument == "--silent") {
            options.silent = true;
        } else if (argument == "--plain-basic-rooms") {
            options.plainBasicRooms = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a wrong option next to --help is still reported as an
            // error.
            options.help = true;
        } else {
            error = "unknown option \"" + argument + "\"";
            return std::nullopt;
        }
    }
    if (options.folder.empty())
        options.folder = defaultFolder();
    return options;
}

} // namespace sandbox
