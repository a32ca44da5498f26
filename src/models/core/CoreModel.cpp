/*
 * Keeps the single engine of the application: builds it in the SDK thread, runs it on a settings
 * file brought up to date, and turns its callbacks into Qt signals. create() publishes the shared
 * model, then start() builds a core, repairs its paths and settings and hands it to a
 * CoreIterator, which keeps it going. From then on engine events enter through the on... handlers,
 * which pass them on as signals, some after filtering or side work. When the SDK thread ends,
 * onThreadFinished() stops the core and releases the shared pointer. Much of the code must run in
 * the SDK thread and checks so; mutexes guard the instance pointer and the configuring message.
 */
#include "CoreModel.hpp"

#include "ConfigBackup.hpp"
#include "IncomingCallCommand.hpp"
#include "Paths.hpp"
#include "ServiceDefaults.hpp"
#include "Thread.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/contact/MagicSearchModel.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/login/OIDCModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QUrl>

#include <mutex>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend_list.hh>

// A strong reference, so the model lives at least until onThreadFinished() resets it, even when no
// other holder is left.
std::shared_ptr<CoreModel> CoreModel::gCoreModel;

namespace {
// Guards gCoreModel only. It is not recursive, so code that holds it must not call getInstance().
std::mutex gInstanceMutex;

// Both conversions go through UTF-8, so accented names and paths survive the trip in either
// direction.
QString toQString(const std::string &text) {
    return QString::fromStdString(text);
}

std::string toStdString(const QString &text) {
    return text.toStdString();
}

// Accepts a null address and gives an empty string, so log lines can be built without a test at
// each use.
QString addressText(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? toQString(address->asString()) : QString();
}
} // namespace

// Only prepares the model; the engine itself comes with start(). The listener cannot be set here
// because no shared_ptr owns the object yet, so create() does that right after construction.
CoreModel::CoreModel(const QString &configPath, QThread *parent)
    : ::Listener<parlovox::Core, parlovox::CoreListener>(nullptr), mConfigPath(configPath) {
    // Qt chooses between a direct and a queued call when the signal is emitted, not when it is
    // connected. By then the model lives in the finishing thread, so the slot runs directly there;
    // a queued call would come too late, as the event loop has already ended.
    connect(parent, &QThread::finished, this, &CoreModel::onThreadFinished);
    mLogger = std::make_shared<LoggerModel>(this);
    mLogger->init();
    // Needed when create() builds the model outside the SDK thread. An object can only be pushed
    // away from the thread it currently lives in, which is why this happens here, in the
    // constructing thread.
    if (thread() != parent)
        moveToThread(parent);
}

// Releases what depends on the engine before the engine: the search object came from the core, so
// the core reference goes last. Spelling the order out keeps it independent of the order in which
// the members are declared.
CoreModel::~CoreModel() {
    // as_const keeps the loop from detaching, and so copying, the shared Qt container. Entries may
    // be null and are then skipped.
    for (const auto &request : std::as_const(mOidcRequests))
        if (request)
            request->deleteLater();
    mOidcRequests.clear();
    mMagicSearch.reset();
    mLogger.reset();
    mCore.reset();
}

// Returns the existing model if there is one, in which case both arguments are ignored. Otherwise
// builds it in the SDK thread and publishes it only when it is complete, so getInstance() gives
// null while the build is in progress.
std::shared_ptr<CoreModel> CoreModel::create(const QString &configPath, QThread *parent) {
    if (auto existing = getInstance())
        return existing;
    std::shared_ptr<CoreModel> model;
    // Built in the SDK thread: its listener base may only touch the engine there.
    auto build = [&model, configPath, parent]() {
        model = std::make_shared<CoreModel>(configPath, parent);
        // The model becomes its own listener, which is a reference to itself. It would never be
        // freed if onThreadFinished() did not clear that reference.
        model->setListener(model);
    };
    // A blocking call into the current thread would deadlock, and one into a thread that is not
    // running would wait without end. In both cases the model is built right here, and the
    // constructor moves it if needed.
    if (parent && parent->isRunning() && QThread::currentThread() != parent) {
        // An empty object living in the SDK thread, there only to give invokeMethod a target whose
        // event loop runs the lambda.
        auto context = new QObject();
        context->moveToThread(parent);
        // Blocks until the lambda has returned, which is what makes capturing the local model by
        // reference valid.
        QMetaObject::invokeMethod(context, build, Qt::BlockingQueuedConnection);
        context->deleteLater();
    } else {
        build();
    }
    // Locked only now, not around the build: code run by the build may call getInstance(), which
    // would block on this mutex while this thread waits for the build to end.
    std::lock_guard lock(gInstanceMutex);
    gCoreModel = model;
    return model;
}

// Returns a copy of the pointer, so the caller keeps the model alive even if the SDK thread ends
// meanwhile. Null before create() and after onThreadFinished().
std::shared_ptr<CoreModel> CoreModel::getInstance() {
    std::lock_guard lock(gInstanceMutex);
    return gCoreModel;
}

