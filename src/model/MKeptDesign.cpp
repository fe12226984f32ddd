#include "model/MKeptDesign.h"

#include "model/CComposite.h"

#include <QFileInfo>
#include <QTemporaryDir>

MKeptDesign::MKeptDesign(const QString &designPath, std::unique_ptr<QTemporaryDir> pDesignCopy)
    : path(designPath)
    , pCopy(std::move(pDesignCopy))
    , pControls(std::make_unique<CComposite>())
{
    pControls->setNotOwner(true);
}

MKeptDesign::~MKeptDesign()
{
    // The controls still held are on no panel: they go with the design.
    pControls->setNotOwner(false);
}

QString MKeptDesign::source() const
{
    return pCopy ? pCopy->filePath(QFileInfo(path).fileName()) : path;
}

bool MKeptDesign::holdsControls() const
{
    return pControls->childCount() > 0;
}
