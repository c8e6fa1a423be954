// A roster imported from the command line (the real numerella-registro, on a SQLite store in a temporary
// folder) and the plan behind it: classes made, names to type unique in the year against the pupils and the
// spellings already stored, refused lines told, a file that cannot be read, a second import that adds nothing.
// Then a pupil's data for a parent's request: the CSV read back by Python's csv module, the PDF's text, and
// the question asked before the erasure.
#include "LetturaCsv.h"
#include "LetturaPdf.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"

#include "platform/Impostazioni.h"
#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "teacher/actions/DatiAlunno.h"
#include "teacher/actions/ImportaAlunni.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;
using namespace numerella::docente;

namespace {

// Every import, query and export in these tests works in this one school year; an argument "2026"
// without the second year is the case the program refuses with exit code 2.
const QString kAnno = QStringLiteral("2026/2027");

// The year's pupils as "classe|cognome|nome|nome da digitare", by class and surname.
QStringList iscrittiDellAnno(QSqlDatabase& db)
{
    QStringList righe;
    // A failed query yields an empty list instead of stopping the test, so a store with nothing in
    // it and a store that cannot be read both compare as no pupils.
    const auto classi = classiDellAnno(db, kAnno, nullptr);
    for (const Classe& c : classi.value_or(QList<Classe>{}))
        for (const Iscritto& i : iscrittiDellaClasse(db, c.id, nullptr).value_or(QList<Iscritto>{}))
            righe << QStringList{c.nome, i.cognome, i.nome, i.nomeDaDigitare}.join(u'|');
    return righe;
}

AnteprimaAnagrafe anteprima(const QByteArray& csv)
{
    // Parses the CSV bytes under a fixed file name, so the planning test can build a plan straight
    // from bytes without writing a file.
    return leggiAnagrafeDa(csv, QStringLiteral("classe.csv"));
}

} // namespace

class TestImportaAlunni : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rigaDiComando_data();
    void rigaDiComando();
    void secondaImportazioneNonAggiungeNulla();
    void sulServerDellaScuola();
    void tuttoONiente();
    void annoDelGiorno_data();
    void annoDelGiorno();
    void nomiUniciNellAnno_data();
    void nomiUniciNellAnno();
    void datiDellAlunnoInCsvEPdf();
    void domandaCancellazione_data();
    void domandaCancellazione();

private:
    // Runs numerella-registro with `argomenti` (FILE: the roster written from `csv`); its exit code, standard
    // output and standard error.
    std::tuple<int, QString, QString> esegui(QStringList argomenti, const QByteArray& csv);

    // A fresh folder for each test function: init points the XDG data and config variables into
    // it, and cleanup deletes it with everything inside.
    std::unique_ptr<QTemporaryDir> m_cartella;
};

void TestImportaAlunni::init()
{
    // The QTemporaryDir is rebuilt before every test function, so one test never sees another's
    // store or settings.
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    // QProcess passes on this environment by default, so the numerella-registro run by esegui
    // reads the same folders as the in-process calls.
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    // System-wide configuration folders are pointed into the empty folder too, so settings
    // installed on the machine cannot reach the program.
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
}

void TestImportaAlunni::cleanup()
{
    // Destroying the QTemporaryDir removes the folder, which is why a unique_ptr is kept instead
    // of a plain member.
    m_cartella.reset();
}

std::tuple<int, QString, QString> TestImportaAlunni::esegui(QStringList argomenti, const QByteArray& csv)
{
    const QString file = m_cartella->filePath(QStringLiteral("classe.csv"));
    // A null QByteArray writes no file, which the "un file che non c'è" row relies on; an empty
    // but non-null array would still write an empty file.
    if (!csv.isNull()) {
        QFile f(file);
        // A file that cannot be written gives exit code -1, which matches no expected code.
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            return {-1, {}, {}};
    }
    // Replaces the FILE placeholder in every argument with the path just written.
    argomenti.replaceInStrings(QStringLiteral("FILE"), file);
    QProcess programma;
    programma.setProgram(QStringLiteral(NUMERELLA_REGISTRO_PROGRAMMA));
    programma.setArguments(argomenti);
    programma.start();
    // A run longer than 60 seconds, or one that crashes, is reported as -1, so it can never pass
    // as success or as an expected failure code.
    if (!programma.waitForFinished(60000))
        return {-1, {}, {}};
    return {programma.exitStatus() == QProcess::NormalExit ? programma.exitCode() : -1,
            QString::fromUtf8(programma.readAllStandardOutput()), QString::fromUtf8(programma.readAllStandardError())};
}