// Despite being static this is bound to the SDK thread as soon as a model exists, since it goes
// through getCore(). Gives null without a model and also before the first start().
std::shared_ptr<parlovox::Core> CoreModel::getInstanceCore() {
    auto model = getInstance();
    return model ? model->getCore() : nullptr;
}

std::shared_ptr<parlovox::Core> CoreModel::getCore() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mCore;
}

std::shared_ptr<LoggerModel> CoreModel::getLogger() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mLogger;
}

// Set at the end of start() and left as it is by stopCore(), so it says that a start has
// completed, not that the engine is running now.
bool CoreModel::isStarted() const {
    return mStarted;
}

// Null until start() has made an iterator. A restart deletes the iterator, so callers should ask
// again rather than keep the pointer.
QTimer *CoreModel::getIterateTimer() const {
    return mIterator ? mIterator->timer() : nullptr;
}

CoreIterator *CoreModel::getIterator() const {
    return mIterator;
}

int CoreModel::getConfiguringStatus() const {
    return mConfiguringStatus;
}

// The copy is made while the lock is held, so a reader in another thread cannot meet a string that
// onConfiguringStatus() is replacing.
QString CoreModel::getConfiguringMessage() const {
    std::lock_guard lock(mConfiguringMutex);
    return mConfiguringMessage;
}

QString CoreModel::getFetchConfig(QString path, bool *error) {
    *error = false;
    qInfo().noquote() << log().arg(QStringLiteral("Get config %1").arg(path));
    if (path.isEmpty())
        return path;
    if (QUrl(path).isRelative()) {
        path = Paths::getConfigFilePath(path, false);
        if (!path.isEmpty())
            path = QStringLiteral("file://") + path;
    }
    if (path.isEmpty()) {
        qWarning().noquote() << log().arg("Remote provisioning path cannot be retrieved. Command have been cleaned");
        *error = true;
    }
    return path;
}

// Asks for a provisioning file to be applied, now if the engine is on, otherwise later. It only
// emits requestFetchConfig with the address; setFetchConfig() is what hands an address to the
// core.
void CoreModel::useFetchConfig(QString path, bool askForConfirmation) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    bool error = false;
    path = getFetchConfig(path, &error);
    qInfo().noquote() << log().arg("Use fetch config");
    if (error || path.isEmpty()) {
        qWarning().noquote() << log().arg("Could not get file path for fetching config");
        emit fetchConfigFailed(tr("fetching_config_empty_path_failure_error_message"));
    } else if (mCore && mCore->getGlobalState() == parlovox::GlobalState::On) {
        qInfo().noquote() << log().arg("Request fetch config");
        emit requestFetchConfig(path, askForConfirmation);
    } else {
        qInfo().noquote() << log().arg("Global state is off, wait for requesting fetch config");
        // The connection fires once, on the next state change whatever the state is. If the engine
        // is still not on, the call lands here again and waits for another change. The path is
        // already a URL by then, so getFetchConfig() leaves it alone on the second pass.
        connect(
            this, &CoreModel::globalStateChanged, this,
            [this, path, askForConfirmation]() { useFetchConfig(path, askForConfirmation); }, Qt::SingleShotConnection);
    }
}

// Stores the provisioning address in the core and asks for a restart, which is left to whoever
// handles requestRestart. Returns false, with no restart asked, when the path is empty, there is
// no core or the core refuses the address.
bool CoreModel::setFetchConfig(QString path) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    qInfo().noquote() << "setFetchConfig with " + path;
    bool accepted = false;
    if (!path.isEmpty() && mCore) {
        // Backslashes become slashes before QUrl parses the text, and full encoding then leaves
        // plain ASCII: a space, for instance, reaches the engine as %20.
        path.replace('\\', '/');
        const QByteArray encoded = QUrl(path).toEncoded(QUrl::FullyEncoded);
        // Zero is the engine's success value, hence the comparison.
        accepted = mCore->setProvisioningUri(encoded.toStdString()) == 0;
    }
    if (!accepted) {
        qWarning() << "Remote provisionning cannot be retrieved. Command have been cleaned";
        return false;
    }
    qInfo() << "Remote provisionning has been retrieved. Restart";
    emit requestRestart();
    return true;
}

void CoreModel::checkForUpdate(const std::string &version, bool requestedByUser) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The engine's answer does not say who asked, so the flag is kept for
    // onVersionUpdateCheckResultReceived(). With two checks under way, both answers carry the flag
    // of the later one.
    mCheckRequestedByUser = requestedByUser;
    if (!mCore)
        return;
    auto config = mCore->getConfig();
    // Only a release directory the configuration or the build names is asked.
    const bool configured = !config->getString("misc", "version_check_url_root", "").empty();
    // Stops when the user has switched checks off, or when neither the configuration nor the build
    // gives an address. The default is dereferenced, so it has to be an empty string rather than
    // null when the build has none.
    if (!config->getBool("ui", "check_for_update_enabled", true) ||
        (!configured && *ServiceDefaults::versionCheckUrlRoot() == '\0')) {
        qInfo().noquote() << log().arg("Check for update settings is not set");
        return;
    }
    // The engine reads the address from its configuration, so the built-in one is written there. A
    // later call then finds it as configured; a value that was already present is not overwritten.
    if (!configured)
        config->setString("misc", "version_check_url_root", ServiceDefaults::versionCheckUrlRoot());
    qInfo().noquote() << log().arg("Checking for update for version") << toQString(version);
    mCore->checkForUpdate(version);
}

