#pragma once

#include "model/CControl.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QTimer>

#include <functional>
#include <utility>

class CCanvas;
class CDamageReport;
class MProject;
class QXmlDefaultHandler;
class XControlHandler;
class XmlHandler;

// 0 none, 1 complete, 2 template, 3 custom (panels only).
using PanelType = qint32;

// A panel-document element that holds others: the document root ("Scenes"),
// a scene ("Panels") or a panel ("Controls"). It forwards the element
// operations to its children, keeps a current child, and lets the shown panel
// poll its controls one at a time. With the not-owner switch set it only
// lists elements (a command's selection) and never adopts or destroys them.
class CComposite : public CControl
{
    Q_OBJECT

public:
    static constexpr PanelType PanelNone = 0;
    static constexpr PanelType PanelComplete = 1;
    static constexpr PanelType PanelTemplate = 2;
    static constexpr PanelType PanelCustom = 3;
    // Interval between two controls of a state-request pass, in milliseconds.
    static constexpr int StateRequestInterval = 5;

    CComposite();
    ~CComposite() override;

    void initialize() override;
    void clearWidgets() override;
    bool writeXml(XmlWriter *pWriter) override;
    bool requestState() override;
    QRectF bounds() const override;
    void setVisible(bool visible) override;
    void setScale(float factor, float size, bool flag) override;
    void moveBy(const QPointF &offset) override;
    bool centerHorizontally(const QString &type, float canvasWidth) override;
    void linkTransform(int phase) override;
    WWidget *widgetById(quint32 id) const override;
    WWidget *findWidget(const QString &type) const override;
    // The "bounds" widget that marks a panel's extent: a dialer's own bounds
    // only mark the dialer.
    const WWidget *panelBoundsWidget() const;
    CControl *findByName(const QString &name) override;
    CControl *findById(qint32 id) override;
    bool contains(const CControl *pElement) const override;
    void addChild(CControl *pElement) override;
    void removeChild(CControl *pElement, bool destroy) override;
    void clear() override;
    bool isNameUnique(const QString &name, const CControl *pExcept) const override;
    CControl *currentChildIn(const QString &collection) const override;
    bool selectChild(const QString &collection, const QString &name) override;
    bool findByPath(QString &path) override;
    int boundCount() const override;
    void buildTree(QStandardItem *pItem, QTreeView *pView) override;
    QString title() const override;
    void setMode(ControlMode mode) override;
    bool collectSelected(CComposite *pTarget) override;
    DPropDialog *createPropertiesDialog(QWidget *pParent) override;
    void replaceLinkPrefix(const QString &oldPrefix, const QString &newPrefix) override;
    void setParentItem(QQuickItem *pItem) override;
    void setSelected(bool selected) override;
    void reloadImages() override;
    void markProcessorInUse() override;
    QString path(const CControl *pTarget) const override;
    void dump() const override;
    void setContextObject(MModel *pModel) override;
    CControl *createControlForNode(HNode *pHardwareRoot, HNode *pNode, const QString &name,
                                   const QPointF &position) override;
    CControl *addFromXml(HNode *pHardwareRoot, const QByteArray &xml) override;
    CControl *createFromGraphics(const QString &name, const QPointF &position) override;
    CControl *createPanelLink(CControl *pTarget, const QPointF &position) override;

    // ---- reading elements from XML in the project-file vocabulary
    // Reads a project file or a template into this composite (which needs a
    // model): the hardware root resolves the nodes the XML names, the node
    // (when given) is bound to every control read, a non-empty section reads
    // only the controls of that name. The project information, the canvas and
    // the file version take the file's sections when given. A file that
    // cannot be opened or parsed adds nothing; the new elements are then
    // initialised and linked. True when the file was read. A replay given
    // hands the reader the file already parsed (a recorded document's
    // events) instead; false from it stops the read.
    using Replay = std::function<bool(QXmlDefaultHandler *)>;
    bool readElements(HNode *pHardwareRoot, HNode *pNode, const QString &path, const QString &section,
                      MProject *pProject = nullptr, CCanvas *pCanvas = nullptr,
                      QString *pFileVersion = nullptr, const Replay &replay = {},
                      CDamageReport *pDamage = nullptr);
    // Opening a project: stores the model, reads the whole file and hands the
    // model to every element.
    bool loadFromFile(const QString &path, HNode *pHardwareRoot, HNode *pNode, MModel *pModel,
                      MProject *pProject = nullptr, CCanvas *pCanvas = nullptr,
                      QString *pFileVersion = nullptr, const Replay &replay = {},
                      CDamageReport *pDamage = nullptr);
    // Controls in the clipboard format; every control added, in order, none
    // when the text does not parse.
    QList<CControl *> addControlsFromXml(HNode *pHardwareRoot, const QByteArray &xml);
    // A paste onto this composite: the widgets are built at scale 1, and every
    // pasted control is selected and bound to the model.
    QList<CControl *> pasteControls(HNode *pHardwareRoot, const QByteArray &xml, MModel *pModel);
    // File base name of the graphics template of a tool-box name; empty for none.
    static QString graphicsTemplateName(const QString &displayName);
    // The template path of a node's control, in the variant the settings
    // "Level" and "Meter" choose; the control name may change with it.
    static QString controlTemplatePath(const HNode *pNode, QString &name);

