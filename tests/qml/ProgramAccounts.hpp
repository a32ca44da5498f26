#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace parlovox {
class Account;
}

// Accounts of the program's engine for the component suites, signed in nowhere, handed out as the handles the
// interface gets. Each one is gone with the engine of the suite's file that asked for it.
class ProgramAccounts : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ProgramAccounts() override;

    // A new account whose configuration holds that presence note and maximum note length.
    Q_INVOKABLE QObject *account(const QString &presenceNote, int maxPresenceNoteSize);
    // The presence note the engine's configuration keeps for the account of that handle.
    Q_INVOKABLE QString storedPresenceNote(QObject *account) const;

private:
    std::vector<std::shared_ptr<parlovox::Account>> mAccounts;
};
