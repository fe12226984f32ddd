/*
 * Keeps a design that is out of the hardware tree so it can be put back. It holds the design's
 * path, an optional temporary copy, and the controls taken off their panels, owned as unique_ptrs.
 * hold takes ownership, and release gives it up without deleting once panels own the controls
 * again. The destructor clears and deletes whatever is still held.
 */
#include "model/MKeptDesign.h"

#include "model/CControl.h"
#include "model/CTransformIndex.h"

#include <QFileInfo>
#include <QTemporaryDir>

MKeptDesign::MKeptDesign(const QString &designPath, std::unique_ptr<QTemporaryDir> pDesignCopy)
    : path(designPath)
    , pCopy(std::move(pDesignCopy))
{
}

MKeptDesign::~MKeptDesign()
{
    // The controls still held are on no panel: they go with the design, as
    // a panel's go with it.
    const CTransformIndex index;
    // Each control is cleared before the vector's unique_ptrs delete it.
    for (const std::unique_ptr<CControl> &pControl : controls)
        pControl->clear();
    controls.clear();
}

QString MKeptDesign::source() const
{
    // With a copy, the file is looked up by the design file's name inside the temporary directory.
    return pCopy ? pCopy->filePath(QFileInfo(path).fileName()) : path;
}

QList<CControl *> MKeptDesign::heldControls() const
{
    QList<CControl *> held;
    held.reserve(qsizetype(controls.size()));
    for (const std::unique_ptr<CControl> &pControl : controls)
        held.append(pControl.get());
    return held;
}

void MKeptDesign::hold(const QList<CControl *> &taken)
{
    // Each pointer is wrapped as it comes, so the caller must not keep ownership of any of them.
    controls.reserve(controls.size() + size_t(taken.size()));
    for (CControl *pControl : taken)
        controls.emplace_back(pControl);
}

void MKeptDesign::release()
{
    // The pointers are dropped without deleting, since their panels own them now.
    for (std::unique_ptr<CControl> &pControl : controls)
        static_cast<void>(pControl.release());
    controls.clear();
    // Places are cleared with the controls so the two stay index-matched; bindings are left as
    // they are.
    places.clear();
}
