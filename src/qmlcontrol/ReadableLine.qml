import QtQuick
import wtextfit

// A line at the readable size: as high as the owner's Text, its target,
// lays it out, measured by the fit.
TextFit {
    // Measured again once the owner gives the target.
    readonly property real lineHeight: target, lineHeightAt(WTextFit.ReadablePixels)
}
