import QtQuick
import wpanellink

// A text or an image that shows another panel when it is tapped outside edit mode.
Item {
    id: panelLink

    property string text: ""
    property int textFormat: Text.AutoText
    // Of its height and the canvas's alone: what it draws follows the sizes
    // whatever came before.
    property int textSize: Math.floor(Math.min(height * 0.5625, parent ? parent.height / 5 : 100))
    property string imagePath: ""
    property bool imageValid: false
    property real imageSize: 1.0
    property bool selEnable: true
    property bool hasBorder: false
    property bool keepImageInBounds: false

    x: 0
    y: 0
    z: 1
    width: 75
    height: 20
    visible: false

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "transparent"
        radius: height * 0.125
        border.width: intrf.borderWidth
        border.color: panelLink.hasBorder ? intrf.linkInActive : "transparent"
        enabled: !intrf.editModeEnable

        Image {
            anchors.centerIn: parent
            source: panelLink.imagePath
            visible: panelLink.imageValid
            height: panelLink.keepImageInBounds ? parent.height : parent.height * panelLink.imageSize
            width: panelLink.keepImageInBounds ? parent.width : height
            fillMode: panelLink.keepImageInBounds ? Image.PreserveAspectFit : Image.Stretch
        }

        // A text without markup is drawn as plain text, which is elided
        // where it does not fit. Rich text cannot be elided: a word wider
        // than the link at the readable size is cut at its edge, not drawn
        // over what lies beside it.
        Item {
            anchors.fill: parent
            clip: true
            visible: !panelLink.imageValid

            FittedText {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                caption: panelLink.text
                textFormat: panelLink.textFormat
                color: intrf.textColor
                pixels: panelLink.textSize
                visible: width >= floorLeastWidth
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: widget.selectPanel()
        }
    }

    WPanelLink {
        id: widget
        objectName: "widget"
    }
}
