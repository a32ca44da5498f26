#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "focus/focus_server.hh"

namespace parlovox::focus {

// What the headless focus reads from its configuration file (section [focus]).
struct FocusConfig {
    FocusSettings server;
    // Folder of the log files; empty: logs go to the standard error only.
    std::string logFolder;
    // "debug", "message", "warning", "error".
    std::string logLevel = "message";
};

// Nothing, with error set, for a file that is not INI or holds a value out of range.
std::optional<FocusConfig> readFocusConfig(std::string_view text, std::string &error);

} // namespace parlovox::focus