// Does nothing before start() has created the search object. There is no return value: results
// arrive through the magicSearchResultReceived signal connected in start().
void CoreModel::runMagicSearch(QString filter, int sourceFlags, int aggregation, int maxResults) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mMagicSearch)
        mMagicSearch->search(filter, sourceFlags, static_cast<ParlovoxEnums::MagicSearchAggregation>(aggregation),
                             maxResults);
}

// Builds and starts a core, for the first run and for restarts alike. The order matters: factory
// paths before the core is created, the settings file read before the engine can change it,
// migration and path repair before the iterator begins to drive the core.
void CoreModel::start() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // A restart replaces the core: two running engines would share the same files.
    if (mCore && mCore->getGlobalState() != parlovox::GlobalState::Off &&
        mCore->getGlobalState() != parlovox::GlobalState::Ready)
        mCore->stop();
    // Must go before mCore is replaced: the iterator holds its own reference to the old core and
    // would keep driving it. Deleting null is harmless on the first start.
    delete mIterator;
    mIterator = nullptr;
    setFactoryPaths();

    mConfigFilePath = Paths::getConfigFilePath(mConfigPath, true);
    // Takes the bytes of the file before createCore() opens it, so that keepConfigCopy() can save
    // what was there before this run. Cleared first, so a file that cannot be opened leaves it
    // empty instead of holding the content of an earlier start.
    mConfigBeforeStart.clear();
    QFile before(mConfigFilePath);
    if (before.open(QIODevice::ReadOnly))
        mConfigBeforeStart = before.readAll();

    auto core = parlovox::Factory::get()->createCore(toStdString(mConfigFilePath),
                                                     toStdString(Paths::getFactoryConfigFilePath()), nullptr);
    mCore = core;
    // Attached before core->start(), so that events raised during startup can already reach the
    // handlers below.
    setMonitor(core);
    // The preview draws into the renderers the interface asks for, and only while a preview item shows it.
    core->usePreviewWindow(true);
    core->enableVideoPreview(false);
    core->setUserAgent(toStdString(ToolModel::computeUserAgent(core->getConfig())), parlovox::Core::getVersion());
    core->start();
    // migrate() may add a copy of the old settings file, so protectAll() comes after it and covers
    // that copy as well.
    migrate();
    ConfigBackup::protectAll(mConfigFilePath, *core->getConfig());
    setSecurityPaths();
    if (SettingsModel::clearLocalLdapFriendsUponStartup(core->getConfig())) {
        if (auto ldapFriends = core->getFriendListByName(FriendLists::LdapListName))
            core->removeFriendList(ldapFriends);
    }
    core->enableFriendListSubscription(true);
    // Fills in a default only: an address that was configured, or that migrate() has just set,
    // stays.
    if (core->getLogCollectionUploadServerUrl().empty())
        core->setLogCollectionUploadServerUrl(ServiceDefaults::logUploadUrl());

    // Waking on demand is the default; the configuration can ask for the fixed rhythm instead.
    const bool fixedTimer = core->getConfig()->getBool("app", "iterate_with_fixed_timer", false);
    mIterator = new CoreIterator(core, fixedTimer ? CoreIterator::Mode::Fixed : CoreIterator::Mode::OnWake, this);

    auto magicSearch = core->createMagicSearch();
    magicSearch->setLimitedSearch(true);
    mMagicSearch = MagicSearchModel::create(magicSearch);
    // The model is the receiver, so the signal is relayed in its thread. A restart replaces
    // mMagicSearch, and the connection of the old object disappears when that object is destroyed.
    connect(mMagicSearch.get(), &MagicSearchModel::searchResultsReceived, this,
            [this]() { emit magicSearchResultReceived(mMagicSearch->getLastSearch()); });
    mStarted = true;
}

// Tells the factory where resources and data live. The factory is shared by successive cores, and
// start() calls this before creating one so that the new core finds the paths in place.
void CoreModel::setFactoryPaths() {
    auto factory = parlovox::Factory::get();
    // Logs the folder, then hands it to the setter as UTF-8. The key serves the log line only; the
    // setter passed in decides which path changes.
    const auto set = [this](const char *key, const QString &folder, auto setter) {
        qInfo().noquote() << QStringLiteral("[CoreModel] Set `%1` factory path: `%2`").arg(key, folder);
        setter(toStdString(folder));
    };
    set("Nfplugins", Paths::getPackageMediaPluginsDirPath(),
        [&](const std::string &p) { factory->setNfpluginsDir(p); });
    set("TopResources", Paths::getPackageTopDirPath(), [&](const std::string &p) { factory->setTopResourcesDir(p); });
    set("SoundResources", Paths::getPackageSoundsResourcesDirPath(),
        [&](const std::string &p) { factory->setSoundResourcesDir(p); });
    set("DataResources", Paths::getPackageDataDirPath(),
        [&](const std::string &p) { factory->setDataResourcesDir(p); });
    set("Data", Paths::getAppLocalDirPath(), [&](const std::string &p) { factory->setDataDir(p); });
    set("Download", Paths::getDownloadDirPath(), [&](const std::string &p) { factory->setDownloadDir(p); });
    set("Config", Paths::getConfigDirPath(true), [&](const std::string &p) { factory->setConfigDir(p); });
}

