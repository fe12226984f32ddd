#pragma once

#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class CComposite;
class CControl;
class DModalDialog;
class DPropDialog;
class KMainController;
class KPropertiesController;
class MModel;
class QLineEdit;
class QMimeData;
class QQuickView;
class QStandardItem;
class QTemporaryDir;
class QWidget;
class VModel;
class WWidget;
struct DesignFixture;

// The editor built as main() builds it, in edit mode, with its window shown:
// controls reach the first panel as a user places them (graphics by name,
// design controls dragged from the project tree of an imported design), and
// the canvas is worked with real mouse events on its window. The settings
// are emptied and the clipboard too; message boxes are answered as
// TextAnswer::goOn answers them, choosers cancelled and dialogs left to the
// test.
class EditorFixture
{
public:
    // The settings are emptied, then given these keys (such as "Level" or
    // "Meter", which choose the templates of placed controls).
    explicit EditorFixture(const QVariantMap &settings = {});
    ~EditorFixture();

    // Shown and exposed, with a first panel.
    bool isReady() const;
    // The editor as it was built, for another row of a test that shares it,
    // whatever the row before left, even half-way through: the settings
    // emptied and given these keys, the seams answering as built (boxes,
    // choosers, dialogs), the clipboard emptied, a gesture still held let
    // go, a field left focused committed and left, the start's project
    // opened again (no design, no control, no undo step, the start's canvas
    // laid out as it was), in edit mode. The first
    // call keeps the project as it stands as the start, so it comes before
    // any change. False where what cannot be put back differs from the
    // start's, as a new editor's would not: the canvas's settings or size
    // (the keys read at start-up among them), the part of the canvas on
    // show, a selection, a gesture, a box or menu still open, the focus.
    bool startAfresh(const QVariantMap &settings = {});

    MModel *model() const { return m_pModel.get(); }
    KMainController *main() const { return m_pMain; }
    QQuickView *view() const;
    CComposite *panel() const;
    KPropertiesController *properties() const;
    // The page the Properties tab shows; null for none.
    DPropDialog *page() const;
    // Brings the Properties tab to the front with a click on it.
    bool showPropertiesTab();
    // Clicks into that field of the page on show, replaces its text key by
    // key and presses Return; false when the field cannot be typed into.
    bool typeInto(const char *field, const QString &text) const;
    // The same with the text pasted over the field's own (Ctrl+A, Ctrl+V), as
    // a user pastes a caption: one key for the whole text. False when the
    // field cannot be typed into or the paste did not put the text there.
    bool pasteInto(const char *field, const QString &text) const;

    // A graphic control of that tree text ("Frame", "Label", ...) dropped at x, y.
    CControl *drop(const QString &text, int x, int y);
    // Imports the design (once per fixture) and drops the first control item
    // of that text from the project tree; "Parent/Text" looks under the
    // first item of the parent's text only.
    CControl *dropFromDesign(const QString &text, int x, int y, const DesignFixture &design);
    CControl *dropFromDesign(const QString &text, int x, int y);
    // Opens the design file once per fixture, from the Open Design action.
    bool importDesign(const DesignFixture &design);
    bool importDesign();
    // File › Open with the chooser answered with path; whether that project is then on show.
    bool openProject(const QString &path);
    // File › Save As with the chooser answered with path, its folder made
    // first; whether the project on show was saved there.
    bool saveProjectAs(const QString &path);
    // The parameter of that text ("Parent/Text" as above) dropped on a drop
    // site as the site's drop area hands it over; what the site holds then.
    CControl *dropOnSite(const QString &text, WWidget *pSite);
    // The project tree item of that text ("Parent/Text" as above; "Label" or
    // "Setup Button" without a design) dragged as the tree's drag does: its
    // mime data enters the canvas window at the point, moves and is dropped
    // there. False when no drop area took it.
    bool dragToCanvas(const QString &text, const QPoint &point);
    // The same for any item of the project tree.
    bool dragToCanvas(QStandardItem *pItem, const QPoint &point);
    // What the tree's drag of the item of that text ("Parent/Text" as above)
    // carries, for a drag held over the canvas; null for no such item.
    std::unique_ptr<QMimeData> dragData(const QString &text) const;
    // The item of that path below the tree's "Links" group ("COLLECTION1/Home");
    // null for none.
    QStandardItem *linkItem(const QString &path) const;
    // That item dropped at x, y on the current panel; the new link control.
    CControl *dropLink(const QString &path, int x, int y);
    // Tools › Layout…: a panel of that template added after the current one,
    // which it becomes.
    bool addPanel(const QString &templateName);
    // Tools › Layout…: a collection added after the current one, with a blank
    // panel that becomes the current one.
    bool addCollection();

