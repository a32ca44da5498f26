#pragma once

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>

// A second phone with the engine's test-pattern camera: its own engine on its own UDP port, driven from the test's
// thread, with or without video; called straight, or through the registrar it is registered at.
class VideoPeer {
public:
    static constexpr const char *TestPattern = "Test pattern (no real camera)";

    explicit VideoPeer(const std::string &user, const testpeers::Kamailio *registrar = nullptr,
                       const std::string &password = {})
        : mUser(user), mPort(testpeers::freePort()) {
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        std::ofstream(path) << "[sip]\nsip_udp_port=" << mPort
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\nbind_address=127.0.0.1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                               "[video]\nsize=qvga\n";
        core = parlovox::Factory::get()->createCore(path, "", nullptr);
        core->start();
        core->setVideoDevice(TestPattern);
        auto params = core->createAccountParams();
        if (registrar) {
            mDomain = registrar->domain();
            core->addAuthInfo(parlovox::Factory::get()->createAuthInfo(user, "", password, "", "", mDomain));
            params->setServerAddress(
                parlovox::Factory::get()->createAddress(registrar->proxyUri(testpeers::Transport::Udp)));
        } else {
            params->enableRegister(false);
        }
        params->setIdentityAddress(parlovox::Factory::get()->createAddress(uri()));
        account = core->createAccount(params);
        core->addAccount(account);
        core->addListener(mHearing);
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    // The engine holds its listeners strongly, so it hears through a part that does not own the peer; stopping the
    // engine ends its calls and unregisters, so that a dropped phone is no longer reached through the registrar.
    ~VideoPeer() {
        mTimer.stop();
        for (const auto &call : mCalls)
            call->removeListener(mHearing);
        core->removeListener(mHearing);
        core->stop();
    }
    VideoPeer(const VideoPeer &) = delete;
    VideoPeer &operator=(const VideoPeer &) = delete;

    static std::shared_ptr<VideoPeer> make(const std::string &user, const testpeers::Kamailio *registrar = nullptr,
                                           const std::string &password = {}) {
        return std::make_shared<VideoPeer>(user, registrar, password);
    }

    // Its address at the registrar, else where it listens.
    std::string uri() const {
        return mDomain.empty() ? "sip:" + mUser + "@127.0.0.1:" + std::to_string(mPort)
                               : "sip:" + mUser + "@" + mDomain;
    }
    bool registered() const { return account->getState() == parlovox::RegistrationState::Ok; }
    std::shared_ptr<parlovox::Call> call() const { return mCalls.empty() ? nullptr : mCalls.back(); }
    parlovox::Call::State state() const { return call() ? call()->getState() : parlovox::Call::State::Idle; }
    std::shared_ptr<parlovox::Call> callTo(const std::string &target, bool video) {
        auto params = core->createCallParams(nullptr);
        params->enableVideo(video);
        return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(target), params);
    }
    // The next pictures it sends show the test pattern's bars turned by that many places.
    void setPatternShift(int places) { core->getConfig()->setInt("video", "test_pattern_shift", places); }
    int acceptWithVideo() {
        auto params = core->createCallParams(call());
        params->enableVideo(true);
        return call()->acceptWithParams(params);
    }

    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<parlovox::Account> account;
    std::vector<int> receivedKeys;

private:
    class Hearing : public parlovox::CoreListener, public parlovox::CallListener {
    public:
        explicit Hearing(VideoPeer &peer) : mPeer(peer) {}

    private:
        void onCallCreated(const std::shared_ptr<parlovox::Core> &,
                           const std::shared_ptr<parlovox::Call> &call) override {
            mPeer.mCalls.push_back(call);
            call->addListener(mPeer.mHearing);
        }
        void onDtmfReceived(const std::shared_ptr<parlovox::Call> &, int dtmf) override {
            mPeer.receivedKeys.push_back(dtmf);
        }

        VideoPeer &mPeer;
    };

    QTemporaryDir mFolder;
    std::string mUser;
    std::string mDomain;
    int mPort;
    QTimer mTimer;
    std::vector<std::shared_ptr<parlovox::Call>> mCalls;
    std::shared_ptr<Hearing> mHearing = std::make_shared<Hearing>(*this);
};

// Whether a picture shows the engine's test pattern upright in the rectangle, its bars turned by shift places: the
// middle of each of its eight bars within tolerance of the bar's colour, and the dark strip below them. Empty when it
// does, else what differs.
inline QString patternMismatch(const QImage &image, const QRect &area, int shift = 0) {
    static constexpr int Bars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                       {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
    if (image.isNull())
        return QStringLiteral("no picture");
    // The pattern keeps its proportions inside the area: find the picture's own rectangle from its aspect (4:3).
    QSize fitted = QSize(4, 3).scaled(area.size(), Qt::KeepAspectRatio);
    const QRect picture(area.x() + (area.width() - fitted.width()) / 2,
                        area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    QString differences;
    for (int bar = 0; bar < 8; ++bar) {
        const QColor got = image.pixelColor(picture.x() + picture.width() * (2 * bar + 1) / 16,
                                            picture.y() + picture.height() * 3 / 8);
        const auto &want = Bars[(bar + shift) % 8];
        if (std::abs(got.red() - want[0]) > 40 || std::abs(got.green() - want[1]) > 40 ||
            std::abs(got.blue() - want[2]) > 40)
            differences += QStringLiteral("bar %1 is %2; ").arg(bar).arg(got.name());
    }
    // The strip's grey is told from the black bar by a tighter tolerance. Its moving block covers one of the two
    // places at most.
    const auto stripAt = [&](int sixteenths) {
        const QColor got =
            image.pixelColor(picture.x() + picture.width() * sixteenths / 16, picture.y() + picture.height() * 7 / 8);
        return std::abs(got.red() - 40) <= 20 && std::abs(got.green() - 40) <= 20 && std::abs(got.blue() - 40) <= 20;
    };
    if (!stripAt(3) && !stripAt(13))
        differences += QStringLiteral("no dark strip at the bottom; ");
    return differences;
}
