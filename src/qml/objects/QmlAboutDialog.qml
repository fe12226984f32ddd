import QtQuick

// The About box over the canvas, run by the message-box controller: the
// product logo, the title and the version text. A click anywhere, the Back
// key, Escape or a cancel ends it through the engine's quit; a button shows
// only when one is named.
Item {
    id: dialog
    objectName: "aboutDialog"

    property string title: ""
    property string text: ""
    property string button: ""
    property bool cancel: false
    property real textPixels: Math.max(1, Math.round(intrf.menuTextSize * intrf.pixelScale))

    anchors.fill: parent
    visible: false
    z: 100
    focus: true

    onCancelChanged: {
        if (cancel)
            Qt.quit()
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Back) {
            event.accepted = true
            Qt.quit()
        }
    }
    Keys.onEscapePressed: (event) => {
        event.accepted = true
        Qt.quit()
    }

    Rectangle {
        anchors.fill: parent
        color: intrf.nullRegionColor
    }

    MouseArea {
        objectName: "closeArea"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: Qt.quit()
    }

    QmlShownPart {
        id: shownPart
        area: dialog
        active: dialog.visible
    }

    Rectangle {
        id: aboutFrame
        objectName: "aboutBox"
        x: shownPart.placeX(width)
        y: shownPart.placeY(height)
        width: Math.max(1, Math.min(dialog.width * 0.8, dialog.textPixels * 24))
        height: Math.max(1, Math.min(column.height + 2 * dialog.textPixels,
                                     shownPart.part.height - 2 * dialog.textPixels))
        radius: intrf.controlRadius * intrf.pixelScale
        color: intrf.menuColor
        border.color: intrf.borderColor
        border.width: 1

        // Taller than the part on show, the content scrolls inside the box.
        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.topMargin: dialog.textPixels
            anchors.bottomMargin: dialog.textPixels
            contentWidth: width
            contentHeight: column.height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            // A click on the box still ends it where a drag scrolls it.
            MouseArea {
                width: scroller.width
                height: Math.max(scroller.height, column.height)
                onClicked: Qt.quit()
            }

            Column {
                id: column
                x: dialog.textPixels
                width: Math.max(1, aboutFrame.width - 2 * dialog.textPixels)
                spacing: dialog.textPixels

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: intrf.vmrLogo
                    height: dialog.textPixels * 3
                    width: height * 2
                    fillMode: Image.PreserveAspectFit
                }

                Text {
                    width: parent.width
                    text: dialog.title
                    color: intrf.textColor
                    font.family: "Helvetica"
                    font.bold: true
                    font.pixelSize: dialog.textPixels
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }

                Text {
                    width: parent.width
                    text: dialog.text
                    color: intrf.textColor
                    font.family: "Helvetica"
                    font.pixelSize: dialog.textPixels
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }

                QmlBoxButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: dialog.button !== ""
                    text: dialog.button
                    textPixels: dialog.textPixels
                    onClicked: Qt.quit()
                }
            }
        }
    }
}
