import QtQuick
import Parlovox

// The icon that stands in for an avatar's initials: a group for a conference, a person otherwise.
EffectImage {
    required property Avatar avatar

    objectName: "placeholderIcon"
    imageSource: avatar.isConference ? AppIcons.usersThree : AppIcons.profile
    colorizationColor: DefaultStyle.main2_600
}
