import QtQuick
import QtQuick.Shapes
import wlevelbuttons
import wtextfit

// A plus and a minus button with a caption and the value between them.
// A click steps once; holding a button keeps stepping every 200 ms and
// keeps sending the bound once it is reached.
Item {
    id: sliderButton

    property real minimumValue: 0
    property real maximumValue: 128
    property int value: 0
    property color knobColor: intrf.canvasColor
    property color plusButtonColor: "transparent"
    property color minusButtonColor: "transparent"
    // The control has no other widget: without its own selection frame it
    // could not be picked, moved or deleted on the canvas.
    property bool selEnable: true
    property bool hasBorder: false
    property bool isCircularEnabled: false
    property string valueText: "80%"
    property string text: "default text"

    readonly property color signColor: Qt.colorEqual(knobColor, intrf.canvasColor) ? intrf.accentColor : knobColor

    // One step up (1) or down (-1); a value at or beyond the bound is set to it.
    function step(direction) {
        if (direction > 0)
            value = value < maximumValue ? value + 1 : Math.floor(maximumValue)
        else
            value = value > minimumValue ? value - 1 : Math.ceil(minimumValue)
        widget.outputValue(value)
    }

    function setFill(direction, filled) {
        if (direction > 0)
            plusButtonColor = filled ? signColor : "transparent"
        else
            minusButtonColor = filled ? signColor : "transparent"
    }

    x: 0
    y: 0
    z: 1
    width: 75
    height: 120
    visible: false

    Timer {
        id: flashTimer
        interval: 100
        repeat: false
        onTriggered: {
            sliderButton.plusButtonColor = "transparent"
            sliderButton.minusButtonColor = "transparent"
        }
    }

    component StepButton: MouseArea {
        id: area
        property int direction: 1
        property bool held: false

        preventStealing: true
        // In edit mode presses go to the selection frame instead.
        enabled: !intrf.editModeEnable
        onPressed: function (mouse) {
            mouse.accepted = true
            held = false
            sliderButton.setFill(direction, true)
            holdTimer.start()
        }
        onReleased: {
            holdTimer.stop()
            sliderButton.setFill(direction, false)
        }
        onCanceled: {
            holdTimer.stop()
            sliderButton.setFill(direction, false)
        }
        onClicked: {
            if (held)
                return
            sliderButton.setFill(direction, true)
            sliderButton.step(direction)
            flashTimer.restart()
        }

        Timer {
            id: holdTimer
            interval: 200
            repeat: false
            onTriggered: {
                if (!area.pressed)
                    return
                area.held = true
                sliderButton.step(area.direction)
                holdTimer.start()
            }
        }
    }

    // Triangles in a rounded frame. Each keeps to its third, inside a margin
    // that shrinks with the control, and is never taller than wide nor more
    // than three times as wide as tall: down to the smallest control the two
    // stay apart and read as a triangle each, not a cross or two bars.
    Rectangle {
        id: triangleFrame
        anchors.fill: parent
        visible: !sliderButton.isCircularEnabled
        color: "transparent"
        radius: height / 8
        border.width: 1
        border.color: sliderButton.hasBorder ? intrf.borderColor : "transparent"

        Repeater {
            model: [1, -1]
            delegate: Item {
                id: cell
                required property int modelData
                readonly property bool up: modelData > 0
                readonly property real margin: Math.min(7, Math.min(sliderButton.width, sliderButton.height / 3) / 5)
                readonly property real across: Math.min(width, height * 3)
                readonly property real tall: Math.min(height, across)
                readonly property real shapeX: (width - across) / 2
                readonly property real shapeY: (height - tall) / 2
                x: margin
                y: up ? margin : sliderButton.height * 2 / 3 + margin
                width: sliderButton.width - 2 * margin
                height: sliderButton.height / 3 - 2 * margin

                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeWidth: Math.max(1, Math.min(4, Math.min(cell.across, cell.tall) / 6))
                        strokeColor: sliderButton.signColor
                        fillColor: cell.up ? sliderButton.plusButtonColor : sliderButton.minusButtonColor
                        joinStyle: ShapePath.RoundJoin
                        startX: cell.shapeX + cell.across / 2
                        startY: cell.up ? cell.shapeY : cell.shapeY + cell.tall
                        PathLine { x: cell.shapeX + cell.across; y: cell.up ? cell.shapeY + cell.tall : cell.shapeY }
                        PathLine { x: cell.shapeX; y: cell.up ? cell.shapeY + cell.tall : cell.shapeY }
                        PathLine { x: cell.shapeX + cell.across / 2; y: cell.up ? cell.shapeY : cell.shapeY + cell.tall }
                    }
                }
                StepButton {
                    anchors.fill: parent
                    direction: cell.modelData
                }
            }
        }
    }

    // Round-ended buttons in a plain frame.
    Rectangle {
        id: circularFrame
        anchors.fill: parent
        visible: sliderButton.isCircularEnabled
        color: "transparent"
        border.width: 2
        border.color: sliderButton.hasBorder ? intrf.borderColor : "transparent"

        Repeater {
            model: [1, -1]
            delegate: Rectangle {
                id: round
                required property int modelData
                x: 5
                y: modelData > 0 ? 5 : sliderButton.height * 2 / 3 + 5
                width: sliderButton.width - 10
                height: sliderButton.height / 3 - 10
                radius: height / 2
                border.width: 4
                border.color: sliderButton.signColor
                color: modelData > 0 ? sliderButton.plusButtonColor : sliderButton.minusButtonColor

                Text {
                    anchors.centerIn: parent
                    text: round.modelData > 0 ? "+" : "-"
                    color: sliderButton.signColor
                    font.family: CaptionFont.family
                    font.pixelSize: Math.max(1, round.height * 0.8)
                }
                StepButton {
                    anchors.fill: parent
                    direction: round.modelData
                }
            }
        }
    }

    // The caption and the value between the buttons, never below the readable
    // size, each measured by the fit of the Text that draws it, at the sizes
    // they are drawn at. The value always shows whole, on its line, at the size
    // it has beside a short caption while a line of it fits; the caption gives
    // way first: it is fitted to the room above the value as every control's
    // caption is, at most at the value's size, and is left out when the room
    // holds only one line. Both keep a margin inside the frame, drawn or not;
    // in the middle third they are clear of its corners.
    readonly property real drawnBorder: !hasBorder ? 0 : isCircularEnabled ? circularFrame.border.width
                                                                           : triangleFrame.border.width
    readonly property real textInset: valueMeasure.borderInset(drawnBorder, 0)
    readonly property real textWidth: Math.max(0, width - 2 * textInset)
    readonly property real textHeight: height / 3
    readonly property int wantedPixels: Math.max(1, Math.round(textHeight * 0.4))
    readonly property bool valueShown: valueMeasure.measure.holdsWhole(valueText, textWidth, textHeight)
    readonly property bool captionShown: valueShown && valueMeasure.measure.holdsLines(2, textHeight)
    readonly property int lines: captionShown ? 2 : 1
    // The largest size at which the value fits its line and the lines the room.
    readonly property int valuePixels: Math.min(
        valueMeasure.measure.largestInWidth(valueText, textWidth, wantedPixels),
        valueMeasure.measure.largestForLines(lines, textHeight, wantedPixels))

    TextFit {
        id: valueMeasure
        target: valueLine
    }

    // The caption's lines and the value below them, centred in the middle
    // third. Placed by bindings, not a positioner, so that they are in place
    // as soon as a size changes, not only once the next frame is polished.
    Item {
        id: pair
        readonly property real captionHeight: sliderButton.captionShown ? captionLine.contentHeight : 0
        x: sliderButton.textInset
        y: sliderButton.height / 3 + (sliderButton.textHeight - height) / 2
        width: sliderButton.textWidth
        height: captionHeight + valueLine.height
        visible: sliderButton.valueShown

        // Its box is the room above the value; its lines stand at its bottom.
        Text {
            id: captionLine
            objectName: "caption"
            y: pair.captionHeight - height
            width: parent.width
            height: Math.max(0, sliderButton.textHeight - valueLine.height)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            text: captionFit.shownLines
            textFormat: Text.PlainText
            color: intrf.textColor
            font.family: CaptionFont.family
            font.pixelSize: captionFit.pixelSize
            visible: sliderButton.captionShown

            TextFit {
                id: captionFit
                target: captionLine
                caption: plainLines(sliderButton.text)
                pixels: sliderButton.valuePixels
            }
        }
        Text {
            id: valueLine
            objectName: "value"
            y: pair.captionHeight
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sliderButton.valueText
            color: intrf.textColor
            font.family: CaptionFont.family
            font.pixelSize: sliderButton.valuePixels
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    WLevelButtons {
        id: widget
        objectName: "widget"
    }
}
