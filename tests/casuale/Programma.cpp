#include "Programma.h"

#include "platform/Finestra.h"
#include "windows/Finestre.h"

#include <QCoreApplication>
#include <QEvent>

namespace numerella::casuale {

Programma::Programma(Generatore& g, OrologioCasuale& orologio_)
    : orologio(orologio_), messaggi(g), avviatore(g), stampanti(g, messaggi)
{
    finestre.impostaServizi(servizi);
    dichiaraFinestre(finestre);
    pratica.aggiungiOsservatore(ascolto);
    // Each run starts the generator from its own reading.
    caso.semina(float(tira(g, 86400)));
}

Programma::~Programma()
{
    // Windows that an unload discarded go first: they still refer to this run's services.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Programma::avvia()
{
    finestre.carica(QStringLiteral("frmSfondo"));
}

Finestra* Programma::finestra(const QString& nome) const
{
    return finestre.caricata(nome);
}

} // namespace numerella::casuale
