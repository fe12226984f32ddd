import QtQuick
import wselectionoverlay

// The drag frame of a selected widget, with a right and a bottom resize
// handle across or past its edges. Its overlay places it over the widget,
// sets its size and places its parts, found by their names: the outline,
// the handles and the grips at the handles' places across the middle of
// the edges. A press on a handle is handed to the overlay, which runs the
// resize. Made for every widget a paste selects: plain items, and no
// binding that follows the overlay, which sets each part once a frame.
Item {
    id: frame

    // Set by the bridge that hands the frame to an overlay.
    property WSelectionOverlay overlay: null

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
        objectName: "rightGrip"
        edge: Qt.RightEdge
        visible: false
    }

    HandleGrip {
        objectName: "bottomGrip"
        edge: Qt.BottomEdge
        visible: false
    }

    // Around the widget's box, and past a text the widget draws beyond it;
    // the overlay says its line's width.
    Rectangle {
        objectName: "outline"
        color: "transparent"
        border.color: intrf.accentColor
    }

    // The handles take handleColor, not the accent: it is a hair short of
    // opaque so that the software renderer does not cut each handle out of
    // the area it repaints, which made pasting a large block slow.
    Rectangle {
        objectName: "rightHandle"
        color: intrf.handleColor
        visible: false

        HandleGrip {
            anchors.fill: parent
            edge: Qt.RightEdge
        }
    }

    Rectangle {
        objectName: "bottomHandle"
        color: intrf.handleColor
        visible: false

        HandleGrip {
            anchors.fill: parent
            edge: Qt.BottomEdge
        }
    }
}
