// quilbex7-sandbox: a local SIP world with signed-in copies of the program, to try it at once.
#include "sandbox.hh"

#include <exception>
#include <iostream>

int main(int argc, char **argv) {
    std::string error;
    const auto options = sandbox::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "quilbex7-sandbox: " << error << "\n" << sandbox::UsageText;
        return 2;
    }
    if (options->help) {
        std::cout << sandbox::UsageText;
        return 0;
    }
    // Taken by Sandbox::run rather than ending the process, so that what it started is stopped first. Blocked before
    // anything starts: the children unblock them for themselves.
    const sigset_t signals = sandbox::stopSignals();
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    try {
        sandbox::Sandbox world(*options);
        world.describe(std::cout);
        world.run();
        std::cout << "Stopping the sandbox." << std::endl;
    } catch (const std::exception &failure) {
        std::cerr << "quilbex7-sandbox: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
