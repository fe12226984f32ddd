import QtQuick
import wtextfit

// A caption's line at the readable size: as high as a text lays it out, in whole units.
FontMetrics {
    readonly property real lineHeight: Math.ceil(height)
    font.family: "Helvetica"
    font.pixelSize: WTextFit.ReadablePixels
}
