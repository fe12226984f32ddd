import QtQuick

// A control's caption fitted to its box (see TextFit).
Text {
    id: fitted

    property alias pixels: fit.pixels
    property alias texts: fit.texts

    font.family: "Helvetica"
    font.pixelSize: fit.pixelSize
    fontSizeMode: fit.sizeMode
    minimumPixelSize: fit.floorPixels
    wrapMode: Text.Wrap
    elide: Text.ElideRight

    TextFit {
        id: fit
        target: fitted
    }
}
