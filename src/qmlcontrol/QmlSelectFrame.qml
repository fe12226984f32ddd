import QtQuick
import wselectionoverlay

// The drag frame of a selected widget, with a right and a bottom resize
// handle across its edges, over its selection overlay, which places the
// handles and takes the presses on them. Made for every widget a paste
// selects: plain items only.
Item {
    id: frame

    // Over anything but an overlay the frame draws no handles.
    readonly property WSelectionOverlay overlay: parent as WSelectionOverlay
    readonly property rect rightHandle: overlay ? overlay.rightHandle : Qt.rect(0, 0, 0, 0)
    readonly property rect bottomHandle: overlay ? overlay.bottomHandle : Qt.rect(0, 0, 0, 0)
    // False on a control held by a drop site: the frame shows, the handles not.
    readonly property bool editable: overlay !== null && overlay.enableedit

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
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
    }

    Rectangle {
        objectName: "bottomHandle"
        x: frame.bottomHandle.x
        y: frame.bottomHandle.y
        width: frame.bottomHandle.width
        height: frame.bottomHandle.height
        color: intrf.handleColor
        visible: frame.editable
    }
}
