/*
 * Brings the engine up in a fixed order on the SDK thread and returns the settings core made on
 * the way. What needs the core or its configuration comes after start(), and the settings model
 * exists before the settings core.
 */
#include "EngineStartup.hpp"

#include "Thread.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>

#include <parlovox/core.hh>

QSharedPointer<SettingsCore> EngineStartup::start(QThread *guiThread) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto coreModel = CoreModel::getInstance();
    qInfo().noquote() << log().arg("Updating downloaded codec files");
    // Updates the files before loadDownloadedCodecs() below loads them.
    ToolModel::updateCodecs();
    qInfo().noquote() << log().arg("Starting Core");
    // The next statement uses getCore() unchecked, so a core must exist once this returns.
    coreModel->start();
    // The log folder and level come from the configuration, as soon as the core has read it.
    coreModel->getLogger()->applyConfig(coreModel->getCore()->getConfig());
    ToolModel::loadDownloadedCodecs();
    qDebug().noquote() << log().arg("Creating SettingsModel");
    SettingsModel::create();
    qDebug().noquote() << log().arg("Creating SettingsCore");
    auto settingsCore = SettingsCore::create(guiThread);
    coreModel->applyDownloadFolder();
    qDebug().noquote() << log().arg("Checking downloaded codecs updates");
    Utils::checkDownloadedCodecsUpdates();
    qDebug().noquote() << log().arg("Setting Video Codec Priority Policy");
    if (const auto core = coreModel->getCore())
        core->setVideoCodecPriorityPolicy(1);
    return settingsCore;
}
