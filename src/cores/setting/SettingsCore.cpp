#include "SettingsCore.hpp"

#include "Thread.hpp"

#include <QCoreApplication>
#include <QSettings>

namespace {
QSharedPointer<SettingsCore> gSettingsCore;
const auto FirstLaunchKey = QStringLiteral("firstLaunch");
const auto LastActiveTabIndexKey = QStringLiteral("lastActiveTabIndex");
} // namespace

QSharedPointer<SettingsCore> SettingsCore::create(QThread *guiThread) {
    auto model = SettingsModel::getInstance();
    Thread::mustBeInParlovoxThread(QStringLiteral("[SettingsCore]: create"));
    QSharedPointer<SettingsCore> core(new SettingsCore(), &QObject::deleteLater);
    core->mSettingsModel = model;
    if (model) {
#define QUILBEX7_SETTINGS_CORE_COPY(Type, name, Name) core->m##Name = model->get##Name();
        QUILBEX7_SETTINGS_CORE_FIELDS(QUILBEX7_SETTINGS_CORE_COPY)
#undef QUILBEX7_SETTINGS_CORE_COPY
        core->mDnd = model->dndEnabled();
        core->mShortcutCount = model->getShortcutCount() != 0 ? 1 : 0;
        core->mShortcuts = model->getShortcuts();
    }
    core->moveToThread(guiThread);
    return core;
}

void SettingsCore::start(const QSharedPointer<SettingsCore> &core) {
    Thread::mustBeInMainThread(QStringLiteral("[SettingsCore]: start"));
    // Released with the application, not among the static objects that outlive it.
    if (!gSettingsCore)
        qAddPostRoutine([]() { gSettingsCore.reset(); });
    gSettingsCore = core;
    if (core)
        core->setSelf(core);
}

SettingsCore *SettingsCore::getInstance() {
    return gSettingsCore.data();
}

void SettingsCore::setSelf(const QSharedPointer<SettingsCore> &me) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mSettingsModel)
        return;
    mSettingsModelConnection = SafeConnection<SettingsCore, SettingsModel>::create(me, mSettingsModel);
    auto connection = mSettingsModelConnection.get();
    SettingsCore *core = this;
#define QUILBEX7_SETTINGS_CORE_FOLLOW(Type, name, Name)                                                                \
    connection->forwardToCore(&SettingsModel::name##Changed, [core](const Type &value) {                               \
        if (core->m##Name == value)                                                                                    \
            return;                                                                                                    \
        core->m##Name = value;                                                                                         \
        emit core->name##Changed();                                                                                    \
    });
    QUILBEX7_SETTINGS_CORE_FIELDS(QUILBEX7_SETTINGS_CORE_FOLLOW)
#undef QUILBEX7_SETTINGS_CORE_FOLLOW
    connection->forwardToCore(&SettingsModel::dndChanged, [core](bool value) {
        if (core->mDnd == value)
            return;
        core->mDnd = value;
        emit core->dndChanged();
    });
}

// The model stores the mode and reports it back; the property follows that report.
void SettingsCore::lEnableDnd(bool enabled) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mSettingsModelConnection)
        mSettingsModelConnection->invokeToModel([model = mSettingsModel, enabled]() { model->enableDnd(enabled); });
}

bool SettingsCore::getFirstLaunch() const {
    return QSettings().value(FirstLaunchKey, true).toBool();
}

void SettingsCore::setFirstLaunch(bool first) {
    QSettings settings;
    if (settings.value(FirstLaunchKey, true).toBool() == first)
        return;
    settings.setValue(FirstLaunchKey, first);
    settings.sync();
    emit firstLaunchChanged(first);
}

int SettingsCore::getLastActiveTabIndex() const {
    return QSettings().value(LastActiveTabIndexKey, 1).toInt();
}

void SettingsCore::setLastActiveTabIndex(int index) {
    QSettings settings;
    if (settings.contains(LastActiveTabIndexKey) && settings.value(LastActiveTabIndexKey).toInt() == index)
        return;
    settings.setValue(LastActiveTabIndexKey, index);
    settings.sync();
    emit lastActiveTabIndexChanged();
}
