/*
 * Shared handling of the Min and Max fields on fader-type property pages: load fills them from the
 * page's properties, check marks a field while it is typed, and submit pushes an accepted end back
 * through the page. Both check and submit judge the text through refusal, which compares it with
 * the fader's own limits and with the other end's stored value. A field is judged only once the
 * page's fader was set up from its parameter.
 */
#include "dialogs/DPropRange.h"

#include "dialogs/DPropDialog.h"
#include "hardware/HDeviceModels.h"
#include "utility/UNumbers.h"
#include "widgets/WSlider.h"
#include "widgets/WidgetPropertyId.h"

#include <QLineEdit>

namespace {

// Null when there is no page or its widget is no WSlider; callers then skip every fader-based
// check.
WSlider *faderOf(const DPropDialog *pPage)
{
    return pPage ? qobject_cast<WSlider *>(pPage->widget()) : nullptr;
}

} // namespace

// The amplifiers of the second line set their gain range in the hardware.
const QStringList &DPropRange::fixedRangeModels()
{
    return HDeviceModels::azrAmplifiers();
}

void DPropRange::load(DPropDialog *pPage, QLineEdit *pMinimum, QLineEdit *pMaximum)
{
    if (const WSlider *pFader = faderOf(pPage)) {
        // Matched against the processor name without regard to case; only then are both ends made
        // read-only, and nothing here makes them writable again.
        if (fixedRangeModels().contains(pFader->chassisName(), Qt::CaseInsensitive)) {
            pMinimum->setReadOnly(true);
            pMaximum->setReadOnly(true);
        }
    }
    pMinimum->setText(DPropDialog::shownNumber(pPage->propertyValue(WidgetPropertyId::Minimum).toString()));
    pMaximum->setText(DPropDialog::shownNumber(pPage->propertyValue(WidgetPropertyId::Maximum).toString()));
}

void DPropRange::load(DPropDialog *pPage, QLineEdit *pMinimum, QLineEdit *pMaximum, QComboBox *pUnits)
{
    load(pPage, pMinimum, pMaximum);
    pUnits->setCurrentText(pPage->propertyValue(WidgetPropertyId::Units).toString());
}

QString DPropRange::refusal(const DPropDialog *pPage, const QString &text, bool isMinimum, double *pValue)
{
    const WSlider *pFader = faderOf(pPage);
    if (!pFader || !pFader->isSetUpFromParameter())
        return QString();
    if (!DPropDialog::readNumber(text, pValue))
        return tr("Type a number.");
    // Judged as the fader will hold it, so that what passes here is taken there.
    const float value = float(*pValue);
    const float lower = pFader->lowerLimit();
    const float upper = pFader->upperLimit();
    if (value < lower || value > upper) {
        return tr("The parameter takes %1 to %2.")
            .arg(DPropDialog::shownNumber(DPropDialog::storedNumber(double(lower))),
                 DPropDialog::shownNumber(DPropDialog::storedNumber(double(upper))));
    }
    // The fader refuses an empty range anyway; the field must not claim one.
    const int otherId = isMinimum ? WidgetPropertyId::Maximum : WidgetPropertyId::Minimum;
    const QString otherText = pPage->propertyValue(otherId).toString();
    bool otherOk = false;
    // When the other end is not a finite number, no order check is made, so the text is judged by
    // the parameter limits alone.
    const float other = UNumbers::finiteFloat(otherText, &otherOk);
    if (!otherOk)
        return QString();
    // Equal ends count as an empty range: with Max at 10, a Min of 10 is refused just as 11 is.
    if (isMinimum && value >= other)
        return tr("Min must be below Max (%1).").arg(DPropDialog::shownNumber(otherText));
    if (!isMinimum && value <= other)
        return tr("Max must be above Min (%1).").arg(DPropDialog::shownNumber(otherText));
    return QString();
}

QString DPropRange::check(DPropDialog *pPage, QLineEdit *pEdit, bool isMinimum)
{
    double value = 0.0;
    // The parsed number is dropped; only the reason is used, to mark the field.
    const QString reason = refusal(pPage, pEdit->text(), isMinimum, &value);
    DPropDialog::markRefused(pEdit, reason);
    return reason;
}

void DPropRange::submit(DPropDialog *pPage, QLineEdit *pEdit, bool isMinimum)
{
    const WSlider *pFader = faderOf(pPage);
    // Returning here leaves the field's mark as it was; going on, refusal would report nothing and
    // the mark would be cleared.
    if (!pFader || !pFader->isSetUpFromParameter())
        return;
    double value = 0.0;
    const QString reason = refusal(pPage, pEdit->text(), isMinimum, &value);
    DPropDialog::markRefused(pEdit, reason);
    // What is pushed is the parsed double put through storedNumber, not the typed text.
    if (reason.isEmpty())
        pPage->pushPropertyEdit(isMinimum ? WidgetPropertyId::Minimum : WidgetPropertyId::Maximum,
                                DPropDialog::storedNumber(value));
}
