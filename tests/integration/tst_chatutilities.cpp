#include "ChatPeers.hpp"
#include "VariantObject.hpp"
#include "tools/Utils.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// What the interface utilities tell when the engine refuses a conversation: an account in secure mode chats only
// end-to-end encrypted, within its own domain.
namespace {
using chatpeers::waitFor;

QList<QObject *> toasts(QQuickWindow *window) {
    QList<QObject *> result;
    if (auto list = window ? window->findChild<QQuickItem *>(QStringLiteral("popupLayout")) : nullptr)
        for (const auto &value : list->property("popupList").toList())
            result << value.value<QObject *>();
    return result;
}
} // namespace

class ChatUtilitiesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
    }

    // No conversation with an address of another domain: its value stays invalid and the calls window, made for
    // the purpose, names the address.
    void aRefusedConversationIsToldOnTheCallsWindow() {
        const QString address = QStringLiteral("sip:dave@elsewhere.example");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Failed to create 1-1 conversation with")));
        std::unique_ptr<VariantObject> lookup(Utils::getChatForAddress(address));
        QVERIFY(waitFor([]() { return App::getInstance()->getCallsWindow() != nullptr; }));
        QQuickWindow *calls = App::getInstance()->getCallsWindow();
        QVERIFY(waitFor([calls]() { return toasts(calls).size() == 1; }));
        QObject *toast = toasts(calls).first();
        QCOMPARE(toast->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(toast->property("description").toString(),
                 QStringLiteral("Failed to create 1-1 conversation with %1 !").arg(address));
        QCOMPARE(toast->property("isSuccess").toBool(), false);
        QVERIFY(!lookup->getValue().isValid());
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {};
    options.secureMode = true;
    return chatpeers::run<ChatUtilitiesTest>(argc, argv, options);
}

#include "tst_chatutilities.moc"
