#include "tools/CallbackHelper.hpp"
#include "tools/RequestDialog.hpp"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

// A question carried to a QML dialog and its answer carried back, with windows that answer as the test says.
namespace {
const QByteArray Window = R"(
import QtQml
QtObject {
    property var answers: []
    property bool accept: false
    property string shownMessage
    property string shownDetails
    function showConfirmationPopup(requestDialog) {
        shownMessage = requestDialog.message
        shownDetails = requestDialog.details
        for (const answer of answers)
            requestDialog.result(answer)
    }
    function reauthenticateAccount(identity, domain, callback) {
        if (accept)
            callback.cb("secret of " + identity + "@" + domain)
        callback.destroy()
    }
}
)";
} // namespace

class RequestDialogTest : public QObject {
    Q_OBJECT

    QQmlEngine mEngine;
    std::unique_ptr<QObject> mWindow;

private slots:
    void init() {
        QQmlComponent component(&mEngine);
        component.setData(Window, QUrl("qrc:/Window.qml"));
        mWindow.reset(component.create());
        QVERIFY2(mWindow, qPrintable(component.errorString()));
    }

    void cleanup() { mWindow.reset(); }

    void answersOnceAndIsReleased_data() {
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<QList<int>>("seen");
        QTest::newRow("rejected") << QVariantList{0} << QList<int>{0};
        QTest::newRow("accepted") << QVariantList{1} << QList<int>{1};
        QTest::newRow("answered twice") << QVariantList{0, 1} << QList<int>{0};
        QTest::newRow("other value") << QVariantList{7} << QList<int>{7};
    }

    void answersOnceAndIsReleased() {
        QFETCH(QVariantList, answers);
        QFETCH(QList<int>, seen);
        mWindow->setProperty("answers", answers);
        QList<int> results;
        QObject context;
        QPointer<RequestDialog> dialog = RequestDialog::create("Apply the configuration?", "https://example.org/cfg",
                                                               &context, [&results](int data) { results << data; });
        QSignalSpy answered(dialog.get(), &RequestDialog::result);
        QVERIFY(QMetaObject::invokeMethod(mWindow.get(), "showConfirmationPopup",
                                          Q_ARG(QVariant, QVariant::fromValue(dialog.get()))));
        QCOMPARE(mWindow->property("shownMessage").toString(), "Apply the configuration?");
        QCOMPARE(mWindow->property("shownDetails").toString(), "https://example.org/cfg");
        QCOMPARE(answered.size(), answers.size());
        QCOMPARE(results, seen);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 5000);
    }

    void unansweredDialogStaysForItsAnswer() {
        QObject context;
        QPointer<RequestDialog> dialog = RequestDialog::create("?", "", &context, [](int) {});
        QVERIFY(QMetaObject::invokeMethod(mWindow.get(), "showConfirmationPopup",
                                          Q_ARG(QVariant, QVariant::fromValue(dialog.get()))));
        QTest::qWait(0);
        QVERIFY(!dialog.isNull());
        delete dialog.get();
    }

    void notifiesOnlyChanges_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("notified");
        QTest::newRow("same message") << QByteArray("message") << "question" << 0;
        QTest::newRow("new message") << QByteArray("message") << "another question" << 1;
        QTest::newRow("same details") << QByteArray("details") << "details" << 0;
        QTest::newRow("new details") << QByteArray("details") << "" << 1;
    }

    void notifiesOnlyChanges() {
        QFETCH(QByteArray, property);
        QFETCH(QString, value);
        QFETCH(int, notified);
        RequestDialog dialog("question", "details");
        QSignalSpy messageChanged(&dialog, &RequestDialog::messageChanged);
        QSignalSpy detailsChanged(&dialog, &RequestDialog::detailsChanged);
        QVERIFY(dialog.setProperty(property, value));
        QCOMPARE(dialog.property(property).toString(), value);
        QCOMPARE((property == "message" ? messageChanged : detailsChanged).size(), notified);
        QCOMPARE((property == "message" ? detailsChanged : messageChanged).size(), 0);
    }

    void travelsInAVariant() {
        RequestDialog dialog("question", "details");
        const QVariant carried = QVariant::fromValue(&dialog);
        QCOMPARE(carried.metaType().name(), "RequestDialog*");
        QCOMPARE(carried.value<RequestDialog *>(), &dialog);
    }

    // The dialog that used the helper destroys it, whether or not the user answered.
    void callbackCarriesThePasswordAndDiesWithTheDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QVariantList>("calls");
        QTest::newRow("accepted") << true << QVariantList{"secret of alice@example.org"};
        QTest::newRow("dismissed") << false << QVariantList();
    }

    void callbackCarriesThePasswordAndDiesWithTheDialog() {
        QFETCH(bool, accept);
        QFETCH(QVariantList, calls);
        mWindow->setProperty("accept", accept);
        QPointer<CallbackHelper> helper = new CallbackHelper();
        QVariantList received;
        connect(helper.get(), &CallbackHelper::cb, this, [&received](const QVariant &arg) { received << arg; });
        QVERIFY(QMetaObject::invokeMethod(mWindow.get(), "reauthenticateAccount", Q_ARG(QVariant, "alice"),
                                          Q_ARG(QVariant, "example.org"),
                                          Q_ARG(QVariant, QVariant::fromValue(helper.get()))));
        QCOMPARE(received, calls);
        QTRY_VERIFY_WITH_TIMEOUT(helper.isNull(), 5000);
    }
};

QTEST_GUILESS_MAIN(RequestDialogTest)
#include "tst_requestdialog.moc"
