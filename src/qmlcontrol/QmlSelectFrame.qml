import QtQuick
import wselectionoverlay

// The drag frame of a selected widget, with a right and a bottom resize
// handle across or past its edges. Its overlay places it over the widget,
// sets its size and says where the handles go; a press on a handle is handed
// to the overlay, which runs the resize. Made for every widget a paste
// selects: plain items only.
Item {
    id: frame

    // Set by the bridge that hands the frame to an overlay; without one the
    // frame draws no handles.
    property WSelectionOverlay overlay: null
    readonly property rect rightHandle: overlay ? overlay.rightHandle : Qt.rect(0, 0, 0, 0)
    readonly property rect bottomHandle: overlay ? overlay.bottomHandle : Qt.rect(0, 0, 0, 0)
    // False on a control held by a drop site: the frame shows, the handles not.
    readonly property bool editable: overlay !== null && overlay.enableedit

    // Hands the presses on a handle to the overlay, in the overlay's coordinates.
    component HandleGrip: MouseArea {
        required property int edge

        preventStealing: true
        cursorShape: edge === Qt.RightEdge ? Qt.SizeHorCursor : Qt.SizeVerCursor
        onPressed: (mouse) => frame.overlay.pressHandle(edge, mapToItem(frame.overlay, mouse.x, mouse.y))
        onPositionChanged: (mouse) => frame.overlay.moveHandle(mapToItem(frame.overlay, mouse.x, mouse.y))
        onReleased: (mouse) => frame.overlay.releaseHandle(mapToItem(frame.overlay, mouse.x, mouse.y))
        onCanceled: frame.overlay.cancelHandle()
    }

    // A handle stands across the middle of its edge unless it keeps off a
    // text there: a press at that place still resizes, wherever the handle
    // is drawn.
    HandleGrip {
        edge: Qt.RightEdge
        x: frame.width - width / 2
        y: frame.height / 2 - height / 2
        width: frame.rightHandle.width
        height: frame.rightHandle.height
        visible: frame.editable
    }

    HandleGrip {
        edge: Qt.BottomEdge
        x: frame.width / 2 - width / 2
        y: frame.height - height / 2
        width: frame.bottomHandle.width
        height: frame.bottomHandle.height
        visible: frame.editable
    }

    // Around the widget's box, and past a text the widget draws beyond it.
    Rectangle {
        objectName: "outline"
        x: frame.overlay ? frame.overlay.outline.x : 0
        y: frame.overlay ? frame.overlay.outline.y : 0
        width: frame.overlay ? frame.overlay.outline.width : frame.width
        height: frame.overlay ? frame.overlay.outline.height : frame.height
        color: "transparent"
        border.width: frame.overlay ? frame.overlay.outlineWidth : 2
        border.color: intrf.accentColor
    }

    // The handles take handleColor, not the accent: it is a hair short of
    // opaque so that the software renderer does not cut each handle out of
    // the area it repaints, which made pasting a large block slow.
    Rectangle {
        objectName: "rightHandle"
        x: frame.rightHandle.x
        y: frame.rightHandle.y
        width: frame.rightHandle.width
        height: frame.rightHandle.height
        color: intrf.handleColor
        visible: frame.editable

        HandleGrip {
            anchors.fill: parent
            edge: Qt.RightEdge
        }
    }

    Rectangle {
        objectName: "bottomHandle"
        x: frame.bottomHandle.x
        y: frame.bottomHandle.y
        width: frame.bottomHandle.width
        height: frame.bottomHandle.height
        color: intrf.handleColor
        visible: frame.editable

        HandleGrip {
            anchors.fill: parent
            edge: Qt.BottomEdge
        }
    }
}
