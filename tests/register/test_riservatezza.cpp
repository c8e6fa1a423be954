// Each teacher sees their own classes, on the private PostgreSQL server set up by registro-postgresql.sql:
// plain SQL through psql as each login role, the office's, the teachers' group role's and the PCs'; the
// roster's calls through a teacher's own connection.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "register/store/ArchivioServer.h"
#include "register/roster/Classi.h"

#include <QtTest>

using namespace numerella;

namespace {

const QString kMaria = QStringLiteral("maria");     // teacher of 2A
const QString kPaolo = QStringLiteral("paolo");     // teacher of 4B
const QString kUfficio = QStringLiteral("ufficio"); // the office
const QString kGruppo = QStringLiteral("ugo");      // a teacher's login with no class
const QString kPc = QStringLiteral("numerella_pc");

} // namespace

class TestRiservatezza : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void letture_data();
    void letture();
    void rifiutate_data();
    void rifiutate();
    void senzaEffetto_data();
    void senzaEffetto();
    void assegnazioneSpostaLaVisibilita();
    void cancellazioneDellInsegnante();
    void pcSoloAggiunge();

private:
    QString come(const QString& ruolo, const QString& sql, bool* ok = nullptr) { return m_server.psql(sql, ruolo, ok); }
    QString comePostgres(const QString& sql) { return m_server.psql(sql); }
    QString riempi(QString sql) const
    {
        return sql.replace(QStringLiteral("{2A}"), QString::number(m_2a))
            .replace(QStringLiteral("{4B}"), QString::number(m_4b))
            .replace(QStringLiteral("{bruno}"), m_praticaDiBruno);
    }

    prova::ServerPostgres m_server;
    qint64 m_2a = 0;
    qint64 m_4b = 0;
    qint64 m_anna = 0;
    qint64 m_bruno = 0;
    QString m_praticaDiBruno;
    bool m_pronto = false; // the server holds init()'s state, untouched since
};

void TestRiservatezza::initTestCase()
{
    QVERIFY2(m_server.avvia(), qPrintable(m_server.errore()));
}

