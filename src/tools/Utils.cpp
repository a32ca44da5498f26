/*
 * Offers one flat set of static calls and hands nearly all of them straight to a domain helper.
 * Results come back in two ways: texts, dates, files and windows are answered by the return value,
 * while most address and conversation requests return a VariantObject whose value arrives later.
 * No variable is kept here, so whatever lasts between calls, such as the last active window, lives
 * behind the helpers. A few bodies answer by themselves with plain Qt calls: the clock, date sums
 * and the file URL. Where a body has no thread check, keeping to the right thread is up to its
 * caller.
 */
#include "Utils.hpp"

#include "DateTexts.hpp"
#include "Files.hpp"
#include "Thread.hpp"
#include "address/AddressLookups.hpp"
#include "address/AddressTexts.hpp"
#include "call/CallRequests.hpp"
#include "chat/ConversationRequests.hpp"
#include "codec/CodecDownloads.hpp"
#include "contact/ContactVariants.hpp"
#include "cores/account/LocalAccountLookup.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "date/DateArithmetic.hpp"
#include "date/DateFormats.hpp"
#include "file/UserFiles.hpp"
#include "models/account/AvatarFiles.hpp"
#include "models/core/UserAgent.hpp"
#include "models/file/FileKinds.hpp"
#include "models/text/TextBridge.hpp"
#include "name/CountryNames.hpp"
#include "name/PersonNames.hpp"
#include "name/SecurityLetters.hpp"
#include "style/PresenceLook.hpp"
#include "style/StyleReader.hpp"
#include "system/SystemServices.hpp"
#include "text/Emoji.hpp"
#include "text/MessageText.hpp"
#include "text/RichTextLookup.hpp"
#include "window/InformationPopup.hpp"
#include "window/Links.hpp"
#include "window/Windows.hpp"

// Each body is its domain helper's; the facade keeps the names QML and the rest of the program call, and checks
// the thread of the functions that must run in the GUI thread.
namespace {
// The name comes in as a parameter because Q_FUNC_INFO expands to the function it is written in:
// used in here, it would name checkThread in every message instead of the function that was called
// from the wrong thread.
void checkThread(const char *function) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(function)));
}
} // namespace

Utils::Utils(QObject *parent) : QObject(parent) {}

// Dates, times and durations.

QString Utils::formatDate(const QDateTime &date, bool includeTime, bool includeDateIfToday, const QString &format) {
    // The DateTexts object is asked for at each call and not kept, so the facade never holds on to
    // one that has been replaced.
    return DateTexts::current().formatDate(date, includeTime, includeDateIfToday, format);
}

QString Utils::formatDateElapsedTime(const QDateTime &date) {
    return DateTexts::current().formatDateElapsedTime(date);
}

QString Utils::formatTime(const QDateTime &date) {
    return DateFormats::formatTime(date);
}

// Takes milliseconds, whereas formatElapsedTime takes seconds: a minute and a half is 90000 here
// and 90 there. An int of milliseconds ends just under 25 days.
QString Utils::formatDuration(int durationMs) {
    return DateTexts::current().formatDuration(durationMs);
}

QString Utils::formatElapsedTime(int seconds, bool dotsSeparator) {
    return DateFormats::formatElapsedTime(seconds, dotsSeparator);
}

QString Utils::getEphemeralFormatedTime(int selectedTime) {
    return DateFormats::ephemeralTime(selectedTime);
}

QString Utils::toDateString(const QDateTime &date, const QString &format) {
    return DateFormats::toDateString(date, format);
}

QString Utils::toDateString(const QDate &date, const QString &format) {
    return DateFormats::toDateString(date, format);
}

QString Utils::toDateDayString(const QDateTime &date) {
    // In Qt's date formats a single d is the day of the month without a leading zero, so the fifth
    // gives 5 and not 05.
    return DateFormats::localized(date, QStringLiteral("d"));
}

QString Utils::toDateHourString(const QDateTime &date) {
    // Without an AM/PM mark in the format, hh counts from 00 to 23: five past nine in the evening
    // is 21:05.
    return DateFormats::localized(date, QStringLiteral("hh:mm"));
}

