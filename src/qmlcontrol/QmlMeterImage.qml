import QtQuick
import wmeterimage
import wtextfit

// A meter shown as one of four pictures under a caption.
Item {
    id: meterImage

    property string path: ""
    property bool selEnable: true
    property real imageOpacity: 1
    property string text: ""

    x: 0
    y: 0
    z: 1
    width: 75
    height: 20
    visible: false

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: "transparent"

        // The caption may also take the gap above the image.
        FittedText {
            id: caption
            anchors.top: parent.top
            width: parent.width
            height: meterImage.height * 0.1 + 10
            horizontalAlignment: Text.AlignHCenter
            caption: meterImage.text
            color: intrf.textColor
            // Never below the readable size; the caption's room always holds a line of it.
            pixels: Math.max(WTextFit.ReadablePixels, meterImage.height * 0.2)
        }

        Image {
            anchors.top: caption.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            source: meterImage.path
            opacity: meterImage.imageOpacity
            visible: true
        }
    }

    WMeterImage {
        id: widget
        objectName: "widget"
    }
}
