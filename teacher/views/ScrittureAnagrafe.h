#pragma once
// The roster's writes from the teacher's window: a class, a pupil by hand, a pupil's name to type, a teacher's
// role given or taken a class, a roster's import stored. Each runs on the window's reader
// (register/access/AccessoAnagrafe.h on its connection), on a line of its own, and says how it went: what was
// done, or the refusal in the teacher's words.
#include "register/access/AccessoAnagrafe.h"
#include "teacher/data/FiloRegistro.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace numerella::docente {

struct PianoImportazione;

// The teacher's text for a refusal of the store: `permesso` when the role may not, `duplicato` when a name
// is taken, otherwise `cosa` ("aggiungere la classe") with the store's own words.
QString testoRifiuto(const ErroreRegistro& errore, const QString& cosa, const QString& permesso,
                     const QString& duplicato);

// A view's writes, each on a line of its own: none overtakes (and so drops) another, as a newer read does an
// older one.
class Scritture
{
public:
    explicit Scritture(QObject* contesto) : m_contesto(contesto) {}
    // The line of a new write, kept until its answer comes (finita) or the view goes.
    Turno& nuova()
    {
        m_turni.push_back(std::make_unique<Turno>(m_contesto));
        return *m_turni.back();
    }
    void finita(const Turno* turno)
    {
        std::erase_if(m_turni, [turno](const std::unique_ptr<Turno>& t) { return t.get() == turno; });
    }

private:
    QObject* m_contesto;
    std::vector<std::unique_ptr<Turno>> m_turni;
};

class ScrittureAnagrafe : public QObject
{
    Q_OBJECT
public:
    // `lettore`: the window's reader now, nullptr when none is open.
    ScrittureAnagrafe(std::function<FiloRegistro*()> lettore, QObject* genitore);

    void aggiungiClasse(const QString& anno, const QString& nome);
    // `nomeClasse` names the class in the refusal.
    void aggiungiIscritto(qint64 classe, const QString& nomeClasse, const QString& cognome, const QString& nome,
                          const QString& nomeDaDigitare);
    void cambiaNomeDaDigitare(const Iscritto& iscritto, const QString& nomeDaDigitare);
    void assegnaDocente(qint64 classe, const QString& nomeClasse, const QString& ruolo);
    void togliDocente(qint64 classe, const QString& nomeClasse, const QString& ruolo);
    void salvaImportazione(const QString& anno, const PianoImportazione& piano);

signals:
    // After each write: what was done (empty when refused), then the refusal if any, then `scritta`.
    void esito(const QString& fatto);
    void rifiutata(const QString& testo);
    void scritta();

private:
    // Runs a write on the reader; on success says `fatto`, otherwise `rifiuto` of the error.
    void scrivi(std::function<ErroreRegistro(AccessoAnagrafe&)> lavoro, const QString& fatto,
                std::function<QString(const ErroreRegistro&)> rifiuto);

    std::function<FiloRegistro*()> m_lettore;
    Scritture m_scritture{this};
};

} // namespace numerella::docente
