// The register on a private PostgreSQL server started by the test: what the PCs send comes out of the
// server's views field by field, once however often it is sent; the schema's way up; the roles of
// registro-postgresql.sql; and the worker that keeps practices on the PC while the server is down.
#include "ErroreCatturato.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "register/reads/Letture.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/store/Schema.h"
#include "register/worker/Scrittore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;

class TestServer : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before any test, so one private server serves the whole run; if it
    // cannot start, the failure carries the server's own error text.
    void initTestCase() { QVERIFY2(m_server.avvia(), qPrintable(m_server.errore())); }
    // QtTest calls this before each test function and again before each data row, so every case
    // starts from a reset server; scriptDaOgniVersione also calls it directly to reset between its
    // two halves.
    void init() { QVERIFY2(m_server.azzera(), qPrintable(m_server.errore())); }

    void vistePerCampo_data();
    void vistePerCampo();
    void migrazioni_data();
    void migrazioni();
    void ruoliSeparati();
    void scriptDaOgniVersione_data();
    void scriptDaOgniVersione();
    void serverDaAggiornare();
    void lettureDaUnServerDaAggiornare();
    void utenteRifiutato();
    void serverFermoPoiDiNuovoSu_data();
    void serverFermoPoiDiNuovoSu();
    void erroreDelServerTenutoPerLInsegnante();
    void praticaIlleggibileRestaInAttesa();
    void riepilogoDopoPiuCancellazioni_data();
    void riepilogoDopoPiuCancellazioni();

private:
    // What a schema is made of, as the catalogue has it: tables and columns, views, indexes, triggers,
    // functions, grants and versions.
    QString schema();

    // Shared by every test: started in initTestCase, reset in init. ferma and avvia stop and
    // restart it in the middle of serverFermoPoiDiNuovoSu, and configurazione gives the connection
    // settings, for a named role when one is passed.
    prova::ServerPostgres m_server;
};

void TestServer::vistePerCampo_data()
{
    // Two rows: a complete practice with 40 answers, and an unfinished one of 6 whose name mixes
    // quotes, a semicolon, an accented letter and an emoji, so the text must reach the server's
    // views unchanged.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("risposte");
    QTest::addRow("completa") << QStringLiteral("Giulia") << 40;
    QTest::addRow("incompiuta") << QStringLiteral("Zoë 'l\"ape'; 🐝") << 6;
}

void TestServer::vistePerCampo()
{
    QFETCH(QString, nome);
    QFETCH(int, risposte);
    ArchivioServer s;
    QVERIFY2(s.apri(m_server.configurazione()), qPrintable(s.errore()));
    const PraticaRegistrata p = prova::pratica(nome, risposte);
    // The same practice is sent twice; the single row read back from the view, and the operations
    // count equal to risposte, show that the second send added nothing.
    QVERIFY2(s.invia(p), qPrintable(s.errore()));
    QVERIFY2(s.invia(p), qPrintable(s.errore())); // sent again: nothing changes
    QSqlQuery q(s.connessione());
    q.prepare(QStringLiteral("SELECT id, nome, computer, inizio, fine, fascia, modo, completa, risposte, esatte, voto,"
                             " giudizio FROM pratiche"));
    QVERIFY(q.exec() && q.next());
    // Eleven expected values, in the SELECT's order but without modo. completa goes in as 0 or 1,
    // and every pair is compared as text, so the view's column types do not matter.
    const QVariantList attesa{p.id,       p.nome,   p.computer, p.inizio,  p.fine, p.fascia, int(p.completa),
                              p.risposte, p.esatte, p.voto,     p.giudizio};
    QVariantList letta;
    // Indices 0 to 11 skip 6, modo, which is checked on its own against p.modo. That leaves eleven
    // values, matching attesa one for one.
    for (int i = 0; i < 12; ++i)
        if (i != 6)
            letta << q.value(i);
    QCOMPARE(q.value(6).toString(), p.modo);
    QCOMPARE(letta.size(), attesa.size());
    for (int i = 0; i < attesa.size(); ++i)
        QCOMPARE(letta.at(i).toString(), attesa.at(i).toString());
    // A second row would mean the repeated send made a duplicate.
    QVERIFY(!q.next());
    QVERIFY(q.exec(QStringLiteral("SELECT pratica, numero, primo, secondo, forma, attesa, data, esatta, secondi, riga"
                                  " FROM operazioni ORDER BY numero")));
    // n walks p.operazioni in order, since the query sorts by numero; at the end it must equal the
    // number of answers, so no operation is missing or extra.
    int n = 0;
    while (q.next()) {
        const OperazioneRegistrata& o = p.operazioni.at(n++);
        QCOMPARE(q.value(0).toString(), p.id);
        QCOMPARE(q.value(1).toInt(), o.numero);
        QCOMPARE(q.value(2).toLongLong(), o.primo);
        QCOMPARE(q.value(3).toLongLong(), o.secondo);
        QCOMPARE(q.value(4).toInt(), o.forma);
        QCOMPARE(q.value(5).toString(), o.attesa);
        QCOMPARE(q.value(6).toString(), o.data);
        QCOMPARE(q.value(7).toInt(), o.esatta ? 1 : 0);
        QCOMPARE(q.value(8).toLongLong(), o.secondi);
        QCOMPARE(q.value(9).toString(), o.riga);
    }
    QCOMPARE(n, risposte);
    // utente and the four times are read from the pratica table, not from the pratiche view used
    // above.
    QVERIFY(q.exec(QStringLiteral("SELECT utente, tempo1, tempo2, tempo3, tempo4 FROM pratica")) && q.next());
    QCOMPARE(q.value(0).toString(), p.utente);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(q.value(1 + i).toLongLong(), p.tempi[i]);
}

