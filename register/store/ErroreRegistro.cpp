/*
 * Turns a Qt SQL error into an ErroreRegistro, whose kind comes from the engine's code and whose
 * text is one line. For SQLite the kind comes from the result code (tipoSqlite); for PostgreSQL it
 * comes from the SQLSTATE (tipoPostgres). Both daSqlite and daPostgres build the text with
 * unaRiga, and a QSqlError of type NoError gives the empty value, of kind Nessuno.
 */
#include "register/store/ErroreRegistro.h"

#include <QSqlError>

namespace numerella {

namespace {

// The driver's text and the database's, on one line.
QString unaRiga(const QSqlError& e)
{
    // The database's text leads. The driver's text is put in front only when it adds words, e.g.
    // "Unable to execute statement: disk I/O error".
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    else if (!e.driverText().trimmed().isEmpty() && !t.contains(e.driverText().trimmed()))
        t = e.driverText().trimmed() + QStringLiteral(": ") + t;
    t.replace(u'\n', u' ');
    return t.simplified();
}

} // namespace

ErroreRegistro::Tipo tipoSqlite(int codice)
{
    using T = ErroreRegistro::Tipo;
    // The low byte of an extended code is its primary code: 2067 & 0xff = 19, SQLITE_CONSTRAINT,
    // and the full 2067 then picks Duplicato.
    switch (codice & 0xff) {
    case 0:   // SQLITE_OK
    case 100: // SQLITE_ROW
    case 101: // SQLITE_DONE
        return T::Altro;
    case 3: // SQLITE_PERM
    case 8: // SQLITE_READONLY
        return T::SolaLettura;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return T::Occupato;
    case 10: // SQLITE_IOERR
    case 14: // SQLITE_CANTOPEN
        return T::NonApribile;
    case 11: // SQLITE_CORRUPT
        return T::Corrotto;
    case 13: // SQLITE_FULL
        return T::Pieno;
    case 19: // SQLITE_CONSTRAINT: only its primary-key and unique kinds are a duplicate
        return (codice == 1555 || codice == 2067) ? T::Duplicato : T::Altro;
    case 26: // SQLITE_NOTADB
        return T::NonUnArchivio;
    default:
        return T::Altro;
    }
}

ErroreRegistro::Tipo tipoPostgres(const QString& s)
{
    using T = ErroreRegistro::Tipo;
    // A SQLSTATE has five characters, so any other length, the empty one included, is Altro.
    if (s.size() != 5)
        return T::Altro;
    // The first two characters are the class: "08006" is class "08", so Connessione.
    const QStringView classe = QStringView(s).left(2);
    if (classe == u"08" || s == u"57P01" || s == u"57P02" || s == u"57P03")
        return T::Connessione;
    if (classe == u"28")
        return T::Autenticazione;
    if (s == u"42501")
        return T::Permesso;
    if (s == u"23505")
        return T::Duplicato;
    if (s == u"57014")
        return T::Interrotto;
    if (s == u"55P03" || classe == u"40")
        return T::Occupato;
    if (classe == u"53")
        return T::Pieno;
    return T::Altro;
}

ErroreRegistro ErroreRegistro::daSqlite(const QSqlError& e)
{
    if (e.type() == QSqlError::NoError)
        return {};
    bool numero = false;
    // A code that is not a number gives Altro, or NonApribile for a connection error.
    const int codice = e.nativeErrorCode().toInt(&numero);
    Tipo tipo = numero ? tipoSqlite(codice) : Tipo::Altro;
    if (!numero && e.type() == QSqlError::ConnectionError)
        tipo = Tipo::NonApribile;
    QString testo = unaRiga(e);
    if (testo.isEmpty())
        testo = QStringLiteral("errore sconosciuto dell'archivio");
    // The code is kept as the driver gave it, untrimmed, unlike PostgreSQL's.
    return {tipo, e.nativeErrorCode(), testo};
}

ErroreRegistro ErroreRegistro::daPostgres(const QSqlError& e)
{
    if (e.type() == QSqlError::NoError)
        return {};
    const QString codice = e.nativeErrorCode().trimmed();
    Tipo tipo = tipoPostgres(codice);
    // A connection that could not be opened, or that broke under a statement, carries no SQLSTATE.
    if (codice.isEmpty() && e.type() == QSqlError::ConnectionError)
        tipo = Tipo::Connessione;
    QString testo = unaRiga(e);
    if (testo.isEmpty())
        testo = QStringLiteral("errore sconosciuto del server");
    return {tipo, codice, testo};
}

} // namespace numerella
