import QtQuick
import wtextfit

// A caption's line at the readable size: as high as a Text lays it out in the
// captions' family, measured by the fit.
TextFit {
    readonly property real lineHeight: lineHeightAt(CaptionFont.font, WTextFit.ReadablePixels)
}
