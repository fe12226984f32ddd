/*
 * Installs a responder on DMessageBox so each box is answered as the user would answer it. The
 * pick turns the box's title and text into a number, which picks one of the box's own visible
 * non-standard buttons by index, or else a standard button. That button is clicked, or the box is
 * closed when nothing matches; goOn is one such pick.
 */
#include "support/TextAnswer.h"

#include "dialogs/DMessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

namespace TextAnswer {

void answerBoxes(const Pick &pick)
{
    DMessageBox::setBoxResponder([pick](QMessageBox *pBox) {
        const int answer = pick(pBox->windowTitle(), pBox->text());
        // A choice's buttons are the box's own, not standard ones, and it
        // holds them in the order they were added.
        QList<QAbstractButton *> choices;
        for (QAbstractButton *pButton : pBox->findChildren<QAbstractButton *>()) {
            if (pBox->standardButton(pButton) == QMessageBox::NoButton && pButton->isVisible())
                choices << pButton;
        }
        // With choices the answer is an index, and value() gives null when it is out of range;
        // without choices it is read as a standard button, so 0 (NoButton) finds none.
        QAbstractButton *pButton =
            choices.isEmpty() ? pBox->button(QMessageBox::StandardButton(answer)) : choices.value(answer);
        if (pButton && pButton->isVisible())
            QTest::mouseClick(pButton, Qt::LeftButton);
        else
            pBox->close();
    });
}

int goOn(const QString &, const QString &text)
{
    if (text.startsWith(QLatin1String("There is already a control in this location")))
        return int(QMessageBox::Yes);
    if (text == QLatin1String("There are unsaved changes. Would you like to save?"))
        return int(QMessageBox::No);
    // Where the box has choices, 0 picks the first; where it has none, no button matches and the
    // box is closed.
    return 0;
}

} // namespace TextAnswer
