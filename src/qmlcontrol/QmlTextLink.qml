import QtQuick
import wtextlink
import wtextfit

// The caption of one parameter set in a frame with round ends; a click sends
// the set's index, and the set the device reports is drawn in the accent.
Item {
    id: link

    property int index: 0
    property int current: -1
    property bool flash: false
    property string text: ""
    // Of the height alone: what it draws follows its size whatever came before.
    property int textSize: height * 0.5625
    property string onImage: ""
    property string offImage: ""
    property bool hasText: false
    property bool hasImage: false
    property real imageSize: 1.0
    property bool buttonMode: true
    property bool selEnable: true
    property bool hasBorder: true

    readonly property bool selected: index === current
    // The caption keeps off the border and its round ends. A word wider
    // than the room inside them is elided there, not drawn over the ends:
    // the insets give way to no word. In a link too small for them, they
    // give way to a line at the readable size (a link lower than two leaves
    // it its whole height) and to the first letter and the elision mark,
    // which the smallest link still shows.
    readonly property real captionInset: caption.fit.borderInset(frame.border.width, Math.min(width, height) / 2)
    readonly property real captionInsetX: caption.fit.insetBeside(width, captionInset, caption.floorLeastWidth,
                                                                  caption.floorLeastWidth)
    readonly property real captionInsetY: height >= 2 * caption.fit.readableLineHeight
                                          ? caption.fit.borderInsetAbove(frame.border.width) : 0

    x: 0
    y: 0
    z: 1
    width: 75
    height: 20
    visible: false

    Timer {
        id: flashTimer
        interval: 100
        repeat: false
        onTriggered: link.flash = false
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: height * 0.5
        border.width: 2
        border.color: link.hasBorder ? (link.selected ? intrf.accentColor : intrf.linkInActive) : "transparent"
        color: link.flash ? intrf.accentColor : "transparent"
        enabled: !intrf.editModeEnable

        Image {
            anchors.centerIn: parent
            height: link.height * link.imageSize * (link.hasBorder ? 0.8 : 1.0)
            width: height
            source: link.selected ? link.onImage : link.offImage
            visible: link.hasImage
        }

        // A text without markup is drawn as plain text, which is elided
        // where it does not fit. Text with markup is not: a word wider
        // than the link at the readable size is cut at its edge, not drawn
        // over what lies beside it, and its start is what shows.
        Item {
            anchors.fill: parent
            anchors.leftMargin: link.captionInsetX
            anchors.rightMargin: link.captionInsetX
            anchors.topMargin: link.captionInsetY
            anchors.bottomMargin: link.captionInsetY
            clip: true

            FittedText {
                id: caption
                anchors.fill: parent
                horizontalAlignment: contentWidth > width ? Text.AlignLeft : Text.AlignHCenter
                verticalAlignment: contentHeight > height ? Text.AlignTop : Text.AlignVCenter
                caption: link.text
                color: link.selected ? intrf.accentColor : intrf.linkInActive
                pixels: link.textSize
                visible: link.hasText && width >= floorLeastWidth
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: function (mouse) {
                mouse.accepted = true
                flashTimer.start()
                link.flash = true
                widget.outputClicked()
            }
        }
    }

    WTextLink {
        id: widget
        objectName: "widget"
    }
}
