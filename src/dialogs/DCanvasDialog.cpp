/*
 * Runs the canvas setup dialog: it lists devices (a user-defined entry first, then a table read
 * from resources sorted by name, then custom devices from the settings), their aspect ratios,
 * orientations, toolbar slots, skins and accents, and shows the canvas's values in them.
 * initialize fills every field before connecting any slot and records in m_shown what was on show,
 * so that finalize writes into a choice built from the canvas only the fields the user moved.
 * Sizes are held in inches and shown in inches or centimetres as the units setting says; the typed
 * size is checked in inches as it changes. The custom device editor can rebuild the device and
 * ratio lists while the dialog is open.
 */
#include "dialogs/DCanvasDialog.h"

#include "dialogs/DCustomDevicesEditDialog.h"
#include "dialogs/DMessageBox.h"
#include "model/CCanvas.h"
#include "utility/SkinFiles.h"
#include "utility/UNumbers.h"

#include "ui_DCanvasDialog.h"

#include <QCollator>
#include <QDoubleValidator>
#include <QFile>
#include <QLocale>
#include <QPalette>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

const char kDeviceTable[] = ":/data/Velmora/Devices.txt";
const char kSkinList[] = ":/skins/SkinList.txt";
const char kAccentList[] = ":/skins/AccentList.txt";
const char kUserDefined[] = "User Defined";
const char kUnitsKey[] = "UnitsType";
const char kMetric[] = "Metric";
const char kImperial[] = "Imperial";
const char kUserAspectRatioKey[] = "UserAspectRatio";
const char kUserAspectTextKey[] = "UserAspectText";
// Used when the settings hold no ratio for the user-defined entry, paired with the text below.
constexpr float DefaultUserAspect = 1.778f;
const char kDefaultUserAspectText[] = "16:9";
// Inches in a centimetre: sizes are held in inches and divided by this to show centimetres, so 10
// inches show as about 25.4 cm.
constexpr double InchesPerCm = 0.3937;
// A diagonal at or below this is no size (the user-defined entry has 0).
constexpr float NoDiagonal = 0.01f;
constexpr int InchDecimals = 3;
// Starting distance for the nearest-ratio search, larger than the gap between ordinary ratios, so
// the first item checked becomes the best at once.
constexpr double FarAway = 1000000.0;
// Ratios stored with three decimals: an item this close lists the ratio.
constexpr double SameAspect = 0.0005;
constexpr int AspectDecimals = 2;

// A toolbar slot choice: text is shown translated, value is the item data compared with and
// written to the canvas's row property.
struct SlotItem
{
    const char *text;
    const char *value;
};

const SlotItem kSlotItems[] = {
    {QT_TRANSLATE_NOOP("DCanvasDialog", "Standard Toolbar"), "qrc:/qml/objects/QmlToolBarObject.qml"},
    {QT_TRANSLATE_NOOP("DCanvasDialog", "Minimum Toolbar"), "qrc:/qml/objects/QmlMinToolBarObject.qml"},
    {QT_TRANSLATE_NOOP("DCanvasDialog", "Statusbar"), "qrc:/qml/objects/QmlStatusBarObject.qml"},
    // Names no QML file, so the slot stays empty.
    {QT_TRANSLATE_NOOP("DCanvasDialog", "None"), "?"},
};
// Only the first two entries are toolbars; isToolbarUrl checks just these, so Statusbar and None
// count as no toolbar.
constexpr int ToolbarItems = 2;

// Settings and files hold numbers with a dot; unreadable text gives 0.
float storedNumber(const QString &text)
{
    return UNumbers::finiteFloat(text.trimmed());
}

// The lines of "CustomDevices" split into their TAB-separated parts; lines of
// any other shape than four parts are left out.
QList<QStringList> customDeviceLines()
{
    QList<QStringList> lines;
    // All custom devices sit in one setting, one device to a line.
    const QString text = DCanvasDialog::appSettings().value(QLatin1String(DCanvasDialog::CustomDevicesKey)).toString();
    const QStringList rows = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        // The four parts are name, size, ratio and ratio text, as loadCustomDevices and
        // loadCustomAspects read them.
        if (parts.size() == 4)
            lines.append(parts);
    }
    return lines;
}

} // namespace

