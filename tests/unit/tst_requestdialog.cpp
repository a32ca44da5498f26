/*
 * Checks a question object that hands its answer to a callback and then goes away by itself. The
 * tests play the part of the window by emitting result() directly, and watch the object's lifetime
 * through a QPointer, which turns null on deletion without owning anything. Other tests build the
 * dialog on the stack to check its properties and its passage through a QVariant.
 */
#include "tools/RequestDialog.hpp"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// A question's answers carried back to its asker once, and the question released after; how the main window shows
// and answers it is the links suite's.
class RequestDialogTest : public QObject {
    Q_OBJECT

private slots:
    void answersOnceAndIsReleased_data() {
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<QList<int>>("seen");
        QTest::newRow("rejected") << QVariantList{0} << QList<int>{0};
        QTest::newRow("accepted") << QVariantList{1} << QList<int>{1};
        QTest::newRow("answered twice") << QVariantList{0, 1} << QList<int>{0};
        // Any integer reaches the callback unchanged; it is not reduced to yes or no.
        QTest::newRow("other value") << QVariantList{7} << QList<int>{7};
    }

    void answersOnceAndIsReleased() {
        QFETCH(QVariantList, answers);
        QFETCH(QList<int>, seen);
        QList<int> results;
        QObject context;
        QPointer<RequestDialog> dialog = RequestDialog::create("Apply the configuration?", "https://example.org/cfg",
                                                               &context, [&results](int data) { results << data; });
        QCOMPARE(dialog->getMessage(), "Apply the configuration?");
        QCOMPARE(dialog->getDetails(), "https://example.org/cfg");
        QSignalSpy answered(dialog.get(), &RequestDialog::result);
        // Both answers are emitted without returning to the event loop, so the dialog has to
        // outlive the first one. For {0, 1} the spy counts two signals while the callback has seen
        // only 0.
        for (const auto &answer : answers)
            emit dialog->result(answer.toInt());
        QCOMPARE(answered.size(), answers.size());
        QCOMPARE(results, seen);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 5000);
    }

    void unansweredDialogStaysForItsAnswer() {
        QObject context;
        QPointer<RequestDialog> dialog = RequestDialog::create("?", "", &context, [](int) {});
        // One pass of the event loop, in which a deletion already queued would take effect.
        QTest::qWait(0);
        QVERIFY(!dialog.isNull());
        // No answer was given, so the test has to delete the dialog itself.
        delete dialog.get();
    }

    void notifiesOnlyChanges_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("notified");
        QTest::newRow("same message") << QByteArray("message") << "question" << 0;
        QTest::newRow("new message") << QByteArray("message") << "another question" << 1;
        QTest::newRow("same details") << QByteArray("details") << "details" << 0;
        // Empty text is a value like any other: going from "details" to "" counts as a change.
        QTest::newRow("new details") << QByteArray("details") << "" << 1;
    }

    void notifiesOnlyChanges() {
        QFETCH(QByteArray, property);
        QFETCH(QString, value);
        QFETCH(int, notified);
        RequestDialog dialog("question", "details");
        QSignalSpy messageChanged(&dialog, &RequestDialog::messageChanged);
        QSignalSpy detailsChanged(&dialog, &RequestDialog::detailsChanged);
        // setProperty() returns false for an undeclared property, so a misspelt name in a row
        // fails here.
        QVERIFY(dialog.setProperty(property, value));
        QCOMPARE(dialog.property(property).toString(), value);
        // The row's property selects which spy must have the expected count; the other must stay
        // at 0, so a setter that raises the wrong signal is caught.
        QCOMPARE((property == "message" ? messageChanged : detailsChanged).size(), notified);
        QCOMPARE((property == "message" ? detailsChanged : messageChanged).size(), 0);
    }

    void travelsInAVariant() {
        RequestDialog dialog("question", "details");
        // The variant holds just the pointer, so the same object must come back out and the dialog
        // on the stack keeps its own lifetime.
        const QVariant carried = QVariant::fromValue(&dialog);
        QCOMPARE(carried.metaType().name(), "RequestDialog*");
        QCOMPARE(carried.value<RequestDialog *>(), &dialog);
    }
};

QTEST_GUILESS_MAIN(RequestDialogTest)
#include "tst_requestdialog.moc"
