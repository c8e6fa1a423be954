#include "register/reads/Letture.h"

#include "register/store/ArchivioServer.h"
#include "register/store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <map>
#include <tuple>

namespace numerella::letture {

namespace {

// Beyond its two views the store lets readers see its table pratica: the views' columns of a practice and
// its four exercise times (tempo1..tempo4). The lists read it directly: the times come with the row instead
// of one look-up per practice. Deleting from it deletes a practice's operations and its place in the
// outbox too. On the server its key is a uuid, which the views show as text.
const QString kColonneSqlite = QStringLiteral(
    "p.id, p.nome, p.computer, p.inizio, p.fine, p.fascia, p.modo, p.completa, p.risposte, p.esatte, p.voto, "
    "p.giudizio, p.tempo1 + p.tempo2 + p.tempo3 + p.tempo4 FROM pratica p");
const QString kColonnePostgres = QStringLiteral(
    "p.id::text, p.nome, p.computer, p.inizio, p.fine, p.fascia, p.modo, p.completa, p.risposte, p.esatte, p.voto, "
    "p.giudizio, p.tempo1 + p.tempo2 + p.tempo3 + p.tempo4 FROM pratica p");

bool perIscritti(const Periodo& periodo)
{
    return periodo.classe != 0 || periodo.iscritto != 0;
}

// The join that gives a practice p its pupil of the roster (k), when the period asks for a class or a pupil.
QString conIscritti(const Periodo& periodo)
{
    return perIscritti(periodo) ? QStringLiteral(" JOIN pratica_iscritto k ON k.pratica = p.id") : QString();
}

// The conditions of a period on a practice p (and on its pupil k, conIscritti), with only the bounds it has
// (so that a list of every practice reads no index of the start), and their values.
QString condizioniPeriodo(const Periodo& periodo)
{
    QString c;
    if (periodo.da.isValid())
        c += QStringLiteral(" AND p.inizio >= :da");
    if (periodo.a.isValid())
        c += QStringLiteral(" AND p.inizio < :a");
    if (periodo.classe != 0)
        c += QStringLiteral(" AND k.classe = :classe");
    if (periodo.iscritto != 0)
        c += QStringLiteral(" AND k.iscritto = :iscritto");
    return c;
}

void legaPeriodo(QSqlQuery& q, const Periodo& periodo)
{
    // The start is ISO 8601 text: a day's first moment compares below any time of that day.
    if (periodo.da.isValid())
        q.bindValue(QStringLiteral(":da"), periodo.da.toString(Qt::ISODate));
    if (periodo.a.isValid())
        q.bindValue(QStringLiteral(":a"), periodo.a.addDays(1).toString(Qt::ISODate));
    if (periodo.classe != 0)
        q.bindValue(QStringLiteral(":classe"), periodo.classe);
    if (periodo.iscritto != 0)
        q.bindValue(QStringLiteral(":iscritto"), periodo.iscritto);
}

Pratica praticaDa(const QSqlQuery& q)
{
    Pratica p;
    p.id = q.value(0).toString();
    p.nome = q.value(1).toString();
    p.computer = q.value(2).toString();
    p.inizio = q.value(3).toString();
    p.fine = q.value(4).toString();
    p.fascia = q.value(5).toInt();
    p.modo = q.value(6).toString();
    p.completa = q.value(7).toInt() != 0;
    p.risposte = q.value(8).toInt();
    p.esatte = q.value(9).toInt();
    p.voto = q.value(10).toInt();
    p.giudizio = q.value(11).toString();
    p.secondi = q.value(12).toLongLong();
    return p;
}

} // namespace

Letture::Letture(const QString& percorso) : ConnessioneSql(QStringLiteral("numerella-letture-")), m_percorso(percorso)
{}

Letture::Letture(const ConfigurazioneServer& server)
    : ConnessioneSql(QStringLiteral("numerella-letture-")), m_configurazione(server), m_server(true)
{}

QString Letture::perAlunno() const
{
    // The key finds the pupil's practices through the index pratica_alunno; the spelling picks among them.
    return QStringLiteral("p.alunno = :chiave AND trim(p.nome) = :nome");
}

void Letture::legaAlunno(QSqlQuery& q, const QString& nome) const
{
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":chiave"), chiaveAlunno(nome));
}

