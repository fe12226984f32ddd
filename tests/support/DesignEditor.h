#pragma once

#include "support/FakeProcessorServer.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class CComposite;
class CControl;
struct DesignFixture;
class KMainController;
class MModel;
class QQuickView;
class VModel;
class WWidget;

// The editor as main() builds it, with a design imported through the menu
// whose main rack is a fake processor on 127.0.0.1. Controls are dropped
// from the project tree as the user drags them.
class DesignEditor
{
public:
    DesignEditor();
    ~DesignEditor();

    bool open(DesignFixture design);
    bool open();

    QQuickView *view() const;
    CComposite *panel() const;
    VModel *tree() const;

    // Drags the parameter `text` of the tree item `parentText` onto the panel.
    CControl *drop(const QString &parentText, const QString &text, int x, int y);
    void goOnline(bool on);
    // A click of the user on the middle of the widget's item.
    void click(const WWidget *pWidget);
    // Opens the drop list with a click and clicks its entry at the position.
    bool choose(const WWidget *pList, int position);
    // The commands the rack received that begin with the prefix.
    QList<QByteArray> commandsStarting(const QByteArray &prefix) const;
    // The same, less each write again that followed a failure the editor reported: a starved
    // test process can give a probe up before its answer comes, and that late answer then
    // fails the set waiting for its acknowledge, which the editor writes again.
    QList<QByteArray> requestedStarting(const QByteArray &prefix) const;
    // Forgets the rack's commands and the failures reported so far.
    void clearCommands();

    FakeProcessorServer rack;
    // The commands (without CR) whose answer failed, in order, since going online.
    QList<QByteArray> failedCommands;
    QTemporaryDir dir;
    std::unique_ptr<MModel> model;
    KMainController *pMain = nullptr;

private:
    QList<QPointer<QObject>> m_watched;
};
