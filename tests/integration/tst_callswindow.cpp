#include "FocusPeer.hpp"
#include "GroupCallPeers.hpp"
#include "InProcessApp.hpp"
#include "ItemSearch.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Notifier.hpp"
#include "tools/Utils.hpp"

#include <testpeers/kamailio.hh>
#include <testpeers/xvfb.hh>

#include <parlovox/audio_device.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>
#include <parlovox/payload_type.hh>
#include <parlovox/video.hh>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

// The calls window of the running program on a virtual display with a window manager, driven with clicks and keys
// against other engines that answer, call, see keys and show video.
namespace {
constexpr int EventTimeoutMs = 20000;
constexpr int MosaicMargin = 10;
// Records the devices the engine moves a call to.
struct DeviceMoves : parlovox::CallListener {
    void onAudioDeviceChanged(const std::shared_ptr<parlovox::Call> &,
                              const std::shared_ptr<parlovox::AudioDevice> &device) override {
        std::lock_guard lock(mutex);
        ids << QString::fromStdString(device ? device->getId() : "none");
    }
    QStringList seen() {
        std::lock_guard lock(mutex);
        return ids;
    }
    std::mutex mutex;
    QStringList ids;
};

const char *const MosaicColours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff"};
const int ProgramPort = testpeers::freePort();
std::unique_ptr<testpeers::Xvfb> gDisplay;
std::unique_ptr<testpeers::Kamailio> gRegistrar;

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

QQuickWindow *callsWindow() {
    return App::getInstance()->getCallsWindow();
}

// Items made by a repeater are in the item tree only, not among the window's objects. Views rebuild their items at
// any moment, so a look-up in an item that is gone finds nothing rather than reading freed memory.
QQuickItem *findItem(QQuickItem *item, const QString &name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (auto child : item->childItems())
        if (auto found = findItem(child, name))
            return found;
    return nullptr;
}

// The shown item of that name where there is one: a panel replaced by another of the same kind may still be there,
// hidden, until it is deleted after the frame.
QQuickItem *find(QQuickWindow *window, const char *name) {
    if (!window)
        return nullptr;
    const auto items = window->findChildren<QQuickItem *>(QLatin1String(name));
    for (auto item : items)
        if (item->isVisible())
            return item;
    if (!items.isEmpty())
        return items.first();
    return findItem(window->contentItem(), QLatin1String(name));
}

QString textOf(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    return item ? item->property("text").toString() : QString();
}

bool shown(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    return item && item->isVisible();
}

// Clicks an item where the user would, once it can be clicked.
bool click(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// Clicks the shown search field until it has the focus, as a user clicks again into a field that a panel still
// moving carried away from under the pointer; whether it took it.
bool focusSearchField(QQuickWindow *window) {
    return QTest::qWaitFor(
        [window]() {
            if (!click(window, "searchField"))
                return false;
            auto field = find(window, "searchField");
            return field && field->hasActiveFocus();
        },
        EventTimeoutMs);
}

// The card of an incoming call: a top-level window of its own with an accept button.
QQuickWindow *callNotification() {
    for (auto window : QGuiApplication::topLevelWindows())
        if (auto quick = qobject_cast<QQuickWindow *>(window);
            quick && quick->isVisible() && find(quick, "acceptButton"))
            return quick;
    return nullptr;
}

// The window's own picture when there is one (the display's copy of a GL window may lag), else the display's.
QString screenshot(const QString &name, QQuickWindow *window = nullptr) {
    const QString png = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png"));
    if (window) {
        window->grabWindow().save(png);
        return png;
    }
    try {
        gDisplay->screenshot(png.toStdString());
    } catch (const std::exception &error) {
        qWarning() << "screenshot failed:" << error.what();
    }
    return png;
}

// Opens a combo box with a click and clicks the entry with the given text in its list.
bool chooseInCombo(QQuickWindow *window, const char *combo, const QString &entry, const QString &picture = {}) {
    auto box = find(window, combo);
    if (!box)
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
    auto popup = box->property("popup").value<QObject *>();
    QQuickItem *found = nullptr;
    if (!popup || !QTest::qWaitFor(
                      [&]() {
                          auto list = popup->property("contentItem").value<QQuickItem *>();
                          found = popup->property("opened").toBool() && list ? findText(list, entry) : nullptr;
                          return found != nullptr;
                      },
                      EventTimeoutMs))
        return false;
    if (!picture.isEmpty())
        screenshot(picture, window);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint());
    return true;
}

// The shown item of that name, where pages keep hidden items of the same name.
QQuickItem *shownItem(QQuickItem *item, const QString &name) {
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (auto child : item->childItems())
        if (auto found = shownItem(child, name))
            return found;
    return nullptr;
}

bool clickItem(QQuickWindow *window, QQuickItem *item, qreal xRatio = 0.5) {
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() * xRatio, item->height() / 2)).toPoint());
    return true;
}

bool isInside(QQuickItem *item, QQuickItem *ancestor) {
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// The side panel's own close button, not the one of a dial pad docked in it.
QQuickItem *panelCloseButton(QQuickWindow *window) {
    auto header = find(window, "headerStack");
    return header ? header->findChild<QQuickItem *>(QStringLiteral("closeButton")) : nullptr;
}

// The tiles the active-speaker layout shows beside the speaker, by name.
QStringList sideTiles(QQuickWindow *window) {
    QStringList tiles;
    for (int index = 0; index < 8; ++index) {
        const QString name = QStringLiteral("sideSticker%1").arg(index);
        if (shown(window, qPrintable(name)) && find(window, qPrintable(name))->height() > 0)
            tiles << name;
    }
    return tiles;
}

// The grid's tiles that are shown, in cell order.
QList<QQuickItem *> gridTiles(QQuickWindow *window) {
    QList<QQuickItem *> tiles;
    for (int index = 0; index < 10; ++index)
        if (auto tile = find(window, qPrintable(QStringLiteral("gridTile%1").arg(index))); tile && tile->isVisible())
            tiles << tile;
    return tiles;
}

// The address of the device a tile shows; empty for none.
QString tileAddress(QQuickItem *tile) {
    auto device = tile ? tile->property("participantDevice").value<QObject *>() : nullptr;
    auto core = device ? device->property("core").value<QObject *>() : nullptr;
    return core ? core->property("address").toString() : QString();
}

bool calledByTheFocus(const std::shared_ptr<VideoPeer> &peer) {
    auto call = peer->call();
    return call && call->getRemoteAddress() && call->getRemoteAddress()->hasUriParam("isfocus") &&
           call->getState() == parlovox::Call::State::IncomingReceived;
}

QString loadedPanel(QQuickWindow *window) {
    auto panel = find(window, "rightPanel");
    if (!panel || !panel->isVisible())
        return QString();
    auto loader = panel->property("contentLoader").value<QObject *>();
    auto item = loader ? loader->property("item").value<QObject *>() : nullptr;
    return item ? item->objectName() : QStringLiteral("(empty)");
}

// The more-options menu has finished opening, in its final place.
bool menuOpened(QQuickWindow *window) {
    auto button = find(window, "moreOptionsButton");
    auto popup = button ? button->property("popup").value<QObject *>() : nullptr;
    return popup && popup->property("opened").toBool();
}

bool checked(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    return item && item->property("checked").toBool();
}

QRect sceneRect(QQuickItem *item) {
    if (!item)
        return QRect();
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
}

// Pixels of a window's picture within a rectangle whose lightness is in [from, to].
int pixelsOfLightness(const QImage &picture, const QRect &area, int from, int to) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const int lightness = picture.pixelColor(x, y).lightness(); lightness >= from && lightness <= to)
                ++count;
    return count;
}

// The peer's tile draws its avatar and name, not a video: the light disc of the avatar on the tile, and no dark
// area where a picture would be.
bool peerShownWithoutVideo(QQuickWindow *window) {
    auto tile = find(window, "activeSpeakerSticker");
    // No video item waits for frames that will never come: it would draw a black tile once it has its renderer.
    if (!tile || tile->property("videoShown").toBool() || tile->property("cameraActive").toBool())
        return false;
    auto avatar = findItem(tile, QStringLiteral("avatar"));
    auto name = findItem(tile, QStringLiteral("nameColumn"));
    if (!avatar || !avatar->isVisible() || avatar->width() <= 0 || !name || !name->isVisible())
        return false;
    const QImage picture = window->grabWindow();
    const QRect tileArea = sceneRect(tile).adjusted(20, 20, -20, -20);
    const QRect disc = sceneRect(avatar);
    return pixelsOfLightness(picture, tileArea, 0, 20) < tileArea.width() * tileArea.height() / 100 &&
           pixelsOfLightness(picture, disc, 200, 255) > disc.width() * disc.height() / 2;
}

// The picture of a screen-sharing tile has arrived from its image provider.
bool previewReady(QQuickItem *tile) {
    auto preview = tile ? tile->findChild<QQuickItem *>(QStringLiteral("tilePreview")) : nullptr;
    return preview && preview->property("status").toInt() == 1 && preview->width() > 0;
}

std::string programUri() {
    return "sip:alice@" + gRegistrar->domain();
}

// The texts shown inside an item, in the order of its item tree.
QStringList textsIn(QQuickItem *item) {
    QStringList texts;
    if (!item || !item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (auto child : item->childItems())
        texts << textsIn(child);
    return texts;
}

// A text item's text as it is drawn: its font may change the letters' case.
QString drawnText(QQuickItem *item) {
    if (!item)
        return {};
    const QString text = item->property("text").toString();
    switch (item->property("font").value<QFont>().capitalization()) {
    case QFont::AllUppercase:
        return text.toUpper();
    case QFont::AllLowercase:
        return text.toLower();
    case QFont::Capitalize: {
        QString drawn = text;
        for (qsizetype index = 0; index < drawn.size(); ++index)
            if (drawn[index].isLetter() && (index == 0 || drawn[index - 1].isSpace()))
                drawn[index] = drawn[index].toUpper();
        return drawn;
    }
    default:
        return text;
    }
}

// A phone registered at the registrar, ready to call and be called.
std::shared_ptr<VideoPeer> registeredPeer(const std::string &name) {
    auto peer = VideoPeer::make(name, gRegistrar.get(), name + "-secret");
    return QTest::qWaitFor([&peer]() { return peer->registered(); }, EventTimeoutMs) ? peer : nullptr;
}
} // namespace

class CallsWindowTest : public QObject {
    Q_OBJECT

    // A button of the window's open confirmation dialog by its text, if one is open.
    static QQuickItem *dialogButton(QQuickWindow *window, const QString &text) {
        for (const char *name : {"firstButton", "secondButton"})
            for (auto item : window->findChildren<QQuickItem *>(QLatin1String(name)))
                if (item->isVisible() && item->property("text").toString() == text)
                    return item;
        return nullptr;
    }
    static QQuickItem *confirmButton(QQuickWindow *window) { return dialogButton(window, QStringLiteral("Confirm")); }
    static QQuickItem *cancelButton(QQuickWindow *window) { return dialogButton(window, QStringLiteral("Cancel")); }

    // A call from the program that the peer answers, shown connected in the calls window.
    static QQuickWindow *answeredCallWindow(const std::shared_ptr<VideoPeer> &peer, bool video = false) {
        Utils::createCall(QString::fromStdString(peer->uri()), {{"localVideoEnabled", video}});
        if (!QTest::qWaitFor([]() { return callsWindow() && callsWindow()->isVisible(); }, EventTimeoutMs))
            return nullptr;
        if (!QTest::qWaitFor([&peer]() { return peer->state() == parlovox::Call::State::IncomingReceived; },
                             EventTimeoutMs)) {
            qWarning() << "the call did not reach the peer, whose state is" << int(peer->state());
            return nullptr;
        }
        if ((video ? peer->acceptWithVideo() : peer->call()->accept()) != 0) {
            qWarning() << "the peer could not answer";
            return nullptr;
        }
        auto window = callsWindow();
        return QTest::qWaitFor([window]() { return shown(window, "connectedCallButtons"); }, EventTimeoutMs) ? window
                                                                                                             : nullptr;
    }

    // Ends the program's calls and waits until the peer has let its own go, so that the peer leaves no call behind.
    static void endCallsWith(const std::shared_ptr<VideoPeer> &peer) {
        inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }

    // Phones kept for the rest of the run: the registrar's list of each user's phones then stays short.
    std::shared_ptr<VideoPeer> mSharedBob;
    std::shared_ptr<VideoPeer> mSharedCarol;
    std::shared_ptr<VideoPeer> sharedPeer(const std::string &name) {
        auto &peer = name == "bob" ? mSharedBob : mSharedCarol;
        if (!peer)
            peer = registeredPeer(name);
        return peer;
    }

    QTemporaryDir mToneFolder;

    // The program's registered account, given the conference server's factory for the time of a test.
    class ConferenceFactory {
    public:
        explicit ConferenceFactory(const std::string &factory) {
            mBefore = inSdkThread([factory]() {
                auto account = CoreModel::getInstance()->getCore()->getDefaultAccount();
                auto before = account->getParams();
                auto params = before->clone();
                params->setAudioVideoConferenceFactoryAddress(parlovox::Factory::get()->createAddress(factory));
                account->setParams(params);
                // The meeting features follow the default account's factory when that account is chosen.
                SettingsModel::getInstance()->setDisableMeetingsFeature(false);
                return before;
            });
        }
        ~ConferenceFactory() {
            inSdkThread([before = mBefore]() {
                CoreModel::getInstance()->getCore()->getDefaultAccount()->setParams(before);
                SettingsModel::getInstance()->setDisableMeetingsFeature(true);
                return true;
            });
        }

    private:
        std::shared_ptr<const parlovox::AccountParams> mBefore;
    };

    // The main window's page stack stands still: a click while it moves pages is lost.
    static bool stackSettled(QQuickWindow *window) {
        auto stack = find(window, "listStackView");
        return stack && !stack->property("busy").toBool();
    }

    // The layout form of the calls window switched to a layout (0 grid, 1 active speaker), with real clicks.
    static bool chooseLayout(QQuickWindow *window, int layout) {
        if (loadedPanel(window) != QStringLiteral("changeLayoutPanel")) {
            if (!click(window, "moreOptionsButton") ||
                !QTest::qWaitFor([window]() { return menuOpened(window) && shown(window, "layoutEntry"); },
                                 EventTimeoutMs) ||
                !click(window, "layoutEntry") ||
                !QTest::qWaitFor([window]() { return loadedPanel(window) == QStringLiteral("changeLayoutPanel"); },
                                 EventTimeoutMs))
                return false;
        }
        const QByteArray row = "layoutRow" + QByteArray::number(layout);
        return QTest::qWaitFor([&]() { return click(window, row.constData()); }, EventTimeoutMs) &&
               QTest::qWaitFor([&]() { return window->property("conferenceLayout").toInt() == layout; },
                               EventTimeoutMs);
    }

    // The peer's microphone becomes its file card playing a tone, which its running call moves to.
    static bool speakTone(const std::shared_ptr<VideoPeer> &peer, const QString &path) {
        if (!tonefiles::writeWav(path, 16000, tonefiles::tone(600, 16000, 4000)))
            return false;
        peer->core->getConfig()->setString("sound", "file_card_capture", path.toStdString());
        peer->core->reloadSoundDevices();
        for (const auto &device : peer->core->getExtendedAudioDevices())
            if (device->getId() == "File: file") {
                peer->core->setInputAudioDevice(device);
                return true;
            }
        return false;
    }

    // A member of a group call: one of the peers, or this side ("alice", shift 0, no peer).
    struct GroupMember {
        QString user;
        int shift;
        std::shared_ptr<VideoPeer> peer;
    };

