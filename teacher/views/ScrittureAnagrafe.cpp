/*
 * Each public write builds three things and passes them to scrivi: a job on AccessoAnagrafe, its
 * success text and a function that words a refusal. scrivi runs the job on the reader under a turn
 * of its own, then emits the outcome when the answer returns. Success texts are built from the
 * arguments before the write runs. testoRifiuto maps permission and duplicate errors to fixed
 * texts, and any other error to a generic sentence.
 */
#include "teacher/views/ScrittureAnagrafe.h"

#include "teacher/actions/ImportaAlunni.h"

namespace numerella::docente {

QString testoRifiuto(const ErroreRegistro& errore, const QString& cosa, const QString& permesso,
                     const QString& duplicato)
{
    // Permission is checked before duplicate. Any other type gives the generic form, for example
    // "Non è stato possibile aggiungere la classe 2A: " followed by the store's text.
    if (errore.tipo == ErroreRegistro::Tipo::Permesso)
        return permesso;
    if (errore.tipo == ErroreRegistro::Tipo::Duplicato)
        return duplicato;
    return QStringLiteral("Non è stato possibile %1: %2.").arg(cosa, errore.testo);
}

ScrittureAnagrafe::ScrittureAnagrafe(std::function<FiloRegistro*()> lettore, QObject* genitore)
    : QObject(genitore), m_lettore(std::move(lettore))
{}

void ScrittureAnagrafe::scrivi(std::function<ErroreRegistro(AccessoAnagrafe&)> lavoro, const QString& fatto,
                               std::function<QString(const ErroreRegistro&)> rifiuto)
{
    // With no reader open, the write is dropped and no signal is emitted.
    FiloRegistro* lettore = m_lettore();
    if (!lettore)
        return;
    // A fresh turn per write keeps the writes from overtaking each other. The turn stays in
    // m_scritture until the answer removes it.
    Turno& turno = m_scritture.nuova();
    lettore->chiedi<ErroreRegistro>(
        turno, [lavoro](Accesso& a) { return lavoro(a.anagrafe()); },
        [this, fatto, rifiuto, t = &turno](const ErroreRegistro& errore, const ErroreRegistro&) {
            m_scritture.finita(t);
            // An error object is true when the write failed. esito gets an empty text on a
            // refusal, rifiutata follows only on failure, and scritta always comes last.
            emit esito(!errore ? fatto : QString());
            if (errore)
                emit rifiutata(rifiuto(errore));
            emit scritta();
        });
}

void ScrittureAnagrafe::aggiungiClasse(const QString& anno, const QString& nome)
{
    scrivi([anno, nome](AccessoAnagrafe& a) { return a.aggiungiClasse(anno, nome).errore(); },
           QStringLiteral("Aggiunta la classe %1.").arg(nome),
           [anno, nome](const ErroreRegistro& e) {
               return testoRifiuto(e, QStringLiteral("aggiungere la classe %1").arg(nome),
                                   QStringLiteral("Solo la segreteria può aggiungere le classi."),
                                   QStringLiteral("La classe %1 c'è già nell'anno scolastico %2.").arg(nome, anno));
           });
}

void ScrittureAnagrafe::aggiungiIscritto(qint64 classe, const QString& nomeClasse, const QString& cognome,
                                         const QString& nome, const QString& daDigitare)
{
    // trimmed removes the stray space when cognome or nome is empty: "Rossi" with an empty name
    // gives "Rossi".
    scrivi([classe, cognome, nome,
            daDigitare](AccessoAnagrafe& a) { return a.aggiungiIscritto(classe, cognome, nome, daDigitare).errore(); },
           QStringLiteral("Aggiunto l'alunno %1 (nome da digitare: %2).")
               .arg((cognome + u' ' + nome).trimmed(), daDigitare),
           [daDigitare, nomeClasse](const ErroreRegistro& e) {
               return testoRifiuto(
                   e, QStringLiteral("aggiungere l'alunno"),
                   QStringLiteral("Il registro non permette a questo utente di aggiungere alunni alla "
                                  "classe %1.")
                       .arg(nomeClasse),
                   QStringLiteral("Il nome «%1» è già di un altro alunno di quest'anno.").arg(daDigitare));
           });
}

void ScrittureAnagrafe::cambiaNomeDaDigitare(const Iscritto& iscritto, const QString& daDigitare)
{
    // The success text names the pupil by the old typed name, taken from `iscritto`, followed by
    // the new one.
    scrivi([id = iscritto.id, daDigitare](AccessoAnagrafe& a) { return a.cambiaNomeDaDigitare(id, daDigitare); },
           QStringLiteral("%1 ora scrive «%2».").arg(iscritto.nomeDaDigitare, daDigitare),
           [daDigitare](const ErroreRegistro& e) {
               return testoRifiuto(
                   e, QStringLiteral("cambiare il nome da digitare"),
                   QStringLiteral("Il registro non permette a questo utente di cambiare gli alunni di questa classe."),
                   QStringLiteral("Il nome «%1» è già di un altro alunno di quest'anno.").arg(daDigitare));
           });
}

void ScrittureAnagrafe::assegnaDocente(qint64 classe, const QString& nomeClasse, const QString& ruolo)
{
    scrivi([ruolo, classe](AccessoAnagrafe& a) { return a.assegnaDocente(ruolo, classe); },
           QStringLiteral("La classe %1 è ora anche di %2.").arg(nomeClasse, ruolo),
           [](const ErroreRegistro& e) {
               // For giving and taking classes, the duplicate case shows the store's own text
               // unchanged.
               return testoRifiuto(e, QStringLiteral("assegnare la classe"),
                                   QStringLiteral("Solo la segreteria può assegnare le classi ai docenti."), e.testo);
           });
}

void ScrittureAnagrafe::togliDocente(qint64 classe, const QString& nomeClasse, const QString& ruolo)
{
    scrivi([ruolo, classe](AccessoAnagrafe& a) { return a.togliDocente(ruolo, classe); },
           QStringLiteral("La classe %1 non è più di %2.").arg(nomeClasse, ruolo),
           [](const ErroreRegistro& e) {
               return testoRifiuto(e, QStringLiteral("togliere la classe"),
                                   QStringLiteral("Solo la segreteria può togliere le classi ai docenti."), e.testo);
           });
}

void ScrittureAnagrafe::salvaImportazione(const QString& anno, const PianoImportazione& piano)
{
    // Whether the plan adds classes decides which permission refusal is shown, since adding
    // classes needs the office.
    const bool classiNuove = !piano.classiNuove.isEmpty();
    // The worker stores the text returned by docente::salvaImportazione here. The refusal
    // function, run later on the answer, reads it. The shared pointer lets both lambdas see the
    // same string.
    auto testo = std::make_shared<QString>();
    scrivi(
        [anno, piano, testo](AccessoAnagrafe& a) {
            ErroreRegistro e;
            *testo = docente::salvaImportazione(a, anno, piano, &e);
            return e;
        },
        piano.nuovi.isEmpty()
            ? QStringLiteral("Nessun alunno da aggiungere.")
            : QStringLiteral("Importati %1 alunni nell'anno scolastico %2.").arg(piano.nuovi.size()).arg(anno),
        [testo, classiNuove](const ErroreRegistro& e) {
            if (e.tipo == ErroreRegistro::Tipo::Permesso)
                return classiNuove ? QStringLiteral("Solo la segreteria può aggiungere le classi: nessun alunno "
                                                    "importato.")
                                   : QStringLiteral("Il registro non permette a questo utente di aggiungere alunni: "
                                                    "nessun alunno importato.");
            // Any refusal other than permission shows the text produced by the import itself
            // instead of testoRifiuto's wording.
            return *testo;
        });
}

} // namespace numerella::docente
