// The teacher's map of facts (register/reads/Letture.h): each chosen pupil's facts, their last three tries and
// the median time of all.
//   On the school's server the database does it all, by a window over the pupils' answers (each pupil's
// tries of a fact numbered from the latest) and, for the class, counts the states itself: one row per fact
// comes back. The median there is the middle try by time, or the mean of the two middle ones.
//   On the PC's store SQLite would sort a window's rows as one whole (over a year's four million answers,
// a hundred times the month's time); there the answers come already in their order, pupil by pupil, from
// the index pratica_alunno (pupil, start, id) and the operations' key (practice, number), and each pupil's
// facts are followed here, then counted into the class's when the next pupil begins. The median is the
// same: the middle time, or the mean of the two middle ones, rounded.
//   The whole register's class map reads instead the counts of each fact by kind that the store's triggers
// keep (fatto_conteggi): a few rows a fact, however many answers.
//   A class, or a pupil of the roster, is read through the view pratica_iscritto: each pupil of the roster is
// one pupil, keyed by its name to type, however it typed its name. The counts kept span the whole register
// and every school year, so a class's map is gathered from its answers as above.
#include "register/reads/Letture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>

namespace numerella::letture {

namespace {

// The conditions on a practice p of the chosen pupils and period, with `?` for their values in order.
struct Condizioni
{
    QString testo;
    QVariantList valori;
};

// A practice's pupil key, and an answer's time in milliseconds: one written before milliseconds were kept
// counts as its whole seconds plus 999.
const QString kChiaveAlunno = QStringLiteral("p.alunno");
const QString kMillisecondi = QStringLiteral("coalesce(o.millisecondi, o.secondi * 1000 + 999)");

bool perIscritti(const Periodo& periodo)
{
    return periodo.classe != 0 || periodo.iscritto != 0;
}

// The practices p a choice reads, with their pupil of the roster (k, i) for a class or a pupil.
QString praticheScelte(const SceltaFatti& scelta)
{
    return perIscritti(scelta.periodo) ? QStringLiteral(" FROM pratica p JOIN pratica_iscritto k ON k.pratica = p.id"
                                                        " JOIN iscritto i ON i.id = k.iscritto")
                                       : QStringLiteral(" FROM pratica p");
}

// `chiave` is the key of the spellings (that of `chiavi`); a pupil of the roster is chosen by itself, and
// spellings take only the practices of no pupil (`senzaIscritto`).
Condizioni condizioni(const SceltaFatti& scelta, const QString& chiave, const QString& senzaIscritto)
{
    Condizioni c;
    if (scelta.periodo.classe != 0) {
        c.testo += QStringLiteral(" AND k.classe = ?");
        c.valori.append(scelta.periodo.classe);
    }
    if (scelta.periodo.iscritto != 0) {
        c.testo += QStringLiteral(" AND k.iscritto = ?");
        c.valori.append(scelta.periodo.iscritto);
    }
    // The start is ISO 8601 text: a day's first moment compares below any time of that day.
    if (scelta.periodo.da.isValid()) {
        c.testo += QStringLiteral(" AND p.inizio >= ?");
        c.valori.append(scelta.periodo.da.toString(Qt::ISODate));
    }
    if (scelta.periodo.a.isValid()) {
        c.testo += QStringLiteral(" AND p.inizio < ?");
        c.valori.append(scelta.periodo.a.addDays(1).toString(Qt::ISODate));
    }
    if (!scelta.chiavi.isEmpty() && scelta.periodo.iscritto == 0) {
        QStringList segni;
        for (const QString& k : scelta.chiavi) {
            segni.append(QStringLiteral("?"));
            c.valori.append(k);
        }
        c.testo += QStringLiteral(" AND ") + chiave + QStringLiteral(" IN (") + segni.join(u',') + u')' + senzaIscritto;
    }
    return c;
}

void lega(QSqlQuery& q, const QVariantList& valori)
{
    for (const QVariant& v : valori)
        q.addBindValue(v);
}

// Each try's rank among its pupil's tries of the fact, the latest first (ru).
QString ordineRecente(const QString& chiave)
{
    return QStringLiteral("row_number() OVER (PARTITION BY ") + chiave +
           QStringLiteral(", o.primo, o.secondo, o.forma ORDER BY p.inizio DESC, p.id DESC, o.numero DESC) AS ru");
}

// The middle of the times, or the mean of the two middle ones, rounded half up.
qint64 mediana(std::vector<qint64>& tempi)
{
    if (tempi.empty())
        return 0;
    const std::size_t n = tempi.size();
    std::nth_element(tempi.begin(), tempi.begin() + std::ptrdiff_t(n / 2), tempi.end());
    const qint64 alto = tempi[n / 2];
    if (n % 2 == 1)
        return alto;
    const qint64 basso = *std::max_element(tempi.begin(), tempi.begin() + std::ptrdiff_t(n / 2));
    return std::llround((double(basso) + double(alto)) / 2.0);
}

// The class's rows as both of its reads give them: the fact, the pupils who met it, the fluent, those to review.
QVector<FattoDiClasse> righeDiClasse(QSqlQuery& q)
{
    QVector<FattoDiClasse> fatti;
    while (q.next())
        fatti.append({{long(q.value(0).toLongLong()), long(q.value(1).toLongLong()), q.value(2).toInt()},
                      q.value(3).toInt(),
                      q.value(4).toInt(),
                      q.value(5).toInt()});
    return fatti;
}

} // namespace

StoriaFatto FattoDiAlunno::storia() const
{
    StoriaFatto s;
    s.fatto = fatto;
    s.ultime = ultime;
    s.tentativi = tentativi;
    for (auto t = ultime.rbegin(); t != ultime.rend() && t->esatta; ++t)
        ++s.esatteDiFila;
    return s;
}

std::optional<QVector<FattoDiAlunno>> Letture::fattiDiAlunni(const SceltaFatti& scelta)
{
    QVector<FattoDiAlunno> tutti;
    if (!perOgniAlunno(scelta, [&tutti](const QString&, QVector<FattoDiAlunno>& fatti) {
            tutti.append(std::move(fatti));
            return true;
        }))
        return std::nullopt;
    return tutti;
}

bool Letture::perOgniAlunno(const SceltaFatti& scelta, const FattiDiUnAlunno& alunno)
{
    pulisci();
    if (!m_server)
        return perOgniAlunnoSqlite(scelta, alunno);
    const QString& grafia = kChiaveAlunno;
    const QString chiave = perIscritti(scelta.periodo) ? QStringLiteral("i.chiave") : grafia;
    const QString& ms = kMillisecondi;
    const QString fatto = chiave + QStringLiteral(", o.primo, o.secondo, o.forma");
    const Condizioni c = condizioni(scelta, grafia, senzaIscritto());
    // The median: the middle try by time (rm), or the mean of the two middle ones for an even count n.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT k, primo, secondo, forma, count(*), sum(esatta),"
                             " avg(CASE WHEN rm IN ((n + 1) / 2, (n + 2) / 2) THEN ms END),"
                             " max(CASE WHEN ru = 3 THEN esatta END), max(CASE WHEN ru = 3 THEN ms END),"
                             " max(CASE WHEN ru = 2 THEN esatta END), max(CASE WHEN ru = 2 THEN ms END),"
                             " max(CASE WHEN ru = 1 THEN esatta END), max(CASE WHEN ru = 1 THEN ms END)"
                             " FROM (SELECT ") +
              chiave + QStringLiteral(" AS k, o.primo, o.secondo, o.forma, o.esatta, ") + ms +
              QStringLiteral(" AS ms, p.inizio, ") + ordineRecente(chiave) +
              QStringLiteral(", row_number() OVER (PARTITION BY ") + fatto + QStringLiteral(" ORDER BY ") + ms +
              QStringLiteral(") AS rm, count(*) OVER (PARTITION BY ") + fatto + QStringLiteral(") AS n") +
              praticheScelte(scelta) + QStringLiteral(" JOIN operazione o ON o.pratica = p.id WHERE 1 = 1") + c.testo +
              QStringLiteral(") AS t GROUP BY k, primo, secondo, forma ORDER BY k, primo, secondo, forma"));
    lega(q, c.valori);
    if (!q.exec())
        return fallito(QStringLiteral("Lettura dei fatti non riuscita"), q.lastError());
    QVector<FattoDiAlunno> fatti;
    QString ultimo;
    while (q.next()) {
        const QString k = q.value(0).toString();
        if (k != ultimo && !fatti.isEmpty()) {
            if (!alunno(ultimo, fatti))
                return true;
            fatti.clear();
        }
        ultimo = k;
        FattoDiAlunno f;
        f.chiave = k;
        f.fatto = {long(q.value(1).toLongLong()), long(q.value(2).toLongLong()), q.value(3).toInt()};
        f.tentativi = q.value(4).toInt();
        f.esatte = q.value(5).toInt();
        f.millisecondiMediani = std::llround(q.value(6).toDouble());
        for (int colonna = 7; colonna <= 11; colonna += 2)
            if (!q.value(colonna).isNull())
                f.ultime.push_back({q.value(colonna).toInt() == 1, double(q.value(colonna + 1).toLongLong()) / 1000.0});
        fatti.append(std::move(f));
    }
    if (q.lastError().isValid())
        return fallito(QStringLiteral("Lettura dei fatti non riuscita"), q.lastError());
    if (!fatti.isEmpty())
        alunno(ultimo, fatti);
    return true;
}

