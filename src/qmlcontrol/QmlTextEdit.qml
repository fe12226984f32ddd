import QtQuick
import wtextedit
import wtextfit

// A centred text on a transparent ground: the value text under a fader.
Rectangle {
    id: staticText

    property string text: ""
    // A fader made shorter keeps its value at least at the canvas's standard
    // text size, as far as the row holds it; bound, so that it also follows
    // that standard size when the canvas's scale changes later.
    property int textSize: Math.max(Math.floor(height / 2), Math.floor(Math.min(height * 0.7, intrf.textSize)))
    property bool selEnable: false
    // The fader's caption, given by the fader (a sibling on the canvas).
    property Item caption: null

    // The value shows whenever a readable line of it fits: in its own row,
    // else in the room of the caption, which gives way to it. Stacked above
    // the value's row, as upright, the caption's row adds to it; beside it,
    // as turned, the caption's box is the room.
    readonly property font valueFont: Qt.font({ family: CaptionFont.family })
    readonly property bool captionAbove: caption !== null && caption.y + caption.height <= y + 0.5
                                         && caption.x <= x + 0.5 && caption.x + caption.width >= x + width - 0.5
    readonly property rect captionRoom: caption === null ? Qt.rect(0, 0, 0, 0)
                                        : captionAbove ? Qt.rect(0, caption.y - y, width, y + height - caption.y)
                                        : Qt.rect(caption.x - x, caption.y - y, caption.width, caption.height)
    readonly property bool holdsValue: measure.holdsWhole(valueFont, text, width, height)
    readonly property bool inCaptionRoom: !holdsValue && caption !== null
                                          && measure.holdsWhole(valueFont, text, captionRoom.width, captionRoom.height)

    x: 0
    y: 0
    z: 1
    width: 20
    height: 20
    visible: false
    color: "transparent"

    TextFit {
        id: measure
    }

    // The caption gives way while the value takes its room.
    Binding {
        target: staticText.caption
        when: staticText.inCaptionRoom
        property: "opacity"
        value: 0
    }

    // Never drawn below the readable size: a row too low for a line of it
    // shows no value rather than one that cannot be read or leaves the row.
    FittedText {
        id: value
        x: staticText.inCaptionRoom ? staticText.captionRoom.x : 0
        y: staticText.inCaptionRoom ? staticText.captionRoom.y : 0
        width: staticText.inCaptionRoom ? staticText.captionRoom.width : staticText.width
        height: staticText.inCaptionRoom ? staticText.captionRoom.height : staticText.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: staticText.text
        // The value lies on the fader's frame, not on the canvas.
        color: intrf.fieldTextColor
        pixels: Math.max(WTextFit.ReadablePixels, staticText.textSize)
        visible: value.holdsALine
    }

    WTextEdit {
        objectName: "widget"
    }
}