QString Letture::senzaIscritto() const
{
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM pratica_iscritto k0 WHERE k0.pratica = p.id)");
}

QString Letture::colonnePratica() const
{
    return m_server ? kColonnePostgres : kColonneSqlite;
}

QString Letture::descrizione() const
{
    if (m_server)
        return QStringLiteral("server della scuola %1, database %2")
            .arg(m_configurazione.host.trimmed(), m_configurazione.database);
    return QStringLiteral("registro di questo computer (%1)").arg(QDir::toNativeSeparators(m_percorso));
}

void Letture::pulisci()
{
    m_errore.clear();
    m_guasto = {};
}

bool Letture::fallito(const QString& cosa, const QSqlError& motivo)
{
    m_guasto = m_server ? ErroreRegistro::daPostgres(motivo) : ErroreRegistro::daSqlite(motivo);
    if (!m_guasto)
        m_guasto = ErroreRegistro::nostro(ErroreRegistro::Tipo::Altro, {});
    const QString dettaglio = motivo.databaseText().trimmed();
    m_errore = dettaglio.isEmpty() ? cosa : cosa + QStringLiteral(": ") + dettaglio;
    m_guasto.testo = m_errore;
    return false;
}

bool Letture::fallito(ErroreRegistro::Tipo tipo, const QString& cosa)
{
    m_guasto = ErroreRegistro::nostro(tipo, cosa);
    m_errore = cosa;
    return false;
}

bool Letture::apri()
{
    chiudi();
    pulisci();
    if (m_server) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nome);
        if (!m_db.isValid())
            return fallito(ErroreRegistro::Tipo::NonApribile,
                           QStringLiteral("Manca il driver di PostgreSQL (pacchetto libqt6sql6-psql)"));
        preparaConnessioneServer(m_db, m_configurazione, 10);
        if (!m_db.open()) {
            const QSqlError motivo = m_db.lastError();
            chiudi();
            if (passwordRifiutata(m_configurazione, 10))
                return fallito(ErroreRegistro::Tipo::Autenticazione,
                               QStringLiteral("Il server della scuola ha rifiutato la password"));
            return fallito(QStringLiteral("Il server della scuola non risponde o rifiuta l'accesso"), motivo);
        }
        // The server is brought up by its owner (registro-postgresql.sql) or by the PCs whose role may: one
        // at an older version is not read.
        const int versione = versionePostgres(m_db);
        if (versione > 0 && versione < versioneSchema()) {
            fallito(ErroreRegistro::Tipo::Versione,
                    QStringLiteral("Il registro sul server è alla versione %1, questo programma usa la %2: va"
                                   " aggiornato eseguendo di nuovo registro-postgresql.sql sul server")
                        .arg(versione)
                        .arg(versioneSchema()));
            chiudi();
            return false;
        }
    } else {
        const QFileInfo file(m_percorso);
        if (!file.exists())
            return fallito(ErroreRegistro::Tipo::NonApribile,
                           QStringLiteral("Su questo computer non c'è ancora un registro (%1)")
                               .arg(QDir::toNativeSeparators(m_percorso)));
        if (!file.isReadable())
            return fallito(ErroreRegistro::Tipo::NonApribile,
                           QStringLiteral("Il registro di questo computer non si può leggere (%1)")
                               .arg(QDir::toNativeSeparators(m_percorso)));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        if (!m_db.isValid())
            return fallito(ErroreRegistro::Tipo::NonApribile,
                           QStringLiteral("Manca il driver di SQLite (pacchetto libqt6sql6-sqlite)"));
        m_db.setDatabaseName(m_percorso);
        m_db.setConnectOptions(opzioniSqlite());
        if (!m_db.open()) {
            fallito(QStringLiteral("Il registro di questo computer non si può aprire"), m_db.lastError());
            chiudi();
            return false;
        }
        // Deleting a practice deletes its operations and its place in the outbox only with the foreign
        // keys on, which SQLite sets for each connection.
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // A file the pupil's program has not opened since an update is brought to the latest version here,
        // as the pupil's program would (one transaction, which waits for a writer at work): the reads know
        // the latest version only. A file of version 0 is no register, and is not made one.
        const int versione = versioneSqlite(m_db);
        if (versione > 0 && versione < versioneSchema()) {
            if (const ErroreRegistro tipo = migraSqlite(m_db)) {
                m_guasto = tipo;
                m_errore = QStringLiteral("Il registro di questo computer è di una versione precedente e non si è"
                                          " potuto aggiornare: ") +
                           tipo.testo;
                m_guasto.testo = m_errore;
                chiudi();
                return false;
            }
        }
    }
    // A store that opens but whose views cannot be read (a damaged file, another kind of file, a server
    // without the register's tables) is told as such.
    QSqlError motivo;
    {
        QSqlQuery prova(m_db);
        if (!prova.exec(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM pratiche LIMIT 1) AS prova")) ||
            !prova.next())
            motivo = prova.lastError();
    }
    if (motivo.type() != QSqlError::NoError || !m_db.isOpen()) {
        fallito(m_server ? QStringLiteral("Il server della scuola non ha un registro leggibile")
                         : QStringLiteral("Il registro di questo computer è danneggiato o non è un registro"),
                motivo);
        chiudi();
        return false;
    }
    return true;
}