QString Utils::toDateDayNameString(const QDateTime &date) {
    // The number of letters chooses the form: d and dd are day numbers, ddd the short day name,
    // dddd the long one.
    return DateFormats::localized(date, QStringLiteral("ddd"));
}

QString Utils::toDateMonthString(const QDateTime &date) {
    // Capital M is the month and small m the minute. Four of them ask for the full name, where MM
    // would give a number.
    return DateFormats::localized(date, QStringLiteral("MMMM"));
}

QString Utils::toDateMonthAndYearString(const QDateTime &date) {
    return DateFormats::localized(date, QStringLiteral("MMMM yyyy"));
}

QString Utils::toDateTimeString(const QDateTime &date, const QString &format) {
    return DateTexts::current().toDateTimeString(date, format);
}

QString Utils::toTimeString(const QDateTime &date, const QString &format) {
    // A static function of DateTexts, unlike toDateTimeString above, which goes through the
    // current object.
    return DateTexts::toTimeString(date, format);
}

QDateTime Utils::toOffsetDateTime(const QDateTime &date) {
    return DateTexts::toOffsetDateTime(date);
}

bool Utils::isCurrentDay(const QDate &date) {
    return DateTexts::current().isCurrentDay(date);
}

bool Utils::isCurrentDay(const QDateTime &date) {
    // Passes the whole date-time on, so that DateTexts still has its time zone when it decides
    // which day it falls on. Reducing it to a QDate here would lose that.
    return DateTexts::current().isCurrentDay(date);
}

bool Utils::isCurrentMonth(const QDate &date) {
    return DateTexts::current().isCurrentMonth(date);
}

bool Utils::isCurrentYear(const QDate &date) {
    return DateTexts::current().isCurrentYear(date);
}

bool Utils::datesAreEqual(const QDate &a, const QDate &b) {
    return DateArithmetic::datesAreEqual(a, b);
}

bool Utils::dateisInMonth(const QDate &a, int month, int year) {
    return DateArithmetic::isInMonth(a, month, year);
}

QDateTime Utils::createDateTime(const QDate &date, int hour, int min) {
    return DateArithmetic::createDateTime(date, hour, min);
}

QDateTime Utils::getCurrentDateTime() {
    // Local time. It is the same instant as getCurrentDateTimeUtc gives, so the two compare as
    // equal when taken together, but their hours and even their day can differ when shown.
    return QDateTime::currentDateTime();
}

QDateTime Utils::getCurrentDateTimeUtc() {
    return QDateTime::currentDateTimeUtc();
}

int Utils::getYear(const QDate &date) {
    // An invalid date gives 0, which cannot be mistaken for a real year since QDate has no year 0.
    return date.year();
}

int Utils::secsTo(const QString &start, const QString &end) {
    return DateArithmetic::secsTo(start, end);
}

QDateTime Utils::addSecs(const QDateTime &date, int secs) {
    // A negative count goes back in time, and the day follows: 23:59:30 plus 45 is 00:00:15 on the
    // next day. An invalid date-time stays invalid. The int limits one step to about 68 years.
    return date.addSecs(secs);
}

QDateTime Utils::addYears(const QDateTime &date, int years) {
    // When the day does not exist in the target year, Qt takes the last one of that month: 29
    // February plus one year is 28 February, and taking the year off again does not lead back to
    // the 29th.
    return date.addYears(years);
}

int Utils::timeOffset(const QTime &start, const QTime &end) {
    return DateArithmetic::timeOffset(start, end);
}

QDateTime Utils::endAfter(const QDateTime &start, const QDateTime &end) {
    return DateArithmetic::endAfter(start, end);
}

int Utils::daysOffset(const QDateTime &start, const QDateTime &end) {
    return DateArithmetic::daysOffset(start, end);
}

// Names, countries and security codes.

QString Utils::getInitials(const QString &username, int letterCount) {
    return PersonNames::initials(username, letterCount);
}

QString Utils::getGivenNameFromFullName(const QString &fullName) {
    return PersonNames::givenName(fullName);
}