void TestImportaAlunni::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("serverAssente");
    QTest::addColumn<int>("uscita");
    // On success the pieces are sought in standard output, on failure in standard error.
    QTest::addColumn<QStringList>("detto");    // pieces of standard output, or of standard error on a failure
    QTest::addColumn<QStringList>("iscritti"); // the year's pupils afterwards
    const QStringList imp{"--importa-alunni", "FILE", "--anno", kAnno};
    const QByteArray classi("Cognome;Nome;Classe;Data di nascita\r\nRossi;Luca;2A;01/02/2019\r\n"
                            "Bianchi;Luca;2a;\r\nVerdi;Anna;4B;\r\nNeri;;4B;\r\nRossi;Luca;2A;\r\n");
    const QStringList dueClassi{"2A|Bianchi|Luca|Luca B.", "2A|Rossi|Luca|Luca R.", "4B|Verdi|Anna|Anna"};
    // Pupils whose name to type gained a surname initial are printed tab-separated: class,
    // surname, name, name to type.
    QTest::addRow("due classi, due Luca")
        << imp << classi << false << 0
        << QStringList{"3 alunni aggiunti, 2 righe rifiutate", "Classi nuove: 2A, 4B.", "2A\tRossi\tLuca\tLuca R.",
                       "2A\tBianchi\tLuca\tLuca B.",           "riga 5: manca il nome", "riga 6: ripete la riga 2"}
        << dueClassi;
    QTest::addRow("solo la classe 4B") << imp + QStringList{"--classe", "4b"} << classi << false << 0
                                       << QStringList{"1 alunno aggiunto, 2 righe rifiutate, 0 alunni già presenti",
                                                      "Alunni di altre classi lasciati fuori: 2."}
                                       << QStringList{"4B|Verdi|Anna|Anna"};
    // Names only, LF endings. With --classe the pupils are stored with an empty surname, and their
    // names to type stay bare because they do not clash.
    const QByteArray nomi("Nome\nGiulia\nMarco\n");
    QTest::addRow("senza la colonna Classe")
        << imp << nomi << false << 1 << QStringList{"Il file non ha la colonna Classe: con --classe NOME"}
        << QStringList{};
    QTest::addRow("senza la colonna Classe, con --classe")
        << imp + QStringList{"--classe", "3C"} << nomi << false << 0 << QStringList{"Classi nuove: 3C."}
        << QStringList{"3C||Giulia|Giulia", "3C||Marco|Marco"};
    // Bytes the program recognizes as a spreadsheet are refused with exit code 1 rather than
    // parsed as CSV.
    QTest::addRow("un foglio di calcolo") << imp << QByteArray("PK\x03\x04 not a csv", 14) << false << 1
                                          << QStringList{"è un foglio di calcolo, non un file CSV"} << QStringList{};
    QTest::addRow("un file che non c'è") << imp << QByteArray() << false << 1 << QStringList{"non esiste"}
                                         << QStringList{};
    QTest::addRow("anno non valido") << QStringList{"--importa-alunni", "FILE", "--anno", "2026"} << classi << false
                                     << 2 << QStringList{"anno scolastico non valido: 2026"} << QStringList{};
    // Without --locale an unreachable server fails the import and mentions --locale, and the local
    // store stays empty; with --locale the same file fills the local store.
    QTest::addRow("il server non risponde")
        << imp << classi << true << 1 << QStringList{"Il server della scuola non risponde", "--locale"}
        << QStringList{};
    QTest::addRow("il server non risponde, --locale")
        << imp + QStringList{"--locale"} << classi << true << 0 << QStringList{"3 alunni aggiunti"} << dueClassi;
}

