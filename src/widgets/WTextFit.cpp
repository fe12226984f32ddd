#include "widgets/WTextFit.h"

#include "widgets/WTextMeasure.h"

#include <QAtomicInteger>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// The Text's properties a fit is made of besides its box's size, in the
// order of WTextFit's m_targetProperties; a change of any refits.
const char *const TargetProperties[] = {"text",        "font",         "textFormat", "renderType",
                                        "leftPadding", "rightPadding", "topPadding", "bottomPadding"};
enum TargetProperty {
    TextProperty,
    FontProperty,
    FormatProperty,
    RenderTypeProperty,
    LeftPaddingProperty,
    RightPaddingProperty,
    TopPaddingProperty,
    BottomPaddingProperty
};

// A Text's properties as TargetProperties names them. Looked up by name once
// for each kind of Text, a panel's hundreds of captions being of a few: then
// taken by index, and looked up again where a name differs.
QList<QMetaProperty> propertiesOf(const QMetaObject *pMeta)
{
    constexpr int count = int(std::size(TargetProperties));
    static QHash<const QMetaObject *, QList<int>> indices;
    QList<QMetaProperty> properties;
    properties.reserve(count);
    if (const auto found = indices.constFind(pMeta); found != indices.cend()) {
        for (int which = 0; which < count; ++which) {
            const QMetaProperty property = pMeta->property(found->at(which));
            if (qstrcmp(property.name(), TargetProperties[which]) != 0)
                break;
            properties.append(property);
        }
        if (properties.size() == count)
            return properties;
        properties.clear();
    }
    // Kinds made while the editor runs are few; a kind gone may leave its place to another.
    if (indices.size() >= 256)
        indices.clear();
    QList<int> &known = indices[pMeta];
    known.clear();
    for (const char *name : TargetProperties) {
        known.append(pMeta->indexOfProperty(name));
        properties.append(pMeta->property(known.last()));
    }
    return properties;
}

// Text's text formats and render type, as its properties give them.
constexpr int PlainTextFormat = 0;
constexpr int RichTextFormat = 1;
constexpr int AutoTextFormat = 2;
constexpr int NativeRendering = 1;

// Every layout any fit has measured, and every box fitted.
QAtomicInteger<quint64> measures;
QAtomicInteger<quint64> fits;

// A text laid out in a box's width as the Text lays it out.
struct Measure
{
    qreal width = 0; // of the widest line
    qreal height = 0; // of all lines
    int lines = 0;
    int overWide = -1; // the first line wider than the box, or -1
    int linesInHeight = 0; // the lines whose bottom lies inside the box
    qreal wholeHeight = 0; // the bottom of the last of them
};

QTextOption textOption(bool wrap, bool designMetrics)
{
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setUseDesignMetrics(designMetrics);
    return option;
}

// Plain text: one line a paragraph, or broken at blanks into lines of the
// box's width, each line as high as the font's ascent and descent.
Measure measurePlain(const QString &text, const QFont &font, bool wrap, qreal width, qreal height,
                     bool designMetrics)
{
    ++measures;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    layout.setTextOption(textOption(wrap, designMetrics));
    Measure m;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, m.height));
        m.height += line.height();
        m.width = std::max(m.width, line.naturalTextWidth());
        if (m.overWide < 0 && line.naturalTextWidth() > width)
            m.overWide = m.lines;
        if (m.height <= height) {
            ++m.linesInHeight;
            m.wholeHeight = m.height;
        }
        ++m.lines;
    }
    layout.endLayout();
    return m;
}

// A line measured: the whole font, not its key, which leaves out some of what
// changes the layout (its hinting among them).
struct LineKey
{
    WTextFit::Look look; // at the size measured, without paddings
    QString text;
    bool operator==(const LineKey &other) const { return text == other.text && look == other.look; }
};

size_t qHash(const LineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.look.font, key.look.designMetrics, key.text);
}

