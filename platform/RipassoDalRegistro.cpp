#include "platform/RipassoDalRegistro.h"
#include "core/Pratica.h"
#include "platform/RegistroRisultati.h"

#include <algorithm>

#include <QDate>
#include <QMutex>

namespace numerella {

// What the worker's thread reaches: the receiver, taken away under the lock when the listener goes, so
// that a late answer (a worker left to a slow server at the program's end) lands nowhere.
struct RipassoDalRegistro::Posta
{
    QMutex mutex;
    QObject* destinatario = nullptr;
};

long giornoDiOggi()
{
    const QDate oggi = QDate::currentDate();
    return giornoDi(oggi.year(), unsigned(oggi.month()), unsigned(oggi.day()));
}

RipassoDalRegistro::RipassoDalRegistro(Pratica& pratica, RegistroRisultati& registro, ImpostazioniRipasso ripasso,
                                       double secondiFluenza, std::function<long()> oggi)
    : m_pratica(pratica), m_registro(registro), m_impostazioni(ripasso), m_secondi(secondiFluenza),
      m_oggi(std::move(oggi)), m_posta(std::make_shared<Posta>())
{
    m_posta->destinatario = &m_contesto;
}

RipassoDalRegistro::~RipassoDalRegistro()
{
    QMutexLocker chiave(&m_posta->mutex);
    m_posta->destinatario = nullptr;
}

void RipassoDalRegistro::nomeScelto(const std::string& nome)
{
    const QString testo = QString::fromStdString(nome);
    const QString chiave = chiaveAlunno(testo);
    if (chiave != m_chiave) {
        // Another pupil: nothing of the one before is brought back while this one's facts are read.
        m_pratica.togliRipasso();
        m_chiave = chiave;
    }
    const quint64 richiesta = ++m_richiesta;
    m_registro.chiediFatti(testo, m_secondi, [posta = m_posta, richiesta, this](std::optional<FattiPerRipasso> fatti) {
        if (!fatti)
            return;
        QMutexLocker chiave(&posta->mutex);
        if (posta->destinatario)
            QMetaObject::invokeMethod(
                posta->destinatario, [this, richiesta, f = std::move(*fatti)] { arrivati(richiesta, f); },
                Qt::QueuedConnection);
    });
}

void RipassoDalRegistro::arrivati(quint64 richiesta, const FattiPerRipasso& fatti)
{
    // A name with no answers has nothing to bring back: its practice is drawn as always. The server gives
    // the facts due in their order; the PC's store, the stories the plan is made of.
    if (richiesta != m_richiesta || (fatti.dovuti ? fatti.dovuti->empty() : fatti.storie.empty()))
        return;
    PianoRipasso piano;
    if (fatti.dovuti) {
        piano.fatti = *fatti.dovuti;
        piano.quota = std::clamp(m_impostazioni.quota, 0, 100);
    } else {
        piano = pianoRipasso(fatti.storie, m_oggi(), m_secondi, m_impostazioni.quota);
    }
    m_pratica.impostaRipasso(piano);
    if (pianoConsegnato)
        pianoConsegnato(piano);
}

} // namespace numerella
