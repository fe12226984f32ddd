import QtQuick

// The area the panels are drawn in, between the canvas's rows. Panels'
// controls are made under it. Drops from the project tree become panels,
// controls and panel links; each drop area takes only its own kind. The drop
// areas reach over the rows: a drop on a row lands on the panel beside it,
// as near the drop point as the panel allows, instead of being lost. In edit
// mode a press where no control takes it clears the selection, unless Shift
// is held to add to it.
Item {
    id: controlArea
    objectName: "controlArea"

    width: 360
    height: 560

    // The heights of the rows above and below the area.
    property real rowAbove: 0
    property real rowBelow: 0

    // A drop point of the drop areas, in the area, kept on it.
    function dropX(drop) {
        return Math.round(Math.max(0, Math.min(drop.x, width)))
    }
    function dropY(drop) {
        return Math.round(Math.max(0, Math.min(drop.y - rowAbove, height)))
    }

    Component.onCompleted: intrf.setObject("QmlView", controlArea)

    MouseArea {
        objectName: "emptyArea"
        anchors.fill: parent
        z: -1
        onPressed: (mouse) => {
            if (!intrf.editModeEnable || (mouse.modifiers & Qt.ShiftModifier)) {
                mouse.accepted = false
                return
            }
            controlArea.forceActiveFocus()
            intrf.cancelEdit()
        }
    }

    DropArea {
        objectName: "panelDrop"
        y: -controlArea.rowAbove
        width: controlArea.width
        height: controlArea.rowAbove + controlArea.height + controlArea.rowBelow
        keys: ["application/panel"]
        onDropped: (drop) => {
            intrf.dropPanel(drop.text, drop.getDataAsString("application/panel"))
            drop.accept()
        }
    }

    DropArea {
        objectName: "controlDrop"
        y: -controlArea.rowAbove
        width: controlArea.width
        height: controlArea.rowAbove + controlArea.height + controlArea.rowBelow
        keys: ["application/control"]
        onDropped: (drop) => {
            intrf.dropControl(drop.text, drop.getDataAsString("application/control"),
                              controlArea.dropX(drop), controlArea.dropY(drop))
            drop.accept()
        }
    }

    DropArea {
        objectName: "linkDrop"
        y: -controlArea.rowAbove
        width: controlArea.width
        height: controlArea.rowAbove + controlArea.height + controlArea.rowBelow
        keys: ["application/link"]
        onDropped: (drop) => {
            intrf.dropLink(drop.text, drop.getDataAsString("application/link"),
                           controlArea.dropX(drop), controlArea.dropY(drop))
            drop.accept()
        }
    }
}
