// What each role of the school's server may do, tried by plain psql as a technician, two teachers, the
// office and a lab PC would, on the private PostgreSQL set up as the README says: the script, each teacher's
// login in the teachers' group role, the office's login, the PCs' login, docente_classe. Each statement runs
// in a transaction rolled back at its end, on the same roster and practices.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "core/PianoRipasso.h"
#include "register/reads/Fatti.h"
#include "register/reads/Letture.h"
#include "register/roster/Classi.h"
#include "register/store/ArchivioServer.h"

#include <QDateTime>
#include <QtTest>

using namespace numerella;

namespace {

const QString kMaria = QStringLiteral("maria");     // teacher of 2A: Luca R.
const QString kLuigi = QStringLiteral("luigi");     // teacher of 4B: Sofia
const QString kUfficio = QStringLiteral("ufficio"); // the office
const QString kPc = QStringLiteral("numerella_pc"); // the lab's PCs
const QString kGruppo = QStringLiteral("numerella_insegnante");

// A start `giorni` days ago, as a PC writes it.
QString giorniFa(int giorni)
{
    return QDateTime::currentDateTime().addDays(-giorni).toOffsetFromUtc(0).toString(Qt::ISODate);
}

// The school year of a start (from 1 September).
QString annoDi(const QString& inizio)
{
    const QDate d = QDateTime::fromString(inizio, Qt::ISODate).date();
    const int primo = d.month() >= 9 ? d.year() : d.year() - 1;
    return QStringLiteral("%1/%2").arg(primo).arg(primo + 1);
}

} // namespace

class TestRuoli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void istruzioni_data();
    void istruzioni();
    void ripassoComeSulPc_data();
    void ripassoComeSulPc();
    void passwordRifiutata();

private:
    QString riempi(QString sql) const
    {
        for (auto it = m_valori.cbegin(); it != m_valori.cend(); ++it)
            sql.replace(u'{' + it.key() + u'}', it.value());
        return sql;
    }

    prova::ServerPostgres m_server;
    QHash<QString, QString> m_valori;
};

void TestRuoli::initTestCase()
{
    QVERIFY2(m_server.avvia(), qPrintable(m_server.errore()));
    QVERIFY2(m_server.azzera({kMaria, kLuigi, kUfficio}), qPrintable(m_server.errore()));
    QVERIFY2(m_server.preparaScuola(QStringLiteral(NUMERELLA_SCRIPT_SQL), {kMaria, kLuigi}, {kUfficio}),
             qPrintable(m_server.errore()));

    const QString quinto = giorniFa(5), terzo = giorniFa(3), secondo = giorniFa(2);
    const QString anno = annoDi(quinto);
    QVERIFY2(annoDi(secondo) == anno, "the practices fall in two school years: run it another day");
    ArchivioServer ufficio;
    QVERIFY2(ufficio.apri(m_server.configurazione(kUfficio)), qPrintable(ufficio.errore()));
    ErroreRegistro e;
    const auto c2a = aggiungiClasse(ufficio.connessione(), anno, QStringLiteral("2A"), &e);
    const auto c4b = aggiungiClasse(ufficio.connessione(), anno, QStringLiteral("4B"), &e);
    QVERIFY2(c2a && c4b, qPrintable(e.testo));
    const auto luca = aggiungiIscritto(ufficio.connessione(), *c2a, QStringLiteral("Rossi"), QStringLiteral("Luca"),
                                       QStringLiteral("Luca R."), &e);
    const auto sofia = aggiungiIscritto(ufficio.connessione(), *c4b, QStringLiteral("Bianchi"), QStringLiteral("Sofia"),
                                        QStringLiteral("Sofia"), &e);
    QVERIFY2(luca && sofia, qPrintable(e.testo));
    QVERIFY(assegnaDocente(ufficio.connessione(), kMaria, *c2a, &e));
    QVERIFY(assegnaDocente(ufficio.connessione(), kLuigi, *c4b, &e));

    // Sofia: 9 + 9 = ? twice right in a second five days ago; 3 + 4 = ? wrong and 7 + 5 = ? right three
    // days ago. Luca R. a whole practice two days ago; Ciro, whom no pupil has, one.
    ArchivioServer pc;
    QVERIFY2(pc.apri(m_server.configurazione(kPc)), qPrintable(pc.errore()));
    PraticaRegistrata diLuca = prova::pratica(QStringLiteral("Luca R."));
    diLuca.inizio = diLuca.fine = secondo;
    PraticaRegistrata diCiro = prova::pratica(QStringLiteral("Ciro"), 5);
    diCiro.inizio = diCiro.fine = secondo;
    for (const PraticaRegistrata& p :
         {prova::praticaCon(QStringLiteral("Sofia"), quinto, {{9, 9, 1, true, 1000}, {9, 9, 1, true, 1000}}),
          prova::praticaCon(QStringLiteral("Sofia"), terzo, {{3, 4, 1, false, 900}, {7, 5, 1, true, 1000}}), diLuca,
          diCiro})
        QVERIFY2(pc.invia(p), qPrintable(pc.errore()));

    m_valori = {{QStringLiteral("anno"), anno},
                {QStringLiteral("2A"), QString::number(*c2a)},
                {QStringLiteral("4B"), QString::number(*c4b)},
                {QStringLiteral("luca"), QString::number(*luca)},
                {QStringLiteral("sofia"), QString::number(*sofia)},
                {QStringLiteral("pratica_luca"), diLuca.id},
                {QStringLiteral("inizio"), secondo},
                {QStringLiteral("persona_sofia"),
                 m_server.psql(QStringLiteral("SELECT persona FROM iscritto WHERE id = %1").arg(*sofia))}};
}

