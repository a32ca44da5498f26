import QtQuick
import Parlovox

// Whom to write to: a contact, or an address typed in the search, which the contact search offers as a suggestion.
// The form only reports the choice; its page opens the conversation.
CreationFormLayout {
    id: mainItem

    //: "New group"
    startGroupButtonText: qsTr("chat_start_group_chat_title")
}