// One line of the text (a line each of its own) in that font, render type and
// size, as a Text lays it out inside its paddings: the one measure of a single
// line, for every fit and every owner.
QSizeF lineWidthAndHeight(const WTextFit::Look &look, const QString &text, int pixelSize)
{
    LineKey key{look, text};
    key.look.font.setPixelSize(std::max(1, pixelSize));
    key.look.paddings = QMarginsF();
    // Shared by every fit: the faders of a panel show texts alike. A value's text changes with
    // every step: only the recent ones are kept.
    static QHash<LineKey, QSizeF> lines;
    auto found = lines.constFind(key);
    if (found == lines.constEnd()) {
        if (lines.size() >= 1024)
            lines.clear();
        const Measure m = measurePlain(text, key.look.font, false, 1e6, 1e6, key.look.designMetrics);
        found = lines.insert(key, QSizeF(m.width, m.height));
    }
    return *found;
}

// Rich or styled text, laid out as the Text lays out a document.
Measure measureMarkup(const QString &text, const QFont &font, bool wrap, qreal width, qreal height,
                      bool designMetrics)
{
    ++measures;
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setDefaultTextOption(textOption(wrap, designMetrics));
    document.setHtml(text);
    document.setTextWidth(wrap ? width : -1);
    Measure m;
    m.width = document.idealWidth();
    m.height = document.size().height();
    if (m.width > width)
        m.overWide = 0;
    // The lines from the top that lie whole inside the box: an owner that clips the rest shows them only.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *pLayout = block.layout();
        for (int i = 0; pLayout && i < pLayout->lineCount(); ++i) {
            const qreal bottom = pLayout->position().y() + pLayout->lineAt(i).y() + pLayout->lineAt(i).height();
            if (bottom > height)
                return m;
            ++m.linesInHeight;
            m.wholeHeight = bottom;
        }
    }
    return m;
}

// Whether a text of that format lays out otherwise than as plain text: an
// automatic one by its tags, a rich or styled one by its tags or entities,
// or by blanks and breaks that markup folds into one. An ampersand that
// begins no entity ("Öl & Gäste") is read as itself by markup too: it leaves
// the text plain, which the Text elides.
bool isMarkedUp(int format, const QString &text)
{
    if (format == PlainTextFormat)
        return false;
    if (format == AutoTextFormat)
        return Qt::mightBeRichText(text);
    static const QRegularExpression entity(QStringLiteral("&[^\\s&;]{1,8};"));
    return text.contains(QLatin1Char('<')) || text.contains(entity) || text.contains(QLatin1Char('\n'))
           || text.contains(QLatin1Char('\t')) || text.contains(QLatin1String("  ")) || text.startsWith(QLatin1Char(' '))
           || text.endsWith(QLatin1Char(' '));
}

Measure measureText(const WTextFit::Box &box, const QString &text, int pixelSize, bool wrap)
{
    const QFont font = box.look.sized(pixelSize);
    return box.markup ? measureMarkup(text, font, wrap, box.width, box.height, box.look.designMetrics)
                      : measurePlain(text, font, wrap, box.width, box.height, box.look.designMetrics);
}