    // ---- children
    int childCount() const { return int(m_children.size()); }
    CControl *childAt(int index) const;
    int indexOf(const CControl *pElement) const;
    // addChild at a position; one outside the list appends.
    void insertChild(int index, CControl *pElement);
    // insertChild of each (position, element) in turn, positions ascending,
    // done in one pass over the children.
    void insertChildren(const QList<std::pair<int, CControl *>> &placed);
    // removeChild of each without destroying it, in one pass over the children.
    void removeChildren(const QList<CControl *> &elements);
    const QList<CControl *> &children() const { return m_children; }
    // Every placed control below this composite, depth first in the order of
    // the children; containers are walked, not visited. Each list of children
    // is copied before its visits, so a visit may take its control off the panel.
    void forEachControl(const std::function<void(CControl *)> &visit) const;
    int currentIndex() const { return m_current; }
    // An index outside the list is refused.
    bool setCurrentIndex(int index);
    int lastRemoved() const { return m_lastRemoved; }
    bool moveChild(CControl *pElement, int offset);
    void moveChildrenTo(const CComposite *pSelection, int index);
    // Gives the children a new order; refused unless `order` holds exactly
    // the present children. The current child stays current.
    bool reorderChildren(const QList<CControl *> &order);
    // A control that joins the panel is drawn above every other child:
    // its widgets' z values rise together until its lowest meets the
    // highest of the others (ties go by the order of the children), so it
    // keeps its own layers whatever z its kind stores.
    void raiseAboveOthers(const QList<CControl *> &controls);
    void childPositions(const CComposite *pSelection, QList<int> &positions) const;
    void childBounds(QList<QRectF> &rects) const;
    bool isNotOwner() const { return m_bNotOwner != 0; }
    void setNotOwner(bool notOwner) { m_bNotOwner = notOwner ? 1 : 0; }

    // ---- project tree
    void buildTreeItems(QStandardItem *pItem);
    bool isExpanded() const { return m_bExpanded; }
    void setExpanded(bool expanded) { m_bExpanded = expanded; }
    QModelIndex treeIndex() const { return m_treeIndex; }
    QString treeIcon() const;

    // ---- panels
    PanelType panelType() const { return m_panelType; }
    QString panelTypeName() const;
    void setPanelType(const QString &text);
    QString titleText() const;
    void setTitle(const QString &text);
    void scaleToScreen(float size, bool flag);
    void centerContent(float canvasWidth);
    QRectF contentBounds() const;
    // The sideways move that centres this panel's content on a canvas that
    // wide; 0 when it stands centred, is wider than the canvas, or is empty.
    double centringOffset(float canvasWidth) const;
    // Where the panel's controls go to lie wholly on a canvas of that size,
    // moved as one arrangement (CanvasRule::WholeControl), from where they
    // stood before a canvas change.
    QList<CanvasPlace> fitPlaces(const QSizeF &canvas, const Arrangement &before = {}) const;
    // Puts the controls there; how many moved, *pResized how many of them
    // were made smaller.
    int fitOntoCanvas(const QSizeF &canvas, int *pResized = nullptr);

    // Index of the next child of the state-request pass.
    int pollIndex() const { return m_pollIndex; }

private slots:
    void onGetStateTimerTimeout();
    void onRemovingNode(HNode *pNode) override;

private:
    bool requestChildState();
    CControl *titleLabel() const;
    // Runs the parse into a scratch composite shaped like this one and, when
    // it succeeds, adopts what it read; the adopted elements.
    bool readWith(XControlHandler &handler, const std::function<bool(XmlHandler *)> &parse,
                  QList<CControl *> *pAdopted);
    CControl *placeLastAdded(int countBefore, const QPointF &position);

    QList<CControl *> m_children;
    qint32 m_current;
    qint32 m_bNotOwner;
    PanelType m_panelType;
    qint32 m_pollIndex;
    QTimer m_stateTimer;
    bool m_bExpanded;
    QPersistentModelIndex m_treeIndex;
    qint32 m_lastRemoved;
};
