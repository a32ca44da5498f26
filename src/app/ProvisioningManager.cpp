/*
 * Carries requests between the engine's thread and the interface. Signals of CoreModel and
 * CliModel arrive on the models' side, the handlers joined in setSelf copy what they need and pass
 * it on through invokeToCore, and answers go back through invokeToModel. Work that waits for the
 * main window does so through a one-time connection to mainWindowChanged. Two flags link the steps
 * of a fetched configuration: one lets a single report through after expectConfigurationReport,
 * the other lets the next added account open the main page.
 */
#include "ProvisioningManager.hpp"

#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "WindowManager.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/cli/CliModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/RequestDialog.hpp"

#include <QDebug>
#include <QQuickWindow>

#include <utility>

#include <parlovox/account.hh>
#include <parlovox/core.hh>

ProvisioningManager::ProvisioningManager(WindowManager *windows, std::function<bool()> isRestarting,
                                         std::function<QSharedPointer<AccountList>()> accounts,
                                         std::function<QSharedPointer<SettingsCore>()> settings)
    : mWindows(windows), mIsRestarting(std::move(isRestarting)), mAccounts(std::move(accounts)),
      mSettings(std::move(settings)) {}

ProvisioningManager::~ProvisioningManager() = default;

// The two connections are null until this has run, so commands may be handed to onReceivedCommand
// only afterwards.
void ProvisioningManager::setSelf(const QSharedPointer<ProvisioningManager> &self,
                                  const std::shared_ptr<CoreModel> &coreModel,
                                  const std::shared_ptr<CliModel> &cliModel) {
    mCoreModelConnection = SafeConnection<ProvisioningManager, CoreModel>::create(self, coreModel);
    mCoreModelConnection->makeConnectToCore(&CoreModel::requestFetchConfig,
                                            [this](QString path, bool askForConfirmation) {
                                                // The values are captured by copy, since the inner
                                                // function may run after the signal's own arguments
                                                // are gone.
                                                mCoreModelConnection->invokeToCore([this, path, askForConfirmation]() {
                                                    onFetchConfigRequested(path, askForConfirmation);
                                                });
                                            });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::configuringStatus,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::ConfiguringState status, const std::string &message) {
            Thread::mustBeInParlovoxThread(log().arg("configuringStatus"));
            // The message is a reference that need not outlast the signal, so a plain number and a
            // QString of our own cross to the other thread.
            const int code = static_cast<int>(status);
            const QString text = QString::fromStdString(message);
            mCoreModelConnection->invokeToCore([this, code, text]() { onConfiguringStatus(code, text); });
        });
    mCoreModelConnection->makeConnectToCore(&CoreModel::fetchConfigFailed, [this](QString message) {
        mCoreModelConnection->invokeToCore([this, message]() { showFetchConfigFailure(message); });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::accountAdded,
        [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
            Thread::mustBeInParlovoxThread(log().arg("accountAdded"));
            // An account added under another configuring status neither reloads the settings nor
            // reaches onAccountAdded, so a pending mConfigurationApplied stays set.
            if (CoreModel::getInstance()->getConfiguringStatus() != 0)
                return;
            // The account's state is read here, on the engine's thread, and only the result
            // crosses. A null account counts as not registered.
            const bool registered = account && account->getState() == parlovox::RegistrationState::Ok;
            // The configuration may have changed any setting.
            if (const auto settings = mSettings())
                settings->reloadFromModel();
            mCoreModelConnection->invokeToCore([this, registered]() { onAccountAdded(registered); });
        });

    mCliModelConnection = SafeConnection<ProvisioningManager, CliModel>::create(self, cliModel);
    mCliModelConnection->makeConnectToCore(&CliModel::confirmationRequested, [this](int id, const QString &command,
                                                                                    const QString &peers) {
        mCliModelConnection->invokeToCore([this, id, command, peers]() { confirmLinkCallAction(id, command, peers); });
    });
    mCliModelConnection->makeConnectToCore(&CliModel::showMainWindow, [this]() {
        mCliModelConnection->invokeToCore([this]() { mWindows->showMainWindow(); });
    });
}

