import QtQuick
import wslider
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
    // A fader's value: where it is drawn is worked out with its caption by
    // the fader's layout, given by the fader.
    property FaderLayout layout: null
    readonly property rect room: layout !== null ? layout.valueRoom : Qt.rect(0, 0, width, height)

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

    // The layout measures the value's lines with the fit of the Text that draws them.
    Binding {
        target: staticText.layout
        when: staticText.layout !== null
        property: "valueText"
        value: staticText.text
    }
    Binding {
        target: staticText.layout
        when: staticText.layout !== null
        property: "valueFit"
        value: value.fit
    }

    WTextEdit {
        objectName: "widget"
    }
}
