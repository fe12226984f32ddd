import QtQuick
import wmeter
import wtextfit

// A bar meter: caption, gauge and units.
Item {
    id: meter

    readonly property real maxColorStopPoint1: 0.667
    readonly property real maxColorStopPoint2: 0.233
    readonly property real maxColorStopPoint3: 0.1
    property real colorStopPoint1: maxColorStopPoint1
    property real colorStopPoint2: maxColorStopPoint2
    property real colorStopPoint3: maxColorStopPoint3
    property color colorAtPoint1: "#C3C3C3"
    property color colorAtPoint2: "#C3C3C3"
    property color colorAtPoint3: "#C3C3C3"
    property string text: ""
    property bool selEnable: true
    property bool isMarkerEnabled: false
    property real markerLevelPoint: 0
    property real peakLevelPoint: 0
    property bool isPeakEnabled: false

    x: 0
    y: 0
    z: 1
    width: 25
    height: 320
    visible: false
    smooth: true

    // Caption and units keep to the readable size and the room for a line
    // of it, as the font they are drawn with lays it out, when the meter is
    // made small; the gauge takes what is left. A meter too low for both
    // lines inside it shows its caption alone.
    readonly property int readablePixels: WTextFit.ReadablePixels
    readonly property real textHeight: Math.max(meter.height * 0.06, caption.fit.readableLineHeight)
    readonly property real textPixels: Math.max(readablePixels, textHeight * 0.7)
    readonly property real unitsMargin: meter.height * 0.01
    readonly property bool showsUnits: caption.fit.measure.holdsLines(2, meter.height - unitsMargin)

    FittedText {
        id: caption
        anchors.top: parent.top
        width: parent.width
        height: meter.textHeight
        pixels: meter.textPixels
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        color: intrf.textColor
        text: meter.text
    }

    Rectangle {
        id: gaugeArea
        anchors.top: caption.bottom
        width: parent.width
        height: Math.max(0, meter.height * 0.99 - caption.height - units.height)
        color: "transparent"

        MeterGauge {
            anchors.fill: parent
            maximumValue: widget.maximum
            minimumValue: widget.minimum
            tickmarkStepSize: 6
            minorTickmarkCount: 5
            markerLevel: meter.markerLevelPoint
            isMarkerLevelEnabled: meter.isMarkerEnabled
            peakLevel: meter.peakLevelPoint
            isPeakLevelEnabled: meter.isPeakEnabled
            stopPoint1: meter.colorStopPoint1
            stopPoint2: meter.colorStopPoint2
            stopPoint3: meter.colorStopPoint3
            colorAt1: meter.colorAtPoint1
            colorAt2: meter.colorAtPoint2
            colorAt3: meter.colorAtPoint3
            textColor: intrf.textColor
        }
    }

    FittedText {
        id: units
        anchors.top: gaugeArea.bottom
        anchors.topMargin: meter.unitsMargin
        width: parent.width
        height: meter.showsUnits ? meter.textHeight : 0
        visible: meter.showsUnits
        pixels: meter.textPixels
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        color: intrf.textColor
        text: widget.unitsText
    }

    WMeter {
        id: widget
        objectName: "widget"
    }
}
