// A pupil's facts read from the register, on a SQLite file and on a private PostgreSQL server alike: the
// last three tries of each fact over every practice of every spelling of the name, each answer's time to
// the millisecond and whether it came from the review; the server's one function that the PCs' role may
// call while it still may read no table; answers written before the milliseconds were kept.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/reads/Fatti.h"
#include "register/store/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <numeric>
#include <random>

using namespace numerella;

namespace {

using prova::praticaCon;

// One pupil's answers, written under two spellings of the name over three days, and another pupil's.
QList<PraticaRegistrata> pratiche()
{
    return {
        praticaCon(QStringLiteral("Giulia"), QStringLiteral("2026-03-01T09:00:00+01:00"),
                   {{7, 5, 1, false, 2000}, {3, 4, 1, true, 1000}, {7, 5, 1, true, 2100}}),
        // Written later, begun the day after: its answers are the newer.
        praticaCon(QStringLiteral(" giulia "), QStringLiteral("2026-03-02T10:00:00+01:00"),
                   {{7, 5, 1, true, 2999, true}, {3, 4, 1, false, 900, true}, {3, 4, 2, true, 5000}}),
        praticaCon(QStringLiteral("GIULIA"), QStringLiteral("2026-03-03T08:00:00+01:00"), {{7, 5, 1, true, 3001}}),
        praticaCon(QStringLiteral("Marco"), QStringLiteral("2026-03-04T08:00:00+01:00"), {{7, 5, 1, false, 100}}),
    };
}

// What the facts of Giulia must read: 7 + 5 = ? tried four times, its last three right, two of them within
// three seconds (3001 ms is not); 3 + 4 = ? last wrong; ? + 3 = 7 once, slow.
void confrontaFatti(const std::vector<StoriaFatto>& storie)
{
    QCOMPARE(storie.size(), std::size_t(3));
    QCOMPARE(storie[0].fatto, (Fatto{3, 4, 1}));
    QCOMPARE(storie[0].tentativi, 2);
    QCOMPARE(storie[0].stato(), StatoFatto::DaRipassare);
    QCOMPARE(ultime3(storie[0].ultime), std::string("ES"));
    QCOMPARE(storie[0].ultimoGiorno, giornoDi(2026, 3, 2));
    QCOMPARE(storie[1].fatto, (Fatto{3, 4, 2}));
    QCOMPARE(storie[1].stato(), StatoFatto::InCorso);
    QCOMPARE(storie[1].ultime.at(0).secondi, 5.0);
    QCOMPARE(storie[2].fatto, (Fatto{7, 5, 1}));
    QCOMPARE(storie[2].tentativi, 4);
    QCOMPARE(ultime3(storie[2].ultime), std::string("EEE"));
    QCOMPARE(storie[2].ultime.at(0).secondi, 2.1);
    QCOMPARE(storie[2].ultime.at(1).secondi, 2.999);
    QCOMPARE(storie[2].ultime.at(2).secondi, 3.001);
    QCOMPARE(storie[2].stato(), StatoFatto::Fluente);
    QCOMPARE(storie[2].stato(2.5), StatoFatto::InCorso);
    QCOMPARE(storie[2].esatteDiFila, 3);
    QCOMPARE(storie[2].ultimoGiorno, giornoDi(2026, 3, 3));
}

} // namespace

class TestFatti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_server.avvia(), qPrintable(m_server.errore())); }
    void init()
    {
        QVERIFY2(m_server.azzera({QStringLiteral("estraneo"), QStringLiteral("gianni")}),
                 qPrintable(m_server.errore()));
    }

    void fattiSuSqlite();
    void fattiSulServer();
    void ruoloDelPc();
    void risposteDiPrima_data();
    void risposteDiPrima();
    void fattiTenuti_data();
    void fattiTenuti();

private:
    prova::ServerPostgres m_server;
};

