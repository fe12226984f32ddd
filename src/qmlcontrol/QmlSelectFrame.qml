import QtQuick

// The drag frame of a selected widget, with a right and a bottom resize
// handle across its edges, over its selection overlay, which takes the
// presses on them. Made for every widget a paste selects: plain items only.
Item {
    // False on a control held by a drop site: the frame shows, the handles not.
    property bool editable: true

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: intrf.accentColor
    }

    Rectangle {
        width: intrf.selectionHandleSize
        height: intrf.selectionHandleSize
        anchors.horizontalCenter: parent.right
        anchors.verticalCenter: parent.verticalCenter
        color: intrf.selectionHandleColor
        visible: parent.editable
    }

    Rectangle {
        width: intrf.selectionHandleSize
        height: intrf.selectionHandleSize
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.bottom
        color: intrf.selectionHandleColor
        visible: parent.editable
    }
}
