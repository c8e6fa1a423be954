/*
 * Stores and reads the school's years, classes, enrolled pupils, their assigned spellings and the
 * teachers of each class, through Qt SQL on PostgreSQL (driver QPSQL) or, with any other driver,
 * SQLite. Nearly every public function opens one Lavoro, a transaction that is rolled back when it
 * goes out of scope unless finita() commits it. Helper steps such as assicuraAnno, chiaveLibera,
 * personaDi and fuoriVista take that same Lavoro, so all of a function's statements succeed or
 * fail together. Once one step fails or is refused, every later esegui returns nothing, which lets
 * a function chain its steps and check them once. anniScolastici and alunniDelRegistro run a bare
 * query with no Lavoro, and an erasure's cleanup runs after the commit.
 */
#include "register/roster/Classi.h"
#include "register/PraticaRegistrata.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace numerella {

// The school year starts in September: 15 March 2025 has month 3, below 9, so y is 2024 and the
// result is "2024/2025"; 1 September 2025 gives "2025/2026".
QString annoScolastico(QDate giorno)
{
    const int y = giorno.month() >= 9 ? giorno.year() : giorno.year() - 1;
    return QStringLiteral("%1/%2").arg(y).arg(y + 1);
}

namespace {

// The first calendar year of a school year's name, or 0.
int primoAnno(const QString& anno)
{
    // Anchored, so "24/25" or "2024/2025 " do not match; the second year must be the first plus
    // one, so "2024/2026" also gives 0, which callers treat as invalid.
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})/(\\d{4})$"));
    const auto m = forma.match(anno);
    if (!m.hasMatch() || m.captured(2).toInt() != m.captured(1).toInt() + 1)
        return 0;
    return m.captured(1).toInt();
}

} // namespace

// "2024/2025" becomes "2025/2026"; an invalid name gives a null QString, which assicuraAnno then
// refuses.
QString annoSeguente(const QString& anno)
{
    const int y = primoAnno(anno);
    return y ? QStringLiteral("%1/%2").arg(y + 1).arg(y + 2) : QString();
}

// Only the first run of digits is raised by one and the rest is kept: "3B" gives "4B", "9A" gives
// "10A", "2A-1" gives "3A-1". A name with no digit gives an empty string.
QString nomeSeguente(const QString& classe)
{
    static const QRegularExpression numero(QStringLiteral("\\d+"));
    const auto m = numero.match(classe);
    if (!m.hasMatch())
        return {};
    return QString(classe).replace(m.capturedStart(), m.capturedLength(), QString::number(m.captured().toInt() + 1));
}

namespace {

// One unit of work: a transaction rolled back unless finita() commits it; the first failure is kept.
class Lavoro
{
public:
    // When the transaction cannot start, the error is recorded and the unit stays closed, so every
    // step that follows returns nothing.
    Lavoro(QSqlDatabase& db, ErroreRegistro* errore) : m_db(db), m_errore(errore)
    {
        m_aperto = m_db.transaction();
        if (!m_aperto)
            fallisce(m_db.lastError());
    }
    // Any early return that never reached finita() lands here and discards everything done in the
    // unit.
    ~Lavoro()
    {
        if (m_aperto)
            m_db.rollback();
    }
    Lavoro(const Lavoro&) = delete;
    Lavoro& operator=(const Lavoro&) = delete;

    bool ok() const { return m_aperto; }

    // Runs `sql` with `valori` bound in order; the query, or nothing after a failure.
    std::optional<QSqlQuery> esegui(const QString& sql, const QVariantList& valori = {})
    {
        // After a failure or refusal no more SQL runs, so a later step in a chain does nothing and
        // keeps the first error.
        if (!m_aperto)
            return std::nullopt;
        QSqlQuery q(m_db);
        // Results here are only walked forward with next(), never scrolled back.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            fallisce(q.lastError());
            return std::nullopt;
        }
        // Values fill the positional ? placeholders in list order; the list must have one value
        // per placeholder.
        for (const QVariant& v : valori)
            q.addBindValue(v);
        if (!q.exec()) {
            fallisce(q.lastError());
            return std::nullopt;
        }
        return q;
    }
    // The first column of the first row; a null QVariant when there is no row, nothing after a failure.
    std::optional<QVariant> valore(const QString& sql, const QVariantList& valori = {})
    {
        auto q = esegui(sql, valori);
        if (!q)
            return std::nullopt;
        // Three outcomes: nullopt for a failure, a null QVariant when no row came back (callers
        // read it as "does not exist"), otherwise the first column's value.
        return q->next() ? q->value(0) : QVariant();
    }
    // Column names come from the result's record, then each row becomes one QVariantList in the
    // same column order.
    std::optional<TabellaDati> tabella(const QString& sql, const QVariantList& valori)
    {
        auto q = esegui(sql, valori);
        if (!q)
            return std::nullopt;
        TabellaDati t;
        const QSqlRecord r = q->record();
        for (int i = 0; i < r.count(); ++i)
            t.colonne << r.fieldName(i);
        while (q->next()) {
            QVariantList riga;
            for (int i = 0; i < r.count(); ++i)
                riga << q->value(i);
            t.righe << riga;
        }
        return t;
    }