std::optional<QVector<FattoDiClasse>> Letture::fattiDiClasse(const SceltaFatti& scelta, double secondiFluenza)
{
    pulisci();
    const QString& grafia = kChiaveAlunno;
    const QString chiave = perIscritti(scelta.periodo) ? QStringLiteral("i.chiave") : grafia;
    const QString& ms = kMillisecondi;
    const Condizioni c = condizioni(scelta, grafia, senzaIscritto());
    if (scelta.chiavi.isEmpty() && !scelta.periodo.da.isValid() && !scelta.periodo.a.isValid() &&
        !perIscritti(scelta.periodo))
        return fattiDiClasseContati(secondiFluenza);
    if (!m_server) {
        std::map<Fatto, FattoDiClasse> classe;
        const bool letto = perOgniAlunnoSqlite(scelta, [&](const QString&, QVector<FattoDiAlunno>& fatti) {
            for (const FattoDiAlunno& a : std::as_const(fatti)) {
                FattoDiClasse& f = classe[a.fatto];
                f.fatto = a.fatto;
                ++f.alunni;
                const StatoFatto stato = statoFatto(a.ultime, secondiFluenza);
                f.fluenti += stato == StatoFatto::Fluente;
                f.daRipassare += stato == StatoFatto::DaRipassare;
            }
            return true;
        });
        if (!letto)
            return std::nullopt;
        QVector<FattoDiClasse> fatti;
        fatti.reserve(qsizetype(classe.size()));
        for (const auto& [fatto, f] : classe)
            fatti.append(f);
        return fatti;
    }
    // A pupil's fact from its last three tries (core/Fluenza.h): to review when the last is wrong or two of
    // them are; fluent otherwise when two are right within the fluency time.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT primo, secondo, forma, count(*),"
                             " sum(CASE WHEN ultima = 1 AND sbagliate < 2 AND veloci >= 2 THEN 1 ELSE 0 END),"
                             " sum(CASE WHEN ultima = 0 OR sbagliate >= 2 THEN 1 ELSE 0 END)"
                             " FROM (SELECT primo, secondo, forma, max(CASE WHEN ru = 1 THEN esatta END) AS ultima,"
                             " sum(1 - esatta) AS sbagliate,"
                             " sum(CASE WHEN esatta = 1 AND ms <= ? THEN 1 ELSE 0 END) AS veloci"
                             " FROM (SELECT ") +
              chiave + QStringLiteral(" AS k, o.primo, o.secondo, o.forma, o.esatta, ") + ms +
              QStringLiteral(" AS ms, ") + ordineRecente(chiave) + praticheScelte(scelta) +
              QStringLiteral(" JOIN operazione o ON o.pratica = p.id WHERE 1 = 1") + c.testo +
              QStringLiteral(") AS t WHERE ru <= 3 GROUP BY k, primo, secondo, forma) AS s"
                             " GROUP BY primo, secondo, forma ORDER BY primo, secondo, forma"));
    // Within the time: its milliseconds at most the fluency time's (kept as whole milliseconds).
    q.addBindValue(qint64(std::floor(secondiFluenza * 1000.0 + 1e-6)));
    lega(q, c.valori);
    if (!q.exec()) {
        fallito(QStringLiteral("Lettura dei fatti della classe non riuscita"), q.lastError());
        return std::nullopt;
    }
    const QVector<FattoDiClasse> fatti = righeDiClasse(q);
    if (q.lastError().isValid()) {
        fallito(QStringLiteral("Lettura dei fatti della classe non riuscita"), q.lastError());
        return std::nullopt;
    }
    return fatti;
}