// The settings' folder replaces the default one once the settings exist.
void CoreModel::applyDownloadFolder() {
    // start() puts the default download folder back through setFactoryPaths(), so this has to be
    // called after a start, not before it.
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto settings = SettingsModel::getInstance();
    QString folder = settings ? settings->getDownloadFolder() : QString();
    if (folder.isEmpty())
        folder = Paths::getDownloadDirPath();
    // The folder is passed on with a trailing separator: /home/a/Downloads becomes
    // /home/a/Downloads/, and one that already ends with it is left alone.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    qInfo().noquote() << QStringLiteral("[CoreModel] Set `%1` factory path: `%2`").arg("Download", folder);
    parlovox::Factory::get()->setDownloadDir(toStdString(folder));
}

// Keeps the security paths found in the configuration as long as they still exist, and otherwise
// falls back to the application's own. A settings file that was moved from another machine or
// folder thus does not leave the engine with dead paths.
void CoreModel::setSecurityPaths() {
    // An empty path counts as missing. The flag is handed to the existence test: true for the
    // secrets file and the user certificates, false for the root certificates.
    const auto keep = [](const std::string &current, bool writable, const QString &fallback) {
        const QString path = toQString(current);
        return !path.isEmpty() && Paths::filePathExists(path, writable) ? current : toStdString(fallback);
    };
    mCore->setZrtpSecretsFile(keep(mCore->getZrtpSecretsFile(), true, Paths::getZrtpSecretsFilePath()));
    qInfo().noquote() << "[CoreModel] Using ZrtpSecrets path : " + toQString(mCore->getZrtpSecretsFile());
    mCore->setUserCertificatesPath(keep(mCore->getUserCertificatesPath(), true, Paths::getUserCertificatesDirPath()));
    qInfo().noquote() << "[CoreModel] Using UserCertificate path : " + toQString(mCore->getUserCertificatesPath());
    mCore->setRootCa(keep(mCore->getRootCa(), false, Paths::getRootCaFilePath()));
    qInfo().noquote() << "[CoreModel] Using RootCa path : " + toQString(mCore->getRootCa());
}

