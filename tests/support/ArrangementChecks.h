#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class CControl;

// What a step that moves many controls at once (a canvas change) must keep of
// their arrangement, and what it tells the user.
namespace ArrangementChecks {

// For each ordered pair of rectangles, the sides of the second on which the
// first stands clear of it.
QList<Qt::Edges> sidesClear(const QList<QRectF> &rects);
// The first pair of rectangles that stood clear of each other on a side in
// before and no longer does in after, as "rect against rect"; empty when
// every pair still does. Controls piled onto each other or onto an edge lose
// the side they stood clear on.
QString lostSide(const QList<QRectF> &before, const QList<QRectF> &after);
// Each control's bounds; an empty rectangle for one gone.
QList<QRectF> boundsOf(const QList<QPointer<CControl>> &controls);
// The texts of the message boxes the step shows, each answered with answer.
QStringList toldDuring(const std::function<void()> &step, int answer = 0);

} // namespace ArrangementChecks
