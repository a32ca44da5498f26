pragma ComponentBehavior: Bound
import QtQuick
import Parlovox

// The pages the main layout lays over its tabs: settings, account settings and help. The layout makes this object
// when the first of them opens, so that their types are not loaded with the main layout.
QtObject {
    id: pages

    required property MainLayout layout

    property Component accountSettingsPage: Component {
        AccountSettingsPage {
            objectName: "accountSettingsPage"
            onGoBack: pages.layout.closeContextualMenuComponent()
            onAccountRemoved: {
                pages.layout.closeContextualMenuComponent();
                pages.layout.accountRemoved();
            }
        }
    }

    property Component settingsPage: Component {
        SettingsPage {
            objectName: "settingsPage"
            onGoBack: pages.layout.closeContextualMenuComponent()
        }
    }

    property Component helpPage: Component {
        HelpPage {
            objectName: "helpPage"
            onGoBack: pages.layout.closeContextualMenuComponent()
        }
    }
}