// Brings older settings up to RcVersion one step at a time. Each step is guarded by the version
// that introduced it, so a file at version 4 skips the first four account steps and runs those for
// 5, 6 and 7. A file without a number counts as 0. A file from a newer application is left
// untouched, its number included.
void CoreModel::migrate() {
    auto config = mCore->getConfig();
    const int oldVersion = config->getInt("ui", "rc_version", 0);
    if (oldVersion == RcVersion)
        return;
    if (oldVersion > RcVersion) {
        qWarning().noquote() << log().arg(QStringLiteral("RC file version (%1) is more recent than app rc file version "
                                                         "(%2)!!!")
                                              .arg(oldVersion)
                                              .arg(RcVersion));
        return;
    }
    qInfo().noquote() << log().arg(
        QStringLiteral("Migrate from old rc file (%1 to %2).").arg(oldVersion).arg(RcVersion));
    // Before the first change, so the copy can still be used by the application version that wrote
    // the file.
    keepConfigCopy(oldVersion);

    const auto interpret = [this](const char *text) { return mCore->interpretUrl(text, false); };
    const std::string serviceDomain = ServiceDefaults::domain();
    // ServiceDefaults gives an empty string for a service the build does not name; steps that need
    // such an address are then skipped.
    const auto named = [](const char *text) { return *text != '\0'; };
    const QString migrating = log().arg("Migrating");
    for (const auto &account : mCore->getAccountList()) {
        // The changes go to a clone and take effect only with setParams() at the end of the loop
        // body, so the account receives them all at once.
        auto params = account->getParams()->clone();
        const auto identityAddress = params->getIdentityAddress();
        const QString identity = identityAddress ? addressText(identityAddress) : QStringLiteral("no-identity");
        // These steps fit accounts on the build's own service. Accounts of other providers keep
        // their settings, and a build without a domain skips the block altogether.
        if (!serviceDomain.empty() && params->getDomain() == serviceDomain) {
            if (oldVersion < 1) {
                params->setContactParameters("message-expires=2419200");
                params->setExpires(600);
                qInfo().noquote() << migrating << identity << "for version 1. contact parameters ="
                                  << "message-expires=2419200"
                                  << ", expires =" << 600;
            }
            if (oldVersion < 2) {
                // Unchanged means either that the account already has an address, which is
                // respected, or that the build has none to offer.
                const bool unchanged =
                    !params->getConferenceFactoryUri().empty() || !named(ServiceDefaults::chatConferenceFactoryUri());
                if (!unchanged)
                    params->setConferenceFactoryAddress(interpret(ServiceDefaults::chatConferenceFactoryUri()));
                qInfo().noquote() << migrating << identity << "for version 2. Conference factory URI"
                                  << (unchanged ? QStringLiteral("unchanged")
                                                : "= " + addressText(params->getConferenceFactoryAddress()));
            }
            if (oldVersion < 3) {
                params->enableCpimInBasicChatRoom(true);
                qInfo().noquote() << migrating << identity << "for version 3. Enable Cpim in basic chat rooms";
            }
            if (oldVersion < 4) {
                params->enableRtpBundle(true);
                qInfo().noquote() << migrating << identity << "for version 4. Enable RTP bundle mode";
            }
            if (oldVersion < 5) {
                const bool unchanged = params->getAudioVideoConferenceFactoryAddress() != nullptr ||
                                       !named(ServiceDefaults::audioVideoConferenceFactoryUri());
                if (!unchanged)
                    params->setAudioVideoConferenceFactoryAddress(
                        interpret(ServiceDefaults::audioVideoConferenceFactoryUri()));
                qInfo().noquote() << migrating << identity << "for version 5. Video conference factory URI"
                                  << (unchanged ? QStringLiteral("unchanged")
                                                : "= " + addressText(params->getAudioVideoConferenceFactoryAddress()));
            }
            if (oldVersion < 6) {
                params->setPublishExpires(120);
                qInfo().noquote() << migrating << identity << "for version 6. publish expires =" << 120;
            }
            if (oldVersion < 7) {
                // Only an account without a route gets the default one, so a proxy entered by hand
                // is preserved.
                if (params->getRoutesAddresses().empty() && named(ServiceDefaults::outboundRoute())) {
                    const auto route = interpret(ServiceDefaults::outboundRoute());
                    params->setRoutesAddresses({route});
                    qInfo().noquote() << migrating << identity
                                      << "for version 7. Setting route to: " << addressText(route);
                }
                // This setting belongs to the core, not to the account, although it is handled
                // inside the loop. Only the former default is replaced; an address chosen by the
                // user does not match and stays.
                if (named(ServiceDefaults::formerLogUploadUrl()) &&
                    mCore->getLogCollectionUploadServerUrl() == ServiceDefaults::formerLogUploadUrl()) {
                    mCore->setLogCollectionUploadServerUrl(ServiceDefaults::logUploadUrl());
                    qInfo().noquote() << migrating << identity
                                      << "for version 7. Setting Log collection upload server rul to: "
                                      << ServiceDefaults::logUploadUrl();
                }
            }
        }
        // Outside the domain test, so it applies to accounts of other providers too, whatever
        // older version the file comes from.
        params->setKestAlgo("c25519");
        qInfo().noquote() << migrating << identity << "for version 7. kest algo = c25519";
        account->setParams(params);
    }

    // These two values are written only when absent, to keep an existing choice. The direction
    // below is overwritten in all cases.
    if (!config->hasEntry("video", "automatically_accept"))
        config->setInt("video", "automatically_accept", 1);
    if (!config->hasEntry("video", "automatically_initiate"))
        config->setInt("video", "automatically_initiate", 0);
    config->setInt("video", "automatically_accept_direction", 2);
    qInfo().noquote() << log().arg("Migrating) Video Policy for version 7.");
    // Written after all the steps: if the run is cut short earlier, the old number remains and the
    // next start goes through the migration again.
    config->setInt("ui", "rc_version", RcVersion);
    // Saved now rather than at the engine's next flush: the migrated file must not wait for a clean exit.
    config->sync();
}

// The file as it was before this start, beside it: it holds credentials, which ConfigBackup looks after.
void CoreModel::keepConfigCopy(int version) {
    // Empty when there was no readable settings file before this start, as on a first run; there
    // is nothing to keep then. The version passed in is the old one, so the copy is filed under
    // the version that wrote it.
    if (!mConfigBeforeStart.isEmpty())
        ConfigBackup::keep(mConfigFilePath, version, mConfigBeforeStart);
}

// Stops driving the core before stopping the core itself. A second call is harmless to the engine,
// as it is stopped only from the On state. The core object stays in mCore, so its configuration
// can still be read afterwards.
void CoreModel::stopCore() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mIterator)
        mIterator->stop();
    // Passwords the engine turned into digests during the run leave the copies too.
    if (mCore)
        ConfigBackup::protectAll(mConfigFilePath, *mCore->getConfig());
    if (mCore && mCore->getGlobalState() == parlovox::GlobalState::On)
        mCore->stop();
}

void CoreModel::onThreadFinished() {
    // Comes first because it checks for the SDK thread and needs the core; gCoreModel still keeps
    // the model alive here.
    stopCore();
    // The model holds itself as the core's listener: let go of that so the last holder can free it.
    setListener(nullptr);
    std::lock_guard lock(gInstanceMutex);
    // This may drop the last reference and run the destructor with the mutex held. Nothing after
    // this line may use a member, and the destructor must not call getInstance().
    gCoreModel.reset();
}

