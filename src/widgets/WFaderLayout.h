#pragma once

#include "widgets/WTextFit.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>

// How a fader's caption and value share its frame, worked out once for both:
// the fader owns it and gives it to its caption and value text (siblings on
// the canvas), which bind to it. The value is drawn in its own row while a
// readable line of it fits there, else in the caption's room where one fits
// there, the caption giving way; stacked above the value's row, as upright,
// the caption's row adds to it; beside it, as turned, the value first takes
// the end of the caption's row, the caption keeping its middle, and only
// then the caption's whole room. Neither text comes nearer the frame's sides
// than the caption's margin. The value's text is measured by the fit of the
// Text that draws it; the fader tells whether it is turned, the value text
// hands its text and fit over.
// It follows the places and sizes of the three items, the orientation and
// the value's text and fit, works the results out once per change and tells
// of a result only when it changed: every text bound to it lays out again at
// each notice.
class WFaderLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QQuickItem *value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QQuickItem *frame READ frame WRITE setFrame NOTIFY frameChanged)
    // The value lies beside the caption's row, as turned, not below it as upright.
    Q_PROPERTY(bool turned READ turned WRITE setTurned NOTIFY turnedChanged)
    // What the value shows, and the fit of the Text that draws it, which measures it.
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY valueTextChanged)
    Q_PROPERTY(WTextFit *valueFit READ valueFit WRITE setValueFit NOTIFY valueFitChanged)
    Q_PROPERTY(qreal captionMargin READ captionMargin CONSTANT)
    // The caption's row on the canvas: as wide as the frame, about the
    // caption's middle, so that a caption set in the middle of a turned
    // fader is not held to a share of its length.
    Q_PROPERTY(QRectF captionRow READ captionRow NOTIFY captionRowChanged)
    // The end of the caption's row the value takes beside the caption.
    Q_PROPERTY(QRectF rowEnd READ rowEnd NOTIFY rowEndChanged)
    // Whose room the value is drawn in.
    Q_PROPERTY(Where valueWhere READ valueWhere NOTIFY valueWhereChanged)
    // Where the value is drawn, in the value's own units, its margins taken off.
    Q_PROPERTY(QRectF valueRoom READ valueRoom NOTIFY valueRoomChanged)
    // The caption is left out while the value takes its room.
    Q_PROPERTY(bool captionGivesWay READ captionGivesWay NOTIFY captionGivesWayChanged)
    // Where the caption is drawn, in the caption's own units, its side margins within it.
    Q_PROPERTY(QRectF captionRoom READ captionRoom NOTIFY captionRoomChanged)

public:
    // Its own row, the end of the caption's row, the caption's whole room.
    enum Where { Own, RowEnd, Caption };
    Q_ENUM(Where)

    explicit WFaderLayout(QObject *pParent = nullptr);
    ~WFaderLayout() override;

    QQuickItem *caption() const { return m_pCaption; }
    void setCaption(QQuickItem *pCaption);
    QQuickItem *value() const { return m_pValue; }
    void setValue(QQuickItem *pValue);
    QQuickItem *frame() const { return m_pFrame; }
    void setFrame(QQuickItem *pFrame);
    bool turned() const { return m_bTurned; }
    void setTurned(bool turned);
    QString valueText() const { return m_valueText; }
    void setValueText(const QString &text);
    WTextFit *valueFit() const { return m_pValueFit; }
    void setValueFit(WTextFit *pFit);
    // How far a text keeps off the frame's sides, by the rule of every
    // caption in a border: counted from the frame's outer side, its thin
    // border within the margin.
    qreal captionMargin() const;

    QRectF captionRow() const { return m_captionRow; }
    QRectF rowEnd() const { return m_rowEnd; }
    Where valueWhere() const { return m_eValueWhere; }
    QRectF valueRoom() const { return m_valueRoom; }
    bool captionGivesWay() const { return m_eValueWhere == Caption; }
    QRectF captionRoom() const { return m_captionRoom; }

    // A box of the canvas, as far as it keeps the margin off the frame's sides.
    QRectF insideFrame(const QRectF &box) const;

signals:
    void captionChanged();
    void valueChanged();
    void frameChanged();
    void turnedChanged();
    void valueTextChanged();
    void valueFitChanged();
    void captionRowChanged();
    void rowEndChanged();
    void valueWhereChanged();
    void captionGivesWayChanged();
    void valueRoomChanged();
    void captionRoomChanged();

private slots:
    void onInputChanged();

private:
    // Puts the item in place of the input's, follows its place and size instead of the one
    // before's, and works the results out anew.
    void take(QPointer<QQuickItem> &pInput, QQuickItem *pNew);
    // Whether a line of the value's text fits the room whole, as its fit measures it.
    bool holdsValue(const QRectF &room) const;
    // Works the results out anew and tells of those that changed.
    void update();

    QPointer<QQuickItem> m_pCaption;
    QPointer<QQuickItem> m_pValue;
    QPointer<QQuickItem> m_pFrame;
    bool m_bTurned = false;
    QString m_valueText;
    QPointer<WTextFit> m_pValueFit;

    QRectF m_captionRow;
    QRectF m_rowEnd;
    Where m_eValueWhere = Own;
    QRectF m_valueRoom;
    QRectF m_captionRoom;
};
