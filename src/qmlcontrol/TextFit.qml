import QtQuick

// How a control's caption fits its box, the same way in every control: at
// `pixels` while it fits; else shrunk until every line fits the box, but not
// below a readable size; else broken at blanks (inside a word only when the
// word is longer than a line) at the largest size whose lines fit; elided
// only when even that does not fit. The text binds its font size, size mode
// and floor to these and wraps and elides at the right; `texts` lists every
// text it may show in the box (empty: just its own), so that a switch
// between them keeps one size.
Item {
    id: fit

    // The text fitted; without one nothing is measured.
    property Item target: null
    property real pixels: 12
    property var texts: []

    // The smallest size a caption is shrunk to before it is broken into
    // lines, at the canvas's scale.
    readonly property int readablePixels: Math.max(6, Math.round(7 * intrf.pixelScale))
    readonly property int wantedPixels: Math.max(1, Math.round(pixels))
    readonly property int floorPixels: Math.min(wantedPixels, readablePixels)
    // Whether every text fits unbroken at a readable size, and the largest
    // size at which all of them do; kept by the probes below.
    property bool fitsUnbroken: true
    property int unbrokenPixels: wantedPixels
    // Rich text is not fitted by the layout itself: broken, it takes the floor.
    readonly property int pixelSize: fitsUnbroken ? unbrokenPixels
                                                  : (target && target.textFormat === Text.RichText ? floorPixels : wantedPixels)
    readonly property int sizeMode: fitsUnbroken ? Text.FixedSize : Text.Fit

    function refit() {
        var fits = true
        var size = wantedPixels
        for (var i = 0; i < probes.count; ++i) {
            var probe = probes.itemAt(i)
            if (!probe || !target)
                continue
            size = Math.min(size, probe.fontInfo.pixelSize)
            if (probe.contentWidth > target.width + 0.5 || probe.contentHeight > target.height + 0.5)
                fits = false
        }
        unbrokenPixels = Math.max(floorPixels, size)
        fitsUnbroken = fits
    }

    visible: false
    width: 0
    height: 0

    // Each text laid out unbroken at the largest size, down to the floor,
    // at which it fits the box.
    Repeater {
        id: probes
        model: !fit.target ? [] : (fit.texts.length > 0 ? fit.texts : [fit.target.text])
        delegate: Text {
            required property string modelData
            width: fit.target.width
            height: fit.target.height
            text: modelData
            // The faces a label wraps its text in, in a form the layout fits.
            textFormat: fit.target.textFormat === Text.RichText ? Text.StyledText : fit.target.textFormat
            color: fit.target.color
            font.family: fit.target.font.family
            font.bold: fit.target.font.bold
            font.italic: fit.target.font.italic
            font.pixelSize: fit.wantedPixels
            fontSizeMode: Text.Fit
            minimumPixelSize: fit.floorPixels
            wrapMode: Text.NoWrap
            onFontInfoChanged: fit.refit()
            onContentWidthChanged: fit.refit()
            onContentHeightChanged: fit.refit()
        }
        onItemAdded: fit.refit()
        onItemRemoved: fit.refit()
    }
}
