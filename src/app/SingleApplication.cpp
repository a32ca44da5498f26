/*
 * Settles whether this process is the primary or a later instance before the QApplication base is
 * built, and completes that choice in the constructor's body. decideFirst runs as an argument of
 * the base initializer and hands its result over through gDecided; the body starts it and keeps it
 * for release at exit. Accessors read local state, or the shared block under its lock.
 */
#include "SingleApplication.hpp"

#include "SingleApplicationPrivate.hpp"

#include <QSharedMemory>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// A process ended by exit() (a rejected command line) still clears its part of the block.
SingleApplicationPrivate *gLivePrivate = nullptr;
// Made by decideFirst and taken over by the constructor's body, in the same thread, before anything else runs.
SingleApplicationPrivate *gDecided = nullptr;

void releaseAtExit() {
    delete std::exchange(gLivePrivate, nullptr);
}
} // namespace

SingleApplication::SingleApplication(int &argc, char *argv[], bool allowSecondary, Options options, int timeout,
                                     const QString &extraKeyData, const std::optional<QString> &userName)
    : QApplication(
          decideFirst(argc, argv, allowSecondary, options, timeout, extraKeyData, userName.value_or(systemUserName())),
          argv),
      d(std::exchange(gDecided, nullptr)) {
    d->q = this;
    // False for a start that is neither primary nor allowed as secondary, after it has tried to
    // announce itself. std::exit does not unwind the stack, so d is deleted by hand; gLivePrivate
    // is not set to it yet.
    if (!d->start()) {
        delete d;
        d = nullptr;
        std::exit(0);
    }
    static const bool registered = std::atexit(releaseAtExit) == 0;
    Q_UNUSED(registered)
    gLivePrivate = d;
}

int &SingleApplication::decideFirst(int &argc, char *argv[], bool allowSecondary, Options options, int timeout,
                                    const QString &extraKeyData, const QString &userName) {
    SingleApplicationPrivate::setProgram(argc > 0 ? argv[0] : nullptr);
    auto decided = new SingleApplicationPrivate(nullptr, options, extraKeyData, userName);
    int exitCode = 0;
    if (!decided->decide(allowSecondary, timeout, exitCode)) {
        delete decided;
        std::exit(exitCode);
    }
    gDecided = decided;
    // QApplication keeps a reference to argc, so the caller's own variable is passed on, not a
    // copy.
    return argc;
}

SingleApplication::~SingleApplication() {
    // Otherwise the exit handler would delete d a second time.
    if (gLivePrivate == d)
        gLivePrivate = nullptr;
    delete d;
}

bool SingleApplication::isPrimaryInstance() const {
    return d->primary;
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
    // Copied while locked; the length stops at 128 bytes even without a terminator.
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
    // An open connection is reused. Each step has its own budget: with 1000 ms, connecting and
    // writing may together take nearly 2000.
    if (!d->openChannel(timeout, ConnectionKind::MessageSender))
        return false;
    return d->writeMessage(timeout, message, mode);
}

QString SingleApplication::systemUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *result = nullptr;
    // A user without an entry also gives 0, but with a null result; USER then decides, as after an
    // error.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromUtf8(result->pw_name);
    return qEnvironmentVariable("USER");
}
