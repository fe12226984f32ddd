#pragma once

#include "support/BoundWidgetFixture.h"
#include "support/FaderFixture.h"
#include "support/PropPageFixture.h"

#include <memory>

class FakeNode;
class WWidget;

// The fader of a built-in fader control, or level buttons, bound to a block
// whose level may be set from -60 to 12 and ranged from -40 to 10 in steps of
// 0.5, with the property pages of its canvas: for tables that try both pages.
class LevelControlFixture
{
public:
    explicit LevelControlFixture(bool levelButtons);
    ~LevelControlFixture();

    // A block whose level may be set from -60 to max.
    static FakeNode *levelNode(const QString &max = QStringLiteral("12"));

    // The fader control, and the level buttons, each with its canvas's property pages.
    struct Fader
    {
        Fader();
        FaderFixture fader;
        PropPageFixture pages;
    };
    struct Buttons
    {
        Buttons();
        BoundWidgetFixture buttons;
        PropPageFixture pages;
    };

    PropPageFixture *pages = nullptr;
    WWidget *widget = nullptr;

private:
    std::unique_ptr<Fader> m_pFader;
    std::unique_ptr<Buttons> m_pButtons;
};
