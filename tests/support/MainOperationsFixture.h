#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CControl;
class KMainController;
class MModel;
class QAction;
class QQuickItem;
class QQuickView;
class QTemporaryDir;

// The main controller on a model of its own, with the file choosers, boxes and
// dialogs answered by the test: the base of the test classes of the file and
// menu operations. Each test function calls start() for a fresh editor.
class MainOperationsFixture : public QObject
{
    Q_OBJECT

protected:
    // A question a file chooser asked.
    struct Asked
    {
        bool save = false;
        QString title;
        QString start;
        QString filter;
    };

    MainOperationsFixture();
    ~MainOperationsFixture() override;

    void start();
    QStringList processorLabels() const;
    // Answers every file chooser with `answer` and records what was asked.
    void answerFiles(const QString &answer);
    // Answers every chooser with `answer` and every box with `boxAnswer`,
    // recording in `pAsked` the text of each question about replacing a
    // file: the editor's own, and the one a save chooser asks itself when
    // told to and the chosen file exists.
    void answerReplaceQuestions(const QString &answer, int boxAnswer, QStringList *pAsked);
    // Answers the unsaved-changes question with `answer`, recording its title
    // in `pTitles` when given; any other box is answered with its first
    // button and its text recorded in m_warnings.
    void answerBoxes(int answer, QStringList *pTitles = nullptr);
    // Answers the editor's dialogs as a user: the template list picks the
    // named template and presses OK (Cancel without a name), the reload
    // warning is answered Yes when `proceed`; any other dialog is cancelled.
    // Each is recorded in m_asked under its window title.
    void answerDialogs(const QString &templateName, bool proceed = true);
    QAction *actionByText(const QString &text) const;
    // Three labels on the panel, A, B and C, lowest first, apart from each other.
    QList<CControl *> dropLabels();
    // Clicks on the controls on the canvas, the later ones with Shift.
    void clickControls(const QList<CControl *> &controls);

    // The design file an archive packs; empty when it packs none.
    static QByteArray packedDesign(const QString &archivePath);
    static void pressButton(QWidget *pDialog, QDialogButtonBox::StandardButton which);
    // The visible item below `pRoot` whose objectName is `name`.
    static QQuickItem *findItem(QQuickItem *pRoot, const QString &name);
    static void clickItem(QQuickView *pView, const QQuickItem *pItem);

    std::unique_ptr<MModel> m_pModel;
    KMainController *m_pMain = nullptr;
    QList<Asked> m_asked;
    QStringList m_warnings;
    std::unique_ptr<QTemporaryDir> m_pDir;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};
