import QtQuick

// The standard top row: the maker's logo, the header title above the
// collection menu, and the setup button.
Rectangle {
    id: toolBar
    objectName: "toolBar"

    // Height as a part of the canvas height; the canvas sets "canvas".
    property real proportion: intrf.toolBarProportion
    property Item canvas: parent
    property real titlePixels: Math.max(1, Math.round(height * intrf.titleProportion * 0.8))

    width: 360
    height: 48
    color: intrf.toolBarColor

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(1, Math.round(2 * intrf.pixelScale))
        color: intrf.toolBarShadow
    }

    Rectangle {
        id: logoField
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: logo.width + toolBar.height * 0.4
        color: intrf.logoBackground

        Image {
            id: logo
            objectName: "headerLogo"
            anchors.centerIn: parent
            source: intrf.harloLogo
            height: Math.max(1, toolBar.height * intrf.logoProportion)
            width: height * 2
            fillMode: Image.PreserveAspectFit
            // Read from its file at the size it is drawn: scaled down by the
            // renderer instead, a stroke narrower than the step it samples
            // at is lost, and with it a letter on a small canvas.
            sourceSize.width: Math.ceil(width)
            sourceSize.height: Math.ceil(height)
        }
    }

    // The title above the collection menu, each in its share of the row and
    // never taller than that: the menu's click area must not reach into the
    // controls below the row.
    Item {
        anchors.left: logoField.right
        anchors.right: setupButton.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Text {
            id: headerTitle
            objectName: "headerTitle"
            width: parent.width
            height: Math.round(parent.height * intrf.titleProportion)
            verticalAlignment: Text.AlignBottom
            text: intrf.headerTitle
            color: intrf.toolBarTextColor
            font.family: "Helvetica"
            font.pixelSize: toolBar.titlePixels
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        QmlSceneMenu {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: headerTitle.bottom
            canvas: toolBar.canvas
            width: Math.min(implicitWidth, parent.width)
            height: Math.max(0, parent.height - headerTitle.height)
            textPixels: Math.max(1, Math.min(Math.round(intrf.toolBarTextSize * intrf.pixelScale),
                                             Math.floor(height * 0.8)))
        }
    }

    QmlSetupMenuButton {
        id: setupButton
        anchors.right: parent.right
        anchors.rightMargin: toolBar.height * 0.2
        anchors.verticalCenter: parent.verticalCenter
        canvas: toolBar.canvas
        height: toolBar.height * 0.6
        width: height
    }
}
