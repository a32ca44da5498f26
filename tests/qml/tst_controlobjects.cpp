// The objects the shared controls are made of, as bubbles and the main window make them by the hundred: a derived
// button's own content and background leave nothing of the base's behind, and a control keeps no component, loader,
// timer or metrics object for a part it does not show.
#include "QmlTestEnvironment.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

int countNamed(const QSet<QObject *> &objects, const QString &name) {
    int count = 0;
    for (const QObject *object : objects)
        count += object->objectName() == name ? 1 : 0;
    return count;
}

int countOfClass(const QSet<QObject *> &objects, const char *className) {
    int count = 0;
    for (const QObject *object : objects)
        count += object->inherits(className) ? 1 : 0;
    return count;
}

} // namespace

class ControlObjects : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> mEngine;

    std::unique_ptr<QObject> create(const QByteArray &body) {
        QQmlComponent component(mEngine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic as Control\nimport Parlovox\n" + body,
                          QUrl(QStringLiteral("controlobjects.qml")));
        std::unique_ptr<QObject> made(component.create());
        if (!made)
            qWarning("%s", qPrintable(component.errorString()));
        return made;
    }

private slots:
    void initTestCase() {
        qmltest::prepareApplication();
        mEngine = std::make_unique<QQmlEngine>();
        qmltest::prepareEngine(mEngine.get(), qmltest::ImageFallback::None);
    }

    void derivedButtonMakesNothingOfTheBase_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("backgrounds");
        QTest::newRow("icon and label, own content") << QByteArray(R"(IconLabelButton {
            width: 200; height: 40; text: "Reply"; icon.source: AppIcons.reply })")
                                                     << QStringLiteral("label") << 1;
        QTest::newRow("popup, own content and background") << QByteArray("PopupButton {}") << QString() << 1;
        QTest::newRow("a page's button with its own content") << QByteArray(R"(Button {
            text: "Call"; icon.source: AppIcons.phone; contentItem: Item { objectName: "own" } })")
                                                              << QStringLiteral("own") << 1;
    }

    void derivedButtonMakesNothingOfTheBase() {
        QFETCH(QByteArray, body);
        QFETCH(QString, content);
        QFETCH(int, backgrounds);
        const auto button = create(body);
        QVERIFY(button);
        QSet<QObject *> objects;
        qmltest::collectObjects(button.get(), objects);
        for (const char *base : {"textContent", "imageContent", "imageTextContent", "emptyContent"})
            QCOMPARE(countNamed(objects, QLatin1String(base)), 0);
        if (!content.isEmpty())
            QCOMPARE(countNamed(objects, content), 1);
        QCOMPARE(countNamed(objects, QStringLiteral("buttonBackground")), backgrounds);
    }

    // The base's own content and background are still made where nothing replaces them.
    void plainButtonShowsTheBaseContent() {
        const auto button = create(R"(Button { text: "Call"; icon.source: AppIcons.phone })");
        QVERIFY(button);
        QSet<QObject *> objects;
        qmltest::collectObjects(button.get(), objects);
        QCOMPARE(countNamed(objects, QStringLiteral("imageTextContent")), 1);
        QCOMPARE(countNamed(objects, QStringLiteral("buttonBackground")), 1);
    }

    // A component is kept by each loader that shows a part (the one it made the part from), none for the parts not
    // shown: no other kind of content, no shadow, no hint, no veil.
    void controlKeepsNothingForPartsItDoesNotShow_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("components");
        QTest::addColumn<int>("loaders");
        QTest::newRow("text") << QByteArray(R"(Text { text: "Seen at the station" })") << 0 << 0;
        QTest::newRow("picture") << QByteArray("EffectImage { width: 24; height: 24; imageSource: AppIcons.phone }")
                                 << 0 << 0;
        QTest::newRow("button, label") << QByteArray(R"(Button { text: "Call" })") << 2 << 2;
        QTest::newRow("button, icon") << QByteArray(
                                             "Button { icon.source: AppIcons.phone; icon.width: 24; icon.height: 24 }")
                                      << 2 << 2;
        QTest::newRow("button, icon and label")
            << QByteArray(R"(Button { text: "Call"; icon.source: AppIcons.phone })") << 2 << 2;
        QTest::newRow("icon and label") << QByteArray(
                                               R"(IconLabelButton { text: "Reply"; icon.source: AppIcons.reply })")
                                        << 1 << 2;
    }

    void controlKeepsNothingForPartsItDoesNotShow() {
        QFETCH(QByteArray, body);
        QFETCH(int, components);
        QFETCH(int, loaders);
        const auto control = create(body);
        QVERIFY(control);
        QSet<QObject *> objects;
        qmltest::collectObjects(control.get(), objects);
        QCOMPARE(countOfClass(objects, "QQmlComponent"), components);
        QCOMPARE(countOfClass(objects, "QQuickLoader"), loaders);
        QCOMPARE(countOfClass(objects, "QQuickTextMetrics"), 0);
        QCOMPARE(countOfClass(objects, "QQmlTimer"), 0);
    }

    // Every voice bubble has a bar; the veil over the played part and the recording dot are made when they show, the
    // timer that follows a playing file at its first start.
    void voiceBarAtRestKeepsNoLoader() {
        const auto bar = create("MediaProgressBar { width: 269; height: 48; progressDuration: 4000 }");
        QVERIFY(bar);
        QSet<QObject *> objects;
        qmltest::collectObjects(bar.get(), objects);
        QCOMPARE(countOfClass(objects, "QQmlComponent"), 0);
        QCOMPARE(countOfClass(objects, "QQuickLoader"), 0);
        QCOMPARE(countNamed(objects, QStringLiteral("opacityEffect")), 0);
        QCOMPARE(countNamed(objects, QStringLiteral("recordingDot")), 0);
        QCOMPARE(countOfClass(objects, "QQmlTimer"), 0);
    }

    // A row's avatar is plain items: no stack view with its transitions to switch picture and initials, no text
    // document for two letters.
    void avatarIsMadeOfPlainItems() {
        const auto avatar = create(R"(Avatar { width: 45; height: 45; displayNameVal: "Jane Doe" })");
        QVERIFY(avatar);
        QTRY_VERIFY(avatar->property("item").value<QObject *>());
        QSet<QObject *> objects;
        qmltest::collectObjects(avatar.get(), objects);
        QCOMPARE(countNamed(objects, QStringLiteral("initialsView")), 1);
        QCOMPARE(countOfClass(objects, "QQuickStackView"), 0);
        QCOMPARE(countOfClass(objects, "QQuickTransition"), 0);
        QCOMPARE(countOfClass(objects, "QTextDocument"), 0);
    }

    // Lists make a screenful of avatars at once, and most show only initials: the ring, the badge with its shadow,
    // the person icon and the picture are made only for an avatar that shows them.
    void avatarMakesOnlyThePartsItShows_data() {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("notMade");
        const QStringList parts = {QStringLiteral("trustRing"), QStringLiteral("trustIcon"),
                                   QStringLiteral("statusBadge"), QStringLiteral("badgeShadow"),
                                   QStringLiteral("placeholderIcon"), QStringLiteral("pictureView")};
        const auto without = [&parts](const QStringList &made) {
            QStringList rest;
            for (const auto &part : parts)
                if (!made.contains(part))
                    rest << part;
            return rest;
        };
        QTest::newRow("initials") << QByteArray(R"(displayNameVal: "Jane Doe")") << QStringList{}
                                  << without({});
        QTest::newRow("no name") << QByteArray(R"(displayNameVal: "")")
                                 << QStringList{QStringLiteral("placeholderIcon")}
                                 << without({QStringLiteral("placeholderIcon")});
        const QStringList ring = {QStringLiteral("trustRing"), QStringLiteral("trustIcon")};
        QTest::newRow("trusted") << QByteArray(R"(displayNameVal: "Jane Doe"; secured: true)") << ring
                                 << without(ring);
        const QStringList badge = {QStringLiteral("statusBadge"), QStringLiteral("badgeShadow")};
        QTest::newRow("a contact's presence")
            << QByteArray(R"(contact: QtObject { property QtObject core: QtObject {
                   property string defaultAddress: ""; property string fullName: "Jane Doe"
                   property string pictureUri: ""; property var devices: []; property int verifiedDeviceCount: 0
                   property url presenceIcon: AppIcons.presenceOnline } })")
            << badge << without(badge);
    }

    void avatarMakesOnlyThePartsItShows() {
        QFETCH(QByteArray, properties);
        QFETCH(QStringList, made);
        QFETCH(QStringList, notMade);
        const auto avatar = create("Avatar { width: 45; height: 45; " + properties + " }");
        QVERIFY(avatar);
        QTRY_VERIFY(avatar->property("item").value<QObject *>());
        QSet<QObject *> objects;
        qmltest::collectObjects(avatar.get(), objects);
        for (const auto &name : made)
            QVERIFY2(countNamed(objects, name) == 1, qPrintable(name));
        for (const auto &name : notMade)
            QVERIFY2(countNamed(objects, name) == 0, qPrintable(name));
    }

    // An avatar made over several turns of the event loop can see its contact come and go before it is complete: a
    // part named and then no longer named by then is not made, and nothing is loaded from an empty address.
    void anAvatarPartNamedAndDroppedWhileMadeIsNotMade() {
        const auto made = create(R"(Item {
            id: root
            property bool named: true
            Avatar { id: avatar; displayNameVal: "Jane Doe"; asynchronous: false }
            Item { property bool dropped: { root.named = false; return true; } }
            AvatarPart { objectName: "part"; avatar: avatar; file: root.named ? "AvatarBadge.qml" : "" }
        })");
        QVERIFY(made);
        const auto part = made->findChild<QObject *>(QStringLiteral("part"));
        QVERIFY(part);
        QCOMPARE(part->property("item").value<QObject *>(), nullptr);
        QCOMPARE(part->property("source").toUrl(), QUrl());
    }
};

QTEST_MAIN(ControlObjects)
#include "tst_controlobjects.moc"