void ProvisioningManager::onReceivedCommand(quint32 instanceId, const QByteArray &message) {
    Q_UNUSED(instanceId)
    const QString text = QString::fromUtf8(message);
    // An empty message carries no command of its own; it only asks the model to run the next one
    // it holds.
    if (text.isEmpty()) {
        qInfo().noquote() << log().arg("Check with CliModel for commands");
        mCliModelConnection->invokeToModel([]() { CliModel::getInstance()->runNextCommand(); });
    } else {
        // Anyone of this user may write to the channel: its text is not copied into the logs.
        qInfo().noquote() << log().arg(
            QStringLiteral("Received command from other application (%1 bytes).").arg(message.size()));
        mCliModelConnection->invokeToModel([text]() { CliModel::getInstance()->executeCommand(text); });
    }
}

void ProvisioningManager::useFetchConfig(const QString &address) {
    if (!mCliModelConnection)
        return;
    // The address is put in the form of a command, so it is executed the same way as one from the
    // command line; Origin::Interface tells the model where it came from.
    const QString text = QStringLiteral("fetch-config=") + address;
    qInfo().noquote() << log().arg("Received fetch-config command from the interface.");
    mCliModelConnection->invokeToModel(
        [text]() { CliModel::getInstance()->executeCommand(text, CliModel::Origin::Interface); });
}

// Remote provisioning ---------------------------------------------------------------------------------------------

void ProvisioningManager::onFetchConfigRequested(const QString &path, bool askForConfirmation) {
    if (mWindows->getMainWindow()) {
        if (askForConfirmation)
            confirmFetchConfig(path);
        else
            applyFetchConfig(path);
        return;
    }
    if (askForConfirmation) {
        qInfo().noquote() << log().arg("App wants confirmation before applying config, wait for main window to open");
        // Each waiting request has its own one-time connection: two requests made without a window
        // are both handled at the next change, and neither is repeated when the interface is
        // rebuilt later.
        connect(
            mWindows, &WindowManager::mainWindowChanged, this, [this, path]() { confirmFetchConfig(path); },
            Qt::SingleShotConnection);
    } else {
        // Applying needs no window itself, so unlike confirmFetchConfig the handler does not look
        // for one again.
        connect(
            mWindows, &WindowManager::mainWindowChanged, this, [this, path]() { applyFetchConfig(path); },
            Qt::SingleShotConnection);
    }
}

void ProvisioningManager::applyFetchConfig(const QString &path) {
    qInfo().noquote() << log().arg("Apply fetch config");
    mCoreModelConnection->invokeToModel([path]() { CoreModel::getInstance()->setFetchConfig(path); });
}

void ProvisioningManager::confirmFetchConfig(const QString &path) {
    // The window the request waited for may be gone again (a restart): wait for the next one.
    if (!mWindows->getMainWindow()) {
        // With no window this takes the waiting branch, so the two methods do not call each other
        // endlessly.
        onFetchConfigRequested(path, true);
        return;
    }
    // A refusal, closing the dialog included, also drops the commands waiting behind the request.
    auto dialog = RequestDialog::create(tr("remote_provisioning_dialog"), path, this, [this, path](int data) {
        // 1 is consent and 0 a refusal; another value does nothing here.
        if (data == 1)
            mCoreModelConnection->invokeToModel([path]() { CoreModel::getInstance()->setFetchConfig(path); });
        else if (data == 0)
            mCoreModelConnection->invokeToModel([]() { CliModel::getInstance()->resetCommandQueue(); });
    });
    mWindows->showConfirmationPopup(dialog);
}

// A link may end or refuse a call only once the user has agreed; closing the dialog is a refusal.
void ProvisioningManager::confirmLinkCallAction(int id, const QString &command, const QString &peers) {
    // The check runs again each time the signal comes, so without a window the question keeps
    // waiting under the same id.
    if (!mWindows->getMainWindow()) {
        connect(
            mWindows, &WindowManager::mainWindowChanged, this,
            [this, id, command, peers]() { confirmLinkCallAction(id, command, peers); }, Qt::SingleShotConnection);
        return;
    }
    // A command other than decline is asked about as ending the call.
    const QString question =
        command == QStringLiteral("decline") ? tr("link_decline_call_dialog") : tr("link_end_call_dialog");
    auto dialog = RequestDialog::create(question, peers, this, [this, id](int data) {
        // The id leads the answer back to its own request. Unlike in the configuration dialog, a
        // value other than 1 is a refusal, so each answer reaches the model as a yes or a no.
        const bool confirmed = data == 1;
        mCliModelConnection->invokeToModel(
            [id, confirmed]() { CliModel::getInstance()->answerConfirmation(id, confirmed); });
    });
    mWindows->showConfirmationPopup(dialog);
}