    // Picks the skin in the canvas setup dialog from the Setup menu's action.
    bool setSkin(const QString &skin);
    // Tools › Canvas…: the dialog's fields as touch leaves them (as shown
    // without one), then OK, unless touch returns false; how many dialogs showed.
    int canvasDialogOk(const std::function<bool(DModalDialog *)> &touch = {});
    // Tools › Canvas…: a device of the user's own, its ratio picked where
    // given, its size typed in inches, "Portrait" or "Landscape", "Center
    // Controls Horizontally" ticked or not, then OK.
    bool setCanvas(const QString &inches, const QString &orientation, bool centre = true,
                   const QString &ratio = QString());

    // Depth first below pParent: the first tree item of that text that drags as a control.
    static QStandardItem *controlItem(VModel *pModel, QStandardItem *pParent, const QString &text);
    // The window point at those fractions of a widget's item.
    static QPoint windowPoint(const WWidget *pWidget, qreal fx, qreal fy);
    // The window point at those fractions of a control's bounds.
    QPoint controlPoint(const CControl *pControl, qreal fx, qreal fy) const;
    void click(const QPoint &point);
    // Selects the control with a click and drags its right and bottom
    // handles until it has about that size (within the grid).
    void resize(CControl *pControl, const QSizeF &size);
    // Whether a grip of the control's frame lies under that window point, as
    // the user sees it: the frame's parts move once a frame, so a press made
    // at once after a change of size would miss the grip at the new edge.
    bool waitForGripAt(const CControl *pControl, const QPoint &point) const;
    // Press, moves in equal steps, release: one gesture of the pointer.
    void drag(const QPoint &from, const QPoint &by, int steps = 5);

private:
    // The field of that name on the page on show, clicked into with its text
    // selected; null when it cannot be typed into.
    QLineEdit *focusField(const char *field) const;
    // The first control item of that text in the imported design's tree.
    QStandardItem *designItem(const QString &text) const;
    // The seams answering as when the editor was built: boxes by goOn,
    // choosers cancelled, dialogs left to the test.
    static void answerAsBuilt();
    // Every later chooser cancelled, until a test answers them.
    static void cancelChoosers();
    // The part of the canvas on show, as the canvas places its boxes by it.
    QRectF shownArea() const;
    // Nothing left open, selected or under way on the canvas.
    bool isQuiet() const;
    // The main window active, with the focus where it was at the start.
    bool hasStartFocus() const;
    // Tools › Layout…: the button of that name clicked with the current panel
    // (or its collection) picked, the template of that name or none chosen, OK.
    bool panelSetup(const QString &button, const QString &templateName);

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_startPath;
    QSizeF m_startCanvas;
    QSize m_startView;
    QString m_startSettings;
    // Read at start-up only: a row's settings that differ need an editor of their own.
    QVariantMap m_startCanvasKeys;
    QRectF m_startShown;
    QPointer<QWidget> m_pStartFocus;
    std::unique_ptr<MModel> m_pModel;
    KMainController *m_pMain = nullptr;
    bool m_bDesignLoaded = false;
};