    // A refusal from this file's own checks rather than from the database; it always returns
    // false, so callers can write `return l.rifiuta(...)`.
    bool rifiuta(ErroreRegistro::Tipo tipo, const QString& testo)
    {
        if (m_errore)
            *m_errore = ErroreRegistro::nostro(tipo, testo);
        return chiudi();
    }

    // m_aperto is cleared before the commit, so the destructor never rolls back a committed unit;
    // on a failed commit the rollback is issued here instead. A second call returns false.
    bool finita()
    {
        if (!m_aperto)
            return false;
        m_aperto = false;
        if (!m_db.commit()) {
            fallisce(m_db.lastError());
            m_db.rollback();
            return false;
        }
        return true;
    }

    // Only the QPSQL driver counts as PostgreSQL; any other driver takes the SQLite paths.
    bool postgres() const { return m_db.driverName() == QStringLiteral("QPSQL"); }

private:
    // The driver's error is translated by backend before the unit is closed.
    void fallisce(const QSqlError& e)
    {
        if (m_errore)
            *m_errore = postgres() ? ErroreRegistro::daPostgres(e) : ErroreRegistro::daSqlite(e);
        chiudi();
    }
    // Always returns false, so it can end a failing path directly.
    bool chiudi()
    {
        if (m_aperto)
            m_db.rollback();
        m_aperto = false;
        return false;
    }

    // Held by reference: a Lavoro must not outlive the connection it was given.
    QSqlDatabase& m_db;
    ErroreRegistro* m_errore;
    bool m_aperto = false;
};

// The year's row, made when missing (a role that may only read years finds it made by the office).
bool assicuraAnno(Lavoro& l, const QString& anno)
{
    // Both dates are 1 September: "2024/2025" gets inizio "2024-09-01" and fine "2025-09-01", the
    // same half-open range cancellaPraticheDellAnno deletes by.
    const int y = primoAnno(anno);
    if (!y)
        return l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("anno scolastico non valido: %1").arg(anno));
    // count(*) always yields one row, so only a failure gives nullopt here.
    const auto presente = l.valore(QStringLiteral("SELECT count(*) FROM anno_scolastico WHERE anno = ?"), {anno});
    if (!presente)
        return false;
    if (presente->toInt() > 0)
        return true;
    return l
        .esegui(QStringLiteral("INSERT INTO anno_scolastico (anno, inizio, fine) VALUES (?, ?, ?)"),
                {anno, QStringLiteral("%1-09-01").arg(y), QStringLiteral("%1-09-01").arg(y + 1)})
        .has_value();
}

// Whether a key is free in a year: nobody's name to type, nobody's assigned spelling.
bool chiaveLibera(Lavoro& l, const QString& anno, const QString& chiave)
{
    // A key counts as taken when it appears in iscritto_chiave for that year at all; a failed
    // query returns false with the error already recorded.
    const auto usata =
        l.valore(QStringLiteral("SELECT count(*) FROM iscritto_chiave WHERE anno = ? AND chiave = ?"), {anno, chiave});
    if (!usata)
        return false;
    if (usata->toInt() > 0)
        return l.rifiuta(ErroreRegistro::Tipo::Duplicato,
                         QStringLiteral("il nome «%1» è già di un alunno nell'anno %2").arg(chiave, anno));
    return true;
}

// Text as a bound value: an empty QString is bound as NULL, which no column of the roster takes.
QVariant testo(const QString& s)
{
    // Only a null QString is replaced, by an empty text value, so the surname column gets ""
    // rather than NULL for a pupil without one.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The column order here is the order iscrittoDa reads by index; callers append their WHERE and
// ORDER BY.
const QString kIscritto =
    QStringLiteral("SELECT id, classe, anno, cognome, nome, nome_da_digitare, persona FROM iscritto");

} // namespace

