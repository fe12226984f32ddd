import QtQuick

// The minimum top row: the collection menu and the setup button.
Rectangle {
    id: toolBar
    objectName: "minToolBar"

    // Height as a part of the canvas height; the canvas sets "canvas".
    property real proportion: intrf.toolBarProportion * 0.75
    property Item canvas: parent

    width: 360
    height: 36
    color: intrf.toolBarColor

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(1, Math.round(2 * intrf.pixelScale))
        color: intrf.toolBarShadow
    }

    // As high as the row at most, so that its click area stays in the row.
    QmlSceneMenu {
        anchors.left: parent.left
        anchors.leftMargin: toolBar.height * 0.3
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        canvas: toolBar.canvas
        width: Math.min(implicitWidth, Math.max(0, toolBar.width - toolBar.height * 1.6))
        textPixels: Math.max(1, Math.min(Math.round(intrf.toolBarTextSize * intrf.pixelScale),
                                         Math.floor(toolBar.height * 0.8)))
    }

    QmlSetupMenuButton {
        anchors.right: parent.right
        anchors.rightMargin: toolBar.height * 0.2
        anchors.verticalCenter: parent.verticalCenter
        canvas: toolBar.canvas
        height: toolBar.height * 0.6
        width: height
    }
}
