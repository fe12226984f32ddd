/*
 * Shared base of the property pages. It reads values from the guarded widget and turns each change
 * into a BEditPropCommand, run through runPropertyEdit. It converts numbers between the locale's
 * form the user types and the point form that widgets keep. It also fills and connects the fields
 * many forms share, each looked up by object name, and serves the colour, image and panel
 * choosers. Subclasses call takeFirstShow in their showEvent, fill with the load functions and
 * connect afterwards. Every submitted edit passes through pushPropertyEditFor, which stops once
 * the widget is gone.
 */
#include "dialogs/DPropDialog.h"

#include "commands/BEditPropCommand.h"
#include "dialogs/DCanvasDialog.h"
#include "dialogs/DChooser.h"
#include "dialogs/DPanelSelectDialog.h"
#include "model/CControl.h"
#include "utility/UNumbers.h"
#include "widgets/WWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QSettings>

namespace {

// Settings key holding the folder of the last image picked, stored with its trailing slash.
const char kImagePathKey[] = "Path/Images";

} // namespace

// m_pWidget is a QPointer, so it turns null when the canvas widget is destroyed; each reader and
// submitter checks it before use.
DPropDialog::DPropDialog(QWidget *pParent, WWidget *pWidget)
    : QWidget(pParent)
    , m_pWidget(pWidget)
    , m_bShown(false)
{
}

DPropDialog::~DPropDialog() = default;

WWidget *DPropDialog::widget() const
{
    return m_pWidget;
}

// ---------------------------------------------------------------- values and edits

QVariant DPropDialog::propertyValue(int id) const
{
    return propertyValueOf(m_pWidget, id);
}

QVariant DPropDialog::propertyValueOf(const WWidget *pWidget, int id)
{
    // Without a widget the value is an empty text, so toString gives "" and toBool gives false.
    if (!pWidget)
        return QString();
    // The plain int id is cast back to the property enum the widget reads.
    return pWidget->propertyValue(WidgetPropertyId::Type(id));
}

bool DPropDialog::isGeometryEditable() const
{
    // A missing widget, or a widget without a control, is not editable either.
    const CControl *pControl = m_pWidget ? m_pWidget->control() : nullptr;
    return pControl && !pControl->dropSite();
}

void DPropDialog::pushPropertyEdit(int id, const QVariant &value)
{
    pushPropertyEditFor(m_pWidget, id, value);
}

void DPropDialog::pushPropertyEditFor(WWidget *pWidget, int id, const QVariant &value)
{
    // A page left on show after its control went away must not reach it.
    if (!pWidget)
        return;
    // Each submission builds a fresh undoable command bound to the widget; runPropertyEdit fills
    // it in and runs it.
    auto pCommand = std::make_unique<BEditPropCommand>(BCommandMode::Undoable);
    pCommand->setControl(pWidget);
    runPropertyEdit(id, value, std::move(pCommand));
}

void DPropDialog::runPropertyEdit(int id, const QVariant &value, std::unique_ptr<BEditPropCommand> pCommand)
{
    if (!pCommand)
        return;
    // Id and value are set before prepare and run; when run fails the unique_ptr still owns the
    // command and deletes it on return.
    pCommand->setPropertyId(id);
    pCommand->setNewValue(value);
    pCommand->prepare();
    // Filed, the processor owns it; an edit that changes nothing (a page
    // showing its stored tab, a value typed again) is dropped here, unsaved.
    if (pCommand->run(0))
        pCommand.release();
}

// ---------------------------------------------------------------- number fields

bool DPropDialog::readNumber(const QString &typed, double *pValue)
{
    // Spaces around the number are ignored, so " 2,5 " reads like "2,5".
    const QString text = typed.trimmed();
    const QLocale locale = DCanvasDialog::validatorLocale();
    bool ok = false;
    // The locale's form is tried first: where the comma is the decimal sign, "2,5" gives 2.5 here.
    double value = locale.toDouble(text, &ok);
    // A point is taken too, as files write it, unless it groups thousands
    // in this locale: "1.000" must not be read as 1.
    if (!ok && locale.groupSeparator() != QLatin1String("."))
        value = double(UNumbers::finiteFloat(text, &ok));
    // Infinities and NaN are refused whichever reader produced them; on failure *pValue is left
    // untouched. A number read in the point form passes through float and keeps only float
    // precision.
    if (!ok || !qIsFinite(value))
        return false;
    *pValue = value;
    return true;
}

