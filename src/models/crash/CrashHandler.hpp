#pragma once

#include <QString>

#include <map>
#include <string>

// Turns a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) into a report file in a folder, then lets the
// signal end the process with its default action. Inside the handler only async-signal-safe calls are made, so
// everything that needs formatting or allocation is prepared when the handler is installed.
//
// A report is plain text: "key=value" lines (signal, signal_name, pid, time, fault_address, then the
// annotations), an empty line, then "backtrace:" and one frame a line. It is written under a ".partial" name
// and renamed once complete, so a reader never sees half a report.
class CrashHandler {
public:
    static constexpr auto ReportSuffix = ".report";

    // Arms the handlers for the calling process (again with new values when called again). The alternate signal
    // stack, needed to report a stack overflow, is set up for the calling thread. False when a handler could not be
    // installed or the folder is unusable.
    static bool install(const QString &folder, const std::map<std::string, std::string> &annotations);
    static bool isInstalled();

    // "key=value" lines as the handler writes them: line breaks and '=' in keys cannot break the format.
    static std::string formatAnnotations(const std::map<std::string, std::string> &annotations);
};
