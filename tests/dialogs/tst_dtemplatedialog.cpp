/*
 * Tests the template picker and the title editor by driving them through the DModalDialog
 * responder with real clicks, typing and button presses, then reading back folder(), title() and
 * status(). Answer and Boxes install the modal and message-box responders for one test's scope and
 * clear them on destruction. This way the simulated user exists only while that test's dialog
 * runs. Template tests fill a temporary folder with empty files, point the dialog at it with
 * setFolder and setExtension, and compare the listed names. Title tests build a scene with two
 * sibling panels to check how new, duplicate and empty names are handled.
 */
#include "dialogs/DMessageBox.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DTitleDialog.h"
#include "model/CComposite.h"
#include "support/TextAnswer.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "support/TestMain.h"

// The template list and the title editor, answered through the modal seam
// the way a user would: clicks on the list, typing, the dialog's buttons.
class TestDTemplateDialog : public QObject
{
    Q_OBJECT

private:
    // A folder with the given files (and subfolders, names ending in "/").
    static void fill(const QTemporaryDir &dir, const QStringList &entries)
    {
        // Entries ending in a slash become folders through mkpath, and every other entry becomes
        // an empty file, since the listing reads only names.
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir(dir.path()).mkpath(entry));
            } else {
                QFile file(dir.filePath(entry));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
    }

    static QStringList listed(DModalDialog *pDialog)
    {
        QStringList names;
        // The list is found by object name. If it is absent the loop condition fails at once and
        // the result is empty rather than a crash.
        const auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
        for (int row = 0; pList && row < pList->count(); ++row)
            names.append(pList->item(row)->text());
        return names;
    }

    static void press(DModalDialog *pDialog, QDialogButtonBox::StandardButton which)
    {
        auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        // Checks that the standard button exists; when it does not, QVERIFY returns from this
        // helper before the click.
        QVERIFY(pBox && pBox->button(which));
        QTest::mouseClick(pBox->button(which), Qt::LeftButton);
    }

    // Runs the seam with the given user, restoring the real user afterwards.
    struct Answer
    {
        // The responder is static state shared by all dialogs, so tying it to an object's lifetime
        // removes it even when a check fails early.
        explicit Answer(const DModalDialog::Responder &user) { DModalDialog::setResponder(user); }
        ~Answer() { DModalDialog::setResponder(DModalDialog::Responder()); }
    };

    // Records every message box, answering OK.
    struct Boxes
    {
        Boxes()
        {
            // Each box is stored as its title and text joined by a bar, the form retitle_data
            // expects.
            TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
                shown.append(title + QLatin1Char('|') + text);
                return 0;
            });
        }
        // The box responder installed through TextAnswer is cleared directly on DMessageBox.
        ~Boxes() { DMessageBox::setBoxResponder({}); }
        QStringList shown;
    };