QString Utils::getFamilyNameFromFullName(const QString &fullName) {
    return PersonNames::familyName(fullName);
}

QStringList Utils::generateSecurityLettersArray(int arraySize, int correctIndex, const QString &correctCode) {
    return SecurityLetters::generate(arraySize, correctIndex, correctCode);
}

QString Utils::getCountryName(QLocale::Territory territory) {
    return CountryNames::name(territory);
}

bool Utils::codepointIsEmoji(char32_t codepoint) {
    return Emoji::isEmoji(codepoint);
}

// Texts.

QString Utils::toQString(const std::string &text) {
    return TextBridge::toQString(text);
}

std::string Utils::toStdString(const QString &text) {
    return TextBridge::toStdString(text);
}

QString Utils::getApplicationProduct() {
    return UserAgent::applicationProduct();
}

QString Utils::getOsDescription() {
    return UserAgent::osDescription();
}

QString Utils::encodeEmojiToQmlRichFormat(const QString &body) {
    // Hands the body back unchanged: no emoji is wrapped and no character is escaped, so the
    // result is exactly as plain or as rich as the text given.
    return body;
}

QString Utils::boldTextPart(const QString &text, const QString &regex) {
    return MessageText::boldTextPart(text, regex);
}

bool Utils::isOnlyEmojis(const QString &text) {
    return Emoji::isOnlyEmojis(text);
}

bool Utils::isEmptyMessage(const QString &message) {
    return MessageText::isEmptyMessage(message);
}

bool Utils::isInteger(const QString &text) {
    return MessageText::isInteger(text);
}

bool Utils::isValidURL(const QString &url) {
    return MessageText::isValidUrl(url);
}

// QML can pass a JavaScript regular expression, which the engine converts to a QRegularExpression.
bool Utils::stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp) {
    return MessageText::matchesFormat(toMatch, regExp);
}

// Calls.

void Utils::playDtmf(const QString &dtmf) {
    CallRequests::playDtmf(dtmf);
}

void Utils::createCall(const QString &sipAddress, const QVariantMap &options, int mediaEncryption,
                       const QString &prepareTransfertAddress, const QVariantMap &headers,
                       const QString &localAddress) {
    // Three of these arguments are addresses of the same type, so exchanging sipAddress,
    // prepareTransfertAddress and localAddress still compiles. Keep the order in step with
    // CallRequests::createCall.
    CallRequests::createCall(sipAddress, options, mediaEncryption, prepareTransfertAddress, headers, localAddress);
}

void Utils::createGroupCall(const QString &subject, const QStringList &participantAddresses) {
    CallRequests::createGroupCall(subject, participantAddresses);
}

QList<QSharedPointer<DownloadablePayloadTypeCore>> Utils::getDownloadableVideoPayloadTypes() {
    // There is no checkThread here or in checkDownloadedCodecsUpdates because both belong to the
    // SDK thread, and checkThread asks for the main one.
    return CodecDownloads::videoPayloadTypes();
}

void Utils::checkDownloadedCodecsUpdates() {
    CodecDownloads::checkUpdates();
}

QString Utils::makeTimestampedFileName(const QString &first, const QString &second) {
    // Reads the local clock at the call. A caller that wants several names to carry one time, or a
    // name it can predict, passes the moment to the overload below.
    return Files::timestampedFileName(first, second, QDateTime::currentDateTime());
}

QString Utils::makeTimestampedFileName(const QString &first, const QString &second, const QDateTime &when) {
    return Files::timestampedFileName(first, second, when);
}

void Utils::showInformationPopup(const QString &title, const QString &description, bool isSuccess,
                                 QQuickWindow *window) {
    // Left without checkThread on purpose of its contract: the popup may be asked for from any
    // thread, and a check would shut out the SDK thread.
    InformationPopup::show(title, description, isSuccess, window);
}

// Address look-ups.

VariantObject *Utils::findAvatarByAddress(const QString &address) {
    // Checked before the look-up starts, so that the returned object is made in the GUI thread,
    // where QML reads it. The other look-ups that return a VariantObject follow the same order.
    checkThread(Q_FUNC_INFO);
    return AddressLookups::findAvatarByAddress(address);
}

