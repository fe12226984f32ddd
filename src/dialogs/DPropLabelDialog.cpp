/*
 * Property page for a text label. On its first show it fills position and size, the caption, the
 * alignment, the scale list and the text colour swatch from the bound widget, and then connects
 * the shared fields and its own caption, scale and colour controls. Each finished change becomes
 * one undoable edit.
 */
#include "dialogs/DPropLabelDialog.h"

#include "widgets/WWidget.h"

#include <QColor>

DPropLabelDialog::DPropLabelDialog(QWidget *pParent, WWidget *pWidget)
    : DPropDialog(pParent, pWidget)
{
    setupUi(this);
}

DPropLabelDialog::~DPropLabelDialog() = default;

void DPropLabelDialog::showEvent(QShowEvent *pEvent)
{
    DPropDialog::showEvent(pEvent);
    if (!takeFirstShow())
        return;
    loadGeometry();
    m_pLabelEdit->setText(propertyValue(WidgetPropertyId::Text).toString());
    loadAlign();
    // A scale that is no item leaves the list where it was: nothing is sent
    // until the user picks one.
    showNumbersInLocale(m_pScaleEdit);
    selectWrittenNumber(m_pScaleEdit, propertyValue(WidgetPropertyId::Scale).toString());
    paintSwatch(m_pTextColor, propertyValue(WidgetPropertyId::TextColor).value<QColor>());

    // Connected only after filling, so selecting the stored scale above submits nothing.
    connectSharedFields();
    connect(m_pLabelEdit, &QLineEdit::editingFinished, this, &DPropLabelDialog::labelChanged);
    connect(m_pScaleEdit, &QComboBox::currentTextChanged, this, &DPropLabelDialog::scaleChanged);
    connect(m_pTextColorSet, &QAbstractButton::clicked, this, &DPropLabelDialog::textColorSet);
}

void DPropLabelDialog::labelChanged()
{
    pushPropertyEdit(WidgetPropertyId::Text, m_pLabelEdit->text());
}

// Example: the user picks "1,5" where the comma is the decimal sign, and the item's written text
// "1.5" goes to the widget.
void DPropLabelDialog::scaleChanged(const QString &scale)
{
    // The project file keeps the scale with a point.
    pushPropertyEdit(WidgetPropertyId::Scale, writtenNumber(m_pScaleEdit, scale));
}

void DPropLabelDialog::textColorSet()
{
    // Nothing is repainted when the user cancelled or kept the colour in force.
    if (chooseColorFor(WidgetPropertyId::TextColor))
        paintSwatch(m_pTextColor, propertyValue(WidgetPropertyId::TextColor).value<QColor>());
}