void TestRuoli::istruzioni_data()
{
    QTest::addColumn<QString>("ruolo");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("stato");  // the SQLSTATE expected; empty: success
    QTest::addColumn<QString>("uscita"); // psql's output expected; null: not looked at
    const auto riga = [](const char* nome, const QString& ruolo, const char* sql, const char* stato,
                         const char* uscita = nullptr) {
        QTest::newRow(nome) << ruolo << QString::fromUtf8(sql) << QString::fromLatin1(stato)
                            << (uscita ? QString::fromUtf8(uscita) : QString());
    };
    const char* lcua = "INSERT INTO assegnazione VALUES ('{anno}', 'lcua', {luca}); ";

    // No class takes another's pupil: a spelling assigned, then renamed to another class's name; the office's
    // own change checked alike; a roster row's person rewritten or taken at insertion.
    riga("maria assegna una grafia", kMaria, "INSERT INTO assegnazione VALUES ('{anno}', 'lcua', {luca})", "");
    riga("maria assegna il nome di sofia", kMaria, "INSERT INTO assegnazione VALUES ('{anno}', 'sofia', {luca})",
         "23505");
    QTest::newRow("maria rinomina una grafia in sofia")
        << kMaria << QString::fromUtf8(lcua) + QStringLiteral("UPDATE assegnazione SET chiave = 'sofia'")
        << QStringLiteral("42501") << QString();
    QTest::newRow("ufficio rinomina una grafia in sofia")
        << kUfficio << QString::fromUtf8(lcua) + QStringLiteral("UPDATE assegnazione SET chiave = 'sofia'")
        << QStringLiteral("23505") << QString();
    QTest::newRow("ufficio sposta una grafia ad altro alunno")
        << kUfficio << QString::fromUtf8(lcua) + QStringLiteral("UPDATE assegnazione SET iscritto = {sofia}")
        << QString() << QString();
    riga("ufficio chiama luca sofia", kUfficio, "UPDATE iscritto SET chiave = 'sofia' WHERE id = {luca}", "23505");
    riga("maria rinomina luca", kMaria,
         "UPDATE iscritto SET nome_da_digitare = 'Luca Rossi', chiave = 'luca rossi' WHERE id = {luca}", "");
    riga("maria chiama luca sofia", kMaria,
         "UPDATE iscritto SET nome_da_digitare = 'Sofia', chiave = 'sofia' WHERE id = {luca}", "23505");
    riga("maria riscrive la persona", kMaria, "UPDATE iscritto SET persona = '{persona_sofia}' WHERE id = {luca}",
         "42501");
    riga("maria porta luca in 4B", kMaria, "UPDATE iscritto SET classe = {4B} WHERE id = {luca}", "42501");
    riga("maria iscrive la persona di sofia", kMaria,
         "INSERT INTO iscritto (classe, anno, nome, nome_da_digitare, persona)"
         " VALUES ({2A}, '{anno}', 'Sofia', 'Sofi', '{persona_sofia}')",
         "42501");
    riga("maria iscrive un alunno nuovo", kMaria,
         "INSERT INTO iscritto (classe, anno, cognome, nome, nome_da_digitare, chiave, persona)"
         " VALUES ({2A}, '{anno}', 'Verdi', 'Ugo', 'Ugo', 'ugo', 'una-persona-nuova')",
         "");
    // Operations go only with their whole practice.
    riga("maria cancella operazioni", kMaria, "DELETE FROM operazione WHERE pratica = '{pratica_luca}'", "42501");
    riga("maria cancella una pratica intera", kMaria,
         "DELETE FROM pratica WHERE id = '{pratica_luca}'; SELECT count(*) FROM operazione", "", "5");
    riga("maria cancella le pratiche di sofia", kMaria, "DELETE FROM pratica WHERE alunno = 'sofia' RETURNING 1", "",
         "");
    riga("ufficio cancella una pratica", kUfficio,
         "DELETE FROM pratica WHERE id = '{pratica_luca}'; SELECT count(*) FROM operazione", "", "9");

    // The lab's password reads no pupil's past: the review's function gives the facts due now, in order,
    // and nothing else; writing a practice under any name is the lab's own work.
    riga("pc legge i fatti", kPc, "SELECT count(*) FROM fatti_alunno('sofia')", "42501");
    riga("pc legge il ripasso", kPc, "SELECT * FROM ripasso_alunno('sofia', 3)", "", "3|4|1|1\n7|5|1|2");
    riga("pc legge il ripasso di chi è lento", kPc, "SELECT * FROM ripasso_alunno(' SOFIA ', 0.5)", "",
         "3|4|1|1\n7|5|1|2\n9|9|1|3");
    riga("pc legge il ripasso di nessuno", kPc, "SELECT count(*) FROM ripasso_alunno('nessuno', 3)", "", "0");
    riga("colonne del ripasso", kPc,
         "SELECT string_agg(parameter_name, ',' ORDER BY ordinal_position) FROM information_schema.parameters"
         " WHERE specific_name LIKE 'ripasso\\_alunno\\_%' AND parameter_mode = 'OUT'",
         "", "primo,secondo,forma,ordine");
    riga("pc legge le pratiche", kPc, "SELECT count(*) FROM pratiche", "42501");
    riga("pc legge le operazioni", kPc, "SELECT count(*) FROM operazione", "42501");
    riga("pc legge i totali", kPc, "SELECT count(*) FROM riepilogo_alunno", "42501");
    riga("pc legge i fatti tenuti", kPc, "SELECT count(*) FROM fatto_alunno", "42501");
    riga("pc legge gli alunni", kPc, "SELECT count(*) FROM iscritto", "42501");
    riga("pc cancella", kPc, "DELETE FROM pratica", "42501");
    riga("pc cambia", kPc, "UPDATE pratica SET voto = 10", "42501");
    riga("pc scrive una pratica a nome di sofia", kPc,
         "INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo, completa, risposte, esatte,"
         " voto, giudizio, tempo1, tempo2, tempo3, tempo4) VALUES (gen_random_uuid(), 'Sofia', 'pc', 'alunno',"
         " '{inizio}', '{inizio}', 1, 'Calcolo della somma', 0, 0, 0, 0, '', 0, 0, 0, 0)",
         "");
    riga("maria legge il ripasso", kMaria, "SELECT count(*) FROM ripasso_alunno('luca r.', 3)", "42501");
    riga("maria legge i fatti di sofia", kMaria, "SELECT count(*) FROM fatti_alunno('sofia')", "", "0");
    riga("luigi legge i fatti di sofia", kLuigi, "SELECT count(*) FROM fatti_alunno('sofia')", "", "4");

    // Nothing of another class's names, hashed or not; each teacher still sees their own and the names of
    // no pupil.
    riga("maria legge le chiavi altrui", kMaria, "SELECT count(*) FROM chiavi_altrui(current_user)", "42883");
    riga("maria vede le sue pratiche", kMaria, "SELECT string_agg(trim(nome), ',' ORDER BY nome) FROM pratiche", "",
         "Ciro,Luca R.");
    riga("luigi vede le sue pratiche", kLuigi, "SELECT string_agg(trim(nome), ',' ORDER BY nome) FROM pratiche", "",
         "Ciro,Sofia,Sofia");
    riga("maria vede i suoi totali", kMaria, "SELECT string_agg(alunno, ',' ORDER BY alunno) FROM riepilogo_alunno", "",
         "ciro,luca r.");
    riga("luigi vede i suoi fatti", kLuigi, "SELECT string_agg(DISTINCT alunno, ',') FROM fatto_alunno", "",
         "ciro,sofia");
    riga("maria vede le operazioni", kMaria, "SELECT count(*) FROM operazioni", "", "45");
    riga("maria chiede di luigi", kMaria, "SELECT alunno_visibile('luigi', 'sofia', NULL)", "42501");
    // Whether a name is taken in a year, as adding it would tell, and nothing of whose it is.
    riga("maria chiede se un nome è preso", kMaria, "SELECT chiave_presa('{anno}', 'sofia')", "", "t");
    riga("maria chiede di un nome libero", kMaria, "SELECT chiave_presa('{anno}', 'nessuno')", "", "f");
    riga("pc chiede se un nome è preso", kPc, "SELECT chiave_presa('{anno}', 'sofia')", "42501");

    // The teachers' group role is no login; a teacher may not close the year, which is the office's.
    riga("il gruppo degli insegnanti entra", kGruppo, "SELECT 1", "connessione");
    riga("maria chiude l'anno", kMaria, "DELETE FROM anno_scolastico", "42501");
    riga("maria passa di classe", kMaria, "INSERT INTO classe (anno, nome) VALUES ('{anno}', '3A')", "42501");
}

