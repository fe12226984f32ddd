import QtQuick
import QtQuick.Controls
import wlabel
import wslider
import wtextfit

// Text on a panel. Its size follows the item's height and the text scale.
Label {
    id: label

    property real textScale: 1.0
    // A fader's caption lies on the fader's frame, not on the canvas.
    property color textColor: sliderLabel ? intrf.fieldTextColor : intrf.textColor
    property bool enableEdit: false
    property bool selEnable: true
    property bool autoSize: false
    // A self-sizing label follows its scale too: a scale chosen on the page
    // shows as it will once the project is opened again. A fader's caption
    // keeps at least the canvas's standard text size, as far as its row holds
    // it, when the fader is made shorter. A binding, so that the size does not
    // hang on the order its inputs were set in and a new text costs nothing.
    // A caption row too low for a readable line leaves the caption out.
    property real textSize: sliderLabel ? Math.max(WTextFit.ReadablePixels, height * 0.5 * textScale,
                                                   Math.min(height * 0.7, intrf.textSize))
                                        : height * 0.5 * textScale
    property bool sliderLabel: false
    // What the user typed, as the widget gives it: drawn by the label, or
    // by the fitted Text of a fader's plain caption, never laid out by both.
    property string caption: ""

    x: 0
    y: 0
    z: 0
    width: 75
    height: 20
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignLeft
    // Drawn at textSize while it fits the label's box, fitted to it as
    // every control's caption is when it does not; a fader's at the size its
    // caption is drawn at.
    font.pixelSize: drawsFitted ? fitted.font.pixelSize : fit.pixelSize
    wrapMode: fit.wrapMode
    maximumLineCount: fit.maximumLineCount
    // Not while it only holds the fader's caption: a Text laid out elided
    // keeps its elided state when it turns rich. Known from the fader before
    // the text comes, so that the caption is not laid out again when the
    // fader's layout takes it over.
    elide: drawsFitted || sliderLabel ? Text.ElideNone : Text.ElideRight
    // Rich text is not elided: at the floor, a word wider than the label and
    // lines below its bottom are cut at its edges rather than drawn over what
    // lies beside it. The Text shifts every line by what overhangs on the
    // aligned side; the paddings take the shift back, so that the first lines
    // and the short ones keep their places and letters. Lines below the
    // bottom are left out whole: those that fit are moved down by the room
    // they leave, so that the next starts below the label's bottom.
    clip: !drawsFitted && fit.overflows
    // A fader's caption is laid out with its value by the fader's layout,
    // given by the fader: its margin, and whether it gives way to the value.
    property FaderLayout layout: null
    readonly property real sideMargin: layout !== null ? layout.captionMargin : 0
    // Not while the fitted Text draws the caption with the margins.
    leftPadding: drawsFitted ? 0 : sideMargin + fit.overhangWidth * (horizontalAlignment === Text.AlignHCenter ? 0.5
                                                                     : horizontalAlignment === Text.AlignRight ? 1 : 0)
    rightPadding: drawsFitted ? 0 : 2 * sideMargin - leftPadding
    topPadding: fit.overhangHeight * (verticalAlignment === Text.AlignVCenter ? 0.5
                                      : verticalAlignment === Text.AlignBottom ? 1 : 0)
                + (fit.overhangHeight > 0 ? Math.max(0, height - fit.wholeLinesHeight) : 0)
    bottomPadding: -topPadding
    font.family: CaptionFont.family
    // A fader's plain caption is drawn by a fitted Text of its own, which
    // elides a word too wide for its line there and gives the words after it
    // the lines below. The label then holds no text and its own fit rests.
    readonly property bool drawsFitted: layout !== null && textFormat !== Text.RichText
    text: drawsFitted ? "" : caption
    color: textColor
    // The fit of what is drawn.
    readonly property TextFit shownFit: drawsFitted ? fitted.fit : fit
    // Its width tells apart, so that a new width does not ask the fit before the
    // new height has come too (a fit is made once, for the frame).
    readonly property bool wideEnough: (drawsFitted ? fitted.width - 2 * sideMargin : width - leftPadding - rightPadding)
                                       >= shownFit.floorLeastWidth
    opacity: wideEnough && !(layout !== null && layout.captionGivesWay) && shownFit.holdsALine ? 1 : 0
    rotation: 0
    visible: false

    // A hidden label is fitted when it is shown, before the frame that
    // draws it: the captions of a panel being opened are not fitted at every
    // step of their making, nor at all where the fader's layout draws them.
    TextFit {
        id: fit
        target: label.drawsFitted || !label.visible ? null : label
        pixels: label.textSize
    }

    FittedText {
        id: fitted
        // The room the fader's layout gives it in its row.
        x: label.layout !== null ? label.layout.captionRoom.x : 0
        y: label.layout !== null ? label.layout.captionRoom.y : 0
        width: label.layout !== null ? label.layout.captionRoom.width : 0
        height: label.layout !== null ? label.layout.captionRoom.height : 0
        visible: label.drawsFitted
        fits: label.drawsFitted && label.visible
        caption: label.drawsFitted ? label.caption : ""
        pixels: label.textSize
        textFormat: Text.PlainText
        leftPadding: label.sideMargin
        rightPadding: label.sideMargin
        horizontalAlignment: label.horizontalAlignment
        verticalAlignment: label.verticalAlignment
        color: label.textColor
    }

    WLabel {
        objectName: "widget"
    }
}