// Written and read back whole, milliseconds and review included; the view shows the milliseconds last.
void TestFatti::fattiSuSqlite()
{
    QTemporaryDir cartella;
    ArchivioLocale a;
    QVERIFY2(a.apri(cartella.filePath(QStringLiteral("registro.sqlite"))), qPrintable(a.errore()));
    for (const PraticaRegistrata& p : pratiche()) {
        QVERIFY2(a.scrivi(p, true), qPrintable(a.errore()));
        QCOMPARE(a.leggi(p.id), p);
    }
    QSqlQuery q(a.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM operazioni ORDER BY millisecondi LIMIT 1")) && q.next());
    QCOMPARE(q.record().count(), 11);
    QCOMPARE(q.record().fieldName(10), QStringLiteral("millisecondi"));
    QCOMPARE(q.value(10).toLongLong(), 100);
    QVERIFY(q.exec(QStringLiteral("SELECT sum(ripasso) FROM operazione")) && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    q.finish();
    ErroreRegistro e;
    const auto storie = leggiFatti(a.connessione(), QStringLiteral("Giulia"), &e);
    QVERIFY2(storie, qPrintable(e.testo));
    confrontaFatti(*storie);
    const auto nessuno = leggiFatti(a.connessione(), QStringLiteral("Nessuno"), &e);
    QVERIFY(nessuno && nessuno->empty());
}

void TestFatti::fattiSulServer()
{
    ArchivioServer s;
    QVERIFY2(s.apri(m_server.configurazione()), qPrintable(s.errore()));
    for (const PraticaRegistrata& p : pratiche())
        QVERIFY2(s.invia(p), qPrintable(s.errore()));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT string_agg(millisecondi || ':' || ripasso, ',' ORDER BY"
                                          " p.inizio, numero) FROM operazione o JOIN pratica p ON p.id = o.pratica"
                                          " WHERE alunno = 'giulia'")),
             QStringLiteral("2000:0,1000:0,2100:0,2999:1,900:1,5000:0,3001:0"));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name ="
                                          " 'operazioni' ORDER BY ordinal_position DESC LIMIT 1")),
             QStringLiteral("millisecondi"));
    ErroreRegistro e;
    const auto storie = leggiFatti(s.connessione(), QStringLiteral("giulia"), &e);
    QVERIFY2(storie, qPrintable(e.testo));
    confrontaFatti(*storie);
}

// The PCs' role learns only the facts due for review, through its function, and reads no table or view nor
// the facts' own function; a role that was given nothing may call neither; the functions run as their owner
// with a search path of their own.
void TestFatti::ruoloDelPc()
{
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    const QString pc = QStringLiteral("numerella_pc");
    {
        ArchivioServer s;
        QVERIFY2(s.apri(m_server.configurazione(pc)), qPrintable(s.errore()));
        for (const PraticaRegistrata& p : pratiche())
            QVERIFY2(s.invia(p), qPrintable(s.errore()));
        ErroreRegistro e;
        QVERIFY(!leggiFatti(s.connessione(), QStringLiteral("Giulia"), &e));
        QCOMPARE(e.tipo, ErroreRegistro::Tipo::Permesso);
        const auto dovuti = leggiRipasso(s.connessione(), QStringLiteral("Giulia"), kSecondiFluenza, &e);
        QVERIFY2(dovuti, qPrintable(e.testo));
        QVERIFY(!dovuti->empty());
    }
    bool ok = false;
    const QStringList tabelle =
        m_server
            .psql(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'"
                                 " ORDER BY 1"))
            .split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(tabelle.contains(QStringLiteral("operazione")) && tabelle.contains(QStringLiteral("operazioni")) &&
                 tabelle.contains(QStringLiteral("riepilogo_alunno")),
             qPrintable(tabelle.join(u' ')));
    for (const QString& t : tabelle) {
        if (t == QStringLiteral("versione_schema")) // it reads the schema's version, and only that
            continue;
        m_server.psql(QStringLiteral("SELECT count(*) FROM ") + t, pc, &ok);
        QVERIFY2(!ok, qPrintable(t));
    }
    m_server.psql(QStringLiteral("SELECT count(*) FROM fatti_alunno('giulia')"), pc, &ok);
    QVERIFY(!ok);
    m_server.psql(QStringLiteral("CREATE ROLE estraneo LOGIN; CREATE ROLE gianni LOGIN IN ROLE numerella_insegnante"),
                  QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*), sum(tentativi) FROM fatti_alunno('giulia')"),
                           QStringLiteral("gianni"), &ok),
             QStringLiteral("6|17")); // each row carries its fact's count: 2 + 2 + 1 + 4 + 4 + 4
    for (const char* sql :
         {"SELECT count(*) FROM fatti_alunno('giulia')", "SELECT count(*) FROM ripasso_alunno('giulia', 3)"}) {
        m_server.psql(QLatin1String(sql), QStringLiteral("estraneo"), &ok);
        QVERIFY2(!ok, sql);
    }
    QCOMPARE(m_server.psql(QStringLiteral("SELECT string_agg(prosecdef || '|' || pg_get_userbyid(proowner) || '|' ||"
                                          " array_to_string(proconfig, ';'), ',') FROM pg_proc WHERE proname IN"
                                          " ('fatti_alunno', 'ripasso_alunno')")),
             QStringLiteral("true|postgres|search_path=public, pg_temp,true|postgres|search_path=public, pg_temp"));
}

