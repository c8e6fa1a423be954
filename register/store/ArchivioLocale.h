#pragma once
// The register's store on the PC: one SQLite file through Qt SQL, one connection per object (and so per
// thread). WAL journal, synchronous=FULL, foreign keys on, a busy timeout; one transaction per practice.
#include "register/PraticaRegistrata.h"
#include "register/store/ConnessioneSql.h"
#include "register/store/ErroreRegistro.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <optional>

namespace numerella {

class ArchivioLocale : public ConnessioneSql
{
public:
    ArchivioLocale();

    // Opens (creating the folder and the file when missing) and migrates to the latest version. A file
    // that is not a sound SQLite store is moved aside as <file>.corrotto-<date and time> and a new one
    // started; its new name is then in fileSpostato(). False, with the reason in errore(), when the
    // folder cannot be made or written.
    bool apri(const QString& percorso);
    QString percorso() const { return m_percorso; }
    QString fileSpostato() const { return m_spostato; }
    // The practices that waited for the server in the file moved aside: how many were copied into the new
    // store's outbox, and how many could not be read there (-1: not even their list).
    int salvateDalGuasto() const { return m_salvate; }
    int perseNelGuasto() const { return m_perse; }
    // The last fault's kind, decided by the engine's code; its text is errore().
    const ErroreRegistro& guasto() const { return m_guasto; }

    // Writes one practice in one transaction, and puts it in the outbox when `daInviare`. A practice
    // whose id is there already changes nothing (and true is returned).
    // A practice written before answer by answer (scriviRisposta) is completed: its row takes the values
    // given, its missing operations are added, and it is no longer under way.
    bool scrivi(const PraticaRegistrata& pratica, bool daInviare = false);
    // The practice under way, after an answer: its row as unfinished (completa 0, the totals so far, its end
    // the time of that answer) and the operations given, in one transaction; marked as held by this process.
    // A practice that has ended already is left as it is.
    bool scriviRisposta(const PraticaRegistrata& pratica);
    // Ends as unfinished the practices left under way by a process that is gone (a crash), and puts them in
    // the outbox when `daInviare`. Their count, or -1.
    int chiudiAbbandonate(bool daInviare);
    // The whole practice of that id, as written; nullopt when there is none, or when it cannot be read (then
    // errore() says why, and is empty otherwise).
    std::optional<PraticaRegistrata> leggi(const QString& id);

    // The outbox: the ids waiting for the server, the oldest first; taken off once the server has them (in
    // one transaction).
    QStringList inAttesa(int quante = 100);
    // togli: the practices themselves are deleted too, in the same transaction (a practice under way stays).
    bool inviate(const QStringList& ids, bool togli = false);
    // The last try to send: its error text, or an empty text for a send that went through.
    bool annotaInvio(const QString& errore);

    // Deletes the practices that began more than `giorni` days ago; 0 deletes nothing. Those still waiting
    // for the server, or under way, are kept: their count in `tenute`. The count deleted, or -1.
    int eliminaPiuVecchie(int giorni, int* tenute = nullptr);

private:
    bool apriUnaVolta();
    bool prepara();
    bool sano();
    bool fallisci(const QString& testo);
    bool fallisci(const ErroreRegistro& guasto);
    bool annota(const QSqlError& e);
    bool annulla(const QSqlError& e);
    std::optional<PraticaRegistrata> leggiDa(const QString& schema, const QString& id);
    QString colonneRecenti(const QString& schema);
    void salvaInAttesa(const QString& vecchio);

    QString m_percorso;
    QString m_spostato;
    ErroreRegistro m_guasto;
    int m_salvate = 0;
    int m_perse = 0;
};

} // namespace numerella