void TestImportaAlunni::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, csv);
    QFETCH(bool, serverAssente);
    QFETCH(int, uscita);
    QFETCH(QStringList, detto);
    QFETCH(QStringList, iscritti);
    if (serverAssente) {
        Impostazioni imp;
        // The host is a path inside the temporary folder where nothing listens, so the connection
        // fails at once without touching the network.
        imp.server.host = m_cartella->filePath(QStringLiteral("nessun-server"));
        // The settings must be written before esegui starts the child process, which reads them
        // when it starts.
        QVERIFY(scriviImpostazioniUtente(imp));
    }
    const auto [codice, standard, errori] = esegui(argomenti, csv);
    QVERIFY2(codice == uscita, qPrintable(standard + errori));
    for (const QString& pezzo : detto)
        QVERIFY2((uscita == 0 ? standard : errori).contains(pezzo), qPrintable(standard + errori));
    // A failed run must print nothing on standard output, so no partial report looks like success.
    if (uscita != 0)
        QVERIFY2(standard.isEmpty(), qPrintable(standard));
    // The local store is checked even after a failure, so a failed run must leave no pupils
    // behind.
    ArchivioLocale archivio;
    QVERIFY2(archivio.apri(percorsoArchivioPredefinito()), qPrintable(archivio.errore()));
    QCOMPARE(iscrittiDellAnno(archivio.connessione()), iscritti);
}

void TestImportaAlunni::secondaImportazioneNonAggiungeNulla()
{
    // Commas and a different column order: the columns are found by their header names, not by
    // position.
    const QByteArray csv("Classe,Nome,Cognome\n2A,Luca,Rossi\n2A,Luca,Bianchi\n");
    const QStringList argomenti{"--importa-alunni", "FILE", "--anno", kAnno};
    const auto [primo, prima, e1] = esegui(argomenti, csv);
    QCOMPARE(primo, 0);
    QVERIFY2(prima.contains(QStringLiteral("2 alunni aggiunti")), qPrintable(prima + e1));
    const auto [secondo, dopo, e2] = esegui(argomenti, csv);
    QCOMPARE(secondo, 0);
    // The second run only counts both pupils as present. No "Classi nuove" line appears, and the
    // names to type are unchanged.
    QVERIFY2(dopo.contains(QStringLiteral("0 alunni aggiunti, 0 righe rifiutate, 2 alunni già presenti")),
             qPrintable(dopo + e2));
    QVERIFY(!dopo.contains(QStringLiteral("Classi nuove")));
    ArchivioLocale archivio;
    QVERIFY(archivio.apri(percorsoArchivioPredefinito()));
    QCOMPARE(iscrittiDellAnno(archivio.connessione()),
             (QStringList{"2A|Bianchi|Luca|Luca B.", "2A|Rossi|Luca|Luca R."}));
}