// Answers written before the milliseconds were kept: NULL in the view, not from the review, and read as
// their whole seconds plus 999 (a 3-second answer took between 3 and 4 seconds: not within 3).
void TestFatti::risposteDiPrima_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("da");
    for (int v = 1; v < versioneSchema(); ++v) {
        QTest::addRow("file dalla versione %d", v) << false << v;
        QTest::addRow("server dalla versione %d", v) << true << v;
    }
}

void TestFatti::risposteDiPrima()
{
    QFETCH(bool, server);
    QFETCH(int, da);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    const QString id = prova::nuovoId();
    {
        auto db = QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                            QStringLiteral("vecchio"));
        if (server)
            preparaConnessioneServer(db, m_server.configurazione(), 10);
        else
            db.setDatabaseName(file);
        QVERIFY(db.open());
        const ErroreRegistro errore = server ? migraPostgres(db, da) : migraSqlite(db, da);
        QVERIFY2(!errore, qPrintable(errore.testo));
        QSqlQuery q(db);
        const QString uuid = server ? QStringLiteral("CAST(? AS uuid)") : QStringLiteral("?");
        q.prepare(QStringLiteral("INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo,"
                                 " completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4)"
                                 " VALUES (%1, 'Luca', 'pc', 'u', '2026-02-01T09:00:00+01:00', 'f', 1, 'm', 0, 2,"
                                 " 2, 0, '', 5, 0, 0, 0)")
                      .arg(uuid));
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        q.prepare(QStringLiteral("INSERT INTO operazione (pratica, numero, primo, secondo, forma, attesa, data,"
                                 " esatta, secondi, riga) VALUES (%1, 1, 2, 2, 1, '4', '4', 1, 2, 'r'),"
                                 " (%1, 2, 2, 2, 1, '4', '4', 1, 3, 'r')")
                      .arg(uuid));
        q.addBindValue(id);
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // The key that the writer of a version with keys sets on the PC (the server's trigger sets it there).
        if (!server && da >= 3)
            QVERIFY(q.exec(QStringLiteral("UPDATE pratica SET alunno = 'luca'")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
    ArchivioLocale locale;
    ArchivioServer remoto;
    QVERIFY2(server ? remoto.apri(m_server.configurazione()) : locale.apri(file),
             qPrintable(server ? remoto.errore() : locale.errore()));
    QSqlDatabase& db = server ? remoto.connessione() : locale.connessione();
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), count(v.millisecondi), sum(o.ripasso) FROM operazioni v"
                                      " JOIN operazione o ON CAST(o.pratica AS text) = v.pratica AND o.numero ="
                                      " v.numero")) &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 0);
    }
    if (!server) {
        const auto p = locale.leggi(id);
        QVERIFY(p);
        QCOMPARE(p->operazioni.at(0).millisecondi, -1);
    }
    ErroreRegistro e;
    const auto storie = leggiFatti(db, QStringLiteral("Luca"), &e);
    QVERIFY2(storie, qPrintable(e.testo));
    QCOMPARE(storie->size(), std::size_t(1));
    QCOMPARE(storie->at(0).ultime.at(0).secondi, 2.999);
    QCOMPARE(storie->at(0).ultime.at(1).secondi, 3.999);
    QCOMPARE(storie->at(0).stato(), StatoFatto::InCorso);
    QCOMPARE(storie->at(0).stato(4.0), StatoFatto::Fluente);
}

