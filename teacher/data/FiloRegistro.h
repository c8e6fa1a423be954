#pragma once
// The register read off the window's thread: one thread of its own holding the one store (Accesso: the reads,
// Letture, and the roster's and privacy's access on the same connection), to which the window and its views
// hand requests. Each request carries its answer and its error (the
// register's typed error) back to the window's thread, where it is dropped when a newer request of the same
// Turno has overtaken it, or when its asker is gone. Letting go of a reader never waits for it: a connection
// still being tried ends in its own thread, which then goes by itself.
#include "register/access/Accesso.h"
#include "register/reads/Letture.h"
#include "register/store/ErroreRegistro.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

namespace numerella::docente {

using letture::Letture;
using numerella::Accesso;

// One line of requests of one asker: each new request overtakes those before it, whose answers are dropped
// (and whose work is skipped when it has not begun).
class Turno
{
public:
    explicit Turno(QObject* contesto) : m_contesto(contesto) {}
    ~Turno() { annulla(); }
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;

    // Drops every answer still on its way.
    void annulla() { m_ultima->fetch_add(1); }

private:
    friend class FiloRegistro;
    QObject* m_contesto;
    std::shared_ptr<std::atomic<quint64>> m_ultima = std::make_shared<std::atomic<quint64>>(0);
};

class FiloRegistro
{
public:
    // The store is made by `fabbrica` in the reader's thread, and opened there by the first request.
    explicit FiloRegistro(std::function<std::unique_ptr<Letture>()> fabbrica);
    // Returns at once: the work under way ends in its thread, which then closes the connection and ends.
    ~FiloRegistro();
    FiloRegistro(const FiloRegistro&) = delete;
    FiloRegistro& operator=(const FiloRegistro&) = delete;

    // Runs `lavoro` on the store in the reader's thread (given the reads, Letture&, or the whole store,
    // Accesso&); `poi` gets its result and the reads' last error (none when it went well) in the window's
    // thread, unless a newer request of `turno` has come since or the turno's asker is gone.
    template <class R, class F> void chiedi(Turno& turno, F lavoro, std::function<void(R, const ErroreRegistro&)> poi)
    {
        const quint64 numero = turno.m_ultima->fetch_add(1) + 1;
        auto ultima = turno.m_ultima;
        QPointer<QObject> chi(turno.m_contesto);
        esegui([numero, ultima, chi, lavoro = std::move(lavoro), poi = std::move(poi)](Accesso& a) {
            if (ultima->load() != numero)
                return; // overtaken before it began
            auto risposta = std::make_shared<std::pair<R, ErroreRegistro>>(esito<R>(lavoro, a), a.letture().guasto());
            // Delivered through the application object, which lives in the window's thread: the asker
            // (a QPointer) is looked at only there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [numero, ultima, chi, poi, risposta] {
                    if (chi && ultima->load() == numero)
                        poi(std::move(risposta->first), risposta->second);
                },
                Qt::QueuedConnection);
        });
    }

    // Waits until `scadenza` for every reader's thread, those let go included (and every other worker thread
    // let go, platform/FiliLasciati.h); false when one is still at work then (a server that does not answer),
    // which is then left to end by itself.
    static bool attendiTutti(QDeadlineTimer scadenza);
    // The readers' threads still alive, those let go included. One is gone only once its answers have all
    // been handed to the window's thread.
    static int vivi();

private:
    class Filo;
    template <class R, class F> static R esito(F& lavoro, Accesso& a)
    {
        if constexpr (std::is_invocable_v<F&, Accesso&>)
            return lavoro(a);
        else
            return lavoro(a.letture());
    }
    void esegui(std::function<void(Accesso&)> lavoro);

    Filo* m_filo;
};

} // namespace numerella::docente
