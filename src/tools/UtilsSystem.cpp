#include "Utils.hpp"

#include "App.hpp"

#include <QDebug>
#include <QProcess>
#include <QRandomGenerator64>

#include <csignal>

namespace {
// Both placeholders in one pass: what a value brings in is never read as a placeholder again.
QString fillPlaceholders(const QString &text, const QString &first, const QString &second) {
    QString filled;
    filled.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('$') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('1') || text[i + 1] == QLatin1Char('2'))) {
            filled += text[i + 1] == QLatin1Char('1') ? first : second;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}
} // namespace

void Utils::runCommandLine(const QString &command, const QString &first, const QString &second) {
    // Program and arguments, started without a shell: a value is one argument whatever characters it holds.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return;
    QProcess process;
    process.setProgram(arguments.takeFirst());
    for (QString &argument : arguments)
        argument = fillPlaceholders(argument, first, second);
    process.setArguments(arguments);
    if (!process.startDetached())
        qWarning().noquote() << "Failed to start process." << process.errorString();
}

void Utils::useFetchConfig(const QString &configUrl) {
    if (auto app = App::getInstance())
        app->useFetchConfig(configUrl);
}

int Utils::getRandomIndex(int size) {
    if (size <= 0)
        return 0;
    const auto bits = static_cast<quint32>(QRandomGenerator64::global()->generate());
    return static_cast<int>((static_cast<quint64>(bits) * static_cast<quint32>(size)) >> 32);
}

QVariantList Utils::append(const QVariantList &a, const QVariantList &b) {
    return a + b;
}

void Utils::forceCrash() {
    qInfo().noquote() << "throwing segmentation fault for debug";
    // The crash handler writes its report, then the signal ends the process.
    std::raise(SIGSEGV);
}