// Answers at once with a plain bool, unlike the look-ups around it.
bool Utils::isShownPicture(const QString &uri) {
    return AvatarFiles::isShownPicture(uri);
}

VariantObject *Utils::findFriendByAddress(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::findFriendByAddress(address);
}

VariantObject *Utils::getFriendAddressSecurityLevel(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::getFriendAddressSecurityLevel(address);
}

VariantObject *Utils::getFriendSecurityLevel(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::getFriendSecurityLevel(address);
}

VariantObject *Utils::getDisplayName(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::displayName(address);
}

VariantObject *Utils::interpretUrl(const QString &uri) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::interpretUrl(uri);
}

// The question is a yes or no one, but the answer is an object: QML has to read its value, since
// in JavaScript an object counts as true whatever it holds. The same goes for isLocal and
// haveAccount.
VariantObject *Utils::isMe(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::isMe(address);
}

VariantObject *Utils::isLocal(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::isLocal(address);
}

VariantObject *Utils::haveAccount() {
    checkThread(Q_FUNC_INFO);
    return AddressLookups::haveAccount();
}

// This and the next three functions work on the text they are given and return their result
// directly, with no object to wait for.
QString Utils::getUsername(const QString &address) {
    return AddressTexts::username(address);
}

QString Utils::getReadableAddress(const QString &address) {
    return AddressTexts::readable(address);
}

bool Utils::isUsername(const QString &txt) {
    return AddressTexts::isUsername(txt);
}

QString Utils::getAddressToDisplay(const QVariantList &addressList, const QString &filter,
                                   const QString &defaultAddress) {
    return AddressTexts::addressToDisplay(addressList, filter, defaultAddress);
}

VariantObject *Utils::findLocalAccountByAddress(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return LocalAccountLookup::find(address);
}

VariantObject *Utils::encodeTextToQmlRichFormat(const QString &text, const QString &textPartToBold,
                                                const QVariantMap &options, ChatGui *chat) {
    checkThread(Q_FUNC_INFO);
    // The conversation is optional, and a ChatGui may also come without a core, so both steps are
    // guarded. In either case the look-up receives a null model and encodes the text without a
    // conversation. Calling getModel() without the second guard would dereference null.
    ChatCore *core = chat ? chat->getCore() : nullptr;
    return RichTextLookup::encode(text, textPartToBold, options, core ? core->getModel() : nullptr);
}

// This and the next two builders are not invokable: C++ calls them to make the maps, and QML only
// sees the result.
QVariantMap Utils::createFriendAddressVariant(const QString &label, const QString &address) {
    return ContactVariants::friendAddress(label, address);
}

QVariantMap Utils::createFriendDeviceVariant(const QString &name, const QString &address,
                                             ParlovoxEnums::SecurityLevel level) {
    return ContactVariants::friendDevice(name, address, level);
}

QVariantMap Utils::createDialPlanVariant(const QString &flag, const QString &text) {
    return ContactVariants::dialPlan(flag, text);
}

// Conversations and messages.

VariantObject *Utils::getChatForAddress(const QString &address) {
    checkThread(Q_FUNC_INFO);
    return ConversationRequests::getChatForAddress(address);
}

VariantObject *Utils::getCurrentCallChat(CallGui *call) {
    checkThread(Q_FUNC_INFO);
    return ConversationRequests::getCurrentCallChat(call);
}

VariantObject *Utils::createGroupChat(const QString &subject, const QStringList &participantAddresses) {
    checkThread(Q_FUNC_INFO);
    return ConversationRequests::createGroupChat(subject, participantAddresses);
}

// Gives the message back through the returned object, whereas sendVoiceRecordingMessage takes the
// same two arguments and returns nothing.
VariantObject *Utils::createVoiceRecordingMessage(RecorderGui *recorderGui, ChatGui *chatGui) {
    checkThread(Q_FUNC_INFO);
    return ConversationRequests::createVoiceRecordingMessage(recorderGui, chatGui);
}

