/*
 * Tests the message box builders by answering each box through TextAnswer. A callback receives the
 * box's title and text, and its return stands as the user's pick. askMessageBox maps a row's kind
 * to one builder call with a fixed title and text. The table pairs each pick with what the builder
 * must return, so closing a box without a button shows which default each builder falls back to.
 */
#include "dialogs/DMessageBox.h"
#include "support/TestMain.h"
#include "support/TextAnswer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

// Which of the box builders a row asks with.
enum class MessageBoxKind { Warning, Plain, Choice, ChoiceKeepingSecond, Overwrite, SaveChanges, ReplaceFile, About };

// Returns what the chosen builder returns; -2 is reached only for a value outside the enumeration,
// and no row uses one.
int askMessageBox(MessageBoxKind kind)
{
    const QString title = QStringLiteral("Asked");
    const QString text = QStringLiteral("What now?");
    switch (kind) {
    case MessageBoxKind::Warning:
        return DMessageBox::warning(nullptr, title, text);
    case MessageBoxKind::Plain:
        return DMessageBox::plain(nullptr, title, text);
    case MessageBoxKind::Choice:
        return DMessageBox::choice(nullptr, title, text,
                                   {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
    case MessageBoxKind::ChoiceKeepingSecond:
        // The last argument, 1, names the second button as the answer a closed box gives back, as
        // the row "choice keeping, closed" expects.
        return DMessageBox::choice(nullptr, title, text, {QStringLiteral("Yes"), QStringLiteral("No")}, 1);
    case MessageBoxKind::Overwrite:
        return DMessageBox::ask(nullptr, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No);
    case MessageBoxKind::SaveChanges:
        return DMessageBox::askBeforeWriting(nullptr, title, text,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    case MessageBoxKind::ReplaceFile:
        return DMessageBox::askBeforeWriting(nullptr, title, text, QMessageBox::Yes | QMessageBox::No);
    case MessageBoxKind::About:
        return DMessageBox::about(nullptr, title, text);
    }
    return -2;
}

} // namespace

Q_DECLARE_METATYPE(MessageBoxKind)

// A box answered by its title and text is the box the user would see, and
// what the caller gets is what the user's same answer gives.
class TestDMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row, pass or fail, so a responder set by a failing row never reaches the
    // next one.
    void cleanup() { DMessageBox::setBoxResponder({}); }

    void answeredByTitleAndText_data()
    {
        QTest::addColumn<MessageBoxKind>("kind");
        QTest::addColumn<int>("answer"); // as the pick returns it
        QTest::addColumn<int>("got");    // as the caller gets it
        // A button no box offers stands for a close without a pick: a plain choice then gives -1,
        // and the choice keeping its second button gives 1.
        const int offered = int(QMessageBox::Help); // no box here offers it
        QTest::newRow("warning, OK") << MessageBoxKind::Warning << int(QMessageBox::Ok) << int(QMessageBox::Ok);
        // A pick of 0 gives Ok for warning, plain and about, No for the Yes/No boxes, and Cancel
        // for the box that offers Cancel.
        QTest::newRow("warning, closed") << MessageBoxKind::Warning << 0 << int(QMessageBox::Ok);
        QTest::newRow("plain, closed") << MessageBoxKind::Plain << 0 << int(QMessageBox::Ok);
        QTest::newRow("choice, first") << MessageBoxKind::Choice << 0 << 0;
        QTest::newRow("choice, second") << MessageBoxKind::Choice << 1 << 1;
        QTest::newRow("choice, third") << MessageBoxKind::Choice << 2 << 2;
        QTest::newRow("choice, closed") << MessageBoxKind::Choice << offered << -1;
        QTest::newRow("choice keeping, closed") << MessageBoxKind::ChoiceKeepingSecond << offered << 1;
        QTest::newRow("overwrite, Yes") << MessageBoxKind::Overwrite << int(QMessageBox::Yes) << int(QMessageBox::Yes);
        QTest::newRow("overwrite, closed") << MessageBoxKind::Overwrite << 0 << int(QMessageBox::No);
        QTest::newRow("save changes, No") << MessageBoxKind::SaveChanges << int(QMessageBox::No) << int(QMessageBox::No);
        QTest::newRow("save changes, closed") << MessageBoxKind::SaveChanges << 0 << int(QMessageBox::Cancel);
        QTest::newRow("replace file, closed") << MessageBoxKind::ReplaceFile << 0 << int(QMessageBox::No);
        QTest::newRow("about, closed") << MessageBoxKind::About << 0 << int(QMessageBox::Ok);
    }

    void answeredByTitleAndText()
    {
        QFETCH(MessageBoxKind, kind);
        QFETCH(int, answer);
        QFETCH(int, got);
        QStringList seen;
        TextAnswer::answerBoxes([&seen, answer](const QString &title, const QString &text) {
            // Checked inside the callback, while the box is up: it must be the active modal
            // widget, visible, and showing the asked text; the check is stored as "1" or "0".
            const auto *pBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            seen << title << text << QString::number(pBox && pBox->isVisible() && pBox->text() == text);
            return answer;
        });
        QCOMPARE(askMessageBox(kind), got);
        // Exactly one title, text and flag in seen also shows that the callback ran once for the
        // single ask.
        QCOMPARE(seen, QStringList({QStringLiteral("Asked"), QStringLiteral("What now?"), QStringLiteral("1")}));
        // No modal widget remains after the call, so the answered box was closed.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

VVB_TEST_MAIN(TestDMessageBox)
#include "tst_dmessagebox.moc"
