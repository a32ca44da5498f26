import QtQuick
import Parlovox

// A picture centred in the item at imageWidth x imageHeight, in its own colours or as its silhouette in one tint.
// The tint is put on as the picture is read ("image://tinted"), so pictures of one source, colour and size share one
// texture and each item stays a plain image.
Item {
    id: mainItem

    property url imageSource
    property var fillMode: Image.PreserveAspectFit
    property var colorizationColor
    property real imageWidth: width
    property real imageHeight: height
    property bool useColor: colorizationColor != undefined
    property bool shadowEnabled: false
    property bool isImageReady: false
    property bool retainWhileLoading: true
    readonly property int status: _loading ? _loading.status : image.status
    readonly property color _tint: colorizationColor ? colorizationColor : "black"
    // Set here rather than bound on the image that reads it: once the load began, a picture the cache already holds
    // is ready without a status change, and only the setter knows when that is.
    property url _wanted: _source()
    // Made for the few pictures that show one.
    property Item _shadow: null
    // Made at the first change of a picture already shown, for the items whose picture changes at all (a tint that
    // follows the pointer, a state's icon): reads each next picture while the shown one stays.
    property Image _loading: null

    // Nothing is read while the drawn size is zero: a zero source size would read the picture at its own size, which
    // for the catalogue's pictures is many times the size they are drawn at.
    function _source() {
        if (Math.floor(imageWidth) < 1 || Math.floor(imageHeight) < 1)
            return "";
        const source = imageSource.toString();
        if (!useColor || source === "")
            return imageSource;
        return Utils.tintedImageSource(source, _tint, fillMode);
    }

    on_WantedChanged: {
        if (!_loading && retainWhileLoading && image.status === Image.Ready && String(_wanted) !== "") {
            _loading = Qt.createComponent("EffectImageLoading.qml").createObject(mainItem, {
                "image": image
            });
            _loading.statusChanged.connect(_showLoaded);
        }
        if (_loading)
            _loading.source = _wanted;
        else
            image.source = _wanted;
        _showLoaded();
    }
    onShadowEnabledChanged: {
        if (shadowEnabled && !_shadow)
            _shadow = Qt.createComponent("EffectImageShadow.qml").createObject(mainItem, {
                "image": image
            });
        if (_shadow)
            _shadow.visible = shadowEnabled;
    }

    function _showLoaded() {
        isImageReady = (_loading ? _loading.status : image.status) === Image.Ready;
        if (_loading && (_loading.status !== Image.Loading || !retainWhileLoading))
            image.source = _loading.source;
    }

    Image {
        id: image

        anchors.centerIn: parent
        width: mainItem.imageWidth
        height: mainItem.imageHeight
        sourceSize.width: Math.max(0, Math.floor(mainItem.imageWidth))
        sourceSize.height: Math.max(0, Math.floor(mainItem.imageHeight))
        fillMode: mainItem.fillMode
        onStatusChanged: if (!mainItem._loading)
            mainItem._showLoaded()
    }
}