// Two classes of 2025/2026: Anna in 2A (Maria's), Bruno in 4B (Paolo's); the PCs have sent two practices of
// Anna, one of Bruno and one of Ciro, whom no pupil has. Made again after a test that changes it (or fails).
void TestRiservatezza::init()
{
    if (m_pronto)
        return;
    QVERIFY2(m_server.azzera({kMaria, kPaolo, kUfficio, kGruppo, QStringLiteral("lettore")}),
             qPrintable(m_server.errore()));
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    bool ok = false;
    m_server.psql(QStringLiteral("CREATE ROLE maria LOGIN IN ROLE numerella_insegnante;"
                                 " CREATE ROLE paolo LOGIN IN ROLE numerella_insegnante;"
                                 " CREATE ROLE ugo LOGIN IN ROLE numerella_insegnante;"
                                 " CREATE ROLE ufficio LOGIN IN ROLE numerella_segreteria;"
                                 " CREATE ROLE lettore LOGIN; GRANT SELECT ON pratica, pratiche TO lettore"),
                  QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    ArchivioServer ufficio;
    QVERIFY2(ufficio.apri(m_server.configurazione(kUfficio)), qPrintable(ufficio.errore()));
    ErroreRegistro e;
    const QString anno = QStringLiteral("2025/2026");
    const auto c2a = aggiungiClasse(ufficio.connessione(), anno, QStringLiteral("2A"), &e);
    const auto c4b = aggiungiClasse(ufficio.connessione(), anno, QStringLiteral("4B"), &e);
    QVERIFY2(c2a && c4b, qPrintable(e.testo));
    m_2a = *c2a;
    m_4b = *c4b;
    const auto anna =
        aggiungiIscritto(ufficio.connessione(), m_2a, {}, QStringLiteral("Anna"), QStringLiteral("Anna"), &e);
    const auto bruno = aggiungiIscritto(ufficio.connessione(), m_4b, QStringLiteral("Neri"), QStringLiteral("Bruno"),
                                        QStringLiteral("Bruno"), &e);
    QVERIFY2(anna && bruno, qPrintable(e.testo));
    m_anna = *anna;
    m_bruno = *bruno;
    QVERIFY(assegnaDocente(ufficio.connessione(), kMaria, m_2a, &e));
    QVERIFY(assegnaDocente(ufficio.connessione(), kPaolo, m_4b, &e));

    ArchivioServer pc;
    QVERIFY2(pc.apri(m_server.configurazione(kPc)), qPrintable(pc.errore()));
    for (const char* nome : {"Anna", " Anna ", "Bruno", "Ciro"}) {
        PraticaRegistrata p = prova::pratica(QLatin1String(nome));
        if (QLatin1String(nome) == QLatin1String("Bruno"))
            m_praticaDiBruno = p.id;
        QVERIFY2(pc.invia(p), qPrintable(pc.errore()));
    }
    QCOMPARE(comePostgres(QStringLiteral("SELECT count(*) FROM pratica")), QStringLiteral("4"));
    m_pronto = true;
}

void TestRiservatezza::cleanup()
{
    if (QTest::currentTestFailed())
        m_pronto = false;
}

void TestRiservatezza::letture_data()
{
    QTest::addColumn<QString>("ruolo");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("atteso");
    const QString nomi = QStringLiteral("SELECT string_agg(trim(nome), ',' ORDER BY nome) FROM ");
    auto riga = [](const char* cosa, const QString& sql, const char* m, const char* p, const char* u, const char* g) {
        QTest::addRow("%s maria", cosa) << kMaria << sql << QString::fromUtf8(m);
        QTest::addRow("%s paolo", cosa) << kPaolo << sql << QString::fromUtf8(p);
        QTest::addRow("%s ufficio", cosa) << kUfficio << sql << QString::fromUtf8(u);
        QTest::addRow("%s gruppo", cosa) << kGruppo << sql << QString::fromUtf8(g);
    };
    riga("pratiche", nomi + QStringLiteral("pratiche"), "Anna,Anna,Ciro", "Bruno,Ciro", "Anna,Anna,Bruno,Ciro", "Ciro");
    // A role the school lets read, in no group and with no class, sees what a teacher of no class sees.
    QTest::addRow("pratiche lettore") << QStringLiteral("lettore") << nomi + QStringLiteral("pratiche")
                                      << QStringLiteral("Ciro");
    riga("pratica", nomi + QStringLiteral("pratica"), "Anna,Anna,Ciro", "Bruno,Ciro", "Anna,Anna,Bruno,Ciro", "Ciro");
    riga("operazioni", QStringLiteral("SELECT count(*) FROM operazioni"), "120", "80", "160", "40");
    riga("operazione", QStringLiteral("SELECT count(*) FROM operazione"), "120", "80", "160", "40");
    riga("totali",
         QStringLiteral("SELECT string_agg(alunno || ':' || pratiche, ',' ORDER BY alunno) FROM"
                        " riepilogo_alunno"),
         "anna:2,ciro:1", "bruno:1,ciro:1", "anna:2,bruno:1,ciro:1", "ciro:1");
    riga("fatti di bruno", QStringLiteral("SELECT count(*) FROM fatti_alunno('bruno')"), "0", "40", "40", "0");
    riga("fatti di ciro", QStringLiteral("SELECT count(*) FROM fatti_alunno('ciro')"), "40", "40", "40", "40");
    riga("alunni", QStringLiteral("SELECT string_agg(nome_da_digitare, ',' ORDER BY nome) FROM iscritto"), "Anna",
         "Bruno", "Anna,Bruno", "");
    riga("classi", QStringLiteral("SELECT string_agg(nome, ',' ORDER BY nome) FROM classe"), "2A", "4B", "2A,4B", "");
    riga("docenti", QStringLiteral("SELECT string_agg(ruolo, ',' ORDER BY ruolo) FROM docente_classe"), "maria",
         "paolo", "maria,paolo", "");
    riga("per alunno", QStringLiteral("SELECT count(*) FROM pratica_iscritto"), "2", "1", "3", "0");
    riga("da assegnare", QStringLiteral("SELECT string_agg(chiave || ':' || pratiche, ',') FROM nomi_da_assegnare"),
         "ciro:1", "ciro:1", "ciro:1", "ciro:1");
}

// What each role reads, by every table, view and function that holds practices or pupils.
void TestRiservatezza::letture()
{
    QFETCH(QString, ruolo);
    QFETCH(QString, sql);
    QFETCH(QString, atteso);
    bool ok = false;
    QCOMPARE(come(ruolo, sql, &ok), atteso);
    QVERIFY2(ok, qPrintable(m_server.errore()));
}

void TestRiservatezza::rifiutate_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addRow("cambiare una pratica altrui") << "UPDATE pratica SET voto = 10 WHERE nome = 'Bruno'";
    QTest::addRow("cambiare le pratiche") << "UPDATE pratica SET voto = 10";
    QTest::addRow("cambiare un'operazione") << "UPDATE operazione SET esatta = 1";
    QTest::addRow("aggiungere una pratica") << "INSERT INTO pratica SELECT * FROM pratica LIMIT 1";
    QTest::addRow("scrivere i totali") << "UPDATE riepilogo_alunno SET pratiche = 0";
    QTest::addRow("chiavi di un altro") << "SELECT count(*) FROM chiavi_altrui('paolo')";
    QTest::addRow("diventare un altro") << "SET ROLE paolo";
    QTest::addRow("alunno in una classe altrui")
        << "INSERT INTO iscritto (classe, anno, nome, nome_da_digitare) VALUES ({4B}, '2025/2026', 'Ugo', 'Ugo')";
    QTest::addRow("portare un alunno altrove") << "UPDATE iscritto SET classe = {4B} WHERE nome = 'Anna'";
    QTest::addRow("prendersi una classe") << "INSERT INTO docente_classe VALUES ('maria', {4B})";
    QTest::addRow("nome di un alunno altrui")
        << "INSERT INTO iscritto (classe, anno, nome, nome_da_digitare) VALUES ({2A}, '2025/2026', 'B', ' BRUNO')";
    QTest::addRow("grafia di un alunno altrui")
        << "INSERT INTO assegnazione (anno, chiave, iscritto) SELECT '2025/2026', 'bruno', id FROM iscritto";
    QTest::addRow("aggiungere classi") << "INSERT INTO classe (anno, nome) VALUES ('2025/2026', '5C')";
    QTest::addRow("operazioni") << "DELETE FROM operazione WHERE pratica = '{bruno}'";
    QTest::addRow("rinominare un alunno altrui") << "UPDATE iscritto SET nome = 'X' WHERE nome = 'Bruno'";
}

