import QtQuick
import QtQuick.Controls
import wactivecombo
import wtextfit

// A strip naming the rooms combined with the bound room.
Rectangle {
    id: roomCombo

    property real textScale: 1.0
    property color textColor: intrf.textColor
    property color borderColor: intrf.borderColor
    property real borderWidth: 1
    property bool enableEdit: false
    property bool selEnable: true
    property bool autoSize: true
    // A share of the strip's height, but never below the readable size: a
    // smaller canvas makes the strip lower with the rest of the panel.
    property real textSize: Math.max(WTextFit.ReadablePixels, 0.4 * roomList.height)
    // What the names are drawn at: their share, fitted to a line of the strip
    // as every control's caption is, not below the readable size.
    readonly property int namePixels: nameFit.measure.largestForLines(1, roomList.height, Math.round(textSize))
    // A strip too low for a line at the readable size shows no text rather
    // than letters cut at its edge.
    readonly property bool holdsALine: height >= nameFit.readableLineHeight
    // Without a border and, offline, without names the strip would be
    // invisible yet take presses: in edit mode it shows where it lies. The
    // stored border width stays as it is.
    readonly property bool placeholder: intrf.editModeEnable

    x: 0
    y: 0
    z: 1
    width: 75
    height: 20
    radius: 3
    visible: false
    color: "transparent"
    border.width: borderWidth < 1 && placeholder ? 1 : borderWidth
    border.color: borderColor
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: wwidget.sideMargins
    anchors.rightMargin: wwidget.sideMargins

    onHeightChanged: {
        scrollView.ScrollBar.horizontal.policy = ScrollBar.AlwaysOn
        textSize = Math.max(WTextFit.ReadablePixels, Math.min(0.8 * roomList.height, 0.4 * scrollView.height))
        scrollView.ScrollBar.horizontal.policy = ScrollBar.AsNeeded
    }

    // Lines measured as the names are drawn.
    TextFit {
        id: nameFit
        target: placeholderText
    }

    ScrollView {
        id: scrollView

        anchors.fill: parent
        // The margin above gives way to a readable line in a low strip.
        anchors.topMargin: Math.max(0, Math.min(5, roomCombo.height - nameFit.readableLineHeight))
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        // With no names it draws nothing and takes no press from what lies below.
        visible: wwidget.count > 0 && roomCombo.holdsALine
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOn

        ListView {
            id: roomList

            orientation: ListView.Horizontal
            model: wwidget.roomNames
            delegate: Text {
                required property int index
                required property string modelData

                height: roomList.height
                color: roomCombo.textColor
                font.family: CaptionFont.family
                font.pixelSize: roomCombo.namePixels
                text: (index === 0 ? qsTr("Combined w/ ") : "") + modelData
                      + (index < wwidget.count - 1 ? wwidget.separator : "")
            }
        }
    }

    Text {
        id: placeholderText
        objectName: "placeholder"
        anchors.fill: scrollView
        visible: roomCombo.placeholder && wwidget.count === 0 && roomCombo.holdsALine
        verticalAlignment: Text.AlignVCenter
        color: roomCombo.textColor
        opacity: 0.5
        font.family: CaptionFont.family
        font.pixelSize: roomCombo.namePixels
        text: qsTr("Combined w/ ")
    }

    WActiveCombo {
        id: wwidget
        objectName: "widget"
    }
}
