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

// Listens to the practice as the results register will, and notes what it is told out of order: a practice
// told twice, a copy that does not match what was judged, a finished practice not at its fortieth answer.
class AscoltoPratica : public OsservatorePratica
{
public:
    QStringList errori;

    void rispostaGiudicata(const Modulo1& r, bool esatta, const std::string&) override
    {
        m_ultima = int(r.NumeroOperazione);
        ++m_giudicate;
        m_esatte += esatta;
    }
    void praticaFinita(const ResocontoCondiviso& copia) override
    {
        const Resoconto& c = *copia;
        controlla(c, QStringLiteral("finished"));
        if (!c.completa || m_ultima != kOperazioniPerPratica)
            errori.append(QStringLiteral("practice told finished at operation %1").arg(m_ultima));
    }
    void praticaIncompiuta(const ResocontoCondiviso& copia) override
    {
        const Resoconto& c = *copia;
        controlla(c, QStringLiteral("unfinished"));
        if (c.completa)
            errori.append(QStringLiteral("a finished practice told unfinished"));
    }

private:
    void controlla(const Resoconto& c, const QString& come)
    {
        // Every answer judged since the last practice told belongs to this one.
        if (m_giudicate == 0 || c.risposte != m_giudicate || int(c.operazioni.size()) != c.risposte)
            errori.append(QStringLiteral("practice told %1 with %2 answers (%3 lines), %4 judged since the last one")
                              .arg(come)
                              .arg(c.risposte)
                              .arg(c.operazioni.size())
                              .arg(m_giudicate));
        int esatte = 0, numero = 0;
        for (const OperazioneSvolta& o : c.operazioni) {
            esatte += o.esatta;
            if (o.numero != ++numero || o.riga.empty())
                errori.append(QStringLiteral("practice told %1: operation %2 in place %3, line \"%4\"")
                                  .arg(come)
                                  .arg(o.numero)
                                  .arg(numero)
                                  .arg(QString::fromStdString(o.riga)));
        }
        if (esatte != c.esatte || esatte != m_esatte)
            errori.append(QStringLiteral("practice told %1 with %2 right answers, %3 in its lines, %4 judged")
                              .arg(come)
                              .arg(c.esatte)
                              .arg(esatte)
                              .arg(m_esatte));
        m_giudicate = m_esatte = 0;
    }

    int m_ultima = 0, m_giudicate = 0, m_esatte = 0;
};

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
    AscoltoPratica ascolto;
    // The exercise window has been loaded once in this run: from then on a practice is in the record.
    bool praticaIniziata = false;
};

} // namespace numerella::casuale
