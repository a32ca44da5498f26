#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

// The conversation information panel of the conversation view in the running program's main window on a virtual
// display, used with real clicks and keys against peer engines on kamailio and the conference server: a one-to-one
// conversation muted and its history deleted, a group whose administrator renames it (also with 1,000 characters),
// changes its members and their rights (an address that does not parse adds nobody) and its ephemeral messages, whose
// messages then go once read, mentions a member, leaves it and deletes its history; the panel stays open while the
// list sorts anew.
namespace {
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::collectNamed;
using mainwindowitems::findNamed;
using mainwindowitems::findText;
using mainwindowitems::findTextHolding;
using mainwindowitems::mainWindow;
using mainwindowitems::toasts;
using mainwindowitems::type;

// A subject with markup in it, which must read as typed.
const std::string GroupSubject = "<b>Team</b> & <i>co</i>";
const std::string RenamedSubject = "Team <u>two</u>";
// No address can be made of it, with or without the account's domain.
constexpr auto UnparsableAddress = "sip:<@>";

// The program's one-to-one room with a peer.
std::shared_ptr<parlovox::ChatRoom> oneToOneWith(const std::string &uri) {
    return inSdkThread([uri]() {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (!room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference)) &&
                room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                return room;
        return std::shared_ptr<parlovox::ChatRoom>();
    });
}

QStringList usersIn(const std::shared_ptr<parlovox::ChatRoom> &room) {
    QStringList users;
    if (room)
        for (const auto &participant : room->getParticipants())
            users << QString::fromStdString(participant->getAddress()->getUsername());
    users.sort();
    return users;
}

bool isAdminIn(const std::shared_ptr<parlovox::ChatRoom> &room, const std::string &user) {
    if (room)
        for (const auto &participant : room->getParticipants())
            if (participant->getAddress()->getUsername() == user)
                return participant->isAdmin();
    return false;
}

bool toastSays(const QString &title, const QString &text) {
    for (auto toast : toasts())
        if (toast && toast->property("title").toString() == title && toast->property("description").toString() == text)
            return true;
    return false;
}

} // namespace

class ChatInfosTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    std::shared_ptr<ChatPeer> mDave;

    static QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
        return findNamed(under ? under : mainWindow()->contentItem(), QLatin1String(name));
    }
    static QQuickItem *chatView() { return find("selectedChatView"); }
    static QQuickItem *infos() { return find("conversationInfos", chatView()); }
    static ChatCore *shownChat() {
        auto view = chatView();
        auto chat = view ? qobject_cast<ChatGui *>(view->property("chat").value<QObject *>()) : nullptr;
        return chat ? chat->getCore() : nullptr;
    }

    static bool click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
        if (!item || !item->isVisible() || !item->isEnabled() || !mainWindow()->isExposed())
            return false;
        // Waiting for the polish runs the event loop, which may take a list's row away.
        QPointer<QQuickItem> kept(item);
        if (!QQuickTest::qWaitForPolish(mainWindow()) || !kept)
            return false;
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseMove(mainWindow(), centre);
        QTest::mouseClick(mainWindow(), button, Qt::NoModifier, centre);
        return true;
    }
    // The round button of one of the panel's captioned buttons.
    static bool clickLabelButton(const char *name) {
        auto labelButton = find(name, infos());
        return labelButton && click(labelButton->property("button").value<QQuickItem *>());
    }
    static QString textOf(const char *name, QQuickItem *under) {
        auto item = under ? find(name, under) : nullptr;
        return item ? item->property("text").toString() : QString();
    }
    static QString labelOf(const char *name) {
        auto labelButton = find(name, infos());
        return labelButton ? labelButton->property("label").toString() : QString();
    }
    // The labels of the shown entries of an action group of the panel.
    static QStringList entriesOf(const char *group) {
        QList<QQuickItem *> labels;
        collectNamed(find(group, infos()), QStringLiteral("actionEntryLabel"), labels);
        QStringList texts;
        for (auto label : labels)
            texts << label->property("text").toString();
        return texts;
    }
    // An entry of the other actions, below the participants: their card is folded first, as it may push the entry
    // out of sight.
    static bool clickEntry(const QString &text) {
        // The information popups stand over the panel's lower part until they go by themselves, which they do not
        // while the pointer rests on them.
        QTest::mouseMove(mainWindow(), QPoint(1, 1));
        QQuickItem *entry = nullptr;
        const bool ready = waitFor([&]() {
            if (auto expand = find("participantsExpandButton", infos()); expand && expand->property("checked").toBool())
                click(expand);
            entry = findText(find("otherActionsGroup", infos()), text);
            const auto shown = toasts();
            return entry && within(entry) && std::none_of(shown.begin(), shown.end(), [](QObject *toast) {
                       return toast && toast->property("visible").toBool();
                   });
        });
        if (!ready)
            screenshot(QStringLiteral("entry-not-ready"));
        return ready && click(entry);
    }
    static bool within(QQuickItem *item) {
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(0, 0, mainWindow()->width(), mainWindow()->height()).contains(at.center());
    }
    // A button of the main window's open confirmation dialog by its text.
    static QQuickItem *dialogButton(const QString &text) {
        for (const char *name : {"firstButton", "secondButton"})
            for (auto item : mainWindow()->findChildren<QQuickItem *>(QLatin1String(name)))
                if (item->isVisible() && item->property("text").toString() == text)
                    return item;
        return nullptr;
    }
    static bool shownText(const QString &text) {
        for (auto item : mainWindow()->findChildren<QQuickItem *>())
            if (item->isVisible() && item->property("text").toString() == text)
                return true;
        return false;
    }
    static void answerDialog(const QString &title, const QString &button) {
        const bool shown = waitFor([&]() { return dialogButton(button) != nullptr && shownText(title); });
        if (!shown)
            screenshot(QStringLiteral("no-dialog"));
        QVERIFY(shown);
        QVERIFY(click(dialogButton(button)));
        QVERIFY(waitFor([&]() { return !dialogButton(button); }));
    }

    static void screenshot(const QString &name) {
        QSignalSpy swapped(mainWindow(), &QQuickWindow::frameSwapped);
        mainWindow()->update();
        waitFor([&]() { return swapped.count() > 0; });
        QVERIFY(!displayScreenshot(*chatpeers::environment().display, QStringLiteral("chatinfos-") + name).isEmpty());
    }

    // The conversation whose row in the page's list shows text, chosen by a click, with its information open.
    static void openInfosOf(const QString &text) {
        // The list may still be sorting its rows: a row is looked for and clicked again until the view follows.
        QVERIFY(waitFor([&]() {
            if (shownChat() && shownChat()->getTitle().contains(text))
                return true;
            if (auto row = findTextHolding(find("chatListView"), text))
                click(row);
            return false;
        }));
        if (!infos())
            QVERIFY(click(find("detailsPanelButton", chatView())));
        QVERIFY(waitFor([]() { return infos() != nullptr; }));
    }

    // The row of the member shown as name in the panel's participant list, and that row's menu entry, once opened.
    static QQuickItem *participantRow(const QString &name) {
        for (int index = 0;; ++index) {
            auto row = find(qPrintable(QStringLiteral("participantRow%1").arg(index)), infos());
            if (!row)
                return nullptr;
            if (auto label = find("participantName", row); label && label->property("text").toString() == name)
                return row;
        }
    }
    // The names of the panel's participant rows, in order.
    static QStringList participantNames() {
        QStringList names;
        for (int index = 0;; ++index) {
            auto row = find(qPrintable(QStringLiteral("participantRow%1").arg(index)), infos());
            if (!row)
                return names;
            names << textOf("participantName", row);
        }
    }
    static QQuickItem *openMenuEntry(const QString &name, const char *entry) {
        auto row = participantRow(name);
        auto button = row ? find("participantMenuButton", row) : nullptr;
        if (!click(button))
            return nullptr;
        auto popup = button->property("popup").value<QObject *>();
        QQuickItem *found = nullptr;
        waitFor([&]() {
            auto content = popup && popup->property("opened").toBool()
                               ? popup->property("contentItem").value<QQuickItem *>()
                               : nullptr;
            return (found = content ? findNamed(content, QLatin1String(entry)) : nullptr) != nullptr;
        });
        return found;
    }
    // The removal asked from the member's menu, until its confirmation shows: the list is made again whenever the
    // conversation reports its members, which may take an open menu away.
    static void askToRemove(const QString &name) {
        QVERIFY(waitFor([&]() {
            if (dialogButton(QStringLiteral("Confirm")))
                return true;
            click(openMenuEntry(name, "participantRemoveEntry"));
            return waitFor([]() { return dialogButton(QStringLiteral("Confirm")) != nullptr; }, 2000);
        }));
    }
    static QStringList menuEntries(const QString &name) {
        auto contact = openMenuEntry(name, "participantContactEntry");
        QStringList names;
        if (!contact)
            return names;
        for (auto item : contact->parentItem()->childItems())
            if (item->isVisible())
                names << item->objectName();
        QTest::keyClick(mainWindow(), Qt::Key_Escape);
        return names;
    }

    // The subject edited in place in the panel and saved with Return.
    static void renameTo(const QString &subject) {
        QVERIFY(click(find("subjectEditButton", infos())));
        auto editor = find("subjectEditor", infos());
        QVERIFY(editor);
        QVERIFY(click(editor));
        QVERIFY(waitFor([&]() { return editor->hasActiveFocus(); }));
        QTest::keyClick(mainWindow(), Qt::Key_A, Qt::ControlModifier);
        type(mainWindow(), subject);
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([]() { return !find("subjectEditor", infos()); }));
    }

    std::shared_ptr<parlovox::ChatRoom> roomAt(const std::shared_ptr<ChatPeer> &peer, const std::string &subject) {
        return peer->conferenceRoomWithSubject(subject);
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        mDave = ChatPeer::make("dave");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(mDave->waitRegistered());
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), EventTimeoutMs));
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));

        mBob->sendText(chatpeers::programUri(), "Hello from bob");
        QVERIFY(waitFor([]() { return oneToOneWith(chatpeers::uriOf("bob")) != nullptr; }));
        auto tabbar = find("tabbar");
        QVERIFY(tabbar);
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, 2));
        QVERIFY(click(button));
        QVERIFY(waitFor([]() { return find("chatListView") != nullptr; }));
    }

    void cleanupTestCase() {
        mBob.reset();
        mCarol.reset();
        mDave.reset();
    }

    // A one-to-one conversation's information: the peer's name and address, call, mute and create-contact, no
    // participants; mute and unmute follow the room; deleting the history asks first and Cancel keeps it.
    void aOneToOneConversationIsMutedAndItsHistoryDeleted() {
        openInfosOf(QStringLiteral("bob"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(textOf("oneOneTitle", infos()), QStringLiteral("bob"));
        QCOMPARE(textOf("addressLine", infos()), QString::fromStdString(mBob->uri()));
        QVERIFY(!find("participantsTitle", infos()));
        QCOMPARE(labelOf("infosCallButton"), QStringLiteral("Call"));
        QCOMPARE(labelOf("infosMuteButton"), QStringLiteral("Mute"));
        QCOMPARE(labelOf("infosThirdButton"), QStringLiteral("Create contact"));
        QCOMPARE(entriesOf("mediaDocsGroup"), (QStringList{"Shared medias", "Shared documents"}));
        QCOMPARE(entriesOf("otherActionsGroup"), (QStringList{"Enable ephemeral messages", "Delete history"}));
        screenshot(QStringLiteral("one-to-one"));

        const auto room = oneToOneWith(mBob->uri());
        QVERIFY(clickLabelButton("infosMuteButton"));
        QVERIFY(waitFor([&]() { return inSdkThread([&]() { return room->getMuted(); }); }));
        QVERIFY(waitFor([]() { return labelOf("infosMuteButton") == QStringLiteral("Unmute"); }));
        QVERIFY(find("mutedMark", chatView()));
        screenshot(QStringLiteral("one-to-one-muted"));
        QVERIFY(clickLabelButton("infosMuteButton"));
        QVERIFY(waitFor([&]() { return !inSdkThread([&]() { return room->getMuted(); }); }));
        QVERIFY(waitFor([]() { return labelOf("infosMuteButton") == QStringLiteral("Mute"); }));

        QVERIFY(clickEntry(QStringLiteral("Delete history")));
        answerDialog(QStringLiteral("Delete history ?"), QStringLiteral("Cancel"));
        QVERIFY(inSdkThread([&]() { return room->getHistoryEventsSize(); }) > 0);
        QVERIFY(clickEntry(QStringLiteral("Delete history")));
        answerDialog(QStringLiteral("Delete history ?"), QStringLiteral("Confirm"));
        QVERIFY(waitFor([&]() { return inSdkThread([&]() { return room->getHistoryEventsSize(); }) == 0; }));
        QVERIFY(waitFor(
            []() { return toastSays(QStringLiteral("Deleted"), QStringLiteral("Message history has been deleted")); }));
        QVERIFY(!findTextHolding(find("chatMessagesListView", chatView()), QStringLiteral("Hello from bob")));
        QVERIFY(infos());

        // The avatar's corner hides the room's address: a click of either button opens nothing, a right press held
        // there shows it, and its copy button puts it on the clipboard.
        auto corner = find("roomAddressButton", infos());
        QVERIFY(corner);
        auto popup = corner->property("popup").value<QObject *>();
        QVERIFY(click(corner));
        QVERIFY(click(corner, Qt::RightButton));
        QVERIFY(!popup->property("visible").toBool());
        const QPoint at = corner->mapToScene(QPointF(corner->width() / 2, corner->height() / 2)).toPoint();
        QTest::mousePress(mainWindow(), Qt::RightButton, Qt::NoModifier, at);
        QVERIFY(waitFor([&]() { return popup->property("visible").toBool(); }));
        QTest::mouseRelease(mainWindow(), Qt::RightButton, Qt::NoModifier, at);
        auto content = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(!shownChat()->getChatRoomAddress().isEmpty());
        QCOMPARE(textOf("roomAddressText", content), shownChat()->getChatRoomAddress());
        QVERIFY(click(find("roomAddressCopyButton", content)));
        QVERIFY(waitFor([&]() { return !popup->property("visible").toBool(); }));
        QCOMPARE(QGuiApplication::clipboard()->text(), shownChat()->getChatRoomAddress());
    }

    // The program's group with bob and carol: its subject reads as typed, markup and all; the administrator renames
    // it in place with Return, and the members see the new subject.
    void anAdministratorRenamesTheGroup() {
        inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
            params->enableGroup(true);
            params->setSubject(GroupSubject);
            return core->createChatRoom(params, {parlovox::Factory::get()->createAddress(chatpeers::uriOf("bob")),
                                                 parlovox::Factory::get()->createAddress(chatpeers::uriOf("carol"))}) !=
                   nullptr;
        });
        QVERIFY(waitFor([this]() { return roomAt(mBob, GroupSubject) && roomAt(mCarol, GroupSubject); }));
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([]() {
            return find("participantsTitle", infos()) &&
                   find("participantsTitle", infos())->property("text").toString() ==
                       QStringLiteral("Participants (3)");
        }));
        auto shown = find("subjectText", infos());
        QVERIFY(shown);
        QCOMPARE(shown->property("text").toString(), QString::fromStdString(GroupSubject));
        QCOMPARE(shown->property("textFormat").toInt(), static_cast<int>(Qt::PlainText));
        QCOMPARE(labelOf("infosThirdButton"), QStringLiteral("Schedule a meeting"));
        QCOMPARE(entriesOf("otherActionsGroup"),
                 (QStringList{"Enable ephemeral messages", "Leave Chat Room", "Delete history"}));
        QVERIFY(find("manageParticipantsButton", infos()));
        screenshot(QStringLiteral("group"));

        QVERIFY(click(find("subjectEditButton", infos())));
        auto editor = find("subjectEditor", infos());
        QVERIFY(editor);
        // The pencil alone gives the subject the keys.
        QVERIFY(waitFor([&]() { return editor->hasActiveFocus(); }));
        QTest::keyClick(mainWindow(), Qt::Key_A, Qt::ControlModifier);
        type(mainWindow(), QString::fromStdString(RenamedSubject));
        screenshot(QStringLiteral("group-renaming"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([this]() { return roomAt(mBob, RenamedSubject) && roomAt(mCarol, RenamedSubject); }));
        QVERIFY(waitFor([]() {
            auto text = find("subjectText", infos());
            return text && text->property("text").toString() == QString::fromStdString(RenamedSubject);
        }));
        // Return saved without a line break and closed the editor; the group's picture takes the new initials.
        QVERIFY(!find("subjectEditor", infos()));
        QVERIFY(waitFor([]() { return shownChat()->getAvatarUri() == QString::fromStdString(RenamedSubject); }));
    }

    // A subject of 1,000 characters reaches the members as typed, and the page keeps it within its frames: on the
    // header's line beside the call buttons, wrapped inside the panel. The group is renamed back after.
    void aSubjectOfAThousandCharactersStaysWithinThePage() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        const QString longSubject = QStringLiteral("Planning of the week ").repeated(48).left(1000);
        QCOMPARE(longSubject.size(), 1000);
        renameTo(longSubject);
        QVERIFY(waitFor(
            [&]() { return roomAt(mBob, longSubject.toStdString()) && roomAt(mCarol, longSubject.toStdString()); }));
        QVERIFY(waitFor([&]() { return shownChat() && shownChat()->getTitle() == longSubject; }));
        QVERIFY(waitFor([&]() { return textOf("subjectText", infos()) == longSubject; }));
        screenshot(QStringLiteral("group-long-subject"));
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // The page lays the long subject out over its next polish: each is waited for, then checked once the group
        // has its subject back, which the later cases need.
        const auto titleElidedNow = [&]() {
            const QRectF view = sceneRect(chatView());
            auto title = find("chatTitle", chatView());
            return title && title->property("truncated").toBool() &&
                   title->property("contentWidth").toReal() <= title->width() + 1 &&
                   sceneRect(title).right() <= view.right() && sceneRect(title).left() >= view.left();
        };
        const auto callReachableNow = [&]() {
            auto call = find("audioCallButton", chatView());
            return call && call->isVisible() && sceneRect(chatView()).contains(sceneRect(call).center());
        };
        const auto panelWrapsNow = [&]() {
            auto shown = find("subjectText", infos());
            return shown && sceneRect(shown).right() <= sceneRect(infos()).right() + 1;
        };
        const bool titleElided = waitFor(titleElidedNow);
        const bool callReachable = waitFor(callReachableNow);
        const bool panelWraps = waitFor(panelWrapsNow);

        renameTo(QString::fromStdString(RenamedSubject));
        QVERIFY(waitFor([this]() { return roomAt(mBob, RenamedSubject) && roomAt(mCarol, RenamedSubject); }));
        QVERIFY(waitFor([]() { return textOf("subjectText", infos()) == QString::fromStdString(RenamedSubject); }));
        QVERIFY(titleElided);
        QVERIFY(callReachable);
        QVERIFY(panelWraps);
    }

    // The administrator makes bob an administrator from his row's menu and removes carol after the confirmation;
    // the members' rooms follow, and the panel's list with them.
    void anAdministratorChangesRightsAndRemovesAMember() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([]() { return participantRow(QStringLiteral("bob")) != nullptr; }));
        QCOMPARE(menuEntries(QStringLiteral("bob")),
                 (QStringList{"participantContactEntry", "participantAdminEntry", "participantCopyEntry",
                              "participantMenuSeparator", "participantRemoveEntry"}));
        auto admin = openMenuEntry(QStringLiteral("bob"), "participantAdminEntry");
        QVERIFY(admin);
        QCOMPARE(admin->property("text").toString(), QStringLiteral("Give admin rights"));
        QVERIFY(click(admin));
        QVERIFY(waitFor([this]() {
            auto room = roomAt(mBob, RenamedSubject);
            return room && room->getMe()->isAdmin();
        }));
        QVERIFY(waitFor([]() {
            auto row = participantRow(QStringLiteral("bob"));
            return row && find("participantAdminMark", row);
        }));
        screenshot(QStringLiteral("group-bob-admin"));

        askToRemove(QStringLiteral("carol"));
        answerDialog(QStringLiteral("Remove participant ?"), QStringLiteral("Cancel"));
        QCOMPARE(usersIn(roomAt(mBob, RenamedSubject)), (QStringList{"alice", "carol"}));
        askToRemove(QStringLiteral("carol"));
        answerDialog(QStringLiteral("Remove participant ?"), QStringLiteral("Confirm"));
        QVERIFY(waitFor([this]() { return usersIn(roomAt(mBob, RenamedSubject)) == QStringList{"alice"}; }));
        QVERIFY(waitFor([]() {
            auto title = find("participantsTitle", infos());
            return title && title->property("text").toString() == QStringLiteral("Participants (2)") &&
                   !participantRow(QStringLiteral("carol"));
        }));
    }

    // Participant management opens with the members selected; dave, found by his address, is added, and Apply
    // brings him into the group and the panel back.
    void anAdministratorAddsAMember() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(find("manageParticipantsButton", infos())));
        QQuickItem *page = nullptr;
        QVERIFY(waitFor([&]() { return (page = find("manageParticipants", chatView())) != nullptr; }));
        auto form = find("manageParticipantsLayout", page);
        QVERIFY(form);
        QCOMPARE(form->property("selectedParticipants").toStringList(),
                 QStringList{QString::fromStdString(mBob->uri())});
        QVERIFY(click(find("searchField", find("participantSearchBar", form))));
        type(mainWindow(), QString::fromStdString(mDave->uri()));
        auto suggestions = find("suggestionsList", find("contactList", form));
        QVERIFY(suggestions);
        QQuickItem *row = nullptr;
        QVERIFY(waitFor([&]() {
            QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            return row && row->property("addressFromFilter").toString() == QString::fromStdString(mDave->uri());
        }));
        QVERIFY(click(row));
        QVERIFY(waitFor([&]() { return form->property("selectedParticipants").toStringList().size() == 2; }));
        screenshot(QStringLiteral("group-manage"));
        QVERIFY(click(find("manageParticipantsApplyButton", page)));
        QVERIFY(waitFor([]() { return toastSays(QStringLiteral("Success"), QStringLiteral("Participants updated")); }));
        QVERIFY(waitFor([]() { return infos() && !find("manageParticipants", chatView()); }));
        QVERIFY(waitFor([this]() { return roomAt(mDave, RenamedSubject) != nullptr; }));
        QVERIFY(waitFor([this]() { return usersIn(roomAt(mBob, RenamedSubject)) == (QStringList{"alice", "dave"}); }));
        // Bob kept his rights: nobody was removed and asked again.
        QVERIFY(isAdminIn(roomAt(mDave, RenamedSubject), "bob"));
        QVERIFY(waitFor([]() { return participantRow(QStringLiteral("dave")) != nullptr; }));
    }

    // An address that does not parse, typed into the participant editor, gives nobody to add: Apply sends nobody and
    // the members stay as they were.
    void anUnparsableAddressInTheEditorAddsNobody() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        const auto membersBefore = usersIn(roomAt(mBob, RenamedSubject));
        QVERIFY(click(find("manageParticipantsButton", infos())));
        QQuickItem *page = nullptr;
        QVERIFY(waitFor([&]() { return (page = find("manageParticipants", chatView())) != nullptr; }));
        auto form = find("manageParticipantsLayout", page);
        QVERIFY(form);
        const QStringList selectedBefore = form->property("selectedParticipants").toStringList();
        const QString typed = QString::fromLatin1(UnparsableAddress);
        QVERIFY(click(find("searchField", find("participantSearchBar", form))));
        type(mainWindow(), typed);
        auto contacts = find("contactList", form);
        QVERIFY(waitFor([&]() {
            return contacts->property("searchText").toString() == typed && !contacts->property("loading").toBool();
        }));
        screenshot(QStringLiteral("group-manage-unparsable"));
        QCOMPARE(find("suggestionsList", contacts)->property("count").toInt(), 0);
        QCOMPARE(form->property("selectedParticipants").toStringList(), selectedBefore);
        // The earlier change's popup may still be up: this answer is one more.
        const auto updated = []() {
            const auto shown = toasts();
            return std::count_if(shown.begin(), shown.end(), [](QObject *toast) {
                return toast && toast->property("title").toString() == QStringLiteral("Success") &&
                       toast->property("description").toString() == QStringLiteral("Participants updated");
            });
        };
        const auto updatedBefore = updated();
        QVERIFY(click(find("manageParticipantsApplyButton", page)));
        QVERIFY(waitFor([&]() { return updated() > updatedBefore; }));
        QVERIFY(waitFor([]() { return infos() && !find("manageParticipants", chatView()); }));
        QCOMPARE(usersIn(roomAt(mBob, RenamedSubject)), membersBefore);
        QCOMPARE(usersIn(roomAt(mDave, RenamedSubject)), (QStringList{"alice", "bob"}));
    }

    // The open panel stays while the page's list sorts the conversations anew on what the members write: a member
    // writing in the group brings it to the top, bob writing to the user alone takes the top from it.
    void thePanelStaysOpenWhileTheListSortsAnew() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        const auto shownBefore = shownChat();
        QSignalSpy changed(chatView(), SIGNAL(chatChanged()));
        auto list = find("chatListView");
        const auto topTitle = [list]() {
            auto proxy = list->property("chatProxy").value<QObject *>();
            QVariant top;
            QMetaObject::invokeMethod(proxy, "getAt", Q_RETURN_ARG(QVariant, top), Q_ARG(int, 0));
            auto chat = qobject_cast<ChatGui *>(top.value<QObject *>());
            return chat ? chat->getCore()->getTitle() : QString();
        };
        mDave->sendText(roomAt(mDave, RenamedSubject), "Dave writes to the group");
        QVERIFY(waitFor([&]() { return topTitle() == QString::fromStdString(RenamedSubject); }));
        QVERIFY(waitFor([]() {
            return findTextHolding(find("chatMessagesListView", chatView()),
                                   QStringLiteral("Dave writes to the group")) != nullptr;
        }));
        mBob->sendText(chatpeers::programUri(), "Bob writes to alice alone");
        QVERIFY(waitFor([&]() { return topTitle() == QStringLiteral("bob"); }));
        QVERIFY(waitFor([list]() { return list->property("currentIndex").toInt() == 1; }));
        screenshot(QStringLiteral("group-panel-after-sort"));
        QVERIFY(infos());
        QCOMPARE(shownChat(), shownBefore);
        QCOMPARE(changed.count(), 0);
    }

    // Ephemeral messages set to one minute on the settings page apply as the row is chosen, before the page is left:
    // the members see the change in their history, the panel's entry names the lifetime, and the page opened again
    // shows it checked.
    void anAdministratorSetsEphemeralMessages() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(clickEntry(QStringLiteral("Enable ephemeral messages")));
        QQuickItem *page = nullptr;
        QVERIFY(waitFor([&]() { return (page = find("ephemeralSettings", chatView())) != nullptr; }));
        QVERIFY(find("ephemeralOption4", page) && find("ephemeralOption4", page)->property("checked").toBool());
        QVERIFY(!find("ephemeralOption5", page));
        QVERIFY(click(find("ephemeralOption0", page)));
        QVERIFY(waitFor([&]() { return find("ephemeralOption0", page)->property("checked").toBool(); }));
        QVERIFY(!find("ephemeralOption4", page)->property("checked").toBool());
        QCOMPARE(shownChat()->getEphemeralLifetime(), 60);
        for (const auto &peer : {mBob, mDave})
            QVERIFY2(waitFor([&]() {
                         auto room = roomAt(peer, RenamedSubject);
                         return room && room->ephemeralEnabled() && room->getEphemeralLifetime() == 60;
                     }),
                     peer->user().c_str());
        screenshot(QStringLiteral("group-ephemeral"));
        QVERIFY(click(find("ephemeralBackButton", page)));
        const auto notices = [](const std::shared_ptr<parlovox::ChatRoom> &room) {
            QList<int> types;
            for (const auto &event : room->getHistoryEvents(0))
                types << static_cast<int>(event->getType());
            return types;
        };
        QVERIFY(waitFor([&]() {
            return notices(roomAt(mBob, RenamedSubject))
                .contains(static_cast<int>(parlovox::EventLog::Type::ConferenceEphemeralMessageEnabled));
        }));
        QVERIFY(waitFor([]() {
            return infos() && entriesOf("otherActionsGroup").contains(QStringLiteral("Ephemeral messages : 1 minute"));
        }));
        screenshot(QStringLiteral("group-ephemeral-on"));
        QVERIFY(clickEntry(QStringLiteral("Ephemeral messages : 1 minute")));
        QVERIFY(waitFor([&]() { return (page = find("ephemeralSettings", chatView())) != nullptr; }));
        QVERIFY(find("ephemeralOption0", page)->property("checked").toBool());
        QVERIFY(!find("ephemeralOption4", page)->property("checked").toBool());
        QVERIFY(click(find("ephemeralBackButton", page)));
        QVERIFY(waitFor([]() { return infos() != nullptr; }));
    }

    // "@" at the end of the composer's text offers the members; a click completes bob's user name and a space,
    // after which the list hides.
    void aMemberIsMentionedWithAnAt() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        auto area = find("sendingTextArea", chatView());
        QVERIFY(click(area));
        QVERIFY(waitFor([&]() { return mainWindow()->activeFocusItem() == area; }));
        QVERIFY(!find("participantListPopup", chatView()));
        type(mainWindow(), QStringLiteral("Hi @"));
        QQuickItem *popup = nullptr;
        QVERIFY(waitFor([&]() { return (popup = find("participantListPopup", chatView())) != nullptr; }));
        QQuickItem *bob = nullptr;
        QVERIFY(waitFor([&]() {
            QList<QQuickItem *> names;
            collectNamed(popup, QStringLiteral("participantName"), names);
            for (auto name : names)
                if (name->property("text").toString() == QStringLiteral("bob"))
                    bob = name;
            return bob != nullptr;
        }));
        screenshot(QStringLiteral("group-mention"));
        QVERIFY(click(bob));
        QVERIFY(waitFor([&]() { return area->property("text").toString() == QStringLiteral("Hi @bob "); }));
        QVERIFY(!find("participantListPopup", chatView()));
        QCOMPARE(area->property("cursorPosition").toInt(), 8);
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(mBob->waitReceivedText("Hi @bob "));
    }

    // With a lifetime of two seconds (shorter than any the page offers, set by bob, an administrator now), a message
    // goes once every member read it: bob's from the open conversation and from bob's history, and the user's own,
    // sent from the composer, from both as well.
    void anEphemeralMessageGoesOnBothSidesOnceRead() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        const auto bobsRoom = roomAt(mBob, RenamedSubject);
        QVERIFY(bobsRoom);
        QCOMPARE(bobsRoom->activateEphemeral(2), 0);
        QVERIFY(waitFor([]() { return shownChat() && shownChat()->getEphemeralLifetime() == 2; }));
        const auto shown = [](const char *text) {
            return findTextHolding(find("chatMessagesListView", chatView()), QLatin1String(text)) != nullptr;
        };
        const auto inHistoryOf = [this](const std::shared_ptr<ChatPeer> &peer, const std::string &text) {
            const auto room = roomAt(peer, RenamedSubject);
            if (room)
                for (const auto &event : room->getHistoryEvents(0))
                    if (const auto message = event->getChatMessage(); message && message->getUtf8Text() == text)
                        return true;
            return false;
        };

        const auto bobs = mBob->sendText(bobsRoom, "Gone once read");
        QVERIFY(waitFor([&]() { return shown("Gone once read"); }));
        screenshot(QStringLiteral("group-ephemeral-received"));
        // Read as the view is read: it gains the focus with its last message in sight.
        QVERIFY(click(find("searchField", find("chatSearchBar"))));
        QVERIFY(waitFor([]() { return !chatView()->hasActiveFocus(); }));
        QVERIFY(click(find("sendingTextArea", chatView())));
        QVERIFY(mDave->waitReceivedText("Gone once read"));
        mDave->markRead(roomAt(mDave, RenamedSubject));
        QVERIFY(waitFor([&]() { return !shown("Gone once read"); }));
        QVERIFY(waitFor([&]() { return !inHistoryOf(mBob, "Gone once read"); }));

        auto area = find("sendingTextArea", chatView());
        QVERIFY(click(area));
        QVERIFY(waitFor([&]() { return mainWindow()->activeFocusItem() == area; }));
        type(mainWindow(), QStringLiteral("Mine goes too"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([&]() { return shown("Mine goes too"); }));
        for (const auto &peer : {mBob, mDave}) {
            QVERIFY2(peer->waitReceivedText("Mine goes too"), peer->user().c_str());
            peer->markRead(roomAt(peer, RenamedSubject));
        }
        QVERIFY(waitFor([&]() { return !shown("Mine goes too"); }));
        QVERIFY(waitFor([&]() { return !inHistoryOf(mBob, "Mine goes too"); }));
        screenshot(QStringLiteral("group-ephemeral-gone"));
    }

    // Leaving asks first; the group then turns read-only (no actions, no ephemeral or leave entry) and the members
    // see the user go. Its history is deleted after the confirmation.
    void theUserLeavesTheGroupAndDeletesItsHistory() {
        openInfosOf(QStringLiteral("Team"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(clickEntry(QStringLiteral("Leave Chat Room")));
        answerDialog(QStringLiteral("Leave Chat Room ?"), QStringLiteral("Cancel"));
        QVERIFY(shownChat() && !shownChat()->getIsReadOnly());
        QVERIFY(clickEntry(QStringLiteral("Leave Chat Room")));
        answerDialog(QStringLiteral("Leave Chat Room ?"), QStringLiteral("Confirm"));
        QVERIFY(waitFor([this]() { return usersIn(roomAt(mBob, RenamedSubject)) == QStringList{"dave"}; }));
        QVERIFY(waitFor([]() { return shownChat()->getIsReadOnly() && !find("infosActionRow", infos()); }));
        // The members shown are those the user left behind, without the user.
        const auto sortedNames = []() {
            if (auto expand = find("participantsExpandButton", infos());
                expand && !expand->property("checked").toBool())
                click(expand);
            auto names = participantNames();
            names.sort();
            return names;
        };
        QVERIFY2(waitFor([&]() {
                     return sortedNames() == (QStringList{"bob", "dave"});
                 }),
                 qPrintable(sortedNames().join('|')));
        QCOMPARE(entriesOf("otherActionsGroup"), QStringList{"Delete history"});
        QVERIFY(!find("manageParticipantsButton", infos()));
        screenshot(QStringLiteral("group-left"));
        QVERIFY(clickEntry(QStringLiteral("Delete history")));
        answerDialog(QStringLiteral("Delete history ?"), QStringLiteral("Confirm"));
        QVERIFY(waitFor(
            []() { return toastSays(QStringLiteral("Deleted"), QStringLiteral("Message history has been deleted")); }));
        QVERIFY(waitFor(
            []() { return !findTextHolding(find("chatMessagesListView", chatView()), QStringLiteral("Hi @bob")); }));
    }

    // In bob's group the user is no administrator: the subject has no pencil, the menus offer only the contact and
    // the copy, and there is no participant management.
    void aMemberWhoIsNoAdministratorOnlyReads() {
        const std::string subject = "Bob's <script>group</script>";
        // Held while the server makes it.
        const auto bobsRoom = mBob->conferenceRoom(subject, {chatpeers::programUri(), mCarol->uri()});
        QVERIFY(bobsRoom);
        QVERIFY(waitFor([&]() { return roomAt(mCarol, subject) != nullptr; }));
        openInfosOf(QStringLiteral("Bob's"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([]() { return participantRow(QStringLiteral("carol")) != nullptr; }));
        QCOMPARE(textOf("subjectText", infos()), QString::fromStdString(subject));
        QVERIFY(!find("subjectEditButton", infos()));
        QVERIFY(!find("manageParticipantsButton", infos()));
        QCOMPARE(menuEntries(QStringLiteral("carol")),
                 (QStringList{"participantContactEntry", "participantCopyEntry"}));
        screenshot(QStringLiteral("group-member"));

        // Bob's lifetime of three days is none of the page's own: it shows as a row of its own that cannot be chosen
        // again. A choice holds at once, also when the panel is then closed instead of left by its back button.
        QCOMPARE(bobsRoom->activateEphemeral(259200), 0);
        QVERIFY(waitFor([]() { return shownChat()->getEphemeralLifetime() == 259200; }));
        QVERIFY(clickEntry(QStringLiteral("Ephemeral messages : 3 days")));
        QQuickItem *page = nullptr;
        QVERIFY(waitFor([&]() { return (page = find("ephemeralSettings", chatView())) != nullptr; }));
        auto custom = find("ephemeralOption5", page);
        QVERIFY(custom);
        QCOMPARE(textOf("ephemeralOptionLabel", custom), QStringLiteral("Custom: 3 days"));
        QVERIFY(custom->property("checked").toBool());
        QVERIFY(!custom->isEnabled());
        QCOMPARE(custom->opacity(), 0.5);
        QVERIFY(click(find("ephemeralOption1", page)));
        QVERIFY(waitFor([&]() {
            return find("ephemeralOption1", page)->property("checked").toBool() &&
                   !custom->property("checked").toBool();
        }));
        QCOMPARE(shownChat()->getEphemeralLifetime(), 3600);
        screenshot(QStringLiteral("group-member-ephemeral"));
        QVERIFY(click(find("detailsPanelButton", chatView())));
        QVERIFY(waitFor([]() { return !find("ephemeralSettings", chatView()); }));
        QCOMPARE(shownChat()->getEphemeralLifetime(), 3600);
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    options.display = true;
    return chatpeers::run<ChatInfosTest>(argc, argv, options);
}

#include "tst_chatinfos.moc"
