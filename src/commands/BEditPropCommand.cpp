#include "commands/BEditPropCommand.h"

#include "commands/BCommandId.h"
#include "controllers/NotifyEventId.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "utility/UNumbers.h"
#include "widgets/WWidget.h"

namespace {

// Pages send position, size and range texts while widgets answer with
// numbers: the value in force typed again is no change, whatever its form.
bool isSameValue(const QVariant &oldValue, const QVariant &newValue)
{
    if (oldValue == newValue)
        return true;
    const bool oldIsText = oldValue.typeId() == QMetaType::QString;
    const bool newIsText = newValue.typeId() == QMetaType::QString;
    return oldIsText != newIsText && oldValue.toString() == newValue.toString();
}

// Settings whose number the pages send and widgets keep as text.
bool isNumberText(int propertyId)
{
    return propertyId == WidgetPropertyId::Scale || propertyId == WidgetPropertyId::Minimum
           || propertyId == WidgetPropertyId::Maximum || propertyId == WidgetPropertyId::MarkerLevel;
}

// A number reads as the pages show it: a real kept in single precision would
// otherwise show every digit of the double nearest to it, and a number kept
// as text would keep the point where the user's locale has a comma.
QString shownValue(int propertyId, const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Float || type == QMetaType::Double)
        return UNumbers::shown(value.toDouble());
    if (type == QMetaType::QString && isNumberText(propertyId))
        return UNumbers::shownAsWritten(value.toString());
    return value.toString();
}

} // namespace

BEditPropCommand::BEditPropCommand(int mode)
    : BCommand(mode)
    , m_nPropertyId(0)
    , m_oldValue(QString())
    , m_newValue(QString())
{
}

BEditPropCommand::~BEditPropCommand() = default;

void BEditPropCommand::setControl(WWidget *pWidget)
{
    m_pWidget = pWidget;
    m_pControl = pWidget ? pWidget->control() : nullptr;
    setModel(m_pControl ? m_pControl->model() : nullptr);
}

CControl *BEditPropCommand::control() const
{
    return m_pControl;
}

bool BEditPropCommand::changesValue() const
{
    return m_pWidget && !isSameValue(m_pWidget->propertyValue(WidgetPropertyId::Type(m_nPropertyId)), m_newValue);
}

bool BEditPropCommand::run(int)
{
    if (!changesValue())
        return false;
    m_oldValue = m_pWidget->propertyValue(WidgetPropertyId::Type(m_nPropertyId));
    recordStateBefore({m_pControl.data()});
    submit(this);
    return true;
}

bool BEditPropCommand::doCommand()
{
    if (!m_pWidget) {
        setState(BCommandState::Done);
        return true;
    }
    const bool redo = state() == BCommandState::Undone;
    BCommand::doCommand();
    apply(m_newValue, redo);
    return true;
}

bool BEditPropCommand::isGeometry(int propertyId)
{
    return propertyId == WidgetPropertyId::XPos || propertyId == WidgetPropertyId::YPos
           || propertyId == WidgetPropertyId::Width || propertyId == WidgetPropertyId::Height;
}

bool BEditPropCommand::undoCommand()
{
    if (!m_pWidget) {
        setState(BCommandState::Undone);
        return true;
    }
    BCommand::undoCommand();
    apply(m_oldValue, true);
    return true;
}

// The value given (a typed text, a whole number read off the page) may not be
// the stored one: after an undo or a redo the processor puts the recorded
// state back and has the page show it.
void BEditPropCommand::apply(const QVariant &value, bool restore)
{
    m_pWidget->setPropertyValue(WidgetPropertyId::Type(m_nPropertyId), value);
    if (!restore && m_pControl && model() && isGeometry(m_nPropertyId)) {
        // A typed place or size is the user's own: it only keeps the control
        // in reach, as a drag does.
        CControl::placeOnCanvas({m_pControl.data()}, model()->controlAreaSize(), CControl::CanvasRule::CornerInReach);
    } else if (!restore && m_pControl && model() && m_nPropertyId == WidgetPropertyId::Rotation) {
        // A turned control swaps its width and height about its centre: it
        // stays wholly on the canvas, in the same step as the turn.
        CControl::placeOnCanvas({m_pControl.data()}, model()->controlAreaSize(), CControl::CanvasRule::WholeControl);
    }
    m_pWidget->select(0);
    if (m_pControl)
        m_pControl->setMode(CControl::ModeSelected);
    if (MModel *pModel = model())
        pModel->notifyControllers(NotifyEventId::SelectionChanged);
}

QString BEditPropCommand::description() const
{
    const QVariant &shown = state() == BCommandState::Done ? m_oldValue : m_newValue;
    return name() + QStringLiteral(": ") + shownValue(m_nPropertyId, shown);
}

QString BEditPropCommand::name() const
{
    return tr("Edit");
}

int BEditPropCommand::id() const
{
    return BCommandId::EditProp;
}
