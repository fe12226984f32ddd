import QtQuick
import wtextfit

// A control's caption fitted to its box (see WTextFit).
Text {
    id: fitted

    // What the owner shows: drawn as fitted, a word too wide for its line
    // elided there and the words after it on the lines that follow. An owner
    // that sets the text itself instead has that drawn, a word too wide
    // ending it.
    property alias caption: fit.caption
    property alias pixels: fit.pixels
    property alias texts: fit.texts
    // Whether its box holds a line at the readable size.
    readonly property alias holdsALine: fit.holdsALine
    // The room its widest word needs at the readable size.
    readonly property alias floorWordWidth: fit.floorWordWidth
    // Narrower, it can show nothing of its text but cut letters.
    readonly property alias floorLeastWidth: fit.floorLeastWidth
    // The room the widest word of what it shows now needs at the readable size.
    readonly property alias floorShownWordWidth: fit.floorShownWordWidth
    // Its fit, which measures single lines for its owner too.
    readonly property alias fit: fit
    // An owner that draws its text otherwise for now lets the fit rest.
    property bool fits: true

    // Its box is given by its owner; a size taken from the text would be
    // fitted to itself.
    width: 0
    height: 0
    font.family: CaptionFont.family
    font.pixelSize: fit.pixelSize
    wrapMode: fit.wrapMode
    maximumLineCount: fit.maximumLineCount
    elide: Text.ElideRight
    text: fit.shownText

    TextFit {
        id: fit
        target: fitted.fits ? fitted : null
    }
}
