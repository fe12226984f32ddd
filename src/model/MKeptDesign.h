#pragma once

#include "model/MModel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class CComposite;
class CControl;
class QTemporaryDir;

// A design the hardware tree does not hold now, kept so that it can be put
// back: its file, the copy of it that saves pack, and the controls that only
// it binds, taken off their panels with their places and the bindings they
// were written with. The controls it holds are its own until they go back.
struct MKeptDesign
{
    // An element bound to a node of this design that the other one lacks.
    struct Binding
    {
        QPointer<CControl> pElement;
        QString connection;
        QString category;
        int nodeId = 0;
        QString block;
    };

    MKeptDesign(const QString &designPath, std::unique_ptr<QTemporaryDir> pDesignCopy);
    ~MKeptDesign();
    MKeptDesign(const MKeptDesign &) = delete;
    MKeptDesign &operator=(const MKeptDesign &) = delete;

    // Where the file is read from: the copy when there is one.
    QString source() const;
    bool holdsControls() const;

    QString path;
    std::unique_ptr<QTemporaryDir> pCopy;
    // Lists the controls without adopting them (not owner) while they are held.
    std::unique_ptr<CComposite> pControls;
    QList<MModel::ControlPlace> places;
    QList<Binding> bindings;
};
