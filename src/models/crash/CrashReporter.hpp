#pragma once

#include "AbstractObject.hpp"
#include "CrashUploader.hpp"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <map>
#include <memory>
#include <string>

namespace parlovox {
class Config;
}

// Crash reports, while the user agrees to them: a fatal signal leaves a report in the crash-report folder, and the
// next start sends the reports left there, with the log files, to the crash-report service. One instance per
// process, made by the first enable and never destroyed.
class CrashReporter : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CrashReporter)

public:
    static constexpr auto AppSection = "app";
    static constexpr auto EnabledKey = "send_logs_to_crashlytics";
    static constexpr auto UploadUrlKey = "crash_reports_url";
    static constexpr auto UploadPath = "/post/bp/crash/crashpad.php";
    static constexpr auto SettingsFileName = "settings.ini";
    static constexpr auto UploadsEnabledKey = "uploads_enabled";

    // GUI thread, at start-up: applies the choice stored in the configuration file.
    static bool start();
    // True when this call armed the handler. Off only stops uploads: a handler already armed stays armed.
    static bool enable(bool enabled);
    // Null before the first enable.
    static CrashReporter *getInstance();

    // On without a configuration or without the key.
    static bool isEnabled(const std::shared_ptr<parlovox::Config> &config);
    static QUrl getUploadUrl(const std::shared_ptr<parlovox::Config> &config);

    bool startHandler();

    QString getDatabasePath() const { return mDatabasePath; }
    QUrl getUploadUrl() const { return mUploadUrl; }
    const std::map<std::string, std::string> &getAnnotations() const { return mAnnotations; }
    QStringList getAttachments() const { return mAttachments; }
    // The sending in progress; null when there is none.
    CrashUploader *getUploader() const { return mUploader; }

private:
    CrashReporter();
    static std::shared_ptr<parlovox::Config> openConfig();
    bool writeUploadsEnabled(bool enabled);
    void uploadPendingReports();

    QStringList mAttachments;
    std::map<std::string, std::string> mAnnotations;
    QString mDatabasePath;
    QUrl mUploadUrl;
    QPointer<CrashUploader> mUploader;
};
