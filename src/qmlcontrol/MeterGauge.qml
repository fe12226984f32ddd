import QtQuick
import wtextfit

// A vertical bar of three coloured bands over grey, with a level marker, a
// peak line and a scale of ticks and numbers at its left. A gauge narrower
// than the scale is drawn for shrinks bar and ticks with it, so that nothing
// lies outside the gauge at any width a meter may have. The numbers share
// one size, the canvas's text size or less where the widest of them or the
// room between two ticks needs it; below a readable size they are left out
// rather than shrunk or cut.
Item {
    id: gauge

    // Enough for any bar a panel holds; a hostile range must not create endless ticks.
    readonly property int maxMajorSteps: 100

    property real maximumValue: 100
    property real minimumValue: 0
    property real tickmarkStepSize: 6
    property int minorTickmarkCount: 5
    property real value: 0
    property real markerLevel: 0
    property bool isMarkerLevelEnabled: false
    property real peakLevel: 0
    property bool isPeakLevelEnabled: false
    property real stopPoint1: 0.667
    property real stopPoint2: 0.233
    property real stopPoint3: 0.1
    property color colorAt1: "#c3c3c3"
    property color colorAt2: "#c3c3c3"
    property color colorAt3: "#c3c3c3"
    property color textColor: "#231F20"

    readonly property real range: maximumValue - minimumValue
    readonly property real majorSteps: tickmarkStepSize > 0 && range > 0
                                       ? Math.min(maxMajorSteps, range / tickmarkStepSize) : 0
    readonly property real minorSteps: majorSteps * (Math.max(0, minorTickmarkCount) + 1)

    width: 250
    height: 300

    // The share of the scale's own width that the gauge has room for.
    readonly property real fit: MeterGaugeLocalValue.alignerWidth > 0
                                ? Math.max(0, Math.min(1, width / MeterGaugeLocalValue.alignerWidth)) : 1

    // Smaller numbers cannot be read: the floor every caption keeps.
    readonly property int minimumNumberPixels: WTextFit.ReadablePixels
    readonly property int numberBasePixels: Math.max(1, Math.round(intrf.textSize))
    // The room left of a major tick.
    readonly property real numberRoom: Math.max(0, (MeterGaugeLocalValue.alignerWidth - MeterGaugeLocalValue.barWidth
                                                    - 24) * fit)
    readonly property real widestNumber: Math.max(lowestNumber.advanceWidth, highestNumber.advanceWidth)
    // The room between two major ticks: numbers larger than it lie over one another.
    readonly property real tickSpacing: majorSteps > 0 ? bar.height / majorSteps : height
    readonly property int numberPixels: Math.min(widestNumber > 0
                                                 ? Math.min(numberBasePixels,
                                                            Math.floor(numberBasePixels * numberRoom / widestNumber))
                                                 : numberBasePixels,
                                                 Math.floor(tickSpacing))
    // Shown only when each is whole in its room at the size it is drawn at,
    // as a size scaled from another does not scale every glyph exactly.
    property bool numbersFit: true
    readonly property bool numbersShown: numberPixels >= minimumNumberPixels && numbersFit

    function checkNumbers() {
        var fit = true
        for (var i = 0; i < majorTicks.count; ++i) {
            var tick = majorTicks.itemAt(i)
            if (tick && tick.number.implicitWidth > tick.number.width + 0.5)
                fit = false
        }
        numbersFit = fit
    }

    function clamp01(x) { return Math.max(0, Math.min(1, x)) }

    // The numbers at the ends of the scale are the widest it shows.
    TextMetrics {
        id: lowestNumber
        font.pixelSize: gauge.numberBasePixels
        text: Math.round(gauge.minimumValue)
    }
    TextMetrics {
        id: highestNumber
        font.pixelSize: gauge.numberBasePixels
        text: Math.round(gauge.maximumValue)
    }

    Item {
        id: aligner
        width: MeterGaugeLocalValue.alignerWidth * gauge.fit
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter

        Rectangle {
            id: bar
            width: MeterGaugeLocalValue.barWidth * gauge.fit
            height: Math.max(0, gauge.height - MeterGaugeLocalValue.barHeightDif)
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            color: "#c3c3c3"

            Rectangle {
                width: parent.width
                height: parent.height * gauge.clamp01(gauge.stopPoint1)
                anchors.bottom: parent.bottom
                color: gauge.colorAt1
            }
            Rectangle {
                width: parent.width
                height: parent.height * gauge.clamp01(gauge.stopPoint2)
                y: parent.height * (1 - gauge.clamp01(gauge.stopPoint1)) - height
                color: gauge.colorAt2
            }
            Rectangle {
                width: parent.width
                height: parent.height * gauge.clamp01(gauge.stopPoint3)
                y: parent.height * (1 - gauge.clamp01(gauge.stopPoint1 + gauge.stopPoint2)) - height
                color: gauge.colorAt3
            }
            Rectangle {
                width: parent.width
                height: 2
                y: parent.height * (1 - gauge.clamp01(gauge.markerLevel)) - height / 2
                z: 1
                color: "blue"
                visible: gauge.isMarkerLevelEnabled
            }
            Rectangle {
                width: parent.width
                height: 2
                y: parent.height * (1 - gauge.clamp01(gauge.peakLevel)) - height / 2
                z: 1
                color: "red"
                visible: gauge.isPeakLevelEnabled
            }
        }

        // Major ticks with their numbers, bottom to top.
        Repeater {
            id: majorTicks
            model: gauge.majorSteps > 0 ? Math.floor(gauge.majorSteps + 1e-9) + 1 : 0
            onItemAdded: gauge.checkNumbers()
            onItemRemoved: gauge.checkNumbers()
            Item {
                readonly property real fraction: index / gauge.majorSteps
                property alias number: number
                x: bar.x - width
                y: bar.y + bar.height * (1 - fraction)
                width: 24 * gauge.fit
                height: 1

                Rectangle {
                    x: 3 * gauge.fit
                    width: 18 * gauge.fit
                    height: 1
                    color: gauge.textColor
                }
                // Right-aligned in the room left of the tick, centred on it.
                Text {
                    id: number
                    anchors.right: parent.left
                    width: Math.max(0, parent.x)
                    y: -implicitHeight / 2
                    visible: gauge.numbersShown
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: gauge.numberPixels
                    color: gauge.textColor
                    text: Math.round(gauge.minimumValue + gauge.range * parent.fraction)
                    onImplicitWidthChanged: gauge.checkNumbers()
                    onWidthChanged: gauge.checkNumbers()
                }
            }
        }

        Repeater {
            model: gauge.minorSteps > 0 ? Math.floor(gauge.minorSteps + 1e-9) + 1 : 0
            Rectangle {
                x: bar.x - width - 2 * gauge.fit
                y: bar.y + bar.height * (1 - index / gauge.minorSteps)
                width: 8 * gauge.fit
                height: 1
                color: gauge.textColor
            }
        }
    }
}
