.pragma library
.import QtQuick 2.15 as QtQuick
.import Parlovox 1.0 as Parlovox

// Colour presets of the buttons. Evaluated once per engine: they keep the theme colours of that moment.
// "keybaordFocused" is the key every reader asks for.

var _style = Parlovox.DefaultStyle
var _icons = Parlovox.AppIcons
var _transparent = "#00000000"

function _withLightBorder(base) {
    var copy = {}
    for (var key in base)
        copy[key] = base[key]
    copy.borderColor = {
        "keybaordFocused": _style.main2_0
    }
    return copy
}

var main = {
    "color": {
        "normal": _style.main1_500_main,
        "hovered": _style.main1_600,
        "pressed": _style.main1_700
    },
    "text": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    },
    "image": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    }
}
var mainLightBorder = _withLightBorder(main)
var secondary = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.main1_100,
        "pressed": _style.main1_500_main
    },
    "text": {
        "normal": _style.main1_500_main,
        "pressed": _style.grey_0
    },
    "image": {
        "normal": _style.main1_500_main,
        "pressed": _style.grey_0
    },
    "borderColor": {
        "normal": _style.main1_500_main,
        "keybaordFocused": _style.main2_900
    }
}
var player = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.main1_100,
        "pressed": _style.main1_500_main
    },
    "text": {
        "normal": _style.main1_500_main,
        "pressed": _style.main1_500_main
    },
    "image": {
        "normal": _style.main1_500_main,
        "pressed": _style.main1_500_main
    }
}
var tertiary = {
    "color": {
        "normal": _style.main1_100,
        "hovered": _style.main1_200,
        "pressed": _style.main1_300
    },
    "text": {
        "normal": _style.main1_500_main,
        "pressed": _style.main1_500_main
    },
    "image": {
        "normal": _style.main1_500_main,
        "pressed": _style.main1_500_main
    }
}
var grey = {
    "color": {
        "normal": _style.main2_200,
        "hovered": _style.main2_300,
        "pressed": _style.main2_400
    },
    "text": {
        "normal": _style.main2_500_main,
        "pressed": _style.main2_700
    },
    "image": {
        "normal": _style.main2_500_main,
        "pressed": _style.main2_700
    }
}
var phoneRed = {
    "iconSource": _icons.endCall,
    "color": {
        "normal": _style.danger_500_main,
        "hovered": _style.danger_700,
        "pressed": _style.danger_900
    },
    "text": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    },
    "image": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    }
}
var phoneRedLightBorder = _withLightBorder(phoneRed)
var phoneGreen = {
    "iconSource": _icons.phone,
    "color": {
        "normal": _style.success_500_main,
        "hovered": _style.success_700,
        "pressed": _style.success_900
    },
    "text": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    },
    "image": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    }
}
var checkable = {
    "color": {
        "normal": _style.grey_500,
        "hovered": _style.main2_400,
        "pressed": _style.main2_400
    },
    "text": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0
    },
    "image": {
        "normal": _style.grey_0,
        "pressed": _style.grey_0,
        "checked": _style.grey_0
    },
    "borderColor": {
        "keybaordFocused": _style.main2_0
    }
}
var noBackgroundLight = {
    "color": {
        "normal": _transparent,
        "hovered": _transparent,
        "pressed": _transparent,
        "checked": _transparent
    },
    "text": {
        "normal": _style.main2_200,
        "hovered": _style.main2_300,
        "pressed": _style.main2_400,
        "checked": _style.main1_500_main
    },
    "image": {
        "normal": _style.main2_200,
        "hovered": _style.main2_300,
        "pressed": _style.main2_400,
        "checked": _style.main1_500_main
    },
    "borderColor": {
        "normal": _transparent,
        "keybaordFocused": _style.main2_900
    }
}
var noBackground = {
    "color": {
        "normal": _transparent,
        "hovered": _transparent,
        "pressed": _transparent,
        "checked": _transparent
    },
    "text": {
        "normal": _style.main2_600,
        "hovered": _style.main2_700,
        "pressed": _style.main2_800,
        "checked": _style.main1_500_main
    },
    "image": {
        "normal": _style.main2_600,
        "hovered": _style.main2_700,
        "pressed": _style.main2_800,
        "checked": _style.main1_500_main
    },
    "borderColor": {
        "normal": _transparent,
        "keybaordFocused": _style.main2_900
    }
}
var noBackgroundLightBorder = _withLightBorder(noBackground)
var noBackgroundRed = {
    "color": {
        "normal": _transparent,
        "hovered": _transparent,
        "pressed": _transparent
    },
    "text": {
        "normal": _style.danger_500_main,
        "hovered": _style.danger_700,
        "pressed": _style.danger_900
    },
    "image": {
        "normal": _style.danger_500_main,
        "hovered": _style.danger_700,
        "pressed": _style.danger_900,
        "checked": _style.danger_900
    }
}
var noBackgroundOrange = {
    "color": {
        "normal": _transparent,
        "hovered": _transparent,
        "pressed": _transparent
    },
    "text": {
        "normal": _style.main1_500_main,
        "hovered": _style.main1_600,
        "pressed": _style.main1_700
    },
    "image": {
        "normal": _style.main1_500_main,
        "hovered": _style.main1_600,
        "pressed": _style.main1_700
    }
}
var popupButton = {
    "color": {
        "normal": _transparent,
        "hovered": _style.grey_100,
        "pressed": _style.main2_300
    },
    "text": {
        "normal": _style.main2_600,
        "hovered": _style.main2_600,
        "pressed": _style.main2_600
    },
    "image": {
        "normal": _style.main2_600,
        "hovered": _style.main2_600,
        "pressed": _style.main2_600
    }
}
var hoveredBackground = {
    "color": {
        "normal": _transparent,
        "hovered": _style.main2_100,
        "pressed": _style.main2_100
    },
    "text": {
        "normal": _style.main2_500_main,
        "hovered": _style.main2_500_main,
        "pressed": _style.main2_500_main
    },
    "image": {
        "normal": _style.main2_500_main,
        "hovered": _style.main2_500_main,
        "pressed": _style.main2_500_main
    }
}
var hoveredBackgroundRed = {
    "color": {
        "normal": _transparent,
        "hovered": _style.main2_100,
        "pressed": _style.main2_100
    },
    "text": {
        "normal": _style.danger_500_main,
        "hovered": _style.danger_700,
        "pressed": _style.danger_900
    },
    "image": {
        "normal": _style.danger_500_main,
        "hovered": _style.danger_700,
        "pressed": _style.danger_900
    }
}
var numericPad = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.grey_200,
        "pressed": _style.grey_300
    },
    "text": {
        "normal": _style.main2_600,
        "pressed": _style.main2_700
    }
}
var toast = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.grey_0,
        "pressed": _style.grey_0
    },
    "text": {
        "normal": _style.success_500_main,
        "pressed": _style.success_700
    },
    "borderColor": {
        "normal": _style.success_500_main,
        "keybaordFocused": _style.main2_900
    }
}
var securityToast = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.grey_0,
        "pressed": _style.grey_0
    },
    "text": {
        "normal": _style.info_500_main,
        "pressed": _style.info_500_main
    },
    "borderColor": {
        "normal": _style.info_500_main,
        "keybaordFocused": _style.main2_900
    }
}
var securityToastError = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.grey_0,
        "pressed": _style.grey_0
    },
    "text": {
        "normal": _style.danger_500_main,
        "pressed": _style.danger_500_main
    },
    "borderColor": {
        "normal": _style.danger_500_main,
        "keybaordFocused": _style.main2_900
    }
}
var whiteSelected = {
    "color": {
        "normal": _style.grey_0,
        "hovered": _style.main2_100,
        "selected": _style.grey_200
    },
    "borderColor": {
        "keybaordFocused": _style.main2_900
    }
}
var hoveredBackgroundBis = {
    "color": {
        "normal": _transparent,
        "hovered": _style.main2_100,
        "pressed": _style.main2_100
    }
}