// The year row is made first when missing, then the class name is stored simplified; both the new
// id and the commit must succeed for an id to come back.
std::optional<qint64> aggiungiClasse(QSqlDatabase& db, const QString& anno, const QString& nome, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    if (!assicuraAnno(l, anno))
        return std::nullopt;
    const auto id = l.valore(QStringLiteral("INSERT INTO classe (anno, nome) VALUES (?, ?) RETURNING id"),
                             {anno, nome.simplified()});
    if (!id || !l.finita())
        return std::nullopt;
    return id->toLongLong();
}

// Even a read goes through a transaction and is committed; a year with no classes gives an empty
// list, not an error.
std::optional<QList<Classe>> classiDellAnno(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    auto q = l.esegui(QStringLiteral("SELECT id, anno, nome FROM classe WHERE anno = ? ORDER BY nome"), {anno});
    if (!q)
        return std::nullopt;
    QList<Classe> classi;
    while (q->next())
        classi.append({q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString()});
    if (!l.finita())
        return std::nullopt;
    return classi;
}

// The name to type is only trimmed, while surname and first name are simplified; an empty name to
// type or first name is refused before any query.
std::optional<qint64> aggiungiIscritto(QSqlDatabase& db, qint64 classe, const QString& cognome, const QString& nome,
                                       const QString& nomeDaDigitare, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    const QString daDigitare = nomeDaDigitare.trimmed();
    if (daDigitare.isEmpty() || nome.trimmed().isEmpty()) {
        l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("nome vuoto"));
        return std::nullopt;
    }
    // The pupil takes the class's year; a null result means no class with that id was found.
    const auto anno = l.valore(QStringLiteral("SELECT anno FROM classe WHERE id = ?"), {classe});
    if (!anno)
        return std::nullopt;
    if (anno->isNull()) {
        l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("classe %1 inesistente").arg(classe));
        return std::nullopt;
    }
    // The key is derived by chiaveAlunno from the name to type and checked free in that year
    // inside the same transaction as the insert.
    const QString chiave = chiaveAlunno(daDigitare);
    if (!chiaveLibera(l, anno->toString(), chiave))
        return std::nullopt;
    // A fresh UUID without braces makes a new persona; passaAllAnnoSeguente copies it, so one
    // persona links a pupil's rows across years for export and erasure.
    const auto id = l.valore(QStringLiteral("INSERT INTO iscritto (classe, anno, cognome, nome, nome_da_digitare,"
                                            " chiave, persona) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                             {classe, *anno, testo(cognome.simplified()), nome.simplified(), daDigitare, chiave,
                              QUuid::createUuid().toString(QUuid::WithoutBraces)});
    if (!id || !l.finita())
        return std::nullopt;
    return id->toLongLong();
}

namespace {

// Reads the seven columns in kIscritto's order; changing one means changing the other.
Iscritto iscrittoDa(const QSqlQuery& q)
{
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(),   q.value(5).toString(),   q.value(6).toString()};
}

} // namespace

std::optional<QList<Iscritto>> iscrittiDellaClasse(QSqlDatabase& db, qint64 classe, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    // id last keeps pupils with the same surname and name in a stable order.
    auto q = l.esegui(kIscritto + QStringLiteral(" WHERE classe = ? ORDER BY cognome, nome, id"), {classe});
    if (!q)
        return std::nullopt;
    QList<Iscritto> iscritti;
    while (q->next())
        iscritti.append(iscrittoDa(*q));
    if (!l.finita())
        return std::nullopt;
    return iscritti;
}

// Maps another spelling to an existing pupil in that pupil's year; the key must not be anyone's
// name to type or assigned spelling. The && chain stops at the first false, and an esegui result
// counts as true when it holds a query.
bool assegnaGrafia(QSqlDatabase& db, const QString& grafia, qint64 iscritto, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    const QString chiave = chiaveAlunno(grafia);
    if (chiave.isEmpty())
        return l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("nome vuoto"));
    const auto anno = l.valore(QStringLiteral("SELECT anno FROM iscritto WHERE id = ?"), {iscritto});
    if (!anno)
        return false;
    if (anno->isNull())
        return l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("alunno %1 inesistente").arg(iscritto));
    return chiaveLibera(l, anno->toString(), chiave) &&
           l.esegui(QStringLiteral("INSERT INTO assegnazione (anno, chiave, iscritto) VALUES (?, ?, ?)"),
                    {*anno, chiave, iscritto}) &&
           l.finita();
}

