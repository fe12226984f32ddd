import QtQuick

// The part of its parent the user sees. Where the canvas is larger than the
// window it scrolls, and a box centred on the whole of it may open out of
// view: a box opens within this part instead. The whole parent while the
// part on show is not known or lies beside the parent.
Item {
    readonly property rect shown: intrf.shownArea
    readonly property point origin: parent ? parent.mapFromItem(null, shown.x, shown.y) : Qt.point(0, 0)
    readonly property real fromX: Math.max(0, origin.x)
    readonly property real fromY: Math.max(0, origin.y)
    readonly property real toX: parent ? Math.min(parent.width, origin.x + shown.width) : 0
    readonly property real toY: parent ? Math.min(parent.height, origin.y + shown.height) : 0
    readonly property bool known: shown.width > 0 && shown.height > 0 && toX > fromX && toY > fromY

    // Where a box of that width or height goes: centred on the part on show;
    // one larger than the part starts at its left or top edge; on the parent
    // either way.
    function placeX(size) {
        return place(x, width, size, parent ? parent.width : size)
    }
    function placeY(size) {
        return place(y, height, size, parent ? parent.height : size)
    }
    function place(from, length, size, room) {
        var at = size <= length ? from + (length - size) / 2 : from
        return Math.max(0, Math.min(at, room - size))
    }

    x: known ? fromX : 0
    y: known ? fromY : 0
    width: known ? toX - fromX : (parent ? parent.width : 0)
    height: known ? toY - fromY : (parent ? parent.height : 0)
}
