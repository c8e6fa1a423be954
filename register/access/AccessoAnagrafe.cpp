/*
 * Gives the teacher's roster reads and writes on the register's one connection. Each method is a
 * thin call of a register function that takes that connection and an ErroreRegistro pointer. Reads
 * hand that function to the esito template, which turns its optional value and the filled error
 * into an Esito. Writes return only an ErroreRegistro, which fatto makes from the call's bool and
 * the error it filled. The version read picks the server's or the PC's schema counter by the
 * connection's driver.
 */
#include "register/access/AccessoAnagrafe.h"

#include "register/store/ConnessioneSql.h"
#include "register/store/Schema.h"

namespace numerella {

namespace {

// A register function's answer (an optional, its error through the pointer) as an Esito.
template <class F> auto esito(F lavoro)
{
    ErroreRegistro e;
    // This same call fills e. The result's type, not a template argument, decides the Esito's
    // value type: a std::optional<QStringList> gives Esito<QStringList>.
    auto valore = lavoro(&e);
    return Esito<typename decltype(valore)::value_type>::da(std::move(valore), std::move(e));
}

// A write's answer as an error: of no kind when it was done. The error is read after the write (never as an
// argument beside the call, whose order of evaluation is not fixed).
ErroreRegistro fatto(bool ok, ErroreRegistro errore)
{
    // A failed write that left its error without a kind still reports one. When ok is false and
    // the error is empty, it gets Altro, so a caller testing the error never takes the failure for
    // success.
    if (!ok && !errore)
        errore.tipo = ErroreRegistro::Tipo::Altro;
    // On success, whatever the call left in errore is dropped.
    return ok ? ErroreRegistro{} : errore;
}

} // namespace

int AccessoAnagrafe::versione()
{
    QSqlDatabase& db = m_registro.connessione();
    // The driver's name decides which counter is read: QPSQL reads the server's versione_schema
    // table, and any other driver reads SQLite's user_version.
    return db.driverName() == u"QPSQL" ? versionePostgres(db) : versioneSqlite(db);
}

Esito<QStringList> AccessoAnagrafe::anni()
{
    return esito([&](ErroreRegistro* e) { return anniScolastici(m_registro.connessione(), e); });
}

Esito<QList<Classe>> AccessoAnagrafe::classi(const QString& anno)
{
    return esito([&](ErroreRegistro* e) { return classiDellAnno(m_registro.connessione(), anno, e); });
}

Esito<QList<Iscritto>> AccessoAnagrafe::iscritti(qint64 classe)
{
    return esito([&](ErroreRegistro* e) { return iscrittiDellaClasse(m_registro.connessione(), classe, e); });
}

Esito<QList<AlunnoDelRegistro>> AccessoAnagrafe::alunni()
{
    return esito([&](ErroreRegistro* e) { return alunniDelRegistro(m_registro.connessione(), e); });
}

Esito<QStringList> AccessoAnagrafe::chiavi(const QString& anno)
{
    return esito([&](ErroreRegistro* e) { return chiaviDellAnno(m_registro.connessione(), anno, e); });
}

Esito<QSet<QString>> AccessoAnagrafe::chiaviNascoste(const QString& anno, const QStringList& chiavi)
{
    // The call is qualified with numerella:: because this member's own name would otherwise hide
    // the free function of the same name. The same holds for nomiDaAssegnare and the aggiungi
    // calls below.
    return esito(
        [&](ErroreRegistro* e) { return numerella::chiaviNascoste(m_registro.connessione(), anno, chiavi, e); });
}

Esito<QList<NomeDaAssegnare>> AccessoAnagrafe::nomiDaAssegnare(const QString& anno)
{
    return esito([&](ErroreRegistro* e) { return numerella::nomiDaAssegnare(m_registro.connessione(), anno, e); });
}

Esito<QStringList> AccessoAnagrafe::docenti(qint64 classe)
{
    return esito([&](ErroreRegistro* e) { return docentiDellaClasse(m_registro.connessione(), classe, e); });
}

Esito<Ruolo> AccessoAnagrafe::ruolo()
{
    return esito([&](ErroreRegistro* e) { return leggiRuolo(m_registro.connessione(), e); });
}

Esito<qint64> AccessoAnagrafe::aggiungiClasse(const QString& anno, const QString& nome)
{
    return esito([&](ErroreRegistro* e) { return numerella::aggiungiClasse(m_registro.connessione(), anno, nome, e); });
}

Esito<qint64> AccessoAnagrafe::aggiungiIscritto(qint64 classe, const QString& cognome, const QString& nome,
                                                const QString& nomeDaDigitare)
{
    return esito([&](ErroreRegistro* e) {
        return numerella::aggiungiIscritto(m_registro.connessione(), classe, cognome, nome, nomeDaDigitare, e);
    });
}

Esito<QList<qint64>> AccessoAnagrafe::aggiungiIscritti(const QString& anno, const QList<NuovoIscritto>& nuovi)
{
    return esito(
        [&](ErroreRegistro* e) { return numerella::aggiungiIscritti(m_registro.connessione(), anno, nuovi, e); });
}

ErroreRegistro AccessoAnagrafe::cambiaNomeDaDigitare(qint64 iscritto, const QString& nomeDaDigitare)
{
    ErroreRegistro e;
    const bool ok = numerella::cambiaNomeDaDigitare(m_registro.connessione(), iscritto, nomeDaDigitare, &e);
    return fatto(ok, e);
}

ErroreRegistro AccessoAnagrafe::assegnaGrafia(const QString& grafia, qint64 iscritto)
{
    ErroreRegistro e;
    const bool ok = numerella::assegnaGrafia(m_registro.connessione(), grafia, iscritto, &e);
    return fatto(ok, e);
}

ErroreRegistro AccessoAnagrafe::assegnaDocente(const QString& ruolo, qint64 classe)
{
    ErroreRegistro e;
    const bool ok = numerella::assegnaDocente(m_registro.connessione(), ruolo, classe, &e);
    return fatto(ok, e);
}

ErroreRegistro AccessoAnagrafe::togliDocente(const QString& ruolo, qint64 classe)
{
    ErroreRegistro e;
    const bool ok = numerella::togliDocente(m_registro.connessione(), ruolo, classe, &e);
    return fatto(ok, e);
}

} // namespace numerella
