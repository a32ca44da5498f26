#pragma once

#include "AbstractObject.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <string>
#include <utility>

class CallGui;
class ChatGui;
class ChatMessageGui;
class DownloadablePayloadTypeCore;
class QImage;
class QQuickWindow;
class RecorderGui;
class VariantObject;

Q_MOC_INCLUDE("cores/call/CallGui.hpp")
Q_MOC_INCLUDE("cores/chat/ChatGui.hpp")
Q_MOC_INCLUDE("cores/chat/message/ChatMessageGui.hpp")
Q_MOC_INCLUDE("cores/recorder/RecorderGui.hpp")

// The helpers QML reaches through the singleton UtilsCpp, under the names QML and the rest of the program call
// them by: dates, names, texts, calls, address look-ups, windows, the style, files and system services. Each
// forwards to the helper of its domain (tools/date, tools/name, tools/text, tools/call, tools/address,
// tools/window, tools/style, tools/file, tools/system, …). None keeps state.
class Utils : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(Utils)

public:
    explicit Utils(QObject *parent = nullptr);

    // Dates, times and durations.
    Q_INVOKABLE static QString formatDate(const QDateTime &date, bool includeTime = true,
                                          bool includeDateIfToday = true, const QString &format = QString());
    Q_INVOKABLE static QString formatDateElapsedTime(const QDateTime &date);
    Q_INVOKABLE static QString formatTime(const QDateTime &date);
    Q_INVOKABLE static QString formatDuration(int durationMs);
    Q_INVOKABLE static QString formatElapsedTime(int seconds, bool dotsSeparator = true);
    Q_INVOKABLE static QString getEphemeralFormatedTime(int selectedTime);
    Q_INVOKABLE static QString toDateString(const QDateTime &date, const QString &format = QString());
    Q_INVOKABLE static QString toDateString(const QDate &date, const QString &format = QString());
    Q_INVOKABLE static QString toDateDayString(const QDateTime &date);
    Q_INVOKABLE static QString toDateHourString(const QDateTime &date);
    Q_INVOKABLE static QString toDateDayNameString(const QDateTime &date);
    Q_INVOKABLE static QString toDateMonthString(const QDateTime &date);
    Q_INVOKABLE static QString toDateMonthAndYearString(const QDateTime &date);
    Q_INVOKABLE static QString toDateTimeString(const QDateTime &date,
                                                const QString &format = QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    Q_INVOKABLE static QString toTimeString(const QDateTime &date, const QString &format = QStringLiteral("hh:mm:ss"));
    static QDateTime toOffsetDateTime(const QDateTime &date);

    Q_INVOKABLE static bool isCurrentDay(const QDate &date);
    Q_INVOKABLE static bool isCurrentDay(const QDateTime &date);
    Q_INVOKABLE static bool isCurrentMonth(const QDate &date);
    Q_INVOKABLE static bool isCurrentYear(const QDate &date);
    Q_INVOKABLE static bool datesAreEqual(const QDate &a, const QDate &b);
    Q_INVOKABLE static bool dateisInMonth(const QDate &a, int month, int year);
    Q_INVOKABLE static QDateTime createDateTime(const QDate &date, int hour, int min);
    Q_INVOKABLE static QDateTime getCurrentDateTime();
    Q_INVOKABLE static QDateTime getCurrentDateTimeUtc();
    Q_INVOKABLE static int getYear(const QDate &date);
    Q_INVOKABLE static int secsTo(const QString &start, const QString &end);
    Q_INVOKABLE static QDateTime addSecs(const QDateTime &date, int secs);
    Q_INVOKABLE static QDateTime addYears(const QDateTime &date, int years);
    Q_INVOKABLE static int timeOffset(const QTime &start, const QTime &end);
    Q_INVOKABLE static QDateTime endAfter(const QDateTime &start, const QDateTime &end);
    Q_INVOKABLE static int daysOffset(const QDateTime &start, const QDateTime &end);

    // Names, countries and security codes.
    Q_INVOKABLE static QString getInitials(const QString &username, int letterCount = 2);
    Q_INVOKABLE static QString getGivenNameFromFullName(const QString &fullName);
    Q_INVOKABLE static QString getFamilyNameFromFullName(const QString &fullName);
    Q_INVOKABLE static QStringList generateSecurityLettersArray(int arraySize, int correctIndex,
                                                                const QString &correctCode);
    static QString getCountryName(QLocale::Territory territory);
    static bool codepointIsEmoji(char32_t codepoint);

    // Texts to and from the engine, which speaks UTF-8.
    static QString toQString(const std::string &text);
    static std::string toStdString(const QString &text);

    // The product and system parts of the SIP user agent.
    static QString getApplicationProduct();
    static QString getOsDescription();

    // Message texts.
    Q_INVOKABLE static QString encodeEmojiToQmlRichFormat(const QString &body);
    Q_INVOKABLE static QString boldTextPart(const QString &text, const QString &regex);
    Q_INVOKABLE static bool isOnlyEmojis(const QString &text);
    Q_INVOKABLE static bool isEmptyMessage(const QString &message);
    Q_INVOKABLE static bool isInteger(const QString &text);
    Q_INVOKABLE static bool isValidURL(const QString &url);
    Q_INVOKABLE static bool stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp);

    // Calls. mediaEncryption: None 0 (the configured one), Srtp 1, Zrtp 2, Dtls 3. headers: name to text value.
    // localAddress: the account to call from; empty for the default account.
    // Plays the key tone of the text's first character for 200 ms; returns once the engine has started it.
    Q_INVOKABLE static void playDtmf(const QString &dtmf);
    Q_INVOKABLE static void createCall(const QString &sipAddress, const QVariantMap &options = {},
                                       int mediaEncryption = 0, const QString &prepareTransfertAddress = {},
                                       const QVariantMap &headers = {}, const QString &localAddress = {});
    // A group call with this subject on the default account's conference server, every address invited into it.
    Q_INVOKABLE static void createGroupCall(const QString &subject, const QStringList &participantAddresses);
    // The codec libraries the user can download, one new core each (SDK thread): the H.264 plug-in whose address,
    // SHA-256 digest and installed name the build configures; none when the build names no address.
    static QList<QSharedPointer<DownloadablePayloadTypeCore>> getDownloadableVideoPayloadTypes();
    // SDK thread, at start: fetches again, in the GUI thread, every installed codec that is out of date.
    static void checkDownloadedCodecsUpdates();
    // "<date-time>_<first>_<second>", the texts stripped of the characters a file name or the format cannot hold.
    static QString makeTimestampedFileName(const QString &first, const QString &second);
    static QString makeTimestampedFileName(const QString &first, const QString &second, const QDateTime &when);

    // Queued to the window's QML function showInformationPopup; no window: the main window. Any thread.
    Q_INVOKABLE static void showInformationPopup(const QString &title, const QString &description,
                                                 bool isSuccess = true, QQuickWindow *window = nullptr);

    // Address look-ups answered in the SDK thread: the returned object's value fills in later.
    Q_INVOKABLE static VariantObject *findAvatarByAddress(const QString &address);
    // Whether an avatar shows that picture address by itself (AvatarFiles::isShownPicture).
    Q_INVOKABLE static bool isShownPicture(const QString &uri);
    Q_INVOKABLE static VariantObject *findFriendByAddress(const QString &address);
    Q_INVOKABLE static VariantObject *getFriendAddressSecurityLevel(const QString &address);
    Q_INVOKABLE static VariantObject *getFriendSecurityLevel(const QString &address);
    Q_INVOKABLE static VariantObject *getDisplayName(const QString &address);
    Q_INVOKABLE static VariantObject *interpretUrl(const QString &uri);
    Q_INVOKABLE static VariantObject *isMe(const QString &address);
    Q_INVOKABLE static VariantObject *isLocal(const QString &address);
    Q_INVOKABLE static VariantObject *haveAccount();
    Q_INVOKABLE static QString getUsername(const QString &address);
    Q_INVOKABLE static QString getReadableAddress(const QString &address);
    Q_INVOKABLE static bool isUsername(const QString &txt);
    Q_INVOKABLE static QString getAddressToDisplay(const QVariantList &addressList, const QString &filter,
                                                   const QString &defaultAddress);
    // A new AccountGui of the local account of this address, undefined when it is none of them.
    Q_INVOKABLE static VariantObject *findLocalAccountByAddress(const QString &address);
    // A message text as rich text (links, escaping, mentions of the conversation's participants, the searched part
    // in bold), computed in the SDK thread. options: "noLink" true keeps addresses as plain text.
    Q_INVOKABLE static VariantObject *encodeTextToQmlRichFormat(const QString &text,
                                                                const QString &textPartToBold = QString(),
                                                                const QVariantMap &options = QVariantMap(),
                                                                ChatGui *chat = nullptr);
    static QVariantMap createFriendAddressVariant(const QString &label, const QString &address);
    static QVariantMap createFriendDeviceVariant(const QString &name, const QString &address,
                                                 ParlovoxEnums::SecurityLevel level);
    static QVariantMap createDialPlanVariant(const QString &flag, const QString &text);

    // Conversations and messages; GUI thread, the engine's part in the SDK thread. The returned objects' value is a
    // new ChatGui (a new ChatMessageGui for the voice message), invalid when there is none.
    Q_INVOKABLE static VariantObject *getChatForAddress(const QString &address);
    Q_INVOKABLE static VariantObject *getCurrentCallChat(CallGui *call);
    Q_INVOKABLE static VariantObject *createGroupChat(const QString &subject, const QStringList &participantAddresses);
    Q_INVOKABLE static VariantObject *createVoiceRecordingMessage(RecorderGui *recorderGui, ChatGui *chatGui);
    Q_INVOKABLE static void forwardMessageTo(ChatMessageGui *message, ChatGui *chatGui);
    Q_INVOKABLE static void sendReplyMessage(ChatMessageGui *message, ChatGui *chatGui, const QString &text,
                                             const QVariantList &files);
    Q_INVOKABLE static void sendVoiceRecordingMessage(RecorderGui *recorderGui, ChatGui *chatGui);

    // Windows, clipboard and cursor; GUI thread.
    Q_INVOKABLE static void smartShowWindow(QQuickWindow *window);
    Q_INVOKABLE static QQuickWindow *getMainWindow();
    Q_INVOKABLE static QQuickWindow *getLastActiveWindow();
    Q_INVOKABLE static void setLastActiveWindow(QQuickWindow *data);
    // The one calls window, created hidden on first use; a call given becomes its "call".
    Q_INVOKABLE static QQuickWindow *getOrCreateCallsWindow(QObject *callGui = nullptr);
    Q_INVOKABLE static void openCallsWindow(QObject *call);
    // Brings the main window to the front, also without a conversation, and has it open the conversation given,
    // its account first made the default one when it is another.
    Q_INVOKABLE static void openChat(ChatGui *chat);
    // The contact page of the address, or the contact creation page filled with it when no contact has it.
    Q_INVOKABLE static void openContactAtAddress(const QString &address);
    // Closes and destroys the calls window, only while no call exists.
    Q_INVOKABLE static void closeCallsWindow();
    // True when the clipboard holds a text afterwards.
    Q_INVOKABLE static bool copyToClipboard(const QString &text);
    Q_INVOKABLE static QString getClipboardText();
    // Pushes a cursor only when the one on top has another shape; restoreGlobalCursor pops one.
    Q_INVOKABLE static void setGlobalCursor(Qt::CursorShape cursor);
    Q_INVOKABLE static void restoreGlobalCursor();

    // What a click on a link of a text does. Only sip, sips, http, https and mailto act at once; a mention goes to
    // its handler; any other scheme, or a link without one, first asks the user.
    enum class LinkAction { Call = 0, Open = 1, Mention = 2, Confirm = 3 };
    Q_ENUM(LinkAction)
    Q_INVOKABLE static Utils::LinkAction getLinkAction(const QString &link);
    // Calls or opens the link when its scheme allows it, or when the user has confirmed it; a mention opens the page
    // of the contact it names. False when nothing was done: the link needs a confirmation first.
    Q_INVOKABLE static bool openLink(const QString &link, bool confirmed = false);
    // A click on a link of a text: calls and web links act at once; any other scheme is opened only once the user
    // has said yes to the window's confirmation popup (the main window's when none is given).
    Q_INVOKABLE static void activateLink(const QString &link, QQuickWindow *window = nullptr);

    // Colours and icons of the interface's style files, read from instances made on the application's QML engine,
    // so that they follow the theme. An unknown name gives an invalid colour or an empty URL.
    Q_INVOKABLE static QColor getDefaultStyleColor(const QString &name);
    static QUrl getAppIconUrl(const QString &name);
    Q_INVOKABLE static QColor getPresenceColor(ParlovoxEnums::Presence presence);
    Q_INVOKABLE static QUrl getPresenceIcon(ParlovoxEnums::Presence presence);
    Q_INVOKABLE static QString getPresenceStatus(ParlovoxEnums::Presence presence);
    Q_INVOKABLE static QUrl getRegistrationStateIcon(ParlovoxEnums::RegistrationState state);

    // Files and pictures. Each blocks its caller for the file access it does.
    // A copy of the picture in the avatars folder, named by the avatar image provider's URL.
    Q_INVOKABLE static QString createAvatar(const QUrl &fileUrl);
    // Written directly into the vCard folder, whatever the user name holds; the path, or empty on failure.
    Q_INVOKABLE static QString createVCardFile(const QString &username, const QString &vcardAsString);
    // SHA-256 as lower-case hexadecimal digits; empty when the file cannot be read.
    Q_INVOKABLE static QString getFileChecksum(const QString &filePath);
    Q_INVOKABLE static QString getFilename(const QUrl &url);
    // The file URL of a local path, every character of the path kept (spaces, '#', '%'); empty for an empty path.
    Q_INVOKABLE static QUrl getLocalFileUrl(const QString &path);
    Q_INVOKABLE static bool fileExists(const QString &path);
    Q_INVOKABLE static bool isImage(const QString &path);
    Q_INVOKABLE static bool isAnimatedImage(const QString &path);
    Q_INVOKABLE static bool isVideo(const QString &path);
    Q_INVOKABLE static bool isPdf(const QString &path);
    Q_INVOKABLE static bool isText(const QString &path);
    Q_INVOKABLE static bool canHaveThumbnail(const QString &path);
    // Turned upright after its own orientation tag.
    Q_INVOKABLE static QImage getImage(const QString &pUri);
    // The attachment cannot travel in a mail link and is left out.
    Q_INVOKABLE static void shareByEmail(const QString &subject, const QString &body = QString(),
                                         const QString &attachment = QString(), const QString &receiver = QString());
    // The path, or "<base> (n).<suffixes>" for the first n in 1..99 that names no file; found is false and the
    // result empty when all of them exist.
    static QString findFreeFilePath(const QString &path, bool *found = nullptr);

    // System services.
    // Runs the configured incoming-call command without a shell; "$1" and "$2" are replaced inside the arguments.
    static void runCommandLine(const QString &command, const QString &first, const QString &second);
    // A configuration address the user typed: fetched and applied without a second question.
    Q_INVOKABLE static void useFetchConfig(const QString &configUrl);
    // Uniform in [0, size); 0 for size 0.
    Q_INVOKABLE static int getRandomIndex(int size);
    Q_INVOKABLE static QVariantList append(const QVariantList &a, const QVariantList &b);
    // Ends the process through the crash handler, to test crash reports.
    Q_INVOKABLE static void forceCrash();
};
