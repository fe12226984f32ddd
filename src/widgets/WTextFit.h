#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSizeF>
#include <QStringList>

#include <functional>

class WTextMeasure;

// How a control's caption fits its box, the same way in every control: drawn
// at `pixels` while it fits; else at the largest size, not below a readable
// floor, at which its lines fit the box in width and height, on one line or
// broken at blanks into as many as the box holds, whichever is drawn larger
// (whatever the font: a narrower one never reads smaller); at the floor, a word
// still wider than its line is elided on a line of its own, the words after it
// taking the lines that follow, and a last line the box has no room under is
// elided. A word is never split.
// The Text cannot elide a line that others follow: an owner that gives the
// fit its `caption` has the Text draw `shownText`, the caption's lines with
// such a word elided. Given only the Text's own text, a word wider than its
// line ends what is shown.
// The target (a Text) is measured with the layout it draws with, not with
// copies of it: its text, font, box (inside its paddings), text format and
// render type are read from it when one of them has changed, and the Text
// binds its pixel size, wrap mode and line count to what is given here. `texts` lists every text
// it may show in the box (empty: just its own), so that a switch between
// them keeps one size. Rich text cannot be elided by the Text: at the floor
// it is broken at blanks, and `overflows` and the overhangs tell that a word
// is wider than its line or the lines higher than the box, and by how much,
// for the owner to clip.
// A change measures once: the unbroken sizes of the texts are kept by pixel
// size, and their heights broken into lines by pixel size and width, until the
// texts or the font's family, weight or style change, so that a new box or
// wanted size costs no layout of what was measured before.
// A change fits once, with the final box: an owner that binds the Text's width
// and height apart changes them one after the other, and a fit between them
// would be of a box that never exists. So a change only marks the fit stale
// and the window fits it before it draws its next frame (in its polish pass),
// however many changes came before, and the Text takes it then; what reads
// the fit meanwhile gets it fitted at once. A Text that no shown window will
// draw is fitted at once.
// Plain and rich text are measured as the Text lays them out. Styled text (a
// Text's automatic format meeting tags) is measured as rich text, which breaks
// lines the same way but may differ by a blank or an entity's width; the
// overhangs cover what that leaves over.
// Every kind's caption goes through this fit: a Text that wraps draws the
// fit's text as it is given here; one that draws lines as they stand, as the
// level buttons' caption above its value, draws `shownLines`, the lines of
// the caption in its box; a single line is sized by its measure's largestInWidth.
// Every caption is drawn in one family, family(), which QML reads as
// CaptionFont.family.
class WTextFit : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("widgets/WTextMeasure.h")
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(qreal pixels READ pixels WRITE setPixels NOTIFY pixelsChanged)
    Q_PROPERTY(QStringList texts READ texts WRITE setTexts NOTIFY textsChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    // The caption as the Text draws it: its own while every word fits its line.
    Q_PROPERTY(QString shownText READ shownText NOTIFY fitChanged)
    // The lines of the caption in its box, one a line, as the fit lays them
    // out: for a Text that draws them as they stand, unwrapped.
    Q_PROPERTY(QString shownLines READ shownLines NOTIFY shownLinesChanged)
    Q_PROPERTY(int pixelSize READ pixelSize NOTIFY fitChanged)
    Q_PROPERTY(int wrapMode READ wrapMode NOTIFY fitChanged)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount NOTIFY fitChanged)
    Q_PROPERTY(bool overflows READ overflows NOTIFY fitChanged)
    // False when not even one line at the floor fits the box's height: the
    // owner leaves the text out rather than draw it outside the box.
    Q_PROPERTY(bool holdsALine READ holdsALine NOTIFY fitChanged)
    // How much wider and higher than the box the lines are, when they overflow it.
    Q_PROPERTY(qreal overhangWidth READ overhangWidth NOTIFY fitChanged)
    Q_PROPERTY(qreal overhangHeight READ overhangHeight NOTIFY fitChanged)
    // Where lines overflow the box's height, how high the lines from the top
    // that lie whole inside it are: an owner that clips the rest moves them
    // down by what is left, so that the clip cuts no line.
    Q_PROPERTY(qreal wholeLinesHeight READ wholeLinesHeight NOTIFY fitChanged)

    // ---- what an owner lays out around its caption
    // The width of the widest word of the texts at the floor, in the
    // target's font: the least room its caption needs to be elided nowhere
    // but at its end. The owner of an image beside it asks how far the image
    // may give way.
    Q_PROPERTY(qreal floorWordWidth READ floorWordWidth NOTIFY floorWordWidthChanged)
    // The least width that shows something of the text at the floor: its
    // first word whole, or its first letter and the elision mark. A box
    // narrower cannot show it but cut: the owner leaves it out.
    Q_PROPERTY(qreal floorLeastWidth READ floorLeastWidth NOTIFY floorWordWidthChanged)
    // The width of the widest word of the text shown now, at the floor: the
    // room a margin around it gives way to before one of its words is elided.
    Q_PROPERTY(qreal floorShownWordWidth READ floorShownWordWidth NOTIFY floorWordWidthChanged)
    // How high the target lays out one line at the readable size, its
    // paddings included: the least room a layout of lines leaves a caption.
    // It follows the target's font, render type and paddings.
    Q_PROPERTY(qreal readableLineHeight READ readableLineHeight NOTIFY readableLineHeightChanged)
    // What QML measures single lines with (holdsLines, holdsWhole,
    // largestInWidth, largestForLines, wholeSize, wholeSizeIn): the target's
    // look and the fit's texts as they are now. A new one at every change of
    // them, so a binding that measures through it follows the Text.
    Q_PROPERTY(WTextMeasure measure READ measure NOTIFY measureChanged)