qint64 Letture::contaPratiche(const Periodo& periodo)
{
    pulisci();
    QSqlQuery q(m_db);
    // The whole register on a PC store with the pupils' totals: those, without reading every practice.
    const QString condizioni = condizioniPeriodo(periodo);
    if (condizioni.isEmpty())
        q.prepare(QStringLiteral("SELECT coalesce(sum(pratiche), 0) FROM riepilogo_alunno"));
    else if (perIscritti(periodo))
        q.prepare(QStringLiteral("SELECT count(*) FROM pratica p") + conIscritti(periodo) +
                  QStringLiteral(" WHERE 1 = 1") + condizioni);
    else
        q.prepare(QStringLiteral("SELECT count(*) FROM pratiche p WHERE 1 = 1") + condizioni);
    legaPeriodo(q, periodo);
    if (!q.exec() || !q.next()) {
        fallito(QStringLiteral("Lettura del registro non riuscita"), q.lastError());
        return -1;
    }
    return q.value(0).toLongLong();
}

QVector<Alunno> Letture::alunni(const Periodo& periodo)
{
    pulisci();
    // One row per spelling without outer blanks; the spellings that differ only by case are joined below,
    // by their key or with Unicode's case folding (SQLite's lower() knows ASCII only).
    // With the pupils' keys the rows come with their pupil's key (the ninth column): the whole register
    // from the pupils' totals, a period from the practices. With a roster they come with the pupil of the
    // roster (the tenth column, for a class) or with their school year (the tenth, whence the pupil): a
    // pupil's practices are one row whatever their spellings, and a name typed by two pupils in two school
    // years is two rows. A store with no pupil yet is read as before.
    const QString somme = QStringLiteral(
        "count(*), sum(p.completa), max(p.inizio), sum(CASE WHEN p.completa = 1 THEN p.voto ELSE 0 END), "
        "max(CASE WHEN p.completa = 1 THEN p.voto END), sum(p.risposte), "
        "sum(p.tempo1 + p.tempo2 + p.tempo3 + p.tempo4)");
    const QString riepilogo = QStringLiteral("SELECT grafia, pratiche, complete, ultima, somma_voti, "
                                             "nullif(migliore, -1), risposte, secondi, alunno FROM riepilogo_alunno");
    const QString condizioni = condizioniPeriodo(periodo);
    // With a roster, without a class: each practice with its school year (the tenth column), and the pupil that
    // has its key in that year from iscritto_chiave (a few rows a pupil), so that no practice is joined to the
    // roster's views one by one (the whole register's list in a tenth of the time).
    QHash<QString, qint64> iscrittoPerAnno; // by year, '\n', key
    if (!perIscritti(periodo)) {
        QSqlQuery k(m_db);
        k.setForwardOnly(true);
        if (!k.exec(QStringLiteral("SELECT anno, chiave, iscritto FROM iscritto_chiave"))) {
            fallito(QStringLiteral("Lettura degli alunni non riuscita"), k.lastError());
            return {};
        }
        while (k.next())
            iscrittoPerAnno.insert(k.value(0).toString() + u'\n' + k.value(1).toString(), k.value(2).toLongLong());
    }
    QString lettura;
    if (perIscritti(periodo))
        lettura = QStringLiteral("SELECT trim(p.nome), ") + somme +
                  QStringLiteral(", p.alunno, k.iscritto FROM pratica p JOIN pratica_iscritto k ON k.pratica = p.id"
                                 " WHERE 1 = 1") +
                  condizioni + QStringLiteral(" GROUP BY k.iscritto, p.alunno, trim(p.nome)");
    else if (!iscrittoPerAnno.isEmpty())
        lettura = QStringLiteral("SELECT trim(p.nome), ") + somme +
                  QStringLiteral(", p.alunno, a.anno FROM pratica p LEFT JOIN anno_scolastico a"
                                 " ON p.inizio >= a.inizio AND p.inizio < a.fine WHERE 1 = 1") +
                  condizioni + QStringLiteral(" GROUP BY a.anno, p.alunno, trim(p.nome)");
    else if (condizioni.isEmpty())
        lettura = riepilogo;
    else
        lettura = QStringLiteral("SELECT trim(p.nome), ") + somme +
                  QStringLiteral(", p.alunno FROM pratica p WHERE 1 = 1") + condizioni +
                  QStringLiteral(" GROUP BY p.alunno, trim(p.nome)");
    QVector<Alunno> elenco;
    QHash<QString, int> posto;
    // The spelling shown: the one of most practices; among equals, the one of the latest practice.
    QHash<QString, std::pair<int, QString>> spelling;
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(lettura);
        legaPeriodo(q, periodo);
        if (!q.exec()) {
            fallito(QStringLiteral("Lettura degli alunni non riuscita"), q.lastError());
            return {};
        }
        const bool conIscritto = q.record().count() > 9;
        while (q.next()) {
            const QString nome = q.value(0).toString();
            const int tutte = q.value(1).toInt();
            const QString ultima = q.value(3).toString();
            const QString suaChiave = q.value(8).toString();
            const qint64 iscritto = !conIscritto ? 0
                                    : iscrittoPerAnno.isEmpty()
                                        ? q.value(9).toLongLong()
                                        : iscrittoPerAnno.value(q.value(9).toString() + u'\n' + suaChiave);
            const QString chiave = iscritto != 0 ? QStringLiteral("#%1").arg(iscritto) : suaChiave;
            auto it = posto.find(chiave);
            if (it == posto.end()) {
                it = posto.insert(chiave, int(elenco.size()));
                elenco.append(Alunno{});
                elenco.last().iscritto = iscritto;
            }
            const std::pair<int, QString> peso{tutte, ultima};
            if (elenco[*it].varianti.isEmpty() || peso > spelling.value(chiave)) {
                elenco[*it].nome = nome;
                spelling.insert(chiave, peso);
            }
            Alunno& a = elenco[*it];
            a.varianti.append(nome);
            const int complete = q.value(2).toInt();
            a.complete += complete;
            a.incompiute += tutte - complete;
            a.ultima = std::max(a.ultima, ultima);
            a.sommaVoti += q.value(4).toDouble();
            if (!q.value(5).isNull())
                a.migliore = std::max(a.migliore, q.value(5).toInt());
            a.risposte += q.value(6).toLongLong();
            a.secondi += q.value(7).toLongLong();
        }
    }
    // A class's list names every pupil of the class, those with no practice (in the period) too.
    if (periodo.classe != 0) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT id, nome_da_digitare FROM iscritto WHERE classe = :classe"));
        q.bindValue(QStringLiteral(":classe"), periodo.classe);
        if (!q.exec()) {
            fallito(QStringLiteral("Lettura degli alunni non riuscita"), q.lastError());
            return {};
        }
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            if (posto.contains(QStringLiteral("#%1").arg(id)))
                continue;
            Alunno a;
            a.nome = q.value(1).toString();
            a.varianti = {a.nome};
            a.iscritto = id;
            elenco.append(a);
        }
    }
    // A pupil of the roster goes by its name to type, whatever it typed.
    if (std::any_of(elenco.cbegin(), elenco.cend(), [](const Alunno& a) { return a.iscritto != 0; })) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT id, nome_da_digitare FROM iscritto"))) {
            fallito(QStringLiteral("Lettura degli alunni non riuscita"), q.lastError());
            return {};
        }
        QHash<qint64, QString> nomi;
        while (q.next())
            nomi.insert(q.value(0).toLongLong(), q.value(1).toString());
        for (Alunno& a : elenco)
            if (a.iscritto != 0)
                a.nome = nomi.value(a.iscritto, a.nome);
    }
    return elenco;
}

