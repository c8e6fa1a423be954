#include "teacher/Archivio.h"

#include "platform/RegistroRisultati.h"
#include "register/ArchivioServer.h"
#include "register/PraticaRegistrata.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <map>
#include <tuple>

namespace numerella::docente {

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

// The conditions of a period on a practice p, with only the bounds it has (so that a list of every
// practice reads no index of the start), and their values.
QString condizioniPeriodo(const Periodo& periodo)
{
    QString c;
    if (periodo.da.isValid())
        c += QStringLiteral(" AND p.inizio >= :da");
    if (periodo.a.isValid())
        c += QStringLiteral(" AND p.inizio < :a");
    return c;
}

void legaPeriodo(QSqlQuery& q, const Periodo& periodo)
{
    // The start is ISO 8601 text: a day's first moment compares below any time of that day.
    if (periodo.da.isValid())
        q.bindValue(QStringLiteral(":da"), periodo.da.toString(Qt::ISODate));
    if (periodo.a.isValid())
        q.bindValue(QStringLiteral(":a"), periodo.a.addDays(1).toString(Qt::ISODate));
}

QString nuovaConnessione()
{
    static QAtomicInteger<int> contatore;
    return QStringLiteral("numerella-docente-%1").arg(contatore.fetchAndAddRelaxed(1));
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

QString Archivio::percorsoLocale()
{
    return percorsoArchivioPredefinito();
}

QString Archivio::perAlunno() const
{
    // The key finds the pupil's practices through the index pratica_alunno; the spelling picks among them.
    return m_perChiave ? QStringLiteral("p.alunno = :chiave AND trim(p.nome) = :nome")
                       : QStringLiteral("trim(p.nome) = :nome");
}

void Archivio::legaAlunno(QSqlQuery& q, const QString& nome) const
{
    q.bindValue(QStringLiteral(":nome"), nome);
    if (m_perChiave)
        q.bindValue(QStringLiteral(":chiave"), chiaveAlunno(nome));
}

QString Archivio::colonnePratica() const
{
    return m_server ? kColonnePostgres : kColonneSqlite;
}

Archivio Archivio::locale(const QString& percorso)
{
    Archivio a;
    a.m_percorso = percorso;
    a.m_connessione = nuovaConnessione();
    return a;
}

Archivio Archivio::server(const ImpostazioniServer& server)
{
    Archivio a;
    a.m_impostazioni = server;
    a.m_server = true;
    a.m_connessione = nuovaConnessione();
    return a;
}

Archivio::Archivio(Archivio&& altro) noexcept
{
    *this = std::move(altro);
}

Archivio& Archivio::operator=(Archivio&& altro) noexcept
{
    std::swap(m_connessione, altro.m_connessione);
    std::swap(m_percorso, altro.m_percorso);
    std::swap(m_impostazioni, altro.m_impostazioni);
    std::swap(m_server, altro.m_server);
    std::swap(m_aperto, altro.m_aperto);
    std::swap(m_errore, altro.m_errore);
    std::swap(m_perChiave, altro.m_perChiave);
    return *this;
}

Archivio::~Archivio()
{
    if (m_connessione.isEmpty() || !QSqlDatabase::contains(m_connessione))
        return;
    QSqlDatabase::database(m_connessione, false).close();
    QSqlDatabase::removeDatabase(m_connessione);
}

QString Archivio::descrizione() const
{
    if (m_server)
        return QStringLiteral("server della scuola %1, database %2")
            .arg(m_impostazioni.host.trimmed(), m_impostazioni.database);
    return QStringLiteral("registro di questo computer (%1)").arg(QDir::toNativeSeparators(m_percorso));
}

bool Archivio::fallito(const QString& cosa, const QString& dettaglio)
{
    m_errore = dettaglio.trimmed().isEmpty() ? cosa : cosa + QStringLiteral(": ") + dettaglio.trimmed();
    return false;
}

bool Archivio::apri()
{
    m_aperto = false;
    m_errore.clear();
    QSqlDatabase db;
    if (m_server) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connessione);
        if (!db.isValid())
            return fallito(QStringLiteral("Manca il driver di PostgreSQL (pacchetto libqt6sql6-psql)"), {});
        preparaConnessioneServer(db, configurazioneServer(m_impostazioni), 10);
        if (!db.open())
            return fallito(QStringLiteral("Il server della scuola non risponde o rifiuta l'accesso"),
                           db.lastError().databaseText());
    } else {
        const QFileInfo file(m_percorso);
        if (!file.exists())
            return fallito(QStringLiteral("Su questo computer non c'è ancora un registro (%1)")
                               .arg(QDir::toNativeSeparators(m_percorso)),
                           {});
        if (!file.isReadable())
            return fallito(QStringLiteral("Il registro di questo computer non si può leggere (%1)")
                               .arg(QDir::toNativeSeparators(m_percorso)),
                           {});
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connessione);
        if (!db.isValid())
            return fallito(QStringLiteral("Manca il driver di SQLite (pacchetto libqt6sql6-sqlite)"), {});
        db.setDatabaseName(m_percorso);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            return fallito(QStringLiteral("Il registro di questo computer non si può aprire"),
                           db.lastError().databaseText());
        // Deleting a practice deletes its operations and its place in the outbox only with the foreign
        // keys on, which SQLite sets for each connection.
        QSqlQuery chiavi(db);
        chiavi.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // The pupils' keys and totals came with version 4; the pupil's program migrates the file, this
        // program only reads it.
        m_perChiave =
            chiavi.exec(QStringLiteral("PRAGMA user_version")) && chiavi.next() && chiavi.value(0).toInt() >= 4;
    }
    // A store that opens but whose views cannot be read (a damaged file, another kind of file, a server
    // without the register's tables) is told as such.
    QSqlQuery prova(db);
    if (!prova.exec(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM pratiche LIMIT 1) AS prova")) ||
        !prova.next()) {
        const QString dettaglio = prova.lastError().databaseText();
        db.close();
        return fallito(m_server ? QStringLiteral("Il server della scuola non ha un registro leggibile")
                                : QStringLiteral("Il registro di questo computer è danneggiato o non è un registro"),
                       dettaglio);
    }
    m_aperto = true;
    return true;
}

