#pragma once

#include "AccountProfile.hpp"
#include "FocusPeer.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "WindowSuiteMain.hpp"
#include "models/core/CoreModel.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/file_transfer_server.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/key_server.hh>
#include <testpeers/ports.hh>
#include <testpeers/xvfb.hh>

// Conversations between the program and further engines: kamailio on loopback with the program's engine signed in
// as alice and every peer engine as another user, each peer iterated by a timer of the test's thread. On request
// the conference server (group rooms), the file-transfer server (files) and the key server (end-to-end encrypted
// rooms) run too, and every account is set up to use them. A suite is declared with quilbex7_add_chat_test in
// tests/integration/CMakeLists.txt; its main is `return chatpeers::run<Suite>(argc, argv, options);` and its tests
// make the peers they need with `chatpeers::ChatPeer::make`. Basic rooms carry receipts and reactions in CPIM unless
// a suite asks for plain ones. The
// conference server brings every device a user ever had into its rooms: a suite that uses it keeps one peer per
// user for all its tests.
namespace chatpeers {

constexpr int EventTimeoutMs = 20000;
constexpr auto ProgramUser = "alice";

struct Options {
    // Users the peers may sign in as, besides alice.
    std::vector<std::string> users{"bob", "carol"};
    bool conferenceServer = false;
    bool fileTransferServer = false;
    bool keyServer = false;
    // kamailio is also the presence agent: PUBLISH and SUBSCRIBE for presence are served.
    bool presence = false;
    // The program's account only chats end-to-end encrypted (its secure mode).
    bool secureMode = false;
    // Every account sends basic-room messages as plain bodies, without CPIM, as some providers' presets set them.
    bool plainBasicRooms = false;
    // Further sections of the program's configuration.
    QString extraProfile;
    // The program's windows on a virtual display with a window manager (the main-window suites' display), so a
    // suite can show its views, click them and read their pixels.
    bool display = false;
    // As the App's: each test function fails on a QML warning it does not expect.
    bool failOnQmlWarnings = true;
};

inline std::string passwordOf(const std::string &user) {
    return user + "-Chat-7q";
}

// The peers every test of the suite shares, started before the App and stopped after it.
struct Environment {
    Options options;
    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<FocusPeer> focus;
    std::unique_ptr<testpeers::FileTransferServer> files;
    std::unique_ptr<testpeers::KeyServer> keys;
    std::unique_ptr<testpeers::Xvfb> display;
    int programPort = 0;

    std::string domain() const { return kamailio->domain(); }
    std::string uriOf(const std::string &user) const { return "sip:" + user + "@" + domain(); }