void TestServer::migrazioni_data()
{
    QTest::addColumn<int>("da");
    // One row per migration, from version 0 up to one below the last. Each row prepares a server
    // at that older version before the writer opens it.
    for (int v = 0; v < int(migrazioniPostgres().size()); ++v)
        QTest::addRow("dalla versione %d", v) << v;
}

void TestServer::migrazioni()
{
    QFETCH(int, da);
    const PraticaRegistrata vecchia = prova::pratica(QStringLiteral("Vecchia"));
    {
        // The connection gets the name "vecchio" so it stays apart from the one ArchivioServer
        // opens. It lives inside the block because Qt's removeDatabase wants no QSqlDatabase
        // handle left on the connection.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("vecchio"));
        preparaConnessioneServer(db, m_server.configurazione(), 10);
        QVERIFY(db.open());
        // Brings the empty server only up to version da, the state an older program would have
        // left behind.
        const ErroreRegistro errore = migraPostgres(db, da);
        QVERIFY2(!errore, qPrintable(errore.testo));
        QCOMPARE(versionePostgres(db), da);
        // A row is inserted from version 1 on, so the upgrade has to carry existing data forward.
        // At version 0 nothing is inserted, and the count at the end expects 1 instead of 2.
        if (da >= 1) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo,"
                                     " completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4)"
                                     " VALUES (CAST(? AS uuid), 'Vecchia', 'pc', 'u', 'i', 'f', 1, 'm', 1, 40, 30, 8,"
                                     " 'D', 1, 2, 3, 4)"));
            q.addBindValue(vecchia.id);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
    ArchivioServer s;
    // Opening with the full-rights configuration runs the rest of the migrations, up to the count
    // of migrazioniPostgres.
    QVERIFY2(s.apri(m_server.configurazione()), qPrintable(s.errore()));
    QCOMPARE(versionePostgres(s.connessione()), int(migrazioniPostgres().size()));
    QVERIFY(s.invia(prova::pratica()));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM pratiche")), QString::number(da >= 1 ? 2 : 1));
}