DCanvasDialog::DCanvasDialog(QWidget *parent)
    : DModalDialog(parent)
    , m_pUi(new Ui_DCanvasDialog)
    , m_pCanvas(nullptr)
    , m_nDeviceIndex(0)
    , m_pInchesValidator(nullptr)
    , m_pCmValidator(nullptr)
    , m_bMetric(true)
    , m_bAspectPicked(false)
    , m_nCanvasAspectItem(-1)
{
    m_pUi->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DCanvasDialog::~DCanvasDialog()
{
    delete m_pUi;
}

QLocale DCanvasDialog::validatorLocale()
{
    QLocale locale;
    // A group separator typed into the size is rejected rather than read as thousands.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

void DCanvasDialog::setTextColour(QWidget *pWidget, const QColor &colour)
{
    QPalette palette = pWidget->palette();
    palette.setColor(QPalette::All, QPalette::Text, colour);
    pWidget->setPalette(palette);
}

QSettings DCanvasDialog::appSettings()
{
    return QSettings();
}

QString DCanvasDialog::formatNumber(double x, int decimals)
{
    QLocale locale;
    // Group separators would not fit the short fields nor read back.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Trailing zeros go only after a decimal point: 2.500 gives "2.5" and 3.000 gives "3"; with no
    // decimals the text returns as is, where trimming would turn "10" into "1".
    QString text = locale.toString(x, 'f', decimals);
    if (decimals <= 0)
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')) || text.endsWith(locale.decimalPoint()))
        text.chop(1);
    return text;
}

double DCanvasDialog::inchesToCm(double inches)
{
    return inches / InchesPerCm;
}

double DCanvasDialog::cmToInches(double cm)
{
    return cm * InchesPerCm;
}

bool DCanvasDialog::isToolbarUrl(const QString &url)
{
    for (int i = 0; i < ToolbarItems; ++i) {
        if (url == QLatin1String(kSlotItems[i].value))
            return true;
    }
    return false;
}

bool DCanvasDialog::deviceNameLess(const CCanvasRecord &a, const CCanvasRecord &b)
{
    // The C locale collates without numeric mode; digit runs would then
    // compare as text.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    // Lowercased, so case does not decide the order; numeric mode puts "Tab 9" before "Tab 10".
    return collator.compare(a.name().toLower(), b.name().toLower()) < 0;
}

// ---------------------------------------------------------------- filling

void DCanvasDialog::initialize()
{
    // Without a canvas the fields show a fresh one's values.
    const CCanvas fallback;
    const CCanvas &canvas = m_pCanvas ? *m_pCanvas : fallback;

    // Units come first: the validator and size text below depend on m_bMetric; fitDeviceBox needs
    // the device box already filled.
    loadUnits();
    loadDevices();
    fitDeviceBox();

    m_pInchesValidator = new QDoubleValidator(MinDiagonal, MaxDiagonal, InchDecimals, this);
    m_pCmValidator = new QDoubleValidator(MinDiagonal, MaxDiagonal, CmDecimals, this);
    m_pInchesValidator->setNotation(QDoubleValidator::StandardNotation);
    m_pCmValidator->setNotation(QDoubleValidator::StandardNotation);
    applyValidatorLocale();
    m_pUi->m_pSizeEdit->setValidator(m_bMetric ? m_pCmValidator : m_pInchesValidator);
    // Only the user-defined entry, at index 0, takes a typed size and a chosen ratio.
    setSizeText(canvas.size(), m_nDeviceIndex == 0);

    // Custom ratios join the list before the canvas's own ratio is checked against every item.
    loadCustomAspects();
    selectCanvasAspect(canvas.aspect(), m_nDeviceIndex == 0);

    fillOrientations();
    // Matched by the data 1 or 2 set in fillOrientations; with no match the first item stays on
    // show.
    for (int i = 0; i < m_pUi->m_pOrientBox->count(); ++i) {
        if (m_pUi->m_pOrientBox->itemData(i).toUInt() == canvas.orientation()) {
            m_pUi->m_pOrientBox->setCurrentIndex(i);
            break;
        }
    }
    fillToolbarRows(m_pUi->m_pTopSlotBox, canvas.qmlProperty(QStringLiteral("topRow")));
    fillToolbarRows(m_pUi->m_pBottomSlotBox, canvas.qmlProperty(QStringLiteral("bottomRow")));
    fillList(m_pUi->m_pSkinBox, QLatin1String(kSkinList), canvas.skin());
    fillList(m_pUi->m_pAccentBox, QLatin1String(kAccentList), canvas.accent());

    m_pUi->m_pCenter->setChecked(canvas.isHorizCenter());
    m_pUi->m_pCenteringWillBeAppliedLabel->setVisible(canvas.isHorizCenter());
    m_shown = {m_pUi->m_pSizeEdit->text(), m_bMetric,
               m_pUi->m_pOrientBox->currentIndex(), m_pUi->m_pTopSlotBox->currentIndex(),
               m_pUi->m_pBottomSlotBox->currentIndex(), m_pUi->m_pSkinBox->currentIndex(),
               m_pUi->m_pAccentBox->currentIndex()};

    // Connected last, so no slot runs while the fields are filled.
    connect(m_pUi->m_pButtonBox, &QDialogButtonBox::accepted, this, &DCanvasDialog::qualify);
    connect(this, &QDialog::accepted, this, &DCanvasDialog::finalize);
    connect(m_pUi->m_pDeviceBox, &QComboBox::currentIndexChanged, this, &DCanvasDialog::updateDevice);
    connect(m_pUi->m_pAspectBox, &QComboBox::currentIndexChanged, this, &DCanvasDialog::updateAspectText);
    connect(m_pUi->m_pAspectBox, &QComboBox::currentIndexChanged, this, &DCanvasDialog::onAspectPicked);
    connect(m_pUi->m_pCenter, &QCheckBox::stateChanged, this, &DCanvasDialog::onCenterCheckedChanged);
    connect(m_pUi->m_pCustomizeDeviceListButton, &QPushButton::clicked, this,
            &DCanvasDialog::onCustomDeviceListButtonPressed);
    connect(m_pUi->m_pInchesRadioButton, &QRadioButton::toggled, this, &DCanvasDialog::onInchesRadioButtonToggled);
    connect(m_pUi->m_pSizeEdit, &QLineEdit::textChanged, this, &DCanvasDialog::onSizeEditTextChanged);
    setWindowTitle(tr("Canvas Setup"));
    m_pUi->m_pDeviceBox->setFocus();
}

void DCanvasDialog::loadUnits()
{
    const QString units = appSettings().value(QLatin1String(kUnitsKey)).toString();
    // Any value other than "Metric", no setting included, means inches.
    m_bMetric = units == QLatin1String(kMetric);
    m_pUi->m_pUnitsLabel->setText(m_bMetric ? tr("cm") : tr("inches"));
    if (m_bMetric)
        m_pUi->m_pCentimetersRadioButton->setChecked(true);
    else
        m_pUi->m_pInchesRadioButton->setChecked(true);
}

void DCanvasDialog::loadDevices()
{
    QList<CCanvasRecord> table;
    QFile file(QString::fromLatin1(kDeviceTable));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            CCanvasRecord record;
            record.parseLine(file.readLine());
            table.append(record);
        }
    }
    // A stable sort keeps the file's order among names that compare equal.
    std::stable_sort(table.begin(), table.end(), &DCanvasDialog::deviceNameLess);

    const QSettings settings = appSettings();
    CCanvasRecord user;
    user.setName(QLatin1String(kUserDefined));
    const QVariant ratio = settings.value(QLatin1String(kUserAspectRatioKey));
    user.setAspect(ratio.isValid() ? storedNumber(ratio.toString()) : DefaultUserAspect);
    user.setAspectText(
        settings.value(QLatin1String(kUserAspectTextKey), QLatin1String(kDefaultUserAspectText)).toString());
    m_deviceList.clear();
    m_deviceList.append(user);
    m_deviceList.append(table);
    // User-defined first, then the table, then custom devices: the rest of the dialog takes index
    // 0 as the user-defined entry.
    loadCustomDevices();

    // Without a canvas the list is kept but neither box is filled.
    if (!m_pCanvas)
        return;
    m_nDeviceIndex = 0;
    QSet<QString> ratioTexts;
    for (int i = 0; i < m_deviceList.size(); ++i) {
        const CCanvasRecord &entry = m_deviceList.at(i);
        m_pUi->m_pDeviceBox->addItem(entry.name());
        // The first entry carrying a ratio text decides its value.
        if (!ratioTexts.contains(entry.aspectText())) {
            ratioTexts.insert(entry.aspectText());
            m_pUi->m_pAspectBox->addItem(entry.aspectText(), entry.aspect());
        }
        // A later entry of the same name wins.
        if (entry.name() == m_pCanvas->deviceName()) {
            m_nDeviceIndex = i;
            m_pCanvas->setListedDevice(true);
        }
    }
    m_pUi->m_pDeviceBox->setCurrentIndex(m_nDeviceIndex);
}

