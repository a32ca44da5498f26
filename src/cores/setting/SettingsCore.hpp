/*
 * Declares the GUI-side object through which QML reads and writes the application's settings,
 * along with the macro lists that generate most of its members. One entry in a list yields a
 * property, a getter, a notify signal, a stored value and either a setter or a request signal, so
 * these parts cannot drift apart. Values flow from the model into the members and on to bindings
 * through the notify signals. Edits travel back either as request signals or in a snapshot that a
 * save copies from the core. The object is built in one thread and then lives in another, which is
 * why it is handed around by shared pointer and split into construction and start.
 */
#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"

#include <QFont>
#include <QObject>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>

// Forward declarations are enough because both models appear here only behind smart pointers and
// as a template argument. Code that includes this header does not pull in the model headers
// through it.
class CoreModel;
class SettingsModel;

// Settings written to the model as soon as QML writes them; the core's value follows the model's confirmation.
// The first eighteen are also written again by a save and sent again by an undo.
#define QUILBEX7_SETTINGS_DIRECT_SAVED(X)                                                                              \
    X(bool, disableChatFeature, DisableChatFeature)                                                                    \
    X(bool, disableMeetingsFeature, DisableMeetingsFeature)                                                            \
    X(bool, disableBroadcastFeature, DisableBroadcastFeature)                                                          \
    X(bool, hideSettings, HideSettings)                                                                                \
    X(bool, hideAccountSettings, HideAccountSettings)                                                                  \
    X(bool, disableCallRecordings, DisableCallRecordings)                                                              \
    X(bool, assistantHideCreateAccount, AssistantHideCreateAccount)                                                    \
    X(bool, assistantDisableQrCode, AssistantDisableQrCode)                                                            \
    X(bool, assistantHideThirdPartyAccount, AssistantHideThirdPartyAccount)                                            \
    X(bool, hideSipAddresses, HideSipAddresses)                                                                        \
    X(bool, darkModeAllowed, DarkModeAllowed)                                                                          \
    X(int, maxAccount, MaxAccount)                                                                                     \
    X(bool, assistantGoDirectlyToThirdPartySipAccountLogin, AssistantGoDirectlyToThirdPartySipAccountLogin)            \
    X(QString, assistantThirdPartySipAccountDomain, AssistantThirdPartySipAccountDomain)                               \
    X(QString, assistantThirdPartySipAccountTransport, AssistantThirdPartySipAccountTransport)                         \
    X(bool, exitOnClose, ExitOnClose)                                                                                  \
    X(bool, syncLdapContacts, SyncLdapContacts)                                                                        \
    X(QString, configLocale, ConfigLocale)

// Entries here get the same property, getter, signals and member as those in the list above. The
// choice of list matters only to code that expands the saved list on its own, so moving an entry
// changes what a save and an undo send, not how QML sees it.
#define QUILBEX7_SETTINGS_DIRECT_ONLY(X)                                                                               \
    X(bool, callToneIndicationsEnabled, CallToneIndicationsEnabled)                                                    \
    X(bool, disableCommandLine, DisableCommandLine)                                                                    \
    X(QString, commandLine, CommandLine)                                                                               \
    X(QString, themeMainColor, ThemeMainColor)                                                                         \
    X(QString, themeAboutPictureUrl, ThemeAboutPictureUrl)                                                             \
    X(QString, windowTitle, WindowTitle)

// Joins the two lists with nothing between entries, so whatever is passed as X must be complete by
// itself, including any closing semicolon. The order of the lists is also the order in which the
// members are declared and therefore initialised.
#define QUILBEX7_SETTINGS_DIRECT(X) QUILBEX7_SETTINGS_DIRECT_SAVED(X) QUILBEX7_SETTINGS_DIRECT_ONLY(X)