// Rows of nomi_da_assegnare for the year, the names with most practices first and ties ordered by
// key.
std::optional<QList<NomeDaAssegnare>> nomiDaAssegnare(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    auto q = l.esegui(QStringLiteral("SELECT anno, chiave, grafia, pratiche, ultima FROM nomi_da_assegnare"
                                     " WHERE anno = ? ORDER BY pratiche DESC, chiave"),
                      {anno});
    if (!q)
        return std::nullopt;
    QList<NomeDaAssegnare> nomi;
    while (q->next())
        nomi.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString(), q->value(3).toLongLong(),
                     q->value(4).toString()});
    if (!l.finita())
        return std::nullopt;
    return nomi;
}

// The insert happens only when the pair is absent, so assigning twice succeeds and leaves one row;
// ruolo and classe are bound twice for the four placeholders.
bool assegnaDocente(QSqlDatabase& db, const QString& ruolo, qint64 classe, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    return l.esegui(QStringLiteral("INSERT INTO docente_classe (ruolo, classe) SELECT ?, ? WHERE NOT EXISTS"
                                   " (SELECT 1 FROM docente_classe WHERE ruolo = ? AND classe = ?)"),
                    {ruolo, classe, ruolo, classe}) &&
           l.finita();
}

// Removing a pair that is not there still succeeds.
bool togliDocente(QSqlDatabase& db, const QString& ruolo, qint64 classe, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    return l.esegui(QStringLiteral("DELETE FROM docente_classe WHERE ruolo = ? AND classe = ?"), {ruolo, classe}) &&
           l.finita();
}

std::optional<QStringList> docentiDellaClasse(QSqlDatabase& db, qint64 classe, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    auto q = l.esegui(QStringLiteral("SELECT ruolo FROM docente_classe WHERE classe = ? ORDER BY ruolo"), {classe});
    if (!q)
        return std::nullopt;
    QStringList ruoli;
    while (q->next())
        ruoli << q->value(0).toString();
    if (!l.finita())
        return std::nullopt;
    return ruoli;
}

// The new key is checked against the year while the pupil's own current key is left out, so
// re-saving the same name, or one with the same key, is allowed.
bool cambiaNomeDaDigitare(QSqlDatabase& db, qint64 iscritto, const QString& nomeDaDigitare, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    const QString daDigitare = nomeDaDigitare.trimmed();
    const QString chiave = chiaveAlunno(daDigitare);
    if (chiave.isEmpty())
        return l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("nome vuoto"));
    // Reads the year and the current key in one query; no row means no such pupil.
    auto q = l.esegui(QStringLiteral("SELECT anno, chiave FROM iscritto WHERE id = ?"), {iscritto});
    if (!q)
        return false;
    if (!q->next())
        return l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("alunno %1 inesistente").arg(iscritto));
    const QString anno = q->value(0).toString();
    const QString vecchia = q->value(1).toString();
    // Taken by anyone but the pupil's own name to type (its assigned spellings are taken too).
    const auto usata = l.valore(QStringLiteral("SELECT count(*) FROM iscritto_chiave WHERE anno = ? AND chiave = ?"
                                               " AND NOT (iscritto = ? AND chiave = ?)"),
                                {anno, chiave, iscritto, vecchia});
    if (!usata)
        return false;
    if (usata->toInt() > 0)
        return l.rifiuta(ErroreRegistro::Tipo::Duplicato,
                         QStringLiteral("il nome «%1» è già di un alunno nell'anno %2").arg(chiave, anno));
    // Name to type and key change together, so the key always matches the stored name.
    auto cambiate = l.esegui(QStringLiteral("UPDATE iscritto SET nome_da_digitare = ?, chiave = ? WHERE id = ?"),
                             {daDigitare, chiave, iscritto});
    if (!cambiate)
        return false;
    // The row was found by the select above but the update touched none of it, which is reported
    // as a permission refusal.
    if (cambiate->numRowsAffected() != 1)
        return l.rifiuta(ErroreRegistro::Tipo::Permesso,
                         QStringLiteral("l'alunno %1 non si può cambiare con questo utente").arg(iscritto));
    return l.finita();
}