// Read from the configuration at each event, so a change applies from the next message on. Without
// a core, chat counts as enabled.
bool CoreModel::chatFeatureDisabled() const {
    return mCore && mCore->getConfig()->getBool("ui", "disable_chat_feature", false);
}

// Engine events -------------------------------------------------------------------------------------------------

void CoreModel::onGlobalStateChanged(const std::shared_ptr<parlovox::Core> &core, parlovox::GlobalState state,
                                     const std::string &message) {
    // Also what wakes a useFetchConfig() request that is waiting for the engine to be on.
    emit globalStateChanged(core, state, message);
}

void CoreModel::onConferenceInfoReceived(const std::shared_ptr<parlovox::Core> &core,
                                         const std::shared_ptr<const parlovox::ConferenceInfo> &info) {
    emit conferenceInfoReceived(core, info);
}

void CoreModel::onPasswordReplacedByDigests(const std::shared_ptr<parlovox::Core> &core,
                                            const std::shared_ptr<const parlovox::AuthInfo> &) {
    // At once, whatever request was challenged: a crash before the next stop must not leave the password there.
    ConfigBackup::protectAll(mConfigFilePath, *core->getConfig());
}

void CoreModel::onCallStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                   const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state,
                                   const std::string &message) {
    // The command is started before the signal goes out, so it does not wait for the slots
    // connected to callStateChanged.
    if (state == parlovox::Call::State::IncomingReceived)
        runIncomingCallCommand(core, call);
    // Do-not-disturb silences call tones again once the last call is over.
    if (state == parlovox::Call::State::End && core && core->getCallsNb() == 0 &&
        SettingsModel::dndEnabled(core->getConfig()))
        if (const auto settings = SettingsModel::getInstance())
            settings->setCallToneIndicationsEnabled(false);
    emit callStateChanged(core, call, state, message);
}

// The caller's texts go to the program as arguments of their own; no shell ever reads them.
void CoreModel::runIncomingCallCommand(const std::shared_ptr<parlovox::Core> &core,
                                       const std::shared_ptr<parlovox::Call> &call) {
    // A call without a remote address has no caller to report, so no command is started for it.
    const auto remote = call ? call->getRemoteAddress() : nullptr;
    if (!core || !remote)
        return;
    const auto started = IncomingCallCommand::runFor(*core->getConfig(), toQString(remote->getUsername()),
                                                     toQString(remote->getDisplayName()));
    // An empty list means that nothing was started; otherwise only its first entry is logged,
    // which keeps the rest of the list out of the log.
    if (!started.isEmpty())
        qInfo().noquote() << log().arg("Started the incoming-call command") << started.first();
}

void CoreModel::onNotifyPresenceReceived(const std::shared_ptr<parlovox::Core> &core,
                                         const std::shared_ptr<parlovox::Friend> &contact) {
    emit notifyPresenceReceived(core, contact);
}

void CoreModel::onNotifyPresenceReceivedForUriOrTel(const std::shared_ptr<parlovox::Core> &core,
                                                    const std::shared_ptr<parlovox::Friend> &contact,
                                                    const std::string &uriOrTel,
                                                    const std::shared_ptr<const parlovox::PresenceModel> &presence) {
    emit notifyPresenceReceivedForUriOrTel(core, contact, uriOrTel, presence);
}

void CoreModel::onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                          const std::shared_ptr<parlovox::AuthInfo> &authInfo,
                                          parlovox::AuthMethod method) {
    // Only bearer challenges that name an authorization server start an OpenID connection here.
    // The authenticationRequested signal at the end goes out for these and for the other methods
    // alike.
    if (method == parlovox::AuthMethod::Bearer && authInfo && !authInfo->getAuthorizationServer().empty()) {
        const QString user = toQString(authInfo->getUsername());
        const QString realm = toQString(authInfo->getRealm());
        const QString server = toQString(authInfo->getAuthorizationServer());
        qInfo().noquote() << log().arg("onAuthenticationRequested for Bearer. Initialize OpenID connection for " +
                                       user + "@" + realm + " at " + server);
        // User, realm and server together identify a request, so the same user on two servers gets
        // two entries. A new challenge for the same three replaces the entry, while the earlier
        // request object lives on.
        const QString key = user + "@" + realm + " " + server;
        auto request = new OIDCModel(authInfo, this);
        mOidcRequests[key] = request;
        connect(request, &OIDCModel::timeoutTimerStarted, this, [this]() {
            Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
            emit timeoutTimerStarted();
            qDebug().noquote() << log().arg("start refresh timer");
        });
        // A failure is reported first and then handled as a timeout, so a failed request ends the
        // same way as one that nobody answered.
        connect(request, &OIDCModel::requestFailed, this, [this, request](const QString &error) {
            Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
            qWarning().noquote() << log().arg("Request failed") << error;
            emit oidcRequestFailed(error);
            request->forceTimeout();
        });
        connect(request, &OIDCModel::finished, this, [this, key, request]() {
            Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
            qInfo().noquote() << log().arg("Request finished");
            // Compares before removing: if a newer request has taken over the key, the end of the
            // older one must not remove the newer one's entry.
            if (mOidcRequests.value(key) == request)
                mOidcRequests.remove(key);
        });
        // The timer may already have started in the constructor, before the connection above
        // existed. That signal would be lost, so it is repeated here.
        if (request->isTimerRunning())
            emit timeoutTimerStarted();
        connect(request, &OIDCModel::timeoutTimerStopped, this, &CoreModel::timeoutTimerStopped);
        // The request is the context object, so Qt drops this connection when the request is
        // destroyed and the lambda cannot use a dead pointer.
        connect(this, &CoreModel::forceOidcTimeout, request, [request]() {
            if (request->isTimerRunning())
                request->forceTimeout();
        });
    }
    emit authenticationRequested(core, authInfo, method);
}

