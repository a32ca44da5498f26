pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox

// The countries' dial plans as the engine gives them; a click logs the row.
ListView {
    id: mainItem

    model: PhoneNumberProxy {}

    delegate: Rectangle {
        id: row

        required property PhoneNumber modelData

        width: mainItem.width
        height: 20

        RowLayout {
            anchors.fill: parent

            Text {
                text: row.modelData.flag
                font.family: DefaultStyle.emojiFont
            }

            Text {
                text: row.modelData.country
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: console.debug("[ProtoPhoneNumber] Phone number Select: " + row.modelData.flag + " / " + row.modelData.nationalNumberLength + " / " + row.modelData.countryCallingCode + " / " + row.modelData.isoCountryCode + " / " + row.modelData.internationalCallPrefix + " / " + row.modelData.country)
        }
    }
}