void DCanvasDialog::fitDeviceBox()
{
    QComboBox *pBox = m_pUi->m_pDeviceBox;
    int widest = 0;
    for (int i = 0; i < pBox->count(); ++i)
        widest = qMax(widest, pBox->fontMetrics().horizontalAdvance(pBox->itemText(i)));
    // The text in the box's frame beside its arrow, as the style lays them out.
    QStyleOptionComboBox option;
    option.initFrom(pBox);
    option.editable = pBox->isEditable();
    option.frame = pBox->hasFrame();
    const QSize text(widest, pBox->fontMetrics().height());
    // How much wider the box must be for its widest name; a 200 px box needing 260 px grows by 60.
    int grow = pBox->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, pBox).width() - pBox->width();
    // A custom device's name may be of any length: the window stays on the screen.
    if (const QScreen *pScreen = screen())
        grow = qMin(grow, pScreen->availableGeometry().width() - width());
    if (grow <= 0)
        return;
    pBox->resize(pBox->width() + grow, pBox->height());
    // The column at the right moves over; the fields below keep their places.
    for (QWidget *pRight : std::initializer_list<QWidget *>{m_pUi->m_pButtonBox, m_pUi->groupBox,
                                                           m_pUi->m_pCustomizeDeviceListButton})
        pRight->move(pRight->x() + grow, pRight->y());
    // Both bounds rise by the same amount, so a dialog of fixed width can still grow.
    setMinimumWidth(minimumWidth() + grow);
    setMaximumWidth(maximumWidth() + grow);
    resize(width() + grow, height());
}