namespace {

// The pupil's persona, or a refusal when there is no such pupil (or the role may not see it).
std::optional<QString> personaDi(Lavoro& l, qint64 iscritto)
{
    // A null value, from no row, becomes a refusal naming the id.
    const auto persona = l.valore(QStringLiteral("SELECT persona FROM iscritto WHERE id = ?"), {iscritto});
    if (!persona)
        return std::nullopt;
    if (persona->isNull()) {
        l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("alunno %1 inesistente").arg(iscritto));
        return std::nullopt;
    }
    return persona->toString();
}

// What of the pupil the role cannot reach; none on the PC's file.
std::optional<FuoriVista> fuoriVista(Lavoro& l, qint64 iscritto)
{
    // On SQLite nothing is out of view, so both counts stay at their defaults; on PostgreSQL
    // dati_fuori_vista gives the counts, and no row leaves the defaults too.
    if (!l.postgres())
        return FuoriVista{};
    auto q = l.esegui(QStringLiteral("SELECT iscrizioni, pratiche FROM dati_fuori_vista(?)"), {iscritto});
    if (!q)
        return std::nullopt;
    FuoriVista f;
    if (q->next())
        f = {q->value(0).toLongLong(), q->value(1).toLongLong()};
    return f;
}

// The tables that hold a pupil's rows, rewritten after an erasure.
const QString kTabelleDellAlunno =
    QStringLiteral("pratica, operazione, riepilogo_alunno, fatto_alunno, assegnazione, iscritto");

// On the server, after an erasure: the tables are rewritten without the rows deleted when the role owns them
// (VACUUM runs outside any transaction); otherwise autovacuum frees their room and the owner's VACUUM FULL
// rewrites them. A lock held elsewhere for long leaves them to the owner too.
Ripulitura riscriviTabelle(QSqlDatabase& db)
{
    // Runs on the bare connection after the commit. bool_and is true only when the current role
    // has USAGE on the owner of each listed table; a failed query, no row, or false or NULL leaves
    // the rewrite to the owner.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT bool_and(pg_has_role(current_user, relowner, 'USAGE')) FROM pg_class"
                               " WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' AND relname IN"
                               " ('pratica', 'operazione', 'riepilogo_alunno', 'fatto_alunno', 'assegnazione',"
                               " 'iscritto')")) ||
        !q.next() || !q.value(0).toBool())
        return Ripulitura::AlProprietario;
    // The 20-second lock_timeout caps how long VACUUM FULL waits for its lock; a timeout or any
    // error gives AlProprietario.
    const bool fatta = q.exec(QStringLiteral("SET lock_timeout = '20s'")) &&
                       q.exec(QStringLiteral("VACUUM (FULL) ") + kTabelleDellAlunno);
    // Runs whether or not the vacuum worked, so the session's timeout goes back to its default;
    // its result is ignored.
    q.exec(QStringLiteral("RESET lock_timeout"));
    return fatta ? Ripulitura::Riscritte : Ripulitura::AlProprietario;
}

// The ids of the practices of every year of a persona.
const QString kSuePratiche = QStringLiteral("SELECT k.pratica FROM pratica_iscritto k JOIN iscritto i"
                                            " ON i.id = k.iscritto WHERE i.persona = ?");

} // namespace

// Exports the whole persona, every year it was enrolled, not only the given enrolment: enrolments
// with class names, assigned spellings, practices and their operations, and what stays out of
// view.
std::optional<DatiIscritto> esportaIscritto(QSqlDatabase& db, qint64 iscritto, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    const auto persona = personaDi(l, iscritto);
    if (!persona)
        return std::nullopt;
    DatiIscritto d;
    const QVariantList p{*persona};
    auto iscrizioni = l.tabella(QStringLiteral("SELECT i.anno, c.nome AS classe, i.cognome, i.nome,"
                                               " i.nome_da_digitare FROM iscritto i JOIN classe c ON c.id = i.classe"
                                               " WHERE i.persona = ? ORDER BY i.anno"),
                                p);
    auto assegnazioni = l.tabella(QStringLiteral("SELECT s.anno, s.chiave AS grafia FROM assegnazione s"
                                                 " JOIN iscritto i ON i.id = s.iscritto WHERE i.persona = ?"
                                                 " ORDER BY s.anno, s.chiave"),
                                  p);
    auto pratiche = l.tabella(
        QStringLiteral("SELECT CAST(id AS text) AS id, nome, computer, utente, inizio, fine, fascia, modo, completa,"
                       " risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4 FROM pratica"
                       " WHERE id IN (") +
            kSuePratiche + QStringLiteral(") ORDER BY inizio, id"),
        p);
    auto operazioni = l.tabella(
        QStringLiteral("SELECT CAST(o.pratica AS text) AS pratica, o.numero, o.primo, o.secondo, o.forma, o.attesa,"
                       " o.data, o.esatta, o.secondi, o.millisecondi, o.ripasso, o.riga FROM operazione o"
                       " JOIN pratica p ON p.id = o.pratica WHERE o.pratica IN (") +
            kSuePratiche + QStringLiteral(") ORDER BY p.inizio, p.id, o.numero"),
        p);
    const auto fuori = fuoriVista(l, iscritto);
    // A failed step makes the later ones return nothing, so one combined check covers all five
    // results and the commit.
    if (!iscrizioni || !assegnazioni || !pratiche || !operazioni || !fuori || !l.finita())
        return std::nullopt;
    return DatiIscritto{*iscrizioni, *assegnazioni, *pratiche, *operazioni, *fuori};
}