QVector<Pratica> Letture::pratiche(const QStringList& varianti, const Periodo& periodo)
{
    pulisci();
    QVector<Pratica> elenco;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // With the practice, how many of its operations the review brought back (by the operations' key, which
    // starts with the practice); a store older than the review has none.
    QString colonne = colonnePratica();
    colonne.insert(colonne.lastIndexOf(QStringLiteral(" FROM pratica p")),
                   QStringLiteral(", (SELECT count(*) FROM operazione o WHERE o.pratica = p.id AND o.ripasso = 1)"));
    // A pupil of the roster in one pass, by the pupil; a name of no pupil one pass per spelling.
    const bool perIscritto = periodo.iscritto != 0;
    q.prepare(QStringLiteral("SELECT ") + colonne + conIscritti(periodo) + QStringLiteral(" WHERE ") +
              (perIscritto ? QStringLiteral("1 = 1") : perAlunno() + senzaIscritto()) + condizioniPeriodo(periodo) +
              QStringLiteral(" ORDER BY p.inizio, p.id"));
    const QStringList passi = perIscritto ? QStringList{QString()} : varianti;
    for (const QString& nome : passi) {
        if (!perIscritto)
            legaAlunno(q, nome);
        legaPeriodo(q, periodo);
        if (!q.exec()) {
            fallito(QStringLiteral("Lettura delle pratiche non riuscita"), q.lastError());
            return {};
        }
        while (q.next()) {
            elenco.append(praticaDa(q));
            elenco.last().ripasso = q.value(13).toInt();
        }
    }
    if (passi.size() > 1)
        std::stable_sort(elenco.begin(), elenco.end(),
                         [](const Pratica& x, const Pratica& y) { return x.inizio < y.inizio; });
    return elenco;
}

