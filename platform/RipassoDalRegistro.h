#pragma once
// The review of facts in the pupil's practice, fed by the results register: when a name is accepted, that
// pupil's facts are asked of the register's worker, which reads them on its own thread; when they arrive,
// on the GUI thread, the plan made of them is handed to the practice. Until then, when they cannot be
// read, or for a name with no answers in the register, the practice draws exactly as it always does. The
// pupil meets nothing of this: no window knows it.
#include "core/Osservatore.h"
#include "core/PianoRipasso.h"
#include "platform/Impostazioni.h"
#include "register/PraticaRegistrata.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace numerella {

class Pratica;
class RegistroRisultati;

// Today as the review counts days (giornoDi), from the computer's calendar.
long giornoDiOggi();

class RipassoDalRegistro : public OsservatorePratica
{
public:
    RipassoDalRegistro(Pratica& pratica, RegistroRisultati& registro, ImpostazioniRipasso ripasso,
                       double secondiFluenza, std::function<long()> oggi = giornoDiOggi);
    ~RipassoDalRegistro() override;

    void nomeScelto(const std::string& nome) override;

    // Told on the GUI thread each time a plan has been handed to the practice (for tests and measures).
    std::function<void(const PianoRipasso&)> pianoConsegnato;

private:
    struct Posta;
    void arrivati(quint64 richiesta, const FattiPerRipasso& fatti);

    Pratica& m_pratica;
    RegistroRisultati& m_registro;
    ImpostazioniRipasso m_impostazioni;
    double m_secondi;
    std::function<long()> m_oggi;
    QObject m_contesto; // the facts' arrival is queued to it, on the GUI thread
    std::shared_ptr<Posta> m_posta;
    QString m_chiave;        // the pupil whose facts are awaited or in use
    quint64 m_richiesta = 0; // the latest request: an earlier answer is overtaken
};

} // namespace numerella
