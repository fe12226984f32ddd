import QtQuick
import wtextfit

// A vertical bar of three coloured bands over grey, with a level marker, a
// peak line and a scale of ticks and numbers at its left. A gauge narrower
// than the scale is drawn for shrinks bar and ticks with it, so that nothing
// lies outside the gauge at any width a meter may have. The numbers are
// drawn and measured in the captions' family and share one size, the
// canvas's text size or less where the widest of them or the room between
// two ticks needs it; below a readable size every other one is left out, at
// last all but the ends, rather than shrunk or cut.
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

    readonly property int numberBasePixels: Math.max(1, Math.round(intrf.textSize))
    // The room left of the bar, for a major tick and its number.
    readonly property real scaleRoom: (MeterGaugeLocalValue.alignerWidth - MeterGaugeLocalValue.barWidth) * fit
    // The room between two major ticks.
    readonly property real tickSpacing: majorSteps > 0 ? bar.height / majorSteps : height
    readonly property int majorCount: majorSteps > 0 ? Math.floor(majorSteps + 1e-9) + 1 : 0
    // Which numbers the scale shows and at what size: the one size at which
    // each is whole in its room and no line reaches the next shown, not below
    // the readable size; where every major tick's number cannot have that,
    // every second's, third's..., at last the ends' alone, rather than none.
    // On a gauge too narrow for them beside full major ticks, the ticks are
    // drawn shorter. Measured once for each change of the room or the range.
    readonly property var numberLayout: {
        var none = {"every": 0, "pixels": 0, "tick": 24 * fit}
        if (majorCount === 0)
            return none
        var numbers = []
        for (var i = 0; i < majorCount; ++i)
            numbers.push(gauge.numberText(i))
        var ends = [numbers[0], numbers[majorCount - 1]]
        var last = Math.max(1, majorCount - 1)
        var ticks = [24 * fit, 16 * fit]
        for (var t = 0; t < ticks.length; ++t) {
            var room = Math.max(0, scaleRoom - ticks[t])
            // Too wide even alone: more room between them cannot help.
            if (numberFit.measure.wholeSize(ends, room, height, numberBasePixels) === 0)
                continue
            for (var every = 1; every <= last; ++every) {
                var shown = numbers.filter(function (number, index) { return index % every === 0 })
                var pixels = numberFit.measure.wholeSize(shown, room, tickSpacing * every, numberBasePixels)
                if (pixels > 0)
                    return {"every": every, "pixels": pixels, "tick": ticks[t]}
            }
            return none
        }
        return none
    }
    // Minor ticks closer than this run together into one bar: they are left out.
    readonly property real minorTickRoom: 3
    readonly property bool minorTicksShown: minorSteps > 0 && bar.height / minorSteps >= minorTickRoom

    function numberText(index) {
        return String(Math.round(minimumValue + range * index / majorSteps))
    }

    function clamp01(x) { return Math.max(0, Math.min(1, x)) }

    // The numbers' size is worked out before their Texts are made, for all
    // of them: measured as a plain Text in the captions' family, as each is.
    TextFit {
        id: numberFit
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
            model: gauge.majorCount
            Item {
                readonly property real fraction: index / gauge.majorSteps
                x: bar.x - width
                y: bar.y + bar.height * (1 - fraction)
                width: gauge.numberLayout.tick
                height: 1

                Rectangle {
                    x: 3 * gauge.fit
                    width: parent.width - 6 * gauge.fit
                    height: 1
                    color: gauge.textColor
                }
                // Right-aligned in the room left of the tick, centred on it.
                Text {
                    id: number
                    anchors.right: parent.left
                    width: Math.max(0, parent.x)
                    y: -implicitHeight / 2
                    visible: gauge.numberLayout.every > 0 && index % gauge.numberLayout.every === 0
                    horizontalAlignment: Text.AlignRight
                    font.family: CaptionFont.family
                    font.pixelSize: Math.max(1, gauge.numberLayout.pixels)
                    color: gauge.textColor
                    text: gauge.numberText(index)
                }
            }
        }

        Repeater {
            model: gauge.minorTicksShown ? Math.floor(gauge.minorSteps + 1e-9) + 1 : 0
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