// The same command on the private server set up by registro-postgresql.sql: the office's role imports the
// school; a teacher's role imports into its own class, and is told when it may not make another.
void TestImportaAlunni::sulServerDellaScuola()
{
    prova::ServerPostgres server;
    // Needs a PostgreSQL server that the test can start; its error text is shown if it cannot.
    QVERIFY2(server.avvia(), qPrintable(server.errore()));
    QVERIFY2(server.preparaScuola(QStringLiteral(NUMERELLA_SCRIPT_SQL), {QStringLiteral("maria")},
                                  {QStringLiteral("ufficio")}),
             qPrintable(server.errore()));
    // Writes the user settings for one role. Each esegui after it connects as that role, so the
    // call has to come before the import it is meant for.
    const auto come = [&](const QString& ruolo) {
        const ConfigurazioneServer c = server.configurazione(ruolo);
        Impostazioni imp;
        imp.server.host = c.host;
        imp.server.porta = c.porta;
        imp.server.database = c.database;
        imp.server.utente = c.utente;
        return scriviImpostazioniUtente(imp);
    };
    const QStringList argomenti{"--importa-alunni", "FILE", "--anno", kAnno};
    QVERIFY(come(QStringLiteral("ufficio")));
    // The office's role creates both classes, 2A and 4B, during the import.
    const auto [u1, o1, e1] = esegui(argomenti, "Cognome;Nome;Classe\nRossi;Luca;2A\nNeri;Bruno;4B\n");
    QVERIFY2(u1 == 0 && o1.contains(QStringLiteral("Classi nuove: 2A, 4B.")), qPrintable(o1 + e1));
    bool ok = false;
    // Run as the postgres role, this gives maria class 2A, which her next import adds to.
    server.psql(QStringLiteral("INSERT INTO docente_classe SELECT 'maria', id FROM classe WHERE nome = '2A'"),
                QStringLiteral("postgres"), &ok);
    QVERIFY(ok);

    QVERIFY(come(QStringLiteral("maria")));
    // Rossi Luca is already present and keeps "Luca". The new Bianchi gets "Luca B.", and Rossi is
    // only listed for review with the name the program proposes.
    const auto [u2, o2, e2] = esegui(argomenti, "Cognome;Nome;Classe\nRossi;Luca;2A\nBianchi;Luca;2A\n");
    QVERIFY2(u2 == 0 && o2.contains(QStringLiteral("1 alunno aggiunto, 0 righe rifiutate, 1 alunno già presente")) &&
                 o2.contains(QStringLiteral("2A\tBianchi\tLuca\tLuca B.")) &&
                 o2.contains(QStringLiteral("Da rivedere: Rossi Luca (2A) scrive «Luca»")),
             qPrintable(o2 + e2));
    // Bruno of 4B is not Maria's to see, yet his name to type is taken.
    const auto [u4, o4, e4] = esegui(argomenti, "Cognome;Nome;Classe\nVerdi;Bruno;2A\n");
    // Bruno Neri's "Bruno" in 4B is counted although maria cannot see his class, so Verdi gets a
    // number: "Bruno 2".
    QVERIFY2(u4 == 0 && o4.contains(QStringLiteral("2A\tVerdi\tBruno\tBruno 2")), qPrintable(o4 + e4));
    // Class 5C does not exist, and maria's role may not create it, so the run fails with exit code
    // 1.
    const auto [u3, o3, e3] = esegui(argomenti, "Cognome;Nome;Classe\nBlu;Ada;5C\n");
    QVERIFY2(u3 == 1 && e3.contains(QStringLiteral("non permette a questo utente di aggiungere alunni")),
             qPrintable(o3 + e3));
    // Read from the server in id order. Rossi still has "Luca", which shows that the review
    // suggestion renamed no one.
    QCOMPARE(
        server.psql(QStringLiteral("SELECT string_agg(c.nome || ' ' || i.cognome || ' ' || i.nome_da_digitare, ', '"
                                   " ORDER BY i.id) FROM iscritto i JOIN classe c ON c.id = i.classe")),
        QStringLiteral("2A Rossi Luca, 4B Neri Bruno, 2A Bianchi Luca B., 2A Verdi Bruno 2"));
}

// A batch that meets a name taken (another program added it meanwhile) leaves nothing of itself: neither
// the pupils before it nor the class it made.
void TestImportaAlunni::tuttoONiente()
{
    ArchivioLocale archivio;
    QVERIFY2(archivio.apri(percorsoArchivioPredefinito()), qPrintable(archivio.errore()));
    QSqlDatabase& db = archivio.connessione();
    const auto classe = aggiungiClasse(db, kAnno, QStringLiteral("2A"), nullptr);
    QVERIFY(classe);
    // Rossi already holds "Luca" in 2A when the batch runs.
    QVERIFY(aggiungiIscritto(db, *classe, QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca"),
                             nullptr));
    ErroreRegistro errore;
    // The second pupil's " LUCA " collides with the stored "Luca", so names to type are compared
    // without regard to case or surrounding blanks.
    const auto ids = aggiungiIscritti(
        db, kAnno,
        {{QStringLiteral("3B"), QStringLiteral("Verdi"), QStringLiteral("Anna"), QStringLiteral("Anna")},
         {QStringLiteral("3B"), QStringLiteral("Bianchi"), QStringLiteral("Luca"), QStringLiteral(" LUCA ")}},
        &errore);
    QVERIFY(!ids);
    QCOMPARE(errore.tipo, ErroreRegistro::Tipo::Duplicato);
    // Neither Verdi, who came before the clash, nor class 3B, made for the batch, remains.
    QCOMPARE(iscrittiDellAnno(db), QStringList{QStringLiteral("2A|Rossi|Luca|Luca")});
    QCOMPARE(classiDellAnno(db, kAnno, nullptr).value_or(QList<Classe>{}).size(), 1);
}