// Returns nothing, so the caller learns no outcome from the call itself; sendReplyMessage and
// sendVoiceRecordingMessage are alike in this.
void Utils::forwardMessageTo(ChatMessageGui *message, ChatGui *chatGui) {
    checkThread(Q_FUNC_INFO);
    ConversationRequests::forwardMessageTo(message, chatGui);
}

void Utils::sendReplyMessage(ChatMessageGui *message, ChatGui *chatGui, const QString &text,
                             const QVariantList &files) {
    checkThread(Q_FUNC_INFO);
    ConversationRequests::sendReplyMessage(message, chatGui, text, files);
}

void Utils::sendVoiceRecordingMessage(RecorderGui *recorderGui, ChatGui *chatGui) {
    checkThread(Q_FUNC_INFO);
    ConversationRequests::sendVoiceRecordingMessage(recorderGui, chatGui);
}

// Windows, clipboard and cursor.

void Utils::smartShowWindow(QQuickWindow *window) {
    checkThread(Q_FUNC_INFO);
    Windows::smartShow(window);
}

QQuickWindow *Utils::getMainWindow() {
    return Windows::mainWindow();
}

QQuickWindow *Utils::getLastActiveWindow() {
    return Windows::lastActiveWindow();
}

void Utils::setLastActiveWindow(QQuickWindow *data) {
    Windows::setLastActiveWindow(data);
}

// Takes a QObject rather than a CallGui, and null is the header's default: the window can be
// fetched without giving it a call.
QQuickWindow *Utils::getOrCreateCallsWindow(QObject *callGui) {
    checkThread(Q_FUNC_INFO);
    return Windows::getOrCreateCallsWindow(callGui);
}

void Utils::closeCallsWindow() {
    checkThread(Q_FUNC_INFO);
    Windows::closeCallsWindow();
}

void Utils::openCallsWindow(QObject *call) {
    checkThread(Q_FUNC_INFO);
    Windows::openCallsWindow(call);
}

// Handled with the conversations and not by Windows, because the account and the conversation are
// involved as well as the window.
void Utils::openChat(ChatGui *chat) {
    checkThread(Q_FUNC_INFO);
    ConversationRequests::openChat(chat);
}

void Utils::openContactAtAddress(const QString &address) {
    checkThread(Q_FUNC_INFO);
    ConversationRequests::openContactAtAddress(address);
}

bool Utils::copyToClipboard(const QString &text) {
    // Qt's clipboard may be used from the GUI thread only, hence the check here and in
    // getClipboardText.
    checkThread(Q_FUNC_INFO);
    return Windows::copyToClipboard(text);
}

QString Utils::getClipboardText() {
    checkThread(Q_FUNC_INFO);
    return Windows::clipboardText();
}

void Utils::setGlobalCursor(Qt::CursorShape cursor) {
    // Calls and restores do not pair one to one, because a shape already on top is not pushed
    // again. Two calls in a row with Qt::WaitCursor add one cursor, so two restores would also pop
    // the one that lay beneath it.
    checkThread(Q_FUNC_INFO);
    Windows::setGlobalCursor(cursor);
}

void Utils::restoreGlobalCursor() {
    checkThread(Q_FUNC_INFO);
    Windows::restoreGlobalCursor();
}

Utils::LinkAction Utils::getLinkAction(const QString &link) {
    // The cast goes by number and checks nothing: a 2 from Links::action becomes Mention. The
    // values of LinkAction and those of Links must therefore change together, or a link silently
    // gets another action.
    return static_cast<LinkAction>(Links::action(link));
}

bool Utils::openLink(const QString &link, bool confirmed) {
    checkThread(Q_FUNC_INFO);
    // A scheme outside the allowed ones takes two calls: an ftp link gives false at first, the
    // caller asks the user, then calls again with confirmed true. activateLink does this whole
    // exchange by itself.
    return Links::open(link, confirmed);
}

void Utils::activateLink(const QString &link, QQuickWindow *window) {
    checkThread(Q_FUNC_INFO);
    Links::activate(link, window);
}

// Style.

QColor Utils::getDefaultStyleColor(const QString &name) {
    // The colours and icons are read from QML objects, which may be touched only in the thread of
    // their engine, so this function and the others of this group check first.
    checkThread(Q_FUNC_INFO);
    return StyleReader::color(name);
}

