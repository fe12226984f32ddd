import QtQuick
import wtextfit

// A control's caption fitted to its box (see WTextFit).
Text {
    id: fitted

    property alias pixels: fit.pixels
    property alias texts: fit.texts
    // Whether its box holds a line at the readable size.
    readonly property alias holdsALine: fit.holdsALine
    // The room its widest word needs at the readable size.
    readonly property alias floorWordWidth: fit.floorWordWidth
    // Narrower, it can show nothing of its text but cut letters.
    readonly property alias floorLeastWidth: fit.floorLeastWidth
    // Its fit, which measures single lines for its owner too.
    readonly property alias fit: fit

    // Its box is given by its owner; a size taken from the text would be
    // fitted to itself.
    width: 0
    height: 0
    font.family: CaptionFont.family
    font.pixelSize: fit.pixelSize
    wrapMode: fit.wrapMode
    maximumLineCount: fit.maximumLineCount
    elide: Text.ElideRight

    TextFit {
        id: fit
        target: fitted
    }
}
