/*
 * Drives Qt dialogs in tests with real mouse and key events. press and click find a button, and
 * clickIndex and doubleClickIndex find an item, then click it. Each returns false without clicking
 * when the target is missing, disabled or invalid. rows reads a list widget's texts, and
 * answerBoxesWithKey installs a responder that records message box texts.
 */
#include "support/DialogDriver.h"

#include "dialogs/DMessageBox.h"
#include "support/KeyAnswer.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace DialogDriver {

bool press(QWidget *pDialog, QDialogButtonBox::StandardButton which)
{
    // The button box is found only by the object name "buttonBox".
    auto *pBox = pDialog ? pDialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    QPushButton *pButton = pBox ? pBox->button(which) : nullptr;
    if (!pButton || !pButton->isEnabled())
        return false;
    QTest::mouseClick(pButton, Qt::LeftButton);
    return true;
}

bool click(QWidget *pDialog, const QString &buttonName)
{
    auto *pButton = pDialog ? pDialog->findChild<QPushButton *>(buttonName) : nullptr;
    if (!pButton || !pButton->isEnabled())
        return false;
    QTest::mouseClick(pButton, Qt::LeftButton);
    return true;
}

bool isEnabled(QWidget *pDialog, const QString &buttonName)
{
    const auto *pButton = pDialog ? pDialog->findChild<QPushButton *>(buttonName) : nullptr;
    return pButton && pButton->isEnabled();
}

namespace {

QPoint centreOf(QAbstractItemView *pView, const QModelIndex &index)
{
    // Scrolling first keeps the visual rectangle inside the viewport, so the click lands on the
    // item.
    pView->scrollTo(index);
    return pView->visualRect(index).center();
}

} // namespace

bool clickIndex(QAbstractItemView *pView, const QModelIndex &index)
{
    if (!pView || !index.isValid())
        return false;
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(pView, index));
    return true;
}

bool doubleClickIndex(QAbstractItemView *pView, const QModelIndex &index)
{
    if (!pView || !index.isValid())
        return false;
    const QPoint point = centreOf(pView, index);
    // The view takes a double click only on the item its first press hit.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

QStringList rows(const QListWidget *pList)
{
    QStringList texts;
    // A null list gives an empty result.
    for (int row = 0; pList && row < pList->count(); ++row)
        texts.append(pList->item(row)->text());
    return texts;
}

void answerBoxesWithKey(Qt::Key key, QStringList *pTexts)
{
    DMessageBox::setBoxResponder([key, pTexts](QMessageBox *pBox) {
        // The unsaved-changes prompt is matched by exact text, answered No and not recorded.
        if (pBox->text() == QLatin1String("There are unsaved changes. Would you like to save?")) {
            QTest::mouseClick(pBox->button(QMessageBox::No), Qt::LeftButton);
            return;
        }
        *pTexts << pBox->text();
        // When KeyAnswer::type reports the box still open, the text is recorded again with a "left
        // open: " prefix and the box is closed with Escape.
        if (KeyAnswer::type(pBox, key).leftOpen) {
            *pTexts << QStringLiteral("left open: ") + pBox->text();
            QTest::keyClick(pBox, Qt::Key_Escape);
        }
    });
}

} // namespace DialogDriver