// Erases every enrolment of the persona in every year, together with its practices and assigned
// spellings, and reports what was removed and what stays out of reach.
std::optional<Cancellati> cancellaIscritto(QSqlDatabase& db, qint64 iscritto, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    const bool postgres = l.postgres();
    // On the PC, what is erased is overwritten in the file, not only unlinked.
    if (!postgres && !l.esegui(QStringLiteral("PRAGMA secure_delete = ON")))
        return std::nullopt;
    const auto persona = personaDi(l, iscritto);
    if (!persona)
        return std::nullopt;
    const QVariantList p{*persona};
    Cancellati c;
    // Taken before any deletion, so it counts what the role could not reach of the pupil as it
    // stood.
    const auto rimasti = fuoriVista(l, iscritto);
    if (!rimasti)
        return std::nullopt;
    c.rimasti = *rimasti;
    // The operations are counted before their practices are deleted, since the DELETE below
    // reports only rows of pratica.
    const auto operazioni =
        l.valore(QStringLiteral("SELECT count(*) FROM operazione WHERE pratica IN (") + kSuePratiche + u')', p);
    // The practices first: without their pupil they would be anyone's.
    auto pratiche = l.esegui(QStringLiteral("DELETE FROM pratica WHERE id IN (") + kSuePratiche + u')', p);
    if (!operazioni || !pratiche)
        return std::nullopt;
    c.operazioni = operazioni->toLongLong();
    c.pratiche = pratiche->numRowsAffected();
    // The subquery finds the enrolments through persona, so this must run before those enrolments
    // are deleted, or it would match nothing.
    auto assegnazioni = l.esegui(
        QStringLiteral("DELETE FROM assegnazione WHERE iscritto IN (SELECT id FROM iscritto WHERE persona = ?)"), p);
    if (!assegnazioni)
        return std::nullopt;
    c.assegnazioni = assegnazioni->numRowsAffected();
    // All enrolments of the persona in every year go, not only the one named by the id.
    auto iscrizioni = l.esegui(QStringLiteral("DELETE FROM iscritto WHERE persona = ?"), p);
    if (!iscrizioni)
        return std::nullopt;
    c.iscrizioni = iscrizioni->numRowsAffected();
    // The cleanup below runs only after a successful commit, outside the transaction.
    if (!l.finita())
        return std::nullopt;
    // And out of the write-ahead log too, where nobody reads the file meanwhile.
    if (!postgres)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else
        c.ripulitura = riscriviTabelle(db);
    return c;
}

// Deletes practices whose inizio lies in the year's half-open range, compared as text: "2024/2025"
// removes those from "2024-09-01" up to but not including "2025-09-01". Returns how many were
// deleted.
std::optional<qint64> cancellaPraticheDellAnno(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    const int y = primoAnno(anno);
    if (!y) {
        l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("anno scolastico non valido: %1").arg(anno));
        return std::nullopt;
    }
    auto q = l.esegui(QStringLiteral("DELETE FROM pratica WHERE inizio >= ? AND inizio < ?"),
                      {QStringLiteral("%1-09-01").arg(y), QStringLiteral("%1-09-01").arg(y + 1)});
    if (!q)
        return std::nullopt;
    const qint64 n = q->numRowsAffected();
    if (!l.finita())
        return std::nullopt;
    return n;
}

