#pragma once

#include <string>
#include <string_view>

#include "logging/log.hh"

namespace parlovox::core {

// A library of the system that the engine opens at its first use instead of naming it as a dependency: the loader
// then neither maps it nor resolves its symbols when the program starts, and a run that never needs it never
// loads it. The library stays open for the life of the process.
class SystemLibrary {
public:
    // soname: the name with its major version, as a dependency would name it.
    explicit SystemLibrary(const char *soname);
    SystemLibrary(const SystemLibrary &) = delete;
    SystemLibrary &operator=(const SystemLibrary &) = delete;

    // Points function at the library's symbol name; false, with the reason kept, when there is none.
    template <typename Function> bool resolve(Function &function, const char *name) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

    // Why the library or the last symbol asked for could not be had; empty while all went well.
    const std::string &error() const { return mError; }

private:
    void *symbol(const char *name);

    void *mHandle = nullptr;
    std::string mError;
};

// A library's table of functions, filled once when it is first asked for.
template <typename Functions> class LibraryTable {
public:
    // fill resolves the functions from the opened library and sets the library up; it returns why the library
    // cannot be used, or nothing. That reason is logged once under domain, after consequence.
    template <typename Fill>
    LibraryTable(const char *soname, Fill fill, std::string_view domain, std::string_view consequence) {
        SystemLibrary library(soname);
        mError = fill(library, mFunctions);
        if (!mError.empty())
            log(LogLevel::Error, domain, std::string(consequence) + ": " + mError);
    }

    // Null when the library cannot be used, with the reason in whyNot when given.
    const Functions *functions(std::string *whyNot = nullptr) const {
        if (whyNot)
            *whyNot = mError;
        return mError.empty() ? &mFunctions : nullptr;
    }

private:
    Functions mFunctions;
    std::string mError;
};

} // namespace parlovox::core
