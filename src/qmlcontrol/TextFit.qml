import QtQuick
import wtextfit

// How a control's caption fits its box, the same way in every control (see
// WTextFit): measured by font metrics, not by copies of the text. The Text
// given as target binds its pixel size, wrap mode and line count to it and
// elides at the right; `texts` lists every text it may show in the box
// (empty: just its own), so that a switch between them keeps one size.
WTextFit {
}