    // Bob, carol and dave, each with a camera of its own shift, in a group call that the user starts and all answer
    // with video; the calls window shows it.
    // ownNames: the display names some of them gave their accounts. late: one who answers only once the window shows
    // him being called.
    void startGroupCallOfFour(std::vector<GroupMember> &members, QPointer<QQuickWindow> &window,
                              const std::map<QString, QString> &ownNames = {}, const QString &late = {}) {
        QStringList addresses;
        int shift = 0;
        for (const char *user : {"bob", "carol", "dave"}) {
            auto peer = registeredPeer(user);
            QVERIFY(peer);
            peer->setPatternShift(++shift);
            if (const auto name = ownNames.find(QLatin1String(user)); name != ownNames.end()) {
                auto params = peer->account->getParams()->clone();
                auto identity = parlovox::Factory::get()->createAddress(peer->uri());
                QCOMPARE(identity->setDisplayName(name->second.toStdString()), 0);
                params->setIdentityAddress(identity);
                QCOMPARE(peer->account->setParams(params), 0);
            }
            members.push_back({QLatin1String(user), shift, peer});
            addresses << QString::fromStdString(peer->uri());
        }
        QVERIFY(inSdkThread([addresses]() {
            QString error;
            return ToolModel::createGroupCall(QStringLiteral("Team sync"), addresses, &error);
        }));
        for (const auto &member : members) {
            QTRY_VERIFY_WITH_TIMEOUT(calledByTheFocus(member.peer), EventTimeoutMs);
            if (member.user != late)
                QCOMPARE(member.peer->acceptWithVideo(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        window = callsWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->property("isConference").toBool(), EventTimeoutMs);
        for (const auto &member : members) {
            if (member.user != late)
                continue;
            // The user's side knows his device while it is still being called.
            const auto knownWhileCalled = [user = member.user.toStdString()]() {
                return inSdkThread([user]() {
                    auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                    auto conference = call ? call->getConference() : nullptr;
                    if (!conference || conference->getState() != parlovox::Conference::State::Created)
                        return false;
                    for (const auto &device : conference->getParticipantDeviceList())
                        if (device->getAddress()->getUsername() == user)
                            return device->getState() != parlovox::ParticipantDevice::State::Present;
                    return false;
                });
            };
            QTRY_VERIFY_WITH_TIMEOUT(knownWhileCalled(), EventTimeoutMs);
            QCOMPARE(member.peer->acceptWithVideo(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() {
                                      auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                                      auto conference = call ? call->getConference() : nullptr;
                                      return conference ? int(conference->getParticipantDeviceList().size()) : 0;
                                  }),
                                  4, EventTimeoutMs);
        members.insert(members.begin(), GroupMember{QStringLiteral("alice"), 0, nullptr});
    }

    // What is wrong with a tile that should show that member: its device, its name and its own picture; empty
    // when all are right.
    // A side tile is wider than its picture, which fills its height: it is looked at whole.
    static QString tileMismatch(QQuickWindow *window, QQuickItem *tile, const GroupMember &member,
                                bool sideTile = false) {
        if (!tile || !tile->isVisible())
            return QStringLiteral("no tile");
        const QString address = tileAddress(tile);
        if (!address.startsWith(QStringLiteral("sip:%1@").arg(member.user)))
            return QStringLiteral("shows the device %1").arg(address);
        auto label = findItem(tile, QStringLiteral("nameLabel"));
        const QString name = label ? label->property("text").toString() : QString();
        if (!name.startsWith(member.user, Qt::CaseInsensitive))
            return QStringLiteral("named \"%1\"").arg(name);
        if (!tile->property("videoShown").toBool())
            return QStringLiteral("shows no video");
        const QRect area = sideTile ? sceneRect(tile) : sceneRect(tile).adjusted(20, 20, -20, -40);
        const QString picture = patternMismatch(window->grabWindow(), area, member.shift);
        return picture.isEmpty() ? QString() : QStringLiteral("picture: ") + picture;
    }

    // The program's own microphone becomes its file card playing that sound, as the peers' do.
    static bool programSpeaks(const QString &path, const std::vector<int16_t> &samples) {
        if (!tonefiles::writeWav(path, 16000, samples))
            return false;
        return inSdkThread([path]() {
            auto core = CoreModel::getInstance()->getCore();
            core->getConfig()->setString("sound", "file_card_capture", path.toStdString());
            core->reloadSoundDevices();
            // The call may hold a device of its own, which it would keep.
            auto call = core->getCurrentCall();
            for (const auto &device : core->getExtendedAudioDevices())
                if (device->getId() == "File: file") {
                    core->setInputAudioDevice(device);
                    if (call)
                        call->setInputAudioDevice(device);
                    return true;
                }
            return false;
        });
    }

    static QQuickWindow *fixtureWindow(const QByteArray &qml) {
        auto engine = qmlEngine(App::getInstance()->getMainWindow());
        QQmlComponent component(engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/fixture.qml")));
        auto window = qobject_cast<QQuickWindow *>(component.create());
        if (!window) {
            qWarning() << component.errorString();
            return nullptr;
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window, EventTimeoutMs)) {
            delete window;
            return nullptr;
        }
        return window;
    }

    static QQuickWindow *mosaicWindow(const QSize &area) {
        auto window = fixtureWindow(QByteArrayLiteral(R"(
            import QtQuick
            import QtQml.Models
            import Parlovox
            Window {
                property size area: Qt.size(0, 0)
                width: 1000; height: 800; color: "black"
                Mosaic {
                    id: mosaic
                    objectName: "mosaic"
                    width: area.width; height: area.height
                    margins: )") + QByteArray::number(MosaicMargin) +
                                    QByteArrayLiteral(R"(
                    delegateModel: DelegateModel {
                        model: ListModel {}
                        delegate: Rectangle {
                            required property color colour
                            width: mosaic.cellWidth - 2
                            height: mosaic.cellHeight - 2
                            color: colour
                        }
                    }
                }
            })"));
        if (window)
            window->setProperty("area", area);
        return window;
    }

    // Bob and carol called with video, bob on hold while the user calls carol, then both merged from the call list
    // into one conference at the focus: the window shows the meeting. The registrar's account leaves for the account
    // that knows the focus, so the tests that use this come last.
    static void mergeIntoConference(FocusProgram &focus, std::unique_ptr<FactoryAccount> &account,
                                    const std::shared_ptr<VideoPeer> &bob, const std::shared_ptr<VideoPeer> &carol,
                                    QPointer<QQuickWindow> &window) {
        QVERIFY2(focus.ready(), focus.log().c_str());
        // A merge takes every call the engine still holds: the calls of the tests before must be gone.
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([]() { return CoreModel::getInstance()->getCore()->getCalls().empty(); }),
                                 EventTimeoutMs);
        // The group call goes straight to the server from the one account that knows it.
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            for (const auto &other : core->getAccountList())
                core->removeAccount(other);
            return true;
        });
        account = std::make_unique<FactoryAccount>(focus.factory(), ProgramPort);
        // An account without registration places its calls at once, straight from the engine.
        const auto callWithVideo = [](const std::shared_ptr<VideoPeer> &peer) {
            return inSdkThread([uri = peer->uri()]() {
                auto core = CoreModel::getInstance()->getCore();
                auto params = core->createCallParams(nullptr);
                params->enableVideo(true);
                return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(uri), params) != nullptr;
            });
        };
        QVERIFY(callWithVideo(bob));
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        window = callsWindow();
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QCOMPARE(bob->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        // Bob waits on hold while the user calls carol.
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "pauseButton") && find(window, "pauseButton")->isEnabled(),
                                 EventTimeoutMs);
        QVERIFY(click(window, "pauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::PausedByRemote, EventTimeoutMs);
        QVERIFY(callWithVideo(carol));
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QCOMPARE(carol->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 2, EventTimeoutMs);

        // The call list offers the merge once there are two calls.
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "callListButton") && find(window, "callListButton")->isEnabled(),
                                 EventTimeoutMs);
        QVERIFY(click(window, "callListButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "mergeCallPopupButton"), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-two-calls"), window);
        QVERIFY(click(window, "mergeCallPopupButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "mergeAllEntry"), EventTimeoutMs);
        QVERIFY(click(window, "mergeAllEntry"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "mergeAllEntry"), EventTimeoutMs);
        const auto calledByFocus = [](const std::shared_ptr<VideoPeer> &peer) {
            auto call = peer->call();
            return call && call->getRemoteAddress() && call->getRemoteAddress()->hasUriParam("isfocus") &&
                   call->getState() == parlovox::Call::State::IncomingReceived;
        };
        for (const auto &peer : {bob, carol}) {
            QTRY_VERIFY_WITH_TIMEOUT(calledByFocus(peer), EventTimeoutMs);
            QCOMPARE(peer->acceptWithVideo(), 0);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(callList()->rowCount() == 1,
                                  focus.log().substr(focus.log().size() > 3000 ? focus.log().size() - 3000 : 0).c_str(),
                                  EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(window->property("isConference").toBool(), EventTimeoutMs);
    }

    // The preview dragged a third of the video area up and left, as a user drops it; empty when it stays where it was
    // dropped, inside the area.
    static QString dragPreview(QQuickWindow *window, QQuickItem *preview) {
        const QRect area = sceneRect(find(window, "callLayoutLoader"));
        const QPoint grip = sceneRect(preview).center();
        const QPoint drop = grip - QPoint(area.width() / 3, area.height() / 3);
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, grip + (drop - grip) * step / 10, 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
        // It follows the pointer from where the move became a drag: the first steps only tell it from a click.
        const QPoint step = (drop - grip) / 10;
        const auto dropped = [&]() {
            return (sceneRect(preview).center() - drop).manhattanLength() <= 2 * step.manhattanLength() + 2;
        };
        if (!QTest::qWaitFor(dropped, EventTimeoutMs))
            return QStringLiteral("the preview is centred at %1,%2, dropped at %3,%4")
                .arg(sceneRect(preview).center().x())
                .arg(sceneRect(preview).center().y())
                .arg(drop.x())
                .arg(drop.y());
        if (!area.contains(sceneRect(preview)))
            return QStringLiteral("the preview left the video area");
        // It stays where it was dropped.
        const QRect dragged = sceneRect(preview);
        if (!QQuickTest::qWaitForPolish(window) || sceneRect(preview) != dragged)
            return QStringLiteral("the preview moved on after the drop");
        return {};
    }

    // Whether the preview sits in the video area's bottom right corner, that margin from both edges.
    static bool previewHome(QQuickWindow *window, QQuickItem *preview) {
        const QRect area = sceneRect(find(window, "callLayoutLoader"));
        const QRect rect = sceneRect(preview);
        // Sizes follow the screen ratio: the preview is 300 wide at ratio 1, the margin 10.
        const int margin = qRound(10 * preview->width() / 300);
        return qAbs(area.right() - rect.right() - margin) <= 1 && qAbs(area.bottom() - rect.bottom() - margin) <= 1;
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), EventTimeoutMs);
        const auto account = inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            core->reloadNfPlugins(NFVIDEOQT_DIR);
            // Through the settings, which the interface's camera choice follows.
            SettingsModel::getInstance()->setVideoDevice(QString::fromLatin1(VideoPeer::TestPattern));
            auto factory = parlovox::Factory::get();
            core->addAuthInfo(factory->createAuthInfo("alice", "", "alice-secret", "", "", gRegistrar->domain()));
            auto params = core->createAccountParams();
            params->setIdentityAddress(factory->createAddress(programUri()));
            params->setServerAddress(factory->createAddress(gRegistrar->proxyUri(testpeers::Transport::Udp)));
            auto created = core->createAccount(params);
            core->addAccount(created);
            core->setDefaultAccount(created);
            return created;
        });
        QVERIFY(account);
        QTRY_VERIFY_WITH_TIMEOUT(
            inSdkThread([account]() { return account->getState() == parlovox::RegistrationState::Ok; }),
            EventTimeoutMs);
    }

    void cleanup() {
        inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // A call the user places: the window opens on it, names the peer once answered, counts, tells the encryption,
    // pauses and resumes, sends keys, opens its panels, shows the peer's video, and closes after the user hangs up.
    void placedCallRunsInTheCallsWindow() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        Utils::createCall(QString::fromStdString(bob->uri()), {{"localVideoEnabled", true}});
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        // The window deletes itself once the last call is gone.
        QPointer<QQuickWindow> window = callsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, EventTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("Outgoing call"), EventTimeoutMs);
        QVERIFY(!shown(window, "connectedCallButtons"));
        QVERIFY(shown(window, "endCallButton"));

        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QCOMPARE(bob->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(textOf(window, "durationText").startsWith(QStringLiteral("00:0")), EventTimeoutMs);
        QCOMPARE(textOf(window, "encryptionStatusText"), QStringLiteral("Unencrypted call"));
        QVERIFY(shown(window, "securityStateLayout"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "connectedCallButtons"), EventTimeoutMs);
        QVERIFY(shown(window, "pauseButton") && shown(window, "transferCallButton") &&
                shown(window, "moreOptionsButton"));

        // The peer's camera pattern fills the big tile; the local preview shows the program's own camera.
        // The call's view is built asynchronously, and built again when the call reports its layout: look afresh.
        const auto showsPattern = [&window](const char *name, int inset) {
            auto item = find(window, name);
            return item && item->property("videoShown").toBool() &&
                   patternMismatch(window->grabWindow(), sceneRect(item).adjusted(inset, inset, -inset, -inset))
                       .isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsPattern("activeSpeakerSticker", 20), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(showsPattern("preview", 10), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-video-call"), window);

        // Pause and resume, with the peer's own states.
        QVERIFY(click(window, "pauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::PausedByRemote, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("Call paused"), EventTimeoutMs);
        QVERIFY(!shown(window, "durationText"));
        screenshot(QStringLiteral("callswindow-paused"), window);
        QVERIFY(click(window, "pauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);

        // The dial pad from the menu: a click and a keypad key reach the peer as tones.
        QVERIFY(click(window, "moreOptionsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "dialerEntry"), EventTimeoutMs);
        QVERIFY(click(window, "dialerEntry"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "numPad"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Dialer"));
        screenshot(QStringLiteral("callswindow-dialer"), window);
        QVERIFY(click(window, "numPadKey5"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, std::vector<int>{'5'}, EventTimeoutMs);
        // A keypad key typed with the focus elsewhere in the window reaches the pad too. Keys go to the window the
        // user types in: a window the window manager has not activated yet has no item with the active focus.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window, EventTimeoutMs));
        auto *elsewhere = find(window, "openStatisticPanelButton");
        elsewhere->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window, Qt::Key_6, Qt::KeypadModifier);
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, (std::vector<int>{'5', '6'}), EventTimeoutMs);
        // A long press on 0 gives "+", which is no tone: the next key is the next thing the peer hears.
        QSignalSpy keys(find(window, "numPad"), SIGNAL(buttonPressed(QString)));
        const auto zero = find(window, "numPadKey0");
        QVERIFY(zero);
        const QPoint zeroCentre = zero->mapToScene(QPointF(zero->width() / 2, zero->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, zeroCentre);
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), EventTimeoutMs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, zeroCentre);
        QCOMPARE(keys.first().first().toString(), QStringLiteral("+"));
        QVERIFY(click(window, "numPadKey7"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, (std::vector<int>{'5', '6', '7'}), EventTimeoutMs);
        QCOMPARE(keys.size(), 2);

        // Recording from the menu: the banner tells it and its button, acting on the press, stops it.
        QVERIFY(!shown(window, "screenSharingOrRecordBanner"));
        QVERIFY(click(window, "moreOptionsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "recordEntry") && find(window, "recordEntry")->isEnabled(),
                                 EventTimeoutMs);
        QVERIFY(click(window, "recordEntry"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "bannerText"), QStringLiteral("You are recording the call"),
                                  EventTimeoutMs);
        QCOMPARE(textOf(window, "recordEntry"), QStringLiteral("End recording"));
        QCOMPARE(textOf(window, "bannerStopButton"), QStringLiteral("Stop recording"));
        if (find(window, "moreOptionsButton")->property("checked").toBool())
            QVERIFY(click(window, "moreOptionsButton"));
        screenshot(QStringLiteral("callswindow-recording"), window);
        auto stopRecording = find(window, "bannerStopButton");
        QTest::mousePress(
            window, Qt::LeftButton, {},
            stopRecording->mapToScene(QPointF(stopRecording->width() / 2, stopRecording->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "screenSharingOrRecordBanner"), EventTimeoutMs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
        // The toast that tells where the recording went is closed, not to cover the controls.
        const auto toasts = [&window]() {
            auto layout = find(window, "popupLayout");
            return layout ? layout->property("popupList").toList() : QVariantList();
        };
        QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, EventTimeoutMs);
        QMetaObject::invokeMethod(toasts().first().value<QObject *>(), "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), EventTimeoutMs);

        // Statistics, then encryption, then the statistics button again closes the panel.
        QVERIFY(click(window, "openStatisticPanelButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "audioCard"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Statistics"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "videoCard"), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-statistics"), window);
        QVERIFY(click(window, "encryptionStatusText"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "encryptionLine"), EventTimeoutMs);
        QCOMPARE(textOf(window, "encryptionLine"), QStringLiteral("Media encryption : None"));
        QVERIFY(!shown(window, "validationButton"));
        screenshot(QStringLiteral("callswindow-encryption"), window);
        QVERIFY(click(window, "encryptionStatusText"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "encryptionLine"), EventTimeoutMs);

        // The user hangs up: the controls go off and the window closes a moment later.
        QVERIFY(click(window, "endCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callTerminatedText"), QStringLiteral("You have ended the call"),
                                  EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(window, "endCallButton")->isEnabled(), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-ended"), window);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // Two calls one after the other in the same run, each in a window of its own: the header counts the second call
    // as it counted the first.
    void headerCountsTheDurationOfEachCallInTurn() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        for (int round = 0; round < 2; ++round) {
            auto window = answeredCallWindow(bob);
            QVERIFY(window);
            QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(shown(window, "durationText") &&
                                         textOf(window, "durationText").startsWith(QStringLiteral("00:0")) &&
                                         textOf(window, "durationText") != QStringLiteral("00:00"),
                                     EventTimeoutMs);
            screenshot(QStringLiteral("callswindow-duration-%1").arg(round + 1), window);
            QVERIFY(click(window, "endCallButton"));
            QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::Released, EventTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        }
    }

    // A call coming in while no calls window exists: answering its card opens the window; a second caller gets a
    // card of its own; the peer's hang-up closes the window once the last call is gone.
    void answeredCallOpensTheWindowAndASecondCallerRings() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QVERIFY(!callsWindow());
        bob->callTo(programUri(), false);
        QTRY_VERIFY_WITH_TIMEOUT(callNotification(), EventTimeoutMs);
        auto card = callNotification();
        QVERIFY(QTest::qWaitForWindowExposed(card, EventTimeoutMs));
        QTRY_VERIFY_WITH_TIMEOUT(shown(card, "acceptButton"), EventTimeoutMs);
        QVERIFY(click(card, "acceptButton"));
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        // The window deletes itself once the last call is gone.
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);
        // An audio call: the peer is shown by its avatar and name.
        QTRY_VERIFY_WITH_TIMEOUT(peerShownWithoutVideo(window), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-audio-call"), window);

        auto carol = registeredPeer("carol");
        QVERIFY(carol);
        carol->callTo(programUri(), false);
        QTRY_VERIFY_WITH_TIMEOUT(callNotification(), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-second-caller"));
        carol->call()->terminate();
        QTRY_VERIFY_WITH_TIMEOUT(!callNotification(), EventTimeoutMs);

        // The remote side ends the only call: the window goes by itself.
        // A call counts as started from its first second on, however long the second caller took on a busy machine.
        const QRegularExpression duration(QStringLiteral("^\\d\\d:\\d\\d$"));
        QTRY_VERIFY_WITH_TIMEOUT(duration.match(textOf(window, "durationText")).hasMatch() &&
                                     textOf(window, "durationText") != QStringLiteral("00:00"),
                                 EventTimeoutMs);
        bob->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callTerminatedText"),
                                  QStringLiteral("Your caller has ended the call"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // The side panel shows one panel at a time: each toggle of the control bar opens its own and closes it again,
    // the others go off, and the menu's entries and the panel's close button take part in the same game.
    void sidePanelButtonsOpenAndCloseTheirPanels() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);

        // Enabled once the media run and the call's conversation is found.
        QTRY_VERIFY_WITH_TIMEOUT(click(window, "chatPanelButton"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("chatPanel"), EventTimeoutMs);
        QVERIFY(checked(window, "chatPanelButton"));
        QCOMPARE(textOf(window, "headerTitle"), QString());
        // The conversation's panel reaches the side panel's edges.
        QCOMPARE(find(window, "rightPanel")->property("leftPadding").toReal(), 0.0);

        QVERIFY(click(window, "transferCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("callTransferPanel"), EventTimeoutMs);
        QVERIFY(checked(window, "transferCallButton"));
        QVERIFY(!checked(window, "chatPanelButton"));
        QVERIFY(find(window, "rightPanel")->property("leftPadding").toReal() > 0);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Transfer bob to…"));

        // Tab runs from the panel's close button through its content and on to the control bar.
        auto panel = find(window, "rightPanel");
        panelCloseButton(window)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(window->activeFocusItem() && isInside(window->activeFocusItem(), panel));
        for (int steps = 0; steps < 10 && isInside(window->activeFocusItem(), panel); ++steps)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), window->property("firstButtonInBottomTab").value<QQuickItem *>());

        QVERIFY(click(window, "callListButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("callListPanel"), EventTimeoutMs);
        QVERIFY(!checked(window, "transferCallButton"));
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Call list"));
        screenshot(QStringLiteral("callswindow-call-list"), window);
        QVERIFY(click(window, "callListButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QString(), EventTimeoutMs);
        for (const char *toggle : {"transferCallButton", "newCallButton", "callListButton", "chatPanelButton"})
            QVERIFY2(!checked(window, toggle), toggle);

        // The devices from the menu: no toggle stays on, and the close button hides the panel and its content.
        QVERIFY(click(window, "newCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("newCallPanel"), EventTimeoutMs);
        QVERIFY(click(window, "moreOptionsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "settingsEntry"), EventTimeoutMs);
        // A two-party call has no layouts, screens or participants to show.
        QVERIFY(!shown(window, "layoutEntry"));
        QVERIFY(!shown(window, "screencastPanelButton") && !shown(window, "participantListButton"));
        // Up and Down walk the shown entries round, over the hidden layout entry.
        find(window, "fullScreenEntry")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "settingsEntry")->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "fullScreenEntry")->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "dialerEntry")->hasActiveFocus(), EventTimeoutMs);
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "fullScreenEntry")->hasActiveFocus(), EventTimeoutMs);
        QVERIFY(click(window, "settingsEntry"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("settingsPanel"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Settings"));
        QVERIFY(!checked(window, "newCallButton"));
        QVERIFY(clickItem(window, panelCloseButton(window)));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QString(), EventTimeoutMs);
        QVERIFY(!find(window, "settingsPanel"));
    }

    // A message that comes into the call's conversation while its panel is open in the active calls window is read
    // there: no desktop card pops up, the chat button shows no badge, and a sender who asked for receipts learns
    // that it was read.
    void aMessageIntoTheOpenChatPanelShowsNoCardAndNoBadge() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(click(window, "chatPanelButton"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("chatPanel"), EventTimeoutMs);
        window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window->isActive(), EventTimeoutMs);
        const auto notifier = App::getInstance()->getNotifier();
        QCOMPARE(notifier->getInstanceCount(), 0);

        // Bob's messages ask for receipts, which travel in CPIM.
        auto accountParams = bob->account->getParams()->clone();
        accountParams->enableCpimInBasicChatRoom(true);
        bob->account->setParams(accountParams);
        auto params = bob->core->createConferenceParams(nullptr);
        params->enableChat(true);
        const auto room = bob->core->createChatRoom(params, {parlovox::Factory::get()->createAddress(programUri())});
        QVERIFY(room);
        const auto message = room->createMessageFromUtf8("Seen during the call");
        message->send();
        const auto chatCore = [&window]() {
            auto chat = window->property("chat").value<QObject *>();
            return chat ? chat->property("core").value<QObject *>() : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            chatCore() &&
                chatCore()->property("lastMessageText").toString().startsWith(QStringLiteral("Seen during the call")),
            EventTimeoutMs);
        // Whatever the notifier was to do for the message was posted before the conversation heard of it.
        QCoreApplication::processEvents();
        QCOMPARE(notifier->getInstanceCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(chatCore()->property("unreadMessagesCount").toInt(), 0, EventTimeoutMs);
        QVERIFY(!find(window, "chatUnreadBadge")->isVisible());
        QCOMPARE(notifier->getInstanceCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(message->getState() == parlovox::ChatMessage::State::Displayed, EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-chat-read-in-panel"), window);
        endCallsWith(bob);
    }

    // The statistics panel shows the running call's own figures, as the engine measures them: the audio card
    // always, the video card only for a call with video.
    void statisticsPanelShowsTheCallsFigures_data() {
        QTest::addColumn<bool>("video");
        QTest::newRow("audio only") << false;
        QTest::newRow("with video") << true;
    }

    void statisticsPanelShowsTheCallsFigures() {
        QFETCH(bool, video);
        auto bob = sharedPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> window = answeredCallWindow(bob, video);
        QVERIFY(window);
        QVERIFY(click(window, "openStatisticPanelButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "audioCard"), EventTimeoutMs);
        QCOMPARE(shown(window, "videoCard"), video);

        // The codec the engine's call uses, and figures that have been measured.
        const auto used = inSdkThread([]() {
            const auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
            const auto params = call ? call->getCurrentParams() : nullptr;
            const auto audio = params ? params->getUsedAudioPayloadType() : nullptr;
            return audio ? QStringLiteral("Codec: %1 / %2 kHz")
                               .arg(QString::fromStdString(audio->getMimeType()))
                               .arg(audio->getClockRate() / 1000)
                         : QString();
        });
        QVERIFY(!used.isEmpty());
        const QString figure = QStringLiteral("\\d+(\\.\\d+)?");
        const QRegularExpression bandwidth(
            QStringLiteral("^Bandwidth : \u2191 %1 kbits/s \u2193 %1 kbits/s$").arg(figure));
        QTRY_COMPARE_WITH_TIMEOUT(textsIn(find(window, "audioCard")).size(), 5, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(bandwidth.match(textsIn(find(window, "audioCard")).value(2)).hasMatch() &&
                                     !textsIn(find(window, "audioCard")).value(2).contains(QStringLiteral("\u2191 0 ")),
                                 EventTimeoutMs);
        auto audio = textsIn(find(window, "audioCard"));
        QCOMPARE(audio.value(0), QStringLiteral("Audio"));
        QCOMPARE(audio.value(1), used);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Loss rate: %1% %1%$").arg(figure)).match(audio.value(3)).hasMatch(),
            qPrintable(audio.value(3)));
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Jitter buffer : %1 ms$").arg(figure)).match(audio.value(4)).hasMatch(),
            qPrintable(audio.value(4)));
        if (video) {
            // The sizes and frame rates arrive with the first decoded pictures.
            const QRegularExpression resolution(QStringLiteral("^Video resolution: \u2191 \\S+ \u2193 \\S+$"));
            const QRegularExpression fps(
                QStringLiteral("^FPS : \u2191 [1-9]\\d*(\\.\\d+)? \u2193 [1-9]\\d*(\\.\\d+)?$"));
            QTRY_VERIFY_WITH_TIMEOUT(textsIn(find(window, "videoCard")).size() == 6 &&
                                         resolution.match(textsIn(find(window, "videoCard")).value(4)).hasMatch() &&
                                         fps.match(textsIn(find(window, "videoCard")).value(5)).hasMatch(),
                                     EventTimeoutMs);
            const auto shownVideo = textsIn(find(window, "videoCard"));
            QCOMPARE(shownVideo.value(0), QStringLiteral("Video"));
            QCOMPARE(shownVideo.value(1), QStringLiteral("Codec: VP8 / 90 kHz"));
            QVERIFY2(bandwidth.match(shownVideo.value(2)).hasMatch(), qPrintable(shownVideo.value(2)));
            QVERIFY2(QRegularExpression(QStringLiteral("^Loss rate: %1% %1%$").arg(figure))
                         .match(shownVideo.value(3))
                         .hasMatch(),
                     qPrintable(shownVideo.value(3)));
        }
        screenshot(QStringLiteral("callswindow-statistics-%1").arg(video ? "video" : "audio"), window);
        endCallsWith(bob);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // The devices panel during a call: another speaker, microphone or volume chosen there is what the running
    // call uses at once.
    void devicesPanelSwitchesTheCallsDevicesLive() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        // The devices the engine moves the running call's streams to, as it tells them.
        auto moves = std::make_shared<DeviceMoves>();
        const auto engineCall = inSdkThread([moves]() {
            auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
            if (call)
                call->addListener(moves);
            return call;
        });
        QVERIFY(engineCall);
        QVERIFY(click(window, "moreOptionsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "settingsEntry"), EventTimeoutMs);
        QVERIFY(click(window, "settingsEntry"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "outputAudioDeviceCBox"), EventTimeoutMs);
        // The microphone test runs while the form is open: its meter is there, without a knob to drag.
        QVERIFY(shown(window, "audioTestSlider"));
        QVERIFY(!find(window, "audioTestSlider")->isEnabled());

        QVERIFY(chooseInCombo(window, "outputAudioDeviceCBox", QStringLiteral("File: file"),
                              QStringLiteral("callswindow-devices-choice")));
        // Opening the form asks again for the devices in use; only the choice moves the call somewhere new.
        QTRY_COMPARE_WITH_TIMEOUT(moves->seen().count(QStringLiteral("File: file")), 1, EventTimeoutMs);
        QCOMPARE(moves->seen().last(), QStringLiteral("File: file"));

        QVERIFY(chooseInCombo(window, "inputAudioDeviceCBox", QStringLiteral("File: file")));
        QTRY_COMPARE_WITH_TIMEOUT(moves->seen().count(QStringLiteral("File: file")), 2, EventTimeoutMs);
        const auto engineDevices = inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            return QStringList{QString::fromStdString(core->getInputAudioDevice()->getId()),
                               QString::fromStdString(core->getOutputAudioDevice()->getId())};
        });
        QCOMPARE(engineDevices, (QStringList{QStringLiteral("File: file"), QStringLiteral("File: file")}));

        // A quarter along the speaker's slider is a quarter of the call's speaker gain.
        QVERIFY(clickItem(window, find(window, "speakerVolume"), 0.25));
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(inSdkThread([]() {
                                              auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                                              return call ? call->getSpeakerVolumeGain() : -1.0f;
                                          }) -
                                          0.25f) < 0.06f,
                                 EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-devices"), window);

        // Back to the silent cards, for the tests that follow.
        inSdkThread([engineCall, moves]() {
            engineCall->removeListener(moves);
            auto core = CoreModel::getInstance()->getCore();
            for (const auto &device : core->getExtendedAudioDevices())
                if (device->getId() == "Null: null") {
                    core->setInputAudioDevice(device);
                    core->setOutputAudioDevice(device);
                    core->setDefaultInputAudioDevice(device);
                    core->setDefaultOutputAudioDevice(device);
                }
            return true;
        });
    }

    // Square cells as large as the area allows, the grid centred: each item's colour is found in the middle of the
    // cell its position gives.
    void mosaicPlacesItemsInTheLargestSquareCells_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("nothing") << 0 << QSize(400, 400) << 1 << 1;
        QTest::newRow("one item") << 1 << QSize(400, 400) << 1 << 1;
        QTest::newRow("two in a wide area") << 2 << QSize(800, 400) << 1 << 2;
        QTest::newRow("two in a square, the squarer grid") << 2 << QSize(400, 400) << 2 << 2;
        QTest::newRow("three in a square") << 3 << QSize(400, 400) << 2 << 2;
        QTest::newRow("five in a strip") << 5 << QSize(900, 300) << 1 << 5;
        QTest::newRow("six in a tall area") << 6 << QSize(300, 700) << 3 << 2;
        QTest::newRow("no room beside the margin") << 3 << QSize(10, 400) << 1 << 1;
        QTest::newRow("less than the margin") << 2 << QSize(400, 4) << 1 << 1;
    }

    void mosaicPlacesItemsInTheLargestSquareCells() {
        QFETCH(int, count);
        QFETCH(QSize, area);
        QFETCH(int, rows);
        QFETCH(int, columns);
        std::unique_ptr<QQuickWindow> window(mosaicWindow(area));
        QVERIFY(window);
        auto mosaic = find(window.get(), "mosaic");
        for (int index = 0; index < count; ++index) {
            const QVariant item = QVariantMap{{"colour", MosaicColours[index]}};
            QVERIFY(QMetaObject::invokeMethod(mosaic, "appendItem", Q_ARG(QVariant, item)));
        }
        auto grid = find(window.get(), "mosaicGrid");
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("rows").toInt(), rows, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("columns").toInt(), columns, EventTimeoutMs);
        const qreal cell =
            std::min((area.width() - MosaicMargin) / qreal(columns), (area.height() - MosaicMargin) / qreal(rows));
        // Without room for a cell the grid keeps its last cells rather than taking empty ones.
        if (cell < 1)
            return;
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("cellWidth").toReal(), cell, EventTimeoutMs);
        QCOMPARE(grid->property("cellHeight").toReal(), cell);
        const QPointF origin((area.width() - cell * columns) / 2, (area.height() - cell * rows) / 2);
        QImage picture;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                picture = window->grabWindow();
                for (int index = 0; index < count; ++index) {
                    const QPoint centre =
                        (origin + QPointF(cell * (index % columns + 0.5), cell * (index / columns + 0.5))).toPoint();
                    if (picture.pixelColor(centre) != QColor(MosaicColours[index]))
                        return false;
                }
                return true;
            }(),
            EventTimeoutMs);
        picture.save(
            QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR))
                .filePath(QStringLiteral("mosaic-%1-%2x%3.png").arg(count).arg(area.width()).arg(area.height())));
    }

    // Items that would change the grid wait aside; the model's own edge cases change nothing.
    void mosaicKeepsBackItemsThatWouldChangeTheGrid() {
        std::unique_ptr<QQuickWindow> window(mosaicWindow(QSize(400, 400)));
        QVERIFY(window);
        auto mosaic = find(window.get(), "mosaic");
        const auto count = [mosaic]() {
            return mosaic->property("delegateModel").value<QObject *>()->property("count").toInt();
        };
        const auto buffered = [mosaic]() {
            return mosaic->property("bufferModels").value<QObject *>()->property("count").toInt();
        };
        const auto item = [](int index) { return QVariant(QVariantMap{{"colour", MosaicColours[index]}}); };
        for (int index = 0; index < 3; ++index)
            QVERIFY(QMetaObject::invokeMethod(mosaic, "appendItem", Q_ARG(QVariant, item(index))));
        // Three items already take 2 x 2: a fourth fits, a fifth would need a third column.
        QVERIFY(QMetaObject::invokeMethod(mosaic, "add", Q_ARG(QVariant, item(3))));
        QCOMPARE(count(), 4);
        QCOMPARE(buffered(), 0);
        QVERIFY(QMetaObject::invokeMethod(mosaic, "add", Q_ARG(QVariant, item(4))));
        QCOMPARE(count(), 4);
        QCOMPARE(buffered(), 1);
        QVariant added;
        QVERIFY(QMetaObject::invokeMethod(mosaic, "tryToAdd", Q_RETURN_ARG(QVariant, added), Q_ARG(QVariant, item(5))));
        QCOMPARE(added.toBool(), false);
        QCOMPARE(count(), 4);
        QVERIFY(QMetaObject::invokeMethod(mosaic, "remove", Q_ARG(QVariant, 4)));
        QCOMPARE(count(), 4);
        QVERIFY(QMetaObject::invokeMethod(mosaic, "remove", Q_ARG(QVariant, 0)));
        QCOMPARE(count(), 3);
        QVERIFY(QMetaObject::invokeMethod(mosaic, "tryToAdd", Q_RETURN_ARG(QVariant, added), Q_ARG(QVariant, item(5))));
        QCOMPARE(added.toBool(), true);
        QCOMPARE(count(), 4);
        QVERIFY(QMetaObject::invokeMethod(mosaic, "clear"));
        QCOMPARE(count(), 0);
        QCOMPARE(buffered(), 0);
    }

    // The grid of a two-party call: the local camera in the first cell, the peer's video in the second, side by side
    // in a wide area; the tiles go once the call is over.
    void callGridShowsThePreviewAndThePeer() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> callWindow = answeredCallWindow(bob, true);
        QVERIFY(callWindow);
        QTRY_VERIFY_WITH_TIMEOUT(callList()->getCurrentCallCore(), EventTimeoutMs);
        // The newest item of a call draws its video: the grid comes once the calls window draws, and takes over.
        QTRY_VERIFY_WITH_TIMEOUT(
            find(callWindow, "activeSpeakerSticker") &&
                patternMismatch(callWindow->grabWindow(),
                                sceneRect(find(callWindow, "activeSpeakerSticker")).adjusted(20, 20, -20, -20))
                    .isEmpty(),
            EventTimeoutMs);
        // The test keeps the handle it gives QML; QML must not collect it.
        std::unique_ptr<CallGui> call(callList()->getCurrentCall());
        QQmlEngine::setObjectOwnership(call.get(), QQmlEngine::CppOwnership);
        std::unique_ptr<QQuickWindow> window(fixtureWindow(R"(
            import QtQuick
            import Parlovox
            Window {
                id: window
                property CallGui call: null
                width: 800; height: 400; color: "black"
                Item {
                    id: mainItem
                    property var callState: window.call ? window.call.core.state : undefined
                    property string localAddress: window.call ? window.call.core.localAddress : ""
                    anchors.fill: parent
                    CallGridLayout { objectName: "grid"; anchors.fill: parent; call: window.call }
                }
            })"));
        QVERIFY(window);
        window->setProperty("call", QVariant::fromValue<QObject *>(call.get()));
        QTRY_VERIFY_WITH_TIMEOUT(find(window.get(), "gridTile0") && find(window.get(), "gridTile1"), EventTimeoutMs);
        // Looked up at each look: the grid rebuilds its tiles whenever it decides anew.
        const auto preview = [&window]() { return find(window.get(), "gridTile0"); };
        const auto peer = [&window]() { return find(window.get(), "gridTile1"); };
        const auto videoShown = [](QQuickItem *tile) { return tile && tile->property("videoShown").toBool(); };
        // 1 x 2 in a 2:1 area: two cells of 400, each tile a little smaller than its cell.
        QTRY_COMPARE_WITH_TIMEOUT(find(window.get(), "mosaicGrid")->property("cellWidth").toReal(), 400.0,
                                  EventTimeoutMs);
        QCOMPARE(sceneRect(preview()).topLeft(), QPoint(0, 0));
        QCOMPARE(sceneRect(peer()).topLeft(), QPoint(400, 0));
        QCOMPARE(sceneRect(peer()).size(), sceneRect(preview()).size());
        QVERIFY(sceneRect(peer()).width() > 350 && sceneRect(peer()).width() < 400);
        QVERIFY(preview()->property("previewEnabled").toBool());
        QVERIFY(!peer()->property("previewEnabled").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(videoShown(peer()), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(patternMismatch(window->grabWindow(), sceneRect(peer()).adjusted(20, 20, -20, -20)),
                                  QString(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(videoShown(preview()), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            patternMismatch(window->grabWindow(), sceneRect(preview()).adjusted(20, 20, -20, -20)), QString(),
            EventTimeoutMs);
        screenshot(QStringLiteral("callgrid-two-party"), window.get());

        bob->call()->terminate();
        const auto gone = [](QQuickItem *tile) { return !tile || !tile->isVisible(); };
        QTRY_VERIFY_WITH_TIMEOUT(gone(peer()) && gone(preview()), EventTimeoutMs);
    }

    // The layout form marks the layout the call reports, asks for another on a click without moving its mark, and
    // offers nothing while the call is paused or absent.
    void layoutFormAsksAndFollowsTheCall() {
        // Declared first so that it outlives the window that shows it.
        std::unique_ptr<CallGui> call;
        std::unique_ptr<QQuickWindow> window(fixtureWindow(R"(
            import QtQuick
            import Parlovox
            Window {
                property alias form: form
                width: 400; height: 400
                ChangeLayoutForm { id: form; objectName: "form"; anchors.fill: parent }
            })"));
        QVERIFY(window);
        auto form = find(window.get(), "form");
        const auto rows = [&window]() {
            QString marks;
            for (const char *row : {"layoutRow0", "layoutRow1", "layoutRow2"}) {
                auto item = find(window.get(), row);
                marks += item->isEnabled() ? (item->property("checked").toBool() ? 'X' : 'o')
                                           : (item->property("checked").toBool() ? 'x' : '-');
            }
            return marks;
        };
        // No call: the grid is marked, nothing can be chosen.
        QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringLiteral("x--"), EventTimeoutMs);

        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> callWindow = answeredCallWindow(bob);
        QVERIFY(callWindow);
        QVERIFY(callList()->getCurrentCallCore());
        call.reset(callList()->getCurrentCall());
        QQmlEngine::setObjectOwnership(call.get(), QQmlEngine::CppOwnership);
        form->setProperty("call", QVariant::fromValue<QObject *>(call.get()));
        // A two-party call reports the active speaker.
        QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringLiteral("oXo"), EventTimeoutMs);
        QSignalSpy asked(form, SIGNAL(changeLayoutRequested(int)));
        QVERIFY(clickItem(window.get(), find(window.get(), "layoutRow0")));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toInt(), 0);
        QCOMPARE(rows(), QStringLiteral("oXo"));
        QVERIFY(clickItem(window.get(), find(window.get(), "layoutRow1")));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().first().toInt(), 1);
        QCOMPARE(rows(), QStringLiteral("oXo"));
        screenshot(QStringLiteral("changelayoutform"), window.get());

        call->getCore()->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringLiteral("-x-"), EventTimeoutMs);
        QVERIFY(!clickItem(window.get(), find(window.get(), "layoutRow2")));
        call->getCore()->lSetPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringLiteral("oXo"), EventTimeoutMs);
    }

    // Blind transfer from the transfer panel's search: the peer goes to a third phone typed in, once the user has
    // confirmed; refusing the confirmation sends nothing.
    void transfersThePeerToAThirdPhoneTypedInTheSearch() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        auto carol = registeredPeer("carol");
        QVERIFY(carol);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        QVERIFY(click(window, "transferCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("callTransferPanel"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "searchField"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Transfer bob to…"));
        // One call only: no other call to offer, no group call.
        QVERIFY(!shown(window, "currentCallsLabel") && !shown(window, "groupCreationButton"));

        // The docked pad types into the search and sends nothing into the call.
        QVERIFY(click(window, "numericPadButton"));
        auto pad = find(window, "numPad");
        QTRY_VERIFY_WITH_TIMEOUT(pad && pad->isVisible(), EventTimeoutMs);
        QVERIFY(!shown(window, "launchCallButton"));
        const QRect panel = sceneRect(find(window, "rightPanel"));
        QTRY_COMPARE_WITH_TIMEOUT(sceneRect(find(window, "numPadBackground")).bottom(), panel.bottom(), EventTimeoutMs);
        QCOMPARE(sceneRect(find(window, "numPadBackground")).width(), panel.width());
        QVERIFY(click(window, "numPadKey2"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "searchField"), QStringLiteral("2"), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-transfer-pad"), window);
        QVERIFY(bob->receivedKeys.empty());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!pad->isVisible(), EventTimeoutMs);
        QCOMPARE(loadedPanel(window), QStringLiteral("callTransferPanel"));

        QVERIFY(click(window, "searchField"));
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const char key : carol->uri())
            QTest::keyClick(window, key);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(window), EventTimeoutMs);
        QVERIFY(
            findText(window->contentItem(),
                     QStringLiteral("You are going to transfer bob to %1.").arg(QString::fromStdString(carol->uri()))));
        screenshot(QStringLiteral("callswindow-transfer-confirm"), window);
        QVERIFY(clickItem(window, confirmButton(window)));
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QCOMPARE(QString::fromStdString(carol->call()->getRemoteAddress()->getUsername()), QStringLiteral("bob"));
        // The main window comes forward and tells it.
        auto main = App::getInstance()->getMainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(findText(main->contentItem(), QStringLiteral("Call forwarded")), EventTimeoutMs);
        // The program is out of it: its call ends and its window goes.
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }

    // A second call started from the new-call panel's docked pad, then an attended transfer from the transfer panel's
    // list of the other calls: the two peers end up talking to each other, and the program's calls are over.
    void attendedTransferJoinsTheTwoOtherParties() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        auto carol = registeredPeer("carol");
        QVERIFY(carol);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        QVERIFY(click(window, "pauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::PausedByRemote, EventTimeoutMs);

        QVERIFY(click(window, "newCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("newCallPanel"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("New call"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "numericPadButton"), EventTimeoutMs);
        QVERIFY(!shown(window, "currentCallsLabel") && !shown(window, "groupCreationButton"));
        QVERIFY(click(window, "numericPadButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "launchCallButton"), EventTimeoutMs);
        QVERIFY(focusSearchField(window));
        for (const char key : carol->uri())
            QTest::keyClick(window, key);
        // The pad's erase key takes the last character, its keys type at the end.
        QVERIFY(click(window, "eraseButton"));
        QVERIFY(click(window, "numPadKey1") && click(window, "eraseButton"));
        const std::string uri = carol->uri();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "searchField"), QString::fromStdString(uri.substr(0, uri.size() - 1)),
                                  EventTimeoutMs);
        QVERIFY(click(window, "searchField"));
        // A click puts the cursor where it lands; the last character goes at the end.
        QTest::keyClick(window, Qt::Key_End);
        QTest::keyClick(window, uri.back());
        // The search publishes its text a moment after the last key.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "searchBar"), QString::fromStdString(uri), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-new-call-pad"), window);
        QVERIFY(click(window, "launchCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        // The new call is the window's call: the panel has closed.
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QString(), EventTimeoutMs);
        QVERIFY(!checked(window, "newCallButton"));
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("carol"), EventTimeoutMs);

        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "transferCallButton"), EventTimeoutMs);
        QVERIFY(click(window, "transferCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("callTransferPanel"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Transfer carol to…"));
        // Bob's call, and only it, is offered.
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "currentCallsLabel") && shown(window, "transferButton"), EventTimeoutMs);
        QCOMPARE(find(window, "currentCallsList")->property("count").toInt(), 1);
        QCOMPARE(textOf(window, "currentCallsLabel"), QStringLiteral("Ongoing call"));
        screenshot(QStringLiteral("callswindow-transfer-other-calls"), window);

        // Refused first: nothing moves.
        QVERIFY(click(window, "transferButton"));
        QTRY_VERIFY_WITH_TIMEOUT(cancelButton(window), EventTimeoutMs);
        QVERIFY(clickItem(window, cancelButton(window)));
        QTRY_VERIFY_WITH_TIMEOUT(!confirmButton(window), EventTimeoutMs);
        QCOMPARE(carol->state(), parlovox::Call::State::StreamsRunning);
        QCOMPARE(bob->core->getCallsNb(), 1);

        QVERIFY(click(window, "transferButton"));
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(window), EventTimeoutMs);
        QVERIFY(clickItem(window, confirmButton(window)));
        // Bob calls carol in place of the program, carol's phone takes it without ringing.
        QTRY_VERIFY_WITH_TIMEOUT(bob->call() && bob->call()->getRemoteAddress()->getUsername() == "carol" &&
                                     bob->state() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(carol->call()->getRemoteAddress()->getUsername() == "bob" &&
                                     carol->state() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
        bob->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }

    // A transfer to an address nobody answers at: the busy popup shows while it starts, then the failure toast,
    // and the call goes on.
    void failedTransferTellsTheUser() {
        auto bob = sharedPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        QVERIFY(click(window, "transferCallButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "searchField"), EventTimeoutMs);
        QVERIFY(focusSearchField(window));
        for (const char key : "sip:nobody@" + gRegistrar->domain())
            if (key)
                QTest::keyClick(window, key);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(window), EventTimeoutMs);
        QVERIFY(clickItem(window, confirmButton(window)));
        QTRY_VERIFY_WITH_TIMEOUT(findText(window->contentItem(), QStringLiteral("Transfer failed")), EventTimeoutMs);
        QVERIFY(findText(window->contentItem(), QStringLiteral("Error")));
        QVERIFY(!findText(window->contentItem(), QStringLiteral("Transfer in progress, please wait")));
        screenshot(QStringLiteral("callswindow-transfer-failed"), window);
        // The call the user wanted to hand over is still the window's, running.
        QCOMPARE(callList()->rowCount(), 1);
        QCOMPARE(callList()->getCurrentCallCore()->getState(), ParlovoxEnums::CallState::StreamsRunning);
        QVERIFY(callsWindow() == window);
        inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
        // Both of the peer's calls, the one to the user and the one it tried for the transfer, are gone.
        QTRY_VERIFY_WITH_TIMEOUT(bob->core->getCalls().empty(), EventTimeoutMs);
    }

    void zrtpCallAsksForTheCodeCheck_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("the code the peer reads") << true;
        QTest::newRow("another code") << false;
    }

    // A ZRTP call asks for the code check as it connects; the code the other party reads closes the check, marks the
    // call end-to-end encrypted and slides in "Device trusted"; another code keeps the check open on its alert.
    void zrtpCallAsksForTheCodeCheck() {
        QFETCH(bool, right);
        auto bob = sharedPeer(right ? "bob" : "carol");
        QVERIFY(bob);
        QVERIFY(inSdkThread([uri = bob->uri()]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createCallParams(nullptr);
            params->setMediaEncryption(parlovox::MediaEncryption::ZRTP);
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(uri), params) != nullptr;
        }));
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QCOMPARE(bob->call()->accept(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "codeButton"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "encryptionStatusText"), QStringLiteral("Validation required"),
                                  EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!bob->call()->getLocalAuthenticationToken().empty(), EventTimeoutMs);
        const QString peerCode = QString::fromStdString(bob->call()->getLocalAuthenticationToken());
        // The code buttons come from a repeater: they are found through the item tree.
        QQuickItem *pick = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                pick = nullptr;
                auto grid = find(window, "securityGridView");
                for (auto button : grid ? grid->childItems() : QList<QQuickItem *>())
                    if (button->objectName() == QStringLiteral("codeButton") && button->isVisible() &&
                        (button->property("text").toString() == peerCode) == right)
                        pick = button;
                return pick != nullptr;
            }(),
            EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-zrtp-check"), window);
        QVERIFY(clickItem(window, pick));
        auto toast = find(window, "zrtpValidationToast");
        if (right) {
            QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "encryptionStatusText"),
                                      QStringLiteral("End-to-end encrypted call"), EventTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "codeButton"), EventTimeoutMs);
            // The toast slides down into the window.
            QTRY_VERIFY_WITH_TIMEOUT(toast->y() >= 0, EventTimeoutMs);
            screenshot(QStringLiteral("callswindow-zrtp-trusted"), window);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(shown(window, "alertColumn"), EventTimeoutMs);
            QCOMPARE(textOf(window, "encryptionStatusText"), QStringLiteral("Validation required"));
            QVERIFY(toast->y() < 0);
            screenshot(QStringLiteral("callswindow-zrtp-mismatch"), window);
        }
        endCallsWith(bob);
    }

    // The other party pauses: the header says so without the duration, and the pause button shows the pause but
    // cannot undo it; the resumption brings both back.
    void pauseByTheOtherPartyShowsInTheHeaderAndBar() {
        auto bob = sharedPeer("bob");
        QVERIFY(bob);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        QCOMPARE(bob->call()->pause(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("Call paused by remote"),
                                  EventTimeoutMs);
        QVERIFY(!shown(window, "durationText"));
        QVERIFY(checked(window, "pauseButton") && !find(window, "pauseButton")->isEnabled());
        screenshot(QStringLiteral("callswindow-paused-by-remote"), window);
        QCOMPARE(bob->call()->resume(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "durationText"), EventTimeoutMs);
        QVERIFY(!checked(window, "pauseButton") && find(window, "pauseButton")->isEnabled());
        endCallsWith(bob);
    }

    // Closing the window by its frame while two calls run asks first: "Cancel" keeps both calls and the window,
    // "Confirm" ends both and the window closes once they are gone.
    void closingTheWindowWithCallsAsksToEndThemAll() {
        auto bob = sharedPeer("bob");
        QVERIFY(bob);
        auto carol = sharedPeer("carol");
        QVERIFY(carol);
        QPointer<QQuickWindow> window = answeredCallWindow(bob);
        QVERIFY(window);
        Utils::createCall(QString::fromStdString(carol->uri()), {});
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QCOMPARE(carol->call()->accept(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 2, EventTimeoutMs);
        // The window follows the new call once it runs.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("carol"), EventTimeoutMs);

        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(findText(window->contentItem(), QStringLiteral("End all current calls ?")),
                                 EventTimeoutMs);
        QVERIFY(findText(window->contentItem(),
                         QStringLiteral("The window is about to be closed. This will end all current calls.")));
        QVERIFY(window->isVisible());
        screenshot(QStringLiteral("callswindow-end-all"), window);
        QVERIFY(clickItem(window, cancelButton(window)));
        QTRY_VERIFY_WITH_TIMEOUT(!findText(window->contentItem(), QStringLiteral("End all current calls ?")),
                                 EventTimeoutMs);
        QCOMPARE(callList()->rowCount(), 2);
        QVERIFY(window->isVisible());

        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(window), EventTimeoutMs);
        QVERIFY(clickItem(window, confirmButton(window)));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
        QVERIFY(window->property("callTerminatedByUser").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // A group call started from the call page's group pane with three peers picked there, whose names come from the
    // contact book: the grid shows one tile per device, each with its own camera's pattern and its name, this side's
    // camera in the first; in the active-speaker layout a peer that speaks takes the big tile; a peer whose camera
    // goes off shows its avatar, a peer that leaves loses its tile; the participants panel makes one peer an
    // administrator and sends another away, and every side sees the same members.
    void groupCallFromTheCallPageShowsEveryDeviceInItsOwnTile() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        struct Member {
            const char *user;
            const char *name;
            int shift;
            std::shared_ptr<VideoPeer> peer;
        };
        std::vector<Member> members = {
            {"bob", "Bob Marsh", 1, nullptr}, {"carol", "Carol Fenn", 2, nullptr}, {"dave", "Dave Oakes", 3, nullptr}};
        for (auto &member : members) {
            member.peer = registeredPeer(member.user);
            QVERIFY(member.peer);
            member.peer->setPatternShift(member.shift);
        }
        const auto memberOf = [&members](QQuickItem *tile) -> Member * {
            const QString address = tileAddress(tile);
            for (auto &member : members)
                if (address.startsWith(QStringLiteral("sip:%1@").arg(QLatin1String(member.user))))
                    return &member;
            return nullptr;
        };

        // The user picks the three by address in the group pane of the call page.
        auto main = App::getInstance()->getMainWindow();
        QVERIFY(main);
        main->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(main->isActive(), EventTimeoutMs);
        // The suite's account was added after the start: the main page comes as after a sign-in.
        QVERIFY(QMetaObject::invokeMethod(main, "openMainPage", Q_ARG(QVariant, QVariant())));
        QQuickItem *callsTab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(find(main, "tabbar"), EventTimeoutMs);
        QMetaObject::invokeMethod(find(main, "tabbar"), "itemAt", Q_RETURN_ARG(QQuickItem *, callsTab), Q_ARG(int, 0));
        QVERIFY(clickItem(main, callsTab));
        // The new-call pane, unless an earlier call left it open.
        const auto newCallPane = [main]() {
            return shownItem(main->contentItem(), QStringLiteral("newCallForm")) ||
                   (stackSettled(main) &&
                    clickItem(main, shownItem(main->contentItem(), QStringLiteral("newCallButton"))));
        };
        if (!QTest::qWaitFor(newCallPane, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-no-new-call"), main);
            QFAIL("the call page shows no new-call pane");
        }
        // The button may still be settling in the pane that just came: click again until the group pane shows.
        const auto groupPane = [main]() { return shownItem(main->contentItem(), QStringLiteral("groupCallItem")); };
        for (int attempt = 0; attempt < 10 && !groupPane(); ++attempt) {
            QVERIFY(QQuickTest::qWaitForPolish(main));
            if (stackSettled(main))
                clickItem(main, shownItem(main->contentItem(), QStringLiteral("groupCreationButton")));
            if (QTest::qWaitFor([&groupPane]() { return groupPane() != nullptr; }, 1000))
                break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(groupPane() && stackSettled(main), EventTimeoutMs);
        auto pane = groupPane();
        for (const auto &member : members) {
            auto search = findItem(pane, QStringLiteral("participantSearchBar"));
            if (auto clear = findItem(search, QStringLiteral("clearTextButton")); clear && clear->isVisible())
                QVERIFY(clickItem(main, clear));
            QVERIFY(clickItem(main, findItem(search, QStringLiteral("searchField"))));
            for (const char key : member.peer->uri())
                QTest::keyClick(main, key);
            auto suggestions =
                findItem(findItem(pane, QStringLiteral("contactList")), QStringLiteral("suggestionsList"));
            // The list's delegates come and go as its answer grows: the row is looked up at each look.
            const auto row = [&suggestions, &member]() -> QQuickItem * {
                QQuickItem *first = nullptr;
                QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
                return first && first->property("addressFromFilter").toString() ==
                                    QString::fromStdString(member.peer->uri())
                           ? first
                           : nullptr;
            };
            QTRY_VERIFY_WITH_TIMEOUT(row(), EventTimeoutMs);
            QVERIFY(QQuickTest::qWaitForPolish(main));
            QVERIFY(clickItem(main, row()));
            const auto selected = [&row]() {
                auto check = findItem(row(), QStringLiteral("isSelectedCheck"));
                return check && check->isVisible();
            };
            QTRY_VERIFY_WITH_TIMEOUT(selected(), EventTimeoutMs);
        }
        // The three are in the contact book under their full names.
        inSdkThread([&members]() {
            for (const auto &member : members) {
                auto contact = CoreModel::getInstance()->getCore()->createFriend();
                contact->setName(member.name);
                contact->setAddress(parlovox::Factory::get()->createAddress(member.peer->uri()));
                FriendLists::appList()->addFriend(contact);
            }
            return true;
        });
        QVERIFY(clickItem(main, findItem(pane, QStringLiteral("groupName"))));
        for (const char key : std::string("Video sync"))
            QTest::keyClick(main, key);
        screenshot(QStringLiteral("groupcall-picked"), main);
        QVERIFY(clickItem(main, findItem(pane, QStringLiteral("groupCallButton"))));

        for (const auto &member : members) {
            QTRY_VERIFY2_WITH_TIMEOUT(calledByTheFocus(member.peer), focus.log().c_str(), EventTimeoutMs);
            QCOMPARE(member.peer->acceptWithVideo(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->property("isConference").toBool(), EventTimeoutMs);

        // The grid: four tiles, this side's camera first, each peer's own pattern and name in its own tile.
        QVERIFY(chooseLayout(window, 0));
        const auto gridTiles = [&window]() { return ::gridTiles(window); };
        QTRY_COMPARE_WITH_TIMEOUT(gridTiles().size(), 4, EventTimeoutMs);
        // Tiles are looked up again at each look: the layout rebuilds them whenever it decides anew.
        const auto showsOwnPattern = [&](QQuickItem *tile, int shift) {
            return tile && tile->property("videoShown").toBool() &&
                   patternMismatch(window->grabWindow(), sceneRect(tile).adjusted(20, 20, -20, -40), shift).isEmpty();
        };
        const auto tileOf = [&](const Member &member) -> QQuickItem * {
            for (auto tile : gridTiles())
                if (memberOf(tile) == &member)
                    return tile;
            return nullptr;
        };
        QVERIFY(find(window, "gridTile0")->property("previewEnabled").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(showsOwnPattern(find(window, "gridTile0"), 0), EventTimeoutMs);
        QSet<QString> seen;
        for (auto tile : gridTiles().mid(1)) {
            auto member = memberOf(tile);
            QVERIFY2(member, qPrintable(tile->objectName()));
            seen << QLatin1String(member->user);
        }
        QCOMPARE(seen.size(), 3);
        const auto nameShown = [&](const Member &member) {
            auto label = findItem(tileOf(member), QStringLiteral("nameLabel"));
            return label ? label->property("text").toString() : QString();
        };
        for (const auto &member : members) {
            QTRY_COMPARE_WITH_TIMEOUT(nameShown(member), QLatin1String(member.name), EventTimeoutMs);
            QTRY_VERIFY2_WITH_TIMEOUT(
                showsOwnPattern(tileOf(member), member.shift),
                qPrintable(QLatin1String(member.user) + QStringLiteral(": ") +
                           patternMismatch(window->grabWindow(), sceneRect(tileOf(member)).adjusted(20, 20, -20, -40),
                                           member.shift)),
                EventTimeoutMs);
        }
        screenshot(QStringLiteral("groupcall-grid"), window);
        // Outside its rounded outline, each tile's corners show its shadow: darker than the window beside the tile.
        {
            const QImage picture = window->grabWindow();
            for (auto tile : gridTiles()) {
                const QRect area = sceneRect(tile);
                const int beside = picture.pixelColor(area.left() - 3, area.center().y()).lightness();
                for (const QPoint corner : {area.topLeft() + QPoint(1, 1), area.topRight() + QPoint(-1, 1),
                                            area.bottomLeft() + QPoint(1, -1), area.bottomRight() + QPoint(-1, -1)})
                    QVERIFY2(picture.pixelColor(corner).lightness() < beside,
                             qPrintable(QStringLiteral("%1 at %2,%3: %4 against %5 beside it")
                                            .arg(tile->objectName())
                                            .arg(corner.x())
                                            .arg(corner.y())
                                            .arg(picture.pixelColor(corner).lightness())
                                            .arg(beside)));
            }
        }

        // Active speaker: carol's tone makes her the big tile.
        QVERIFY(chooseLayout(window, 1));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "activeSpeakerSticker"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(sideTiles(window).size() >= 3, EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-active-speaker"), window);
        auto &carol = members[1];
        QVERIFY(speakTone(carol.peer, mToneFolder.filePath(QStringLiteral("carol.wav"))));
        // Her voice crosses a restarted capture, the conference server and its notice: on a busy machine that takes
        // more than a moment. The tone loops, so she stays the loudest until she is found.
        QTRY_VERIFY2_WITH_TIMEOUT(
            memberOf(find(window, "activeSpeakerSticker")) == &carol,
            qPrintable(QStringLiteral("the big tile shows ") + tileAddress(find(window, "activeSpeakerSticker"))),
            EventTimeoutMs);
        // Her own picture fills the big tile.
        QTRY_VERIFY_WITH_TIMEOUT(showsOwnPattern(find(window, "activeSpeakerSticker"), carol.shift), EventTimeoutMs);
        // Beside her, the three others, each with its own picture: this side's camera first, then bob's and dave's.
        // A side tile is wider than its picture, which fills its height.
        QTRY_COMPARE_WITH_TIMEOUT(sideTiles(window).size(), 3, EventTimeoutMs);
        QSet<QString> besideHer;
        for (const auto &name : sideTiles(window)) {
            const auto member = memberOf(find(window, qPrintable(name)));
            if (member)
                besideHer << QLatin1String(member->user);
            const auto tile = [&window, &name]() { return find(window, qPrintable(name)); };
            const auto shift = [&]() {
                const auto shown = memberOf(tile());
                return shown ? shown->shift : 0;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(tile() && tile()->property("videoShown").toBool() &&
                                          patternMismatch(window->grabWindow(), sceneRect(tile()), shift()).isEmpty(),
                                      qPrintable(name + QStringLiteral(": ") +
                                                 patternMismatch(window->grabWindow(), sceneRect(tile()), shift())),
                                      EventTimeoutMs);
        }
        QCOMPARE(besideHer, (QSet<QString>{QStringLiteral("bob"), QStringLiteral("dave")}));
        screenshot(QStringLiteral("groupcall-carol-speaks"), window);

        // Bob's camera goes off: back in the grid his tile shows his avatar and no picture.
        QVERIFY(chooseLayout(window, 0));
        QTRY_COMPARE_WITH_TIMEOUT(gridTiles().size(), 4, EventTimeoutMs);
        auto &bob = members[0];
        auto bobParams = bob.peer->core->createCallParams(bob.peer->call());
        bobParams->enableVideo(true);
        bobParams->setVideoDirection(parlovox::MediaDirection::RecvOnly);
        QCOMPARE(bob.peer->call()->update(bobParams), 0);
        // His avatar is drawn, and no picture of his: looked at until the grid has settled on the change.
        const auto avatarDrawn = [&]() {
            auto tile = tileOf(bob);
            auto avatar = tile ? findItem(tile, QStringLiteral("avatar")) : nullptr;
            if (!avatar || !avatar->isVisible() || tile->property("videoShown").toBool())
                return false;
            const QImage picture = window->grabWindow();
            const QRect disc = sceneRect(avatar);
            return pixelsOfLightness(picture, disc, 200, 255) > disc.width() * disc.height() / 2 &&
                   !patternMismatch(picture, sceneRect(tile).adjusted(20, 20, -20, -40), bob.shift).isEmpty();
        };
        if (!QTest::qWaitFor(avatarDrawn, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-bob-no-avatar"), window);
            QFAIL("bob's tile does not show his avatar alone");
        }
        // The others still show their pictures.
        QTRY_VERIFY_WITH_TIMEOUT(showsOwnPattern(tileOf(carol), carol.shift), EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-bob-camera-off"), window);

        // Dave hangs up: his tile goes, three stay.
        auto &dave = members[2];
        // Each decision builds the view anew, even when it chooses the same one.
        QPointer<QQuickItem> gridBefore = find(window, "mosaicGrid");
        QVERIFY(gridBefore);
        QCOMPARE(dave.peer->call()->terminate(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(gridTiles().size(), 3, EventTimeoutMs);
        QVERIFY(!tileOf(dave));
        QTRY_VERIFY_WITH_TIMEOUT(gridBefore.isNull(), EventTimeoutMs);
        // The grid closes up: the three tiles apart from each other, all inside the video area.
        const auto closedUp = [&]() {
            const QRect area = sceneRect(find(window, "callLayoutLoader"));
            const auto tiles = gridTiles();
            for (int index = 0; index < tiles.size(); ++index) {
                if (!area.contains(sceneRect(tiles[index])))
                    return false;
                for (int other = 0; other < index; ++other)
                    if (sceneRect(tiles[index]).intersects(sceneRect(tiles[other])))
                        return false;
            }
            return tiles.size() == 3;
        };
        QTRY_VERIFY_WITH_TIMEOUT(closedUp(), EventTimeoutMs);
        // The rebuilt tiles draw their pictures at once, not black: this side's camera, carol's, bob's avatar.
        const auto picturesBack = [&]() {
            return showsOwnPattern(find(window, "gridTile0"), 0) && showsOwnPattern(tileOf(carol), carol.shift) &&
                   avatarDrawn();
        };
        if (!QTest::qWaitFor(picturesBack, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-dave-left-black"), window);
            QFAIL("a tile of the rebuilt grid shows no picture");
        }
        screenshot(QStringLiteral("groupcall-dave-left"), window);

        // The participants panel: carol becomes an administrator, bob is sent away.
        QVERIFY(click(window, "participantListButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("participantListPanel"), EventTimeoutMs);
        const auto row = [&window](const QString &name) -> QQuickItem * {
            auto list = find(window, "participantListView");
            for (int index = 0; list && index < 8; ++index) {
                auto item = findItem(list, QStringLiteral("participantRow%1").arg(index));
                if (item && findItem(item, QStringLiteral("participantName"))->property("text").toString() == name)
                    return item;
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(row(QLatin1String(carol.name)) && row(QLatin1String(bob.name)), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "participantListView")->property("isMeAdmin").toBool(), EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-participants"), window);
        const auto adminAtFocus = [](const std::shared_ptr<VideoPeer> &peer) {
            auto call = peer->call();
            auto conference = call ? call->getConference() : nullptr;
            auto me = conference ? conference->getMe() : nullptr;
            return me && me->isAdmin();
        };
        QVERIFY(clickItem(window, findItem(row(QLatin1String(carol.name)), QStringLiteral("adminSwitch"))));
        QTRY_VERIFY_WITH_TIMEOUT(adminAtFocus(carol.peer), EventTimeoutMs);
        QVERIFY(clickItem(window, findItem(row(QLatin1String(bob.name)), QStringLiteral("removeParticipantButton"))));
        QTRY_COMPARE_WITH_TIMEOUT(bob.peer->state(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!row(QLatin1String(bob.name)), EventTimeoutMs);
        // Carol's side and this one see the same two members: this side lists alice and carol, carol alice and her
        // own entry, and neither bob nor dave.
        QTRY_COMPARE_WITH_TIMEOUT(find(window, "participantListView")->property("count").toInt(), 2, EventTimeoutMs);
        const auto carolSees = [&carol]() {
            auto call = carol.peer->call();
            auto conference = call ? call->getConference() : nullptr;
            QSet<QString> users;
            if (!conference)
                return users;
            for (const auto &participant : conference->getParticipantList())
                users << QString::fromStdString(participant->getAddress()->getUsername());
            return users;
        };
        QTRY_VERIFY_WITH_TIMEOUT(carolSees().size() == 2 && carolSees().contains(QStringLiteral("alice")) &&
                                     !carolSees().contains(QStringLiteral("bob")) &&
                                     !carolSees().contains(QStringLiteral("dave")),
                                 EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-bob-removed"), window);
    }

    // Carol speaks, then the user: the user's own window keeps carol in the big tile, under her name and with her
    // picture, and this side's camera stays in its own tile beside the two others. A member's shared screen then
    // takes the big tile under that member's name.
    void theSpeakersOwnWindowKeepsTheMemberWhoSpokeBefore() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        std::vector<GroupMember> members;
        QPointer<QQuickWindow> window;
        startGroupCallOfFour(members, window);
        if (QTest::currentTestFailed())
            return;
        const auto &alice = members[0];
        const auto &bob = members[1];
        const auto &carol = members[2];
        const auto &dave = members[3];
        QVERIFY(chooseLayout(window, 1));
        const auto bigTile = [&window]() { return find(window, "activeSpeakerSticker"); };
        QVERIFY(speakTone(carol.peer, mToneFolder.filePath(QStringLiteral("carol.wav"))));
        QTRY_VERIFY2_WITH_TIMEOUT(tileMismatch(window, bigTile(), carol).isEmpty(),
                                  qPrintable(tileMismatch(window, bigTile(), carol)), EventTimeoutMs);

        // Carol falls silent and the user speaks: the server names this side's device.
        const auto nullCard = [&carol]() -> std::shared_ptr<parlovox::AudioDevice> {
            for (const auto &device : carol.peer->core->getExtendedAudioDevices())
                if (device->getId() == "Null: null")
                    return device;
            return nullptr;
        };
        QVERIFY(nullCard());
        carol.peer->call()->setInputAudioDevice(nullCard());
        // The program goes back to its silent card for the tests that follow.
        const auto silentAgain = qScopeGuard([]() {
            inSdkThread([]() {
                auto core = CoreModel::getInstance()->getCore();
                for (const auto &device : core->getExtendedAudioDevices())
                    if (device->getId() == "Null: null")
                        core->setInputAudioDevice(device);
                return true;
            });
        });
        QVERIFY(programSpeaks(mToneFolder.filePath(QStringLiteral("alice.wav")), tonefiles::tone(600, 16000, 4000)));
        const auto userSpeaks = []() {
            return inSdkThread([]() {
                auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                auto conference = call ? call->getConference() : nullptr;
                auto speaker = conference ? conference->getActiveSpeakerParticipantDevice() : nullptr;
                return speaker && speaker->getAddress()->getUsername() == "alice";
            });
        };
        const auto speakerState = []() {
            return inSdkThread([]() {
                auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                auto conference = call ? call->getConference() : nullptr;
                auto speaker = conference ? conference->getActiveSpeakerParticipantDevice() : nullptr;
                auto device = call ? call->getInputAudioDevice() : nullptr;
                return QStringLiteral("speaker %1, input %2, muted %3/%4")
                    .arg(QString::fromStdString(speaker ? speaker->getAddress()->asString() : "none"),
                         QString::fromStdString(device ? device->getId() : "none"))
                    .arg(call && call->getMicrophoneMuted())
                    .arg(conference && conference->getMicrophoneMuted());
            });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(userSpeaks(), qPrintable(speakerState()), EventTimeoutMs);
        // The view may be built anew on the change: every tile is looked up at each look.
        const auto sideTileOf = [&window](const GroupMember &member) -> QQuickItem * {
            for (const auto &name : sideTiles(window))
                if (tileAddress(find(window, qPrintable(name))).startsWith(QStringLiteral("sip:%1@").arg(member.user)))
                    return find(window, qPrintable(name));
            return nullptr;
        };
        const auto allRight = [&]() {
            QStringList wrong;
            if (const auto big = tileMismatch(window, bigTile(), carol); !big.isEmpty())
                wrong << QStringLiteral("big tile: ") + big;
            if (!find(window, "sideSticker0") || !find(window, "sideSticker0")->property("previewEnabled").toBool())
                wrong << QStringLiteral("this side's camera is not first");
            for (const auto *member : {&alice, &bob, &dave})
                if (const auto side = tileMismatch(window, sideTileOf(*member), *member, true); !side.isEmpty())
                    wrong << member->user + QStringLiteral(": ") + side;
            if (sideTileOf(carol))
                wrong << QStringLiteral("carol is beside herself");
            return wrong.join(QStringLiteral("; "));
        };
        if (!QTest::qWaitFor([&]() { return userSpeaks() && allRight().isEmpty(); }, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-user-speaks-wrong"), window);
            QFAIL(qPrintable(allRight()));
        }
        screenshot(QStringLiteral("groupcall-user-speaks"), window);

        // Bob shares his screen: the big tile shows it under his name, not the speaker's.
        auto screen = std::make_shared<parlovox::VideoSourceDescriptor>();
        screen->setScreenSharing(parlovox::VideoSourceScreenSharingType::Display, nullptr);
        bob.peer->call()->setVideoSource(screen);
        auto params = bob.peer->core->createCallParams(bob.peer->call());
        params->enableScreenSharing(true);
        params->enableVideo(true);
        params->setVideoDirection(parlovox::MediaDirection::SendRecv);
        QCOMPARE(bob.peer->call()->update(params), 0);
        const auto screenShown = [&]() {
            auto big = bigTile();
            auto label = big ? findItem(big, QStringLiteral("nameLabel")) : nullptr;
            if (!big || !tileAddress(big).startsWith(QStringLiteral("sip:bob@")) || !label ||
                !label->property("text").toString().startsWith(bob.user, Qt::CaseInsensitive) ||
                !big->property("videoShown").toBool())
                return false;
            // The display's picture, the call's window on it: neither any member's camera nor one flat colour.
            const QImage picture = window->grabWindow();
            const QRect area = sceneRect(big).adjusted(20, 20, -20, -40);
            for (int shift = 0; shift < 8; ++shift)
                if (patternMismatch(picture, area, shift).isEmpty())
                    return false;
            QSet<QRgb> colours;
            for (int y = area.top(); y <= area.bottom(); y += 3)
                for (int x = area.left(); x <= area.right(); x += 3)
                    colours.insert(picture.pixel(x, y) & 0xf0f0f0);
            return colours.size() > 20;
        };
        if (!QTest::qWaitFor(screenShown, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-bob-shares-wrong"), window);
            QFAIL(qPrintable(QStringLiteral("the big tile shows %1 as \"%2\"")
                                 .arg(tileAddress(bigTile()),
                                      findItem(bigTile(), QStringLiteral("nameLabel"))->property("text").toString())));
        }
        // Beside it every other member keeps his own picture.
        const auto othersShown = [&]() {
            QStringList wrong;
            for (const auto *member : {&alice, &carol, &dave})
                if (const auto side = tileMismatch(window, sideTileOf(*member), *member, true); !side.isEmpty())
                    wrong << member->user + QStringLiteral(": ") + side;
            return wrong.join(QStringLiteral("; "));
        };
        if (!QTest::qWaitFor([&]() { return othersShown().isEmpty(); }, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-bob-shares-others-wrong"), window);
            QFAIL(qPrintable(othersShown()));
        }
        screenshot(QStringLiteral("groupcall-bob-shares"), window);
    }

    // The user who starts a group call is told the encryption its media use, as its members are: the server offers
    // SRTP with SDES keys.
    void theGroupCallsCreatorIsToldItsMediaEncryption() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        std::vector<GroupMember> members;
        QPointer<QQuickWindow> window;
        startGroupCallOfFour(members, window);
        if (QTest::currentTestFailed())
            return;
        const auto used = []() {
            return inSdkThread([]() {
                auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                auto params = call ? call->getCurrentParams() : nullptr;
                return params ? int(params->getMediaEncryption()) : -1;
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(used(), int(parlovox::MediaEncryption::SRTP), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "encryptionStatusText"),
                                  QStringLiteral("Point-to-point encrypted call"), EventTimeoutMs);
        // A change of layout renegotiates the media, which stay encrypted.
        QVERIFY(chooseLayout(window, 1));
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() {
                                      auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                                      return call ? int(call->getState()) : -1;
                                  }),
                                  int(parlovox::Call::State::StreamsRunning), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(used(), int(parlovox::MediaEncryption::SRTP), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "encryptionStatusText"),
                                  QStringLiteral("Point-to-point encrypted call"), EventTimeoutMs);
        QVERIFY(click(window, "encryptionStatusText"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "encryptionLine"), QStringLiteral("Media encryption : SRTP"),
                                  EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-creator-encryption"), window);
    }

    // The conference's model records the group call into the file it is given, and stops when asked.
    void aGroupCallIsRecordedIntoTheFileItIsGiven() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        std::vector<GroupMember> members;
        QPointer<QQuickWindow> window;
        startGroupCallOfFour(members, window);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(
            callList()->getCurrentCallCore() && callList()->getCurrentCallCore()->getConferenceCore(), EventTimeoutMs);
        auto model = callList()->getCurrentCallCore()->getConferenceCore()->getModel();
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("team-sync.mkv")).toStdString();
        const auto call = [model]() { return model->getMonitor()->getCall(); };
        inSdkThread([model, path]() {
            model->setRecordFile(path);
            return true;
        });
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([call]() { return call()->getParams()->getRecordFile(); }), path,
                                  EventTimeoutMs);
        const auto recording = [call]() {
            return inSdkThread([call]() {
                auto params = call()->getCurrentParams();
                return params && params->isRecording();
            });
        };
        QVERIFY(!recording());
        inSdkThread([model]() {
            model->startRecording();
            return true;
        });
        QVERIFY(recording());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QString::fromStdString(path)), EventTimeoutMs);
        inSdkThread([model]() {
            model->stopRecording();
            return true;
        });
        QVERIFY(!recording());
        QVERIFY(QFileInfo(QString::fromStdString(path)).size() > 0);
    }

    // Four members in the grid, each tile with its member's picture and name; in the audio-only layout no picture
    // comes, and every tile shows its member's avatar and name instead of a black area.
    void everyTileShowsItsMembersPictureOrAvatarAndName() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to assign \\[undefined\\]")));
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        std::vector<GroupMember> members;
        QPointer<QQuickWindow> window;
        startGroupCallOfFour(members, window);
        if (QTest::currentTestFailed())
            return;
        const auto tileOf = [&window](const GroupMember &member) -> QQuickItem * {
            for (auto tile : gridTiles(window))
                if (tileAddress(tile).startsWith(QStringLiteral("sip:%1@").arg(member.user)))
                    return tile;
            return nullptr;
        };
        QVERIFY(chooseLayout(window, 0));
        const auto picturesShown = [&]() {
            QStringList wrong;
            for (const auto &member : members)
                if (const auto tile = tileMismatch(window, tileOf(member), member); !tile.isEmpty())
                    wrong << member.user + QStringLiteral(": ") + tile;
            return wrong.join(QStringLiteral("; "));
        };
        if (!QTest::qWaitFor([&]() { return picturesShown().isEmpty(); }, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-four-grid-wrong"), window);
            QFAIL(qPrintable(picturesShown()));
        }
        QVERIFY(gridTiles(window).first()->property("previewEnabled").toBool());
        screenshot(QStringLiteral("groupcall-four-grid"), window);

        QVERIFY(chooseLayout(window, 2));
        const auto avatarsShown = [&]() {
            QStringList wrong;
            const QImage picture = window->grabWindow();
            for (const auto &member : members) {
                auto tile = tileOf(member);
                auto avatar = tile ? findItem(tile, QStringLiteral("avatar")) : nullptr;
                auto label = tile ? findItem(tile, QStringLiteral("nameLabel")) : nullptr;
                if (!avatar || !avatar->isVisible() || !label) {
                    wrong << member.user + QStringLiteral(": no avatar");
                    continue;
                }
                const QRect disc = sceneRect(avatar);
                const QRect inside = sceneRect(tile).adjusted(20, 20, -20, -20);
                if (pixelsOfLightness(picture, disc, 200, 255) <= disc.width() * disc.height() / 2)
                    wrong << member.user + QStringLiteral(": the avatar is not drawn");
                if (pixelsOfLightness(picture, inside, 0, 20) >= inside.width() * inside.height() / 100)
                    wrong << member.user + QStringLiteral(": black");
                if (!label->property("text").toString().startsWith(member.user, Qt::CaseInsensitive))
                    wrong << member.user + QStringLiteral(": named ") + label->property("text").toString();
            }
            return wrong.join(QStringLiteral("; "));
        };
        if (!QTest::qWaitFor([&]() { return gridTiles(window).size() == 4 && avatarsShown().isEmpty(); },
                             EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-four-audio-only-wrong"), window);
            QFAIL(qPrintable(avatarsShown()));
        }
        screenshot(QStringLiteral("groupcall-four-audio-only"), window);
    }

    // Dave's camera stops sending while his video stays on; the grid is then built anew, with new renderers. His tile
    // has no picture to draw and shows his avatar, not a black area, while the others show theirs; once he sends
    // again his picture comes.
    void aTileWithoutItsFirstPictureShowsTheAvatar() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        std::vector<GroupMember> members;
        QPointer<QQuickWindow> window;
        startGroupCallOfFour(members, window);
        if (QTest::currentTestFailed())
            return;
        const auto tileOf = [&window](const GroupMember &member) -> QQuickItem * {
            for (auto tile : gridTiles(window))
                if (tileAddress(tile).startsWith(QStringLiteral("sip:%1@").arg(member.user)))
                    return tile;
            return nullptr;
        };
        const auto &dave = members[3];
        QVERIFY(chooseLayout(window, 0));
        QTRY_VERIFY2_WITH_TIMEOUT(tileMismatch(window, tileOf(dave), dave).isEmpty(),
                                  qPrintable(tileMismatch(window, tileOf(dave), dave)), EventTimeoutMs);
        const auto sendsPictures = [&dave](bool sends) {
            dave.peer->core->getConfig()->setBool("video", "capture", sends);
            auto params = dave.peer->core->createCallParams(dave.peer->call());
            params->enableVideo(true);
            return dave.peer->call()->update(params) == 0;
        };
        QVERIFY(sendsPictures(false));
        const auto daveAnswered = [&dave]() { return dave.peer->state() == parlovox::Call::State::StreamsRunning; };
        QTRY_VERIFY_WITH_TIMEOUT(daveAnswered(), EventTimeoutMs);
        QPointer<QQuickItem> gridBefore = find(window, "mosaicGrid");
        QVERIFY(chooseLayout(window, 1));
        QVERIFY(chooseLayout(window, 0));
        QTRY_VERIFY_WITH_TIMEOUT(gridBefore.isNull() && gridTiles(window).size() == 4, EventTimeoutMs);
        const auto avatarInstead = [&]() {
            QStringList wrong;
            for (const auto &member : members)
                if (member.user != dave.user)
                    if (const auto tile = tileMismatch(window, tileOf(member), member); !tile.isEmpty())
                        wrong << member.user + QStringLiteral(": ") + tile;
            auto tile = tileOf(dave);
            auto avatar = tile ? findItem(tile, QStringLiteral("avatar")) : nullptr;
            if (!avatar || !avatar->isVisible()) {
                wrong << QStringLiteral("dave: no avatar");
            } else {
                const QImage picture = window->grabWindow();
                const QRect disc = sceneRect(avatar);
                const QRect inside = sceneRect(tile).adjusted(20, 20, -20, -20);
                if (pixelsOfLightness(picture, disc, 200, 255) <= disc.width() * disc.height() / 2)
                    wrong << QStringLiteral("dave: the avatar is not drawn");
                if (pixelsOfLightness(picture, inside, 0, 20) >= inside.width() * inside.height() / 100)
                    wrong << QStringLiteral("dave: black");
            }
            return wrong.join(QStringLiteral("; "));
        };
        if (!QTest::qWaitFor([&]() { return avatarInstead().isEmpty(); }, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-no-first-picture-wrong"), window);
            QFAIL(qPrintable(avatarInstead()));
        }
        screenshot(QStringLiteral("groupcall-no-first-picture"), window);

        QVERIFY(sendsPictures(true));
        QTRY_VERIFY2_WITH_TIMEOUT(tileMismatch(window, tileOf(dave), dave).isEmpty(),
                                  qPrintable(tileMismatch(window, tileOf(dave), dave)), EventTimeoutMs);
    }

    // Each member named his own account; the user has none of them among the contacts. The user's window shows each
    // by that name on his tile and in the participants panel, though the server called them by address, with the
    // initials of that name on his avatar there; the user, who named no account, is written alike on his own tile and
    // in the panel.
    void eachMemberIsNamedOnTheOthersWindowByHisOwnName_data() {
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("userRow");
        QTest::newRow("all answer at once") << QString() << QString() << QStringLiteral("alice (A)");
        QTest::newRow("dave answers once the window shows him called")
            << QStringLiteral("dave") << QString() << QStringLiteral("alice (A)");
        QTest::newRow("the user named his account")
            << QString() << QStringLiteral("Alice Liddell") << QStringLiteral("Alice Liddell (AL)");
    }
    void eachMemberIsNamedOnTheOthersWindowByHisOwnName() {
        QFETCH(QString, late);
        QFETCH(QString, userName);
        QFETCH(QString, userRow);
        const auto nameTheUser = [](const QString &name) {
            return inSdkThread([name]() {
                auto account = CoreModel::getInstance()->getCore()->getDefaultAccount();
                auto params = account->getParams()->clone();
                auto identity = params->getIdentityAddress()->clone();
                identity->setDisplayName(name.toStdString());
                params->setIdentityAddress(identity);
                return account->setParams(params) == 0;
            });
        };
        QVERIFY(nameTheUser(userName));
        const auto unnamed = qScopeGuard([&nameTheUser]() { nameTheUser(QString()); });
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        const std::map<QString, QString> names{{QStringLiteral("bob"), QStringLiteral("Robert Marsh")},
                                               {QStringLiteral("carol"), QStringLiteral("Caroline Fenn")},
                                               {QStringLiteral("dave"), QStringLiteral("David Oakes")}};
        std::vector<GroupMember> members;
        QPointer<QQuickWindow> window;
        startGroupCallOfFour(members, window, names, late);
        if (QTest::currentTestFailed())
            return;
        auto everyone = names;
        everyone[QStringLiteral("alice")] = userName.isEmpty() ? QStringLiteral("alice") : userName;
        QVERIFY(chooseLayout(window, 0));
        const auto tilesWronglyNamed = [&]() {
            QStringList wrong;
            for (const auto &[user, name] : everyone) {
                QQuickItem *tile = nullptr;
                for (auto candidate : gridTiles(window))
                    if (tileAddress(candidate).startsWith(QStringLiteral("sip:%1@").arg(user)))
                        tile = candidate;
                auto label = tile ? findItem(tile, QStringLiteral("nameLabel")) : nullptr;
                const QString shown = label ? drawnText(label) : QStringLiteral("no tile");
                if (shown != name)
                    wrong << user + QStringLiteral(": ") + shown;
            }
            return wrong.join(QStringLiteral("; "));
        };
        if (!QTest::qWaitFor([&]() { return tilesWronglyNamed().isEmpty(); }, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-names-wrong"), window);
            QFAIL(qPrintable(tilesWronglyNamed()));
        }
        screenshot(QStringLiteral("groupcall-four-own-names"), window);

        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "participantListButton"), EventTimeoutMs);
        QVERIFY(click(window, "participantListButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("participantListPanel"), EventTimeoutMs);
        // Each row as the user reads it: the name, and the initials on the avatar beside it.
        const auto rows = [&window]() {
            QStringList texts;
            auto list = find(window, "participantListView");
            for (int index = 0; list && index < 8; ++index)
                if (auto row = findItem(list, QStringLiteral("participantRow%1").arg(index))) {
                    auto initials = findItem(row, QStringLiteral("initialsText"));
                    texts << drawnText(findItem(row, QStringLiteral("participantName"))) + QStringLiteral(" (") +
                                 (initials ? drawnText(initials) : QStringLiteral("no initials")) + QStringLiteral(")");
                }
            texts.sort();
            return texts.join(QStringLiteral(", "));
        };
        QStringList expected{QStringLiteral("Caroline Fenn (CF)"), QStringLiteral("David Oakes (DO)"),
                             QStringLiteral("Robert Marsh (RM)"), userRow};
        expected.sort();
        QTRY_COMPARE_WITH_TIMEOUT(rows(), expected.join(QStringLiteral(", ")), EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-four-own-names-panel"), window);
    }

    // Bob starts a group call with the user and carol: the user's ringing card names the call by its subject. Once in,
    // the user is no administrator: the program refuses to remove, promote or invite anyone, and says so in its log;
    // asked straight, the server refuses too, and every member stays as he was.
    void anInvitedMemberSeesTheSubjectAndCannotManageTheCall() {
        FocusPeer focus(*gRegistrar);
        auto bob = registeredPeer("bob");
        auto carol = registeredPeer("carol");
        QVERIFY(bob && carol);
        auto bobParams = bob->account->getParams()->clone();
        bobParams->setAudioVideoConferenceFactoryAddress(
            parlovox::Factory::get()->createAddress(focus.audioVideoFactoryUri()));
        bob->account->setParams(bobParams);
        auto params = bob->core->createConferenceParams(nullptr);
        params->setAccount(bob->account);
        params->setSubject("Design review");
        auto conference = bob->core->createConferenceWithParams(params);
        QVERIFY(conference);
        auto callParams = bob->core->createCallParams(nullptr);
        QCOMPARE(conference->inviteParticipants({parlovox::Factory::get()->createAddress(programUri()),
                                                 parlovox::Factory::get()->createAddress(carol->uri())},
                                                callParams),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(calledByTheFocus(carol), EventTimeoutMs);
        QCOMPARE(carol->call()->accept(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(callNotification(), EventTimeoutMs);
        auto card = callNotification();
        QTRY_VERIFY_WITH_TIMEOUT(textsIn(card->contentItem()).contains(QStringLiteral("Design review")),
                                 EventTimeoutMs);
        QVERIFY(textsIn(card->contentItem()).contains(QStringLiteral("Incoming call")));
        screenshot(QStringLiteral("groupcall-invitation"), card);
        QVERIFY(click(card, "acceptButton"));
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->property("isConference").toBool(), EventTimeoutMs);

        // Everyone is in; the user is no administrator.
        const auto members = [&conference]() {
            QMap<QString, bool> admins;
            for (const auto &participant : conference->getParticipantList())
                if (!participant->isFocus() && participant->getAddress()->getUsername() != "bob")
                    admins[QString::fromStdString(participant->getAddress()->getUsername())] = participant->isAdmin();
            return admins;
        };
        QTRY_COMPARE_WITH_TIMEOUT(members().size(), 2, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            callList()->getCurrentCallCore() && callList()->getCurrentCallCore()->getConferenceCore(), EventTimeoutMs);
        auto core = callList()->getCurrentCallCore();
        auto model = core->getConferenceCore()->getModel();
        const auto carolThere = [model]() {
            return inSdkThread([model]() {
                for (const auto &participant : model->getMonitor()->getParticipantList())
                    if (participant->getAddress()->getUsername() == "carol")
                        return participant;
                return std::shared_ptr<parlovox::Participant>();
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(carolThere(), EventTimeoutMs);
        QVERIFY(!inSdkThread([model]() { return model->getMonitor()->getMe()->isAdmin(); }));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Participant removal refused")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Administrator change refused")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Invitation refused")));
        const std::string dave = "sip:dave@" + gRegistrar->domain();
        inSdkThread([model, carol = carolThere(), dave]() {
            model->removeParticipant(carol);
            model->setParticipantAdminStatus(carol, true);
            model->addParticipant(parlovox::Factory::get()->createAddress(dave));
            // The engine itself asks what the program did not: the server answers no.
            model->getMonitor()->removeParticipant(carol);
            model->getMonitor()->setParticipantAdminStatus(carol, true);
            return true;
        });
        // Bob's own change of subject reaches the user after the requests above reached the server.
        QCOMPARE(conference->setSubject("Design review, take two"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(core->getConferenceCore()->getSubject(), QStringLiteral("Design review, take two"),
                                  EventTimeoutMs);
        QVERIFY(carolThere());
        QVERIFY(!carolThere()->isAdmin());
        const auto seen = members();
        QCOMPARE(seen.keys(), (QStringList{QStringLiteral("alice"), QStringLiteral("carol")}));
        QVERIFY(!seen.value(QStringLiteral("carol")));
        QCOMPARE(carol->state(), parlovox::Call::State::StreamsRunning);

        // Bob sends the user away: the user's window tells that the user is out of the meeting, then closes. The
        // speaker's tile keeps the initials of the member it names, not those of the call's name, the subject.
        const auto speakerTileMismatch = [&window]() {
            auto tile = find(window, "activeSpeakerSticker");
            auto label = tile ? findItem(tile, QStringLiteral("nameLabel")) : nullptr;
            auto initials = tile ? findItem(tile, QStringLiteral("initialsText")) : nullptr;
            if (!label || !initials)
                return QStringLiteral("no name or no initials");
            const QString name = drawnText(label);
            if (!name.startsWith(QLatin1String("bob"), Qt::CaseInsensitive) &&
                !name.startsWith(QLatin1String("carol"), Qt::CaseInsensitive))
                return QStringLiteral("named ") + name;
            return drawnText(initials) == Utils::getInitials(name).toUpper()
                       ? QString()
                       : drawnText(initials) + QStringLiteral(" for ") + name;
        };
        std::shared_ptr<parlovox::Participant> user;
        for (const auto &participant : conference->getParticipantList())
            if (participant->getAddress()->getUsername() == "alice")
                user = participant;
        QVERIFY(user);
        QCOMPARE(conference->removeParticipant(user), 0);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "callTerminatedText"), EventTimeoutMs);
        QCOMPARE(textOf(window, "callTerminatedText"), QStringLiteral("You have left the meeting"));
        screenshot(QStringLiteral("groupcall-removed-member"), window);
        QVERIFY2(speakerTileMismatch().isEmpty(), qPrintable(speakerTileMismatch()));
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), EventTimeoutMs);
    }

    // The local preview dragged across the call's video area stays where it is dropped, and a right click sends it
    // back to the bottom-right corner, a margin from both edges.
    void aDraggedPreviewReturnsToItsCornerOnARightClick() {
        auto bob = sharedPeer("bob");
        QVERIFY(bob);
        auto window = answeredCallWindow(bob, true);
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "preview"), EventTimeoutMs);
        auto preview = find(window, "preview");
        const QString dragged = dragPreview(window, preview);
        QVERIFY2(dragged.isEmpty(), qPrintable(dragged));
        screenshot(QStringLiteral("callswindow-preview-dragged"), window);

        QTest::mouseClick(window, Qt::RightButton, {}, sceneRect(preview).center());
        QTRY_VERIFY2_WITH_TIMEOUT(previewHome(window, preview),
                                  qPrintable(QStringLiteral("the preview is at %1,%2 in %3")
                                                 .arg(sceneRect(preview).right())
                                                 .arg(sceneRect(preview).bottom())
                                                 .arg(sceneRect(find(window, "callLayoutLoader")).bottomRight().x())),
                                  EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-preview-home"), window);
        endCallsWith(bob);
    }

    // In a group call of two the preview floats over the speaker's tile. Dragged away, it is hidden while the grid is
    // chosen and comes back in its corner with the speaker's layout.
    void aDraggedPreviewReturnsToItsCornerWhenTheLayoutIsDecidedAnew() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QVERIFY(inSdkThread([uri = QString::fromStdString(bob->uri())]() {
            QString error;
            return ToolModel::createGroupCall(QStringLiteral("Two of us"), {uri}, &error);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(calledByTheFocus(bob), EventTimeoutMs);
        QCOMPARE(bob->acceptWithVideo(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->property("isConference").toBool(), EventTimeoutMs);
        QVERIFY(chooseLayout(window, 1));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "preview") && shown(window, "activeSpeakerSticker"), EventTimeoutMs);
        auto preview = find(window, "preview");
        const QString dragged = dragPreview(window, preview);
        QVERIFY2(dragged.isEmpty(), qPrintable(dragged));
        QVERIFY(!previewHome(window, preview));

        QVERIFY(chooseLayout(window, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "preview") && !gridTiles(window).isEmpty(), EventTimeoutMs);
        QVERIFY(chooseLayout(window, 1));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "preview") && previewHome(window, preview), EventTimeoutMs);
        screenshot(QStringLiteral("groupcall-preview-home"), window);
    }

    // Seven peers join: the grid holds six tiles, this side's camera first and five peers, each with his own
    // picture; when one of the five leaves, a peer who waited takes the freed place.
    void theGridHoldsSixTilesAndGivesAFreedPlaceToAWaitingDevice() {
        FocusPeer focus(*gRegistrar);
        ConferenceFactory factory(focus.audioVideoFactoryUri());
        std::map<QString, std::pair<int, std::shared_ptr<VideoPeer>>> members;
        QStringList addresses;
        int shift = 0;
        for (const char *user : {"bob", "carol", "dave", "erin", "frank", "grace", "heidi"}) {
            auto peer = registeredPeer(user);
            QVERIFY(peer);
            peer->setPatternShift(++shift);
            members[QLatin1String(user)] = {shift, peer};
            addresses << QString::fromStdString(peer->uri());
        }
        QVERIFY(inSdkThread([addresses]() {
            QString error;
            return ToolModel::createGroupCall(QStringLiteral("Eight"), addresses, &error);
        }));
        for (const auto &[user, member] : members) {
            QTRY_VERIFY2_WITH_TIMEOUT(calledByTheFocus(member.second), focus.log().c_str(), EventTimeoutMs);
            QCOMPARE(member.second->acceptWithVideo(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->property("isConference").toBool(), EventTimeoutMs);
        QVERIFY(chooseLayout(window, 0));
        const auto devicesHere = []() {
            return inSdkThread([]() {
                auto call = CoreModel::getInstance()->getCore()->getCurrentCall();
                auto conference = call ? call->getConference() : nullptr;
                return conference ? int(conference->getParticipantDeviceList().size()) : 0;
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(devicesHere(), 8, EventTimeoutMs);

        // The user of the peer a tile shows; empty for this side's own.
        const auto userOf = [](QQuickItem *tile) {
            const QString address = tileAddress(tile);
            return address.startsWith(QStringLiteral("sip:alice@")) ? QString() : address.section(u'@', 0, 0).mid(4);
        };
        const auto showsOwnPattern = [&](QQuickItem *tile) {
            const QString user = userOf(tile);
            const int expected = user.isEmpty() ? 0 : members.count(user) ? members.at(user).first : -1;
            // A cell is as wide as its picture, which is centred in it.
            return expected >= 0 && tile->property("videoShown").toBool() &&
                   patternMismatch(window->grabWindow(), sceneRect(tile), expected).isEmpty();
        };
        // Six tiles of six devices, every one with its own picture, ours first.
        const auto sixShown = [&]() {
            const auto tiles = gridTiles(window);
            QSet<QString> users;
            for (auto tile : tiles)
                users << userOf(tile);
            return tiles.size() == 6 && users.size() == 6 && userOf(tiles.first()).isEmpty() &&
                   std::all_of(tiles.begin(), tiles.end(), showsOwnPattern);
        };
        if (!QTest::qWaitFor(sixShown, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-eight-devices-wrong"), window);
            QFAIL(qPrintable(QStringLiteral("%1 tiles").arg(gridTiles(window).size())));
        }
        screenshot(QStringLiteral("groupcall-eight-devices"), window);
        QSet<QString> shownBefore;
        for (auto tile : gridTiles(window))
            shownBefore << userOf(tile);

        // The peer in the second tile leaves: a peer who had no place takes one, and the grid stays at six.
        const QString leaving = userOf(gridTiles(window).at(1));
        QCOMPARE(members.at(leaving).second->call()->terminate(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(devicesHere(), 7, EventTimeoutMs);
        const auto waiterShown = [&]() {
            QSet<QString> users;
            for (auto tile : gridTiles(window))
                users << userOf(tile);
            return sixShown() && !users.contains(leaving) && !(users - shownBefore).isEmpty();
        };
        if (!QTest::qWaitFor(waiterShown, EventTimeoutMs)) {
            screenshot(QStringLiteral("groupcall-seven-devices-wrong"), window);
            QFAIL("no waiting peer took the freed place");
        }
        screenshot(QStringLiteral("groupcall-seven-devices"), window);
    }

    // Two calls merged from the call list into one conference at the server: the window then shows the meeting of
    // three, and its layout form switches the video area between the active speaker and the grid, whose three tiles
    // each show their own device's picture.
    void mergedCallsSwitchLayoutsFromTheLayoutForm() {
        FocusProgram focus;
        std::unique_ptr<FactoryAccount> account;
        auto bob = VideoPeer::make("bob");
        auto carol = VideoPeer::make("carol");
        bob->setPatternShift(1);
        carol->setPatternShift(2);
        QPointer<QQuickWindow> window;
        mergeIntoConference(focus, account, bob, carol, window);
        if (QTest::currentTestFailed())
            return;

        // Three devices in the active-speaker layout: the speaker's tile, without the floating preview; beside it
        // this side's camera first, then the device that does not speak.
        QTRY_COMPARE_WITH_TIMEOUT(window->property("conferenceLayout").toInt(), 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "activeSpeakerSticker"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "preview"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "sideStickers"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(sideTiles(window).size(), 2, EventTimeoutMs);
        QVERIFY(find(window, "sideSticker0")->property("previewEnabled").toBool());
        QVERIFY(!find(window, "sideSticker1")->property("previewEnabled").toBool());
        // The device left out of the column is the one in the big tile, whoever speaks.
        const QString speaker = find(window, "activeSpeakerSticker")->property("address").toString();
        QVERIFY(!speaker.isEmpty());
        for (const char *tile : {"sideSticker0", "sideSticker1", "sideSticker2"}) {
            auto device = find(window, tile)->property("participantDevice").value<QObject *>();
            const QString address = device->property("core").value<QObject *>()->property("address").toString();
            QCOMPARE(sideTiles(window).contains(QLatin1String(tile)), address != speaker);
        }
        screenshot(QStringLiteral("callswindow-conference-side-column"), window);
        screenshot(QStringLiteral("callswindow-conference-active-speaker"), window);

        QVERIFY(click(window, "moreOptionsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(menuOpened(window) && shown(window, "layoutEntry"), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-conference-menu"), window);
        QVERIFY(click(window, "layoutEntry"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("changeLayoutPanel"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Change layout"));
        QTRY_VERIFY_WITH_TIMEOUT(checked(window, "layoutRow1"), EventTimeoutMs);

        QVERIFY(click(window, "layoutRow0"));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("conferenceLayout").toInt(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(checked(window, "layoutRow0") && !checked(window, "layoutRow1"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "gridTile0") && shown(window, "gridTile1") && shown(window, "gridTile2"),
                                 EventTimeoutMs);
        QVERIFY(!find(window, "gridTile3"));
        QVERIFY(!find(window, "activeSpeakerSticker"));
        QVERIFY(!shown(window, "preview"));
        // This side's camera in the first tile, each peer's own picture and name in its own.
        QVERIFY(find(window, "gridTile0")->property("previewEnabled").toBool());
        const auto showsPattern = [&window](const char *tile, int shift) {
            auto item = find(window, tile);
            return item && item->property("videoShown").toBool() &&
                   patternMismatch(window->grabWindow(), sceneRect(item).adjusted(20, 20, -20, -40), shift).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsPattern("gridTile0", 0), EventTimeoutMs);
        QSet<QString> names;
        for (const char *tile : {"gridTile1", "gridTile2"}) {
            auto device = find(window, tile)->property("participantDevice").value<QObject *>();
            QVERIFY(device);
            const QString address = device->property("core").value<QObject *>()->property("address").toString();
            const bool isBob = address.startsWith(QStringLiteral("sip:bob@"));
            QTRY_VERIFY2_WITH_TIMEOUT(showsPattern(tile, isBob ? 1 : 2), qPrintable(address), EventTimeoutMs);
            names << findItem(find(window, tile), QStringLiteral("nameLabel"))->property("text").toString();
        }
        QCOMPARE(names, QSet<QString>({QStringLiteral("bob"), QStringLiteral("carol")}));
        screenshot(QStringLiteral("callswindow-conference-grid"), window);

        QVERIFY(click(window, "layoutRow1"));
        QTRY_COMPARE_WITH_TIMEOUT(window->property("conferenceLayout").toInt(), 1, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "activeSpeakerSticker"), EventTimeoutMs);
        QVERIFY(!find(window, "gridTile0"));
    }

    // The screen-sharing form's tiles show what they stand for: the screen's tile the display with a window of a
    // known colour on it, and that window's own tile the window.
    void screenSharingTilesShowTheScreenAndTheWindows() {
        std::unique_ptr<QQuickWindow> paper(fixtureWindow(R"(
            import QtQuick
            Window { title: "Magenta paper"; x: 60; y: 60; width: 420; height: 300; color: "magenta" })"));
        QVERIFY(paper);
        std::unique_ptr<QQuickWindow> window(fixtureWindow(R"(
            import QtQuick
            import Parlovox
            Window {
                x: 560; y: 20; width: 440; height: 740; color: "white"
                ScreencastSettings { objectName: "form"; anchors.fill: parent; anchors.margins: 20 }
            })"));
        QVERIFY(window);
        const auto isMagenta = [](QRgb pixel) { return qRed(pixel) > 215 && qGreen(pixel) < 40 && qBlue(pixel) > 215; };
        // The share of the picture's pixels that are magenta, in the window's own drawing of the tile's preview.
        const auto magentaShare = [&window, &isMagenta](const char *tile) {
            auto item = find(window.get(), tile);
            if (!previewReady(item))
                return -1.0;
            auto preview = item->findChild<QQuickItem *>(QStringLiteral("tilePreview"));
            const QImage shot = window->grabWindow();
            const QRect area = sceneRect(preview);
            int magenta = 0, all = 0;
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2, ++all)
                    magenta += isMagenta(shot.pixel(x, y));
            return all ? double(magenta) / all : -1.0;
        };
        // The screen shows the paper among the rest of the display.
        QTRY_VERIFY_WITH_TIMEOUT(shown(window.get(), "screenTile0"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(magentaShare("screenTile0") > 0.02, EventTimeoutMs);
        QVERIFY(magentaShare("screenTile0") < 0.5);
        screenshot(QStringLiteral("callswindow-screencast-screen-tile"), window.get());

        QVERIFY(click(window.get(), "tab1"));
        QQuickItem *paperTile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (int index = 0;
                     auto tile = find(window.get(), qPrintable(QStringLiteral("windowTile%1").arg(index))); ++index)
                    if (tile->findChild<QQuickItem *>(QStringLiteral("tileLabel"))->property("text") == "Magenta paper")
                        paperTile = tile;
                return paperTile != nullptr;
            }(),
            EventTimeoutMs);
        const QByteArray paperName = paperTile->objectName().toLatin1();
        // The paper's tile is the paper, edge to edge.
        QTRY_VERIFY_WITH_TIMEOUT(magentaShare(paperName.constData()) > 0.9, EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-screencast-window-tiles"), window.get());
    }

    // In a conference the screen-sharing panel lists the display's screen and its real windows with their pictures;
    // sharing the chosen screen closes the panel, the focus tells the others which device shares, and the panel
    // opened again while sharing stays open and stops it.
    void sharesTheScreenFromTheWindow() {
        FocusProgram focus;
        std::unique_ptr<FactoryAccount> account;
        auto bob = VideoPeer::make("bob");
        auto carol = VideoPeer::make("carol");
        QPointer<QQuickWindow> window;
        mergeIntoConference(focus, account, bob, carol, window);
        if (QTest::currentTestFailed())
            return;
        const auto sharedBy = [](const std::shared_ptr<VideoPeer> &peer) {
            auto call = peer->call();
            auto conference = call ? call->getConference() : nullptr;
            auto device = conference ? conference->getScreenSharingParticipantDevice() : nullptr;
            return device ? device->getAddress()->getUsername() : std::string();
        };
        QCOMPARE(sharedBy(bob), std::string());

        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "screencastPanelButton"), EventTimeoutMs);
        // A meeting has no transfer, and offers its conversation only when it has one.
        QVERIFY(!shown(window, "transferCallButton") && shown(window, "participantListButton"));
        auto conference = window->property("conference").value<QObject *>();
        auto conferenceCore = conference ? conference->property("core").value<QObject *>() : nullptr;
        QVERIFY(conferenceCore);
        QCOMPARE(shown(window, "chatPanelButton"), conferenceCore->property("isChatEnabled").toBool());
        QVERIFY(!shown(window, "raiseHandButton") && !shown(window, "reactionButton"));
        QVERIFY(click(window, "screencastPanelButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("screencastPanel"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Share your screen"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "screenTile0"), EventTimeoutMs);
        QVERIFY(!find(window, "screenTile1"));
        QCOMPARE(find(window, "screenTile0")
                     ->findChild<QQuickItem *>(QStringLiteral("tileLabel"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Screen 1"));
        QVERIFY(shown(window, "shareButton") && !find(window, "shareButton")->isEnabled());

        // The windows of the display, each with its title and a picture of it.
        QVERIFY(click(window, "tab1"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "windowTile0"), EventTimeoutMs);
        QStringList titles;
        for (int index = 0; auto tile = find(window, qPrintable(QStringLiteral("windowTile%1").arg(index))); ++index)
            titles << tile->findChild<QQuickItem *>(QStringLiteral("tileLabel"))->property("text").toString();
        QVERIFY2(titles.contains(App::getInstance()->getMainWindow()->title()), qPrintable(titles.join(", ")));
        // Their pictures come from the display asynchronously.
        for (int index = 0; index < titles.size(); ++index)
            QTRY_VERIFY_WITH_TIMEOUT(previewReady(find(window, qPrintable(QStringLiteral("windowTile%1").arg(index)))),
                                     EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-screencast-windows"), window);

        QVERIFY(click(window, "tab0"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "screenTile0"), EventTimeoutMs);
        QVERIFY(click(window, "screenTile0"));
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "shareButton")->isEnabled(), EventTimeoutMs);
        QCOMPARE(textOf(window, "shareButton"), QStringLiteral("Share"));
        QTRY_VERIFY_WITH_TIMEOUT(previewReady(find(window, "screenTile0")), EventTimeoutMs);
        // The screen's picture is the display, the call's window on it: far from one flat colour.
        {
            auto preview = find(window, "screenTile0")->findChild<QQuickItem *>(QStringLiteral("tilePreview"));
            const QImage shot = window->grabWindow();
            const QRect area = sceneRect(preview);
            QSet<QRgb> colours;
            for (int y = area.top(); y <= area.bottom(); y += 3)
                for (int x = area.left(); x <= area.right(); x += 3)
                    colours.insert(shot.pixel(x, y) & 0xf0f0f0);
            QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        }
        // The button comes after the list, never over its tile.
        QVERIFY(sceneRect(find(window, "shareButton")).top() >= sceneRect(find(window, "screenTile0")).bottom());
        screenshot(QStringLiteral("callswindow-screencast-screens"), window);
        QVERIFY(click(window, "shareButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QString(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(sharedBy(bob), std::string("alice"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(sharedBy(carol), std::string("alice"), EventTimeoutMs);
        // While a screen is shared the column shows every device but the one in the big tile, whose one picture
        // two tiles could not both draw: this side's and the other member's.
        QTRY_COMPARE_WITH_TIMEOUT(sideTiles(window).size(), 2, EventTimeoutMs);
        // The header's banner tells the user, and its button stops the sharing.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "bannerText"), QStringLiteral("You are sharing your screen"),
                                  EventTimeoutMs);
        QVERIFY(shown(window, "screenSharingOrRecordBanner") && shown(window, "bannerStopButton"));
        QCOMPARE(textOf(window, "bannerStopButton"), QStringLiteral("Stop"));
        screenshot(QStringLiteral("callswindow-screencast-sharing"), window);
        auto stop = find(window, "bannerStopButton");
        // It acts on the press.
        QTest::mousePress(window, Qt::LeftButton, {},
                          stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(sharedBy(bob), std::string(), EventTimeoutMs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "screenSharingOrRecordBanner"), EventTimeoutMs);

        // Shared again from the panel, then stopped there.
        QVERIFY(click(window, "screencastPanelButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("screencastPanel"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "screenTile0") && previewReady(find(window, "screenTile0")),
                                 EventTimeoutMs);
        // The panel made afresh gives its screen list the room of its tile.
        const auto panelItem = [&window]() {
            auto loader = find(window, "rightPanel")->property("contentLoader").value<QObject *>();
            return loader->property("item").value<QQuickItem *>();
        };
        QTRY_VERIFY_WITH_TIMEOUT(panelItem() && findItem(panelItem(), QStringLiteral("screensLayout")) &&
                                     findItem(panelItem(), QStringLiteral("screensLayout"))->height() > 0,
                                 EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-screencast-again"), window);
        QVERIFY(click(window, "screenTile0"));
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "shareButton")->isEnabled(), EventTimeoutMs);
        QVERIFY(click(window, "shareButton"));
        QTRY_COMPARE_WITH_TIMEOUT(sharedBy(bob), std::string("alice"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QString(), EventTimeoutMs);

        QVERIFY(click(window, "screencastPanelButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("screencastPanel"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "shareButton"), QStringLiteral("Stop"), EventTimeoutMs);
        QVERIFY(find(window, "shareButton")->isEnabled());
        QVERIFY(click(window, "shareButton"));
        QTRY_COMPARE_WITH_TIMEOUT(sharedBy(bob), std::string(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "shareButton"), QStringLiteral("Share"), EventTimeoutMs);
        QCOMPARE(loadedPanel(window), QStringLiteral("screencastPanel"));
    }

    // The participant panel of a conference this side created: every member with this side last, and for the
    // administrator a switch and a remove button on the others' rows; the switch makes bob an administrator at the
    // focus, the button sends carol away, and the add page invites dave, who then shows in the list.
    void participantPanelGrantsRemovesAndInvites() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected")));
        FocusProgram focus;
        std::unique_ptr<FactoryAccount> account;
        auto bob = VideoPeer::make("bob");
        auto carol = VideoPeer::make("carol");
        auto dave = VideoPeer::make("dave");
        QPointer<QQuickWindow> window;
        mergeIntoConference(focus, account, bob, carol, window);
        if (QTest::currentTestFailed())
            return;
        const auto row = [&window](const QString &name) -> QQuickItem * {
            auto list = find(window, "participantListView");
            for (int index = 0; list && index < 8; ++index) {
                auto item = findItem(list, QStringLiteral("participantRow%1").arg(index));
                if (item && findItem(item, QStringLiteral("participantName"))->property("text").toString() == name)
                    return item;
            }
            return nullptr;
        };
        const auto part = [](QQuickItem *item, const char *name) { return findItem(item, QLatin1String(name)); };

        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "participantListButton"), EventTimeoutMs);
        QVERIFY(click(window, "participantListButton"));
        QTRY_COMPARE_WITH_TIMEOUT(loadedPanel(window), QStringLiteral("participantListPanel"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "headerTitle"), QStringLiteral("Participants (3)"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            row(QStringLiteral("bob")) && row(QStringLiteral("carol")) && row(QStringLiteral("alice")), EventTimeoutMs);
        // This side, the conference's creator, comes last and has no controls on its own row.
        QCOMPARE(find(window, "participantListView")->property("count").toInt(), 3);
        QVERIFY(findItem(find(window, "participantListView"), QStringLiteral("participantRow2")) ==
                row(QStringLiteral("alice")));
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "participantListView")->property("isMeAdmin").toBool(), EventTimeoutMs);
        QCOMPARE(part(row(QStringLiteral("alice")), "adminSwitch")->opacity(), 0.0);
        QCOMPARE(part(row(QStringLiteral("bob")), "adminSwitch")->opacity(), 1.0);
        QVERIFY(!part(row(QStringLiteral("bob")), "adminSwitch")->property("checked").toBool());
        QVERIFY(shown(window, "addParticipantButton"));
        QVERIFY(shown(window, "shareMeetingLinkMenu"));
        screenshot(QStringLiteral("callswindow-participants"), window);

        const auto adminAtFocus = [](const std::shared_ptr<VideoPeer> &peer) {
            auto call = peer->call();
            auto conference = call ? call->getConference() : nullptr;
            auto me = conference ? conference->getMe() : nullptr;
            return me && me->isAdmin();
        };
        QVERIFY(!adminAtFocus(bob));
        QVERIFY(clickItem(window, part(row(QStringLiteral("bob")), "adminSwitch")));
        QTRY_VERIFY_WITH_TIMEOUT(adminAtFocus(bob), EventTimeoutMs);
        // The rows come again from the conference: bob's switch starts on.
        QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("bob")) &&
                                     part(row(QStringLiteral("bob")), "adminSwitch")->property("checked").toBool(),
                                 EventTimeoutMs);

        QVERIFY(clickItem(window, part(row(QStringLiteral("carol")), "removeParticipantButton")));
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "headerTitle"), QStringLiteral("Participants (2)"), EventTimeoutMs);
        QVERIFY(!row(QStringLiteral("carol")));

        // The add page: the header's back row, the picked address counted, "Add" invites and comes back.
        QVERIFY(click(window, "addParticipantButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "addParticipantLayout"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(find(window, "headerStack")->property("currentIndex").toInt(), 1, EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Add participants"));
        auto picker = find(window, "addParticipantLayout");
        // The focus calls of the tests may have raised another window meanwhile.
        window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window->isActive(), EventTimeoutMs);
        QVERIFY(clickItem(
            window, findItem(findItem(picker, QStringLiteral("participantSearchBar")), QStringLiteral("searchField"))));
        // Someone in the call already is not offered again, even typed in full.
        auto chooser = findItem(picker, QStringLiteral("contactList"));
        for (const char key : bob->uri())
            QTest::keyClick(window, key);
        QTRY_VERIFY_WITH_TIMEOUT(chooser->property("searchText").toString() == QString::fromStdString(bob->uri()) &&
                                     !chooser->property("loading").toBool(),
                                 EventTimeoutMs);
        QCOMPARE(chooser->property("count").toInt(), 0);
        screenshot(QStringLiteral("callswindow-participants-member-not-offered"), window);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const char key : dave->uri())
            QTest::keyClick(window, key);
        // The typed address is offered as the contact list's one suggestion.
        QQuickItem *suggestions = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((suggestions = findItem(findItem(picker, QStringLiteral("contactList")),
                                                         QStringLiteral("suggestionsList"))),
                                 EventTimeoutMs);
        QQuickItem *suggestion = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(QMetaObject::invokeMethod(suggestions, "itemAtIndex",
                                                           Q_RETURN_ARG(QQuickItem *, suggestion), Q_ARG(int, 0)) &&
                                     suggestion && suggestion->isVisible() &&
                                     suggestion->property("addressFromFilter").toString() ==
                                         QString::fromStdString(dave->uri()),
                                 EventTimeoutMs);
        // The row may still be settling in its place under the pointer: click again until it is picked.
        for (int attempt = 0; attempt < 10 && picker->property("selectedParticipantsCount").toInt() == 0; ++attempt) {
            QVERIFY(clickItem(window, suggestion, 0.2));
            if (QTest::qWaitFor([picker]() { return picker->property("selectedParticipantsCount").toInt() > 0; }, 1000))
                break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(find(window, "rightPanel")->property("headerSubtitleText").toString(),
                                  QStringLiteral("1 selected participant"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitle"), QStringLiteral("Add participants"));
        screenshot(QStringLiteral("callswindow-participants-add"), window);
        QVERIFY(click(window, "validateButton"));
        QTRY_COMPARE_WITH_TIMEOUT(find(window, "headerStack")->property("currentIndex").toInt(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(dave->call() && dave->state() == parlovox::Call::State::IncomingReceived,
                                 EventTimeoutMs);
        QCOMPARE(dave->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "headerTitle"), QStringLiteral("Participants (3)"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("dave")), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-participants-added"), window);
    }

    // A phone that a test drops stops and leaves the registrar: a call to its user then finds nobody, and after many
    // phones came and went the user's newest one is still reached.
    void droppedPhonesLeaveTheRegistrar() {
        for (int phone = 0; phone < 13; ++phone)
            QVERIFY(registeredPeer("erin"));
        auto caller = registeredPeer("bob");
        QVERIFY(caller);
        const std::string erin = "sip:erin@" + gRegistrar->domain();
        auto unanswered = caller->callTo(erin, false);
        QVERIFY(unanswered);
        QTRY_VERIFY_WITH_TIMEOUT(unanswered->getState() == parlovox::Call::State::Error ||
                                     unanswered->getState() == parlovox::Call::State::Released,
                                 EventTimeoutMs);

        auto newest = registeredPeer("erin");
        QVERIFY(newest);
        auto answered = caller->callTo(erin, false);
        QVERIFY(answered);
        QTRY_COMPARE_WITH_TIMEOUT(newest->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        answered->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(newest->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    try {
        gDisplay = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{.windowManager = true});
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    gDisplay->exportEnvironment();
    try {
        testpeers::Kamailio::Options registrar;
        registrar.users = {{"alice", "alice-secret"}, {"bob", "bob-secret"},    {"carol", "carol-secret"},
                           {"dave", "dave-secret"},   {"erin", "erin-secret"},  {"frank", "frank-secret"},
                           {"grace", "grace-secret"}, {"heidi", "heidi-secret"}};
        registrar.transports = {testpeers::Transport::Udp};
        gRegistrar = std::make_unique<testpeers::Kamailio>(registrar);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No registrar: %s\n", error.what());
        return 1;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    const int result = inprocess::run<CallsWindowTest>(argc, argv, options);
    gRegistrar.reset();
    gDisplay.reset();
    return result;
}

#include "tst_callswindow.moc"