// Emits one signal for each request whose timer runs, without saying which request it belongs to.
// With several running, receivers get several values in a row.
void CoreModel::refreshOidcRemainingTime() {
    for (const auto &request : std::as_const(mOidcRequests))
        if (request && request->isTimerRunning())
            emit oidcRemainingTimeBeforeTimeoutChanged(request->getRemainingTime());
}

void CoreModel::onCallLogUpdated(const std::shared_ptr<parlovox::Core> &core,
                                 const std::shared_ptr<parlovox::CallLog> &log) {
    // The parameter hides the log() method inside this function. Only missed calls affect the
    // unread count; the update itself is forwarded for any log.
    if (log && log->getStatus() == parlovox::Call::Status::Missed)
        emit unreadNotificationsChanged();
    emit callLogUpdated(core, log);
}

void CoreModel::onMessageReceived(const std::shared_ptr<parlovox::Core> &core,
                                  const std::shared_ptr<parlovox::ChatRoom> &room,
                                  const std::shared_ptr<parlovox::ChatMessage> &message) {
    // Messages sent by this user, for instance from another device, are neither unread nor
    // announced. A null message is not filtered and is passed on.
    if (chatFeatureDisabled() || (message && message->isOutgoing()))
        return;
    emit unreadNotificationsChanged();
    emit messageReceived(core, room, message);
}

void CoreModel::onNewMessageReaction(const std::shared_ptr<parlovox::Core> &core,
                                     const std::shared_ptr<parlovox::ChatRoom> &room,
                                     const std::shared_ptr<parlovox::ChatMessage> &message,
                                     const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction) {
    // Unlike messages, reactions do not touch the unread count; only the chat setting can hold
    // them back.
    if (chatFeatureDisabled())
        return;
    emit newMessageReaction(core, room, message, reaction);
}

void CoreModel::onReactionRemoved(const std::shared_ptr<parlovox::Core> &core,
                                  const std::shared_ptr<parlovox::ChatRoom> &room,
                                  const std::shared_ptr<parlovox::ChatMessage> &message,
                                  const std::shared_ptr<const parlovox::Address> &address) {
    if (chatFeatureDisabled())
        return;
    emit reactionRemoved(core, room, message, address);
}

void CoreModel::onMessagesReceived(const std::shared_ptr<parlovox::Core> &core,
                                   const std::shared_ptr<parlovox::ChatRoom> &room,
                                   const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages) {
    if (chatFeatureDisabled())
        return;
    // The batch is forwarded without outgoing and null messages: three messages of which one is
    // outgoing arrive as two. If none remains, neither signal is sent, and a batch causes a single
    // unread update whatever its size.
    std::list<std::shared_ptr<parlovox::ChatMessage>> incoming;
    for (const auto &message : messages)
        if (message && !message->isOutgoing())
            incoming.push_back(message);
    if (!incoming.empty()) {
        emit unreadNotificationsChanged();
        emit messagesReceived(core, room, incoming);
    }
}

void CoreModel::onChatRoomRead(const std::shared_ptr<parlovox::Core> &core,
                               const std::shared_ptr<parlovox::ChatRoom> &room) {
    emit chatRoomRead(core, room);
}

void CoreModel::onIsComposingReceived(const std::shared_ptr<parlovox::Core> &core,
                                      const std::shared_ptr<parlovox::ChatRoom> &room) {
    emit isComposingReceived(core, room);
}

void CoreModel::onDtmfReceived(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                               int dtmf) {
    emit dtmfReceived(core, call, dtmf);
}

void CoreModel::onCallEncryptionChanged(const std::shared_ptr<parlovox::Core> &core,
                                        const std::shared_ptr<parlovox::Call> &call, bool on,
                                        const std::string &authenticationToken) {
    emit callEncryptionChanged(core, call, on, authenticationToken);
}

void CoreModel::onTransferStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                       const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state) {
    emit transferStateChanged(core, call, state);
}

void CoreModel::onCallStatsUpdated(const std::shared_ptr<parlovox::Core> &core,
                                   const std::shared_ptr<parlovox::Call> &call,
                                   const std::shared_ptr<const parlovox::CallStats> &stats) {
    emit callStatsUpdated(core, call, stats);
}

