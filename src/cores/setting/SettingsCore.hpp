#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/setting/SettingsModel.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>

// The settings that the windows and the main layout follow, with the model's getter, its change signal and the
// name QML reads them by.
#define QUILBEX7_SETTINGS_CORE_FIELDS(X)                                                                               \
    X(bool, disableChatFeature, DisableChatFeature)                                                                    \
    X(bool, disableMeetingsFeature, DisableMeetingsFeature)                                                            \
    X(bool, hideSettings, HideSettings)                                                                                \
    X(bool, hideAccountSettings, HideAccountSettings)                                                                  \
    X(bool, hideFps, HideFps)                                                                                          \
    X(bool, hideSipAddresses, HideSipAddresses)                                                                        \
    X(int, maxAccount, MaxAccount)                                                                                     \
    X(bool, assistantGoDirectlyToThirdPartySipAccountLogin, AssistantGoDirectlyToThirdPartySipAccountLogin)            \
    X(bool, assistantHideThirdPartyAccount, AssistantHideThirdPartyAccount)                                            \
    X(bool, assistantHideCreateAccount, AssistantHideCreateAccount)                                                    \
    X(QString, assistantThirdPartySipAccountDomain, AssistantThirdPartySipAccountDomain)                               \
    X(QString, assistantThirdPartySipAccountTransport, AssistantThirdPartySipAccountTransport)                         \
    X(QString, themeMainColor, ThemeMainColor)                                                                         \
    X(QString, themeAboutPictureUrl, ThemeAboutPictureUrl)

#define QUILBEX7_SETTINGS_CORE_PROPERTY(Type, name, Name) Q_PROPERTY(Type name READ get##Name NOTIFY name##Changed)
#define QUILBEX7_SETTINGS_CORE_GETTER(Type, name, Name)                                                                \
    Type get##Name() const {                                                                                           \
        return m##Name;                                                                                                \
    }
#define QUILBEX7_SETTINGS_CORE_SIGNAL(Type, name, Name) void name##Changed();
#define QUILBEX7_SETTINGS_CORE_MEMBER(Type, name, Name) Type m##Name{};

// The settings as the interface reads them, in the GUI thread: a copy of the settings model's values taken in the
// SDK thread, then kept up to date from the model's change signals. Writes go back to the model. The first-launch
// flag and the last open tab belong to this installation's platform settings, not to the engine's configuration.
class SettingsCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(SettingsCore)
    QUILBEX7_SETTINGS_CORE_FIELDS(QUILBEX7_SETTINGS_CORE_PROPERTY)
    Q_PROPERTY(bool dnd READ getDnd WRITE lEnableDnd NOTIFY dndChanged)
    Q_PROPERTY(int shortcutCount READ getShortcutCount CONSTANT)
    Q_PROPERTY(QVariantList shortcuts READ getShortcuts CONSTANT)

public:
    // In the SDK thread, once the settings model exists; the core is handed to the GUI thread, where start()
    // makes it the one instance QML reads.
    static QSharedPointer<SettingsCore> create(QThread *guiThread);
    static void start(const QSharedPointer<SettingsCore> &core);
    static SettingsCore *getInstance();

    QUILBEX7_SETTINGS_CORE_FIELDS(QUILBEX7_SETTINGS_CORE_GETTER)
    bool getDnd() const { return mDnd; }
    void lEnableDnd(bool enabled);
    int getShortcutCount() const { return mShortcutCount; }
    QVariantList getShortcuts() const { return mShortcuts; }

    Q_INVOKABLE bool getFirstLaunch() const;
    Q_INVOKABLE void setFirstLaunch(bool first);
    Q_INVOKABLE int getLastActiveTabIndex() const;
    Q_INVOKABLE void setLastActiveTabIndex(int index);

signals:
    QUILBEX7_SETTINGS_CORE_FIELDS(QUILBEX7_SETTINGS_CORE_SIGNAL)
    void dndChanged();
    void firstLaunchChanged(bool firstLaunch);
    void lastActiveTabIndexChanged();

    // A contact directory changed: the contact searches run again.
    void ldapConfigChanged();
    void cardDAVAddressBookSynchronized();

private:
    SettingsCore() = default;
    void setSelf(const QSharedPointer<SettingsCore> &me);

    QUILBEX7_SETTINGS_CORE_FIELDS(QUILBEX7_SETTINGS_CORE_MEMBER)
    bool mDnd = false;
    int mShortcutCount = 0;
    QVariantList mShortcuts;
    std::shared_ptr<SettingsModel> mSettingsModel;
    QSharedPointer<SafeConnection<SettingsCore, SettingsModel>> mSettingsModelConnection;
};
