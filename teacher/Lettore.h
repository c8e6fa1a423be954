#pragma once
// The register read off the window's thread: one thread of its own holding the one connection (Letture),
// to which the window hands work and from which the answer comes back as a value on the window's thread.
#include "teacher/Registro.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

namespace numerella::docente {

class Lettore
{
public:
    // The store is made by `fabbrica` and opened in the reader's thread.
    explicit Lettore(std::function<std::unique_ptr<Letture>()> fabbrica);
    // Waits for the work under way, then closes the connection in its thread.
    ~Lettore();
    Lettore(const Lettore&) = delete;
    Lettore& operator=(const Lettore&) = delete;

    // Runs `lavoro` on the store in the reader's thread; `poi` gets its result in the thread of
    // `contesto`, unless `contesto` is gone by then.
    template <class R> void chiedi(QObject* contesto, std::function<R(Letture&)> lavoro, std::function<void(R)> poi)
    {
        QPointer<QObject> guardia(contesto);
        QMetaObject::invokeMethod(m_dentro, [this, guardia, lavoro = std::move(lavoro), poi = std::move(poi)] {
            auto risultato = std::make_shared<R>(lavoro(*m_archivio));
            if (QObject* c = guardia.data())
                QMetaObject::invokeMethod(
                    c, [risultato, poi] { poi(std::move(*risultato)); }, Qt::QueuedConnection);
        });
    }

private:
    QThread m_thread;
    QObject* m_dentro;
    std::unique_ptr<Letture> m_archivio;
};

} // namespace numerella::docente
