import QtQuick

// The drag frame of a selected widget, with a right and a bottom resize
// handle across its edges, over its selection overlay (the parent), which
// places the handles and takes the presses on them. Made for every widget a
// paste selects: plain items only.
Item {
    id: frame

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
        x: frame.parent.rightHandle.x
        y: frame.parent.rightHandle.y
        width: frame.parent.rightHandle.width
        height: frame.parent.rightHandle.height
        color: intrf.handleColor
        visible: frame.parent.enableedit
    }

    Rectangle {
        objectName: "bottomHandle"
        x: frame.parent.bottomHandle.x
        y: frame.parent.bottomHandle.y
        width: frame.parent.bottomHandle.width
        height: frame.parent.bottomHandle.height
        color: intrf.handleColor
        visible: frame.parent.enableedit
    }
}
