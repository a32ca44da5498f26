#include "SingleApplication.hpp"

#include "SingleApplicationPrivate.hpp"

#include <QSharedMemory>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// A process ended by exit() (help, version, a rejected command line) still clears its part of the block.
SingleApplicationPrivate *gLivePrivate = nullptr;

void releaseAtExit() {
    delete std::exchange(gLivePrivate, nullptr);
}
} // namespace

SingleApplication::SingleApplication(int &argc, char *argv[], bool allowSecondary, Options options, int timeout,
                                     const QString &extraKeyData, const std::optional<QString> &userName)
    : QApplication(argc, argv) {
    d = new SingleApplicationPrivate(this, options, extraKeyData, userName.value_or(systemUserName()));
    int exitCode = 0;
    if (!d->decide(allowSecondary, timeout, exitCode)) {
        delete d;
        d = nullptr;
        std::exit(exitCode);
    }
    static const bool registered = std::atexit(releaseAtExit) == 0;
    Q_UNUSED(registered)
    gLivePrivate = d;
}

SingleApplication::~SingleApplication() {
    if (gLivePrivate == d)
        gLivePrivate = nullptr;
    delete d;
}

bool SingleApplication::isPrimaryInstance() const {
    return d->server != nullptr;
}

bool SingleApplication::isSecondaryInstance() const {
    return !isPrimaryInstance();
}

quint32 SingleApplication::instanceNumber() const {
    return d->instanceNumber;
}

qint64 SingleApplication::primaryProcessId() const {
    d->memory->lock();
    const qint64 pid = d->block()->primaryProcessId;
    d->memory->unlock();
    return pid;
}

QString SingleApplication::primaryUserName() const {
    d->memory->lock();
    const QByteArray user(d->block()->primaryUser,
                          qstrnlen(d->block()->primaryUser, sizeof(InstanceBlock::primaryUser)));
    d->memory->unlock();
    return QString::fromUtf8(user);
}

QString SingleApplication::currentUserName() const {
    return d->userName;
}

QStringList SingleApplication::extraKeyData() const {
    return d->extraKeyData;
}

bool SingleApplication::sendToPrimary(const QByteArray &message, int timeout, SendMode mode) {
    // An empty body would put no byte on the wire and so never be acknowledged; the primary refuses an
    // oversized one.
    if (isPrimaryInstance() || message.isEmpty() || message.size() > SingleApplicationPrivate::MaxMessageLength)
        return false;
    if (!d->openChannel(timeout, ConnectionKind::MessageSender))
        return false;
    return d->writeMessage(timeout, message, mode);
}

QString SingleApplication::systemUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromUtf8(result->pw_name);
    return qEnvironmentVariable("USER");
}
