#pragma once

#include "model/MModel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CControl;
class QTemporaryDir;

// A design the hardware tree does not hold now, kept so that it can be put
// back: its file, the copy of it that saves pack, and the controls that only
// it binds, taken off their panels with their places and the bindings they
// were written with. It owns those controls while they are off their panels;
// putting them back hands them to their panels.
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
    bool holdsControls() const { return !controls.empty(); }
    // The controls held, each at the same index as its place.
    QList<CControl *> heldControls() const;
    // Takes over controls just taken off their panels.
    void hold(const QList<CControl *> &taken);
    // Gives up the controls, once their panels hold them again.
    void release();

    QString path;
    std::unique_ptr<QTemporaryDir> pCopy;
    std::vector<std::unique_ptr<CControl>> controls;
    QList<MModel::ControlPlace> places;
    QList<Binding> bindings;
};
