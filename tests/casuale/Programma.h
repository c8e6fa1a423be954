#pragma once
// One run of the program, from the background window to its end, with every window of the program, the
// real window manager and the driver's fakes of the outside world. The clock and the generator belong to
// the driver and outlive the run, as the world outlives a program.
#include "Falsi.h"
#include "core/Pratica.h"
#include "platform/GestoreFinestre.h"
#include "platform/Servizi.h"

#include <QStringList>

namespace numerella {
class Finestra;
}

namespace numerella::casuale {

// The windows of the program, in a fixed order (the window manager's own list has no fixed order).
inline const QStringList kFinestre = {
    QStringLiteral("frmSfondo"),        QStringLiteral("FrmInizio"), QStringLiteral("FrmValutazione"),
    QStringLiteral("FrmOperativoMeno"), QStringLiteral("FrmStampa"), QStringLiteral("FrmAttestato"),
};

class Programma
{
public:
    Programma(Generatore& g, OrologioCasuale& orologio);
    ~Programma();
    Programma(const Programma&) = delete;
    Programma& operator=(const Programma&) = delete;

    // Starts the program: the background window is the start-up object.
    void avvia();
    // The program has ended: FINE SESSIONE, or no window is loaded any more.
    bool finito() const { return terminazione.subito || terminazione.senzaFinestre; }
    // The window if it is loaded, otherwise nullptr.
    Finestra* finestra(const QString& nome) const;

    Modulo1 scheda;
    OrologioCasuale& orologio;
    CasualeMescolato caso;
    SuonoMuto suono;
    MessaggiCasuali messaggi;
    CicalinoMuto cicalino;
    AvviatoreCasuale avviatore;
    FabbricaStampanteCasuale stampanti;
    TerminazioneFinta terminazione;
    GestoreFinestre finestre{terminazione};
    Pratica pratica{scheda, {orologio, caso, suono, "/cartella/del/programma"}};
    Servizi servizi{pratica,  orologio,  caso,      suono,    messaggi,
                    cicalino, avviatore, stampanti, finestre, "/cartella/del/programma"};
    // The exercise window has been loaded once in this run: from then on a practice is in the record.
    bool praticaIniziata = false;
};

} // namespace numerella::casuale