// The script for schools that keep roles apart: the PCs' role adds practices and nothing else; the
// teacher's reads and deletes.
void TestServer::ruoliSeparati()
{
    // The script runs twice, and both runs must succeed, so it can be applied again to a server
    // that already has it.
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore())); // again
    const PraticaRegistrata p = prova::pratica();
    {
        ArchivioServer pc;
        // The PCs' role alone is enough to open the store, check it is at the latest version and
        // send; two sends still leave one practice, as the teacher's count of 40 operations for
        // one name shows.
        QVERIFY2(pc.apri(m_server.configurazione(QStringLiteral("numerella_pc"))), qPrintable(pc.errore()));
        QCOMPARE(versionePostgres(pc.connessione()), int(migrazioniPostgres().size()));
        QVERIFY2(pc.invia(p), qPrintable(pc.errore()));
        QVERIFY2(pc.invia(p), qPrintable(pc.errore()));
    }
    bool ok = true;
    // Each statement, run as the PCs' role, must fail: reading, deleting, changing and dropping
    // are all refused, so ok turns false every time.
    for (const char* vietata : {"SELECT count(*) FROM pratiche", "DELETE FROM pratica", "UPDATE pratica SET voto = 10",
                                "DROP TABLE operazione"}) {
        m_server.psql(QLatin1String(vietata), QStringLiteral("numerella_pc"), &ok);
        QVERIFY2(!ok, vietata);
    }
    // A teacher logs in with a role of their own in the teachers' group role, which has no login.
    m_server.psql(QStringLiteral("DROP ROLE IF EXISTS gianni; CREATE ROLE gianni LOGIN IN ROLE numerella_insegnante"),
                  QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    const QString insegnante = QStringLiteral("gianni");
    QCOMPARE(m_server.psql(QStringLiteral("SELECT nome, count(o.numero) FROM pratiche p JOIN operazioni o ON"
                                          " o.pratica = p.id GROUP BY nome"),
                           insegnante),
             QStringLiteral("Giulia|40"));
    // The teacher's role reads and deletes, but may not change a stored practice.
    m_server.psql(QStringLiteral("UPDATE pratica SET voto = 10"), insegnante, &ok);
    QVERIFY(!ok);
    // The totals follow what either role does, though neither may write them.
    QCOMPARE(m_server.psql(QStringLiteral("SELECT alunno, grafia, pratiche FROM riepilogo_alunno"), insegnante),
             QStringLiteral("giulia|Giulia|1"));
    // The PCs' role cannot read the totals either, although its inserts change them.
    m_server.psql(QStringLiteral("SELECT count(*) FROM riepilogo_alunno"), QStringLiteral("numerella_pc"), &ok);
    QVERIFY(!ok);
    // A delete by the teacher empties the operations and the totals too, as the two zero counts
    // below check.
    m_server.psql(QStringLiteral("DELETE FROM pratica"), insegnante, &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM operazioni"), insegnante), QStringLiteral("0"));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM riepilogo_alunno"), insegnante), QStringLiteral("0"));
    // The group role has no login, so connecting under its name fails.
    m_server.psql(QStringLiteral("SELECT 1"), QStringLiteral("numerella_insegnante"), &ok);
    QVERIFY(!ok);
    // Cleanup; ok is not checked here.
    m_server.psql(QStringLiteral("DROP ROLE gianni"), QStringLiteral("postgres"), &ok);
}

QString TestServer::schema()
{
    bool ok = false;
    // One sorted text per server, rows of kind, name and detail, with the columns joined by '|' as
    // the psql helper returns them. Two servers set up by different routes can then be compared
    // with a single string equality.
    const QString s = m_server.psql(
        QStringLiteral(
            "SELECT 'colonna', table_name || '.' || column_name, data_type || ' ' || is_nullable || ' ' ||"
            " coalesce(column_default, '') FROM information_schema.columns WHERE table_schema = 'public'"
            " UNION ALL SELECT 'vista', viewname, definition FROM pg_views WHERE schemaname = 'public'"
            " UNION ALL SELECT 'indice', indexname, indexdef FROM pg_indexes WHERE schemaname = 'public'"
            " UNION ALL SELECT 'trigger', tgname, pg_get_triggerdef(oid) FROM pg_trigger WHERE NOT tgisinternal"
            " UNION ALL SELECT 'funzione', proname, prosecdef || ' ' || coalesce(array_to_string(proconfig, ','),"
            " '') || ' ' || prosrc FROM pg_proc WHERE pronamespace = 'public'::regnamespace"
            " UNION ALL SELECT 'permesso', grantee || ' ' || table_name, string_agg(privilege_type, ','"
            " ORDER BY privilege_type) FROM information_schema.role_table_grants WHERE table_schema = 'public'"
            " GROUP BY grantee, table_name"
            " UNION ALL SELECT 'politica', tablename || '.' || policyname, cmd || ' ' || array_to_string(roles, ',')"
            " || ' ' || coalesce(qual, '') || ' ' || coalesce(with_check, '') FROM pg_policies"
            " WHERE schemaname = 'public'"
            " UNION ALL SELECT 'relazione', relname, relrowsecurity || ' ' || relforcerowsecurity || ' ' ||"
            " coalesce(array_to_string(reloptions, ','), '') FROM pg_class"
            " WHERE relnamespace = 'public'::regnamespace AND relkind IN ('r', 'v')"
            " UNION ALL SELECT 'esecuzione', p.proname, string_agg(r.rolname, ',' ORDER BY r.rolname) FROM pg_proc p"
            " JOIN pg_roles r ON has_function_privilege(r.oid, p.oid, 'EXECUTE') WHERE r.rolname LIKE 'numerella%'"
            " AND p.pronamespace = 'public'::regnamespace GROUP BY p.proname"
            " UNION ALL SELECT 'permesso colonna', grantee || ' ' || table_name || '.' || column_name,"
            " string_agg(privilege_type, ',' ORDER BY privilege_type) FROM information_schema.column_privileges"
            " WHERE table_schema = 'public' AND grantee LIKE 'numerella%' GROUP BY grantee, table_name, column_name"
            " UNION ALL SELECT 'ruolo', rolname, rolcanlogin::text FROM pg_roles WHERE rolname LIKE 'numerella%'"
            " UNION ALL SELECT 'versione', string_agg(versione::text, ',' ORDER BY versione), '' FROM versione_schema"
            " ORDER BY 1, 2, 3"),
        QStringLiteral("postgres"), &ok);
    // On failure the error text is returned instead, and the string comparison then shows it.
    return ok ? s : m_server.errore();
}