void DCanvasDialog::loadCustomDevices()
{
    for (const QStringList &parts : customDeviceLines()) {
        CCanvasRecord record;
        record.setName(parts.at(0));
        record.setSize(storedNumber(parts.at(1)));
        record.setAspect(storedNumber(parts.at(2)));
        record.setAspectText(parts.at(3));
        m_deviceList.append(record);
    }
}

void DCanvasDialog::loadCustomAspects()
{
    for (const QStringList &parts : customDeviceLines()) {
        QString text = parts.at(3);
        // A text of two parts has each number reformatted with two decimals and trimmed, so
        // "16.00:9" lists as "16:9"; a part that is no number, or a text of another shape, stays
        // as typed.
        QStringList pieces = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        if (pieces.size() == 2) {
            for (QString &piece : pieces) {
                bool ok = false;
                const float value = UNumbers::finiteFloat(piece, &ok);
                if (ok)
                    piece = formatNumber(value, 2);
            }
            text = pieces.join(QLatin1Char(':'));
        }
        m_pUi->m_pAspectBox->addItem(text, storedNumber(parts.at(2)));
    }
}

void DCanvasDialog::selectAspect(float aspect, bool enabled)
{
    m_pUi->m_pAspectBox->setEnabled(enabled);
    // A ratio of 0 selects nothing and leaves the current item.
    if (aspect == 0.0f)
        return;
    double bestDistance = FarAway;
    int best = -1;
    for (int i = 0; i < m_pUi->m_pAspectBox->count(); ++i) {
        const double distance = std::abs(m_pUi->m_pAspectBox->itemData(i).toDouble() - double(aspect));
        // Strictly closer only, so on a tie the earlier item wins; for 1.5 among 1.333 and 1.778
        // the gaps are 0.167 and 0.278, and 1.333 is picked.
        if (bestDistance > distance) {
            bestDistance = distance;
            best = i;
        }
    }
    // An empty box leaves best at −1, which clears the selection.
    m_pUi->m_pAspectBox->setCurrentIndex(best);
}

