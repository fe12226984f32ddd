/*
 * Builds either a fader control or level buttons, each bound to a fake gain node whose level runs
 * from -60 to a chosen maximum, together with that canvas's property pages. Only the chosen holder
 * is created; the other stays null. pages and widget point into it for the tests.
 */
#include "LevelControlFixture.h"

#include "support/FakeNodes.h"
#include "widgets/WSlider.h"

#include <QXmlAttributes>

namespace {

// The level property as the node parses it: empty value, min -60, max as given.
QXmlAttributes levelProperty(const QString &max)
{
    QXmlAttributes attributes;
    attributes.append(QStringLiteral("name"), QString(), QStringLiteral("name"), QStringLiteral("level"));
    attributes.append(QStringLiteral("value"), QString(), QStringLiteral("value"), QString());
    attributes.append(QStringLiteral("max"), QString(), QStringLiteral("max"), max);
    attributes.append(QStringLiteral("min"), QString(), QStringLiteral("min"), QStringLiteral("-60"));
    return attributes;
}

} // namespace

// pages is built from fader.fx, so fader must come first among the struct's members, as it does;
// members initialise in declaration order.
LevelControlFixture::Fader::Fader()
    : fader(FaderFixture::range(QStringLiteral("-40"), QStringLiteral("10"), QStringLiteral("0.5")),
            QStringLiteral("Level"), QStringLiteral("Main"), levelNode())
    , pages(fader.fx)
{
}

// As in Fader, buttons precedes pages, so buttons.fx exists when pages is built.
LevelControlFixture::Buttons::Buttons()
    : buttons(QStringLiteral("levelbutton"),
              {{"x", "100"}, {"y", "100"}, {"width", "80"}, {"height", "150"}, {"text", "Level"}},
              BoundWidgetFixture::range(QStringLiteral("-40"), QStringLiteral("10"), QStringLiteral("0.5")),
              QStringLiteral("range"), levelNode(), QStringLiteral("Level"), QStringLiteral("LevelButtons"))
    , pages(buttons.fx)
{
}

LevelControlFixture::LevelControlFixture(bool levelButtons)
{
    if (levelButtons) {
        m_pButtons = std::make_unique<Buttons>();
        pages = &m_pButtons->pages;
        // Both pointers point into the holder the unique_ptr owns, so they stay valid only while
        // this fixture lives.
        widget = m_pButtons->buttons.widget;
    } else {
        m_pFader = std::make_unique<Fader>();
        pages = &m_pFader->pages;
        widget = m_pFader->fader.fader;
    }
}

// Defined here, where Fader and Buttons are complete types, as unique_ptr needs in order to delete
// them.
LevelControlFixture::~LevelControlFixture() = default;

FakeNode *LevelControlFixture::levelNode(const QString &max)
{
    auto *pNode = new FakeNode;
    pNode->setTitle(QStringLiteral("Gain"));
    pNode->parseAttributes(levelProperty(max));
    return pNode;
}
