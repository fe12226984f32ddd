import QtQuick

// How a fader's caption and value share its frame, worked out once for both:
// the fader owns it and gives it to its caption and value text (siblings on
// the canvas), which bind to it. The value is drawn in its own row while a
// readable line of it fits there, else in the caption's room where one fits
// there, the caption giving way; stacked above the value's row, as upright,
// the caption's row adds to it; beside it, as turned, the value first takes
// the end of the caption's row, the caption keeping its middle, and only
// then the caption's whole room. Neither text comes nearer the frame's sides
// than the caption's margin. The value is measured by the fit of the Text
// that draws it.
QtObject {
    id: layout

    // Set by the fader's widget once the control holds all of them.
    property Item caption: null
    property Item value: null
    property Item frame: null

    // A text keeps this far off the frame's side borders.
    readonly property real captionMargin: 3

    // A box of the canvas, as far as it keeps the margin off the frame's sides.
    function insideFrame(box) {
        if (frame === null)
            return box
        var left = Math.max(box.x, frame.x + captionMargin)
        var right = Math.min(box.x + box.width, frame.x + frame.width - captionMargin)
        return Qt.rect(left, box.y, Math.max(0, right - left), box.height)
    }

    // The caption's row on the canvas: as wide as the frame, about the
    // caption's middle, so that a caption set in the middle of a turned
    // fader is not held to a share of its length.
    readonly property rect captionRow: {
        if (caption === null)
            return Qt.rect(0, 0, 0, 0)
        if (frame === null)
            return Qt.rect(caption.x, caption.y, caption.width, caption.height)
        var middle = caption.x + caption.width / 2
        var half = Math.max(caption.width / 2, Math.min(middle - frame.x, frame.x + frame.width - middle))
        return Qt.rect(middle - half, caption.y, 2 * half, caption.height)
    }
    // The value lies beside the caption's row, as turned, not below it as upright.
    readonly property bool valueBeside: caption !== null && value !== null
                                        && !(caption.y + caption.height <= value.y + 0.5 && caption.x <= value.x + 0.5
                                             && caption.x + caption.width >= value.x + value.width - 0.5)
    // The end of the caption's row the value takes beside the caption: twice
    // the value's own width, so that the caption's room does not follow the value's digits.
    readonly property rect rowEnd: {
        if (!valueBeside)
            return Qt.rect(0, 0, 0, 0)
        var end = Math.min(2 * value.width, captionRow.width / 3)
        return insideFrame(Qt.rect(captionRow.x + captionRow.width - end, captionRow.y, end, captionRow.height))
    }

    // Where the value is drawn, on the canvas, and whose room that is: "own",
    // "rowEnd" (beside the caption) or "caption" (the caption giving way).
    readonly property var valuePlace: {
        if (value === null)
            return {"room": Qt.rect(0, 0, 0, 0), "where": "own"}
        var whole = function (room) {
            return value.measure.holdsWhole(value.text, room.width, room.height)
        }
        var own = insideFrame(Qt.rect(value.x, value.y, value.width, value.height))
        if (caption === null || whole(own))
            return {"room": own, "where": "own"}
        if (valueBeside && whole(rowEnd))
            return {"room": rowEnd, "where": "rowEnd"}
        var shared = valueBeside ? insideFrame(Qt.rect(caption.x, caption.y, caption.width, caption.height))
                                 : insideFrame(Qt.rect(value.x, caption.y, value.width,
                                                       value.y + value.height - caption.y))
        return whole(shared) ? {"room": shared, "where": "caption"} : {"room": own, "where": "own"}
    }
    // Where the value is drawn, in the value's own units, its margins taken off.
    readonly property rect valueRoom: value === null ? Qt.rect(0, 0, 0, 0)
                                                     : Qt.rect(valuePlace.room.x - value.x, valuePlace.room.y - value.y,
                                                               valuePlace.room.width, valuePlace.room.height)
    // The caption is left out while the value takes its room.
    readonly property bool captionGivesWay: valuePlace.where === "caption"
    // Where the caption is drawn, in the caption's own units, its side margins within it.
    readonly property rect captionRoom: {
        if (caption === null)
            return Qt.rect(0, 0, 0, 0)
        var row = captionRow
        if (valuePlace.where === "rowEnd") {
            var kept = Math.max(0, row.width - 2 * (row.x + row.width - rowEnd.x))
            row = Qt.rect(row.x + (row.width - kept) / 2, row.y, kept, row.height)
        }
        return Qt.rect(row.x - caption.x, row.y - caption.y, row.width, row.height)
    }
}