void TestImportaAlunni::annoDelGiorno_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QString>("anno");
    // The school year starts on 1 September: a date from September to August belongs to the year
    // that begins in the September.
    QTest::addRow("marzo") << QDate(2027, 3, 1) << "2026/2027";
    QTest::addRow("il primo settembre") << QDate(2026, 9, 1) << "2026/2027";
    QTest::addRow("il 31 agosto") << QDate(2026, 8, 31) << "2025/2026";
}

// Without --anno the import goes into the school year of the day.
void TestImportaAlunni::annoDelGiorno()
{
    QFETCH(QDate, oggi);
    QFETCH(QString, anno);
    const QString file = m_cartella->filePath(QStringLiteral("classe.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Nome;Classe\nGiulia;1A\n");
    f.close();
    // An empty year string makes the import use the year of the date passed in, not the machine's
    // clock, so each row is fixed.
    QCOMPARE(importaDaRigaDiComando(file, QString(), QString(), true, oggi), 0);
    ArchivioLocale archivio;
    QVERIFY(archivio.apri(percorsoArchivioPredefinito()));
    const auto classi = classiDellAnno(archivio.connessione(), anno, nullptr);
    QVERIFY(classi && classi->size() == 1);
    QCOMPARE(classi->constFirst().nome, QStringLiteral("1A"));
}

void TestImportaAlunni::nomiUniciNellAnno_data()
{
    QTest::addColumn<QStringList>("presenti"); // "classe|cognome|nome|nome da digitare" already stored
    QTest::addColumn<QStringList>("grafie");   // spellings assigned in the year
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("aggiunti");   // "classe|cognome|nome|nome da digitare"
    QTest::addColumn<QStringList>("daRivedere"); // "nome da digitare -> proposto"
    QTest::addColumn<QStringList>("classiNuove");
    const QByteArray bianchi("Cognome;Nome;Classe\nBianchi;Luca;2a\n");
    // The stored Luca keeps his name and is only proposed "Luca R."; Bianchi gets "Luca B.". No
    // class is new, because "2a" matches 2A.
    QTest::addRow("un Luca c'è già: tiene il suo nome")
        << QStringList{"2A|Rossi|Luca|Luca"} << QStringList{} << bianchi << QStringList{"2A|Bianchi|Luca|Luca B."}
        << QStringList{"Luca -> Luca R."} << QStringList{};
    // "Luca B." is already an assigned spelling, so the initial alone is not enough and a number
    // is added: "Luca B. 2". Rossi is already "Luca R.", so there is nothing to review.
    QTest::addRow("la proposta è una grafia assegnata")
        << QStringList{"2A|Rossi|Luca|Luca R."} << QStringList{"Luca B."} << bianchi
        << QStringList{"2A|Bianchi|Luca|Luca B. 2"} << QStringList{} << QStringList{};
    // With no surname there is no initial to add, so the clash with the hand-written "Luca" gives
    // "Luca 2".
    QTest::addRow("il nome è il nome da digitare di un altro, scritto a mano")
        << QStringList{"4B|Verdi|Anna|Luca"} << QStringList{} << QByteArray("Nome;Classe\nLuca;5C\n")
        << QStringList{"5C||Luca|Luca 2"} << QStringList{} << QStringList{"5C"};
    // The same pupil in another case and with blanks around the name is recognized, so nothing is
    // added or listed.
    QTest::addRow("già presente, in un'altra grafia della classe")
        << QStringList{"2A|Bianchi|Luca|Luca"} << QStringList{}
        << QByteArray("cognome;nome;classe\nBIANCHI; luca ;2a\n") << QStringList{} << QStringList{} << QStringList{};
}

void TestImportaAlunni::nomiUniciNellAnno()
{
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, grafie);
    QFETCH(QByteArray, csv);
    QList<Classe> classi;
    QList<Iscritto> iscritti;
    QStringList chiavi;
    // Builds the stored state in memory. Class ids are 1, 2 … in first-seen order, pupil ids run
    // from 1, and each name to type goes into the taken keys.
    for (const QString& p : presenti) {
        const QStringList c = p.split(u'|');
        qint64 id = 0;
        for (const Classe& k : classi)
            if (k.nome == c[0])
                id = k.id;
        if (id == 0) {
            id = classi.size() + 1;
            classi.append({id, kAnno, c[0]});
        }
        iscritti.append({iscritti.size() + 1, id, kAnno, c[1], c[2], c[3], {}});
        chiavi << chiaveAlunno(c[3]);
    }
    // Spellings already assigned occupy keys as well, so a proposal cannot reuse them.
    for (const QString& g : grafie)
        chiavi << chiaveAlunno(g);
    const AnteprimaAnagrafe a = anteprima(csv);
    QVERIFY2(a.valida(), qPrintable(a.errore));
    // The class is given only when the file has no Classe column; otherwise the empty string
    // leaves each row's class to the file.
    const PianoImportazione piano =
        pianificaImportazione(a, a.haClasse ? QString() : QStringLiteral("5C"), classi, iscritti, chiavi);
    QStringList aggiunti, daRivedere;
    for (const AlunnoAggiunto& n : piano.nuovi)
        aggiunti << QStringList{n.classe, n.cognome, n.nome, n.nomeDaDigitare}.join(u'|');
    for (const NomeDaRivedere& d : piano.daRivedere)
        daRivedere << d.nomeDaDigitare + QStringLiteral(" -> ") + d.proposto;
    QTEST(aggiunti, "aggiunti");
    QTEST(daRivedere, "daRivedere");
    QTEST(piano.classiNuove, "classiNuove");
}