void DCanvasDialog::selectCanvasAspect(float aspect, bool enabled)
{
    bool listed = false;
    for (int i = 0; i < m_pUi->m_pAspectBox->count() && !listed; ++i)
        listed = std::abs(m_pUi->m_pAspectBox->itemData(i).toDouble() - double(aspect)) < SameAspect;
    if (!listed && aspect > 0.0f) {
        // Its index is kept so dropCanvasAspectItem can remove it once a device is picked; a ratio
        // of 2.1 lists as "2.1:1".
        m_nCanvasAspectItem = m_pUi->m_pAspectBox->count();
        m_pUi->m_pAspectBox->addItem(formatNumber(aspect, AspectDecimals) + QStringLiteral(":1"), aspect);
    }
    selectAspect(aspect, enabled);
}

// Quietly: the device picked selects its ratio right after.
void DCanvasDialog::dropCanvasAspectItem()
{
    if (m_nCanvasAspectItem < 0)
        return;
    const QSignalBlocker blocker(m_pUi->m_pAspectBox);
    m_pUi->m_pAspectBox->removeItem(m_nCanvasAspectItem);
    m_nCanvasAspectItem = -1;
}

void DCanvasDialog::setSizeText(float diagonal, bool enabled)
{
    m_pUi->m_pSizeEdit->setEnabled(enabled);
    if (diagonal <= NoDiagonal)
        return;
    m_pUi->m_pSizeEdit->setText(m_bMetric ? formatNumber(inchesToCm(diagonal), CmDecimals)
                                          : formatNumber(diagonal, InchDecimals));
}

void DCanvasDialog::fillOrientations()
{
    // These data values are compared with canvas.orientation() in initialize and written back in
    // finalize.
    m_pUi->m_pOrientBox->addItem(tr("Portrait"), 1u);
    m_pUi->m_pOrientBox->addItem(tr("Landscape"), 2u);
}

void DCanvasDialog::fillToolbarRows(QComboBox *pBox, const QString &current)
{
    for (const SlotItem &item : kSlotItems)
        pBox->addItem(tr(item.text), QString::fromLatin1(item.value));
    // A row matching no item leaves the first item on show; finalize writes a row only when the
    // user moves off the item shown, so the canvas then keeps its own row.
    const int index = pBox->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        pBox->setCurrentIndex(index);
}

void DCanvasDialog::fillList(QComboBox *pBox, const QString &listPath, const QString &current)
{
    QStringList lines;
    SkinFiles::readLines(listPath, &lines);
    for (const QString &line : std::as_const(lines))
        pBox->addItem(line, line);
    const int index = pBox->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        pBox->setCurrentIndex(index);
}

// ---------------------------------------------------------------- user input

void DCanvasDialog::updateDevice(int index)
{
    // The box sends −1 while it is cleared, as in onCustomDeviceListButtonPressed.
    if (index < 0 || index >= m_deviceList.size())
        return;
    const CCanvasRecord entry = m_deviceList.at(index);
    // Set first: the ratio chosen below for a listed device must not be
    // taken as the user-defined entry's ratio.
    m_nDeviceIndex = index;
    // The device's ratio replaces the canvas's, even where the list shows both alike.
    m_bAspectPicked = true;
    dropCanvasAspectItem();
    // Only the user-defined entry takes a typed size and a chosen ratio.
    setSizeText(entry.size(), index == 0);
    selectAspect(entry.aspect(), index == 0);
    m_pUi->m_pAspectBox->setEnabled(index == 0);
}