void TestRuoli::istruzioni()
{
    QFETCH(QString, ruolo);
    QFETCH(QString, sql);
    QFETCH(QString, stato);
    QFETCH(QString, uscita);
    QString letta;
    const QString avuto = m_server.psqlStato(QStringLiteral("BEGIN; %1; ROLLBACK").arg(riempi(sql)), ruolo, &letta);
    QVERIFY2(avuto == stato, qPrintable(QStringLiteral("%1 invece di %2: %3").arg(avuto, stato, letta)));
    if (!uscita.isNull())
        QCOMPARE(letta, uscita);
}

void TestRuoli::ripassoComeSulPc_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("secondi");
    for (const char* nome : {"Sofia", " SOFIA", "Luca R.", "Ciro", "Nessuno"})
        for (const double secondi : {0.5, 3.0, 10.0})
            QTest::addRow("%s %.1f", nome, secondi) << QString::fromUtf8(nome) << secondi;
}

// The facts the PCs' role is given for the review are the plan the PC itself makes from the pupil's whole
// story (read here as the tables' owner), in the same order.
void TestRuoli::ripassoComeSulPc()
{
    QFETCH(QString, nome);
    QFETCH(double, secondi);
    ArchivioServer proprietario, pc;
    QVERIFY2(proprietario.apri(m_server.configurazione()), qPrintable(proprietario.errore()));
    QVERIFY2(pc.apri(m_server.configurazione(kPc)), qPrintable(pc.errore()));
    ErroreRegistro e;
    const auto storie = leggiFatti(proprietario.connessione(), nome, &e);
    QVERIFY2(storie, qPrintable(e.testo));
    const QDate oggi = QDate::currentDate();
    const PianoRipasso piano =
        pianoRipasso(*storie, giornoDi(oggi.year(), unsigned(oggi.month()), unsigned(oggi.day())), secondi);
    const auto dovuti = leggiRipasso(pc.connessione(), nome, secondi, &e);
    QVERIFY2(dovuti, qPrintable(e.testo));
    QCOMPARE(*dovuti, piano.fatti);
}

