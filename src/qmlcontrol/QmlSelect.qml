import wselectionoverlay

// Selection overlay of a control's widget: the drag area, keys, frame and
// handles are native, as every widget of every control on a panel in edit
// mode has one; see WSelectionOverlay.
WSelectionOverlay {
}