void DCanvasDialog::updateAspectText(int index)
{
    // Only the user-defined entry takes the ratio picked; −1 comes while the box is cleared.
    if (index == -1 || m_nDeviceIndex != 0 || m_deviceList.isEmpty())
        return;
    CCanvasRecord &user = m_deviceList.first();
    user.setAspectText(m_pUi->m_pAspectBox->currentText());
    user.setAspect(m_pUi->m_pAspectBox->itemData(index).toFloat());
    QSettings settings = appSettings();
    // Stored as text with three decimals and a dot, which storedNumber reads back.
    settings.setValue(QLatin1String(kUserAspectRatioKey), QString::number(double(user.aspect()), 'f', 3));
    settings.setValue(QLatin1String(kUserAspectTextKey), user.aspectText());
    const float size = user.size();
    const float aspect = user.aspect();
    setSizeText(size, true);
    selectAspect(aspect, true);
}

void DCanvasDialog::onAspectPicked()
{
    m_bAspectPicked = true;
}

void DCanvasDialog::onCenterCheckedChanged(int state)
{
    m_pUi->m_pCenteringWillBeAppliedLabel->setVisible(state == Qt::Checked);
}

void DCanvasDialog::onInchesRadioButtonToggled(bool isChecked)
{
    QLineEdit *pEdit = m_pUi->m_pSizeEdit;
    if (isChecked) {
        m_pUi->m_pUnitsLabel->setText(tr("inches"));
        pEdit->setValidator(m_pInchesValidator);
        if (m_bMetric) {
            m_bMetric = false;
            // Converted only when the units really change; 25.4 cm becomes 9.99998, shown as "10"
            // once the zeros are trimmed.
            pEdit->setText(formatNumber(cmToInches(QLocale().toDouble(pEdit->text())), InchDecimals));
        }
    } else {
        m_pUi->m_pUnitsLabel->setText(tr("cm"));
        pEdit->setValidator(m_pCmValidator);
        if (!m_bMetric) {
            m_bMetric = true;
            pEdit->setText(formatNumber(inchesToCm(QLocale().toDouble(pEdit->text())), CmDecimals));
        }
    }
    // The units are saved at once, whether or not the dialog is accepted.
    appSettings().setValue(QLatin1String(kUnitsKey), QLatin1String(m_bMetric ? kMetric : kImperial));
}

void DCanvasDialog::applyValidatorLocale()
{
    const QLocale locale = validatorLocale();
    m_pInchesValidator->setLocale(locale);
    m_pCmValidator->setLocale(locale);
}

QString DCanvasDialog::sizeTextInInches() const
{
    const QString text = m_pUi->m_pSizeEdit->text();
    if (!m_bMetric)
        return text;
    // Text QLocale cannot read gives 0, so "0".
    return formatNumber(cmToInches(QLocale().toDouble(text)), InchDecimals);
}

void DCanvasDialog::onSizeEditTextChanged(const QString &)
{
    // There is nothing to check against before initialize has made the validators.
    if (!m_pInchesValidator)
        return;
    applyValidatorLocale();
    // Whether a size is acceptable is judged in inches.
    QString inches = sizeTextInInches();
    int position = 0;
    const bool acceptable = m_pInchesValidator->validate(inches, position) == QValidator::Acceptable;
    // Red marks a size outside MinDiagonal to MaxDiagonal inches or text that does not read as a
    // number.
    setTextColour(m_pUi->m_pSizeEdit, acceptable ? Qt::black : Qt::red);
}

// ---------------------------------------------------------------- closing

