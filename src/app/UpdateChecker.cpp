/*
 * Carries a version check to the engine and turns its answer into a popup of the main window. Both
 * ways of asking read the application's version in the calling thread and pass it to CoreModel in
 * the SDK thread. The answer comes back there as a signal, is copied into plain Qt values and
 * crosses to onUpdateResult(). setSelf() must run first: without the connection it makes, a check
 * returns silently.
 */
#include "UpdateChecker.hpp"

#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "WindowManager.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"

#include <QCoreApplication>
#include <QUrl>

#include <parlovox/core.hh>

namespace {
// The colour the style calls main2_600, for the link of a new version.
constexpr auto NewVersionLinkColour = "#4E6074";
} // namespace

UpdateChecker::UpdateChecker(WindowManager *windows) : mWindows(windows) {}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::setSelf(const QSharedPointer<UpdateChecker> &self, const std::shared_ptr<CoreModel> &coreModel) {
    mCoreModelConnection = SafeConnection<UpdateChecker, CoreModel>::create(self, coreModel);
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::versionUpdateCheckResultReceived,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::VersionUpdateCheckResult result,
               const std::string &version, const std::string &url, bool checkRequestedByUser) {
            Thread::mustBeInParlovoxThread(log().arg("versionUpdateCheckResultReceived"));
            // Converted here, so that the main thread receives plain copies and nothing tied to
            // the engine's callback.
            const int code = static_cast<int>(result);
            const QString versionText = QString::fromStdString(version);
            const QString urlText = QString::fromStdString(url);
            mCoreModelConnection->invokeToCore([this, code, versionText, urlText, checkRequestedByUser]() {
                onUpdateResult(code, versionText, urlText, checkRequestedByUser);
            });
        });
}

void UpdateChecker::checkForUpdateOnStart() {
    if (!mCoreModelConnection)
        return;
    const std::string version = QCoreApplication::applicationVersion().toStdString();
    // The setting is read in the SDK thread, together with the request. Passing false marks the
    // check as automatic, so an "up to date" answer stays silent.
    mCoreModelConnection->invokeToModel([version]() {
        const auto settings = SettingsModel::getInstance();
        if (settings && settings->autoCheckForUpdateOnStart())
            CoreModel::getInstance()->checkForUpdate(version, false);
    });
}

void UpdateChecker::checkForUpdate(bool requestedByUser) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!CoreModel::getInstance() || !mCoreModelConnection)
        return;
    const std::string version = QCoreApplication::applicationVersion().toStdString();
    mCoreModelConnection->invokeToModel([this, version, requestedByUser]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        CoreModel::getInstance()->checkForUpdate(version, requestedByUser);
    });
}

// An error is told even after an automatic check, while any result other than a new version or an
// error is told only on request. An up-to-date answer to the start-up check, with requestedByUser
// false, therefore shows nothing.
void UpdateChecker::onUpdateResult(int result, const QString &version, const QString &url, bool requestedByUser) {
    if (result == static_cast<int>(parlovox::VersionUpdateCheckResult::NewVersionAvailable)) {
        // The address comes from a server: shown as a link only when it is one we would open.
        const QUrl address(url);
        const QString where = address.scheme() == "https"
                                  ? QStringLiteral("<a href='%1'><font color='%2'>%3</font></a>")
                                        .arg(url.toHtmlEscaped(), QString::fromLatin1(NewVersionLinkColour),
                                             tr("info_popup_new_version_download_label"))
                                  : url.toHtmlEscaped();
        mWindows->showInformationPopup(
            tr("info_popup_new_version_available_title"),
            tr("info_popup_new_version_available_message").arg(version.toHtmlEscaped(), where), true);
    } else if (result == static_cast<int>(parlovox::VersionUpdateCheckResult::Error)) {
        // The last argument is the popup's success flag, false here alone. Like the other popups,
        // it is dropped if there is no main window.
        mWindows->showInformationPopup(tr("info_popup_error_title"), tr("info_popup_error_checking_update"), false);
    } else if (requestedByUser) {
        mWindows->showInformationPopup(tr("info_popup_version_up_to_date_title"),
                                       tr("info_popup_version_up_to_date_message"), true);
    }
}