// The script is made from the migrations the writer runs: a server brought up to date by either is the
// same, whatever version the script finds, and the practices already there get their pupil's key.
void TestServer::scriptDaOgniVersione_data()
{
    QTest::addColumn<int>("da");
    // Unlike migrazioni_data, the last row is versioneSchema itself, so the script is also run
    // against a server that is already up to date.
    for (int v = 0; v <= versioneSchema(); ++v)
        QTest::addRow("dalla versione %d", v) << v;
}

void TestServer::scriptDaOgniVersione()
{
    QFETCH(int, da);
    bool ok = false;
    // The roles are made on both servers before anything else, so the grants in the two catalogues
    // name the same roles. numerella_segreteria is made without login.
    const QString ruoli = QStringLiteral("CREATE ROLE numerella_pc LOGIN; CREATE ROLE numerella_insegnante LOGIN;"
                                         " CREATE ROLE numerella_segreteria");
    m_server.psql(ruoli, QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    {
        // First half: a fresh server brought up by the writer itself; its catalogue becomes the
        // reference.
        ArchivioServer s;
        QVERIFY2(s.apri(m_server.configurazione()), qPrintable(s.errore()));
    }
    const QString dalloScrittore = schema();
    // Guards the reference: an error text would not contain riepilogo_alunno, and two equal error
    // texts would otherwise pass the comparison.
    QVERIFY(dalloScrittore.contains(QStringLiteral("riepilogo_alunno")));
    init();
    // The roles are made again after the reset; ok is not checked this time.
    m_server.psql(ruoli, QStringLiteral("postgres"), &ok);
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("vecchio"));
        preparaConnessioneServer(db, m_server.configurazione(), 10);
        QVERIFY(db.open());
        const ErroreRegistro errore = migraPostgres(db, da);
        QVERIFY2(!errore, qPrintable(errore.testo));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
    if (da >= 1)
        m_server.psql(QStringLiteral("INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo,"
                                     " completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4)"
                                     " VALUES (gen_random_uuid(), ' Luca ', 'pc', 'u', 'i', 'f', 1, 'm', 1, 40, 30,"
                                     " 8, 'D', 1, 2, 3, 4)"),
                      QStringLiteral("postgres"), &ok);
    // Second half: the script finishes the upgrade from version da. Its catalogue must then match
    // the writer's reference exactly.
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    QCOMPARE(schema(), dalloScrittore);
    if (da >= 1)
        QCOMPARE(m_server.psql(QStringLiteral("SELECT alunno, grafia, pratiche, migliore FROM riepilogo_alunno")),
                 QStringLiteral("luca|Luca|1|8"));
}

