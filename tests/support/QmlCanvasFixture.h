#pragma once

#include "model/MModel.h"
#include "widgets/WWidgetFactory.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

#include <memory>

// A headless QML canvas as the editor builds it: a context that publishes
// "intrf" (made from the built-in interface file), a canvas item, a widget
// factory creating under that item, and a model that creates QML objects in
// the same context. Every QML warning and component error is collected so a
// test can require there were none.
// The canvases of a test program share one engine, each in a context of its
// own below the engine's: a new engine loads the interface and every
// control's files again, a third of a widget test's time. A test of what
// differs between engines gives its canvas an engine of its own.
class QmlCanvasFixture
{
public:
    enum class Engine { Shared, OwnEngine };

    explicit QmlCanvasFixture(Engine engine = Engine::Shared);
    ~QmlCanvasFixture();

    QQmlEngine *engine() const { return m_pContext->engine(); }
    QQmlContext *context() const { return m_pContext; }
    QQuickItem *canvas() const { return m_pCanvas; }
    QObject *intrf() const { return m_pInterface; }
    WWidgetFactory *factory() { return &m_factory; }
    MModel *model() { return &m_model; }

    // Creates a QML file's root object; an item goes under the canvas, its
    // parents set before completion. Null (errors collected) when it fails.
    QObject *create(const QUrl &url);

    // Warnings and errors so far, one text each.
    QStringList warnings() const { return m_warnings; }
    void clearWarnings() { m_warnings.clear(); }

private:
    std::unique_ptr<QQmlEngine> m_pOwnEngine;
    QPointer<QQmlContext> m_pContext;
    QMetaObject::Connection m_warningsTaken;
    QPointer<QObject> m_pInterface;
    QPointer<QQuickItem> m_pCanvas;
    WWidgetFactory m_factory;
    MModel m_model;
    QStringList m_warnings;
};
