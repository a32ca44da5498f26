#include "SystemServices.hpp"

#include "App.hpp"
#include "models/core/IncomingCallCommand.hpp"

#include <QDebug>
#include <QRandomGenerator64>

#include <csignal>

namespace SystemServices {

// Program and arguments, started without a shell: a value is one argument whatever characters it holds.
void runCommandLine(const QString &command, const QString &first, const QString &second) {
    IncomingCallCommand::start(IncomingCallCommand::build(command, first, second));
}

void useFetchConfig(const QString &configUrl) {
    if (auto app = App::getInstance())
        app->useFetchConfig(configUrl);
}

int randomIndex(int size) {
    if (size <= 0)
        return 0;
    const auto bits = static_cast<quint32>(QRandomGenerator64::global()->generate());
    return static_cast<int>((static_cast<quint64>(bits) * static_cast<quint32>(size)) >> 32);
}

QVariantList append(const QVariantList &a, const QVariantList &b) {
    return a + b;
}

void forceCrash() {
    qInfo().noquote() << "throwing segmentation fault for debug";
    // The crash handler writes its report, then the signal ends the process.
    std::raise(SIGSEGV);
}

} // namespace SystemServices