public:
    // The smallest size a caption is drawn at, on one line or more, before a
    // word is elided, in the canvas's own units as the controls' boxes are; every
    // control's QML reads it from here (WTextFit.ReadablePixels).
    enum Metric { ReadablePixels = 7 };
    Q_ENUM(Metric)
    // Text's wrap modes and its unlimited line count.
    static constexpr int NoWrap = 0;
    static constexpr int WordWrap = 1;
    static constexpr int AnyLines = 2147483647;

    // The family every control's caption is drawn in.
    static QString family();
    // Registers the fit as TextFit, its enum under WTextFit and the family as CaptionFont.family.
    static void registerQmlTypes();
    // How many layouts the fits of this process have measured: what a change costs.
    static quint64 measureCount();
    // How many boxes the fits of this process have fitted: one a change.
    static quint64 fitCount();

    explicit WTextFit(QObject *pParent = nullptr);
    ~WTextFit() override;

    QQuickItem *target() const { return m_pTarget; }
    void setTarget(QQuickItem *pTarget);
    qreal pixels() const { return m_rPixels; }
    void setPixels(qreal pixels);
    QStringList texts() const { return m_texts; }
    void setTexts(const QStringList &texts);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    int wantedPixels() const;
    int floorPixels() const;
    int pixelSize() const { return fitted().m_fit.pixelSize; }
    int wrapMode() const { return fitted().m_fit.wrapMode; }
    int maximumLineCount() const { return fitted().m_fit.maximumLineCount; }
    bool overflows() const { return fitted().m_fit.overflows; }
    bool holdsALine() const { return fitted().m_fit.holdsALine; }
    qreal overhangWidth() const { return fitted().m_fit.overhangWidth; }
    qreal overhangHeight() const { return fitted().m_fit.overhangHeight; }
    qreal wholeLinesHeight() const { return fitted().m_fit.wholeLinesHeight; }
    QString shownText() const { return fitted().m_fit.text; }
    QString shownLines() const;

    // What a layout of single lines asks of the Text it draws them in, the
    // target, as WTextMeasure measures them in its look now. QML measures
    // through `measure`, which follows the Text, and reads the readable
    // line's height as readableLineHeight.
    qreal lineHeightAt(int pixelSize) const;
    bool holdsLines(int lines, qreal height) const;
    bool holdsWhole(const QString &text, qreal width, qreal height) const;
    int largestInWidth(const QString &text, qreal width, int pixels) const;
    // The lines a user reads in a text, markup read as a Text reads it, one a line.
    Q_INVOKABLE static QString plainLines(const QString &text);

    // Nothing is measured while the QML around it is made: only its end state counts.
    void classBegin() override;
    void componentComplete() override;

    // ---- what an owner lays out around its caption
    qreal floorWordWidth() const { return floorMeasured().m_rFloorWordWidth; }
    qreal floorLeastWidth() const { return floorMeasured().m_rFloorLeastWidth; }
    qreal floorShownWordWidth() const { return floorMeasured().m_rFloorShownWordWidth; }
    qreal readableLineHeight() const;
    WTextMeasure measure() const;
    // Whether the text lays out otherwise as rich text than as plain text (by
    // its tags, entities, or blanks and breaks that markup folds into one):
    // a text that does not can be drawn as plain text, which the Text elides.
    static bool holdsMarkup(const QString &text);
    // The largest pixel size up to `pixels`, not below the readable floor,
    // at which every one of the texts fits a box of that size unbroken, as
    // the single lines above are measured; 0 where none does. For texts
    // drawn apart in boxes of one size, as a scale's numbers are.
    int wholeSize(const QStringList &texts, qreal width, qreal height, int pixels) const;
    // The size this fit would draw its texts at in a box of the Text that
    // size, on as many lines as it breaks them into; 0 where it would elide
    // a word or leave a line out. For an owner that weighs how much room to
    // give its caption, broken or not.
    int wholeSizeIn(qreal width, qreal height) const;

    // ---- a caption inside its control's border, the same way in every kind
    // How far a caption keeps inside the border at its sides: three units
    // besides the border's own width, and a share of the radius of the
    // border's round corners or ends more, where a line reaching its box's
    // corner would cross the curve. A caption clear of the corners gives no
    // radius.
    Q_INVOKABLE static qreal borderInset(qreal borderWidth, qreal radius);
    // Above and below, a unit off the border: its lines' own leading adds to it.
    Q_INVOKABLE static qreal borderInsetAbove(qreal borderWidth);
    // The inset at either side of a caption in a room that wide: `full`
    // where the room holds it and the widest word the caption shows at the
    // readable size (`word`); narrower, the inset gives way to that word;
    // where the word is elided all the same, it stays, down to the room the
    // caption's least shown width takes (`least`: its first letter and the
    // elision mark). A kind that elides a word rather than give way to it
    // gives `least` for the word.
    Q_INVOKABLE static qreal insetBeside(qreal room, qreal full, qreal word, qreal least);

    // How a Text lays out its lines: its font, render type and paddings; what
    // every measure of a caption reads.
    struct Look
    {
        QFont font;
        bool designMetrics = true;
        QMarginsF paddings;
        // One line of the text (a line each of its own) at that size: how
        // wide and high the Text lays it out inside its paddings. Every single
        // line, of a fit's texts or an owner's, is measured so, once for every fit.
        QSizeF line(const QString &text, int pixelSize) const;
        // How high the Text is with one line at that size, its paddings included.
        qreal lineHeightAt(int pixelSize) const;
        // The room a box of the Text leaves its lines inside its paddings.
        QSizeF inside(qreal width, qreal height) const;
        // Whether the text's line at that size fits inside a box of the Text.
        bool holds(const QString &text, int pixelSize, qreal width, qreal height) const;
        // The font at that size.
        QFont sized(int pixelSize) const;
        bool operator==(const Look &other) const
        {
            return designMetrics == other.designMetrics && paddings == other.paddings && font == other.font;
        }
        bool operator!=(const Look &other) const { return !(*this == other); }
    };
    // What a caption is drawn with in a box.
    struct Fit
    {
        int pixelSize = 12;
        int wrapMode = WordWrap;
        int maximumLineCount = AnyLines;
        bool overflows = false;
        bool holdsALine = true;
        qreal overhangWidth = 0;
        qreal overhangHeight = 0;
        qreal wholeLinesHeight = 0;
        QString text; // what the Text draws, where the owner gave the caption
        bool operator==(const Fit &other) const
        {
            return pixelSize == other.pixelSize && wrapMode == other.wrapMode && text == other.text
                   && maximumLineCount == other.maximumLineCount && overflows == other.overflows
                   && holdsALine == other.holdsALine
                   && overhangWidth == other.overhangWidth && overhangHeight == other.overhangHeight
                   && wholeLinesHeight == other.wholeLinesHeight;
        }
        bool operator!=(const Fit &other) const { return !(*this == other); }
    };
    // What the box and its texts give: the fitted one is `shown`, the one
    // the Text draws; `texts` are all it may show (shown among them or not).
    struct Box
    {
        QString shown;
        QStringList texts;
        Look look; // no paddings: width and height are the room inside them; each measure sets its size
        qreal width = 0;
        qreal height = 0;
        int wantedPixels = 12;
        bool markup = false; // laid out as a document: rich or styled text
        bool elides = true; // false for rich text, which the Text does not elide
        bool ownCaption = false; // the owner gave the caption: a line may be elided before others
        bool operator==(const Box &other) const;
        bool operator!=(const Box &other) const { return !(*this == other); }
    };
    // The unbroken size of the widest and of the highest of a box's texts,
    // by pixel size: it does not depend on the box, only on texts and font.
    using UnbrokenSizes = QHash<int, QSizeF>;
    // The texts broken at blanks into lines of a width, by pixel size and
    // width: how high the highest is, and whether a word of one is wider
    // than its line. It does not depend on the box's height.
    struct BrokenSize
    {
        qreal height = 0;
        bool overWide = false;
    };
    using BrokenSizes = QHash<QPair<int, qreal>, BrokenSize>;
    // The largest size up to the wanted one at which the lines fit the box,
    // whether that is on one line or on more.
    static Fit fit(const Box &box, UnbrokenSizes *pUnbroken = nullptr, BrokenSizes *pBroken = nullptr);
    // The lines of a caption in a box as fitted: each within the box's width,
    // a word too wide elided on its own, as many as the box holds, the last
    // of them taking the words of those left out, elided. Markup's lines are
    // those a user reads, as the Text breaks them.
    static QStringList lines(const Box &box, const Fit &fitted);
    // The largest size from `low` to `high` at which `fits` holds, searched
    // as if it held below some size only; -1 where it holds at none.
    static int largestFitting(int low, int high, const std::function<bool(int)> &fits);

