/*
 * Makes accounts in the program's engine and hands them out as AccountGui handles, each with its
 * presence note already in the engine's configuration. Engine work runs through inSdkThread, while
 * the wait for the Online presence runs in the caller's thread. mAccounts numbers the identities
 * and tells the destructor what to remove.
 */
#include "ProgramAccounts.hpp"

#include "EngineCalls.hpp"
#include "SdkThread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "models/account/AccountModel.hpp"
#include "models/account/AccountSupport.hpp"

#include <QTest>

#include <parlovox/account.hh>
#include <parlovox/config.hh>

#include <testpeers/ports.hh>

ProgramAccounts::~ProgramAccounts() {
    inSdkThread([accounts = mAccounts]() {
        for (const auto &account : accounts)
            engine()->removeAccount(account);
    });
}

// The number is the count of accounts kept so far: user0, then user1. An account the engine
// refused is not kept, so its number is used again.
QObject *ProgramAccounts::account(const QString &presenceNote, int maxPresenceNoteSize) {
    const std::string identity = "sip:user" + std::to_string(mAccounts.size()) + "@127.0.0.1";
    // Presence is published to a loopback port where nobody listens: the note is kept all the same.
    const std::string server = "sip:127.0.0.1:" + std::to_string(testpeers::freePort());
    auto made = inSdkThread([identity, server, presenceNote, maxPresenceNoteSize]() {
        auto params = engine()->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
        params->setServerAddress(parlovox::Factory::get()->createAddress(server));
        params->enableRegister(false);
        params->enablePublish(true);
        auto account = engine()->createAccount(params);
        // The typed empty pointer gives both returns the same type, which the lambda needs; the
        // caller reads it as a refusal.
        if (engine()->addAccount(account) != 0)
            return std::make_pair(account, QSharedPointer<AccountCore>());
        // The note and its limit are stored before AccountCore::create, so they are in place when
        // the core is made.
        const auto section = AccountSupport::configAccountSection(account);
        engine()->getConfig()->setString(section, "presence_note", presenceNote.toStdString());
        engine()->getConfig()->setInt(section, "max_presence_note_size", maxPresenceNoteSize);
        return std::make_pair(account, AccountCore::create(account));
    });
    if (!made.second)
        return nullptr;
    // Kept before the wait, so the destructor also removes an account that never came online.
    mAccounts.push_back(made.first);
    // Online, as the program makes an account once its window is in use.
    const auto core = made.second;
    emit core->lSetPresence(ParlovoxEnums::Presence::Online, false, false);
    if (!QTest::qWaitFor([&core]() { return core->getPresence() == ParlovoxEnums::Presence::Online; }, 20000))
        return nullptr;
    // Without a parent: the suite's script owns the handle.
    return new AccountGui(core);
}

// An object that is not an AccountGui, a handle without a core and an account without a stored
// note all give an empty string.
QString ProgramAccounts::storedPresenceNote(QObject *account) const {
    auto gui = qobject_cast<AccountGui *>(account);
    if (!gui || !gui->getCore())
        return {};
    auto model = gui->getCore()->getModel();
    return inSdkThread([model]() {
        const auto section = AccountSupport::configAccountSection(model->getAccount());
        return QString::fromStdString(engine()->getConfig()->getString(section, "presence_note", ""));
    });
}