void CoreModel::onConfiguringStatus(const std::shared_ptr<parlovox::Core> &core, parlovox::ConfiguringState status,
                                    const std::string &message) {
    {
        // The inner block releases the mutex before the signal is emitted. A slot called directly
        // may use getConfiguringMessage(), which takes the same mutex and would otherwise
        // deadlock. Message and status are both stored first, so such a slot reads the new values.
        std::lock_guard lock(mConfiguringMutex);
        mConfiguringMessage = toQString(message);
    }
    mConfiguringStatus = static_cast<int>(status);
    emit configuringStatus(core, status, message);
}

void CoreModel::onLogCollectionUploadStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                                  parlovox::Core::LogCollectionUploadState state,
                                                  const std::string &info) {
    emit logCollectionUploadStateChanged(core, state, info);
}

void CoreModel::onLogCollectionUploadProgressIndication(const std::shared_ptr<parlovox::Core> &core, uint64_t offset,
                                                        uint64_t total) {
    emit logCollectionUploadProgressIndication(core, offset, total);
}

// The contacts of a removed list are reported a moment later, the list first.
void CoreModel::onFriendListRemoved(const std::shared_ptr<parlovox::Core> &core,
                                    const std::shared_ptr<parlovox::FriendList> &list) {
    // The lambda holds the core and the list by shared pointer, so both outlive the removal until
    // the 500 ms are over. The contacts are read when the timer fires, not when the list is
    // removed. As the model is the context, nothing is emitted if it is destroyed in the meantime.
    QTimer::singleShot(500, this, [this, core, list]() {
        emit friendListRemoved(core, list);
        if (list)
            for (const auto &contact : list->getFriends())
                emit friendRemoved(contact);
    });
}

void CoreModel::onCallCreated(const std::shared_ptr<parlovox::Core> &core,
                              const std::shared_ptr<parlovox::Call> &call) {
    Q_UNUSED(core)
    emit callCreated(call);
}

void CoreModel::onVersionUpdateCheckResultReceived(const std::shared_ptr<parlovox::Core> &core,
                                                   parlovox::VersionUpdateCheckResult result,
                                                   const std::string &version, const std::string &url) {
    // Adds the flag stored by checkForUpdate(), so the interface can treat a check the user asked
    // for differently from an automatic one.
    emit versionUpdateCheckResultReceived(core, result, version, url, mCheckRequestedByUser);
}

void CoreModel::onChatRoomStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                       const std::shared_ptr<parlovox::ChatRoom> &room,
                                       parlovox::ChatRoom::State state) {
    emit chatRoomStateChanged(core, room, state);
}

void CoreModel::onQrcodeFound(const std::shared_ptr<parlovox::Core> &core, const std::string &result) {
    emit qrcodeFound(core, result);
}

void CoreModel::onFirstCallStarted(const std::shared_ptr<parlovox::Core> &core) {
    Q_UNUSED(core)
    emit firstCallStarted();
}

void CoreModel::onLastCallEnded(const std::shared_ptr<parlovox::Core> &core) {
    Q_UNUSED(core)
    emit lastCallEnded();
}

void CoreModel::onAudioDeviceChanged(const std::shared_ptr<parlovox::Core> &core,
                                     const std::shared_ptr<parlovox::AudioDevice> &device) {
    emit audioDeviceChanged(core, device);
}

void CoreModel::onAudioDevicesListUpdated(const std::shared_ptr<parlovox::Core> &core) {
    emit audioDevicesListUpdated(core);
}

void CoreModel::onEcCalibrationResult(const std::shared_ptr<parlovox::Core> &core, parlovox::EcCalibratorStatus status,
                                      int delayMs) {
    emit ecCalibrationResult(core, status, delayMs);
}

void CoreModel::onAccountRegistrationStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                                  const std::shared_ptr<parlovox::Account> &account,
                                                  parlovox::RegistrationState state, const std::string &message) {
    emit accountRegistrationStateChanged(core, account, state, message);
}

void CoreModel::onDefaultAccountChanged(const std::shared_ptr<parlovox::Core> &core,
                                        const std::shared_ptr<parlovox::Account> &account) {
    emit defaultAccountChanged(core, account);
}

void CoreModel::onAccountAdded(const std::shared_ptr<parlovox::Core> &core,
                               const std::shared_ptr<parlovox::Account> &account) {
    emit accountAdded(core, account);
}

void CoreModel::onAccountRemoved(const std::shared_ptr<parlovox::Core> &core,
                                 const std::shared_ptr<parlovox::Account> &account) {
    // Removing the default account leaves the engine without one, so the first remaining account
    // takes its place. This happens before accountRemoved is emitted, so receivers already find a
    // default. With no account left, none is set.
    if (!core->getDefaultAccount()) {
        const auto accounts = core->getAccountList();
        if (!accounts.empty())
            core->setDefaultAccount(accounts.front());
    }
    emit accountRemoved(core, account);
}
