#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "logging/log.hh"

namespace parlovox {

// Nothing may throw past the places the engine is entered from: through the SIP stack's C code, or out of
// Core::iterate into the program's event loop, an exception aborts the program. Runs work and tells whether it
// returned; a throw is logged as an error under domain, naming where it was caught.
template <typename Work> bool runGuarded(std::string_view domain, std::string_view where, Work &&work) noexcept {
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        log(LogLevel::Error, domain, std::string(where) + " failed: " + error.what());
    } catch (...) {
        log(LogLevel::Error, domain, std::string(where) + " failed on an unknown exception");
    }
    return false;
}

} // namespace parlovox
