import QtQuick

// How a fader's caption and value share its frame, worked out once for both:
// the fader owns it and gives it to its caption and value text (siblings on
// the canvas), which bind to it. The value is drawn in its own row while a
// readable line of it fits there, else in the caption's room where one fits
// there, the caption giving way; stacked above the value's row, as upright,
// the caption's row adds to it; beside it, as turned, its box is the room.
// The value is measured by the fit of the Text that draws it.
QtObject {
    id: layout

    // Set by the fader's widget once the control holds all three.
    property Item caption: null
    property Item value: null

    // A caption keeps this far off the frame's side borders.
    readonly property real captionMargin: 3

    // Where the value is drawn, in the value's own units.
    readonly property rect valueRoom: {
        if (value === null)
            return Qt.rect(0, 0, 0, 0)
        var own = Qt.rect(0, 0, value.width, value.height)
        if (caption === null || value.measure.holdsWhole(value.text, value.width, value.height))
            return own
        var above = caption.y + caption.height <= value.y + 0.5 && caption.x <= value.x + 0.5
                    && caption.x + caption.width >= value.x + value.width - 0.5
        var shared = above ? Qt.rect(0, caption.y - value.y, value.width, value.y + value.height - caption.y)
                           : Qt.rect(caption.x - value.x, caption.y - value.y, caption.width, caption.height)
        return value.measure.holdsWhole(value.text, shared.width, shared.height) ? shared : own
    }
    // The caption is left out while the value takes its room.
    readonly property bool captionGivesWay: value !== null && (valueRoom.x !== 0 || valueRoom.y !== 0
                                                                || valueRoom.width !== value.width
                                                                || valueRoom.height !== value.height)
}
