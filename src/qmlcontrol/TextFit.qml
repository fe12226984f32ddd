import QtQuick

// How a control's caption fits its box, the same way in every control: at
// `pixels` while it fits; else shrunk until every line fits the box, but not
// below a readable size; else broken at blanks at the largest size, down to
// that floor, whose lines fit; inside a word only when a word is wider than
// the box at the floor; elided only when even that does not fit. The text
// binds its font size, size mode, floor and wrap mode to these and elides at
// the right; `texts` lists every text it may show in the box (empty: just
// its own), so that a switch between them keeps one size.
Item {
    id: fit

    // The text fitted; without one nothing is measured.
    property Item target: null
    property real pixels: 12
    property var texts: []

    // The smallest size a caption is shrunk to before it is broken into
    // lines, in the canvas's own units as the controls' boxes are.
    readonly property int readablePixels: 7
    readonly property int wantedPixels: Math.max(1, Math.round(pixels))
    readonly property int floorPixels: Math.min(wantedPixels, readablePixels)
    readonly property var fittedTexts: !target ? [] : (texts.length > 0 ? texts : [target.text])
    // Kept by the probes below: whether every text fits unbroken at a
    // readable size, and the largest size at which all of them do; and,
    // when they do not, whether every word fits a line at the floor.
    property bool fitsUnbroken: true
    property int unbrokenPixels: wantedPixels
    property bool wordsFit: true
    // Rich text is not fitted by the layout itself: broken, it takes the floor.
    readonly property int pixelSize: fitsUnbroken ? unbrokenPixels
                                                  : (wordsFit && !(target && target.textFormat === Text.RichText)
                                                     ? wantedPixels : floorPixels)
    readonly property int sizeMode: !fitsUnbroken && wordsFit ? Text.Fit : Text.FixedSize
    readonly property int wrapMode: fitsUnbroken || wordsFit ? Text.WordWrap : Text.Wrap

    function refit() {
        var fits = true
        var size = wantedPixels
        for (var i = 0; i < probes.count; ++i) {
            var probe = probes.itemAt(i)
            if (!probe)
                continue
            size = Math.min(size, probe.fontInfo.pixelSize)
            if (probe.contentWidth > probe.width + 0.5 || probe.contentHeight > probe.height + 0.5)
                fits = false
        }
        var words = true
        for (var j = 0; j < wordProbes.count; ++j) {
            var wordProbe = wordProbes.itemAt(j)
            if (wordProbe && wordProbe.contentWidth > wordProbe.width + 0.5)
                words = false
        }
        unbrokenPixels = Math.max(floorPixels, size)
        fitsUnbroken = fits
        wordsFit = words
    }

    onFloorPixelsChanged: refit()
    onWantedPixelsChanged: refit()

    visible: false
    width: 0
    height: 0

    component Probe: Text {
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
        // The box may change without the fitted size or the content width
        // changing: each tells, once laid out anew.
        onWidthChanged: fit.refit()
        onHeightChanged: fit.refit()
        onFontInfoChanged: fit.refit()
        onContentWidthChanged: fit.refit()
        onContentHeightChanged: fit.refit()
    }

    // Each text laid out unbroken at the largest size, down to the floor,
    // at which it fits the box.
    Repeater {
        id: probes
        model: fit.fittedTexts
        delegate: Probe {
            wrapMode: Text.NoWrap
        }
        onItemAdded: fit.refit()
        onItemRemoved: fit.refit()
    }

    // Only for texts that do not fit unbroken: each broken at blanks.
    Repeater {
        id: wordProbes
        model: fit.fitsUnbroken ? [] : fit.fittedTexts
        delegate: Probe {
            wrapMode: Text.WordWrap
        }
        onItemAdded: fit.refit()
        onItemRemoved: fit.refit()
    }
}
