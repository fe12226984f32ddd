import QtQuick
import wdroplist

// The text of the chosen entry with a down arrow. A click opens the list of
// entries over the whole canvas; the native side fills it and takes the choice.
Item {
    id: dropList

    property int currentIndex: -1
    property string currentText: ""
    // Of the height alone: what it draws follows its size whatever came before.
    property real textSize: 0.5625 * height
    property bool selEnable: true
    property bool hasBorder: false
    property alias horizontalAlignment: caption.horizontalAlignment

    x: 0
    y: 0
    z: 0
    width: 160
    height: 40
    visible: false

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: intrf.borderWidth
        border.color: dropList.hasBorder ? intrf.linkInActive : "transparent"
        radius: 0.125 * dropList.height
        enabled: !intrf.editModeEnable
    }

    FittedText {
        id: caption
        anchors.fill: parent
        anchors.leftMargin: 0.25 * dropList.height
        anchors.rightMargin: arrow.width + 0.3 * dropList.height
        caption: dropList.currentText
        color: intrf.accentColor
        pixels: dropList.textSize
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
    }

    Image {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 0.25 * dropList.height
        anchors.verticalCenter: parent.verticalCenter
        height: 0.375 * dropList.height
        width: 1.7 * height
        source: intrf.downArrow
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        objectName: "opener"
        anchors.fill: parent
        onClicked: {
            var component = Qt.createComponent("qrc:/qml/objects/QmlPopupList.qml")
            if (component.status === Component.Ready)
                widget.popupList(component.createObject(dropList.parent))
        }
    }

    WDropList {
        id: widget
        objectName: "widget"
    }
}