std::optional<QVector<FattoDiClasse>> Letture::fattiDiClasseContati(double secondiFluenza)
{
    // The whole register from the counts its triggers keep, one row a fact: fluent a fact not to review whose
    // second quickest right answer among the last three took at most the fluency time, counted by half
    // seconds (entroK: more than K - 1 and at most K half seconds).
    constexpr int kMezzi = 20;
    QString entro;
    for (int k = 1; k <= kMezzi; ++k)
        entro += QStringLiteral(" + CASE WHEN ? >= %1 THEN entro%1 ELSE 0 END").arg(k);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT primo, secondo, forma, alunni, 0") + entro +
              QStringLiteral(", ripassare FROM fatto_conteggi WHERE alunni > 0 ORDER BY primo, secondo, forma"));
    const int mezzi = int(std::floor(secondiFluenza * 2.0 + 1e-6));
    for (int k = 1; k <= kMezzi; ++k)
        q.addBindValue(mezzi);
    if (!q.exec()) {
        fallito(QStringLiteral("Lettura dei fatti della classe non riuscita"), q.lastError());
        return std::nullopt;
    }
    const QVector<FattoDiClasse> fatti = righeDiClasse(q);
    if (q.lastError().isValid()) {
        fallito(QStringLiteral("Lettura dei fatti della classe non riuscita"), q.lastError());
        return std::nullopt;
    }
    return fatti;
}

