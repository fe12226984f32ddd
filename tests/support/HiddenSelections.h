#pragma once

#include <QList>
#include <QPointer>

class CControl;
class QQuickItem;

// Hides the selection frames and handles of the given controls while it
// lives, so that a window grab reads only what the controls draw; shows
// again the ones it hid.
class HiddenSelections
{
public:
    explicit HiddenSelections(const QList<const CControl *> &controls);
    ~HiddenSelections();

    HiddenSelections(const HiddenSelections &) = delete;
    HiddenSelections &operator=(const HiddenSelections &) = delete;

private:
    QList<QPointer<QQuickItem>> m_hidden;
};