// Settings held in the core until save, whose model signal of the same name brings a change back.
#define QUILBEX7_SETTINGS_SAVED_FOLLOWED(X)                                                                            \
    X(bool, vfsEnabled, VfsEnabled)                                                                                    \
    X(bool, videoEnabled, VideoEnabled)                                                                                \
    X(bool, echoCancellationEnabled, EchoCancellationEnabled)                                                          \
    X(bool, autoDownloadReceivedFiles, AutoDownloadReceivedFiles)                                                      \
    X(bool, displayNotificationContent, DisplayNotificationContent)                                                    \
    X(bool, automaticallyRecordCallsEnabled, AutomaticallyRecordCallsEnabled)                                          \
    X(QString, callForwardToAddress, CallForwardToAddress)                                                             \
    X(bool, ipv6Enabled, Ipv6Enabled)                                                                                  \
    X(bool, hideFps, HideFps)                                                                                          \
    X(bool, fullLogsEnabled, FullLogsEnabled)

// Crash reporting follows the logs switch, in the model's reports as in a save.
#define QUILBEX7_SETTINGS_SAVED(X)                                                                                     \
    QUILBEX7_SETTINGS_SAVED_FOLLOWED(X)                                                                                \
    X(bool, logsEnabled, LogsEnabled)                                                                                  \
    X(bool, crashReporterEnabled, CrashReporterEnabled)

