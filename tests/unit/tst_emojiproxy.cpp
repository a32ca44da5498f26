/*
 * Loads an EmojiProxy with the reactions of a group message and compares the rows it shows, in
 * order, with those a filter should leave. Rows are read through addresses(), which goes by the
 * model interface as a view would, while signal spies tell what a write announced. The QML test
 * takes the same path from the other end: MessageStand offers the list as a bindable property and
 * a Repeater's delegates read the rows. Qt Test runs initTestCase() once before the tests, so the
 * application's interfaces are set up before an EmojiProxy is created.
 */
#include "App.hpp"
#include "cores/emoji/EmojiProxy.hpp"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
const QString ThumbsUp = QString::fromUcs4(U"\U0001F44D");
// The plain thumbs up followed by a skin tone modifier. ThumbsUp is therefore a prefix of this
// text: a search for ThumbsUp matches both forms, a search for this one leaves the plain form out.
const QString ThumbsUpMedium = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
// Two code points, the heart and the variation selector U+FE0F. Both belong to the text that a
// filter has to match.
const QString Heart = QString::fromUcs4(U"\u2764\uFE0F");
const QString Laugh = QString::fromUcs4(U"\U0001F602");

// The reactions of a group message as its core lists them.
QList<Reaction> groupReactions() {
    // Ann and Dan sent the same emoji with Cyd's toned form between them, so the thumbs-up tab has
    // to keep several rows and their order.
    return {{ThumbsUp, "sip:ann@example.org"},
            {Heart, "sip:bob@example.org"},
            {ThumbsUpMedium, "sip:cyd@example.org"},
            {ThumbsUp, "sip:dan@example.org"},
            {Laugh, "sip:eve@example.org"}};
}

// Reads the rows in model order under the default role. value<Reaction>() gives a default Reaction
// when the variant holds something else, so a wrong type shows up as a wrong address.
QStringList addresses(const EmojiProxy &proxy) {
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.append(proxy.data(proxy.index(row, 0)).value<Reaction>().address);
    return shown;
}

// What the reaction panel binds: the message's reactions.
class MessageStand : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Reaction> reactions MEMBER mReactions NOTIFY reactionsChanged)

public:
    // Writing this field from C++ emits nothing; the test has to emit reactionsChanged() itself
    // before a binding reads the list again.
    QList<Reaction> mReactions;

signals:
    void reactionsChanged();
};
} // namespace

class EmojiProxyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { App::initCppInterfaces(); }

    // The first tab shows every reaction; an emoji's tab those whose text holds it, toned forms included.
    void showsAllReactionsOrThoseOfOneEmoji_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // A null filter stands for the first tab, which filters nothing out.
        QTest::newRow("all") << QString()
                             << QStringList{"sip:ann@example.org", "sip:bob@example.org", "sip:cyd@example.org",
                                            "sip:dan@example.org", "sip:eve@example.org"};
        QTest::newRow("thumbs up, with its toned form")
            << ThumbsUp << QStringList{"sip:ann@example.org", "sip:cyd@example.org", "sip:dan@example.org"};
        QTest::newRow("the toned form only") << ThumbsUpMedium << QStringList{"sip:cyd@example.org"};
        QTest::newRow("heart") << Heart << QStringList{"sip:bob@example.org"};
        QTest::newRow("an emoji nobody sent") << QString::fromUcs4(U"\U0001F525") << QStringList{};
    }
    void showsAllReactionsOrThoseOfOneEmoji() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        EmojiProxy proxy;
        proxy.setReactions(groupReactions());
        proxy.setFilter(filter);
        QCOMPARE(addresses(proxy), shown);
        QCOMPARE(proxy.getCount(), shown.size());
        // The getter returns the full list in its order, whatever the filter hides from the rows.
        QCOMPARE(proxy.getReactions(), groupReactions());
    }

    void anEmptyFilterKeepsAnEmptyBody() {
        EmojiProxy proxy;
        // The first reaction has a null body. Without a filter it still counts as a row; once
        // ThumbsUp is set it drops out, as an empty text does not hold the emoji.
        proxy.setReactions({{QString(), "sip:ann@example.org"}, {ThumbsUp, "sip:bob@example.org"}});
        QCOMPARE(proxy.rowCount(), 2);
        proxy.setFilter(ThumbsUp);
        QCOMPARE(addresses(proxy), QStringList{"sip:bob@example.org"});
    }

    void hasNoRowBeforeTheFirstWrite() {
        EmojiProxy proxy;
        QCOMPARE(proxy.getFilter(), QString());
        QCOMPARE(proxy.rowCount(), 0);
    }

    // Every write is a reset, even of the list already held.
    void everyWriteResetsTheList() {
        EmojiProxy proxy;
        QSignalSpy changed(&proxy, &EmojiProxy::reactionsChanged);
        proxy.setReactions(groupReactions());
        proxy.setReactions(groupReactions());
        QCOMPARE(changed.count(), 2);
    }

    void anEqualFilterChangesNothing() {
        EmojiProxy proxy;
        proxy.setReactions(groupReactions());
        proxy.setFilter(Heart);
        // The spies start after the first setFilter(), so they count just what the equal filter
        // does.
        QSignalSpy filterChanged(&proxy, &EmojiProxy::filterChanged);
        QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
        proxy.setFilter(QString(Heart));
        QCOMPARE(filterChanged.count(), 0);
        QCOMPARE(layout.count() + removed.count() + inserted.count(), 0);
        // A filter that does differ is announced once and brings the five rows back, which also
        // shows that the spy was listening.
        proxy.setFilter(QString());
        QCOMPARE(filterChanged.count(), 1);
        QCOMPARE(proxy.rowCount(), 5);
    }

    // A participant takes back a reaction and another reacts while the thumbs-up tab is open.
    void aNewListKeepsTheFilter() {
        EmojiProxy proxy;
        proxy.setReactions(groupReactions());
        proxy.setFilter(ThumbsUp);
        auto later = groupReactions();
        // Ann's reaction goes and Fay's comes last, so under the filter that was set before, Cyd,
        // Dan and Fay remain.
        later.removeAt(0);
        later.append({ThumbsUp, "sip:fay@example.org"});
        proxy.setReactions(later);
        QCOMPARE(proxy.getFilter(), ThumbsUp);
        QCOMPARE(addresses(proxy), (QStringList{"sip:cyd@example.org", "sip:dan@example.org", "sip:fay@example.org"}));
    }

    // As the panel uses it: created by QML, bound to the message's reactions and a tab's emoji, read by a delegate.
    void qmlBindsTheReactionsAndTheTab() {
        QQmlEngine engine;
        MessageStand message;
        message.mReactions = groupReactions();
        // Context properties are set before create(), because the bindings are first evaluated
        // there. The message is declared before the panel and so outlives it.
        engine.rootContext()->setContextProperty("message", &message);
        engine.rootContext()->setContextProperty("tabEmoji", ThumbsUp);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Parlovox\n"
                          "Item {\n"
                          "  property alias filter: reactions.filter\n"
                          "  EmojiProxy { id: reactions; reactions: message.reactions; filter: tabEmoji }\n"
                          "  Repeater { id: rows; model: reactions\n"
                          "    Item { property string text: modelData.body + ' ' + modelData.address } }\n"
                          "  function read() { var all = []; for (var i = 0; i < rows.count; ++i)\n"
                          "    all.push(rows.itemAt(i).text); return all }\n"
                          "}",
                          QUrl("qrc:/ReactionPanel.qml"));
        std::unique_ptr<QObject> panel(component.create());
        QVERIFY2(panel, qPrintable(component.errorString()));
        QVariant read;
        // A QML function without declared types returns a QVariant to C++, hence the type of the
        // return argument.
        QMetaObject::invokeMethod(panel.get(), "read", Q_RETURN_ARG(QVariant, read));
        QCOMPARE(read.toStringList(),
                 (QStringList{ThumbsUp + " sip:ann@example.org", ThumbsUpMedium + " sip:cyd@example.org",
                              ThumbsUp + " sip:dan@example.org"}));
        // The binding follows the signal, not the change of the field. The alias then switches the
        // tab to Laugh, which leaves Eve's row.
        message.mReactions.removeAt(0);
        emit message.reactionsChanged();
        panel->setProperty("filter", Laugh);
        QMetaObject::invokeMethod(panel.get(), "read", Q_RETURN_ARG(QVariant, read));
        QCOMPARE(read.toStringList(), QStringList{Laugh + " sip:eve@example.org"});
    }
};

QTEST_MAIN(EmojiProxyTest)
#include "tst_emojiproxy.moc"