qint64 Archivio::contaPratiche(const Periodo& periodo)
{
    m_errore.clear();
    QSqlQuery q(QSqlDatabase::database(m_connessione, false));
    // The whole register on a PC store of version 4: the pupils' totals, without reading every practice.
    const QString condizioni = condizioniPeriodo(periodo);
    if (m_perChiave && condizioni.isEmpty())
        q.prepare(QStringLiteral("SELECT coalesce(sum(pratiche), 0) FROM riepilogo_alunno"));
    else
        q.prepare(QStringLiteral("SELECT count(*) FROM pratiche p WHERE 1 = 1") + condizioni);
    legaPeriodo(q, periodo);
    if (!q.exec() || !q.next()) {
        fallito(QStringLiteral("Lettura del registro non riuscita"), q.lastError().databaseText());
        return -1;
    }
    return q.value(0).toLongLong();
}

QVector<Alunno> Archivio::alunni(const Periodo& periodo)
{
    m_errore.clear();
    QSqlQuery q(QSqlDatabase::database(m_connessione, false));
    q.setForwardOnly(true);
    // One row per spelling without outer blanks; the spellings that differ only by case are joined below,
    // by their key or with Unicode's case folding (SQLite's lower() knows ASCII only).
    // On a PC store of version 4 the rows come with their pupil's key (the ninth column): the whole register
    // from the pupils' totals, a period from the practices.
    const QString somme = QStringLiteral(
        "count(*), sum(p.completa), max(p.inizio), sum(CASE WHEN p.completa = 1 THEN p.voto ELSE 0 END), "
        "max(CASE WHEN p.completa = 1 THEN p.voto END), sum(p.risposte), "
        "sum(p.tempo1 + p.tempo2 + p.tempo3 + p.tempo4)");
    const QString condizioni = condizioniPeriodo(periodo);
    if (!m_perChiave)
        q.prepare(QStringLiteral("SELECT trim(p.nome), ") + somme + QStringLiteral(" FROM pratica p WHERE 1 = 1") +
                  condizioni + QStringLiteral(" GROUP BY trim(p.nome)"));
    else if (condizioni.isEmpty())
        q.prepare(QStringLiteral("SELECT grafia, pratiche, complete, ultima, somma_voti, nullif(migliore, -1), "
                                 "risposte, secondi, alunno FROM riepilogo_alunno"));
    else
        q.prepare(QStringLiteral("SELECT trim(p.nome), ") + somme +
                  QStringLiteral(", p.alunno FROM pratica p WHERE 1 = 1") + condizioni +
                  QStringLiteral(" GROUP BY p.alunno, trim(p.nome)"));
    legaPeriodo(q, periodo);
    QVector<Alunno> elenco;
    if (!q.exec()) {
        fallito(QStringLiteral("Lettura degli alunni non riuscita"), q.lastError().databaseText());
        return elenco;
    }
    QHash<QString, int> posto;
    // The spelling shown: the one of most practices; among equals, the one of the latest practice.
    QHash<QString, std::pair<int, QString>> spelling;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        const int tutte = q.value(1).toInt();
        const QString ultima = q.value(3).toString();
        const QString chiave = m_perChiave ? q.value(8).toString() : chiaveAlunno(nome);
        auto it = posto.find(chiave);
        if (it == posto.end()) {
            it = posto.insert(chiave, int(elenco.size()));
            elenco.append(Alunno{});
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
        a.ultima = std::max(a.ultima, q.value(3).toString());
        a.sommaVoti += q.value(4).toDouble();
        if (!q.value(5).isNull())
            a.migliore = std::max(a.migliore, q.value(5).toInt());
        a.risposte += q.value(6).toLongLong();
        a.secondi += q.value(7).toLongLong();
    }
    return elenco;
}

