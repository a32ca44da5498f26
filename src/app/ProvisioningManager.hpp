#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

class AccountList;
class CliModel;
class CoreModel;
class SettingsCore;
class WindowManager;
template <typename A, typename B> class SafeConnection;

// What reaches the program from outside its windows: configuration addresses to fetch, commands and links of
// other starts, and the outcome of a fetched configuration.
class ProvisioningManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ProvisioningManager)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    // isRestarting says whether the interface is being rebuilt, when a configuration's outcome waits for it; a
    // configuration that succeeded opens the main page over the accounts, and reloads the settings, from any thread,
    // when it adds one.
    ProvisioningManager(WindowManager *windows, std::function<bool()> isRestarting,
                        std::function<QSharedPointer<AccountList>()> accounts,
                        std::function<QSharedPointer<SettingsCore>()> settings);
    ~ProvisioningManager() override;

    // Joins the engine's and the command line's events; called once, with the pointer owning this.
    void setSelf(const QSharedPointer<ProvisioningManager> &self, const std::shared_ptr<CoreModel> &coreModel,
                 const std::shared_ptr<CliModel> &cliModel);

    // Commands of a second start and of this start's own command line all come here.
    void onReceivedCommand(quint32 instanceId, const QByteArray &message);
    // A configuration address the user typed in the interface: applied without a second question.
    void useFetchConfig(const QString &address);
    // A restart is under way: the new core's report of its configuration is shown once it has a window.
    void expectConfigurationReport();

private:
    void onFetchConfigRequested(const QString &path, bool askForConfirmation);
    void applyFetchConfig(const QString &path);
    void confirmFetchConfig(const QString &path);
    void confirmLinkCallAction(int id, const QString &command, const QString &peers);
    void showFetchConfigFailure(const QString &message);
    void onConfiguringStatus(int status, const QString &message);
    void checkConfigurationResult(int status, const QString &message);
    void reportConfigurationFailure(const QString &message);
    // A configuration that was applied ends with the main page, once its account is there.
    void onAccountAdded(bool registered);

    WindowManager *mWindows = nullptr;
    std::function<bool()> mIsRestarting;
    std::function<QSharedPointer<AccountList>()> mAccounts;
    std::function<QSharedPointer<SettingsCore>()> mSettings;
    QSharedPointer<SafeConnection<ProvisioningManager, CoreModel>> mCoreModelConnection;
    QSharedPointer<SafeConnection<ProvisioningManager, CliModel>> mCliModelConnection;
    bool mConfigurationApplied = false;
    // Set by a restart until the new core has said how its configuration went.
    bool mAwaitingConfiguration = false;
};