// Maria may not change practices, take Paolo's class or pupils, nor use a name of his pupils.
void TestRiservatezza::rifiutate()
{
    QFETCH(QString, sql);
    const QString prima =
        comePostgres(QStringLiteral("SELECT (SELECT string_agg(nome || voto, ',' ORDER BY nome) FROM pratica),"
                                    " (SELECT string_agg(nome_da_digitare || classe, ',' ORDER BY nome) FROM iscritto),"
                                    " (SELECT count(*) FROM docente_classe), (SELECT count(*) FROM assegnazione)"));
    bool ok = true;
    come(kMaria, riempi(sql), &ok);
    QVERIFY2(!ok, qPrintable(sql));
    QCOMPARE(
        comePostgres(QStringLiteral("SELECT (SELECT string_agg(nome || voto, ',' ORDER BY nome) FROM pratica),"
                                    " (SELECT string_agg(nome_da_digitare || classe, ',' ORDER BY nome) FROM iscritto),"
                                    " (SELECT count(*) FROM docente_classe), (SELECT count(*) FROM assegnazione)")),
        prima);
}

void TestRiservatezza::senzaEffetto_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addRow("pratica") << "DELETE FROM pratica WHERE nome = 'Bruno'";
    QTest::addRow("per chiave") << "DELETE FROM pratica WHERE alunno = 'bruno'";
    QTest::addRow("per id") << "DELETE FROM pratica WHERE id = '{bruno}'";
    QTest::addRow("alunno") << "DELETE FROM iscritto WHERE nome = 'Bruno'";
    QTest::addRow("nome da digitare di un alunno altrui")
        << "UPDATE iscritto SET nome_da_digitare = 'X', chiave = 'x' WHERE nome = 'Bruno'";
}