QVector<Pratica> Archivio::pratiche(const QStringList& varianti, const Periodo& periodo)
{
    m_errore.clear();
    QVector<Pratica> elenco;
    QSqlQuery q(QSqlDatabase::database(m_connessione, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + colonnePratica() + QStringLiteral(" WHERE ") + perAlunno() +
              condizioniPeriodo(periodo) + QStringLiteral(" ORDER BY p.inizio, p.id"));
    for (const QString& nome : varianti) {
        legaAlunno(q, nome);
        legaPeriodo(q, periodo);
        if (!q.exec()) {
            fallito(QStringLiteral("Lettura delle pratiche non riuscita"), q.lastError().databaseText());
            return {};
        }
        while (q.next())
            elenco.append(praticaDa(q));
    }
    if (varianti.size() > 1)
        std::stable_sort(elenco.begin(), elenco.end(),
                         [](const Pratica& x, const Pratica& y) { return x.inizio < y.inizio; });
    return elenco;
}

std::optional<DettaglioPratica> Archivio::pratica(const QString& id)
{
    m_errore.clear();
    const QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
    QSqlQuery q(db);
    // By the id's own type on either engine (the server turns the bound text into its uuid), so that its index
    // finds the practice; and its operations from their table, by the key that starts with the practice.
    q.prepare(QStringLiteral("SELECT ") + colonnePratica() + QStringLiteral(" WHERE p.id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec()) {
        fallito(QStringLiteral("Lettura della pratica non riuscita"), q.lastError().databaseText());
        return std::nullopt;
    }
    if (!q.next()) {
        fallito(QStringLiteral("La pratica non è più nel registro"), {});
        return std::nullopt;
    }
    DettaglioPratica d;
    d.pratica = praticaDa(q);

    QSqlQuery o(db);
    o.setForwardOnly(true);
    o.prepare(QStringLiteral("SELECT numero, primo, secondo, forma, attesa, data, esatta, secondi, riga "
                             "FROM operazione WHERE pratica = :id ORDER BY numero"));
    o.bindValue(QStringLiteral(":id"), id);
    if (!o.exec()) {
        fallito(QStringLiteral("Lettura delle operazioni non riuscita"), o.lastError().databaseText());
        return std::nullopt;
    }
    while (o.next())
        d.operazioni.append({o.value(0).toInt(), o.value(1).toLongLong(), o.value(2).toLongLong(), o.value(3).toInt(),
                             o.value(4).toString(), o.value(5).toString(), o.value(6).toInt() != 0,
                             o.value(7).toLongLong(), o.value(8).toString()});

    QSqlQuery t(db);
    t.prepare(QStringLiteral("SELECT tempo1, tempo2, tempo3, tempo4 FROM pratica WHERE id = :id"));
    t.bindValue(QStringLiteral(":id"), id);
    if (t.exec() && t.next())
        for (int k = 0; k < 4; ++k)
            d.tempi[std::size_t(k)] = t.value(k).toLongLong();
    return d;
}

QVector<SommaSbagliata> Archivio::sbagliate(const QStringList& varianti, const Periodo& periodo, int quante)
{
    m_errore.clear();
    QSqlQuery q(QSqlDatabase::database(m_connessione, false));
    q.setForwardOnly(true);
    const QString condizioni =
        condizioniPeriodo(periodo) + (varianti.isEmpty() ? QString() : QStringLiteral(" AND ") + perAlunno());
    // The class over the whole register needs no practice: the operations alone.
    q.prepare(QStringLiteral("SELECT o.primo, o.secondo, o.forma, count(*), sum(1 - o.esatta) FROM operazioni o") +
              (condizioni.isEmpty()
                   ? QString()
                   : (m_perChiave ? QStringLiteral(" JOIN pratica p ON p.id = o.pratica WHERE 1 = 1")
                                  : QStringLiteral(" JOIN pratiche p ON p.id = o.pratica WHERE 1 = 1")) +
                         condizioni) +
              QStringLiteral(" GROUP BY o.primo, o.secondo, o.forma HAVING sum(1 - o.esatta) > 0"));
    // One pass per spelling of the pupil's name (one pass for the class), joined by operation.
    std::map<std::tuple<qint64, qint64, int>, SommaSbagliata> somme;
    const QStringList passi = varianti.isEmpty() ? QStringList{QString()} : varianti;
    for (const QString& nome : passi) {
        legaPeriodo(q, periodo);
        if (!varianti.isEmpty())
            legaAlunno(q, nome);
        if (!q.exec()) {
            fallito(QStringLiteral("Lettura delle operazioni non riuscita"), q.lastError().databaseText());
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

int Archivio::cancellaAlunno(const QStringList& varianti)
{
    return cancellaInUnaTransazione([this, &varianti](QSqlQuery& q) {
        q.prepare(QStringLiteral("DELETE FROM pratica AS p WHERE ") + perAlunno());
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

int Archivio::cancellaPrimaDi(const QDate& giorno)
{
    return cancellaInUnaTransazione([&giorno](QSqlQuery& q) {
        q.prepare(QStringLiteral("DELETE FROM pratica WHERE inizio < :giorno"));
        q.bindValue(QStringLiteral(":giorno"), giorno.toString(Qt::ISODate));
        return q.exec() ? q.numRowsAffected() : -1;
    });
}

int Archivio::cancellaInUnaTransazione(const std::function<int(QSqlQuery&)>& cancella)
{
    m_errore.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
    if (!db.transaction())
        return fallito(QStringLiteral("Cancellazione non riuscita"), db.lastError().databaseText()), -1;
    QSqlQuery q(db);
    const int cancellate = cancella(q);
    if (cancellate < 0) {
        const QString dettaglio = q.lastError().databaseText();
        db.rollback();
        fallito(m_server ? QStringLiteral("Il server non ha permesso la cancellazione (serve il ruolo "
                                          "dell'insegnante)")
                         : QStringLiteral("Cancellazione non riuscita"),
                dettaglio);
        return -1;
    }
    if (!db.commit())
        return fallito(QStringLiteral("Cancellazione non riuscita"), db.lastError().databaseText()), -1;
    return cancellate;
}

StatoInvio Archivio::statoInvio()
{
    StatoInvio stato;
    if (m_server)
        return stato;
    QSqlQuery q(QSqlDatabase::database(m_connessione, false));
    if (q.exec(QStringLiteral("SELECT in_attesa, ultimo_errore FROM stato_invio")) && q.next()) {
        stato.inAttesa = q.value(0).toInt();
        stato.ultimoErrore = q.value(1).toString();
    }
    return stato;
}

bool Archivio::perOgniPratica(const Periodo& periodo, const std::function<bool(const Pratica&)>& riga)
{
    m_errore.clear();
    QSqlQuery q(QSqlDatabase::database(m_connessione, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + colonnePratica() + QStringLiteral(" WHERE 1 = 1") +
              condizioniPeriodo(periodo) + QStringLiteral(" ORDER BY p.inizio, p.id"));
    legaPeriodo(q, periodo);
    if (!q.exec())
        return fallito(QStringLiteral("Lettura delle pratiche non riuscita"), q.lastError().databaseText());
    while (q.next())
        if (!riga(praticaDa(q)))
            return true;
    return true;
}

} // namespace numerella::docente
