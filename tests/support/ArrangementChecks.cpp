/*
 * Compares how a set of rectangles stand relative to one another before and after a step, and
 * records the message box texts a step shows. sidesClear turns a list of n rectangles into n·n
 * flag sets, one for each ordered pair. lostSide runs it on both lists and reports the first pair
 * that lost a side. boundsOf supplies those lists from controls. toldDuring installs a recording
 * responder, runs the step, then resets the responder.
 */
#include "support/ArrangementChecks.h"

#include "dialogs/DMessageBox.h"
#include "model/CControl.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"

namespace ArrangementChecks {

QList<Qt::Edges> sidesClear(const QList<QRectF> &rects)
{
    // Rectangles within 0.01 of touching still count as clear. For example, a.right() 10.005
    // against b.left() 10 passes, since 10.005 <= 10.01.
    constexpr double slack = 0.01;
    QList<Qt::Edges> sides;
    for (const QRectF &a : rects) {
        for (const QRectF &b : rects) {
            Qt::Edges clear;
            if (a.right() <= b.left() + slack)
                clear |= Qt::LeftEdge;
            if (a.left() >= b.right() - slack)
                clear |= Qt::RightEdge;
            if (a.bottom() <= b.top() + slack)
                clear |= Qt::TopEdge;
            if (a.top() >= b.bottom() - slack)
                clear |= Qt::BottomEdge;
            // Every ordered pair is appended, including each rectangle with itself, so pair (i, j)
            // sits at index i·n + j.
            sides << clear;
        }
    }
    return sides;
}

QString lostSide(const QList<QRectF> &before, const QList<QRectF> &after)
{
    const QList<Qt::Edges> clearBefore = sidesClear(before);
    const QList<Qt::Edges> clearAfter = sidesClear(after);
    // i / count and i % count recover the pair from the flat index; with count 3, i = 5 names
    // after[1] against after[2]. after must be at least as long as before, and an empty before
    // skips the loop, so there is no division by zero.
    const int count = int(before.size());
    for (int i = 0; i < clearBefore.size(); ++i) {
        // Only sides clear before are checked; sides gained afterwards are ignored.
        if ((clearAfter.at(i) & clearBefore.at(i)) != clearBefore.at(i))
            return TestSupport::rectText(after.at(i / count)) + QStringLiteral(" against ")
                   + TestSupport::rectText(after.at(i % count));
    }
    return QString();
}

QList<QRectF> boundsOf(const QList<QPointer<CControl>> &controls)
{
    QList<QRectF> rects;
    for (const CControl *pControl : controls)
        rects << (pControl ? pControl->bounds() : QRectF());
    return rects;
}

QStringList toldDuring(const std::function<void()> &step, int answer)
{
    QStringList told;
    // The first string is ignored; each box text is recorded and answered with answer.
    TextAnswer::answerBoxes([&told, answer](const QString &, const QString &text) {
        told << text;
        return answer;
    });
    step();
    DMessageBox::setBoxResponder({});
    return told;
}

} // namespace ArrangementChecks
