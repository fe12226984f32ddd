/*
 * Property page for one widget kind whose width and x position are hidden. On its first show it
 * fills position, size, the text and border colour swatches, the border width, the separator and
 * the side margin from the bound widget, and only then connects each field. From then on, a
 * finished edit, a picked width or a chosen colour becomes one undoable property edit through the
 * DPropDialog base. Either colour button repaints both swatches after a change.
 */
#include "dialogs/DPropActiveRoomComboDialog.h"

#include "widgets/WWidget.h"

#include <QColor>

DPropActiveRoomComboDialog::DPropActiveRoomComboDialog(QWidget *pParent, WWidget *pWidget)
    : DPropDialog(pParent, pWidget)
{
    // The form's fields exist only after setupUi, so hiding has to follow it; the hidden width and
    // x position fields are still filled and connected later, but the user cannot reach them.
    setupUi(this);
    widthLabel->hide();
    m_pWidthEdit->hide();
    xposLabel->hide();
    m_pXPosEdit->hide();
}

DPropActiveRoomComboDialog::~DPropActiveRoomComboDialog() = default;

void DPropActiveRoomComboDialog::showEvent(QShowEvent *pEvent)
{
    DPropDialog::showEvent(pEvent);
    // Later shows return here, so the fields are not refilled and no signal gets a second
    // connection; filling before connecting means the border width selected while loading submits
    // nothing.
    if (!takeFirstShow())
        return;
    loadGeometry();
    paintSwatch(m_pTextColor, propertyValue(WidgetPropertyId::TextColor).value<QColor>());
    paintSwatch(m_pBorderColor, propertyValue(WidgetPropertyId::BorderColor).value<QColor>());
    loadBorderWidth();
    m_pSeparatorEdit->setText(propertyValue(WidgetPropertyId::Separator).toString());
    m_pSideMarginEdit->setText(propertyValue(WidgetPropertyId::SideMargin).toString());

    // Wired one by one instead of through connectSharedFields, so that the border colour button
    // reaches this class's slot, which also repaints the text swatch, and not the base slot.
    connect(m_pXPosEdit, &QLineEdit::editingFinished, this, &DPropDialog::xPosChanged);
    connect(m_pYPosEdit, &QLineEdit::editingFinished, this, &DPropDialog::yPosChanged);
    connect(m_pWidthEdit, &QLineEdit::editingFinished, this, &DPropDialog::widthChanged);
    connect(m_pHeightEdit, &QLineEdit::editingFinished, this, &DPropDialog::heightChanged);
    connect(m_pTextColorSet, &QAbstractButton::clicked, this, &DPropActiveRoomComboDialog::textColorSet);
    connect(m_pBorderWidth, &QComboBox::currentTextChanged, this, &DPropDialog::borderWidthChanged);
    connect(m_pBorderColorSet, &QAbstractButton::clicked, this, &DPropActiveRoomComboDialog::borderColorSet);
    connect(m_pSeparatorEdit, &QLineEdit::editingFinished, this, &DPropActiveRoomComboDialog::onSeparatorChanged);
    connect(m_pSideMarginEdit, &QLineEdit::editingFinished, this, &DPropActiveRoomComboDialog::onSideMarginsChanged);
}

void DPropActiveRoomComboDialog::textColorSet()
{
    // chooseColorFor returns false when the user cancelled or kept the colour in force, so the
    // swatches are left as they are.
    if (!chooseColorFor(WidgetPropertyId::TextColor))
        return;
    paintSwatch(m_pTextColor, propertyValue(WidgetPropertyId::TextColor).value<QColor>());
    paintSwatch(m_pBorderColor, propertyValue(WidgetPropertyId::BorderColor).value<QColor>());
}

void DPropActiveRoomComboDialog::borderColorSet()
{
    if (!chooseColorFor(WidgetPropertyId::BorderColor))
        return;
    paintSwatch(m_pTextColor, propertyValue(WidgetPropertyId::TextColor).value<QColor>());
    paintSwatch(m_pBorderColor, propertyValue(WidgetPropertyId::BorderColor).value<QColor>());
}

// The separator goes to the widget as typed, with no number check; a text equal to the one in
// force is dropped by the command.
void DPropActiveRoomComboDialog::onSeparatorChanged()
{
    pushPropertyEdit(WidgetPropertyId::Separator, m_pSeparatorEdit->text());
}

void DPropActiveRoomComboDialog::onSideMarginsChanged()
{
    pushPropertyEdit(WidgetPropertyId::SideMargin, m_pSideMarginEdit->text());
}
