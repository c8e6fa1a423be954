#pragma once
// The register's actions on whole pupils and years, for the school's duties to its pupils: a pupil's data
// exported (CSV and PDF) or erased for a parent's request, and the end of a school year (its practices exported
// then deleted, its classes moved up). They work on the store the window has open, on the reader's thread;
// what the teacher chooses and answers goes through seams that tests replace.
#include "teacher/data/FiloRegistro.h"
#include "teacher/dialogs/DialogoAlunno.h"
#include "teacher/dialogs/DialogoFineAnno.h"
#include "teacher/window/Ruolo.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QMainWindow;

namespace numerella {
class Messaggi;
}

namespace numerella::docente {

struct ServiziDati
{
    // The pupil chosen among the roster's (std::nullopt: the teacher gave up); by default DialogoAlunno.
    std::function<std::optional<AlunnoDelRegistro>(const QList<AlunnoDelRegistro>& alunni, const QString& titolo)>
        sceltaAlunno;
    // The folder files go to (empty: the teacher gave up); by default a folder dialog.
    std::function<QString(const QString& titolo, const QString& proposta)> cartella;
    // The school year to close, among those of the register (empty: the teacher gave up).
    std::function<QString(const QStringList& anni, const QString& proposto)> sceltaAnno;
    // The classes that move up (std::nullopt: none); by default DialogoFineAnno.
    std::function<std::optional<SceltaPassaggio>(const QString& anno, const QList<ClasseDaPassare>& classi)> passaggio;
    // Now, for the files' names and the year proposed.
    std::function<QDateTime()> adesso;
};

class AzioniDati : public QObject
{
    Q_OBJECT
public:
    // `lettore` gives the window's open store (nullptr when none); `aggiorna` refreshes the window's views.
    AzioniDati(QMainWindow& finestra, Messaggi& messaggi, std::function<FiloRegistro*()> lettore,
               std::function<void()> aggiorna);

    ServiziDati& servizi() { return m_servizi; }
    // The server's login role, read when the store opened; none on this PC's store.
    void impostaRuolo(const std::optional<Ruolo>& ruolo) { m_ruolo = ruolo; }
    const std::optional<Ruolo>& ruolo() const { return m_ruolo; }
    // The actions, in the order of the Registro menu.
    QList<QAction*> azioni() const { return m_azioni; }

    void esportaAlunno();
    void cancellaDatiAlunno();
    void chiudiAnno();
    // Drops the answers on their way (the window opens another store or closes).
    void annulla() { m_turno.annulla(); }

signals:
    // An action has ended: done, refused, failed or given up.
    void finita();

private:
    // Reads the roster on the reader's thread, asks for one pupil, then runs `poi` with it.
    void scegliAlunno(const QString& titolo, std::function<void(const AlunnoDelRegistro&)> poi);
    void esportaAnno(const QString& anno, const QString& cartella);
    void cancellaAnno(const QString& anno, qint64 pratiche, const QList<ClasseDaPassare>& classi);
    void offriPassaggio(const QString& anno, const QList<ClasseDaPassare>& classi);
    // A store's failure, told in the teacher's words; a refusal names the role and what it was refused.
    void guasto(const ErroreRegistro& e, const QString& cosa);
    void stato(const QString& testo);
    QString nomeRuolo() const;
    // The store still open between the steps of an action; nullptr, the action ended, when it has gone.
    FiloRegistro* lettoreAncora();

    QMainWindow& m_finestra;
    Messaggi& m_messaggi;
    std::function<FiloRegistro*()> m_lettore;
    std::function<void()> m_aggiorna;
    ServiziDati m_servizi;
    std::optional<Ruolo> m_ruolo;
    // A teacher's role on the school's server, which reads and deletes only its own classes' practices.
    bool soloLeProprieClassi() const;
    QList<QAction*> m_azioni;
    Turno m_turno{this};
};

} // namespace numerella::docente
