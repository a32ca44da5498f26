pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import SettingsCpp
import ConstantsCpp

// The program's primary window: routes between the splash screen, the start and sign-in pages and the main
// layout, and asks for a password again when an account's authentication fails.
AbstractWindow {
    id: mainWindow

    property AccountProxy accountProxy: null
    property bool authenticationPopupOpened: false
    // The start-up routing waits for the splash screen's frame to be on the screen: the window shows at once and
    // builds the page behind it afterwards.
    property bool firstFrameSwapped: false
    // The routed pages, each file made on first use: the main layout's (MainWindowPages.qml) and the start and
    // sign-in pages (MainWindowStartPages.qml).
    property var pages: null
    property var startPages: null

    signal callCreated

    function isCurrentPage(name: string): bool {
        return mainWindowStackView.currentItem && mainWindowStackView.currentItem.objectName === name;
    }

    function makePages(file: string): var {
        const component = Qt.createComponent(file);
        const made = component.createObject(mainWindow, {
            "mainWindow": mainWindow,
            "stackView": mainWindowStackView
        });
        if (!made)
            console.warn("The main window's pages could not be made from " + file + ": " + component.errorString());
        return made;
    }

    function routedPages(): var {
        if (!pages)
            pages = makePages("MainWindowPages.qml");
        return pages;
    }

    function routedStartPages(): var {
        if (!startPages)
            startPages = makePages("MainWindowStartPages.qml");
        return startPages;
    }

    function initStackViewItem(): void {
        if (!accountProxy || !accountProxy.isInitialized || !firstFrameSwapped)
            return;
        if (accountProxy.haveAccount)
            openMainPage(false);
        else if (SettingsCpp.getFirstLaunch())
            mainWindowStackView.replace(routedStartPages().welcomePage, {}, Control.StackView.Immediate);
        else if (SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin)
            mainWindowStackView.replace(routedStartPages().sipLoginPage, {}, Control.StackView.Immediate);
        else
            mainWindowStackView.replace(routedStartPages().loginPage, {}, Control.StackView.Immediate);
    }

    // Functions with variant arguments are also called from native code, which passes variants.
    function openMainPage(connectionSucceed: var): void {
        if (!isCurrentPage("mainPage"))
            mainWindowStackView.replace(routedPages().mainPage, {}, Control.StackView.Immediate);
        if (connectionSucceed)
            showInformationPopup(qsTr("information_popup_connexion_succeed_title"), qsTr("information_popup_connexion_succeed_message").arg(qsTr("interoperable")), true);
    }

    function goToCallHistory(): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).goToCallHistory();
    }

    function goToNewCall(): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).goToNewCall();
    }

    function displayContactPage(contactAddress: var): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).displayContactPage(contactAddress);
    }

    function displayCreateContactPage(name: var, contactAddress: var): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).createContact(name, contactAddress);
    }

    function displayChatPage(contactAddress: var): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).displayChatPage(contactAddress);
    }

    function openChat(chat: var): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).openChat(chat);
    }

    function scheduleMeeting(subject: var, addresses: var): void {
        openMainPage(false);
        (mainWindowStackView.currentItem as MainLayout).scheduleMeeting(subject, addresses);
    }

    function transferCallSucceed(): void {
        openMainPage(false);
        showInformationPopup(qsTr("call_transfer_successful_toast_title"), qsTr("call_transfer_successful_toast_message"), true);
    }

    function goToLogin(): void {
        if (SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin)
            mainWindowStackView.replace(routedStartPages().sipLoginPage);
        else
            mainWindowStackView.replace(routedStartPages().loginPage);
    }

    function openRegisterPage(): void {
        mainWindowStackView.replace(routedStartPages().registerPage);
    }

    function proposeH264CodecsDownload(): void {
        codecDownloader.model = downloadableVideoPayloadTypeProxy;
    }

    function openSSOPage(): void {
        mainWindowStackView.replace(routedPages().ssoPage);
    }

    function reauthenticateAccount(identity: var, domain: var, callback: var): void {
        if (authenticationPopupOpened)
            return;
        if (isCurrentPage("loginPage") || isCurrentPage("sipLoginPage"))
            return;
        console.log("Showing authentication dialog");
        var dialog = routedPages().makeAuthenticationPopup({
            "identity": identity,
            "domain": domain,
            "callback": callback
        });
        dialog.open();
    }

    objectName: "mainWindow"
    title: SettingsCpp.windowTitle || ConstantsCpp.ApplicationName
    color: DefaultStyle.grey_0
    minimumWidth: Utils.getSizeWithScreenRatio(1020)
    minimumHeight: Utils.getSizeWithScreenRatio(700)
    flags: Qt.Window

    onCallCreated: {
        if (isCurrentPage("mainPage"))
            (mainWindowStackView.currentItem as MainLayout).callCreated();
    }

    Instantiator {
        id: accountProxyLoader

        active: AppCpp.coreStarted

        delegate: AccountProxy {
            id: proxy

            function route() {
                if (isInitialized) {
                    mainWindow.accountProxy = proxy;
                    mainWindow.initStackViewItem();
                }
            }

            onInitializedChanged: route()
            // The account list may have loaded before this proxy was made.
            Component.onCompleted: route()
        }
        onObjectRemoved: (index, object) => {
            if (mainWindow.accountProxy === object)
                mainWindow.accountProxy = null;
        }
    }

    Connections {
        target: mainWindow
        enabled: !mainWindow.firstFrameSwapped

        function onFrameSwapped() {
            mainWindow.firstFrameSwapped = true;
            mainWindow.initStackViewItem();
        }
    }

    Connections {
        target: SettingsCpp

        function onAssistantGoDirectlyToThirdPartySipAccountLoginChanged() {
            mainWindow.initStackViewItem();
        }

        // Only a save tells so: discarding edits or reading the settings again also makes them saved.
        function onSaved() {
            UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"), qsTr("information_popup_changes_saved"), true, mainWindow);
        }
    }

    Connections {
        target: LoginPageCpp

        function onRegistrationStateChanged() {
            if (LoginPageCpp.registrationState != ParlovoxEnums.RegistrationState.Ok)
                return;
            mainWindow.openMainPage(true);
            mainWindow.proposeH264CodecsDownload();
        }
    }

    // The downloadable video codecs that the engine does not offer yet; the H.264 one is proposed for installation.
    PayloadTypeProxy {
        id: downloadableVideoPayloadTypeProxy

        filterType: PayloadTypeProxy.Video | PayloadTypeProxy.Downloadable
    }

    // Attached once: a later sign-in in the same run does not offer again, while an entry that joins the list later
    // is offered when its item is made.
    Repeater {
        id: codecDownloader

        objectName: "codecDownloader"

        delegate: Item {
            required property var modelData

            Component.onCompleted: {
                if (modelData.core.mimeType === "H264")
                    Utils.openCodecOnlineInstallerDialog(mainWindow, modelData.core);
            }
        }
    }

    Component {
        id: splashScreen

        Rectangle {
            color: DefaultStyle.grey_0

            Image {
                anchors.centerIn: parent
                width: Utils.getSizeWithScreenRatio(395)
                height: Utils.getSizeWithScreenRatio(395)
                sourceSize.width: width
                sourceSize.height: height
                source: AppIcons.splashscreenLogo
            }
        }
    }

    Control.StackView {
        id: mainWindowStackView

        objectName: "mainWindowStackView"
        anchors.fill: parent
        initialItem: splashScreen
    }
}
