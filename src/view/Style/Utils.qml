pragma Singleton
import QtQuick

// The interface's shared, stateless library, reached by every QML file as the singleton `Utils`.
// It sees no ids of its callers: everything it works on comes as an argument.
QtObject {
    readonly property var _schemeRegex: new RegExp("^[^:]+:")

    // ---------------------------------------------------------------------------
    // Objects, windows and the item tree
    // ---------------------------------------------------------------------------

    // Design units of the 1512 x 1007 reference window to pixels of this screen. A non-zero size never becomes 0.
    function getSizeWithScreenRatio(size: real): real {
        if (size === 0)
            return 0
        var scaled = Math.round(size * DefaultStyle.dp)
        if (size > 0)
            return Math.max(scaled, 1)
        if (size < 0)
            return Math.min(scaled, -1)
        return NaN
    }

    function computeAvatarSize(container: Item, maxSize: real, ratio: real): real {
        var height = container.height * ratio
        var width = container.width * ratio
        var size = height > 0 && height < maxSize ? height : maxSize
        return Math.min(size, width)
    }

    function createObject(source: var, parent: var, options: var): var {
        if (options && options.isString) {
            var fromText = Qt.createQmlObject(source, parent)
            var initial = options.properties
            if (initial) {
                for (var key in initial)
                    fromText[key] = initial[key]
            }
            return fromText
        }
        var component = Qt.createComponent(source)
        if (component.status !== Component.Ready) {
            console.debug("Component not ready.")
            if (component.status === Component.Error)
                console.debug("Error: " + component.errorString())
            return
        }
        var object = component.createObject(parent, (options && options.properties) || {})
        if (!object)
            console.debug("Error: unable to create dynamic object.")
        return object
    }

    function openWindow(window: var, parent: var, options: var, fullscreen: bool): var {
        var object = createObject(window, parent, options)
        object.closing.connect(object.destroy)
        if (options && options.exitHandler)
            object.exitStatus.connect(options.exitHandler.bind(parent))
        if (runOnWindows()) {
            object.show()
            if (fullscreen)
                object.showFullScreen()
        } else if (fullscreen) {
            object.showFullScreen()
        } else {
            object.show()
        }
        return object
    }

    function setTimeout(parent: var, delay: int, cb: var): var {
        var timer = Qt.createQmlObject("import QtQml 2.2; Timer { }", parent)
        timer.interval = delay
        timer.repeat = false
        timer.triggered.connect(cb)
        timer.start()
        return timer
    }

    function clearTimeout(timer: Timer) {
        timer.stop()
        timer.destroy()
    }

    function getTopParent(object: var, useFakeParent: bool): var {
        function parentOf(o) {
            return useFakeParent && o.$parent ? o.$parent : o.parent
        }
        var current = parentOf(object)
        var next
        while ((next = parentOf(current)))
            current = next
        return current
    }

    function isDescendant(child: Item, parent: Item): bool {
        for (var item = child.parent; item; item = item.parent) {
            if (item === parent)
                return true
        }
        return false
    }

    function getFirstFocusableItemInItem(item: Item): var {
        var next = item.nextItemInFocusChain()
        return next && isDescendant(next, item) ? next : undefined
    }

    function getLastFocusableItemInItem(item: var): var {
        var next = item.nextItemInFocusChain()
        if (!next || !isDescendant(next, item))
            return undefined
        var current = next
        for (;;) {
            next = current.nextItemInFocusChain()
            if (!next || next === current || !isDescendant(next, item) || !next.visible)
                return current
            current = next
        }
    }

    function pointIsInItem(source: var, target: var, point: var): bool {
        var mapped = source.mapToItem(target.parent, point.x, point.y)
        return mapped.x >= target.x && mapped.y >= target.y && mapped.x < target.x + target.width
                && mapped.y < target.y + target.height
    }

    function runOnWindows(): bool {
        var os = Qt.platform.os
        return os === "windows" || os === "winrt"
    }

    // The file URI's path, percent-decoded as QUrl::toLocalFile does.
    function getSystemPathFromUri(uri: var): string {
        var text = String(uri)
        if (!startsWith(text, "file://"))
            return text
        var path = decodeURIComponent(text.substring(7))
        if (path.charAt(0) === "/" && runOnWindows())
            return path.substring(1)
        return path
    }

    function getUriFromSystemPath(path: var): string {
        if (startsWith(path, "file://"))
            return path
        if (runOnWindows())
            return "file://" + (/^[A-Za-z0-9_]:/.test(path) ? "/" : "") + path
        return "file://" + path
    }

    function removeScheme(url: var): string {
        return String(url).replace(_schemeRegex, "")
    }

    function resolveImageUri(name: var): string {
        return name ? "image://internal/" + name : ""
    }

    // The picture at source read as its silhouette in the colour tint (a color value, not its name) by the "tinted"
    // provider: pictures of one source, tint and fill mode share one texture.
    function tintedImageSource(source: var, tint: var, fillMode: int): string {
        const hex = value => (Math.round(value * 255) + 256).toString(16).slice(1)
        return "image://tinted/" + hex(tint.a) + hex(tint.r) + hex(tint.g) + hex(tint.b) + "/" + fillMode + "/"
                + encodeURIComponent(source.toString())
    }

    function buildCommonDialogUri(component: string): string {
        return "qrc:/ui/modules/Common/Dialog/" + component + ".qml"
    }

    function buildCommonUri(component: string, subComponent: string): string {
        return "qrc:/ui/modules/Common/" + subComponent + "/" + component + ".qml"
    }

    function buildParlovoxDialogUri(component: string): string {
        return "qrc:/ui/modules/Parlovox/Dialog/" + component + ".qml"
    }

    function buildAppDialogUri(component: string): string {
        return "qrc:/ui/views/App/Dialog/" + component + ".qml"
    }

    function qmlTypeof(object: var, className: string): bool {
        var text = String(object)
        return startsWith(text, className + "(") || startsWith(text, className + "_QML")
    }

    // ---------------------------------------------------------------------------
    // Values
    // ---------------------------------------------------------------------------

    // A numerus text by translation id, in English while no translation carries the id.
    function _plural(id: string, count: int, one: string, many: string): string {
        var translated = qsTrId(id, count)
        if (translated === id)
            translated = count === 1 ? one : many
        return translated.replace("%1", count)
    }

    function formatSize(size: var): string {
        var units = ["B", "KB", "MB", "GB", "TB"]
        var value = size || 0
        var unit = 0
        while (value >= 1024 && unit < units.length - 1) {
            value /= 1024
            ++unit
        }
        return String(Number(value.toFixed(2))) + units[unit]
    }

    readonly property var _calendarUnits: [{
                              "seconds": 31104000,
                              "id": "formatYears",
                              "one": "one year",
                              "many": "%1 years",
                              "elapsed": " years"
                          }, {
                              "seconds": 2592000,
                              "id": "formatMonths",
                              "one": "one month",
                              "many": "%1 months",
                              "elapsed": " months"
                          }, {
                              "seconds": 604800,
                              "id": "formatWeeks",
                              "one": "one week",
                              "many": "%1 weeks",
                              "elapsed": " week"
                          }, {
                              "seconds": 86400,
                              "id": "formatDays",
                              "one": "one day",
                              "many": "%1 days",
                              "elapsed": " days"
                          }]

    function formatDuration(seconds: var): string {
        var total = parseInt(seconds, 10)
        for (var i = 0; i < _calendarUnits.length; ++i) {
            var unit = _calendarUnits[i]
            var count = Math.floor(total / unit.seconds)
            if (count > 0)
                return _plural(unit.id, count, unit.one, unit.many)
        }
        var hours = Math.floor(total / 3600)
        var minutes = Math.floor((total % 3600) / 60)
        var rest = total % 60
        var parts = []
        if (hours > 0)
            parts.push(_plural("formatHours", hours, "one hour", "%1 hours"))
        if (minutes > 0)
            parts.push(_plural("formatMinutes", minutes, "one minute", "%1 minutes"))
        if (rest > 0)
            parts.push(_plural("formatSeconds", rest, "one second", "%1 seconds"))
        return parts.join(", ")
    }

    function formatElapsedTime(seconds: var): string {
        var total = parseInt(seconds, 10)
        for (var i = 0; i < _calendarUnits.length; ++i) {
            var unit = _calendarUnits[i]
            var count = Math.floor(total / unit.seconds)
            if (count > 0)
                return count + unit.elapsed
        }
        function twoDigits(n) {
            return (n < 10 ? "0" : "") + n
        }
        var hours = Math.floor(total / 3600)
        var minutes = Math.floor((total % 3600) / 60)
        var text = twoDigits(minutes) + ":" + twoDigits(total % 60)
        return hours > 0 ? twoDigits(hours) + ":" + text : text
    }

    function buildDate(date: var, time: var): var {
        var result = new Date()
        result.setFullYear(date.getFullYear(), date.getMonth(), date.getDate())
        result.setHours(time.getHours(), time.getMinutes(), time.getSeconds())
        return result
    }

    function equalDate(date1: var, date2: var): bool {
        return date1.getFullYear() === date2.getFullYear() && date1.getMonth() === date2.getMonth()
                && date1.getDate() === date2.getDate()
    }

    function fromUTC(date: var): var {
        return new Date(Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate(), date.getUTCHours(),
                                 date.getUTCMinutes(), date.getUTCSeconds()))
    }

    function genRandomNumber(min: real, max: real): real {
        return Math.random() * (max - min) + min
    }

    function genRandomColor(): string {
        function component() {
            var value = Math.floor(Math.random() * 255)
            return (value < 16 ? "0" : "") + value.toString(16)
        }
        return "#" + component() + component() + component()
    }

    function genRandomNumberBetweenIntervals(intervals: var): real {
        if (intervals.length === 1)
            return genRandomNumber(intervals[0][0], intervals[0][1])
        var total = 0
        for (var i = 0; i < intervals.length; ++i)
            total += intervals[i][1] - intervals[i][0]
        var n = genRandomNumber(0, total) + intervals[0][0]
        for (var j = 0; j < intervals.length - 1; ++j) {
            if (n < intervals[j][1])
                break
            n += intervals[j + 1][0] - intervals[j][1]
        }
        return n
    }

    function _preparePath(str: string): string {
        var path = runOnWindows() ? str.replace(/\\/g, "/") : str
        return path.charAt(path.length - 1) === "/" ? path.substring(0, path.length - 1) : path
    }

    function basename(str: var): string {
        if (!str)
            return ""
        var path = _preparePath(str)
        return path.substring(path.lastIndexOf("/") + 1)
    }

    function dirname(str: var): string {
        if (!str)
            return ""
        var path = _preparePath(str)
        var slash = path.lastIndexOf("/")
        return slash < 0 ? "" : path.substring(0, slash + 1)
    }

    function getExtension(str: string): string {
        var dot = str.lastIndexOf(".")
        return dot < 0 ? "" : str.substring(dot + 1)
    }

    function capitalizeFirstLetter(str: string): string {
        return str.charAt(0).toUpperCase() + str.slice(1)
    }

    function snakeToCamel(s: string): string {
        return s.replace(/_(\w)/g, function (match, character) {
            return character.toUpperCase()
        })
    }

    function startsWith(str: string, searchStr: var): bool {
        var prefix = searchStr || ""
        return str.substring(0, prefix.length) === prefix
    }

    function escapeQuotes(str: var): string {
        if (str === null || str === undefined)
            return ""
        var result = ""
        for (var i = 0; i < str.length; ++i) {
            var character = str.charAt(i)
            if (character === "\\" && i + 1 < str.length) {
                result += character + str.charAt(++i)
            } else {
                result += character === "'" ? "\\'" : character
            }
        }
        return result
    }

    function unscapeHtml(str: string): string {
        return str.replace(/&/g, "&amp;").replace(/</g, "\u2063&lt;").replace(/>/g, "\u2063&gt;").replace(/"/g,
                                                                                                          "&quot;").replace(
                    /'/g, "&#039;")
    }

    // Percent-decoding into UTF-8; a "%" without two hexadecimal digits and "+" stay as they are.
    function decode(str: string): string {
        var bytes = str.replace(/%([0-9A-Fa-f]{2})/g, function (match, hex) {
            return String.fromCharCode(parseInt(hex, 16))
        })
        for (var i = 0; i < bytes.length; ++i) {
            if (bytes.charCodeAt(i) > 0xff)
                throw new URIError("decode: character above U+00FF")
        }
        return decodeURIComponent(bytes.replace(/[\s\S]/g, function (character) {
            var code = character.charCodeAt(0)
            return (code < 16 ? "%0" : "%") + code.toString(16)
        }))
    }

    function codepointFromFilename(filename: string): string {
        var dot = filename.indexOf(".")
        var name = dot < 0 ? filename : filename.substring(0, dot)
        var pieces = name.replace(/_/g, "-").split("-")
        var codes = pieces.map(function (piece) {
            return parseInt(piece, 16)
        })
        return String.fromCodePoint.apply(null, codes)
    }

    function _computeOptimizedCb(cb: var, context: var): var {
        return context ? cb.bind(context) : cb
    }

    function _indexFinder(array: var, cb: var, context: var): int {
        var callback = _computeOptimizedCb(cb, context)
        var length = array.length
        if (length === undefined)
            return -1
        for (var i = 0; i < length; ++i) {
            var value = array.getAt ? array.getAt(i) : array[i]
            if (callback(value, i, array))
                return i
        }
        return -1
    }

    function _keyFinder(obj: var, cb: var, context: var): var {
        var callback = _computeOptimizedCb(cb, context)
        var keys = Object.keys(obj)
        for (var i = 0; i < keys.length; ++i) {
            if (callback(obj[keys[i]], keys[i], obj))
                return keys[i]
        }
    }

    function findIndex(array: var, cb: var, context: var): int {
        return _indexFinder(array, cb, context)
    }

    function find(obj: var, cb: var, context: var): var {
        if (isArray(obj)) {
            var index = _indexFinder(obj, cb, context)
            return index < 0 ? null : obj[index]
        }
        var key = _keyFinder(obj, cb, context)
        return key === undefined ? null : obj[key]
    }

    function includes(obj: var, value: var, startIndex: var): bool {
        var values = ensureArray(obj)
        for (var i = startIndex || 0; i < values.length; ++i) {
            var element = values[i]
            if (element == value || (element !== element && value !== value))
                return true
        }
        return false
    }

    function ensureArray(obj: var): var {
        if (isArray(obj))
            return obj
        return Object.keys(obj).map(function (key) {
            return obj[key]
        })
    }

    function extractProperties(obj: var, pattern: var): var {
        var result = {}
        if (!pattern)
            return result
        pattern.forEach(function (name) {
            result[name] = obj[name]
        })
        return result
    }

    function times(n: int, cb: var, context: var): var {
        var callback = _computeOptimizedCb(cb, context)
        var result = new Array(Math.max(n, 0))
        for (var i = 0; i < result.length; ++i)
            result[i] = callback(i)
        return result
    }

    function equalObject(a: var, b: var): bool {
        if (a == b)
            return true
        if (a === null || a === undefined)
            return false
        var count = 0
        for (var key in a) {
            if (a[key] != b[key])
                return false
            ++count
        }
        var otherCount = 0
        for (var otherKey in b)
            ++otherCount
        return count > 0 && count === otherCount
    }

    function printObject(o: var): string {
        if (!o)
            return "Empty"
        var text = ""
        for (var key in o)
            text += key + ": " + o[key] + "\n"
        return text
    }

    function isArray(value: var): bool {
        return value instanceof Array
    }

    function isFunction(value: var): bool {
        return typeof value === "function"
    }

    function isInteger(value: var): bool {
        return typeof value === "number" && value === parseInt(String(value), 10)
    }

    function isObject(value: var): bool {
        return value !== null && typeof value === "object"
    }

    function isString(value: var): bool {
        return typeof value === "string" || value instanceof String
    }

    function assert(condition: var, message: var) {
        if (!condition)
            throw new Error("Assert: " + message)
    }

    function write(fileName: string, text: var) {
        var request = new XMLHttpRequest()
        request.open("PUT", getUriFromSystemPath(fileName), false)
        request.send(text)
    }

    // ---------------------------------------------------------------------------
    // Codec installer offer and list scrolling
    // ---------------------------------------------------------------------------

    // Offers to download and install a codec plug-in and tells the outcome. The handlers of one acceptance are
    // removed at its first outcome, so a later acceptance on the same codec reports once.
    function openCodecOnlineInstallerDialog(mainWindow: var, coreObject: var, cancelCallBack: var, successCallBack: var, errorCallBack: var) {
        var details = qsTranslate("utils", "download_codec").arg(capitalizeFirstLetter(coreObject.mimeType)).arg(
                    coreObject.encoderDescription)
        mainWindow.showConfirmationLambdaPopup("", qsTranslate("utils", "codec_install"), details, function (accepted) {
            if (!accepted) {
                if (cancelCallBack)
                    cancelCallBack()
                return
            }
            var handlers = {}
            var finish = function (success, text, callback) {
                coreObject.loaded.disconnect(handlers.loaded)
                coreObject.extractError.disconnect(handlers.extractError)
                coreObject.downloadError.disconnect(handlers.downloadError)
                mainWindow.closeLoadingPopup()
                var title = success ? qsTranslate("utils", "information_popup_success_title")
                                    : qsTranslate("utils", "information_popup_error_title")
                mainWindow.showInformationPopup(title, text, success)
                if (callback)
                    callback()
            }
            handlers.loaded = function (success) {
                if (success)
                    finish(true, qsTranslate("utils", "information_popup_codec_install_success_text"), successCallBack)
                else
                    finish(false, qsTranslate("utils", "information_popup_codec_install_error_text"), errorCallBack)
            }
            handlers.extractError = function () {
                finish(false, qsTranslate("utils", "information_popup_codec_save_error_text"), errorCallBack)
            }
            handlers.downloadError = function () {
                finish(false, qsTranslate("utils", "information_popup_codec_download_error_text"), errorCallBack)
            }
            coreObject.loaded.connect(handlers.loaded)
            coreObject.extractError.connect(handlers.extractError)
            coreObject.downloadError.connect(handlers.downloadError)
            mainWindow.showLoadingPopup(qsTranslate("utils", "loading_popup_codec_install_progress"), false)
            coreObject.downloadAndExtract()
        })
    }

    // Scrolls scrollItem by the least amount that shows the list's current item whole. A folded list scrolls back to
    // its start.
    function updatePosition(scrollItem: var, list: var) {
        if (scrollItem.height === 0)
            return
        var item = list.itemAtIndex(list.currentIndex)
        if (!item)
            item = list.currentItem
        if (!item)
            return
        var top = 0
        var bottom = 0
        if (list.expanded === undefined || list.expanded) {
            top = item.y
            if (list !== scrollItem)
                top += list.y
            if (list.headerHeight)
                top += list.headerHeight
            bottom = top + item.height
        }
        if (top < scrollItem.contentY)
            scrollItem.contentY = top
        else if (bottom > scrollItem.contentY + scrollItem.height)
            scrollItem.contentY = bottom - scrollItem.height
    }

    // ---------------------------------------------------------------------------
    // Margins of the sign-in pages
    // ---------------------------------------------------------------------------

    // A margin that follows the window: the design value at the design size, falling linearly to the floor at the
    // window's minimum size and growing past the design value above the design size. Sizes of the window are real
    // pixels, the design size and values design units, mixed as the pages' layout asks.
    function getWindowRelativeMargin(designValue: real, floor: real, size: real, minimum: real, designSize: real): real {
        if (designSize === minimum)
            return getSizeWithScreenRatio(designValue)
        var inner = designValue - designValue * (designSize - size) / (designSize - minimum)
        return Math.max(getSizeWithScreenRatio(floor), getSizeWithScreenRatio(inner))
    }
}
