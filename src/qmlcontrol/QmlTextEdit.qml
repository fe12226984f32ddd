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

    // Where the value is drawn, in its own units: its row while a readable
    // line of it fits there, else the caption's room where one fits there,
    // the caption giving way. Stacked above the value's row, as upright, the
    // caption's row adds to it; beside it, as turned, its box is the room.
    readonly property rect room: {
        var own = Qt.rect(0, 0, width, height)
        if (caption === null || value.fit.holdsWhole(CaptionFont.font, text, width, height))
            return own
        var above = caption.y + caption.height <= y + 0.5 && caption.x <= x + 0.5
                    && caption.x + caption.width >= x + width - 0.5
        var shared = above ? Qt.rect(0, caption.y - y, width, y + height - caption.y)
                           : Qt.rect(caption.x - x, caption.y - y, caption.width, caption.height)
        return value.fit.holdsWhole(CaptionFont.font, text, shared.width, shared.height) ? shared : own
    }
    readonly property bool inCaptionRoom: room.x !== 0 || room.y !== 0 || room.width !== width
                                          || room.height !== height
    onInCaptionRoomChanged: if (caption) caption.givesWay = inCaptionRoom
    onCaptionChanged: if (caption) caption.givesWay = inCaptionRoom

    x: 0
    y: 0
    z: 1
    width: 20
    height: 20
    visible: false
    color: "transparent"

    // Never drawn below the readable size: a row too low for a line of it
    // shows no value rather than one that cannot be read or leaves the row.
    FittedText {
        id: value
        x: staticText.room.x
        y: staticText.room.y
        width: staticText.room.width
        height: staticText.room.height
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
