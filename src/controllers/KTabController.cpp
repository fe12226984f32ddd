/*
 * Builds the side pane of tabs: a tab bar with a Project page and a Properties page, each page a
 * bare widget that a controller registered with the model draws into. The pages are found again
 * through those controllers' ids, whose parent widget is the page, both when laying out and when a
 * notification asks for the Properties tab. initialize needs a tab bar and a model, or it does
 * nothing.
 */
#include "controllers/KTabController.h"

#include "controllers/ControllerId.h"
#include "controllers/KPropertiesController.h"
#include "controllers/KTreeController.h"
#include "controllers/NotifyEventId.h"
#include "model/MModel.h"
#include "utility/UIconCache.h"
#include "views/VTabBar.h"

#include <QIcon>

KTabController::KTabController(QWidget *pParent, MModel *pModel)
    : KController(pParent, pModel)
{
    // Without a parent there is no tab bar, and every later method then returns early.
    if (pParent)
        m_pTabBar = new VTabBar(pParent);
}

KTabController::~KTabController()
{
    delete m_pTabBar;
}

int KTabController::controllerId() const
{
    return ControllerId::Tabs;
}

VTabBar *KTabController::tabBar() const
{
    return m_pTabBar;
}

void KTabController::initialize()
{
    if (!m_pTabBar || !m_pModel)
        return;
    m_pTabBar->setController(this);
    m_pTabBar->setupTabs();
    createProjectTab();
    createPropertiesTab();
}

void KTabController::createProjectTab()
{
    if (!m_pModel || !m_pTabBar)
        return;
    // The page becomes the tree controller's parent widget; showTabOf finds the page again through
    // that controller's parentWidget.
    auto *pPage = new QWidget;
    m_pTabBar->addTab(pPage, UIconCache::icon(QStringLiteral(":/images/ProjectTreeView.png")), tr("Project"));
    m_pModel->addController(new KTreeController(pPage, m_pModel));
}

void KTabController::createPropertiesTab()
{
    if (!m_pModel || !m_pTabBar)
        return;
    auto *pPage = new QWidget;
    m_pTabBar->addTab(pPage, UIconCache::icon(QStringLiteral(":/images/PropertiesView.png")), tr("Properties"));
    m_pModel->addController(new KPropertiesController(pPage, m_pModel));
}

void KTabController::layout(const QRect &area)
{
    if (!m_pTabBar)
        return;
    m_pTabBar->move(area.topLeft());
    m_pTabBar->resize(area.size());
    // The pages get the tab bar's contents rect rather than the whole area, so they stay inside
    // its frame.
    const QRect contents = m_pTabBar->contentsRect();
    for (int id : {ControllerId::ProjectTree, ControllerId::Properties}) {
        // A controller not yet registered is skipped.
        if (KController *pController = lookupController(id))
            pController->layout(contents);
    }
}

void KTabController::notify(int event)
{
    if (event == NotifyEventId::ShowProperties)
        showTabOf(ControllerId::Properties);
}

void KTabController::showTabOf(int controllerId)
{
    KController *pController = lookupController(controllerId);
    QWidget *pPage = pController ? pController->parentWidget() : nullptr;
    // Only a different page is made current; a missing controller or page leaves the tab as it is.
    if (pPage && m_pTabBar && m_pTabBar->currentWidget() != pPage)
        m_pTabBar->setCurrentWidget(pPage);
}

// Nothing to clear or build here: the tabs are made once, in initialize.
void KTabController::clear()
{
}

void KTabController::build()
{
}
