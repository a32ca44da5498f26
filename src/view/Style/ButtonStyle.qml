pragma Singleton
import QtQuick

// Colour presets of the buttons. Filled once per engine, when first used: they keep the theme colours of that
// moment. "keybaordFocused" is the key every reader asks for.
QtObject {
    property var main
    property var mainLightBorder
    property var secondary
    property var player
    property var tertiary
    property var grey
    property var phoneRed
    property var phoneRedLightBorder
    property var phoneGreen
    property var checkable
    property var noBackgroundLight
    property var noBackground
    property var noBackgroundLightBorder
    property var noBackgroundRed
    property var noBackgroundOrange
    property var popupButton
    property var hoveredBackground
    property var hoveredBackgroundRed
    property var numericPad
    property var toast
    property var securityToast
    property var securityToastError
    property var whiteSelected
    property var hoveredBackgroundBis

    Component.onCompleted: {
        const style = DefaultStyle
        const icons = AppIcons
        const transparent = "#00000000"
        main = {
            "color": {
                "normal": style.main1_500_main,
                "hovered": style.main1_600,
                "pressed": style.main1_700
            },
            "text": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            },
            "image": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            }
        }
        mainLightBorder = _withLightBorder(main)
        secondary = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.main1_100,
                "pressed": style.main1_500_main
            },
            "text": {
                "normal": style.main1_500_main,
                "pressed": style.grey_0
            },
            "image": {
                "normal": style.main1_500_main,
                "pressed": style.grey_0
            },
            "borderColor": {
                "normal": style.main1_500_main,
                "keybaordFocused": style.main2_900
            }
        }
        player = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.main1_100,
                "pressed": style.main1_500_main
            },
            "text": {
                "normal": style.main1_500_main,
                "pressed": style.main1_500_main
            },
            "image": {
                "normal": style.main1_500_main,
                "pressed": style.main1_500_main
            }
        }
        tertiary = {
            "color": {
                "normal": style.main1_100,
                "hovered": style.main1_200,
                "pressed": style.main1_300
            },
            "text": {
                "normal": style.main1_500_main,
                "pressed": style.main1_500_main
            },
            "image": {
                "normal": style.main1_500_main,
                "pressed": style.main1_500_main
            }
        }
        grey = {
            "color": {
                "normal": style.main2_200,
                "hovered": style.main2_300,
                "pressed": style.main2_400
            },
            "text": {
                "normal": style.main2_500_main,
                "pressed": style.main2_700
            },
            "image": {
                "normal": style.main2_500_main,
                "pressed": style.main2_700
            }
        }
        phoneRed = {
            "iconSource": icons.endCall,
            "color": {
                "normal": style.danger_500_main,
                "hovered": style.danger_700,
                "pressed": style.danger_900
            },
            "text": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            },
            "image": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            }
        }
        phoneRedLightBorder = _withLightBorder(phoneRed)
        phoneGreen = {
            "iconSource": icons.phone,
            "color": {
                "normal": style.success_500_main,
                "hovered": style.success_700,
                "pressed": style.success_900
            },
            "text": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            },
            "image": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            }
        }
        checkable = {
            "color": {
                "normal": style.grey_500,
                "hovered": style.main2_400,
                "pressed": style.main2_400
            },
            "text": {
                "normal": style.grey_0,
                "pressed": style.grey_0
            },
            "image": {
                "normal": style.grey_0,
                "pressed": style.grey_0,
                "checked": style.grey_0
            },
            "borderColor": {
                "keybaordFocused": style.main2_0
            }
        }
        noBackgroundLight = {
            "color": {
                "normal": transparent,
                "hovered": transparent,
                "pressed": transparent,
                "checked": transparent
            },
            "text": {
                "normal": style.main2_200,
                "hovered": style.main2_300,
                "pressed": style.main2_400,
                "checked": style.main1_500_main
            },
            "image": {
                "normal": style.main2_200,
                "hovered": style.main2_300,
                "pressed": style.main2_400,
                "checked": style.main1_500_main
            },
            "borderColor": {
                "normal": transparent,
                "keybaordFocused": style.main2_900
            }
        }
        noBackground = {
            "color": {
                "normal": transparent,
                "hovered": transparent,
                "pressed": transparent,
                "checked": transparent
            },
            "text": {
                "normal": style.main2_600,
                "hovered": style.main2_700,
                "pressed": style.main2_800,
                "checked": style.main1_500_main
            },
            "image": {
                "normal": style.main2_600,
                "hovered": style.main2_700,
                "pressed": style.main2_800,
                "checked": style.main1_500_main
            },
            "borderColor": {
                "normal": transparent,
                "keybaordFocused": style.main2_900
            }
        }
        noBackgroundLightBorder = _withLightBorder(noBackground)
        noBackgroundRed = {
            "color": {
                "normal": transparent,
                "hovered": transparent,
                "pressed": transparent
            },
            "text": {
                "normal": style.danger_500_main,
                "hovered": style.danger_700,
                "pressed": style.danger_900
            },
            "image": {
                "normal": style.danger_500_main,
                "hovered": style.danger_700,
                "pressed": style.danger_900,
                "checked": style.danger_900
            }
        }
        noBackgroundOrange = {
            "color": {
                "normal": transparent,
                "hovered": transparent,
                "pressed": transparent
            },
            "text": {
                "normal": style.main1_500_main,
                "hovered": style.main1_600,
                "pressed": style.main1_700
            },
            "image": {
                "normal": style.main1_500_main,
                "hovered": style.main1_600,
                "pressed": style.main1_700
            }
        }
        popupButton = {
            "color": {
                "normal": transparent,
                "hovered": style.grey_100,
                "pressed": style.main2_300
            },
            "text": {
                "normal": style.main2_600,
                "hovered": style.main2_600,
                "pressed": style.main2_600
            },
            "image": {
                "normal": style.main2_600,
                "hovered": style.main2_600,
                "pressed": style.main2_600
            }
        }
        hoveredBackground = {
            "color": {
                "normal": transparent,
                "hovered": style.main2_100,
                "pressed": style.main2_100
            },
            "text": {
                "normal": style.main2_500_main,
                "hovered": style.main2_500_main,
                "pressed": style.main2_500_main
            },
            "image": {
                "normal": style.main2_500_main,
                "hovered": style.main2_500_main,
                "pressed": style.main2_500_main
            }
        }
        hoveredBackgroundRed = {
            "color": {
                "normal": transparent,
                "hovered": style.main2_100,
                "pressed": style.main2_100
            },
            "text": {
                "normal": style.danger_500_main,
                "hovered": style.danger_700,
                "pressed": style.danger_900
            },
            "image": {
                "normal": style.danger_500_main,
                "hovered": style.danger_700,
                "pressed": style.danger_900
            }
        }
        numericPad = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.grey_200,
                "pressed": style.grey_300
            },
            "text": {
                "normal": style.main2_600,
                "pressed": style.main2_700
            }
        }
        toast = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.grey_0,
                "pressed": style.grey_0
            },
            "text": {
                "normal": style.success_500_main,
                "pressed": style.success_700
            },
            "borderColor": {
                "normal": style.success_500_main,
                "keybaordFocused": style.main2_900
            }
        }
        securityToast = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.grey_0,
                "pressed": style.grey_0
            },
            "text": {
                "normal": style.info_500_main,
                "pressed": style.info_500_main
            },
            "borderColor": {
                "normal": style.info_500_main,
                "keybaordFocused": style.main2_900
            }
        }
        securityToastError = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.grey_0,
                "pressed": style.grey_0
            },
            "text": {
                "normal": style.danger_500_main,
                "pressed": style.danger_500_main
            },
            "borderColor": {
                "normal": style.danger_500_main,
                "keybaordFocused": style.main2_900
            }
        }
        whiteSelected = {
            "color": {
                "normal": style.grey_0,
                "hovered": style.main2_100,
                "selected": style.grey_200
            },
            "borderColor": {
                "keybaordFocused": style.main2_900
            }
        }
        hoveredBackgroundBis = {
            "color": {
                "normal": transparent,
                "hovered": style.main2_100,
                "pressed": style.main2_100
            }
        }
    }

    function _withLightBorder(base: var): var {
        var copy = {}
        for (var key in base)
            copy[key] = base[key]
        copy.borderColor = {
            "keybaordFocused": DefaultStyle.main2_0
        }
        return copy
    }
}