// A school that updated the PCs but not yet the server: the PCs' role may not bring it up, and says what to do.
void TestServer::serverDaAggiornare()
{
    bool ok = false;
    // The PCs' role exists before the server is left at version 2 by the full-rights connection
    // below.
    m_server.psql(QStringLiteral("CREATE ROLE numerella_pc LOGIN"), QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("vecchio"));
        preparaConnessioneServer(db, m_server.configurazione(), 10);
        QVERIFY(db.open());
        const ErroreRegistro errore = migraPostgres(db, 2);
        QVERIFY2(!errore, qPrintable(errore.testo));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
    ArchivioServer pc;
    // The PCs' role has no right to migrate, so opening fails. The error names the version found
    // and the script to run.
    QVERIFY(!pc.apri(m_server.configurazione(QStringLiteral("numerella_pc"))));
    QVERIFY2(pc.errore().contains(QStringLiteral("versione 2")) &&
                 pc.errore().contains(QStringLiteral("registro-postgresql.sql")),
             qPrintable(pc.errore()));
    // After the owner runs the script, the same ArchivioServer object opens and sends.
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    QVERIFY2(pc.apri(m_server.configurazione(QStringLiteral("numerella_pc"))), qPrintable(pc.errore()));
    QVERIFY2(pc.invia(prova::pratica()), qPrintable(pc.errore()));
}

// The teacher's program reads a server at the latest version only: one at an older version is told as such,
// with what to do, and read once its owner has brought it up.
void TestServer::lettureDaUnServerDaAggiornare()
{
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("vecchio"));
        preparaConnessioneServer(db, m_server.configurazione(), 10);
        QVERIFY(db.open());
        // The server is left at version 8. Letture must refuse it with a version fault, whose
        // message names the version and the script.
        const ErroreRegistro errore = migraPostgres(db, 8);
        QVERIFY2(!errore, qPrintable(errore.testo));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
    {
        letture::Letture a(m_server.configurazione());
        QVERIFY(!a.apri());
        QCOMPARE(a.guasto().tipo, ErroreRegistro::Tipo::Versione);
        QVERIFY2(a.errore().contains(QStringLiteral("versione 8")) &&
                     a.errore().contains(QStringLiteral("registro-postgresql.sql")),
                 qPrintable(a.errore()));
    }
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    // After the script, a new Letture opens and finds an empty register.
    letture::Letture a(m_server.configurazione());
    QVERIFY2(a.apri(), qPrintable(a.errore()));
    QCOMPARE(a.contaPratiche(), 0);
}

void TestServer::utenteRifiutato()
{
    ArchivioServer s;
    // The role "nessuno" is never created, so the server refuses the login, and the error names
    // the role.
    QVERIFY(!s.apri(m_server.configurazione(QStringLiteral("nessuno"))));
    QVERIFY2(s.errore().contains(QStringLiteral("nessuno")), qPrintable(s.errore()));
}

// The server stops while practices are written, then starts again: each arrives once, and meanwhile the
// PC's store holds them with the server's error for the teacher's program.
// Whether or not the PC keeps a copy of what the server has, nothing is lost while the server is down: the
// practices wait in the PC's store until the server has them; then, without a copy kept, no row of them is
// left on the PC (practice, operations, the pupil's totals).
void TestServer::serverFermoPoiDiNuovoSu_data()
{
    // conserva is the fourth field of the worker's configuration, passed as the row says. With it
    // the PC keeps its copy after sending; without it the PC's rows are gone once the server has
    // them.
    QTest::addColumn<bool>("conserva");
    QTest::addRow("copia tenuta sul PC") << true;
    QTest::addRow("nessuna copia dopo l'invio") << false;
}

