#pragma once

#include "controllers/KController.h"
#include "model/CCanvas.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class BLayoutKeepOnCanvasCommand;
class MainWindow;
struct MKeptDesign;
class QAction;
class QActionGroup;
class QApplication;
class QMenu;
class QSettings;

// The main controller: owns the main window and the editor's actions, menus
// and tool bar, and builds the rest of the editor in initialize. Others reach
// its actions only by ActionId, through action() and the two setters below;
// until the window and its actions exist, action() answers null and the
// setters change nothing.
class KMainController : public KController
{
    Q_OBJECT

public:
    // The width of the tab pane left of the canvas and the margin round the panes.
    static constexpr int PaneWidth = 250;
    static constexpr int PaneMargin = 2;

    KMainController();
    ~KMainController() override;

    int controllerId() const override;
    void initialize() override;
    void layout(const QRect &area) override;
    QAction *action(int actionId) override;

    void setApplication(QApplication *pApplication) { m_pApplication = pApplication; }

    // Change the action with that ActionId when there is one.
    void setActionEnabled(int actionId, bool enabled);
    void setActionChecked(int actionId, bool checked);

    void fitWindowToCanvas();
    int barsHeight() const;
    void updateWindowTitle(const QString &path);
    // Whether the caller may go on after offering to save unsaved changes.
    bool promptSave(const QString &title);
    // Every processor offline; "Go Online" unchecked.
    void goOffline();
    // Opens the project as File > Open does, after the editor was reset;
    // a file that cannot be read changes nothing. A received project has no
    // file of the user's to save to yet (the model's save path).
    bool openProjectFile(const QString &path);

    MainWindow *mainWindow() const { return m_pMainWindow; }
    CCanvas *canvas() { return &m_canvas; }
    QSettings *settings() const { return m_pSettings; }
    // The file File › Save writes to; empty when it asks for one.
    QString filePath() const;

    // Runs an editing command by its BCommandId on the current selection.
    void runCommand(int id);
    // What the user is told of controls a canvas change brought onto the
    // canvas: how many moved, and whether some were made smaller.
    static QString canvasFittedText(int moved, int resized);

public slots:
    void resetQMLFocus();

    // The operations behind the actions.
    void openVMP();
    void closeVMP();
    void newVC();
    void openVC();
    bool saveVC();
    bool saveAsVC();
    void sendVC();
    void exit();
    void undo();
    void redo();
    void undoList();
    void cut();
    void copy();
    void paste();
    void del();
    void editMode();
    void bringToFront();
    void bringForward();
    void sendToBack();
    void sendBackward();
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void alignHCenter();
    void alignVCenter();
    void spaceAcross();
    void spaceDown();
    void toggleConnection();
    void connectionToggled(bool checked);
    void panelSetup();
    void canvasSetup();
    void updateIPAddress();
    void setExitPIN();
    void aboutVC();
    void helpTopics();
    void volumeSlider();
    void volumeButton();
    void meterBar();
    void meterIcon();
    void loadModel(const QString &path);

private:
    void createSettings();
    void createActions();
    QAction *createAction(int key, const char *text, const char *shortcut, const char *icon);
    void readLevelAndMeter();
    void createMenus();
    QMenu *addMenu(const char *title, const QList<int> &keys);
    QMenu *addChoiceMenu(QMenu *pParent, const char *title, const char *icon, int first, int second);
    void createToolBar();
    void connectModel();
    void createPanes();
    void attachWidgetDelegate();
    void loadBlankTemplate();
    void settleBars();
    QSize chromeSize() const;
    // The size the canvas takes on the window, within the room given.
    QSize shownCanvasSize(const QSize &room) const;
    QRect windowArea() const;
    void keepWindowOnScreen();
    void resetProject();
    bool acceptReloadWarning();
    void watchDesignFile(const QString &path);
    bool askAboutDesignFile(const QString &text, bool question);
    void adoptSavedPath();
    // Whether the user lets a save of that name replace the archive it
    // writes; true without asking when there is none.
    bool acceptReplacing(const QString &path);
    void reloadDesignFile(const QString &path);
    // Told the controls an import would remove: false when the user keeps
    // the project as it is; otherwise the processors go offline for it.
    bool makeWayForDesign(const QStringList &lost);
    // Whether a save may replace the open archive when another program or
    // editor has written it since it was opened or saved here.
    bool acceptChangedOnDisk();
    // The steps after an import; pBefore, when given, is what the re-import
    // removed, filed for its undo.
    void afterDesignLoad(std::unique_ptr<MKeptDesign> pBefore);
    QString chooseFile(bool save, const QString &title, const QString &settingsKey, const QString &name,
                       const QString &filter);
    void storeFolder(const QString &settingsKey, const QString &path);
    // Puts the canvas now set in force in the view and the window.
    void applyCanvas();
    // Runs the step that brings back what a canvas change left outside;
    // the step was given the canvas of before.
    void keepControlsOnCanvas(std::unique_ptr<BLayoutKeepOnCanvasCommand> pKeep);
    void storeChoice(int key, const char *settingsKey, const char *value);
    QAction *actionByKey(int key) const { return m_actions.value(key, nullptr); }

    QApplication *m_pApplication;
    QSettings *m_pSettings;
    MainWindow *m_pMainWindow;
    CCanvas m_canvas;
    QFileSystemWatcher m_fileWatcher;
    // The design file the watcher was set to; a replace may have ended the watch itself.
    QString m_watchedDesign;
    // The design-file box is on show: changes reported meanwhile are not asked about again.
    bool m_bAskingAboutDesign;
    int m_paneWidth;
    int m_paneGap;
    int m_margin;
    // Every action by key: its ActionId, or a private key for those without one.
    QHash<int, QAction *> m_actions;
    QList<QAction *> m_actionOrder;
    QList<QActionGroup *> m_actionGroups;
    // Creation order, which is also the order of deletion.
    QList<QMenu *> m_menus;
};