// What Maria may not see, she cannot delete or change either: the statement runs and touches nothing.
void TestRiservatezza::senzaEffetto()
{
    QFETCH(QString, sql);
    const QString stato = QStringLiteral(
        "SELECT (SELECT count(*) FROM pratica), (SELECT count(*) FROM operazione),"
        " (SELECT string_agg(nome, ',' ORDER BY nome) FROM iscritto), (SELECT sum(pratiche) FROM riepilogo_alunno)");
    QCOMPARE(comePostgres(stato), QStringLiteral("4|160|Anna,Bruno|4"));
    bool ok = false;
    come(kMaria, riempi(sql), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    QCOMPARE(comePostgres(stato), QStringLiteral("4|160|Anna,Bruno|4"));
}

// A name no pupil has is every teacher's to see until one claims it for a pupil; then it is that class's.
void TestRiservatezza::assegnazioneSpostaLaVisibilita()
{
    m_pronto = false;
    ArchivioServer maria;
    ArchivioServer paolo;
    QVERIFY2(maria.apri(m_server.configurazione(kMaria)), qPrintable(maria.errore()));
    QVERIFY2(paolo.apri(m_server.configurazione(kPaolo)), qPrintable(paolo.errore()));
    ErroreRegistro e;
    // Maria cannot give it to Bruno, whom she does not see.
    QVERIFY(!assegnaGrafia(maria.connessione(), QStringLiteral("Ciro"), m_bruno, &e));
    QVERIFY2(assegnaGrafia(paolo.connessione(), QStringLiteral("Ciro"), m_bruno, &e), qPrintable(e.testo));
    const QString nomi = QStringLiteral("SELECT string_agg(trim(nome), ',' ORDER BY nome) FROM pratiche");
    QCOMPARE(come(kMaria, nomi), QStringLiteral("Anna,Anna"));
    QCOMPARE(come(kPaolo, nomi), QStringLiteral("Bruno,Ciro"));
    QCOMPARE(come(kGruppo, nomi), QString());
    QCOMPARE(come(kUfficio, nomi), QStringLiteral("Anna,Anna,Bruno,Ciro"));
    QCOMPARE(come(kMaria, QStringLiteral("SELECT count(*) FROM fatti_alunno('ciro')")), QStringLiteral("0"));
    QCOMPARE(come(kMaria, QStringLiteral("SELECT count(*) FROM riepilogo_alunno WHERE alunno = 'ciro'")),
             QStringLiteral("0"));
    const auto daAssegnare = nomiDaAssegnare(maria.connessione(), QStringLiteral("2025/2026"), &e);
    QVERIFY(daAssegnare && daAssegnare->isEmpty());
    // Maria cannot take the spelling over for Anna either: it is Bruno's.
    QVERIFY(!assegnaGrafia(maria.connessione(), QStringLiteral("ciro"), m_anna, &e));
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);
}

// A teacher erases one of her pupils: every row goes, the totals follow though no teacher may write them,
// and Paolo's class is untouched.
void TestRiservatezza::cancellazioneDellInsegnante()
{
    m_pronto = false;
    ArchivioServer maria;
    QVERIFY2(maria.apri(m_server.configurazione(kMaria)), qPrintable(maria.errore()));
    ErroreRegistro e;
    QVERIFY(!cancellaIscritto(maria.connessione(), m_bruno, &e)); // not hers: not there for her
    const auto via = cancellaIscritto(maria.connessione(), m_anna, &e);
    QVERIFY2(via, qPrintable(e.testo));
    QCOMPARE(via->pratiche, 2);
    QCOMPARE(via->operazioni, 80);
    QCOMPARE(via->iscrizioni, 1);
    QCOMPARE(comePostgres(QStringLiteral(
                 "SELECT (SELECT string_agg(trim(nome), ',' ORDER BY nome) FROM pratica), (SELECT count(*) FROM"
                 " operazione), (SELECT string_agg(nome, ',') FROM iscritto),"
                 " (SELECT string_agg(alunno || ':' || pratiche, ',' ORDER BY alunno) FROM riepilogo_alunno)")),
             QStringLiteral("Bruno,Ciro|80|Bruno|bruno:1,ciro:1"));
    // The year's end by a teacher: her classes' practices and the unassigned ones, not Paolo's.
    const auto anno = cancellaPraticheDellAnno(maria.connessione(), QStringLiteral("2025/2026"), &e);
    QVERIFY2(anno, qPrintable(e.testo));
    QCOMPARE(*anno, 1);
    QCOMPARE(comePostgres(QStringLiteral("SELECT string_agg(nome, ',') FROM pratica")), QStringLiteral("Bruno"));
}

// The PCs still add practices and call their function, and read nothing of the roster nor of the answers.
void TestRiservatezza::pcSoloAggiunge()
{
    m_pronto = false;
    bool ok = true;
    for (const char* sql :
         {"SELECT count(*) FROM iscritto", "SELECT count(*) FROM classe", "SELECT count(*) FROM docente_classe",
          "SELECT count(*) FROM assegnazione", "SELECT count(*) FROM anno_scolastico",
          "SELECT count(*) FROM iscritto_chiave", "SELECT count(*) FROM pratica_iscritto",
          "SELECT count(*) FROM nomi_da_assegnare", "SELECT count(*) FROM fatti_alunno('bruno')", "SELECT vede_tutto()",
          "SELECT chiave_presa('2025/2026', 'bruno')", "DELETE FROM pratica",
          "INSERT INTO docente_classe VALUES ('numerella_pc', 1)"}) {
        come(kPc, QLatin1String(sql), &ok);
        QVERIFY2(!ok, sql);
    }
    come(kPc, QStringLiteral("SELECT count(*) FROM ripasso_alunno('bruno', 3)"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
}

QTEST_GUILESS_MAIN(TestRiservatezza)
#include "test_riservatezza.moc"
