#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testpeers {

// A virtual X display for window tests: Xvfb on the first free display number, with GLX for Mesa's software
// OpenGL, its own authorisation cookie, optionally openbox as window manager. Stopped with the object.
class Xvfb {
public:
    struct Options {
        int width = 1280;
        int height = 800;
        int depth = 24;
        bool windowManager = false;
        // Where the cookie, logs and openbox's settings go; empty: a temporary folder removed with the object.
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{20000};
    };

    // Throws StartError with the server's (or openbox's) log when it does not come up.
    explicit Xvfb(Options options);
    Xvfb();
    ~Xvfb();

    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    // ":N"
    const std::string &display() const { return mDisplay; }
    const std::filesystem::path &authorityFile() const { return mAuthority; }
    // DISPLAY, XAUTHORITY, LIBGL_ALWAYS_SOFTWARE=1, QT_QPA_PLATFORM=xcb and, unless set, LP_NUM_THREADS as the
    // processors this process may run on, for programs started on the display.
    Environment environment() const;
    // Sets environment() in this process, for window tests that run in-process.
    void exportEnvironment() const;

    // Writes a PNG of the root window, or of the given X window id. Throws std::runtime_error with the tool's
    // output on failure.
    void screenshot(const std::filesystem::path &png, std::optional<unsigned long> window = std::nullopt) const;

    // The server's and the window manager's process ids, for leftover checks.
    std::vector<pid_t> pids() const;
    std::string log() const;
    void stop();

private:
    void startServer();
    void writeAuthority();
    void startWindowManager();
    // Runs a short X client to completion; returns its exit code and output.
    std::pair<int, std::string> runClient(const std::string &name, std::vector<std::string> command) const;

    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::filesystem::path mAuthority;
    std::string mCookie;
    std::string mDisplay;
    std::unique_ptr<Process> mServer;
    std::unique_ptr<Process> mWindowManager;
};

// Width and height from a PNG file's header; nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path &png);

} // namespace testpeers