private slots:
    // Rows show the listing rules. A name must keep at least five characters once the extension is
    // removed, so Tiny is dropped and Fiver kept. Names starting with a letter come first, sorted
    // case-sensitively, then the others, also sorted. Subfolders are listed by their plain name.
    void listing_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("letters first, short names left out")
            << QStringList{"Blank Panel.tpl", "Tiny.tpl", "_Underscore Panel.tpl"}
            << QStringList{"Blank Panel", "_Underscore Panel"};
        QTest::newRow("five characters are listed")
            << QStringList{"Fiver.tpl", "Four.tpl"} << QStringList{"Fiver"};
        QTest::newRow("subfolder listed by its name")
            << QStringList{"Subfolder Panels/", "Blank Panel.tpl"}
            << QStringList{"Blank Panel", "Subfolder Panels"};
        QTest::newRow("letters sorted, others after, case-sensitive")
            << QStringList{"zeta panel.tpl", "Alpha Panel.tpl", "2 Second.tpl", "1 First.tpl", "_Last Panel.tpl"}
            << QStringList{"Alpha Panel", "zeta panel", "1 First", "2 Second", "_Last Panel"};
        // A name starting with a letter outside ASCII still sorts among the letters, ahead of one
        // starting with a bracket.
        QTest::newRow("letter beyond ASCII counts as a letter")
            << QStringList{QString::fromUtf8("\xc3\x89" "cran Panel.tpl"), "(Braces).tpl"}
            << QStringList{QString::fromUtf8("\xc3\x89" "cran Panel"), "(Braces)"};
        // Abc.tpl.tpl loses both extensions and, at three characters, is too short. Other.txt does
        // not carry the extension and is listed whole.
        QTest::newRow("every extension removed")
            << QStringList{"Abc.tpl.tpl", "Other.txt"} << QStringList{"Other.txt"};
        QTest::newRow("empty folder") << QStringList{} << QStringList{};
    }

    void listing()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        fill(dir, entries);
        QStringList shown;
        QString windowTitle;
        // Returning 0 cancels without touching the list, so the test can read what was shown and
        // check that the stored folder survives.
        Answer answer([&](DModalDialog *pDialog) {
            shown = listed(pDialog);
            windowTitle = pDialog->windowTitle();
            return 0;
        });
        DTemplateDialog dialog;
        // The folder is given with its trailing slash, because a chosen template's path is built
        // by appending the name and extension to it.
        dialog.setFolder(dir.path() + QLatin1Char('/'));
        dialog.setExtension(QStringLiteral(".tpl"));
        QVERIFY(!dialog.runModal());
        QCOMPARE(shown, expected);
        QCOMPARE(windowTitle, QStringLiteral("Select a Template"));
        QCOMPARE(dialog.status(), int(DModalDialog::StatusFailed));
        // Cancel keeps the folder as the caller stored it.
        QCOMPARE(dialog.folder(), dir.path() + QLatin1Char('/'));
    }

    // How the user chooses, and the path the caller reads back.
    void choosing_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        // Gestures are read by prefix and suffix in choosing(). Accepted rows expect folder plus
        // name plus extension, and the others expect the folder as it was set.
        QTest::newRow("OK takes the first row") << "ok" << true << "Alpha Panel";
        QTest::newRow("click then OK") << "click second, ok" << true << "Blank Panel";
        QTest::newRow("double-click accepts") << "double-click second" << true << "Blank Panel";
        QTest::newRow("click then Cancel") << "click second, cancel" << false << QString();
        QTest::newRow("window closed") << "close" << false << QString();
    }

    void choosing()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QTemporaryDir dir;
        fill(dir, {"Blank Panel.tpl", "Alpha Panel.tpl"});
        const QString folder = dir.path() + QLatin1Char('/');
        Answer answer([&](DModalDialog *pDialog) {
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
            // The list is sorted, so row 1 holds Blank Panel, after Alpha Panel.
            const QRect second = pList->visualItemRect(pList->item(1));
            if (gesture.startsWith(QLatin1String("click second")))
                QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, second.center());
            if (gesture.startsWith(QLatin1String("double-click"))) {
                // A user's double-click: the first click, then the second one.
                QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, second.center());
                // QTest sends a double-click event without the press before it, so the leading
                // click makes the sequence a real user's.
                QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, second.center());
            }
            if (gesture.endsWith(QLatin1String("ok")))
                press(pDialog, QDialogButtonBox::Ok);
            if (gesture.endsWith(QLatin1String("cancel")))
                press(pDialog, QDialogButtonBox::Cancel);
            // Closing the window counts as rejection, like Cancel.
            if (gesture == QLatin1String("close"))
                pDialog->close();
            // Returning -1 leaves the outcome to what the gestures did to the dialog.
            return -1;
        });
        DTemplateDialog dialog;
        dialog.setFolder(folder);
        dialog.setExtension(QStringLiteral(".tpl"));
        QCOMPARE(dialog.runModal(), accepted);
        QCOMPARE(dialog.folder(), accepted ? folder + name + QStringLiteral(".tpl") : folder);
        QCOMPARE(dialog.status(), accepted ? int(DModalDialog::StatusPassed) : int(DModalDialog::StatusFailed));
    }

    // With nothing to choose, accepting still returns the folder with the extension appended and
    // no name.
    void emptyFolderGivesFolderAndExtension()
    {
        QTemporaryDir dir;
        Answer answer([](DModalDialog *) { return 1; });
        DTemplateDialog dialog;
        dialog.setFolder(dir.path() + QLatin1Char('/'));
        dialog.setExtension(QStringLiteral(".tpl"));
        QVERIFY(dialog.runModal());
        QCOMPARE(dialog.folder(), dir.path() + QStringLiteral("/.tpl"));
    }

    void windowIsToolWithoutHelp()
    {
        DTemplateDialog templates;
        // The title dialog takes a parent widget and the node being renamed; null for both is
        // enough to inspect its window.
        DTitleDialog title(nullptr, nullptr);
        for (const QDialog *pDialog : {static_cast<QDialog *>(&templates), static_cast<QDialog *>(&title)}) {
            QCOMPARE(pDialog->windowType(), Qt::Tool);
            QVERIFY(!(pDialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        }
        QCOMPARE(title.windowTitle(), QStringLiteral("Title"));
        QCOMPARE(templates.size(), QSize(380, 229));
        QCOMPARE(title.size(), QSize(320, 91));
    }

    // Two panels "Home" and "Setup" in one collection; the user retitles Home.
    void retitle_data()
    {
        // Columns are the text typed, whether OK is pressed, the title read back, the status and
        // the single box expected. Case and surrounding spaces are not normalised, so setup and "
        // Lobby " are taken as typed. The sibling's exact name or an empty one is refused with a
        // box, which leaves Home and status 0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressOk");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("new name") << "Lobby" << true << "Lobby" << 1 << QString();
        QTest::newRow("own name") << "Home" << true << "Home" << 1 << QString();
        QTest::newRow("case differs") << "setup" << true << "setup" << 1 << QString();
        QTest::newRow("untrimmed") << " Lobby " << true << " Lobby " << 1 << QString();
        QTest::newRow("sibling's name") << "Setup" << true << "Home" << 0
                                        << "Warning|Error: Setup is a duplicate title.";
        QTest::newRow("empty") << "" << true << "Home" << 0 << "Warning|Error: A title cannot be empty.";
        QTest::newRow("cancel") << "Lobby" << false << "Home" << 0 << QString();
    }

    void retitle()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressOk);
        QFETCH(QString, title);
        QFETCH(int, status);
        QFETCH(QString, box);
        // Both panels are children of one scene, so the dialog can check the new name against the
        // edited node's siblings.
        CComposite scene;
        scene.setKind(QStringLiteral("Scene"));
        auto *pHome = new CComposite;
        pHome->setKind(QStringLiteral("Panel"));
        pHome->setName(QStringLiteral("Home"));
        auto *pSetup = new CComposite;
        pSetup->setKind(QStringLiteral("Panel"));
        pSetup->setName(QStringLiteral("Setup"));
        scene.addChild(pHome);
        scene.addChild(pSetup);

        Boxes boxes;
        QString shownText;
        bool selectedAll = false;
        // Records what the edit showed on opening and whether all of it was selected. It then
        // clears the edit the way a user would, with select-all and Backspace, so the typed keys
        // replace the old title instead of adding to it.
        Answer answer([&](DModalDialog *pDialog) {
            auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_lineEdit"));
            shownText = pEdit->text();
            selectedAll = pEdit->selectedText() == pEdit->text();
            pEdit->selectAll();
            QTest::keyClick(pEdit, Qt::Key_Backspace);
            QTest::keyClicks(pEdit, typed);
            press(pDialog, pressOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            return -1;
        });
        // The node is passed so its siblings can be checked, and setTitle fills the edit.
        DTitleDialog dialog(nullptr, pHome);
        dialog.setTitle(pHome->name());
        // A refused name still closes the dialog as accepted.
        QCOMPARE(dialog.runModal(), pressOk);
        QCOMPARE(shownText, QStringLiteral("Home"));
        QVERIFY(selectedAll);
        QCOMPARE(dialog.title(), title);
        QCOMPARE(dialog.status(), status);
        // At most one box is expected; rows with an empty box column expect none.
        QCOMPARE(boxes.shown, box.isEmpty() ? QStringList() : QStringList{box});
    }

    // Without a parent a name can never be checked, so it is never taken.
    void controlWithoutParentKeepsTitle()
    {
        CComposite lone;
        lone.setName(QStringLiteral("Lone"));
        Boxes boxes;
        Answer answer([](DModalDialog *pDialog) {
            pDialog->findChild<QLineEdit *>(QStringLiteral("m_lineEdit"))->setText(QStringLiteral("Other"));
            return 1;
        });
        // Acceptance still returns true, but the title stays Lone and a single box is shown.
        DTitleDialog dialog(nullptr, &lone);
        dialog.setTitle(lone.name());
        QVERIFY(dialog.runModal());
        QCOMPARE(dialog.title(), QStringLiteral("Lone"));
        QCOMPARE(boxes.shown.size(), 1);
    }
};

VVB_TEST_MAIN(TestDTemplateDialog)
#include "tst_dtemplatedialog.moc"