    // The parlovoxrc sections of user's account and of the servers it uses.
    std::string accountSections(const std::string &user, bool secureMode) const {
        std::string text = "[proxy_0]\nreg_identity=" + uriOf(user) +
                           "\nreg_proxy=sip:" + kamailio->address(testpeers::Transport::Udp) +
                           "\nreg_sendregister=1\nreg_expires=3600\n"
                           // Receipts and reactions of basic rooms travel in CPIM.
                           "cpim_in_basic_chat_rooms_enabled=" +
                           (options.plainBasicRooms ? "0" : "1") + "\n";
        if (focus)
            text += "conference_factory_uri=" + focus->chatFactoryUri() +
                    "\naudio_video_conference_factory_uri=" + focus->audioVideoFactoryUri() + "\n";
        if (keys)
            text += "kest_server_url=" + keys->url() + "\n";
        if (secureMode)
            text += "im_encryption_mandatory=1\n";
        text += "[auth_info_0]\nusername=" + user + "\npasswd=" + passwordOf(user) + "\nrealm=" + domain() +
                "\ndomain=" + domain() + "\n";
        if (files)
            text += "[misc]\nfile_transfer_server_url=" + files->url("/upload") + "\n";
        // One-to-one rooms with addresses of this domain may be end-to-end encrypted in secure mode.
        text += "[app]\ndefault_domain=" + domain() + "\n";
        return text;
    }
};

inline Environment &environment() {
    static Environment instance;
    return instance;
}

inline std::string uriOf(const std::string &user) {
    return environment().uriOf(user);
}

inline std::string programUri() {
    return uriOf(ProgramUser);
}

// Runs the event loop (which iterates the peers) until condition holds or timeoutMs passed.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = EventTimeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The engine stamps messages and rooms with std::time's whole seconds, so a message is newer than the last one only
// from the next of those seconds on. That clock is the coarse one, which can trail the precise clock by a tick or
// more on a busy machine: the wait reads the engine's own clock, not QDateTime's.
inline bool nextSecond() {
    const std::time_t now = std::time(nullptr);
    return waitFor([now]() { return std::time(nullptr) > now; }, 2000);
}

// The program's engine core; call in the SDK thread.
inline std::shared_ptr<parlovox::Core> programCore() {
    return CoreModel::getInstance()->getCore();
}

inline bool programRegistered() {
    return inSdkThread([]() {
        auto account = programCore()->getDefaultAccount();
        return account && account->getState() == parlovox::RegistrationState::Ok;
    });
}

// Where the program's engine puts received files unless the settings name another folder.
inline QString programDownloadFolder() {
    return Paths::getDownloadDirPath();
}

// A further engine signed in as another user. Listens to every room and to the messages it sends.
class ChatPeer {
public:
    explicit ChatPeer(const std::string &user) : mUser(user) {
        const auto &env = environment();
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        std::ofstream(path) << "[sip]\nbind_address=127.0.0.1\nsip_udp_port=" << testpeers::freePort()
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                            << env.accountSections(user, false);
        // Its own data folder, as a peer on another machine has: a core keeps the one the factory names when it is
        // made, and the factory is the program's, read in the SDK thread.
        const std::string data = mFolder.filePath(QStringLiteral("data")).toStdString();
        core = inSdkThread([&]() {
            auto *factory = parlovox::Factory::get().get();
            const std::string programData = factory->getDataDir();
            factory->setDataDir(data);
            auto made = factory->createCore(path, "", nullptr);
            factory->setDataDir(programData);
            return made;
        });
        core->addListener(mHearing);
        core->start();
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    ~ChatPeer() {
        mTimer.stop();
        core->removeListener(mHearing);
        for (const auto &message : mKept)
            message->removeListener(mHearing);
        core->stop();
    }
    ChatPeer(const ChatPeer &) = delete;
    ChatPeer &operator=(const ChatPeer &) = delete;

    static std::shared_ptr<ChatPeer> make(const std::string &user) { return std::make_shared<ChatPeer>(user); }

    std::string uri() const { return uriOf(mUser); }
    const std::string &user() const { return mUser; }
    QString folder() const { return mFolder.path(); }

    bool registered() const {
        const auto account = core->getDefaultAccount();
        return account && account->getState() == parlovox::RegistrationState::Ok;
    }
    bool waitRegistered(int timeoutMs = EventTimeoutMs) const {
        return waitFor([this]() { return registered(); }, timeoutMs);
    }
    bool keysAvailable() const { return core->kestX3DhAvailable(); }

    // A basic room with the user at uri (SIP MESSAGE, no server).
    std::shared_ptr<parlovox::ChatRoom> roomWith(const std::string &peerUri) {
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        return core->createChatRoom(params, {parlovox::Factory::get()->createAddress(peerUri)});
    }
    // A conference room at the conference server, group or one-to-one, asked for with that security level.
    std::shared_ptr<parlovox::ChatRoom> conferenceRoom(const std::string &subject, const std::vector<std::string> &uris,
                                                       bool group = true, int securityLevel = 0) {
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
        params->enableGroup(group);
        params->setSubject(subject);
        params->setSecurityLevel(securityLevel);
        std::list<std::shared_ptr<parlovox::Address>> participants;
        for (const auto &each : uris)
            participants.push_back(parlovox::Factory::get()->createAddress(each));
        return core->createChatRoom(params, participants);
    }
    // The conference room of that subject this peer made or was invited into, once the server made it; null
    // before. The server also brings a new device of the peer into the rooms its user is in.
    std::shared_ptr<parlovox::ChatRoom> conferenceRoomWithSubject(const std::string &subject) const {
        for (const auto &room : core->getDefaultAccount()->getChatRooms())
            if (room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference)) &&
                room->getState() == parlovox::ChatRoom::State::Created && room->getSubject() == subject)
                return room;
        return nullptr;
    }