void DCanvasDialog::qualify()
{
    const QComboBox *pTop = m_pUi->m_pTopSlotBox;
    const QComboBox *pBottom = m_pUi->m_pBottomSlotBox;
    // An empty box has index −1 and holds no toolbar.
    const bool topToolbar = pTop->currentIndex() >= 0 && isToolbarUrl(pTop->currentData().toString());
    const bool bottomToolbar = pBottom->currentIndex() >= 0 && isToolbarUrl(pBottom->currentData().toString());
    if (!topToolbar && !bottomToolbar) {
        // Informs only: the canvas is written all the same.
        DMessageBox::warning(this, tr("Warning"),
                             tr("This Canvas does not include a toolbar.\n"
                                "With no toolbar, one at least one panel in your\n"
                                "project must contain a Setup Button, or else\n"
                                "downloading a control panel will not be possible."));
    }
    accept();
}

void DCanvasDialog::finalize()
{
    if (!m_pCanvas)
        return;
    // Starting from the canvas's own choice, every field the user left alone keeps its value.
    m_choice = m_pCanvas->choice();
    CCanvas::Settings &chosen = m_choice.settings;
    // Unchanged text in unchanged units keeps the exact stored size, not the rounded text on show.
    const bool sizeKept = m_pUi->m_pSizeEdit->text() == m_shown.sizeText && m_bMetric == m_shown.metric;
    const float size = sizeKept ? m_pCanvas->size() : QLocale().toFloat(sizeTextInInches());
    // A size that is not finite becomes 0, and the clamp then raises it to MinDiagonal.
    chosen.size = std::clamp(qIsFinite(size) ? size : 0.0f, float(MinDiagonal), float(MaxDiagonal));

    // A ratio the list rounds, or lists not at all, stays as it is.
    if (m_bAspectPicked && m_pUi->m_pAspectBox->currentIndex() >= 0)
        chosen.aspect = m_pUi->m_pAspectBox->currentData().toFloat();
    // A box's item, when the user picked one other than shown at opening:
    // the box shows the canvas's own value until then, listed or not.
    const auto picked = [](const QComboBox *pBox, int shown) {
        return pBox->currentIndex() >= 0 && pBox->currentIndex() != shown ? pBox->currentData() : QVariant();
    };
    if (const QVariant side = picked(m_pUi->m_pOrientBox, m_shown.orientation); side.isValid())
        chosen.orientation = side.toUInt();
    if (const QVariant row = picked(m_pUi->m_pTopSlotBox, m_shown.topSlot); row.isValid())
        m_choice.topRow = row.toString();
    if (const QVariant row = picked(m_pUi->m_pBottomSlotBox, m_shown.bottomSlot); row.isValid())
        m_choice.bottomRow = row.toString();
    if (const QVariant skin = picked(m_pUi->m_pSkinBox, m_shown.skin); skin.isValid())
        chosen.skin = skin.toString();
    if (const QVariant accent = picked(m_pUi->m_pAccentBox, m_shown.accent); accent.isValid())
        chosen.accent = accent.toString();
    // Centring is always written, changed or not.
    chosen.horizCenter = m_pUi->m_pCenter->isChecked();
    const int device = m_pUi->m_pDeviceBox->currentIndex();
    if (device >= 0 && device < m_deviceList.size())
        chosen.deviceName = m_deviceList.at(device).name();
}

void DCanvasDialog::onCustomDeviceListButtonPressed()
{
    DCustomDevicesEditDialog editor(this, m_bMetric);
    if (!editor.runModal())
        return;
    // Rebuilt as at opening; the slots are connected by now. The rebuild
    // picks no ratio of the user's.
    const bool picked = m_bAspectPicked;
    // Clearing the aspect box marks a ratio as picked through onAspectPicked, and loadDevices'
    // choice of device does so through updateDevice; hence the flag saved above and restored at
    // the end.
    m_pUi->m_pDeviceBox->clear();
    m_pUi->m_pAspectBox->clear();
    // The canvas's own ratio item went with the clear; selectCanvasAspect adds it again when still
    // needed.
    m_nCanvasAspectItem = -1;
    loadDevices();
    loadCustomAspects();
    fitDeviceBox();
    if (m_pCanvas)
        selectCanvasAspect(m_pCanvas->aspect(), m_nDeviceIndex == 0);
    m_bAspectPicked = picked;
}
