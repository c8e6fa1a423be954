#pragma once
// The roster as the teacher's program reaches it: school years, classes, pupils and the names they type, the
// spellings assigned to them, the teachers' roles, a roster's import stored. Each method is one unit of work
// on the connection of the store it is given (register/roster/Classi.h holds the SQL), in that store's thread;
// what goes wrong comes back as the store's typed error.
#include "register/access/Esito.h"
#include "register/roster/Classi.h"
#include "register/roster/RuoloServer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace numerella {

class ConnessioneSql;

class AccessoAnagrafe
{
public:
    // `registro`: an open store (the PC's file or the school's server), which outlives this object.
    explicit AccessoAnagrafe(ConnessioneSql& registro) : m_registro(registro) {}

    // The store's schema version (PRAGMA user_version, or the server's versione_schema).
    int versione();

    // Lists.
    Esito<QStringList> anni();
    Esito<QList<Classe>> classi(const QString& anno);
    Esito<QList<Iscritto>> iscritti(qint64 classe);
    Esito<QList<AlunnoDelRegistro>> alunni();
    Esito<QStringList> chiavi(const QString& anno);
    Esito<QSet<QString>> chiaviNascoste(const QString& anno, const QStringList& chiavi);
    Esito<QList<NomeDaAssegnare>> nomiDaAssegnare(const QString& anno);
    Esito<QStringList> docenti(qint64 classe);
    Esito<Ruolo> ruolo();

    // Writes: an error of no kind when done.
    Esito<qint64> aggiungiClasse(const QString& anno, const QString& nome);
    Esito<qint64> aggiungiIscritto(qint64 classe, const QString& cognome, const QString& nome,
                                   const QString& nomeDaDigitare);
    Esito<QList<qint64>> aggiungiIscritti(const QString& anno, const QList<NuovoIscritto>& nuovi);
    ErroreRegistro cambiaNomeDaDigitare(qint64 iscritto, const QString& nomeDaDigitare);
    ErroreRegistro assegnaGrafia(const QString& grafia, qint64 iscritto);
    ErroreRegistro assegnaDocente(const QString& ruolo, qint64 classe);
    ErroreRegistro togliDocente(const QString& ruolo, qint64 classe);

private:
    ConnessioneSql& m_registro;
};

} // namespace numerella