bool Letture::perOgniAlunnoSqlite(const SceltaFatti& scelta, const FattiDiUnAlunno& alunno)
{
    const QString& grafia = kChiaveAlunno;
    const QString chiave = perIscritti(scelta.periodo) ? QStringLiteral("i.chiave") : grafia;
    const QString& ms = kMillisecondi;
    const Condizioni c = condizioni(scelta, grafia, senzaIscritto());
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // CROSS JOIN keeps the practices outside, read in the index's order.
    q.prepare(QStringLiteral("SELECT ") + chiave + QStringLiteral(", o.primo, o.secondo, o.forma, o.esatta, ") + ms +
              praticheScelte(scelta) + QStringLiteral(" CROSS JOIN operazione o ON o.pratica = p.id WHERE 1 = 1") +
              c.testo + QStringLiteral(" ORDER BY ") + chiave + QStringLiteral(", p.inizio, p.id, o.numero"));
    lega(q, c.valori);
    if (!q.exec())
        return fallito(QStringLiteral("Lettura dei fatti non riuscita"), q.lastError());
    struct Storia
    {
        std::array<Tentativo, 3> ultime; // the last three, the oldest first once there are three
        int tentativi = 0, esatte = 0;
        std::vector<qint64> tempi;
    };
    std::map<Fatto, Storia> storie;
    QString ultimo;
    auto consegna = [&] {
        if (storie.empty())
            return true;
        QVector<FattoDiAlunno> fatti;
        fatti.reserve(qsizetype(storie.size()));
        for (auto& [fatto, s] : storie) {
            FattoDiAlunno f;
            f.chiave = ultimo;
            f.fatto = fatto;
            f.tentativi = s.tentativi;
            f.esatte = s.esatte;
            f.millisecondiMediani = mediana(s.tempi);
            const int quante = std::min(s.tentativi, 3);
            f.ultime.assign(s.ultime.begin(), s.ultime.begin() + quante);
            fatti.append(std::move(f));
        }
        storie.clear();
        return alunno(ultimo, fatti);
    };
    while (q.next()) {
        const QString k = q.value(0).toString();
        if (k != ultimo) {
            if (!consegna())
                return true;
            ultimo = k;
        }
        Storia& s = storie[{long(q.value(1).toLongLong()), long(q.value(2).toLongLong()), q.value(3).toInt()}];
        const Tentativo t{q.value(4).toInt() == 1, double(q.value(5).toLongLong()) / 1000.0};
        if (s.tentativi >= 3)
            std::rotate(s.ultime.begin(), s.ultime.begin() + 1, s.ultime.end());
        s.ultime[std::size_t(std::min(s.tentativi, 2))] = t;
        ++s.tentativi;
        s.esatte += t.esatta;
        s.tempi.push_back(q.value(5).toLongLong());
    }
    if (q.lastError().isValid())
        return fallito(QStringLiteral("Lettura dei fatti non riuscita"), q.lastError());
    consegna();
    return true;
}

std::optional<QVector<TentativoDiFatto>> Letture::tentativiDiFatto(const SceltaFatti& scelta, const Fatto& fatto)
{
    pulisci();
    const QString& grafia = kChiaveAlunno;
    const QString& ms = kMillisecondi;
    const Condizioni c = condizioni(scelta, grafia, senzaIscritto());
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT trim(p.nome), p.inizio, o.data, o.esatta, ") + ms + praticheScelte(scelta) +
              QStringLiteral(" JOIN operazione o ON o.pratica = p.id"
                             " WHERE o.primo = ? AND o.secondo = ? AND o.forma = ?") +
              c.testo + QStringLiteral(" ORDER BY p.inizio DESC, p.id DESC, o.numero DESC"));
    q.addBindValue(qint64(fatto.primo));
    q.addBindValue(qint64(fatto.secondo));
    q.addBindValue(fatto.forma);
    lega(q, c.valori);
    if (!q.exec()) {
        fallito(QStringLiteral("Lettura dei tentativi non riuscita"), q.lastError());
        return std::nullopt;
    }
    QVector<TentativoDiFatto> tentativi;
    while (q.next())
        tentativi.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 1,
                          q.value(4).toLongLong()});
    return tentativi;
}

} // namespace numerella::letture