signals:
    void targetChanged();
    void pixelsChanged();
    void textsChanged();
    void captionChanged();
    void fitChanged();
    void shownLinesChanged();
    void floorWordWidthChanged();
    void readableLineHeightChanged();
    void measureChanged();

private slots:
    void onTargetChanged();
    void onTargetWindowChanged();
    void onTargetLookChanged();
    void onTargetTextChanged();
    void onTargetFormatChanged();

private:
    // A window's item whose polish fits that window's stale fits.
    class Polisher;
    // A change: fitted before the next frame, or at once where no frame will come.
    void refit();
    // Fits the Text's box as it is now, telling nobody.
    void fitNow();
    // Fits a stale box now and tells the owner what changed since it was last told.
    void fitAndNotify();
    // This fit, fitted if stale: what its getters read.
    const WTextFit &fitted() const;
    // This fit, its words' room measured if stale.
    const WTextFit &floorMeasured() const;
    // One of the target's properties, as TargetProperties names them.
    QVariant targetValue(int which) const;
    const QList<QMetaProperty> &targetProperties() const;
    // Refits at every change of the target's text (but for an owner's caption), font and box from its first fit on.
    void followTarget();
    // The target's signals of a change of its text, format or look, connected
    // once for both the fit and the look it measures with.
    void connectTarget();
    // The target's look, or a plain Text's in the captions' family where there is none.
    Look look() const;
    // What the Text gives a fit now.
    Box readBox() const;
    // The same without its size, of the Text in that look.
    Box readTexts(const Look &drawn) const;
    // What the Text measures single lines with now, its look alone, read anew.
    WTextMeasure lookMeasure() const;

    QPointer<QQuickItem> m_pTarget;
    mutable QList<QMetaProperty> m_targetProperties; // of the target, as TargetProperties names them
    bool m_bFollowing = false;
    bool m_bTargetConnected = false;
    qreal m_rPixels = 12;
    QStringList m_texts;
    QString m_caption;
    bool m_bOwnCaption = false;
    // What the last fit was made of, so that a change that leaves it (the
    // Text's own font taking the fitted size) costs no measuring.
    Box m_box;
    UnbrokenSizes m_unbroken;
    BrokenSizes m_broken;
    bool m_bComplete = true;
    bool m_bMeasured = false;
    bool m_bStale = false;
    Fit m_fit;
    Fit m_notifiedFit; // what the owner was last told
    // The lines of the last fit, laid out when first read.
    mutable QString m_lines;
    mutable bool m_bLinesLaidOut = false;
    QString m_notifiedLines;
    QPointer<QQuickItem> m_pPolisher; // of the window that fits it before its next frame

    // ---- what an owner lays out around its caption
    void measureFloorWord(const Box &box);
    // What the floor's word width was measured from: the look at the floor's size.
    Look m_floorWordLook;
    QStringList m_floorWordTexts;
    QString m_floorWordShown;
    qreal m_rFloorWordWidth = 0;
    qreal m_rFloorLeastWidth = 0;
    qreal m_rFloorShownWordWidth = 0;
    qreal m_rNotifiedFloorWordWidth = 0;
    qreal m_rNotifiedFloorLeastWidth = 0;
    qreal m_rNotifiedFloorShownWordWidth = 0;
    // Measures the readable line and reads the look to measure with, and
    // again at every change of the target's look or texts from then on.
    void followLook();
    // Follows them from the first read of readableLineHeight or measure:
    // most fits have no owner that lays out lines.
    void followLookOnce() const;
    // Reads them anew where followed and tells what changed. After a refit:
    // what the owner learns from the fit first, as the words' room, is then
    // of the new texts, and a binding that measures through it moves the
    // box no more.
    void lookChanged();
    // Reads them, telling what changed or not: a binding reading them the
    // first time is told nothing. The Text's texts too, or its look alone.
    void readLook(bool tell, bool texts = true);
    bool m_bFollowingLook = false;
    qreal m_rReadableLineHeight = 0;
    // What `measure` was last made of.
    Look m_measureLook;
    Box m_measureBox;
    bool m_bMeasureFits = false;
};