// The WRITE name resolves to a signal, since direct settings have no ordinary setter. For X(int,
// maxAccount, MaxAccount), assigning maxAccount in QML emits setMaxAccount(data), and that
// emission leaves mMaxAccount alone. The getter returns the old number until the confirmed value
// is stored and maxAccountChanged is emitted.
#define QUILBEX7_SETTINGS_DIRECT_PROPERTY(Type, name, Name)                                                            \
    Q_PROPERTY(Type name READ get##Name WRITE set##Name NOTIFY name##Changed FINAL)
// The text matches the direct macro, but here the WRITE name resolves to an ordinary method that
// keeps the edit in the core. Two macros let either kind change its property form without touching
// the other.
#define QUILBEX7_SETTINGS_SAVED_PROPERTY(Type, name, Name)                                                             \
    Q_PROPERTY(Type name READ get##Name WRITE set##Name NOTIFY name##Changed FINAL)
// Returns by value, so a caller keeps its own copy whatever happens to the member later. For
// QString this is cheap, because Qt shares the text until one side modifies it.
#define QUILBEX7_SETTINGS_GETTER(Type, name, Name)                                                                     \
    Type get##Name() const {                                                                                           \
        return m##Name;                                                                                                \
    }
// Only for the saved lists. Expanding it over a direct list as well would declare a second
// overload of set##Name beside the request signal, and calls such as setMaxAccount(3) would become
// ambiguous.
#define QUILBEX7_SETTINGS_SETTER_DECLARATION(Type, name, Name) void set##Name(const Type &value);
// Must be expanded under "signals:", where moc supplies the body. The argument is taken by value,
// in keeping with a delivery that may be queued to another thread and then works on a copy.
#define QUILBEX7_SETTINGS_REQUEST_SIGNAL(Type, name, Name) void set##Name(Type data);
// Carries no value, so a receiver reads the getter again. The member therefore has to hold the new
// value before this is emitted, or bindings would pick up the old one.
#define QUILBEX7_SETTINGS_NOTIFY_SIGNAL(Type, name, Name) void name##Changed();
// The braces value-initialise the member: false for bool, 0 for int and a null string for QString.
// Without them a bool or an int would be indeterminate until the model's values arrive.
#define QUILBEX7_SETTINGS_MEMBER(Type, name, Name) Type m##Name{};

// The settings as the interface sees them, in the GUI thread (QML's SettingsCpp). The values belong to the
// settings model in the SDK thread: direct settings and direct requests go to it at once, the other edits wait in
// the core for save(), and every change the model reports comes back here.
class SettingsCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(SettingsCore)

    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_DIRECT_PROPERTY)
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_SAVED_PROPERTY)
    Q_PROPERTY(int shortcutCount READ getShortcutCount WRITE setShortcutCount NOTIFY shortcutCountChanged FINAL)
    Q_PROPERTY(QVariantList shortcuts READ getShortcuts WRITE setShortcuts NOTIFY shortcutsChanged FINAL)
    Q_PROPERTY(QFont emojiFont READ getEmojiFont CONSTANT FINAL)
    Q_PROPERTY(QFont textMessageFont READ getTextMessageFont CONSTANT FINAL)
    Q_PROPERTY(float micVolume READ getMicVolume WRITE setMicVolume NOTIFY micVolumeChanged FINAL)
    Q_PROPERTY(QVariantList mediaEncryptions READ getMediaEncryptions NOTIFY mediaEncryptionsChanged FINAL)
    Q_PROPERTY(
        QVariantMap mediaEncryption READ getMediaEncryption WRITE setMediaEncryption NOTIFY mediaEncryptionChanged FINAL)
    Q_PROPERTY(bool mediaEncryptionMandatory READ getMediaEncryptionMandatory WRITE setMediaEncryptionMandatory NOTIFY
                   mediaEncryptionMandatoryChanged FINAL)
    Q_PROPERTY(
        bool createEndToEndEncryptedMeetingsAndGroupCalls READ getCreateEndToEndEncryptedMeetingsAndGroupCalls WRITE
            setCreateEndToEndEncryptedMeetingsAndGroupCalls NOTIFY createEndToEndEncryptedMeetingsAndGroupCallsChanged FINAL)
    Q_PROPERTY(QString downloadFolder READ getDownloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged FINAL)
    Q_PROPERTY(QVariantList captureDevices READ getCaptureDevices NOTIFY captureDevicesChanged FINAL)
    Q_PROPERTY(QVariantList playbackDevices READ getPlaybackDevices NOTIFY playbackDevicesChanged FINAL)
    Q_PROPERTY(QVariantList ringerDevices READ getRingerDevices NOTIFY ringerDevicesChanged FINAL)
    Q_PROPERTY(QVariantMap captureDevice READ getCaptureDevice WRITE setCaptureDevice NOTIFY captureDeviceChanged FINAL)
    Q_PROPERTY(QVariantMap playbackDevice READ getPlaybackDevice WRITE setPlaybackDevice NOTIFY playbackDeviceChanged FINAL)
    Q_PROPERTY(QVariantMap ringerDevice READ getRingerDevice WRITE setRingerDevice NOTIFY ringerDeviceChanged FINAL)
    Q_PROPERTY(QString ringtonePath READ getRingtonePath WRITE setRingtone NOTIFY ringtoneChanged FINAL)
    Q_PROPERTY(QString ringtoneName READ getRingtoneName NOTIFY ringtoneChanged FINAL)
    Q_PROPERTY(QString ringtoneFolder READ getRingtoneFolder WRITE setRingtoneFolder NOTIFY ringtoneChanged FINAL)
    Q_PROPERTY(QVariantList conferenceLayouts READ getConferenceLayouts NOTIFY conferenceLayoutsChanged FINAL)
    Q_PROPERTY(
        QVariantMap conferenceLayout READ getConferenceLayout WRITE setConferenceLayout NOTIFY conferenceLayoutChanged FINAL)
    Q_PROPERTY(QStringList videoDevices READ getVideoDevices NOTIFY videoDevicesChanged FINAL)
    Q_PROPERTY(QString videoDevice READ getVideoDevice WRITE setVideoDevice NOTIFY videoDeviceChanged FINAL)
    Q_PROPERTY(int videoDeviceIndex READ getVideoDeviceIndex NOTIFY videoDeviceChanged FINAL)
    Q_PROPERTY(bool captureGraphRunning READ getCaptureGraphRunning NOTIFY captureGraphRunningChanged FINAL)
    Q_PROPERTY(float captureGain READ getCaptureGain WRITE setCaptureGain NOTIFY captureGainChanged FINAL)
    Q_PROPERTY(float playbackGain READ getPlaybackGain WRITE setPlaybackGain NOTIFY playbackGainChanged FINAL)
    Q_PROPERTY(
        int echoCancellationCalibration READ getEchoCancellationCalibration NOTIFY echoCancellationCalibrationChanged FINAL)
    Q_PROPERTY(bool autoStart READ getAutoStart WRITE setAutoStart NOTIFY autoStartChanged FINAL)
    // Changed only by a reload; announced so that the pages showing it follow.
    Q_PROPERTY(QString logsFolder READ getLogsFolder NOTIFY logsFolderChanged FINAL)
    Q_PROPERTY(QString logsEmail READ getLogsEmail CONSTANT FINAL)
    // Logs are uploaded only to a server the build or the configuration names.
    Q_PROPERTY(bool logsUploadAvailable READ isLogsUploadAvailable NOTIFY logsUploadAvailableChanged FINAL)
    Q_PROPERTY(bool dnd READ getDnd WRITE lEnableDnd NOTIFY dndChanged FINAL)
    Q_PROPERTY(bool isSaved READ getIsSaved WRITE setIsSaved NOTIFY isSavedChanged FINAL)
    Q_PROPERTY(
        bool showAccountDevices READ getShowAccountDevices WRITE setShowAccountDevices NOTIFY showAccountDevicesChanged FINAL)

