/*
 * Property page for a meter. On its first show it fills position and size, the caption, the poll
 * rate and the level marker, and then connects them. The marker level is checked as the user
 * types: a text that is no number is marked red with a reason. It is submitted on editing finished
 * only when it is a finite number that differs from the level in force, and it is stored with a
 * point.
 */
#include "dialogs/DPropMeterDialog.h"

#include "dialogs/DPropMeterImageDialog.h"
#include "widgets/WidgetPropertyId.h"

#include <QtMath>

DPropMeterDialog::DPropMeterDialog(QWidget *pParent, WWidget *pWidget)
    : DPropDialog(pParent, pWidget)
{
    setupUi(this);
    // The poll rates are the same list the image meter page offers; filling them here lets the
    // first show select the stored rate with setCurrentText.
    m_pMeterPollRateCombobox->addItems(DPropMeterImageDialog::pollRates());
}

DPropMeterDialog::~DPropMeterDialog() = default;

// The level shown, with halves rounded up: any level from -0.5 up to but not including 0.5 shows
// as "0". Any other level keeps six significant digits and is shown in the locale's form, so
// 12.345678 shows as 12.3457.
QString DPropMeterDialog::markerLevelText(double level)
{
    // Halves round up, so -0.5 shows as 0 too.
    if (qFloor(level + 0.5) == 0)
        return QStringLiteral("0");
    return shownNumber(QString::number(level, 'g', 6));
}

void DPropMeterDialog::showEvent(QShowEvent *pEvent)
{
    DPropDialog::showEvent(pEvent);
    if (!takeFirstShow())
        return;
    loadGeometry();
    m_pLabelEdit->setText(propertyValue(WidgetPropertyId::Text).toString());
    m_pMeterPollRateCombobox->setCurrentText(propertyValue(WidgetPropertyId::MeterRate).toString());
    const bool marker = propertyValue(WidgetPropertyId::MarkerEnabled).toBool();
    m_pEnableLevelMarker->setChecked(marker);
    m_pMarkerLevelEdit->setVisible(marker);
    markerLevelLabel->setVisible(marker);
    m_pMarkerLevelEdit->setText(markerLevelText(propertyValue(WidgetPropertyId::MarkerLevel).toDouble()));

    connectSharedFields();
    connect(m_pLabelEdit, &QLineEdit::editingFinished, this, &DPropMeterDialog::labelChanged);
    connect(m_pEnableLevelMarker, &QCheckBox::stateChanged, this, &DPropMeterDialog::onEnableLevelMarkerChanged);
    connect(m_pMarkerLevelEdit, &QLineEdit::editingFinished, this, &DPropMeterDialog::onMarkerLevelEditChanged);
    connect(m_pMarkerLevelEdit, &QLineEdit::textEdited, this, &DPropMeterDialog::onMarkerLevelEdited);
    connect(m_pMeterPollRateCombobox, &QComboBox::currentTextChanged, this,
            &DPropMeterDialog::onMeterPollRateChanged);
}

void DPropMeterDialog::labelChanged()
{
    pushPropertyEdit(WidgetPropertyId::Text, m_pLabelEdit->text());
}

void DPropMeterDialog::onMeterPollRateChanged(QString item)
{
    pushPropertyEdit(WidgetPropertyId::MeterRate, item);
}

void DPropMeterDialog::onEnableLevelMarkerChanged(int value)
{
    // Only a full check enables the marker; a partial state counts as off.
    pushPropertyEdit(WidgetPropertyId::MarkerEnabled, value == Qt::Checked);
}

// A text that is no number is refused where it was typed: filed, the meter
// would take it as 0.
bool DPropMeterDialog::readMarkerLevel(double *pLevel)
{
    const bool isNumber = readNumber(m_pMarkerLevelEdit->text(), pLevel);
    markRefused(m_pMarkerLevelEdit, isNumber ? QString() : tr("Type a number."));
    return isNumber;
}

void DPropMeterDialog::onMarkerLevelEdited()
{
    // Called on each keystroke only to mark or clear the refusal; the level read here is
    // discarded.
    double level = 0.0;
    readMarkerLevel(&level);
}

void DPropMeterDialog::onMarkerLevelEditChanged()
{
    double level = 0.0;
    if (!readMarkerLevel(&level))
        return;
    // Example: the stored level -0.3 shows "0"; pressing Enter on that field leaves typed "0"
    // equal to markerLevelText, so nothing is submitted.
    const QString typed = m_pMarkerLevelEdit->text();
    const float current = propertyValue(WidgetPropertyId::MarkerLevel).toFloat();
    // The field shows the level rounded ("0" for -0.3): confirming it as it
    // stands, or typing the level in force in another form, is no edit.
    if (typed == markerLevelText(double(current)) || float(level) == current)
        return;
    // The level goes in the point form with the fewest digits needed, so 2.5 is stored as "2.5"
    // whatever the locale.
    pushPropertyEdit(WidgetPropertyId::MarkerLevel, storedNumber(level));
}