void TestServer::serverFermoPoiDiNuovoSu()
{
    QFETCH(bool, conserva);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    auto scrittore = avviaScrittore({file, 365, m_server.configurazione(), conserva}, PauseRegistro{100, 400});
    QList<PraticaRegistrata> pratiche;
    auto consegna = [&](int quante) {
        for (int i = 0; i < quante; ++i) {
            // Names run P0, P1, … and the operations per practice run 1 + index % 40. The five
            // before the stop plus the seven after carry 1 through 12 operations, 78 in all.
            pratiche << prova::pratica(QStringLiteral("P%1").arg(pratiche.size()), 1 + pratiche.size() % 40);
            scrittore->consegna(pratiche.constLast());
        }
    };
    auto sulServer = [&] { return m_server.psql(QStringLiteral("SELECT count(*) FROM pratiche")).toInt(); };
    ArchivioLocale locale;
    // The local store is opened lazily on the first call and kept open afterwards; -1 until the
    // worker has made the file, so QTRY keeps waiting.
    auto sulPc = [&](const char* tabella) {
        if (!locale.aperto() && !locale.apri(file))
            return -1;
        QSqlQuery q(locale.connessione());
        return q.exec(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabella)) && q.next() ? q.value(0).toInt()
                                                                                                    : -1;
    };
    consegna(5);
    QTRY_COMPARE_WITH_TIMEOUT(sulServer(), 5, 60000);
    // Both counts are awaited, so the stop below only comes after the first five have been sent
    // and, without conserva, removed from the PC.
    QTRY_COMPARE_WITH_TIMEOUT(sulPc("pratica"), conserva ? 5 : 0, 60000);
    QVERIFY(m_server.ferma());
    consegna(7);
    // Reads the outbox count and the last server error from the PC's store. exec and next are not
    // checked, so a failed read gives 0 and an empty string.
    auto stato = [&] {
        QSqlQuery q(locale.connessione());
        q.exec(QStringLiteral("SELECT in_attesa, ultimo_errore FROM stato_invio"));
        q.next();
        return std::pair(q.value(0).toInt(), q.value(1).toString());
    };
    // All seven must be waiting, with a server error recorded, before the server is started again.
    QTRY_VERIFY_WITH_TIMEOUT(stato().first == 7 && !stato().second.isEmpty(), 60000);
    QVERIFY2(m_server.avvia(), qPrintable(m_server.errore()));
    QTRY_COMPARE_WITH_TIMEOUT(stato().first, 0, 60000);
    // 12 is 5 + 7, and the count of distinct ids confirms that no practice arrived twice.
    QCOMPARE(sulServer(), 12);
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(DISTINCT id) FROM pratiche")), QStringLiteral("12"));
    int operazioni = 0;
    for (const PraticaRegistrata& p : pratiche)
        operazioni += int(p.operazioni.size());
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM operazioni")).toInt(), operazioni);
    QVERIFY(stato().second.isEmpty()); // the last send went through
    QCOMPARE(sulPc("pratica"), conserva ? 12 : 0);
    QCOMPARE(sulPc("operazione"), conserva ? operazioni : 0);
    // Each practice has a different name, so with a kept copy the totals hold one row per pupil:
    // 12.
    QCOMPARE(sulPc("riepilogo_alunno"), conserva ? 12 : 0);
    QVERIFY(scrittore->termina(30000));
}

// The server answers with an error halfway through a practice (its operations refused): the practice is not
// half there, it waits on the PC with the server's text, and arrives whole once the server takes it.
void TestServer::erroreDelServerTenutoPerLInsegnante()
{
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    bool ok = false;
    // Taking INSERT on operazione away from the PCs' role makes the practice's row go in and its
    // operations fail, which is the error halfway through.
    m_server.psql(QStringLiteral("REVOKE INSERT ON operazione FROM numerella_pc"), QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    auto scrittore =
        avviaScrittore({file, 365, m_server.configurazione(QStringLiteral("numerella_pc"))}, PauseRegistro{100, 400});
    const PraticaRegistrata p = prova::pratica(QStringLiteral("Attesa"), 40);
    scrittore->consegna(p);
    ArchivioLocale locale;
    // The store is opened only after the worker has made the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 60000); // made by the worker
    QVERIFY2(locale.apri(file), qPrintable(locale.errore()));
    auto stato = [&] {
        QSqlQuery q(locale.connessione());
        q.exec(QStringLiteral("SELECT in_attesa, ultimo_errore FROM stato_invio"));
        q.next();
        return std::pair(q.value(0).toInt(), q.value(1).toString());
    };
    // Waits for the server's text to be saved, which names the table and, as PostgreSQL words it,
    // a permission denial. No partial practice is left on the server.
    QTRY_VERIFY_WITH_TIMEOUT(stato().second.contains(QStringLiteral("operazione")), 60000);
    QVERIFY2(stato().second.contains(QStringLiteral("permission denied")), qPrintable(stato().second));
    QCOMPARE(stato().first, 1);
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM pratica")), QStringLiteral("0"));
    m_server.psql(QStringLiteral("GRANT INSERT ON operazione TO numerella_pc"), QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    QTRY_COMPARE_WITH_TIMEOUT(stato().first, 0, 60000);
    // After the grant, the waiting practice arrives whole: one practice and its 40 operations.
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*), (SELECT count(*) FROM operazione) FROM pratica")),
             QStringLiteral("1|40"));
    QVERIFY(stato().second.isEmpty());
    QVERIFY(scrittore->termina(30000));
}