public:
    // In the SDK thread, once the settings model exists and the engine has started; the core is handed to
    // guiThread, where start() makes it the instance QML and the rest of the program read.
    static QSharedPointer<SettingsCore> create(QThread *guiThread);
    // Takes the shared pointer rather than a raw one, so the instance can be kept alive by whoever
    // stores it. Runs after create(), in the GUI thread.
    static void start(const QSharedPointer<SettingsCore> &core);
    // Gives a raw pointer without ownership. The core is managed by QSharedPointer, so callers
    // must not delete it.
    static SettingsCore *getInstance();

    // A core that is to be shared and moved needs the default null parent: Qt refuses to move an
    // object with a parent to another thread, and a parent would delete an object that the shared
    // pointer deletes too.
    explicit SettingsCore(QObject *parent = nullptr);
    // A snapshot for save and undo: joined to nothing, follows nothing.
    SettingsCore(const SettingsCore &other);
    ~SettingsCore() override;
    // The QObject base, the timer and the atomic counter cannot be assigned, so a plain assignment
    // is not possible. reset() is the method that takes another core's state into an existing one.
    SettingsCore &operator=(const SettingsCore &) = delete;

    // Getters are generated for both kinds, setter declarations for the saved kind alone. The set
    // names of the direct settings are declared further down, among the signals.
    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_GETTER)
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_GETTER)
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_SETTER_DECLARATION)

    int getShortcutCount() const { return mShortcutCount; }
    void setShortcutCount(int count);
    QVariantList getShortcuts() const { return mShortcuts; }
    void setShortcuts(const QVariantList &shortcuts);
    QFont getEmojiFont() const { return mEmojiFont; }
    QFont getTextMessageFont() const { return mTextMessageFont; }
    float getMicVolume() const { return mMicVolume; }
    void setMicVolume(float volume);

    QVariantList getMediaEncryptions() const { return mMediaEncryptions; }
    // Callable from C++ only, since the property has no WRITE. QML reads the list of choices and
    // picks one through mediaEncryption. The lists of devices and conference layouts are split the
    // same way.
    void setMediaEncryptions(const QVariantList &encryptions);
    QVariantMap getMediaEncryption() const { return mMediaEncryption; }
    void setMediaEncryption(const QVariantMap &encryption);
    bool getMediaEncryptionMandatory() const { return mMediaEncryptionMandatory; }
    void setMediaEncryptionMandatory(bool mandatory);
    bool getCreateEndToEndEncryptedMeetingsAndGroupCalls() const {
        return mCreateEndToEndEncryptedMeetingsAndGroupCalls;
    }
    void setCreateEndToEndEncryptedMeetingsAndGroupCalls(bool endToEnd);
    // The chosen folder, or the application's download folder; cleaned and ending with a separator.
    QString getDownloadFolder() const;
    // The text read back can differ from the text written: after "/data/in" the getter yields
    // "/data/in/". Compare against the getter's result, not against the string that was passed in.
    void setDownloadFolder(const QString &folder);
    // A binding on autoStart is not re-evaluated by a call to setAutoStart(), even though the
    // property names a notify signal. Code that needs the value right after an edit has to call
    // this getter.
    bool getAutoStart() const { return mAutoStart; }
    // Stores without notifying: the autostart entry follows only a save.
    void setAutoStart(bool autoStart);

    QVariantList getCaptureDevices() const { return mCaptureDevices; }
    void setCaptureDevices(const QVariantList &devices);
    QVariantList getPlaybackDevices() const { return mPlaybackDevices; }
    void setPlaybackDevices(const QVariantList &devices);
    QVariantList getRingerDevices() const { return mRingerDevices; }
    void setRingerDevices(const QVariantList &devices);
    QVariantMap getCaptureDevice() const { return mCaptureDevice; }
    // Capture and playback choices each have an lSet request signal in this class, while the
    // ringer choice has none. The three setters are therefore not interchangeable in how a choice
    // can be passed on.
    void setCaptureDevice(const QVariantMap &device);
    QVariantMap getPlaybackDevice() const { return mPlaybackDevice; }
    void setPlaybackDevice(const QVariantMap &device);
    QVariantMap getRingerDevice() const { return mRingerDevice; }
    void setRingerDevice(const QVariantMap &device);
    QString getRingtonePath() const { return mRingtonePath; }
    QString getRingtoneName() const { return mRingtoneName; }
    QString getRingtoneFolder() const { return mRingtoneFolder; }
    // This is the WRITE of ringtonePath, despite the different name. Path, name and folder share
    // the single notify signal ringtoneChanged, so all three members have to be up to date before
    // it is emitted.
    void setRingtone(const QString &path);
    void setRingtoneFolder(const QString &folder);

    QVariantList getConferenceLayouts() const { return mConferenceLayouts; }
    void setConferenceLayouts(const QVariantList &layouts);
    QVariantMap getConferenceLayout() const { return mConferenceLayout; }
    void setConferenceLayout(const QVariantMap &layout);
    QStringList getVideoDevices() const { return mVideoDevices; }
    void setVideoDevices(const QStringList &devices);
    QString getVideoDevice() const { return mVideoDevice; }
    void setVideoDevice(const QString &device);
    // Looks the index up on each call instead of storing it, so a replaced list cannot leave a
    // stale number behind. With devices A, B, C and B chosen it gives 1; a device that is not in
    // the list, or an empty list, gives -1, which callers must expect. A name listed twice gives
    // its first position. The property is announced by videoDeviceChanged, while
    // videoDevicesChanged belongs to the list.
    int getVideoDeviceIndex() const { return static_cast<int>(mVideoDevices.indexOf(mVideoDevice)); }
    // The property has no WRITE and the class offers no public setter, so the state is changed
    // from inside the core and merely observed by QML.
    bool getCaptureGraphRunning() const { return mCaptureGraphRunning; }
    float getCaptureGain() const { return mCaptureGain; }
    void setCaptureGain(float gain);
    // Separate entry for a gain that the model reports; the property writes through
    // setCaptureGain(). Keeping the two apart lets an edit be told from an answer, so a reported
    // value need not be sent back as a new request. The playback gain follows the same scheme.
    void setCaptureGainFromModel(float gain);
    float getPlaybackGain() const { return mPlaybackGain; }
    void setPlaybackGain(float gain);
    void setPlaybackGainFromModel(float gain);
    // There is no setter: the number is a result of startEchoCancellerCalibration(), 0 at first,
    // and reaches QML through its notify signal.
    int getEchoCancellationCalibration() const { return mEchoCancellationCalibration; }

    QString getLogsFolder() const { return mLogsFolder; }
    void setLogsFolder(const QString &folder);
    QString getLogsEmail() const { return mLogsEmail; }
    bool isLogsUploadAvailable() const { return mLogsUploadAvailable; }
    bool getDnd() const { return mDnd; }
    // Stores the state from C++. QML does not come through here: the property's WRITE is the
    // signal lEnableDnd, so assigning dnd in QML emits a request, and the emission itself leaves
    // mDnd as it was.
    void setDnd(bool dnd);
    bool getIsSaved() const { return mIsSaved; }
    // Also the WRITE of the property, so QML can move the flag as well as C++. Setting it is
    // bookkeeping and differs from save(), which is what hands edits to the model.
    void setIsSaved(bool saved);
    bool getShowAccountDevices() const { return mShowAccountDevices; }
    void setShowAccountDevices(bool show);
    // Has a setter and a change signal but no property, so QML cannot bind to it. The same holds
    // for the default domain and the two update-check flags below, which have neither property nor
    // signal.
    int getCardDAVMinCharForResearch() const { return mCardDAVMinCharForResearch; }
    void setCardDAVMinCharForResearch(int min);
    QString getDefaultDomain() const { return mDefaultDomain; }

    bool isUpdateCheckSupported() const { return mUpdateCheckSupported; }
    bool autoCheckForUpdateOnStart() const { return mAutoCheckForUpdateOnStart; }
    // For tests and the flag's one reader; set in the SDK thread by a direct request.
    bool isDirectWritePending() const { return mDirectWritePending > 0; }

    // SDK thread: the save and undo steps on a snapshot, and the reload after an account was added.
    void writeIntoModel(const std::shared_ptr<SettingsModel> &model) const;
    // Opposite direction to writeIntoModel(): that one is const, so values can only leave the
    // core, while this one changes the core it is called on. Mixing them up would overwrite
    // pending edits with the model's values.
    void writeFromModel(const std::shared_ptr<SettingsModel> &model);
    // Copies towards this object and leaves other untouched. Together with the copy constructor it
    // closes the round trip: one makes the snapshot, the other brings its values back.
    void reset(const SettingsCore &other);
    void reloadFromModel();

    // First launch and the device check confirmation are invokable pairs rather than properties,
    // and the class has no member caching them. A QML binding that calls the getter is not
    // refreshed by itself; a listener has to react to firstLaunchChanged or
    // showVerifyDeviceConfirmationChanged.
    Q_INVOKABLE bool getFirstLaunch() const;
    Q_INVOKABLE void setFirstLaunch(bool first);
    Q_INVOKABLE bool getDisplayDeviceCheckConfirmation() const;
    Q_INVOKABLE void setDisplayDeviceCheckConfirmation(bool display);
    // An index still waiting in mUnwrittenTabIndex is newer than the one in the settings file, so
    // the file alone can name the previous tab for a moment after a click.
    Q_INVOKABLE int getLastActiveTabIndex() const;
    // The waiting slot holds a single index, so a later click replaces an earlier one. Going to
    // tab 2 and then tab 3 before the write leaves 3 as the only value to be written.
    Q_INVOKABLE void setLastActiveTabIndex(int index);
    // Returns nothing, because the outcome is not known when the call ends. It is read from
    // echoCancellationCalibration once echoCancellationCalibrationChanged arrives.
    Q_INVOKABLE void startEchoCancellerCalibration();
    Q_INVOKABLE void accessCallSettings();
    Q_INVOKABLE void closeCallSettings();
    Q_INVOKABLE void updateMicVolume();
    Q_INVOKABLE void cleanLogs();
    // Gives no result to the caller; the end of an upload is reported by logsUploadTerminated with
    // a status and a URL. Check logsUploadAvailable first, as there may be no server to send to.
    Q_INVOKABLE void sendLogs();
    // Works through a snapshot, so the SDK thread reads values that no further edit in the GUI
    // thread can change halfway. Listen to saved() to learn that edits were written.
    Q_INVOKABLE void save();
    // With discard, the pending edits are dropped and the settings count as saved once the model's values are back.
    Q_INVOKABLE void undo(bool discard = false);

