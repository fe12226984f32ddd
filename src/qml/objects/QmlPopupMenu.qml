import QtQuick

// A menu over its parent: it darkens the parent and lists the entries of
// "model" under a title. Choosing an entry closes the menu and posts the
// entry to the application under "command" ("system" for the setup menu,
// "scene" for the collections); a click beside the list or a cancel closes
// it, and so does Escape. While open it is the canvas's modal object. A menu
// made on demand destroys itself once closed.
Item {
    id: menu
    objectName: "popupMenu"

    property var model: []
    property string title: ""
    property string command: ""
    property bool cancel: false
    property bool isOpen: false
    property bool destroyOnClose: false
    property real textPixels: Math.max(1, Math.round(intrf.menuTextSize * intrf.pixelScale))
    // Every entry at one size: smaller, down to half, where the widest entry
    // needs it on a narrow canvas.
    property real widestAtHundred: 0
    readonly property real widestEntry: widestAtHundred * textPixels / 100
    readonly property real entryRoom: Math.max(1, list.width - textPixels * 1.5)
    readonly property int entryPixels: widestEntry > entryRoom
                                       ? Math.max(Math.round(textPixels / 2),
                                                  Math.floor(textPixels * entryRoom / widestEntry))
                                       : textPixels

    function measureEntries() {
        var widest = 0
        for (var i = 0; i < model.length; ++i) {
            entryMetrics.text = model[i]
            widest = Math.max(widest, entryMetrics.advanceWidth)
        }
        widestAtHundred = widest
    }

    onModelChanged: measureEntries()
    Component.onCompleted: measureEntries()

    // Measured once at 100 px; the widths scale with the size.
    TextMetrics {
        id: entryMetrics
        font.family: "Helvetica"
        font.pixelSize: 100
    }

    signal closed()

    anchors.fill: parent
    visible: false
    z: 25

    function open() {
        cancel = false
        isOpen = true
        visible = true
        intrf.setObject("ModalObject", menu)
        forceActiveFocus()
    }

    function close() {
        if (!isOpen)
            return
        isOpen = false
        visible = false
        intrf.setObject("ModalObject", null)
        closed()
        if (destroyOnClose)
            menu.destroy()
    }

    function choose(index) {
        var entry = (index >= 0 && index < model.length) ? model[index] : ""
        close()
        if (entry !== "")
            intrf.postCommand(command, entry)
    }

    onCancelChanged: {
        if (cancel)
            close()
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true
        close()
    }

    Rectangle {
        anchors.fill: parent
        color: intrf.nullRegionColor
    }

    // The wheel stays on the open menu: the canvas scrolled under it would
    // take the menu's title out of sight. The list scrolls itself.
    MouseArea {
        objectName: "outside"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: menu.close()
        onWheel: (wheel) => wheel.accepted = true
    }

    QmlShownPart {
        id: shownPart
        area: menu
        active: menu.visible
    }

    // No taller than the part on show: the entries scroll inside the list
    // where they do not fit.
    Rectangle {
        id: list
        objectName: "menuList"
        x: shownPart.placeX(width)
        y: shownPart.placeY(height)
        width: Math.max(1, menu.width * 0.8)
        height: Math.min(entries.height, shownPart.part.height * 0.75)
        radius: intrf.controlRadius * intrf.pixelScale
        color: intrf.menuColor
        border.color: intrf.borderColor
        border.width: 1
        clip: true

        // Clicks on the list's frame stay on the list.
        MouseArea {
            anchors.fill: parent
        }

        Flickable {
            id: scroller
            objectName: "menuScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: entries.height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: entries
                width: scroller.width

                Text {
                    width: parent.width
                    height: menu.textPixels * 3
                    text: menu.title
                    visible: text !== ""
                    color: intrf.accentColor
                    font.family: "Helvetica"
                    font.bold: true
                    font.pixelSize: menu.textPixels
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Repeater {
                    model: menu.model

                    Rectangle {
                        objectName: "menuEntry" + index
                        width: entries.width
                        height: menu.textPixels * 3
                        color: entryArea.pressed ? intrf.accentColor : "transparent"

                        Rectangle {
                            anchors.top: parent.top
                            width: parent.width
                            height: 1
                            color: intrf.borderColor
                        }

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: menu.textPixels
                            anchors.rightMargin: menu.textPixels / 2
                            text: modelData
                            color: intrf.textColor
                            font.family: "Helvetica"
                            font.pixelSize: menu.entryPixels
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }

                        MouseArea {
                            id: entryArea
                            anchors.fill: parent
                            onClicked: menu.choose(index)
                        }
                    }
                }
            }
        }
    }
}