void TestImportaAlunni::datiDellAlunnoInCsvEPdf()
{
    ArchivioLocale archivio;
    QVERIFY2(archivio.apri(percorsoArchivioPredefinito()), qPrintable(archivio.errore()));
    QSqlDatabase& db = archivio.connessione();
    const auto ids = aggiungiIscritti(
        db, kAnno,
        {{QStringLiteral("2A"), QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca R.")},
         {QStringLiteral("2A"), QStringLiteral("Bianchi"), QStringLiteral("Luca"), QStringLiteral("Luca B.")}},
        nullptr);
    QVERIFY(ids && ids->size() == 2);
    // The spelling is assigned to Rossi, the first id, so practices typed as "lcua" count as his.
    QVERIFY(assegnaGrafia(db, QStringLiteral("Lcua"), ids->at(0), nullptr));
    QStringList suoi;
    for (const auto& [nome, giorno, risposte] :
         {std::tuple{"Luca R.", "2026-10-01", 40}, std::tuple{"lcua", "2026-10-08", 7},
          std::tuple{"Luca B.", "2026-10-09", 40}}) {
        PraticaRegistrata p = prova::pratica(QString::fromUtf8(nome), risposte);
        // The times carry a +02:00 offset, and the PDF is expected to show them as 09:15.
        p.inizio = QString::fromLatin1(giorno) + QStringLiteral("T09:15:07+02:00");
        p.fine = QString::fromLatin1(giorno) + QStringLiteral("T09:31:40+02:00");
        QVERIFY2(archivio.scrivi(p), qPrintable(archivio.errore()));
        // Collects Rossi's practice ids in the order written; the CSV must list them in the same
        // order.
        if (QString::fromUtf8(nome) != u"Luca B.")
            suoi << p.id;
    }
    ErroreRegistro errore;
    const auto dati = esportaIscritto(db, ids->at(0), &errore);
    QVERIFY2(dati, qPrintable(errore.testo));

    const QString csv = m_cartella->filePath(QStringLiteral("luca.csv"));
    QString motivo;
    QVERIFY2(salvaDatiAlunnoCsv(*dati, csv, &motivo), qPrintable(motivo));
    // Read back by Python's csv module, so the quoting is checked by a parser independent of the
    // writer.
    const QList<QStringList> righe = prova::leggiCsvConPython(csv);
    QVERIFY(!righe.isEmpty());
    // Section by section: the title row, then as many rows as the table has, each named by its section.
    const std::pair<QString, const TabellaDati*> sezioni[] = {{QStringLiteral("iscrizioni"), &dati->iscrizioni},
                                                              {QStringLiteral("grafie"), &dati->assegnazioni},
                                                              {QStringLiteral("pratiche"), &dati->pratiche},
                                                              {QStringLiteral("operazioni"), &dati->operazioni}};
    QCOMPARE(dati->pratiche.righe.size(), 2);
    // The two practices with 40 and 7 answers give 47 operation rows; Bianchi's practice is not
    // counted.
    QCOMPARE(dati->operazioni.righe.size(), 47);
    qsizetype r = 0;
    QStringList idNelFile, grafieNelFile;
    // Each section is a header row ("tabella" plus the column names), then one row per record that
    // starts with the section name, then one blank row; r must land exactly on the file's end.
    for (const auto& [nome, tabella] : sezioni) {
        QVERIFY(r < righe.size());
        QCOMPARE(righe[r], QStringList{QStringLiteral("tabella")} + tabella->colonne);
        ++r;
        for (const QVariantList& riga : tabella->righe) {
            QStringList attesa{nome};
            for (const QVariant& v : riga)
                attesa << (v.isNull() ? QString() : v.toString());
            QCOMPARE(righe.value(r), attesa);
            if (nome == u"pratiche")
                idNelFile << righe[r][1];
            if (nome == u"grafie")
                grafieNelFile << righe[r][2];
            ++r;
        }
        // Python's csv reader gives an empty list for the blank separator line.
        QCOMPARE(righe.value(r), QStringList());
        ++r;
    }
    QCOMPARE(r, righe.size());
    QCOMPARE(idNelFile, suoi);
    // The spelling appears in lower case, although "Lcua" was assigned.
    QCOMPARE(grafieNelFile, QStringList{QStringLiteral("lcua")});

    // The CSV checks have already run when the PDF part is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils (pdftotext) is not installed");
    const QString pdf = m_cartella->filePath(QStringLiteral("luca.pdf"));
    // A fixed print date, so the text can be matched as 13/12/2026.
    QVERIFY2(salvaDatiAlunnoPdf(*dati, pdf, QDateTime(QDate(2026, 12, 13), QTime(10, 30)), &motivo),
             qPrintable(motivo));
    const QString testo = prova::esegui(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& pezzo :
         {QStringLiteral("Dati di Rossi Luca"), QStringLiteral("13/12/2026"), QStringLiteral("Luca R."),
          QStringLiteral("lcua"), QStringLiteral("Pratica del 01/10/2026 09:15"),
          QStringLiteral("Pratica del 08/10/2026 09:15"), QStringLiteral("40) 50 + 160 = 210 ESATTO")})
        QVERIFY2(testo.contains(pezzo), qPrintable(pezzo + QStringLiteral(" not in: ") + testo.left(3000)));
    // Bianchi's name and his 09/10 practice must not leak into Rossi's PDF.
    QVERIFY(!testo.contains(QStringLiteral("Bianchi")));
    QVERIFY(!testo.contains(QStringLiteral("09/10/2026")));
}

void TestImportaAlunni::domandaCancellazione_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<Cancellati>("conteggi");
    QTest::addColumn<QString>("domanda");
    // The counts are practices, operations, spellings and years. With one year the years go
    // unmentioned, with two they are listed; a count of 1 takes the singular and 0 the plural.
    QTest::addRow("molti") << "2A" << Cancellati{12, 480, 2, 1}
                           << "Cancellare tutti i dati di Luca R. (2A): 12 pratiche, 480 operazioni, 2 grafie? Dal "
                              "registro non si potranno più recuperare.";
    QTest::addRow("uno per tipo, due anni")
        << "3A" << Cancellati{1, 1, 1, 2}
        << "Cancellare tutti i dati di Luca R. (3A): 1 pratica, 1 operazione, 1 "
           "grafia, 2 anni scolastici? Dal registro non si potranno più recuperare.";
    // An empty class drops the parentheses after the name.
    QTest::addRow("nessuna pratica, senza classe")
        << "" << Cancellati{0, 0, 0, 1}
        << "Cancellare tutti i dati di Luca R.: 0 pratiche, 0 operazioni, 0 grafie? Dal registro non si potranno più "
           "recuperare.";
}

void TestImportaAlunni::domandaCancellazione()
{
    QFETCH(QString, classe);
    QFETCH(Cancellati, conteggi);
    QTEST(docente::domandaCancellazione(QStringLiteral("Luca R."), classe, conteggi), "domanda");
}

QTEST_MAIN(TestImportaAlunni)
#include "TestImportaAlunni.moc"