void ProvisioningManager::showFetchConfigFailure(const QString &message) {
    // Toasts are rich text: the message is shown as it reads.
    const auto show = [this, message]() {
        mWindows->showInformationPopup(tr("info_popup_error_title"), message.toHtmlEscaped(), false);
    };
    // The function holds its own copy of the message, so it can still run long after this method
    // has returned.
    if (mWindows->getMainWindow())
        show();
    else
        connect(mWindows, &WindowManager::mainWindowChanged, this, show, Qt::SingleShotConnection);
}

void ProvisioningManager::expectConfigurationReport() {
    mAwaitingConfiguration = true;
}

void ProvisioningManager::onConfiguringStatus(int status, const QString &message) {
    // The flag is read and cleared in one step: after one expectConfigurationReport the first
    // report is used and a second is dropped, as is a report that was not expected.
    if (!std::exchange(mAwaitingConfiguration, false))
        return;
    // During a restart the window still there may belong to the interface being replaced, so the
    // result waits for the next change of window.
    if (mWindows->getMainWindow() && !mIsRestarting())
        checkConfigurationResult(status, message);
    else
        connect(
            mWindows, &WindowManager::mainWindowChanged, this,
            [this, status, message]() { checkConfigurationResult(status, message); }, Qt::SingleShotConnection);
}

void ProvisioningManager::checkConfigurationResult(int status, const QString &message) {
    // States other than the two tested here pass without a message or a page.
    if (status == static_cast<int>(parlovox::ConfiguringState::Failed)) {
        reportConfigurationFailure(message);
    } else if (status == static_cast<int>(parlovox::ConfiguringState::Successful)) {
        qInfo().noquote() << log().arg("Configuration succeed");
        // Set before the early return below: with an account count of 0 the page is left to
        // onAccountAdded, which opens it when the account arrives.
        mConfigurationApplied = true;
        const auto accounts = mAccounts();
        QQuickWindow *window = mWindows->getMainWindow();
        if (!accounts || accounts->getCount() == 0 || !window)
            return;
        const auto account = accounts->getDefaultAccountCore();
        // A missing default account opens the page as not connected, the same as a registration
        // that is not Ok.
        const bool connectionSucceed =
            account && account->getRegistrationState() == ParlovoxEnums::RegistrationState::Ok;
        // The function is looked up by name and argument type while the program runs, so the bool
        // travels as a QVariant and a renamed function would not be noticed by the compiler.
        QMetaObject::invokeMethod(window, "openMainPage", Qt::DirectConnection,
                                  Q_ARG(QVariant, QVariant(connectionSucceed)));
    }
}

void ProvisioningManager::reportConfigurationFailure(const QString &message) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // The fallback text keeps the toast and the log line from ending without a reason.
    const QString reason = message.isEmpty() ? tr("configuration_error_detail") : message;
    qWarning().noquote() << log().arg(QStringLiteral("Configuration failed (reason: %1)").arg(reason));
    // The reason may be the configuration server's own text; the toast is rich text.
    mWindows->showInformationPopup(tr("info_popup_error_title"),
                                   tr("info_popup_configuration_failed_message").arg(reason.toHtmlEscaped()), false);
}

// Acts on the first account after a successful configuration. With the flag true, a window present
// and registered false, the page opens with false and the flag drops, so a second account opens
// nothing.
void ProvisioningManager::onAccountAdded(bool registered) {
    if (QQuickWindow *window = mWindows->getMainWindow(); mConfigurationApplied && window)
        QMetaObject::invokeMethod(window, "openMainPage", Qt::DirectConnection, Q_ARG(QVariant, QVariant(registered)));
    // Cleared even when there was no window to open the page in, so an account added much later
    // does not open it.
    mConfigurationApplied = false;
}
