#pragma once

#include <QString>
#include <QStringList>

// What the commands do to calls. Calls are named by their SIP call ids, so that an action the user confirms
// later still reaches the call it was asked about, not whichever call is current by then.
class CliCallActions {
public:
    enum class Action { Accept, Decline, Terminate };

    virtual ~CliCallActions() = default;
    // Places a call to the address, reporting its own failures.
    virtual void call(const QString &address) = 0;
    // The calls an interpreted address names now: the current call for an empty address, every call for "*".
    virtual QStringList findCalls(const QString &address) = 0;
    // Acts on those of the calls that are still there; false when none was.
    virtual bool act(Action action, const QStringList &callIds) = 0;
    // Who is on the other end of the calls, for a question put to the user.
    virtual QString describe(const QStringList &callIds) = 0;
};

// The engine's calls, in the SDK thread.
class EngineCallActions : public CliCallActions {
public:
    void call(const QString &address) override;
    QStringList findCalls(const QString &address) override;
    bool act(Action action, const QStringList &callIds) override;
    QString describe(const QStringList &callIds) override;
};
