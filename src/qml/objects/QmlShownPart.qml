import QtQuick

// Where a box drawn over "area" goes. Where the window is smaller than the
// canvas, the canvas scrolls, and a box centred on the whole of it may open
// out of sight: it opens in the part on show instead. The part is taken when
// the box opens and when the part's size changes, not while the user
// scrolls, so that scrolling shows the rest of a box larger than the part.
// The whole area while the part is not known or lies beside the area.
// No item of its own: it takes no room and no click from the box.
QtObject {
    id: shown

    property Item area: null
    property bool active: false
    // The part, in the area's coordinates.
    property rect part: Qt.rect(0, 0, area ? area.width : 0, area ? area.height : 0)
    property size takenSize: Qt.size(0, 0)

    function take() {
        if (!area)
            return
        var seen = intrf.shownArea
        takenSize = seen ? Qt.size(seen.width, seen.height) : Qt.size(0, 0)
        var whole = Qt.rect(0, 0, area.width, area.height)
        if (!seen || !(seen.width > 0 && seen.height > 0)) {
            part = whole
            return
        }
        var origin = area.mapFromItem(null, seen.x, seen.y)
        var end = area.mapFromItem(null, seen.x + seen.width, seen.y + seen.height)
        var left = Math.max(0, origin.x)
        var top = Math.max(0, origin.y)
        var right = Math.min(area.width, end.x)
        var bottom = Math.min(area.height, end.y)
        part = (right > left && bottom > top) ? Qt.rect(left, top, right - left, bottom - top) : whole
    }

    // Where a box of that width or height goes: centred on the part; one
    // larger than the part starts at its left or top edge; on the area
    // either way.
    function placeX(size) {
        return place(part.x, part.width, size, area ? area.width : size)
    }
    function placeY(size) {
        return place(part.y, part.height, size, area ? area.height : size)
    }
    function place(from, length, size, room) {
        var at = size <= length ? from + (length - size) / 2 : from
        return Math.round(Math.max(0, Math.min(at, room - size)))
    }

    onActiveChanged: {
        if (active)
            take()
    }
    onAreaChanged: take()
    Component.onCompleted: take()

    property Connections areaSize: Connections {
        target: shown.area
        function onWidthChanged() { shown.take() }
        function onHeightChanged() { shown.take() }
    }
    property Connections shownArea: Connections {
        target: intrf
        function onShownAreaChanged() {
            var seen = intrf.shownArea
            if (shown.active && (seen.width !== shown.takenSize.width || seen.height !== shown.takenSize.height))
                shown.take()
        }
    }
}
