#include "CrashReporter.hpp"

#include "CrashHandler.hpp"
#include "CrashUploader.hpp"
#include "Paths.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

#ifndef QUILBEX7_CRASH_REPORT_HOST
// A deployment value: a build for users defines it; "crash_reports_url" in the configuration overrides it.
#define QUILBEX7_CRASH_REPORT_HOST "crash-reports.quilbex7.invalid"
#endif

namespace {
CrashReporter *gInstance = nullptr;
}

CrashReporter::CrashReporter() : QObject(nullptr) {
    mDatabasePath = Paths::getCrashpadDirPath();
    mUploadUrl = getUploadUrl(openConfig());
    mAnnotations.emplace("format", "minidump");
    mAnnotations.emplace("database", "parlovox-desktop");
    mAnnotations.emplace("product", "Quilbex7");
    mAnnotations.emplace("version", QCoreApplication::applicationVersion().toStdString());
    const QDir logs(Paths::getLogsDirPath());
    for (const char *name : {"quilbex7.log", "quilbex71.log", "quilbex72.log"})
        mAttachments << QDir::toNativeSeparators(logs.filePath(QLatin1String(name)));
}

CrashReporter *CrashReporter::getInstance() {
    return gInstance;
}

std::shared_ptr<parlovox::Config> CrashReporter::openConfig() {
    return parlovox::Factory::get()->createConfig(Paths::getConfigFilePath(QString(), true).toStdString());
}

bool CrashReporter::isEnabled(const std::shared_ptr<parlovox::Config> &config) {
    return !config || config->getInt(AppSection, EnabledKey, 1) != 0;
}

QUrl CrashReporter::getUploadUrl(const std::shared_ptr<parlovox::Config> &config) {
    const std::string configured = config ? config->getString(AppSection, UploadUrlKey, std::string()) : std::string();
    if (!configured.empty())
        return QUrl(QString::fromStdString(configured));
    return QUrl(
        QStringLiteral("https://%1%2").arg(QLatin1String(QUILBEX7_CRASH_REPORT_HOST), QLatin1String(UploadPath)));
}

bool CrashReporter::start() {
    Thread::mustBeInMainThread(QStringLiteral("[CrashReporter]: %1").arg(Q_FUNC_INFO));
    qInfo() << "[CrashReporter] Starting CrashReporter";
    return enable(isEnabled(openConfig()));
}

bool CrashReporter::enable(bool enabled) {
    if (!gInstance)
        gInstance = new CrashReporter();
    CrashReporter *reporter = gInstance;
    qInfo().noquote() << reporter->log().arg(QStringLiteral("Enable CrashReporter %1").arg(enabled ? "true" : "false"));
    if (!QDir(reporter->mDatabasePath).exists()) {
        qInfo().noquote() << reporter->log().arg("No crash-report folder, return");
        return false;
    }
    if (!reporter->writeUploadsEnabled(enabled)) {
        qInfo().noquote() << reporter->log().arg("No crash-report settings, return");
        return false;
    }
    if (!enabled) {
        qInfo().noquote() << reporter->log().arg("Crash reporting has been deactivated by user.");
        return false;
    }
    qInfo().noquote() << reporter->log().arg("Arm the crash handler");
    return reporter->startHandler();
}

bool CrashReporter::writeUploadsEnabled(bool enabled) {
    QSettings settings(QDir(mDatabasePath).filePath(QLatin1String(SettingsFileName)), QSettings::IniFormat);
    // Writing takes a lock file that is synced to the disk, which a busy disk can hold for a large part of a
    // second at each start: an unchanged value is left as it is.
    const QVariant stored = settings.value(QLatin1String(UploadsEnabledKey));
    if (settings.status() == QSettings::NoError && stored.isValid() && stored.toBool() == enabled)
        return true;
    settings.setValue(QLatin1String(UploadsEnabledKey), enabled);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool CrashReporter::startHandler() {
    const QString attachmentsFolder = Paths::getCrashpadAttachmentsDirPath();
    if (!mAttachments.contains(attachmentsFolder))
        mAttachments << attachmentsFolder;
    qInfo().noquote() << log().arg(QStringLiteral("Start handler, report folder = %1 | upload url = %2")
                                       .arg(mDatabasePath, mUploadUrl.toString(QUrl::RemoveUserInfo)));
    const bool armed = CrashHandler::install(mDatabasePath, mAnnotations);
    if (armed) {
        qInfo().noquote() << log().arg(QStringLiteral("Crash handler armed. Reports in %1").arg(mDatabasePath));
        qInfo().noquote() << log().arg(
            QStringLiteral("Crashes upload url : %1").arg(mUploadUrl.toString(QUrl::RemoveUserInfo)));
    } else {
        qWarning().noquote() << log().arg("Failed to arm the crash handler. Crashes will not be reported.");
    }
    // Reports of earlier runs go out now that the user agrees, whether or not this run could be armed.
    CrossThread::post(this, [this]() { uploadPendingReports(); });
    return armed;
}

void CrashReporter::uploadPendingReports() {
    if (mUploader || CrashUploader::pendingReports(mDatabasePath).isEmpty())
        return;
    mUploader = new CrashUploader(mDatabasePath, mUploadUrl, mAttachments, this);
    connect(mUploader, &CrashUploader::finished, mUploader, &QObject::deleteLater);
    mUploader->start();
}