QUrl Utils::getAppIconUrl(const QString &name) {
    checkThread(Q_FUNC_INFO);
    return StyleReader::iconUrl(name);
}

QColor Utils::getPresenceColor(ParlovoxEnums::Presence presence) {
    checkThread(Q_FUNC_INFO);
    return PresenceLook::color(presence);
}

QUrl Utils::getPresenceIcon(ParlovoxEnums::Presence presence) {
    checkThread(Q_FUNC_INFO);
    return PresenceLook::icon(presence);
}

QString Utils::getPresenceStatus(ParlovoxEnums::Presence presence) {
    checkThread(Q_FUNC_INFO);
    return PresenceLook::status(presence);
}

QUrl Utils::getRegistrationStateIcon(ParlovoxEnums::RegistrationState state) {
    checkThread(Q_FUNC_INFO);
    return PresenceLook::registrationStateIcon(state);
}

// Files and pictures.

QString Utils::createAvatar(const QUrl &fileUrl) {
    return UserFiles::createAvatar(fileUrl);
}

QString Utils::createVCardFile(const QString &username, const QString &vcardAsString) {
    return UserFiles::createVCardFile(username, vcardAsString);
}

QString Utils::getFileChecksum(const QString &filePath) {
    // A digest needs every byte of the file, so the wait grows with its size; a caller in the GUI
    // thread holds up the interface for as long.
    return Files::checksum(filePath);
}

QString Utils::getFilename(const QUrl &url) {
    return UserFiles::fileName(url);
}

QUrl Utils::getLocalFileUrl(const QString &path) {
    // Built by fromLocalFile rather than by putting a scheme before the path: in /tmp/a#1.png the
    // # is encoded as %23 and stays in the path, where a pasted text would be cut at a and take
    // 1.png for a fragment.
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

bool Utils::fileExists(const QString &path) {
    return UserFiles::fileExists(path);
}

bool Utils::isImage(const QString &path) {
    return FileKinds::isImage(path);
}

bool Utils::isAnimatedImage(const QString &path) {
    return FileKinds::isAnimatedImage(path);
}

bool Utils::isVideo(const QString &path) {
    return FileKinds::isVideo(path);
}

bool Utils::isPdf(const QString &path) {
    return FileKinds::isPdf(path);
}

bool Utils::isText(const QString &path) {
    return FileKinds::isText(path);
}

bool Utils::canHaveThumbnail(const QString &path) {
    return FileKinds::canHaveThumbnail(path);
}

QImage Utils::getImage(const QString &pUri) {
    // Returns a QImage, which unlike a QPixmap can be made outside the GUI thread, so no thread is
    // demanded.
    return FileKinds::image(pUri);
}

void Utils::shareByEmail(const QString &subject, const QString &body, const QString &attachment,
                         const QString &receiver) {
    UserFiles::shareByEmail(subject, body, attachment, receiver);
}

QString Utils::findFreeFilePath(const QString &path, bool *found) {
    // The pointer goes on as given, null included. A caller that passes none recognises failure by
    // the empty result.
    return Files::findFreeFilePath(path, found);
}

// System services.

void Utils::runCommandLine(const QString &command, const QString &first, const QString &second) {
    // Not invokable, so it is called from C++ only.
    SystemServices::runCommandLine(command, first, second);
}

void Utils::useFetchConfig(const QString &configUrl) {
    SystemServices::useFetchConfig(configUrl);
}

int Utils::getRandomIndex(int size) {
    // A size of 3 gives 0, 1 or 2. The 0 returned for size 0 is no valid index, so a caller with
    // an empty list has to test for that before using the result.
    return SystemServices::randomIndex(size);
}

QVariantList Utils::append(const QVariantList &a, const QVariantList &b) {
    // Both lists come in as const and the joined one is a new value: QML must assign the result,
    // as the array it passed does not grow.
    return SystemServices::append(a, b);
}

void Utils::forceCrash() {
    // Code placed after a call to this does not run, as the process ends here.
    SystemServices::forceCrash();
}