// A practice waiting to be sent that the PC's store fails to read (here its operations' table is away) stays
// waiting, with one line on standard error, and goes to the server once it can be read again.
void TestServer::praticaIlleggibileRestaInAttesa()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    const PraticaRegistrata p = prova::pratica(QStringLiteral("Illeggibile"), 40);
    ArchivioLocale locale;
    QVERIFY2(locale.apri(file), qPrintable(locale.errore()));
    // The second argument marks the practice as waiting for the server, as in_attesa shows below.
    QVERIFY(locale.scrivi(p, true));
    QSqlQuery q(locale.connessione());
    // With the operations' table renamed, the worker cannot read the waiting practice back, while
    // the rest of the store stays readable.
    QVERIFY(q.exec(QStringLiteral("ALTER TABLE operazione RENAME TO operazione_altrove")));

    prova::ErroreCatturato errore(cartella.filePath(QStringLiteral("stderr.txt")));
    auto scrittore = avviaScrittore({file, 0, m_server.configurazione()}, PauseRegistro{100, 400});
    QTRY_VERIFY_WITH_TIMEOUT(errore.testo().contains(QStringLiteral("operazione")), 60000);
    QVERIFY(q.exec(QStringLiteral("SELECT in_attesa FROM stato_invio")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // finish lets go of the SELECT's result, so this connection does not keep a read open on the
    // store while the worker goes on.
    q.finish();
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM pratica")), QStringLiteral("0"));

    // With the table back under its name, the next try reads the practice and sends it whole.
    QVERIFY(q.exec(QStringLiteral("ALTER TABLE operazione_altrove RENAME TO operazione")));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_server.psql(QStringLiteral("SELECT count(*), (SELECT count(*) FROM operazione) FROM pratica")),
        QStringLiteral("1|40"), 60000);
    QVERIFY(scrittore->termina(30000));
    QVERIFY(q.exec(QStringLiteral("SELECT in_attesa FROM stato_invio")) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

// One statement deletes several practices of one pupil (old practices, a pupil's erasure): the totals'
// trigger runs for each row once all are gone, and the totals come out as those of what is left.
void TestServer::riepilogoDopoPiuCancellazioni_data()
{
    QTest::addColumn<QString>("dove");
    QTest::addColumn<QString>("resta");
    // "tutte" deletes every row, leaving no totals. The second row removes the two later
    // practices, leaving the earliest with mark 6. The third removes marks 6 and 7, leaving the
    // middle one with 9.
    QTest::addRow("tutte") << "true"
                           << "";
    QTest::addRow("le ultime due") << "inizio > '2026-03-01'"
                                   << "giulia|Giulia|1|2026-02-01T09:00:00+01:00|6";
    QTest::addRow("la prima e l'ultima") << "voto <> 9"
                                         << "giulia|Giulia|1|2026-03-02T09:00:00+01:00|9";
}

void TestServer::riepilogoDopoPiuCancellazioni()
{
    QFETCH(QString, dove);
    QFETCH(QString, resta);
    ArchivioServer s;
    QVERIFY2(s.apri(m_server.configurazione()), qPrintable(s.errore()));
    // Three practices of the same pupil, each with its own start and mark, sent through the
    // writer, so the totals are made by the server's trigger.
    for (const auto& [inizio, voto] : std::initializer_list<std::pair<const char*, int>>{
             {"2026-02-01T09:00:00+01:00", 6}, {"2026-03-02T09:00:00+01:00", 9}, {"2026-04-02T09:00:00+01:00", 7}}) {
        PraticaRegistrata p = prova::pratica();
        p.inizio = QLatin1String(inizio);
        p.voto = voto;
        QVERIFY(s.invia(p));
    }
    bool ok = false;
    // A single DELETE, as the full-rights role, with the row's condition; the trigger then has to
    // bring the totals back to what is left.
    m_server.psql(QStringLiteral("DELETE FROM pratica WHERE ") + dove, QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    // Expected: pupil key, spelling, count, latest start and best mark of the remaining practices,
    // or nothing when none remain.
    QCOMPARE(m_server.psql(QStringLiteral("SELECT alunno, grafia, pratiche, ultima, migliore FROM riepilogo_alunno")),
             resta);
}

QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
