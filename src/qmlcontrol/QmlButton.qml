import QtQuick
import wbutton
import wtextfit
import "../qml/objects"

// A push button with a text, an image or both in an on, an off and (for the
// connection indicator) a partial state. Presses and releases go to the
// widget, or open the setup menu for a setup button.
Item {
    id: button

    property string onText: ""
    property string offText: ""
    // Of the height alone: what it draws follows its size whatever came before.
    property int textSize: height * 0.5625
    property bool hasText: false
    property real textMargin: 0
    property string onImage: ""
    property string offImage: ""
    property bool hasImage: false
    property real imageMargin: 0
    property real imageSize: 1.0
    property bool selEnable: true
    property bool checked: false
    property bool hasBorder: false
    property bool isSequence: false
    property bool isSetupButton: false
    property bool isTristateButton: false
    property bool isPartialStateActive: false
    property string partialImage: ""
    property string partialText: ""

    readonly property bool showsPartial: isTristateButton && isPartialStateActive
    readonly property string shownText: showsPartial ? (partialText !== "" ? partialText : offText)
                                                     : (checked ? onText : offText)
    readonly property string shownImage: showsPartial ? (partialImage !== "" ? partialImage : offImage)
                                                      : (checked ? onImage : offImage)

    // How far the caption keeps inside the button: off its border and its
    // round corners.
    readonly property real drawnBorder: hasBorder ? frame.border.width : 0
    readonly property real captionInset: caption.fit.borderInset(drawnBorder, frame.radius)
    // Where the room beside the image is too narrow for that, the insets
    // give way to the widest word of the caption shown, after the image has
    // given way. Above and below, the caption keeps off the border, which
    // gives way to a line at the readable size.
    readonly property real readableLine: caption.fit.readableLineHeight
    readonly property real captionInsetX: insetBeside(width - imageSide)
    readonly property real captionInsetY: Math.max(0, Math.min(caption.fit.borderInsetAbove(drawnBorder),
                                                               (height - readableLine) / 2))

    // The inset on either side of the caption in a room that wide.
    function insetBeside(room) {
        return caption.fit.insetBeside(room, captionInset, caption.floorShownWordWidth, caption.floorLeastWidth)
    }

    // The image's side as the button asks for it: square, never wider than the button.
    readonly property real askedImageSide: Math.min(height * imageSize * (hasBorder ? 0.8 : 1.0), width)
    // The image shows the button's state or kind, and stays. Beside it a
    // caption needs room for its widest word at the readable size and its
    // insets, or it would be elided or cut into a narrow column: the image
    // gives way for that room, down to half its side and no further; the
    // caption takes the room left, shrunk, broken at blanks and elided as it
    // must.
    readonly property real captionRoom: hasText && hasImage ? caption.floorWordWidth + 2 * captionInset : 0
    readonly property real roomySide: !hasImage ? 0
                                                : Math.max(askedImageSide / 2,
                                                           Math.min(askedImageSide, width - captionRoom))
    // Beyond that, the image gives way, down to half its side, before the
    // caption is drawn smaller than its size asks, on one line or more, or
    // elided.
    readonly property real imageSide: hasText ? sideKeepingTheSize(roomySide, caption.pixels)
                                              : roomySide
    readonly property bool besideImage: hasText && imageSide > 0

    // The size the caption is drawn at whole beside an image of that side,
    // inside its insets, on as many lines as it takes; 0 where it is elided.
    function sizeBeside(side) {
        var room = width - side
        var inset = insetBeside(room)
        return caption.fit.measure.wholeSizeIn(room - 2 * inset, height - 2 * captionInsetY)
    }

    // The largest side, from that one down to half the asked one, at which
    // the caption is drawn whole at its size beside the image; half the
    // asked one where none is. The caption's texts and size are what its
    // fit's measure reads: it follows them.
    function sideKeepingTheSize(side, pixels) {
        var least = askedImageSide / 2
        var wanted = Math.round(pixels)
        if (side <= least || sizeBeside(side) >= wanted)
            return side
        if (sizeBeside(least) < wanted)
            return least
        // A smaller image leaves the caption more room: it keeps its size
        // from some side on, found to a quarter unit.
        var high = side
        while (high - least > 0.25) {
            var middle = (least + high) / 2
            if (sizeBeside(middle) >= wanted)
                least = middle
            else
                high = middle
        }
        return least
    }

    // The caption fits beside the image inside the insets, so the pair is
    // centred inside the button and keeps off its border.
    function updateMargins() {
        var imageHeight = image.height
        if (besideImage) {
            var captionWidth = Math.min(caption.contentWidth, caption.width)
            textMargin = Math.max(0, (width - imageHeight - captionWidth) * 0.5)
            imageMargin = textMargin + captionWidth
        } else {
            textMargin = 0
            imageMargin = Math.max(0, (width - imageHeight) * 0.5)
        }
    }

    // On the canvas itself, as the top row's menus are: among the panel's
    // controls a control stacked higher would draw over the menu.
    function openSetupMenu() {
        var target = button.parent ? button.parent : button
        for (var item = target; item; item = item.parent) {
            if (item.objectName === "canvas") {
                target = item
                break
            }
        }
        var menu = setupMenu.createObject(target, {
            "model": typeof setupMenuData === "undefined" ? [] : setupMenuData,
            "title": qsTr("Setup"),
            "command": "system",
            "z": 25,
            "destroyOnClose": true
        })
        if (menu)
            menu.open()
        return menu
    }

    x: 0
    y: 0
    z: 1
    width: 75
    height: 20
    visible: false

    onHeightChanged: updateMargins()
    onWidthChanged: updateMargins()
    onHasTextChanged: updateMargins()
    onHasImageChanged: updateMargins()
    onBesideImageChanged: updateMargins()
    onShownTextChanged: updateMargins()
    onShownImageChanged: updateMargins()

    Component {
        id: setupMenu
        QmlPopupMenu {}
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "transparent"
        radius: height * 0.125
        border.width: intrf.borderWidth
        border.color: button.hasBorder ? intrf.linkInActive : "transparent"
        enabled: !intrf.editModeEnable

        Image {
            id: image
            x: button.imageMargin
            anchors.verticalCenter: parent.verticalCenter
            height: button.imageSide
            width: height
            fillMode: Image.PreserveAspectFit
            source: button.shownImage
            visible: button.hasImage && button.imageSide > 0
            onHeightChanged: button.updateMargins()
        }

        FittedText {
            id: caption
            // Beside the image, the room the image leaves; alone, the whole
            // button; inside the insets either way.
            x: button.besideImage ? button.textMargin : button.captionInsetX
            y: button.captionInsetY
            width: Math.max(0, (button.besideImage ? button.width - image.width : button.width)
                               - 2 * button.captionInsetX)
            height: Math.max(0, parent.height - 2 * button.captionInsetY)
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: button.besideImage ? Text.AlignLeft : Text.AlignHCenter
            caption: button.shownText
            // Fitted for every text the button can show, so that it keeps its
            // size when it switches between them.
            texts: button.isTristateButton ? [button.onText, button.offText, button.partialText]
                                           : [button.onText, button.offText]
            color: button.checked ? intrf.accentColor : intrf.textColor
            pixels: button.textSize
            // Beside the image at half its side, a room that holds not even a
            // letter and the elision mark is left empty rather than cut.
            visible: button.hasText && width >= floorLeastWidth
            // The margins need the width the text takes once laid out, which
            // can come after the change that asked for new margins.
            onContentWidthChanged: button.updateMargins()
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: function (mouse) {
                mouse.accepted = true
                if (button.isSetupButton)
                    button.openSetupMenu()
                else
                    widget.outputPressed()
            }
            onReleased: widget.outputReleased()
        }
    }

    WButton {
        id: widget
        objectName: "widget"
    }
}