signals:
    // The set names generated here are requests towards the model, the Changed names on the next
    // lines are the answers. Turning darkModeAllowed on emits setDarkModeAllowed(true) first, and
    // darkModeAllowedChanged follows when the core takes over the confirmed value.
    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_REQUEST_SIGNAL)
    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_NOTIFY_SIGNAL)
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_NOTIFY_SIGNAL)
    void downloadFolderChanged();
    void autoStartChanged();
    // Some notify signals carry the new value and others none. Qt accepts both forms, as long as a
    // single parameter has the property's type.
    void captureGraphRunningChanged(bool running);
    void playbackGainChanged(float gain);
    void captureGainChanged(float gain);
    void captureDevicesChanged(QVariantList devices);
    void playbackDevicesChanged(QVariantList devices);
    void ringerDevicesChanged(QVariantList devices);
    void conferenceLayoutsChanged(QVariantList layouts);
    void mediaEncryptionsChanged(QVariantList encryptions);
    void captureDeviceChanged(QVariantMap device);
    void ringtoneChanged();
    void conferenceLayoutChanged();
    void mediaEncryptionChanged();
    void mediaEncryptionMandatoryChanged(bool mandatory);
    void createEndToEndEncryptedMeetingsAndGroupCallsChanged(bool endtoend);
    void isSavedChanged(bool saved);
    // A save wrote edits; unlike isSavedChanged, which a discard or a reload from the model also moves.
    void saved();
    void playbackDeviceChanged(QVariantMap device);
    void ringerDeviceChanged(QVariantMap device);
    // Notifies two properties, videoDevice and videoDeviceIndex, because the index is computed
    // from the chosen device.
    void videoDeviceChanged();
    void videoDevicesChanged();
    void echoCancellationCalibrationChanged();
    void micVolumeChanged(float volume);
    void dndChanged();
    void showAccountDevicesChanged(bool show);
    void shortcutCountChanged();
    void shortcutsChanged();

    // The signals starting with lSet and lEnable ask for a change and do not report one. Listeners
    // interested in the current state belong on the matching Changed signals instead.
    void lSetPlaybackGain(float gain);
    void lSetCaptureGain(float gain);
    void lSetCaptureDevice(QVariantMap device);
    void lSetConferenceLayout(QVariantMap layout);
    void lSetPlaybackDevice(QVariantMap device);
    void lSetVideoDevice(QString id);
    void lEnableDnd(bool value);

    // Apart from logsUploadAvailableChanged and logsFolderChanged, the signals from here down
    // belong to no property. QML has to connect to them explicitly, since no binding reacts to
    // them.
    void cardDAVMinCharForResearchChanged(int min);
    void cardDAVAddressBookSynchronized();
    void logsUploadTerminated(bool status, QString url);
    void logsUploadAvailableChanged();
    void logsFolderChanged(QString folder);
    void firstLaunchChanged(bool firstLaunch);
    void showVerifyDeviceConfirmationChanged(bool showVerifyDeviceConfirmation);
    void lastActiveTabIndexChanged();
    void ldapConfigChanged();