void TestFatti::fattiTenuti_data()
{
    QTest::addColumn<bool>("server");
    QTest::addRow("file") << false;
    QTest::addRow("server") << true;
}

namespace {

// What the kept facts must say, from the answers themselves: each pupil's facts as leggiFatti reads them
// (their last three tries and the count of all), and how many pupils have each fact in each kind.
QStringList confrontaTenuti(QSqlDatabase& db, const QStringList& alunni)
{
    QStringList errori;
    // Each fact's counts: pupils, to review, fewer than two right, slower than ten seconds, then by half
    // seconds of the second quickest right answer of the last three.
    std::map<Fatto, std::vector<int>> attesi;
    for (const QString& alunno : alunni) {
        const auto storie = leggiFatti(db, alunno);
        if (!storie)
            return {QStringLiteral("facts of %1 not read").arg(alunno)};
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT primo, secondo, forma, tentativi, e3, m3, e2, m2, e1, m1 FROM fatto_alunno"
                                 " WHERE alunno = ? ORDER BY primo, secondo, forma"));
        q.addBindValue(alunno);
        if (!q.exec())
            return {q.lastError().text()};
        std::size_t i = 0;
        for (; q.next(); ++i) {
            if (i >= storie->size()) {
                errori << QStringLiteral("%1: a kept fact too many").arg(alunno);
                break;
            }
            const StoriaFatto& s = storie->at(i);
            QStringList tenuti, letti;
            for (int k = 4; k < 10; k += 2)
                if (!q.value(k).isNull())
                    tenuti << QStringLiteral("%1:%2").arg(q.value(k).toInt()).arg(q.value(k + 1).toLongLong());
            for (const Tentativo& t : s.ultime)
                letti << QStringLiteral("%1:%2").arg(t.esatta ? 1 : 0).arg(qRound64(t.secondi * 1000));
            const Fatto f{long(q.value(0).toLongLong()), long(q.value(1).toLongLong()), q.value(2).toInt()};
            if (!(f == s.fatto) || q.value(3).toInt() != s.tentativi || tenuti != letti)
                errori << QStringLiteral("%1, %2: kept %3 tries [%4], from the answers %5 [%6]")
                              .arg(alunno, QString::fromStdString(testoFatto(f)))
                              .arg(q.value(3).toInt())
                              .arg(tenuti.join(u' '))
                              .arg(s.tentativi)
                              .arg(letti.join(u' '));
            // Its kind: to review, or the half seconds of its second quickest right answer among the three.
            std::vector<long long> giuste;
            for (const Tentativo& t : s.ultime)
                if (t.esatta)
                    giuste.push_back(qRound64(t.secondi * 1000));
            std::sort(giuste.begin(), giuste.end());
            std::vector<int>& conti = attesi[s.fatto];
            conti.resize(24);
            ++conti[0];
            if (s.stato() == StatoFatto::DaRipassare)
                ++conti[1];
            else if (giuste.size() < 2)
                ++conti[2];
            else if (const long long mezzi = (giuste[1] - 1) / 500 + 1; mezzi > 20)
                ++conti[3];
            else
                ++conti[std::size_t(3 + mezzi)];
        }
        if (i < storie->size())
            errori << QStringLiteral("%1: %2 facts kept, %3 from the answers").arg(alunno).arg(i).arg(storie->size());
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM fatto_conteggi")))
        return errori << q.lastError().text();
    std::map<Fatto, std::vector<int>> contati;
    while (q.next()) {
        std::vector<int>& conti =
            contati[{long(q.value(0).toLongLong()), long(q.value(1).toLongLong()), q.value(2).toInt()}];
        for (int c = 3; c < q.record().count(); ++c)
            conti.push_back(q.value(c).toInt());
    }
    if (contati != attesi)
        errori << QStringLiteral("the counts by fact differ: %1 rows kept, %2 expected")
                      .arg(contati.size())
                      .arg(attesi.size());
    return errori;
}

} // namespace