// A refused password is told as such, not as a server out of reach; the right one opens.
void TestRuoli::passwordRifiutata()
{
    bool ok = false;
    const QString hba = m_server.psql(QStringLiteral("SHOW hba_file"), QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    m_server.psql(QStringLiteral("ALTER ROLE maria PASSWORD 'giusta'; COPY (VALUES ('local all maria scram-sha-256'),"
                                 " ('local all all trust')) TO '%1'; SELECT pg_reload_conf()")
                      .arg(hba),
                  QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));
    const QByteArray prima = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "sbagliata");
    // The server reads its settings again by itself: wait until it asks maria for her password.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.psqlStato(QStringLiteral("SELECT 1"), kMaria), QStringLiteral("connessione"),
                              30000);
    letture::Letture rifiutata(m_server.configurazione(kMaria));
    QVERIFY(!rifiutata.apri());
    QCOMPARE(rifiutata.guasto().tipo, ErroreRegistro::Tipo::Autenticazione);
    QCOMPARE(rifiutata.errore(), QStringLiteral("Il server della scuola ha rifiutato la password"));
    qputenv("PGPASSWORD", "giusta");
    letture::Letture giusta(m_server.configurazione(kMaria));
    QVERIFY2(giusta.apri(), qPrintable(giusta.errore()));
    // A server that is not there is out of reach.
    ConfigurazioneServer altrove = m_server.configurazione(kMaria);
    altrove.host = QDir::temp().filePath(QStringLiteral("nessun-server-qui"));
    letture::Letture assente(altrove);
    QVERIFY(!assente.apri());
    QCOMPARE(assente.guasto().tipo, ErroreRegistro::Tipo::Connessione);
    if (prima.isNull())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", prima);
}

QTEST_GUILESS_MAIN(TestRuoli)
#include "test_ruoli.moc"