QString DPropDialog::storedNumber(double value)
{
    // Always a point, whatever the locale, and the shortest text that reads back as the same
    // double: 0.1 gives "0.1", 2.0 gives "2".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString DPropDialog::shownNumber(const QString &stored)
{
    bool ok = false;
    // The stored text is read in the point form, as a float, and shown in the locale's form; a
    // text such as "auto" comes back unchanged.
    const float value = UNumbers::finiteFloat(stored, &ok);
    return ok ? UNumbers::shown(double(value)) : stored;
}

void DPropDialog::showNumbersInLocale(QComboBox *pList)
{
    if (!pList)
        return;
    for (int i = 0; i < pList->count(); ++i) {
        // Already shown in the locale's form: the written text is kept.
        if (pList->itemData(i).isValid())
            continue;
        const QString written = pList->itemText(i);
        // The written text is saved as data before the shown text replaces it; writtenNumber and
        // selectWrittenNumber both look it up there.
        pList->setItemData(i, written);
        pList->setItemText(i, UNumbers::shownAsWritten(written));
    }
}

QString DPropDialog::writtenNumber(const QComboBox *pList, const QString &shown)
{
    // Example: an item showing "1,5" with data "1.5" gives "1.5"; a text that no item shows, or an
    // item without data, gives the shown text itself.
    const int index = pList ? pList->findText(shown) : -1;
    const QVariant written = index < 0 ? QVariant() : pList->itemData(index);
    return written.isValid() ? written.toString() : shown;
}

bool DPropDialog::selectWrittenNumber(QComboBox *pList, const QString &written)
{
    // findData compares the written text exactly, so "1" does not find an item written "1.0".
    // Selecting an item emits the list's change signals, which is why pages select before
    // connecting.
    const int index = pList ? pList->findData(written) : -1;
    if (index < 0)
        return false;
    pList->setCurrentIndex(index);
    return true;
}

void DPropDialog::markRefused(QLineEdit *pField, const QString &reason)
{
    if (!pField)
        return;
    // An empty reason brings back the default palette's text colour and clears the tool tip.
    DCanvasDialog::setTextColour(pField, reason.isEmpty() ? QPalette().color(QPalette::Text) : QColor(Qt::red));
    pField->setToolTip(reason);
}

// ---------------------------------------------------------------- fillers

void DPropDialog::loadGeometry()
{
    // Geometry fields show the widget's stored text unchanged; all four are enabled or disabled
    // together by isGeometryEditable, and a form lacking one skips it.
    const bool editable = isGeometryEditable();
    const struct
    {
        const char *name;
        int id;
    } edits[] = {
        {"m_pXPosEdit", WidgetPropertyId::XPos},
        {"m_pYPosEdit", WidgetPropertyId::YPos},
        {"m_pWidthEdit", WidgetPropertyId::Width},
        {"m_pHeightEdit", WidgetPropertyId::Height},
    };
    for (const auto &edit : edits) {
        if (auto *pEdit = field<QLineEdit>(edit.name)) {
            pEdit->setText(propertyValue(edit.id).toString());
            pEdit->setEnabled(editable);
        }
    }
}

void DPropDialog::loadAlign()
{
    // The combo's text is set to the widget's alignment text; for a list that is not editable, a
    // text that matches no item leaves the selection where it was.
    if (auto *pCombo = field<QComboBox>("m_pAlignEdit"))
        pCombo->setCurrentText(propertyValue(WidgetPropertyId::Align).toString());
}

void DPropDialog::loadBorderWidth()
{
    if (auto *pCombo = field<QComboBox>("m_pBorderWidth")) {
        // The list must be converted first, since selectWrittenNumber looks the border width up by
        // written data.
        showNumbersInLocale(pCombo);
        selectWrittenNumber(pCombo, propertyValue(WidgetPropertyId::BorderWidth).toString());
    }
}

void DPropDialog::loadBorder()
{
    if (auto *pCheck = field<QCheckBox>("m_pBorder"))
        pCheck->setChecked(propertyValue(WidgetPropertyId::HasBorder).toBool());
}

void DPropDialog::loadColorSwatches()
{
    paintSwatch(field<QLabel>("m_pFieldColor"), propertyValue(WidgetPropertyId::FieldColor).value<QColor>());
    paintSwatch(field<QLabel>("m_pBorderColor"), propertyValue(WidgetPropertyId::BorderColor).value<QColor>());
}

void DPropDialog::applyTextOrImage(const QString &mode, QWidget *pTextField, const QList<QWidget *> &imageFields)
{
    // Only the exact text "Text" counts as caption mode; any other text, empty included, enables
    // the image fields. Null entries are skipped.
    const bool text = mode == QLatin1String("Text");
    if (pTextField)
        pTextField->setEnabled(text);
    for (QWidget *pField : imageFields) {
        if (pField)
            pField->setEnabled(!text);
    }
}

QString DPropDialog::fillTextOrImage(QComboBox *pModeEdit, QLineEdit *pTextEdit, const QList<PathField> &paths)
{
    // pModeEdit and pTextEdit are used without a null check and must exist. The mode is returned
    // so that a caller can pass it to applyTextOrImage.
    loadGeometry();
    const QString mode = propertyValue(WidgetPropertyId::ButtonMode).toString();
    pModeEdit->setCurrentText(mode);
    loadBorder();
    pTextEdit->setText(propertyValue(WidgetPropertyId::Text).toString());
    for (const PathField &path : paths)
        path.pEdit->setText(propertyValue(path.id).toString());
    return mode;
}

void DPropDialog::paintSwatch(QLabel *pSwatch, const QColor &color)
{
    if (!pSwatch)
        return;
    pSwatch->setPalette(QPalette(color));
    // A QLabel paints no background of its own, so without autoFillBackground the palette colour
    // would not show.
    pSwatch->setAutoFillBackground(true);
}

// ---------------------------------------------------------------- show handling

bool DPropDialog::takeFirstShow()
{
    // The flag stays set for the page's lifetime, so only the first show fills and connects.
    if (m_bShown)
        return false;
    m_bShown = true;
    return true;
}

// connect does not check for duplicates, so this must run once per page; the pages call it after
// takeFirstShow.
void DPropDialog::connectSharedFields()
{
    if (auto *pEdit = field<QLineEdit>("m_pXPosEdit"))
        connect(pEdit, &QLineEdit::editingFinished, this, &DPropDialog::xPosChanged);
    if (auto *pEdit = field<QLineEdit>("m_pYPosEdit"))
        connect(pEdit, &QLineEdit::editingFinished, this, &DPropDialog::yPosChanged);
    if (auto *pEdit = field<QLineEdit>("m_pWidthEdit"))
        connect(pEdit, &QLineEdit::editingFinished, this, &DPropDialog::widthChanged);
    if (auto *pEdit = field<QLineEdit>("m_pHeightEdit"))
        connect(pEdit, &QLineEdit::editingFinished, this, &DPropDialog::heightChanged);
    if (auto *pCombo = field<QComboBox>("m_pAlignEdit"))
        connect(pCombo, &QComboBox::currentTextChanged, this, &DPropDialog::alignChanged);
    if (auto *pCombo = field<QComboBox>("m_pBorderWidth"))
        connect(pCombo, &QComboBox::currentTextChanged, this, &DPropDialog::borderWidthChanged);
    if (auto *pCheck = field<QCheckBox>("m_pBorder"))
        connect(pCheck, &QCheckBox::stateChanged, this, &DPropDialog::borderSet);
    if (auto *pButton = field<QAbstractButton>("m_pFieldColorSet"))
        connect(pButton, &QAbstractButton::clicked, this, &DPropDialog::fieldColorSet);
    if (auto *pButton = field<QAbstractButton>("m_pBorderColorSet"))
        connect(pButton, &QAbstractButton::clicked, this, &DPropDialog::borderColorSet);
}

// ---------------------------------------------------------------- slots

void DPropDialog::pushLineEdit(int id)
{
    // The text comes from the line edit that emitted the signal, as typed; called directly, with
    // no line edit as sender, it submits nothing.
    if (auto *pEdit = qobject_cast<QLineEdit *>(sender()))
        pushPropertyEdit(id, pEdit->text());
}

void DPropDialog::xPosChanged()
{
    pushLineEdit(WidgetPropertyId::XPos);
}

void DPropDialog::yPosChanged()
{
    pushLineEdit(WidgetPropertyId::YPos);
}

void DPropDialog::widthChanged()
{
    pushLineEdit(WidgetPropertyId::Width);
}

void DPropDialog::heightChanged()
{
    pushLineEdit(WidgetPropertyId::Height);
}

void DPropDialog::alignChanged(const QString &align)
{
    pushPropertyEdit(WidgetPropertyId::Align, align);
}

void DPropDialog::fieldColorSet()
{
    if (chooseColorFor(WidgetPropertyId::FieldColor))
        loadColorSwatches();
}

void DPropDialog::borderColorSet()
{
    if (chooseColorFor(WidgetPropertyId::BorderColor))
        loadColorSwatches();
}

void DPropDialog::borderWidthChanged(const QString &scale)
{
    // A text that is no number goes as 0, as the width's own reader takes it.
    pushPropertyEdit(WidgetPropertyId::BorderWidth,
                     writtenNumber(field<QComboBox>("m_pBorderWidth"), scale).toFloat());
}

void DPropDialog::borderSet(int state)
{
    // The sender check ignores direct calls; any state other than unchecked, partial included,
    // sets the border.
    if (qobject_cast<QCheckBox *>(sender()))
        pushPropertyEdit(WidgetPropertyId::HasBorder, state != 0);
}

// ---------------------------------------------------------------- choosers

bool DPropDialog::chooseColorFor(int id)
{
    // Without a widget no colour dialog opens at all.
    if (!m_pWidget)
        return false;
    const QColor current = propertyValue(id).value<QColor>();
    // The dialog starts at the colour in force; an invalid result means it was cancelled.
    const QColor chosen = DChooser::colour(this, current, tr("Select Color"));
    // Cancelled, or the colour in force: an edit would only mark the project modified.
    if (!chosen.isValid() || chosen == current)
        return false;
    pushPropertyEdit(id, chosen);
    return true;
}

QString DPropDialog::chooseImageFile(QWidget *, const QString &currentPath)
{
    // The page argument is unused and the file dialog has no parent.
    QSettings settings;
    const QString folder = settings.value(QLatin1String(kImagePathKey)).toString();
    const QString chosen = DChooser::openFile(nullptr, tr("Image File"), folder,
                                              tr("Image Files (*.png *.jpg *.bmp *.jpeg *.gif)"));
    if (chosen.isEmpty())
        return currentPath;
    const int slash = chosen.lastIndexOf(QLatin1Char('/'));
    // The folder kept is everything up to and including the last slash: "/img/a.png" keeps
    // "/img/". A name without a slash keeps an empty folder. A cancelled chooser changes nothing.
    settings.setValue(QLatin1String(kImagePathKey), slash < 0 ? QString() : chosen.left(slash + 1));
    return chosen;
}

void DPropDialog::choosePanelFor(QLineEdit *pPathField)
{
    if (!m_pWidget)
        return;
    const CControl *pControl = m_pWidget->control();
    // The dialog starts at the panel the current link path names; a cancel or no selected panel
    // submits nothing.
    DPanelSelectDialog dialog(nullptr);
    dialog.setModel(pControl ? pControl->model() : nullptr);
    dialog.setInitialPath(propertyValue(WidgetPropertyId::LinkPath).toString());
    dialog.setRefreshOnAccept(false);
    if (!dialog.runModal() || !dialog.selectedPanel())
        return;
    pushPropertyEdit(WidgetPropertyId::LinkPath, DPanelSelectDialog::pathOf(dialog.selectedPanel()));
    // The field shows the widget's value after the edit, not the chosen path, so it matches the
    // widget even when the command dropped the edit.
    if (pPathField)
        pPathField->setText(propertyValue(WidgetPropertyId::LinkPath).toString());
}

void DPropDialog::chooseImageFor(int id, QLineEdit *pPathField)
{
    if (!m_pWidget)
        return;
    const QString current = propertyValue(id).toString();
    const QString chosen = chooseImageFile(this, current);
    // The path in force (the chooser cancelled) is no edit.
    if (chosen != current)
        pushPropertyEdit(id, chosen);
    // The field is refreshed even when nothing was submitted, from the widget's value.
    if (pPathField)
        pPathField->setText(propertyValue(id).toString());
}