// Each passaggio makes a class in the year after its own, named nuovoNome, copies its teachers,
// then copies each pupil not in esclusi with its assigned spellings. One transaction covers all
// passaggi, so a single failure undoes every one; the ids come back in the order of passaggi.
std::optional<QList<qint64>> passaAllAnnoSeguente(QSqlDatabase& db, const QList<Passaggio>& passaggi,
                                                  const QSet<qint64>& esclusi, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    QList<qint64> nuove;
    for (const Passaggio& passaggio : passaggi) {
        const auto anno = l.valore(QStringLiteral("SELECT anno FROM classe WHERE id = ?"), {passaggio.classe});
        if (!anno)
            return std::nullopt;
        if (anno->isNull()) {
            l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("classe %1 inesistente").arg(passaggio.classe));
            return std::nullopt;
        }
        // Each class moves from its own year, so passaggi from different years go to different
        // following years.
        const QString seguente = annoSeguente(anno->toString());
        if (!assicuraAnno(l, seguente))
            return std::nullopt;
        const auto classe = l.valore(QStringLiteral("INSERT INTO classe (anno, nome) VALUES (?, ?) RETURNING id"),
                                     {seguente, passaggio.nuovoNome.simplified()});
        // The old class's teachers are copied onto the new one in a single INSERT … SELECT.
        if (!classe ||
            !l.esegui(QStringLiteral("INSERT INTO docente_classe (ruolo, classe) SELECT ruolo, ? FROM docente_classe"
                                     " WHERE classe = ?"),
                      {*classe, passaggio.classe}))
            return std::nullopt;
        // The pupils are collected first, so the inserts below run after this result has been read
        // to its end.
        auto q = l.esegui(kIscritto + QStringLiteral(" WHERE classe = ? ORDER BY id"), {passaggio.classe});
        if (!q)
            return std::nullopt;
        QList<Iscritto> iscritti;
        while (q->next())
            if (const Iscritto i = iscrittoDa(*q); !esclusi.contains(i.id))
                iscritti.append(i);
        for (const Iscritto& i : iscritti) {
            // The copy keeps surname, names, key and persona from the old row, so it is the same
            // person in the new year.
            const auto id =
                l.valore(QStringLiteral("INSERT INTO iscritto (classe, anno, cognome, nome, nome_da_digitare, chiave,"
                                        " persona) SELECT ?, ?, cognome, nome, nome_da_digitare, chiave, persona"
                                        " FROM iscritto WHERE id = ? RETURNING id"),
                         {*classe, seguente, i.id});
            // The spellings are copied with the new enrolment's id and the new year.
            if (!id || !l.esegui(QStringLiteral("INSERT INTO assegnazione (anno, chiave, iscritto) SELECT ?, chiave, ?"
                                                " FROM assegnazione WHERE iscritto = ?"),
                                 {seguente, *id, i.id}))
                return std::nullopt;
        }
        nuove << classe->toLongLong();
        // A spelling brought along may be a name to type already taken in the new year.
        const auto doppia = l.valore(QStringLiteral("SELECT chiave FROM iscritto_chiave WHERE anno = ? GROUP BY chiave"
                                                    " HAVING count(*) > 1"),
                                     {seguente});
        if (!doppia)
            return std::nullopt;
        if (!doppia->isNull()) {
            l.rifiuta(ErroreRegistro::Tipo::Duplicato,
                      QStringLiteral("il nome «%1» è già di un alunno nell'anno %2").arg(doppia->toString(), seguente));
            return std::nullopt;
        }
    }
    if (!l.finita())
        return std::nullopt;
    return nuove;
}

// Imports many pupils in one transaction: an empty class, name to type or first name, or a taken
// key, stops the batch and undoes it all. A class is looked up by year and name, made when
// missing, and cached so each name is resolved once.
std::optional<QList<qint64>> aggiungiIscritti(QSqlDatabase& db, const QString& anno, const QList<NuovoIscritto>& nuovi,
                                              ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    if (!assicuraAnno(l, anno))
        return std::nullopt;
    QHash<QString, qint64> classi;
    QList<qint64> ids;
    for (const NuovoIscritto& n : nuovi) {
        const QString nomeClasse = n.classe.simplified();
        const QString daDigitare = n.nomeDaDigitare.trimmed();
        if (nomeClasse.isEmpty() || daDigitare.isEmpty() || n.nome.trimmed().isEmpty()) {
            l.rifiuta(ErroreRegistro::Tipo::Altro, QStringLiteral("nome o classe vuoti"));
            return std::nullopt;
        }
        if (!classi.contains(nomeClasse)) {
            auto id = l.valore(QStringLiteral("SELECT id FROM classe WHERE anno = ? AND nome = ?"), {anno, nomeClasse});
            // A null result is "no such class", so it is made; a failed query leaves nullopt and
            // ends the batch below.
            if (id && id->isNull())
                id = l.valore(QStringLiteral("INSERT INTO classe (anno, nome) VALUES (?, ?) RETURNING id"),
                              {anno, nomeClasse});
            if (!id)
                return std::nullopt;
            classi.insert(nomeClasse, id->toLongLong());
        }
        const QString chiave = chiaveAlunno(daDigitare);
        // Pupils already inserted by this batch are visible to the check, so two rows with the
        // same key in one import are refused too.
        if (!chiaveLibera(l, anno, chiave))
            return std::nullopt;
        const auto id = l.valore(QStringLiteral("INSERT INTO iscritto (classe, anno, cognome, nome, nome_da_digitare,"
                                                " chiave, persona) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                                 {classi.value(nomeClasse), anno, testo(n.cognome.simplified()), n.nome.simplified(),
                                  daDigitare, chiave, QUuid::createUuid().toString(QUuid::WithoutBraces)});
        if (!id)
            return std::nullopt;
        ids << id->toLongLong();
    }
    if (!l.finita())
        return std::nullopt;
    return ids;
}

