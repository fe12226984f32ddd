#pragma once

#include "model/CAttributes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cmath>

class CComposite;
class DPropDialog;
class HNode;
class MModel;
class QQuickItem;
class QStandardItem;
class QTreeView;
class QWidget;
class TTransform;
class WWidget;
class XmlWriter;

// 0 normal, 1 selected.
using ControlMode = quint32;

// An element of the panel document: a control placed on a panel, or (through
// CComposite) a panel, a scene or the document root. It ties the widgets that
// draw it to the hardware node it operates, its binding attributes and the
// value transform it shares with the controls bound to the same value.
class CControl : public QObject
{
    Q_OBJECT

public:
    static constexpr ControlMode ModeNormal = 0;
    static constexpr ControlMode ModeSelected = 1;
    static constexpr int DefaultMinimumSize = 15;
    // A moved control must still touch the canvas less this margin at its
    // left and top, so that the mouse can always reach it.
    static constexpr double CanvasReach = 15.0;
    // Largest coordinate or size, in pixels, a control may have: no editor
    // writes more, and beyond it no edge or handle could be reached.
    static constexpr double MaxGeometry = 100000.0;
    // A finite place or size within MaxGeometry.
    static bool isUsableGeometry(double value) { return std::isfinite(value) && std::fabs(value) <= MaxGeometry; }

    // The rectangle a moved control must touch on a canvas of that size.
    static QRectF reachRect(const QSizeF &canvas);
    // The box grown to take in the extent's top and bottom, its sides kept:
    // how a control spanning the panel counts in an arrangement.
    static QRectF widenedDown(const QRectF &box, const QRectF &extent);

    CControl();
    ~CControl() override;

    // ---- operations a composite forwards to its children
    virtual void initialize();
    virtual void clearWidgets();
    virtual bool writeXml(XmlWriter *pWriter);
    virtual bool requestState();
    virtual QRectF bounds() const;
    virtual void setVisible(bool visible);
    virtual void setScale(float factor, float size, bool flag);
    virtual void moveBy(const QPointF &offset);
    virtual bool centerHorizontally(const QString &type, float canvasWidth);
    virtual void linkTransform(int phase);
    virtual WWidget *widgetById(quint32 id) const;
    virtual WWidget *findWidget(const QString &type) const;
    virtual CControl *findByName(const QString &name);
    virtual CControl *findById(qint32 id);
    virtual bool contains(const CControl *pElement) const;
    virtual void addChild(CControl *pElement);
    virtual void removeChild(CControl *pElement, bool destroy);
    virtual void clear();
    virtual bool isNameUnique(const QString &name, const CControl *pExcept) const;
    virtual CControl *currentChildIn(const QString &collection) const;
    virtual bool selectChild(const QString &collection, const QString &name);
    virtual bool findByPath(QString &path);
    virtual int boundCount() const;
    virtual CControl *createControlForNode(HNode *pHardwareRoot, HNode *pNode, const QString &name,
                                           const QPointF &position);
    virtual CControl *addFromXml(HNode *pHardwareRoot, const QByteArray &xml);
    virtual CControl *createFromGraphics(const QString &name, const QPointF &position);
    virtual CControl *createPanelLink(CControl *pTarget, const QPointF &position);
    virtual void buildTree(QStandardItem *pItem, QTreeView *pView);
    virtual QString title() const;
    virtual void setMode(ControlMode mode);
    virtual bool collectSelected(CComposite *pTarget);
    virtual DPropDialog *createPropertiesDialog(QWidget *pParent);
    virtual void replaceLinkPrefix(const QString &oldPrefix, const QString &newPrefix);
    virtual void setParentItem(QQuickItem *pItem);
    virtual void setSelected(bool selected);
    virtual void reloadImages();
    virtual void markProcessorInUse();
    virtual QString path(const CControl *pTarget) const;
    virtual void dump() const;
    virtual void setNode(HNode *pNode);
    virtual void setContextObject(MModel *pModel);
    // Binds the element, its widgets and its transform to the node a design
    // import made in place of the one it was bound to.
    void rebindNode(HNode *pNode);