// The facts kept by the triggers are at every step what the answers say: practices added in any order of
// their starts (a PC sending late), and deleted one by one, newest or oldest, and many at once.
void TestFatti::fattiTenuti()
{
    QFETCH(bool, server);
    QTemporaryDir cartella;
    ArchivioLocale locale;
    ArchivioServer remoto;
    QVERIFY2(server ? remoto.apri(m_server.configurazione())
                    : locale.apri(cartella.filePath(QStringLiteral("r.sqlite"))),
             qPrintable(server ? remoto.errore() : locale.errore()));
    QSqlDatabase& db = server ? remoto.connessione() : locale.connessione();
    const QStringList alunni{QStringLiteral("anna"), QStringLiteral("bruno"), QStringLiteral("carla")};
    std::mt19937 caso(11);
    std::uniform_int_distribution<int> numero(1, 3), forma(1, 2), quante(1, 6), ms(500, 6000), esatta(0, 3), chi(0, 2);
    QStringList ids, inizi;
    // Each practice its own minute, handed over in a shuffled order.
    std::vector<int> minuti(60);
    std::iota(minuti.begin(), minuti.end(), 0);
    std::shuffle(minuti.begin(), minuti.end(), caso);
    for (int i = 0; i < 60; ++i) {
        QList<prova::Risposta> risposte;
        for (int k = quante(caso); k > 0; --k)
            risposte << prova::Risposta{numero(caso), numero(caso), forma(caso), esatta(caso) > 0, ms(caso)};
        const QString inizio = QStringLiteral("2026-03-%1T%2:%3:00+01:00")
                                   .arg(2 + minuti[i] / 30, 2, 10, QLatin1Char('0'))
                                   .arg(9 + minuti[i] % 30 / 10)
                                   .arg(minuti[i] % 10 * 5, 2, 10, QLatin1Char('0'));
        const PraticaRegistrata p = praticaCon(alunni.at(chi(caso)), inizio, risposte);
        QVERIFY2(server ? remoto.invia(p) : locale.scrivi(p), qPrintable(server ? remoto.errore() : locale.errore()));
        ids << p.id;
        inizi << inizio;
        if (i % 10 == 9) {
            const QStringList errori = confrontaTenuti(db, alunni);
            QVERIFY2(errori.isEmpty(), qPrintable(errori.join(u'\n')));
        }
    }
    QSqlQuery q(db);
    const QString uuid = server ? QStringLiteral("CAST(? AS uuid)") : QStringLiteral("?");
    // The newest and the oldest of each pupil's, then some in between, one at a time.
    for (int i = 0; i < 20; ++i) {
        const int dove =
            i % 2 == 0 ? int(std::max_element(inizi.begin(), inizi.end()) - inizi.begin()) : int(caso() % ids.size());
        q.prepare(QStringLiteral("DELETE FROM pratica WHERE id = ") + uuid);
        q.addBindValue(ids.takeAt(dove));
        inizi.removeAt(dove);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        const QStringList errori = confrontaTenuti(db, alunni);
        QVERIFY2(errori.isEmpty(), qPrintable(QStringLiteral("after deletion %1:\n").arg(i) + errori.join(u'\n')));
    }
    // Many at once, as the retention and the teacher do it.
    QVERIFY2(q.exec(QStringLiteral("DELETE FROM pratica WHERE inizio < '2026-03-02T09:40'")),
             qPrintable(q.lastError().text()));
    QStringList errori = confrontaTenuti(db, alunni);
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(u'\n')));
    QVERIFY2(q.exec(QStringLiteral("DELETE FROM pratica WHERE alunno = 'bruno'")), qPrintable(q.lastError().text()));
    errori = confrontaTenuti(db, alunni);
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(u'\n')));
    QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica")));
    QVERIFY(
        q.exec(QStringLiteral("SELECT (SELECT count(*) FROM fatto_alunno) + (SELECT count(*) FROM fatto_conteggi)")) &&
        q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestFatti)
#include "test_fatti.moc"