// A text's lines as a layout of that width breaks them, with the width of each.
QList<QPair<QString, qreal>> brokenLines(const QString &text, const WTextFit::Look &look, int pixelSize, qreal width)
{
    ++measures;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, look.sized(pixelSize));
    layout.setTextOption(textOption(true, look.designMetrics));
    QList<QPair<QString, qreal>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = shown.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.append({part, line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

// The line cut short with the mark to the width, its start kept as far as
// it fits; the mark alone where not even a letter does.
QString elidedLine(const QString &line, const WTextFit::Look &look, int pixelSize, qreal width)
{
    const QChar mark(0x2026);
    const auto fits = [&](int length) {
        return length == 0 || lineWidthAndHeight(look, line.left(length) + mark, pixelSize).width() <= width;
    };
    int low = 0;
    int high = int(line.size()) - 1;
    while (low < high) {
        const int length = (low + high + 1) / 2;
        if (fits(length))
            low = length;
        else
            high = length - 1;
    }
    return line.left(low).trimmed() + mark;
}

// The text's lines at the floor, broken at blanks, a word wider than its line
// elided on its own: what the Text draws where that word would end the text.
QString withLongWordsElided(const WTextFit::Box &box, int pixelSize)
{
    QStringList shown;
    for (const auto &line : brokenLines(box.shown, box.look, pixelSize, box.width))
        shown << (line.second > box.width ? elidedLine(line.first, box.look, pixelSize, box.width) : line.first);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

// Below the window's content item, drawing nothing: its polish, which the
// window makes before it draws a frame, fits the fits made stale since the
// last one. A hidden window draws none: its stale fits are fitted as it hides.
class WTextFit::Polisher : public QQuickItem
{
public:
    static Polisher *of(QQuickWindow *pWindow)
    {
        static QHash<const QQuickWindow *, QPointer<Polisher>> polishers;
        QPointer<Polisher> &pPolisher = polishers[pWindow];
        if (!pPolisher || pPolisher->window() != pWindow) {
            pPolisher = new Polisher(pWindow);
            QObject::connect(pWindow, &QObject::destroyed, [pWindow] { polishers.remove(pWindow); });
        }
        return pPolisher;
    }

    void schedule(WTextFit *pFit)
    {
        m_fits.append(pFit);
        // One listed while the others are fitted is fitted with them.
        if (!m_bFitting)
            polish();
    }

    void fitAll()
    {
        // Telling an owner may move another caption's box, or its own: those
        // are fitted in this pass too, before the frame.
        const QScopedValueRollback<bool> fitting(m_bFitting, true);
        while (!m_fits.isEmpty()) {
            const QList<QPointer<WTextFit>> stale = std::exchange(m_fits, {});
            for (const QPointer<WTextFit> &pFit : stale) {
                if (!pFit || pFit->m_pPolisher != this)
                    continue;
                pFit->m_pPolisher = nullptr;
                pFit->fitAndNotify();
            }
        }
    }

protected:
    void updatePolish() override { fitAll(); }

private:
    explicit Polisher(QQuickWindow *pWindow)
        : QQuickItem(pWindow->contentItem())
    {
        connect(pWindow, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                fitAll();
        });
    }

    QList<QPointer<WTextFit>> m_fits;
    bool m_bFitting = false;
};

bool WTextFit::Box::operator==(const Box &other) const
{
    return shown == other.shown && texts == other.texts && look == other.look && width == other.width
           && height == other.height && wantedPixels == other.wantedPixels && markup == other.markup
           && elides == other.elides && ownCaption == other.ownCaption;
}

QString WTextFit::family()
{
    return QStringLiteral("Helvetica");
}

void WTextFit::registerQmlTypes()
{
    qmlRegisterType<WTextFit>("wtextfit", 1, 0, "TextFit");
    qmlRegisterUncreatableType<WTextFit>("wtextfit", 1, 0, "WTextFit",
                                         QStringLiteral("WTextFit names the fit's enum; the fit is a TextFit"));
    qmlRegisterSingletonType("wtextfit", 1, 0, "CaptionFont", [](QQmlEngine *, QJSEngine *pEngine) {
        QJSValue caption = pEngine->newObject();
        caption.setProperty(QStringLiteral("family"), family());
        return caption;
    });
}

quint64 WTextFit::measureCount()
{
    return measures.loadRelaxed();
}

quint64 WTextFit::fitCount()
{
    return fits.loadRelaxed();
}

WTextFit::WTextFit(QObject *pParent)
    : QObject(pParent)
{
}

WTextFit::~WTextFit() = default;

void WTextFit::classBegin()
{
    m_bComplete = false;
}

void WTextFit::componentComplete()
{
    m_bComplete = true;
    refit();
    lookChanged();
}

void WTextFit::setTarget(QQuickItem *pTarget)
{
    if (m_pTarget == pTarget)
        return;
    if (m_pTarget)
        disconnect(m_pTarget, nullptr, this, nullptr);
    m_pTarget = pTarget;
    m_targetProperties.clear();
    m_bFollowing = false;
    m_bTargetConnected = false;
    if (pTarget)
        connect(pTarget, &QQuickItem::windowChanged, this, &WTextFit::onTargetWindowChanged);
    emit targetChanged();
    refit();
    // A readable line or measure read before is the new target's from now on.
    if (m_bFollowingLook)
        followLook();
    lookChanged();
}

// Until its first fit the fit is stale and reads the Text when fitted: a
// target given for a moment while a control is made costs no connections.
void WTextFit::followTarget()
{
    if (m_bFollowing || !m_pTarget)
        return;
    m_bFollowing = true;
    // The size by the item's own signals: a connection by name costs twice theirs.
    connect(m_pTarget, &QQuickItem::widthChanged, this, &WTextFit::onTargetChanged);
    connect(m_pTarget, &QQuickItem::heightChanged, this, &WTextFit::onTargetChanged);
    connectTarget();
}

void WTextFit::connectTarget()
{
    if (m_bTargetConnected || !m_pTarget)
        return;
    m_bTargetConnected = true;
    // By index: a connection by QMetaMethod builds and compares both
    // signatures, which slots without arguments never need, and a panel
    // makes eight of them for each of its hundreds of captions.
    static const int lookSlot = staticMetaObject.indexOfSlot("onTargetLookChanged()");
    static const int textSlot = staticMetaObject.indexOfSlot("onTargetTextChanged()");
    static const int formatSlot = staticMetaObject.indexOfSlot("onTargetFormatChanged()");
    const QList<QMetaProperty> &properties = targetProperties();
    const auto follow = [&](int which, int slot) {
        if (properties.at(which).hasNotifySignal())
            QMetaObject::connect(m_pTarget, properties.at(which).notifySignalIndex(), this, slot);
    };
    for (const int which : {FontProperty, RenderTypeProperty, LeftPaddingProperty, RightPaddingProperty,
                            TopPaddingProperty, BottomPaddingProperty})
        follow(which, lookSlot);
    follow(TextProperty, textSlot);
    follow(FormatProperty, formatSlot);
}

qreal WTextFit::readableLineHeight() const
{
    followLookOnce();
    return m_rReadableLineHeight;
}

WTextMeasure WTextFit::measure() const
{
    followLookOnce();
    return WTextMeasure(m_measureLook, m_measureBox, m_bMeasureFits);
}

void WTextFit::followLookOnce() const
{
    if (m_bFollowingLook)
        return;
    auto *pSelf = const_cast<WTextFit *>(this);
    pSelf->followLook();
    pSelf->readLook(false);
}

WTextMeasure WTextFit::lookMeasure() const
{
    return WTextMeasure(look(), Box(), false);
}

void WTextFit::followLook()
{
    m_bFollowingLook = true;
    connectTarget();
}

void WTextFit::onTargetLookChanged()
{
    refit();
    // A binding that sizes the Text by its own measure sets its font while
    // it runs, after a new text and before the text is read here: the text
    // is read at its own signal, so that the font it set is no change.
    if (m_bFollowingLook && m_bComplete)
        readLook(true, false);
}

void WTextFit::onTargetTextChanged()
{
    // The owner's caption is fitted and measured, not the Text's text, which is then the fit's own output.
    if (!m_bOwnCaption)
        onTargetFormatChanged();
}

void WTextFit::onTargetFormatChanged()
{
    refit();
    if (m_bFollowingLook && m_bComplete)
        readLook(true, true);
}

void WTextFit::lookChanged()
{
    // While the QML around it is made, read once at its end.
    if (m_bFollowingLook && m_bComplete)
        readLook(true);
}

void WTextFit::readLook(bool tell, bool texts)
{
    // The Text taking the fitted size changes its font, neither the readable
    // line nor what it measures with: reading them costs no layout.
    Look drawn = look();
    const qreal height = drawn.lineHeightAt(ReadablePixels);
    if (height != m_rReadableLineHeight) {
        m_rReadableLineHeight = height;
        if (tell)
            emit readableLineHeightChanged();
    }
    drawn.font.setPixelSize(1);
    const bool fits = m_bComplete && m_pTarget;
    Box box;
    if (fits && texts) {
        box = readTexts(drawn);
    } else if (fits) {
        box = m_measureBox;
        box.look = drawn;
        box.look.paddings = QMarginsF();
    }
    if (drawn == m_measureLook && box == m_measureBox && fits == m_bMeasureFits)
        return;
    m_measureLook = drawn;
    m_measureBox = box;
    m_bMeasureFits = fits;
    if (tell)
        emit measureChanged();
}

const QList<QMetaProperty> &WTextFit::targetProperties() const
{
    // Looked up once a target: a fit reads them at every change of the Text.
    if (m_targetProperties.isEmpty() && m_pTarget)
        m_targetProperties = propertiesOf(m_pTarget->metaObject());
    return m_targetProperties;
}

void WTextFit::setPixels(qreal pixels)
{
    if (qFuzzyCompare(m_rPixels, pixels))
        return;
    m_rPixels = pixels;
    emit pixelsChanged();
    refit();
    lookChanged();
}

void WTextFit::setCaption(const QString &caption)
{
    m_bOwnCaption = true;
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit captionChanged();
    refit();
    lookChanged();
}

void WTextFit::setTexts(const QStringList &texts)
{
    if (m_texts == texts)
        return;
    m_texts = texts;
    emit textsChanged();
    refit();
    lookChanged();
}

int WTextFit::wantedPixels() const
{
    return std::max(1, qRound(m_rPixels));
}

int WTextFit::floorPixels() const
{
    return std::min(wantedPixels(), int(ReadablePixels));
}

void WTextFit::onTargetChanged()
{
    refit();
}

void WTextFit::onTargetWindowChanged()
{
    // Fitted before the new window's frame, or at once where none will come.
    if (m_bStale) {
        m_pPolisher = nullptr;
        refit();
    }
}

void WTextFit::refit()
{
    if (!m_bComplete || !m_pTarget)
        return;
    m_bStale = true;
    // A fit nobody follows, as one that only measures lines for its owner, is fitted when read.
    static const QMetaMethod fitSignal = QMetaMethod::fromSignal(&WTextFit::fitChanged);
    static const QMetaMethod floorSignal = QMetaMethod::fromSignal(&WTextFit::floorWordWidthChanged);
    static const QMetaMethod linesSignal = QMetaMethod::fromSignal(&WTextFit::shownLinesChanged);
    if (!isSignalConnected(fitSignal) && !isSignalConnected(floorSignal) && !isSignalConnected(linesSignal))
        return;
    QQuickWindow *pWindow = m_pTarget->window();
    if (!pWindow || !pWindow->isVisible()) {
        fitAndNotify();
        return;
    }
    if (m_pPolisher && m_pPolisher->window() == pWindow)
        return;
    Polisher *pPolisher = Polisher::of(pWindow);
    m_pPolisher = pPolisher;
    pPolisher->schedule(this);
}

const WTextFit &WTextFit::fitted() const
{
    // What reads the fit is given the one of the box as it is, not the last one.
    if (m_bStale)
        const_cast<WTextFit *>(this)->fitNow();
    return *this;
}

void WTextFit::fitAndNotify()
{
    if (m_bStale)
        fitNow();
    if (m_fit != m_notifiedFit) {
        m_notifiedFit = m_fit;
        emit fitChanged();
    }
    // A new box may break the same fit into other lines: laid out only where they are drawn.
    static const QMetaMethod linesSignal = QMetaMethod::fromSignal(&WTextFit::shownLinesChanged);
    if (isSignalConnected(linesSignal) && shownLines() != m_notifiedLines) {
        m_notifiedLines = shownLines();
        emit shownLinesChanged();
    }
    // Last: the owner may move the box when it learns the words' room, and
    // fits it anew, from the start, as it does.
    if (m_rFloorWordWidth != m_rNotifiedFloorWordWidth || m_rFloorLeastWidth != m_rNotifiedFloorLeastWidth
        || m_rFloorShownWordWidth != m_rNotifiedFloorShownWordWidth) {
        m_rNotifiedFloorWordWidth = m_rFloorWordWidth;
        m_rNotifiedFloorLeastWidth = m_rFloorLeastWidth;
        m_rNotifiedFloorShownWordWidth = m_rFloorShownWordWidth;
        emit floorWordWidthChanged();
    }
}

QVariant WTextFit::targetValue(int which) const
{
    return targetProperties().value(which).read(m_pTarget);
}

WTextFit::Look WTextFit::look() const
{
    Look look;
    if (!m_pTarget) {
        look.font = QFont(family());
        return look;
    }
    look.font = targetValue(FontProperty).value<QFont>();
    look.designMetrics = targetValue(RenderTypeProperty).toInt() != NativeRendering;
    look.paddings = QMarginsF(targetValue(LeftPaddingProperty).toReal(), targetValue(TopPaddingProperty).toReal(),
                              targetValue(RightPaddingProperty).toReal(), targetValue(BottomPaddingProperty).toReal());
    return look;
}

WTextFit::Box WTextFit::readBox() const
{
    const Look drawn = look();
    Box box = readTexts(drawn);
    // The box is the room inside its paddings, where the Text lays its lines out.
    const QSizeF room = drawn.inside(m_pTarget->width(), m_pTarget->height());
    box.width = room.width();
    box.height = room.height();
    return box;
}

WTextFit::Box WTextFit::readTexts(const Look &drawn) const
{
    Box box;
    // A caption given here is what the Text draws, fitted: the Text's own text is its outcome.
    box.shown = m_bOwnCaption ? m_caption : targetValue(TextProperty).toString();
    box.ownCaption = m_bOwnCaption;
    box.texts = m_texts;
    box.look = drawn;
    // Every measure sets its own size: the Text taking the fitted one is no change.
    box.look.font.setPixelSize(1);
    // The box is the room inside them.
    box.look.paddings = QMarginsF();
    box.wantedPixels = wantedPixels();
    const int format = targetValue(FormatProperty).toInt();
    box.elides = format != RichTextFormat;
    const auto marked = [format](const QString &text) { return isMarkedUp(format, text); };
    box.markup = marked(box.shown) || std::any_of(box.texts.cbegin(), box.texts.cend(), marked);
    return box;
}

const WTextFit &WTextFit::floorMeasured() const
{
    // The words' room hangs on the texts and the font, not on the box: an owner
    // that reads it as its box changes costs no fit of a box on its way.
    if (m_bStale && m_bComplete && m_pTarget)
        const_cast<WTextFit *>(this)->measureFloorWord(readBox());
    return *this;
}

void WTextFit::fitNow()
{
    m_bStale = false;
    if (!m_bComplete || !m_pTarget)
        return;
    followTarget();
    const Box box = readBox();
    if (m_bMeasured && box == m_box)
        return;
    // The unbroken sizes hang on the texts and the font only, not on the box or the wanted size.
    if (!m_bMeasured || box.texts != m_box.texts || box.look != m_box.look || box.markup != m_box.markup
        || (box.texts.isEmpty() && box.shown != m_box.shown)) {
        m_unbroken.clear();
        m_broken.clear();
    }
    m_box = box;
    m_bMeasured = true;
    ++fits;
    m_fit = fit(m_box, &m_unbroken, &m_broken);
    m_bLinesLaidOut = false;
    measureFloorWord(m_box);
}

QString WTextFit::shownLines() const
{
    const WTextFit &current = fitted();
    if (!current.m_bLinesLaidOut) {
        m_lines = m_bMeasured ? lines(m_box, m_fit).join(QLatin1Char('\n')) : QString();
        m_bLinesLaidOut = true;
    }
    return m_lines;
}

QStringList WTextFit::lines(const Box &box, const Fit &fitted)
{
    if (box.markup)
        return plainLines(fitted.text).split(QLatin1Char('\n'));
    if (fitted.text.isEmpty())
        return {};
    QStringList laidOut;
    if (fitted.wrapMode == NoWrap) {
        laidOut = fitted.text.split(QLatin1Char('\n'));
    } else {
        for (const auto &line : brokenLines(fitted.text, box.look, fitted.pixelSize, box.width))
            laidOut << line.first;
    }
    if (laidOut.size() > fitted.maximumLineCount) {
        const QStringList left = laidOut.mid(fitted.maximumLineCount - 1);
        laidOut = laidOut.mid(0, fitted.maximumLineCount - 1);
        laidOut << left.join(QLatin1Char(' '));
    }
    for (QString &line : laidOut) {
        if (box.look.line(line, fitted.pixelSize).width() > box.width)
            line = elidedLine(line, box.look, fitted.pixelSize, box.width);
    }
    return laidOut;
}

QSizeF WTextFit::Look::line(const QString &text, int pixelSize) const
{
    return lineWidthAndHeight(*this, text, pixelSize);
}

qreal WTextFit::Look::lineHeightAt(int pixelSize) const
{
    return line(QString(), pixelSize).height() + paddings.top() + paddings.bottom();
}

QSizeF WTextFit::Look::inside(qreal width, qreal height) const
{
    return QSizeF(width - paddings.left() - paddings.right(), height - paddings.top() - paddings.bottom());
}

QFont WTextFit::Look::sized(int pixelSize) const
{
    QFont sized = font;
    sized.setPixelSize(std::max(1, pixelSize));
    return sized;
}

bool WTextFit::Look::holds(const QString &text, int pixelSize, qreal width, qreal height) const
{
    const QSizeF size = line(text, pixelSize);
    const QSizeF room = inside(width, height);
    return size.width() <= room.width() && size.height() <= room.height();
}

int WTextFit::largestFitting(int low, int high, const std::function<bool(int)> &fits)
{
    int best = -1;
    while (low <= high) {
        const int size = (low + high + 1) / 2;
        if (fits(size)) {
            best = size;
            low = size + 1;
        } else {
            high = size - 1;
        }
    }
    return best;
}

qreal WTextFit::lineHeightAt(int pixelSize) const
{
    return lookMeasure().lineHeightAt(pixelSize);
}

bool WTextFit::holdsLines(int lines, qreal height) const
{
    return lookMeasure().holdsLines(lines, height);
}

bool WTextFit::holdsWhole(const QString &text, qreal width, qreal height) const
{
    return lookMeasure().holdsWhole(text, width, height);
}

int WTextFit::largestInWidth(const QString &text, qreal width, int pixels) const
{
    return lookMeasure().largestInWidth(text, width, pixels);
}

WTextFit::Fit WTextFit::fit(const Box &box, UnbrokenSizes *pUnbroken, BrokenSizes *pBroken)
{
    Fit result;
    result.pixelSize = std::max(1, box.wantedPixels);
    result.text = box.shown;
    QStringList texts = box.texts.isEmpty() ? QStringList{box.shown} : box.texts;
    texts.removeAll(QString());
    if (texts.isEmpty() || box.width <= 0 || box.height <= 0)
        return result;
    const int wanted = result.pixelSize;
    const int floor = std::min(wanted, int(ReadablePixels));

    UnbrokenSizes local;
    UnbrokenSizes &unbroken = pUnbroken ? *pUnbroken : local;
    const auto fitsUnbroken = [&](int size) {
        auto found = unbroken.constFind(size);
        if (found == unbroken.constEnd()) {
            QSizeF largest;
            for (const QString &text : std::as_const(texts)) {
                if (box.markup) {
                    const Measure m = measureText(box, text, size, false);
                    largest = largest.expandedTo(QSizeF(m.width, m.height));
                } else {
                    largest = largest.expandedTo(box.look.line(text, size));
                }
            }
            found = unbroken.insert(size, largest);
        }
        return found->width() <= box.width && found->height() <= box.height;
    };
    BrokenSizes localBroken;
    BrokenSizes &broken = pBroken ? *pBroken : localBroken;
    const auto fitsBroken = [&](int size) {
        if (fitsUnbroken(size))
            return true;
        const QSizeF whole = unbroken.value(size);
        // One line does not hold it: broken, it is no lower than on one line, and two lines at least.
        if (whole.height() > box.height || 2 * box.look.line(QString(), size).height() > box.height)
            return false;
        const QPair<int, qreal> key(size, box.width);
        auto found = broken.constFind(key);
        if (found == broken.constEnd()) {
            // Many widths pass by while a control is resized: only the recent ones are kept.
            if (broken.size() >= 256)
                broken.clear();
            bool overWide = false;
            qreal highest = 0;
            for (const QString &text : std::as_const(texts)) {
                const Measure m = measureText(box, text, size, true);
                overWide = overWide || m.overWide >= 0;
                highest = std::max(highest, m.height);
            }
            found = broken.insert(key, BrokenSize{highest, overWide});
        }
        return !found->overWide && found->height <= box.height;
    };

    if (fitsUnbroken(wanted))
        return result;
    // The largest size at which the lines fit, on one line or more: a caption that fits
    // one line only when shrunk is broken where its lines are then drawn larger.
    int size = largestFitting(floor, wanted - 1, fitsUnbroken);
    const int brokenSize = largestFitting(std::max(size + 1, floor), wanted, fitsBroken);
    size = std::max(size, brokenSize);
    if (size >= 0) {
        result.pixelSize = size;
        return result;
    }

    // Nothing fits whole: at the floor, broken at blanks, the shown lines
    // end where the box has no room under them or at a word wider than its
    // line, and the Text elides the last of them.
    result.pixelSize = floor;
    const Measure m = measureText(box, box.shown, floor, true);
    result.holdsALine = m.linesInHeight > 0;
    if (!box.elides || box.markup) {
        result.overhangWidth = std::max(0.0, m.width - box.width);
        result.overhangHeight = std::max(0.0, m.height - box.height);
        result.overflows = result.overhangWidth > 0 || result.overhangHeight > 0;
        if (result.overhangHeight > 0)
            result.wholeLinesHeight = m.wholeHeight;
        return result;
    }
    int lines = std::max(1, m.linesInHeight);
    if (m.overWide >= 0 && box.ownCaption) {
        result.text = withLongWordsElided(box, floor);
    } else if (m.overWide >= 0) {
        // The Text elides a line only when text follows it, or when it is the
        // only one: a last line too wide ends the caption at the line before.
        const bool last = m.overWide == m.lines - 1;
        lines = std::min(lines, last && m.overWide > 0 ? m.overWide : m.overWide + 1);
    }
    if (lines < m.lines)
        result.maximumLineCount = lines;
    return result;
}

// ---------------------------------------------------------------- what an owner lays out around its caption

void WTextFit::measureFloorWord(const Box &box)
{
    Look floor = box.look;
    floor.font.setPixelSize(floorPixels());
    const QStringList texts = box.texts.isEmpty() ? QStringList{box.shown} : box.texts;
    if (floor == m_floorWordLook && texts == m_floorWordTexts && box.shown == m_floorWordShown)
        return;
    m_floorWordLook = floor;
    m_floorWordTexts = texts;
    m_floorWordShown = box.shown;
    const auto widthOf = [&](const QString &text) { return floor.line(text, floorPixels()).width(); };
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    qreal widest = 0;
    for (const QString &text : texts) {
        for (const QString &word : text.split(blanks, Qt::SkipEmptyParts))
            widest = std::max(widest, widthOf(word));
    }
    const QStringList shownWords = box.shown.split(blanks, Qt::SkipEmptyParts);
    // Markup's words are not the text's: it is cut at the box, not left out.
    const qreal least = box.markup || shownWords.isEmpty()
                            ? 0
                            : std::min(widthOf(shownWords.first()), widthOf(shownWords.first().left(1) + QChar(0x2026)));
    qreal shownWidest = 0;
    for (const QString &word : shownWords)
        shownWidest = std::max(shownWidest, widthOf(word));
    m_rFloorWordWidth = widest;
    m_rFloorLeastWidth = least;
    m_rFloorShownWordWidth = shownWidest;
}

QString WTextFit::plainLines(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    QString plain = document.toPlainText();
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return plain;
}

bool WTextFit::holdsMarkup(const QString &text)
{
    return isMarkedUp(RichTextFormat, text);
}

int WTextFit::wholeSize(const QStringList &texts, qreal width, qreal height, int pixels) const
{
    return lookMeasure().wholeSize(texts, width, height, pixels);
}

int WTextFit::wholeSizeIn(qreal width, qreal height) const
{
    // The only measure that reads the texts: it fits them.
    const Look drawn = look();
    const bool fits = m_bComplete && m_pTarget;
    return WTextMeasure(drawn, fits ? readTexts(drawn) : Box(), fits).wholeSizeIn(width, height);
}

// ---------------------------------------------------------------- a caption inside its control's border

namespace {

// At a caption's sides, besides the border's width.
constexpr qreal BorderMargin = 3;
// Of a round corner's radius: where a line reaching its box's corner would cross the curve.
constexpr qreal CornerShare = 0.3;
// Above and below a caption, besides the border's width.
constexpr qreal LineMargin = 1;

} // namespace

qreal WTextFit::borderInset(qreal borderWidth, qreal radius)
{
    return BorderMargin + borderWidth + CornerShare * radius;
}

qreal WTextFit::borderInsetAbove(qreal borderWidth)
{
    return borderWidth + LineMargin;
}

qreal WTextFit::insetBeside(qreal room, qreal full, qreal word, qreal least)
{
    if (room - 2 * full >= word)
        return full;
    if (room >= word + 0.5)
        return (room - word) / 2 - 0.25;
    if (room - 2 * full >= least)
        return full;
    return std::max<qreal>(0, (room - least) / 2 - 0.25);
}