    // Sent at once; its states are then recorded (statesOf).
    std::shared_ptr<parlovox::ChatMessage> sendText(const std::shared_ptr<parlovox::ChatRoom> &room,
                                                    const std::string &text) {
        return sent(room ? room->createMessageFromUtf8(text) : nullptr);
    }
    std::shared_ptr<parlovox::ChatMessage> sendText(const std::string &peerUri, const std::string &text) {
        return sendText(roomWith(peerUri), text);
    }
    // The file at path, uploaded to the file-transfer server, then sent; with a caption when one is given.
    std::shared_ptr<parlovox::ChatMessage> sendFile(const std::shared_ptr<parlovox::ChatRoom> &room,
                                                    const QString &path, const std::string &caption = {}) {
        auto message = room ? room->createEmptyMessage() : nullptr;
        if (!message)
            return nullptr;
        message->addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
        if (!caption.empty())
            message->addUtf8TextContent(caption);
        return sent(message);
    }
    // A file of size bytes written into the peer's folder under name.
    QString writeFile(const QString &name, qsizetype size) const {
        const QString path = mFolder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray chunk(64 * 1024, '\0');
        for (qsizetype written = 0; written < size; written += chunk.size()) {
            for (qsizetype i = 0; i < chunk.size(); ++i)
                chunk[i] = static_cast<char>((written + i) * 31 % 251);
            file.write(chunk.constData(), std::min(chunk.size(), size - written));
        }
        return path;
    }

    // What the peer received, oldest first.
    const std::vector<std::shared_ptr<parlovox::ChatMessage>> &received() const { return mReceived; }
    std::shared_ptr<parlovox::ChatMessage> receivedWithText(const std::string &text) const {
        for (const auto &message : mReceived)
            if (message->getUtf8Text() == text)
                return message;
        return nullptr;
    }
    bool waitReceived(size_t count, int timeoutMs = EventTimeoutMs) const {
        return waitFor([this, count]() { return mReceived.size() >= count; }, timeoutMs);
    }
    std::shared_ptr<parlovox::ChatMessage> waitReceivedText(const std::string &text, int timeoutMs = EventTimeoutMs) {
        std::shared_ptr<parlovox::ChatMessage> found;
        waitFor([&]() { return (found = receivedWithText(text)) != nullptr; }, timeoutMs);
        return found;
    }
    // Marks what the peer received in room as read, which tells the program it was displayed.
    void markRead(const std::shared_ptr<parlovox::ChatRoom> &room) {
        if (room)
            room->markAsRead();
    }
    // Downloads a received file into the peer's folder; false when the engine refused.
    bool download(const std::shared_ptr<parlovox::ChatMessage> &message, const std::shared_ptr<parlovox::Content> &file,
                  const QString &name) {
        file->setFilePath(mFolder.filePath(name).toStdString());
        message->addListener(mHearing);
        mKept.push_back(message);
        return message->downloadContent(file);
    }

    // The states a message the peer sent went through, in order.
    std::vector<parlovox::ChatMessage::State> statesOf(const std::shared_ptr<parlovox::ChatMessage> &message) const {
        const auto found = mStates.find(message.get());
        return found == mStates.end() ? std::vector<parlovox::ChatMessage::State>{} : found->second;
    }
    bool waitState(const std::shared_ptr<parlovox::ChatMessage> &message, parlovox::ChatMessage::State state,
                   int timeoutMs = EventTimeoutMs) const {
        return waitFor(
            [&]() {
                const auto states = statesOf(message);
                return std::find(states.begin(), states.end(), state) != states.end();
            },
            timeoutMs);
    }
    // The rooms in which the program announced that its user types or stopped, one entry per announcement.
    const std::vector<std::shared_ptr<parlovox::ChatRoom>> &composingRooms() const { return mComposingRooms; }
    // Reactions to any message of the peer's rooms, as "body" lines in arrival order ("" for a withdrawal).
    const std::vector<std::string> &reactions() const { return mReactions; }
    std::vector<std::shared_ptr<parlovox::ChatRoom>> readRooms;

    std::shared_ptr<parlovox::Core> core;

private:
    std::shared_ptr<parlovox::ChatMessage> sent(const std::shared_ptr<parlovox::ChatMessage> &message) {
        if (!message)
            return nullptr;
        message->addListener(mHearing);
        mStates[message.get()];
        mKept.push_back(message);
        message->send();
        return message;
    }

    // What the peer's core and messages tell, kept in the peer (which it never outlives: no cycle).
    class Hearing : public parlovox::CoreListener, public parlovox::ChatMessageListener {
    public:
        explicit Hearing(ChatPeer &peer) : mPeer(peer) {}