    // ---- fields
    HNode *node() const;
    CComposite *parentComposite() const;
    void setParentComposite(CComposite *pParent);
    MModel *model() const { return m_pModel; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    const QString &kind() const { return m_kind; }
    qint32 id() const { return m_id; }
    void setId(qint32 id) { m_id = id; }
    CControl *dropSite() const { return m_pDropSite; }
    void setDropSite(CControl *pDropSite) { m_pDropSite = pDropSite; }
    CAttributes &attributes() { return m_attributes; }
    const CAttributes &attributes() const { return m_attributes; }
    TTransform *transform() const;
    // Entries of widgets whose QML item is gone read as null.
    const QList<QPointer<WWidget>> &widgets() const { return m_widgets; }
    ControlMode mode() const { return m_mode; }
    bool isPollActive() const { return m_bPollActive; }
    void setPollActive(bool active) { m_bPollActive = active; }
    int minWidth() const { return m_minWidth; }
    int minHeight() const { return m_minHeight; }
    // The kind's least size; a canvas change may leave a control smaller.
    QSize minimumSize() const { return QSize(m_minWidth, m_minHeight); }
    // While set, saveLayout stores nothing (a widget reading its own geometry).
    bool isLayoutLocked() const { return m_bLayoutLocked; }
    void setLayoutLocked(bool locked) { m_bLayoutLocked = locked; }
    // Set by a fader turned to 90 degrees.
    bool isHorizontal() const { return m_bHorizontal; }
    void setHorizontal(bool horizontal) { m_bHorizontal = horizontal; }
    // Whether this control currently counts in its transform's use count.
    bool holdsTransformUse() const { return m_bHoldsTransformUse; }

    // ---- element operations
    // The document root, a collection or a panel: an element that holds
    // others rather than drawing anything itself.
    bool isContainer() const;
    CControl *root();
    QString nodeName() const;
    void setKind(const QString &kind);
    bool setAttribute(const QString &element, const QString &name, const QString &value);
    void updateFractionDigits();
    bool createPrototype(const QString &type, const QString &elementName, const QString &elementText);
    void finishWidget(const QString &type);
    void discardPrototype();
    void attachTransform();
    void detachTransform();
    void addTransformUse();
    void bindWidgets();
    void growMinimumSize(int width, int height);
    // The control takes the rectangle, made no smaller than least.
    void fitToRect(QRectF &rect, const QSizeF &least);
    // The same, no smaller than the kind's least size or than the control
    // is now, whichever is smaller: a control the canvas fit made smaller
    // does not jump to its kind's size when it is resized.
    void fitToRect(QRectF &rect);
    // The least size of a resize that starts at that size.
    QSizeF leastSizeFrom(const QSizeF &start) const;
    void setWidgetsGeometry(const QRectF &rect);
    void resizeWidgets(const QPointF &point, int index, int state);
    void moveWidgetsBy(const QPointF &offset);
    void attachModel(MModel *pModel);
    void storeSelectedAttributes();
    bool hasSelectedWidget() const;
    void enableDrop(bool enable);
    void saveLayout();
    void loadLayout(QRectF &rect) const;
    // Widgets keep their places as floats: a place or an offset within this
    // of the one wanted already stands there.
    static constexpr double PlaceTolerance = 0.01;

    // The rules that decide where a control may lie on the canvas.
    enum class CanvasRule {
        // The whole control on the canvas: a group is moved the least and,
        // when larger than the canvas, scaled down as one arrangement. What
        // the editor itself places: a drop, a paste, a turn, a canvas change.
        WholeControl,
        // Only a corner kept in reach of the mouse: a control that still
        // touches the reach rectangle keeps its place and size, one wholly
        // out of it comes back at the nearest edge, its size kept. What the
        // user sets: a typed place or size, an alignment.
        CornerInReach,
        // Each control on its own fitted whole onto the canvas, then its
        // corner kept in reach should it be smaller than the margin the mouse
        // needs. What the repair on open gives a control the file left
        // without a usable size, or wholly out of reach.
        WholeThenInReach,
    };

    // Where a control goes to lie on the canvas by a rule. resized: the
    // control is made smaller there, not only moved; known when the place is
    // found, as the control changes once it is taken.
    struct CanvasPlace
    {
        QPointer<CControl> pControl;
        QRectF bounds;
        bool resized = false;
    };
    // Where controls stood, by control.
    using Arrangement = QHash<const CControl *, QRectF>;
    // The one home of the canvas rules: the places of the controls of the
    // group that the rule changes on a canvas of that size; none when it
    // changes none. Held controls move with their drop site and are left out;
    // so is, for the whole-control fit, a picture filling the panel.
    //
    // WholeControl: when the group's bounding box does not fit, the
    // arrangement is scaled down about the box's top left, positions and
    // sizes alike; then the group moves by the least offset that brings the
    // box inside. The controls keep their places to one another; one whose
    // least size (DefaultMinimumSize: a kind's larger minimum would pile it
    // onto its neighbours) still sticks out is brought in on its own. A
    // control spanning the panel takes part by its place down the panel and
    // its height only: its sides follow the panel. With before, where the
    // controls stood before a canvas change that has already moved some (a
    // spanning control's sides follow the panel at once): a control is
    // given a place where it comes to stand elsewhere than there, and is
    // resized where its size differs from that.
    // CornerInReach: each control on its own, moved only when it lies wholly
    // outside the reach rectangle.
    // WholeThenInReach: WholeControl for each control alone, then
    // CornerInReach on where that put it.
    static QList<CanvasPlace> canvasPlaces(const QList<CControl *> &group, const QSizeF &canvas, CanvasRule rule,
                                           const Arrangement &before = {});
    // Puts each control at its place; the control a resized drop site holds
    // takes the site's new place. How many were resized.
    static int takePlaces(const QList<CanvasPlace> &places);
    // The places of the rule, taken; how many controls moved.
    static int placeOnCanvas(const QList<CControl *> &group, const QSizeF &canvas, CanvasRule rule);
    // Off the canvas and wholly outside the reach rectangle, where
    // CornerInReach would move it; a control lying wholly on the canvas is in
    // reach. Never a held control, nor one without bounds of its own.
    bool liesOutOfReach(const QSizeF &canvas) const;
    // When the file gave the control no usable size (unusable), or a widget a
    // negative size, or with emptyToo none, the whole control takes its
    // default size where it stands, as a drop gives it. True when it did.
    bool ensureUsableSize(bool unusable, bool emptyToo);
    // The size a drop gives a control of this type: the size last stored for
    // the type, else its template's; at least the minimum size.
    QSizeF defaultSize() const;
    // Room-combination controls span the panel whatever they are told: the
    // centring leaves them where they are, and the fit onto the canvas moves
    // them down the panel only.
    bool spansPanel() const;

    // Settings of widgets this build cannot make are kept for the next save.
    bool hasKeptWidgets() const { return !m_keptWidgets.isEmpty(); }

public slots:
    virtual void onRemovingNode(HNode *pNode);

protected:
    // Consumes this element's own step of a path; see findByPath.
    bool consumePathStep(QString &path);
    void dumpOwn() const;
    // Lets go of the transform for good: the use, the registry entry and,
    // when no other control refers to it, the transform itself.
    void releaseTransform();

    QPointer<HNode> m_pNode;
    // Guarded: a control taken off its panel (an undone drop) outlives the
    // panel when the project is closed.
    QPointer<CComposite> m_pParent;
    MModel *m_pModel;
    QString m_name;
    QString m_type;
    QString m_kind;
    qint32 m_id;
    QPointer<CControl> m_pDropSite;
    QPointer<WWidget> m_pPrototype;
    CAttributes m_attributes;
    QPointer<TTransform> m_pTransform;
    QList<QPointer<WWidget>> m_widgets;
    // Settings of widgets whose kind this build cannot make, kept as read so
    // that a save writes them back unchanged, each before the widget it preceded.
    struct KeptWidget
    {
        QString type;
        int position = 0;
        QList<QPair<QString, QString>> fields;
    };
    QList<KeptWidget> m_keptWidgets;
    bool m_bKeeping = false;
    bool m_bPollActive;
    ControlMode m_mode;
    int m_minHeight;
    int m_minWidth;
    bool m_bLayoutLocked;
    bool m_bHorizontal;
    bool m_bHoldsTransformUse;
    // Whether this control is in the process-wide transform list.
    bool m_bListed;

private:
    void linkOwnWidgets();
    void linkWidgetsUnderParent();
    void giveChildControls();
    void bindProtocol();
    TTransform *findSharedTransform() const;
    bool needsOwnTransform() const;
    void takeTransformUse();
    bool releaseTransformUse();
    void repointTransform();
    bool isTransformReferencedElsewhere(const TTransform *pTransform) const;
    static QList<CControl *> listedUsers(const TTransform *pTransform);
    void emitSelectionSignals(ControlMode mode);
    static bool isTemplatePanel(const CComposite *pComposite);
};