private:
    // A separate step because the shared pointer that owns the core does not exist yet while the
    // constructor runs. Connections that need the owner can be made only from here on.
    void setSelf(const QSharedPointer<SettingsCore> &me);
    void followModel();
    void followCoreModel(const QSharedPointer<SettingsCore> &me, const std::shared_ptr<CoreModel> &coreModel);
    void sendRequests();
    // The six setters that a direct request's confirmation reaches: while such a request is on its way, a change
    // is the engine's answer, not an edit waiting for save.
    void changedByFlagAwareSetter();
    // The state arrives as a plain int, which keeps SDK types out of this header.
    void onLogCollectionUploadStateChanged(int state, const QString &info);
    void deriveRingtone();
    // Serves both occasions for the write, the timer and the program's end. An empty
    // mUnwrittenTabIndex means that nothing is waiting.
    void writeLastActiveTabIndex();

    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_MEMBER)
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_MEMBER)
    // The tab shown last, written a moment after the click and at the program's end: a click on a tab does not
    // wait for the settings file.
    std::optional<int> mUnwrittenTabIndex;
    // The parent matters although this is a member: moving an object to another thread moves its
    // children too, and a parentless timer would stay behind in the thread that built the core.
    // The member is destroyed before the QObject base and removes itself from the parent's
    // children, so it is not deleted twice.
    QTimer mTabIndexWrite{this};
    // Members from here down are written by hand, so the copy constructor has to name each one a
    // snapshot needs. One left out there takes its initialiser instead: mMicVolume would be 0.0 in
    // the snapshot, whatever the core held.
    int mShortcutCount = 0;
    QVariantList mShortcuts;
    // Both fonts back CONSTANT properties, which QML does not read again on a change. They have to
    // be final before the first binding reads them, and so does mLogsEmail.
    QFont mEmojiFont;
    QFont mTextMessageFont;
    float mMicVolume = 0.0f;
    QVariantList mMediaEncryptions;
    QVariantMap mMediaEncryption;
    bool mMediaEncryptionMandatory = false;
    bool mCreateEndToEndEncryptedMeetingsAndGroupCalls = false;
    QString mDownloadFolder;
    bool mAutoStart = false;
    QVariantList mCaptureDevices;
    QVariantList mPlaybackDevices;
    QVariantList mRingerDevices;
    QVariantMap mCaptureDevice;
    QVariantMap mPlaybackDevice;
    QVariantMap mRingerDevice;
    QString mRingtonePath;
    QString mRingtoneName;
    QString mRingtoneFolder;
    QVariantList mConferenceLayouts;
    QVariantMap mConferenceLayout;
    QStringList mVideoDevices;
    // Held as the device's text rather than as a position, so the choice survives a list that
    // comes back in another order.
    QString mVideoDevice;
    bool mCaptureGraphRunning = false;
    float mCaptureGain = 0.0f;
    float mPlaybackGain = 0.0f;
    int mEchoCancellationCalibration = 0;
    QString mLogsFolder;
    QString mLogsEmail;
    bool mLogsUploadAvailable = false;
    bool mDnd = false;
    // A new core starts as saved because nobody has edited it yet. Changes that answer a direct
    // request must not clear the flag, and the counter below tells them apart. It is a count and
    // not a bool because requests can overlap: two raise it to 2, and after the first settles it
    // is 1, still pending.
    bool mIsSaved = true;
    // Direct requests sent and not yet settled: raised in the SDK thread, lowered in the GUI thread.
    std::atomic_int mDirectWritePending{0};
    // Joins this core to the settings model across the two threads. It stays empty in a snapshot,
    // so code that may run on one must not count on it.
    QSharedPointer<SafeConnection<SettingsCore, SettingsModel>> mSettingsModelConnection;
    QString mDefaultDomain;
    bool mShowAccountDevices = false;
    int mCardDAVMinCharForResearch = 0;
    bool mUpdateCheckSupported = false;
    bool mAutoCheckForUpdateOnStart = false;
};
