#pragma once

#include <QPointF>

// The snapping grid of the canvas tools and drops: 5 units at view scale 1.
// Every gesture and drop places its point through place(), so that what the
// pointer holds lands on the grid the same way whichever tool moved it.
class VGrid
{
public:
    static constexpr float BaseSize = 5.0f;

    // What the pointer holds at the point given to place().
    // A point of a control: where its body was pressed, an edge by its
    // handle, a vertex of its outline.
    static constexpr int HeldPoint = 0;
    // The top-left corner of a control dropped at the pointer.
    static constexpr int DropCorner = 1;

    VGrid();
    // The grid at a view scale: BaseSize × scale.
    explicit VGrid(float scale);
    virtual ~VGrid();

    float size() const { return m_size; }

    // Where a point the pointer placed lands. A held point goes to the grid
    // line nearest it: it ends under the pointer, half a step aside at most,
    // whichever way it went. A dropped corner goes to the line at or before
    // it (towards zero), so that the pointer lands on the new control, and
    // then to the whole unit its page shows and the file keeps, as the step
    // is seldom whole. A grid without a positive size leaves the point off
    // the grid (a corner still at whole units); a coordinate that is not
    // finite becomes 0, so that it cannot spread into the geometry.
    QPointF place(const QPointF &point, int held = HeldPoint) const;
    // The step an arrow key moves by: the grid size, or 1 without the grid;
    // (0, 0) for any key other than the four arrows.
    QPointF nudgeVector(int key, bool useGrid) const;

private:
    double onGrid(double value, int held) const;

    float m_size;
};