        void onMessageReceived(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &,
                               const std::shared_ptr<parlovox::ChatMessage> &message) override {
            mPeer.mReceived.push_back(message);
        }
        void onMessagesReceived(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &,
                                const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages) override {
            for (const auto &message : messages)
                if (std::find(mPeer.mReceived.begin(), mPeer.mReceived.end(), message) == mPeer.mReceived.end())
                    mPeer.mReceived.push_back(message);
        }
        void onIsComposingReceived(const std::shared_ptr<parlovox::Core> &,
                                   const std::shared_ptr<parlovox::ChatRoom> &room) override {
            mPeer.mComposingRooms.push_back(room);
        }
        void onNewMessageReaction(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &,
                                  const std::shared_ptr<parlovox::ChatMessage> &,
                                  const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction) override {
            mPeer.mReactions.push_back(reaction->getBody());
        }
        void onReactionRemoved(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &,
                               const std::shared_ptr<parlovox::ChatMessage> &,
                               const std::shared_ptr<const parlovox::Address> &) override {
            mPeer.mReactions.emplace_back();
        }
        void onChatRoomRead(const std::shared_ptr<parlovox::Core> &,
                            const std::shared_ptr<parlovox::ChatRoom> &room) override {
            mPeer.readRooms.push_back(room);
        }
        void onMsgStateChanged(const std::shared_ptr<parlovox::ChatMessage> &message,
                               parlovox::ChatMessage::State state) override {
            mPeer.mStates[message.get()].push_back(state);
        }
        std::shared_ptr<parlovox::Buffer> onFileTransferSend(const std::shared_ptr<parlovox::ChatMessage> &,
                                                             const std::shared_ptr<parlovox::Content> &, size_t,
                                                             size_t) override {
            return nullptr;
        }

    private:
        ChatPeer &mPeer;
    };

    QTemporaryDir mFolder;
    std::string mUser;
    QTimer mTimer;
    std::shared_ptr<Hearing> mHearing = std::make_shared<Hearing>(*this);
    std::vector<std::shared_ptr<parlovox::ChatMessage>> mReceived;
    std::vector<std::shared_ptr<parlovox::ChatMessage>> mKept;
    std::map<const parlovox::ChatMessage *, std::vector<parlovox::ChatMessage::State>> mStates;
    std::vector<std::shared_ptr<parlovox::ChatRoom>> mComposingRooms;
    std::vector<std::string> mReactions;
};

// Starts kamailio and the servers asked for, runs Suite inside the real App signed in as alice, then stops them.
// A peer that does not start ends the run with 1 and its reason on stderr.
template <typename Suite> int run(int argc, char *argv[], const Options &options = {}) {
    auto &env = environment();
    env.options = options;
    try {
        if (options.display)
            env.display = std::make_unique<testpeers::Xvfb>(windowsuite::displayOptions());
        testpeers::Kamailio::Options registrar;
        registrar.users = {{ProgramUser, passwordOf(ProgramUser)}};
        for (const auto &user : options.users)
            registrar.users.push_back({user, passwordOf(user)});
        registrar.transports = {testpeers::Transport::Udp};
        registrar.presence = options.presence;
        env.kamailio = std::make_unique<testpeers::Kamailio>(registrar);
        if (options.conferenceServer)
            env.focus = std::make_unique<FocusPeer>(*env.kamailio);
        if (options.fileTransferServer)
            env.files = std::make_unique<testpeers::FileTransferServer>();
        if (options.keyServer) {
            testpeers::KeyServer::Options keys;
            keys.domain = env.domain();
            keys.realm = env.domain();
            for (const auto &user : registrar.users)
                keys.users.emplace_back(user.name, user.password);
            env.keys = std::make_unique<testpeers::KeyServer>(keys);
        }
        env.programPort = testpeers::freePort();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No peers: %s\n", error.what());
        return 1;
    }
    inprocess::Options app;
    app.failOnQmlWarnings = options.failOnQmlWarnings;
    if (env.display) {
        env.display->exportEnvironment();
        app.platform = "xcb";
    }
    app.beforeCore = [](const QTemporaryDir &) {
        const auto &env = environment();
        return writeProfile(engineSections(env.programPort) +
                            QString::fromStdString(env.accountSections(ProgramUser, env.options.secureMode)) +
                            env.options.extraProfile);
    };
    const int result = inprocess::run<Suite>(argc, argv, app);
    env.keys.reset();
    env.files.reset();
    env.focus.reset();
    env.kamailio.reset();
    env.display.reset();
    return result;
}

} // namespace chatpeers