std::optional<QStringList> chiaviDellAnno(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    // Every key of the year, names to type and assigned spellings alike, ordered by key.
    auto q = l.esegui(QStringLiteral("SELECT chiave FROM iscritto_chiave WHERE anno = ? ORDER BY chiave"), {anno});
    if (!q)
        return std::nullopt;
    QStringList chiavi;
    while (q->next())
        chiavi << q->value(0).toString();
    if (!l.finita())
        return std::nullopt;
    return chiavi;
}

// On SQLite no query runs and the set comes back empty; on PostgreSQL each key is asked about
// through chiave_presa and the taken ones are returned.
std::optional<QSet<QString>> chiaviNascoste(QSqlDatabase& db, const QString& anno, const QStringList& chiavi,
                                            ErroreRegistro* errore)
{
    Lavoro l(db, errore);
    QSet<QString> prese;
    if (l.postgres())
        for (const QString& chiave : chiavi) {
            // One name at a time: the database tells whether it is taken, and nothing of whose it is.
            const auto presa = l.valore(QStringLiteral("SELECT chiave_presa(?, ?)"), {anno, chiave});
            if (!presa)
                return std::nullopt;
            if (presa->toBool())
                prese.insert(chiave);
        }
    if (!l.finita())
        return std::nullopt;
    return prese;
}

std::optional<QStringList> anniScolastici(QSqlDatabase& db, ErroreRegistro* errore)
{
    QSqlQuery q(db);
    // No transaction here; with no ORDER BY the years come in whatever order the database gives.
    if (!q.exec(QStringLiteral("SELECT anno FROM anno_scolastico"))) {
        if (errore)
            *errore = db.driverName() == u"QPSQL" ? ErroreRegistro::daPostgres(q.lastError())
                                                  : ErroreRegistro::daSqlite(q.lastError());
        return std::nullopt;
    }
    QStringList anni;
    while (q.next())
        anni << q.value(0).toString();
    return anni;
}

// The shown name prefers the name to type and falls back to the first name, with the class in
// parentheses when known: "Luca (3B)".
QString AlunnoDelRegistro::chi() const
{
    const QString nomeMostrato = nomeDaDigitare.isEmpty() ? nome : nomeDaDigitare;
    return classe.isEmpty() ? nomeMostrato : QStringLiteral("%1 (%2)").arg(nomeMostrato, classe);
}

std::optional<QList<AlunnoDelRegistro>> alunniDelRegistro(QSqlDatabase& db, ErroreRegistro* errore)
{
    QSqlQuery q(db);
    // Every enrolment of every year, newest year first, then by class, surname, name and id.
    if (!q.exec(QStringLiteral("SELECT i.id, c.anno, c.nome, i.nome_da_digitare, i.cognome, i.nome, i.persona"
                               " FROM iscritto AS i"
                               " JOIN classe AS c ON c.id = i.classe"
                               " ORDER BY c.anno DESC, c.nome, i.cognome, i.nome, i.id"))) {
        if (errore)
            *errore = db.driverName() == u"QPSQL" ? ErroreRegistro::daPostgres(q.lastError())
                                                  : ErroreRegistro::daSqlite(q.lastError());
        return std::nullopt;
    }
    QList<AlunnoDelRegistro> alunni;
    while (q.next())
        alunni.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return alunni;
}

} // namespace numerella