std::optional<DettaglioPratica> Letture::pratica(const QString& id)
{
    pulisci();
    QSqlQuery q(m_db);
    // By the id's own type on either engine (the server turns the bound text into its uuid), so that its index
    // finds the practice; and its operations from their table, by the key that starts with the practice.
    q.prepare(QStringLiteral("SELECT ") + colonnePratica() + QStringLiteral(" WHERE p.id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec()) {
        fallito(QStringLiteral("Lettura della pratica non riuscita"), q.lastError());
        return std::nullopt;
    }
    if (!q.next()) {
        fallito(ErroreRegistro::Tipo::Altro, QStringLiteral("La pratica non è più nel registro"));
        return std::nullopt;
    }
    DettaglioPratica d;
    d.pratica = praticaDa(q);

    QSqlQuery o(m_db);
    o.setForwardOnly(true);
    o.prepare(QStringLiteral("SELECT numero, primo, secondo, forma, attesa, data, esatta, secondi, riga "
                             "FROM operazione WHERE pratica = :id ORDER BY numero"));
    o.bindValue(QStringLiteral(":id"), id);
    if (!o.exec()) {
        fallito(QStringLiteral("Lettura delle operazioni non riuscita"), o.lastError());
        return std::nullopt;
    }
    while (o.next())
        d.operazioni.append({o.value(0).toInt(), o.value(1).toLongLong(), o.value(2).toLongLong(), o.value(3).toInt(),
                             o.value(4).toString(), o.value(5).toString(), o.value(6).toInt() != 0,
                             o.value(7).toLongLong(), o.value(8).toString()});

    QSqlQuery t(m_db);
    t.prepare(QStringLiteral("SELECT tempo1, tempo2, tempo3, tempo4 FROM pratica WHERE id = :id"));
    t.bindValue(QStringLiteral(":id"), id);
    if (t.exec() && t.next())
        for (int k = 0; k < 4; ++k)
            d.tempi[std::size_t(k)] = t.value(k).toLongLong();
    return d;
}

QVector<SommaSbagliata> Letture::sbagliate(const QStringList& varianti, const Periodo& periodo, int quante)
{
    pulisci();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A pupil of the roster, or a class, by the pupils of the roster (the operations from their table, by the
    // practice); a name of no pupil by its spellings.
    const bool perNome = !varianti.isEmpty() && periodo.iscritto == 0;
    const QString condizioni =
        condizioniPeriodo(periodo) + (perNome ? QStringLiteral(" AND ") + perAlunno() + senzaIscritto() : QString());
    const QString somma = QStringLiteral("SELECT o.primo, o.secondo, o.forma, count(*), sum(1 - o.esatta) FROM ");
    const QString gruppi = QStringLiteral(" GROUP BY o.primo, o.secondo, o.forma HAVING sum(1 - o.esatta) > 0");
    if (perIscritti(periodo))
        q.prepare(somma + QStringLiteral("pratica p") + conIscritti(periodo) +
                  QStringLiteral(" JOIN operazione o ON o.pratica = p.id WHERE 1 = 1") + condizioni + gruppi);
    else if (condizioni.isEmpty())
        // The class over the whole register needs no practice: the operations alone.
        q.prepare(somma + QStringLiteral("operazioni o") + gruppi);
    else
        // The table pratica with the table operazione: on the server their key is a uuid, which the views
        // show as text.
        q.prepare(somma + QStringLiteral("operazione o JOIN pratica p ON p.id = o.pratica WHERE 1 = 1") + condizioni +
                  gruppi);
    // One pass per spelling of the name (one pass for the class or a pupil of the roster), joined by operation.
    std::map<std::tuple<qint64, qint64, int>, SommaSbagliata> somme;
    const QStringList passi = perNome ? varianti : QStringList{QString()};
    for (const QString& nome : passi) {
        legaPeriodo(q, periodo);
        if (perNome)
            legaAlunno(q, nome);
        if (!q.exec()) {
            fallito(QStringLiteral("Lettura delle operazioni non riuscita"), q.lastError());
            return {};
        }
        while (q.next()) {
            SommaSbagliata& s = somme[{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt()}];
            s.primo = q.value(0).toLongLong();
            s.secondo = q.value(1).toLongLong();
            s.forma = q.value(2).toInt();
            s.chieste += q.value(3).toInt();
            s.sbagliate += q.value(4).toInt();
        }
    }
    QVector<SommaSbagliata> elenco;
    for (const auto& [chiave, s] : somme)
        elenco.append(s);
    // The most missed first; among equals the one missed in the fewest tries, then by the numbers.
    std::stable_sort(elenco.begin(), elenco.end(), [](const SommaSbagliata& x, const SommaSbagliata& y) {
        if (x.sbagliate != y.sbagliate)
            return x.sbagliate > y.sbagliate;
        return x.chieste < y.chieste;
    });
    if (quante >= 0 && elenco.size() > quante)
        elenco.resize(quante);
    return elenco;
}

int Letture::cancellaAlunno(const QStringList& varianti, qint64 iscritto)
{
    if (iscritto != 0) {
        // Exactly the pupil's practices, whoever else typed the same name in another school year.
        return cancellaInUnaTransazione([iscritto](QSqlQuery& q) {
            q.prepare(QStringLiteral("DELETE FROM pratica WHERE id IN (SELECT k.pratica FROM pratica_iscritto k"
                                     " WHERE k.iscritto = :iscritto)"));
            q.bindValue(QStringLiteral(":iscritto"), iscritto);
            return q.exec() ? q.numRowsAffected() : -1;
        });
    }
    return cancellaInUnaTransazione([this, &varianti](QSqlQuery& q) {
        q.prepare(QStringLiteral("DELETE FROM pratica AS p WHERE ") + perAlunno() + senzaIscritto());
        int cancellate = 0;
        for (const QString& nome : varianti) {
            legaAlunno(q, nome);
            if (!q.exec())
                return -1;
            cancellate += q.numRowsAffected();
        }
        return cancellate;
    });
}

int Letture::cancellaPrimaDi(const QDate& giorno, qint64 classe)
{
    return cancellaInUnaTransazione([&giorno, classe](QSqlQuery& q) {
        q.prepare(QStringLiteral("DELETE FROM pratica WHERE inizio < :giorno") +
                  (classe != 0 ? QStringLiteral(" AND id IN (SELECT k.pratica FROM pratica_iscritto k"
                                                " WHERE k.classe = :classe)")
                               : QString()));
        q.bindValue(QStringLiteral(":giorno"), giorno.toString(Qt::ISODate));
        if (classe != 0)
            q.bindValue(QStringLiteral(":classe"), classe);
        return q.exec() ? q.numRowsAffected() : -1;
    });
}

QVector<Classe> Letture::classi()
{
    pulisci();
    QVector<Classe> elenco;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, anno, nome FROM classe ORDER BY anno DESC, nome"))) {
        fallito(QStringLiteral("Lettura delle classi non riuscita"), q.lastError());
        return elenco;
    }
    while (q.next())
        elenco.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return elenco;
}

int Letture::cancellaInUnaTransazione(const std::function<int(QSqlQuery&)>& cancella)
{
    pulisci();
    const QString nonRiuscita = QStringLiteral("Cancellazione non riuscita");
    if (!m_db.transaction())
        return fallito(nonRiuscita, m_db.lastError()), -1;
    QSqlQuery q(m_db);
    const int cancellate = cancella(q);
    if (cancellate < 0) {
        const QSqlError motivo = q.lastError();
        m_db.rollback();
        fallito(nonRiuscita, motivo);
        // A role that may read but not delete: the server says so by its code, and the teacher is told why.
        if (m_guasto.tipo == ErroreRegistro::Tipo::Permesso)
            fallito(QStringLiteral("Il server non ha permesso la cancellazione (serve il ruolo dell'insegnante)"),
                    motivo);
        return -1;
    }
    if (!m_db.commit())
        return fallito(nonRiuscita, m_db.lastError()), -1;
    return cancellate;
}

StatoInvio Letture::statoInvio()
{
    StatoInvio stato;
    if (m_server)
        return stato;
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT in_attesa, ultimo_errore FROM stato_invio")) && q.next()) {
        stato.inAttesa = q.value(0).toInt();
        stato.ultimoErrore = q.value(1).toString();
    }
    return stato;
}

bool Letture::perOgniPratica(const Periodo& periodo, const std::function<bool(const Pratica&)>& riga)
{
    pulisci();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + colonnePratica() + conIscritti(periodo) + QStringLiteral(" WHERE 1 = 1") +
              condizioniPeriodo(periodo) + QStringLiteral(" ORDER BY p.inizio, p.id"));
    legaPeriodo(q, periodo);
    if (!q.exec())
        return fallito(QStringLiteral("Lettura delle pratiche non riuscita"), q.lastError());
    while (q.next())
        if (!riga(praticaDa(q)))
            return true;
    return true;
}

} // namespace numerella::letture
