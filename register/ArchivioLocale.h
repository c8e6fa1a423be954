#pragma once
// The register's store on the PC: one SQLite file through Qt SQL, one connection per object (and so per
// thread). WAL journal, synchronous=FULL, foreign keys on, a busy timeout; one transaction per practice.
#include "register/ConnessioneSql.h"
#include "register/PraticaRegistrata.h"

#include <QSqlDatabase>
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

    // Writes one practice in one transaction, and puts it in the outbox when `daInviare`. A practice
    // whose id is there already changes nothing (and true is returned).
    bool scrivi(const PraticaRegistrata& pratica, bool daInviare = false);
    // The whole practice of that id, as written; nullopt when there is none, or when it cannot be read (then
    // errore() says why, and is empty otherwise).
    std::optional<PraticaRegistrata> leggi(const QString& id);

    // The outbox: the ids waiting for the server, the oldest first; taken off once the server has them (in
    // one transaction).
    QStringList inAttesa(int quante = 100);
    bool inviate(const QStringList& ids);
    // The last try to send: its error text, or an empty text for a send that went through.
    bool annotaInvio(const QString& errore);

    // Deletes the practices that began more than `giorni` days ago; 0 deletes nothing. Their count, or -1.
    int eliminaPiuVecchie(int giorni);

private:
    bool apriUnaVolta();
    bool prepara();
    bool sano();
    bool fallisci(const QString& testo);

    QString m_percorso;
    QString m_spostato;
};

} // namespace numerella
