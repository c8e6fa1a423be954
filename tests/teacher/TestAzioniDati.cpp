// The teacher's window on a pupil's data and the end of a school year, on a real SQLite store in a temporary
// folder with a roster of two classes: the pupil's data exported and read back, erased (Yes: no row of the
// pupil left anywhere; No: nothing changed), the year exported class by class and then deleted, its classes
// moved up without the pupil unticked; an export that fails deleting nothing. On the private PostgreSQL
// server: what a teacher's role and the office's may see, and a refusal told with the role's name; a pupil who
// moved up into another teacher's class, erased and exported by that teacher, by the office and by the tables'
// owner, from the window and from the command line (numerella-registro --esporta-alunno, --cancella-alunno).
#include "LetturaPdf.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"

#include "platform/Impostazioni.h"
#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "teacher/actions/AzioniDati.h"
#include "teacher/actions/DatiAlunno.h"
#include "teacher/data/FiloRegistro.h"
#include "teacher/dialogs/DialogoAlunno.h"
#include "teacher/dialogs/DialogoFineAnno.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/window/FinestraRegistro.h"

#include "FakePlatform.h"
#include "FakePrinter.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace numerella;
using namespace numerella::docente;

namespace {

// The school year the roster is enrolled in; the year-choice stubs in several tests return it so
// that this is the year that gets closed.
const QString kAnno = QStringLiteral("2025/2026");

// Runs the real numerella-registro with `argomenti`; its exit code, and its output's lines.
struct Uscita
{
    // Stays -1 when the program does not end within two minutes or does not exit normally, so any
    // comparison with 0, 1 or 2 then fails.
    int codice = -1;
    QStringList righe;
    // Only the lines that start with "numerella-registro: ". This lets rigaDiComando expect
    // exactly one error line when the exit code is 2.
    QStringList errori;
};
// Runs synchronously and inherits this process's environment, so the program reads the XDG folders
// set in init and so opens the same settings and store as the test.
Uscita registro(const QStringList& argomenti)
{
    QProcess p;
    p.start(QStringLiteral(NUMERELLA_REGISTRO_PROGRAMMA), argomenti);
    Uscita u;
    // On timeout the empty Uscita goes back as it is: code -1, no output lines and no error lines.
    if (!p.waitForFinished(120000))
        return u;
    u.codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are read only after the program ends, and empty lines, including the one after
    // the final newline, are dropped.
    u.righe = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The program's own lines (Qt's, such as a runtime folder missing, depend on the machine).
    u.errori = QString::fromUtf8(p.readAllStandardError())
                   .split(u'\n', Qt::SkipEmptyParts)
                   .filter(QRegularExpression(QStringLiteral("^numerella-registro: ")));
    return u;
}

// Every row of every table of the store, as "table: values".
QStringList tutteLeRighe(QSqlDatabase& db)
{
    // Used as a before/after snapshot. Sorting the result makes table order and row order
    // irrelevant, so the comparison only sees rows added, changed or removed.
    QStringList righe;
    for (const QString& tabella : db.tables(QSql::Tables)) {
        // Skips SQLite's own bookkeeping tables; only the store's tables count.
        if (tabella.startsWith(QStringLiteral("sqlite_")))
            continue;
        QSqlQuery q(db);
        // A table whose SELECT fails adds no rows and gives no warning.
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tabella)))
            continue;
        while (q.next()) {
            QStringList valori;
            for (int c = 0; c < q.record().count(); ++c)
                valori << q.value(c).toString();
            // Null and empty values both become empty strings, so the snapshot cannot tell them
            // apart. For example, a practice row might read "pratica: <id>|Anna|...".
            righe << tabella + QStringLiteral(": ") + valori.join(u'|');
        }
    }
    righe.sort();
    return righe;
}

// The ids of the practices of a section "pratiche" of a CSV file of practices or of a pupil's data: the field
// `colonna` of each row but the header.
QStringList idDelCsv(const QString& file, int colonna, const QString& sezione = {})
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    QStringList ids;
    // Strips any byte-order mark and splits on CRLF, the line ending the CSV files are expected to
    // use.
    const QStringList righe = QString::fromUtf8(f.readAll()).remove(QChar(0xfeff)).split(QStringLiteral("\r\n"));
    // Only the file's first line is skipped as a header, whatever the sections. Empty lines, such
    // as the one after the last CRLF, are ignored.
    for (int r = 1; r < righe.size(); ++r) {
        const QStringList campi = righe[r].split(u';');
        // With no section, every row counts. With a section, only rows whose first field equals it
        // count: "pratiche;X;..." read with column 1 gives "X".
        if (!righe[r].isEmpty() && campi.size() > colonna && (sezione.isEmpty() || campi[0] == sezione))
            ids << campi[colonna];
    }
    // Sorted so the result compares directly with the sorted id lists built in init.
    ids.sort();
    return ids;
}

} // namespace

// Each test slot gets a fresh temporary folder, store, fake messages and window from init, and
// cleanup tears them down in dependency order.
class TestAzioniDati : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void esportaIDatiDiUnAlunno();
    void cancellaIDatiDiUnAlunno_data();
    void cancellaIDatiDiUnAlunno();
    void chiudiLAnno_data();
    void chiudiLAnno();
    void esportazioneFallitaNonCancella();
    void ruoloSulServer();
    void giuliaPassataDiClasse_data();
    void giuliaPassataDiClasse();
    void rigaDiComando_data();
    void rigaDiComando();

private:
    void passatoAllAnnoSeguente();
    // With no factory the window opens the local store through avvia. Otherwise it opens whatever
    // reader the factory builds, which the server tests use to log in as a given role.
    void apri(std::function<std::unique_ptr<Letture>()> fabbrica = {});
    // Runs an action of the data actions and waits for its end.
    void esegui(const QString& azione);
    QString scrivi(const QString& nome, const QString& inizio);

    // Owns every file the test touches: the store, the settings and the exports. It is released
    // last in cleanup.
    std::unique_ptr<QTemporaryDir> m_cartella;
    // The same SQLite store the window opens, kept open so tests can seed rows and read them back
    // directly.
    std::unique_ptr<ArchivioLocale> m_archivio;
    // Fake message boxes. aspetta queues an expected text, buttons, title and answer; whatever
    // went wrong is reported by problemi and checked in cleanup.
    std::unique_ptr<prova::MessaggiFinti> m_messaggi;
    std::unique_ptr<prova::FabbricaStampanteFinta> m_stampanti;
    std::unique_ptr<FinestraRegistro> m_finestra;
    QHash<QString, QStringList> m_id; // practices' ids by pupil ("anna", "luca", "bruno", "ciro", "anna dopo")
    QList<qint64> m_iscritti;         // Anna, Luca R. (2A), Bruno (4B)
    QString m_uscita;                 // the folder the seams choose
};

// Gives the practice the same start and end instant. A failed write only logs a warning; the id is
// still returned, so the later comparisons are what fail.
QString TestAzioniDati::scrivi(const QString& nome, const QString& inizio)
{
    PraticaRegistrata p = prova::pratica(nome);
    p.inizio = inizio;
    p.fine = inizio;
    if (!m_archivio->scrivi(p))
        qWarning() << m_archivio->errore();
    return p.id;
}

// The year 2025/2026: Anna and Luca R. (who also typed "lcua") in 2A, Bruno in 4B, and Ciro, whom no pupil
// has; Anna again in October 2026.
void TestAzioniDati::init()
{
    // Each run gets a new folder, so no row or setting leaks between slots.
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    // Points the user data, user config and system config lookups into the temporary folder.
    // percorsoArchivioPredefinito, the settings, and the spawned program all then resolve inside
    // it.
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
    Impostazioni imp;
    imp.registro.attivo = true;
    // The register is switched on in the user settings before the store is opened.
    QVERIFY(scriviImpostazioniUtente(imp));
    m_archivio = std::make_unique<ArchivioLocale>();
    QVERIFY2(m_archivio->apri(percorsoArchivioPredefinito()), qPrintable(m_archivio->errore()));
    QSqlDatabase& db = m_archivio->connessione();
    ErroreRegistro e;
    // Each entry is class, surname, first name and name to type; the three ids come back in this
    // order, matching m_iscritti.
    const auto ids = aggiungiIscritti(
        db, kAnno,
        {{QStringLiteral("2A"), QStringLiteral("Rossi"), QStringLiteral("Anna"), QStringLiteral("Anna")},
         {QStringLiteral("2A"), QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca R.")},
         {QStringLiteral("4B"), QStringLiteral("Neri"), QStringLiteral("Bruno"), QStringLiteral("Bruno")}},
        &e);
    QVERIFY2(ids && ids->size() == 3, qPrintable(e.testo));
    m_iscritti = *ids;
    // Gives Luca R. the extra spelling. The test expects the practice typed "lcua" to be counted
    // as his.
    QVERIFY(assegnaGrafia(db, QStringLiteral("Lcua"), m_iscritti[1], &e));
    m_id.clear();
    // Two practices for Anna; the second is typed " anna" with a leading space and is still
    // counted among hers by the export and deletion checks.
    m_id[QStringLiteral("anna")] << scrivi(QStringLiteral("Anna"), QStringLiteral("2025-10-01T09:00:00+02:00"))
                                 << scrivi(QStringLiteral(" anna"), QStringLiteral("2026-02-03T09:00:00+01:00"));
    m_id[QStringLiteral("luca")] << scrivi(QStringLiteral("Luca R."), QStringLiteral("2025-10-02T09:00:00+02:00"))
                                 << scrivi(QStringLiteral("lcua"), QStringLiteral("2025-11-04T10:00:00+01:00"));
    m_id[QStringLiteral("bruno")] << scrivi(QStringLiteral("Bruno"), QStringLiteral("2026-03-02T09:00:00+01:00"));
    // Ciro has a practice but no enrolment, which exercises year export and deletion of unassigned
    // names.
    m_id[QStringLiteral("ciro")] << scrivi(QStringLiteral("Ciro"), QStringLiteral("2026-01-10T09:00:00+01:00"));
    // The only practice in the 2026/2027 year; chiudiLAnno expects it to be the sole survivor
    // after Yes.
    m_id[QStringLiteral("anna dopo")] << scrivi(QStringLiteral("Anna"), QStringLiteral("2026-10-05T09:00:00+02:00"));
    // Sorted once so every comparison with idDelCsv's sorted output is order-free.
    for (auto& ids : m_id)
        ids.sort();

    m_uscita = m_cartella->filePath(QStringLiteral("uscita"));
    m_messaggi = std::make_unique<prova::MessaggiFinti>();
    m_stampanti = std::make_unique<prova::FabbricaStampanteFinta>();
    // The window's clock returns 1 September 2026, the date the old-practice deletion in
    // ruoloSulServer reports as its cutoff.
    m_finestra = std::make_unique<FinestraRegistro>(ServiziRegistro{
        *m_messaggi, *m_stampanti, {}, [] { return QDate(2026, 9, 1); }, {}, [](QWidget*) { return false; }});
    ServiziDati& s = m_finestra->azioniDati()->servizi();
    // Default seams that cancel: no pupil chosen, no year chosen, no move-up. A test overrides
    // only what it needs.
    s.sceltaAlunno = [](const QList<AlunnoDelRegistro>&, const QString&) { return std::nullopt; };
    s.cartella = [this](const QString&, const QString&) { return m_uscita; };
    s.sceltaAnno = [](const QStringList&, const QString&) { return QString(); };
    s.passaggio = [](const QString&, const QList<ClasseDaPassare>&) { return std::nullopt; };
    // The export date 20 June 2026 appears in exported file names as 2026-06-20.
    s.adesso = [] { return QDateTime(QDate(2026, 6, 20), QTime(10, 30)); };
}

void TestAzioniDati::cleanup()
{
    // The window goes first, then every register thread must end within 30 s, so none is still
    // using the store or the fake messages when they are freed.
    m_finestra.reset();
    QVERIFY(FiloRegistro::attendiTutti(QDeadlineTimer(30000)));
    // Fails the test on any unexpected message, or on an expected one that was never shown.
    QVERIFY2(m_messaggi->problemi().isEmpty(), qPrintable(m_messaggi->problemi()));
    m_messaggi.reset();
    m_stampanti.reset();
    // The store is closed before the temporary folder is removed, so SQLite's file is no longer in
    // use.
    m_archivio.reset();
    m_cartella.reset();
}

void TestAzioniDati::apri(std::function<std::unique_ptr<Letture>()> fabbrica)
{
    // The spy is attached before opening so a fast archivioPronto is not missed. A new spy per
    // call lets ruoloSulServer reopen the window several times.
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    m_finestra->show();
    if (fabbrica)
        m_finestra->apriArchivio(std::move(fabbrica));
    else
        m_finestra->avvia();
    // Exactly one ready signal within 20 s, and its first argument true, meaning the store opened.
    QTRY_COMPARE_WITH_TIMEOUT(pronto.size(), 1, 20000);
    QCOMPARE(pronto.first().first().toBool(), true);
}

void TestAzioniDati::esegui(const QString& azione)
{
    // Actions are looked up by object name, so renaming one in the window breaks these tests.
    auto* a = m_finestra->findChild<QAction*>(azione);
    QVERIFY2(a, qPrintable(azione));
    // The spy is attached before trigger, so a synchronously emitted finita still counts. The wait
    // allows 30 s for the worker thread.
    QSignalSpy finita(m_finestra->azioniDati(), &AzioniDati::finita);
    a->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finita.size(), 1, 30000);
}

// Luca R. chosen through the dialog's filter: his CSV holds his practices under both spellings and nobody
// else's, his PDF names him, and the status bar says where they went.
void TestAzioniDati::esportaIDatiDiUnAlunno()
{
    apri();
    QStringList elencati;
    // Records every pupil offered, then drives the real dialog. It returns the choice only if
    // typing "luca" leaves exactly one row; otherwise it cancels and the export never happens.
    m_finestra->azioniDati()->servizi().sceltaAlunno = [&](const QList<AlunnoDelRegistro>& alunni,
                                                           const QString& titolo) {
        for (const AlunnoDelRegistro& a : alunni)
            elencati << a.classe + u' ' + a.nomeDaDigitare;
        DialogoAlunno dialogo(alunni, titolo);
        QTest::keyClicks(dialogo.filtro(), QStringLiteral("luca"));
        return dialogo.tabella()->model()->rowCount() == 1 ? dialogo.scelto() : std::optional<AlunnoDelRegistro>();
    };
    esegui(QStringLiteral("AzioneEsportaDatiAlunno"));
    // All three enrolled pupils are offered, in class order; Ciro, with no enrolment, is not.
    QCOMPARE(elencati, (QStringList{"2A Anna", "2A Luca R.", "4B Bruno"}));

    // The file name is built from surname, first name, class and the date from s.adesso.
    const QString base = QDir(m_uscita).filePath(QStringLiteral("Dati di Rossi Luca 2A 2026-06-20"));
    const QString stato = m_finestra->statusBar()->currentMessage();
    QVERIFY2(stato.startsWith(QStringLiteral("Dati di Luca R. (2A) esportati in ")), qPrintable(stato));
    QVERIFY2(stato.contains(QStringLiteral("Dati di Rossi Luca 2A 2026-06-20.pdf")), qPrintable(stato));
    // Column 1 of the "pratiche" rows must be exactly Luca's two ids, including the practice typed
    // "lcua", and no one else's.
    QCOMPARE(idDelCsv(base + QStringLiteral(".csv"), 1, QStringLiteral("pratiche")), m_id[QStringLiteral("luca")]);
    QVERIFY(QFileInfo(base + QStringLiteral(".pdf")).size() > 0);
    // The CSV and the PDF's existence are checked first, so only the text check is skipped without
    // pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils (pdftotext) is not installed");
    const QString testo =
        prova::esegui(QStringLiteral("pdftotext"), {base + QStringLiteral(".pdf"), QStringLiteral("-")}).simplified();
    // Checks the heading, a count of 2 practices, and that another class's pupil is absent.
    QVERIFY2(testo.contains(QStringLiteral("Dati di Rossi Luca")) && testo.contains(QStringLiteral("Pratiche: 2")) &&
                 !testo.contains(QStringLiteral("Bruno")),
             qPrintable(testo.left(2000)));
}

void TestAzioniDati::cancellaIDatiDiUnAlunno_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addRow("sì") << int(Messaggi::Si);
    QTest::addRow("no") << int(Messaggi::No);
}

// Yes leaves no row anywhere in the store that holds Luca R.'s practices, spellings or enrolment; No leaves
// every row as it was.
void TestAzioniDati::cancellaIDatiDiUnAlunno()
{
    QFETCH(int, risposta);
    apri();
    QSqlDatabase& db = m_archivio->connessione();
    // Snapshot of the whole store, taken after opening and before the action.
    const QStringList prima = tutteLeRighe(db);
    m_finestra->azioniDati()->servizi().sceltaAlunno = [](const QList<AlunnoDelRegistro>& alunni, const QString&) {
        for (const AlunnoDelRegistro& a : alunni)
            if (a.nomeDaDigitare == u"Luca R.")
                return std::optional(a);
        return std::optional<AlunnoDelRegistro>();
    };
    // The expected counts are 2 practices, 80 operations (40 per practice, as the server cases
    // also show), 1 spelling and 1 enrolment. The same figures must appear in the status bar after
    // Yes.
    m_messaggi->aspetta(domandaCancellazione(QStringLiteral("Luca R."), QStringLiteral("2A"), Cancellati{2, 80, 1, 1}),
                        Messaggi::SiNoInformazione, QStringLiteral("Cancella i dati dell'alunno"), risposta);
    esegui(QStringLiteral("AzioneCancellaDatiAlunno"));
    const QStringList dopo = tutteLeRighe(db);
    // With No, every row in every table must be as before, not just Luca's.
    if (risposta == Messaggi::No) {
        QCOMPARE(dopo, prima);
        return;
    }
    QCOMPARE(m_finestra->statusBar()->currentMessage(),
             QStringLiteral("Cancellati i dati di Luca R. (2A): 2 pratiche, 80 operazioni, 1 grafie, 1 iscrizioni."));
    QStringList rimaste;
    // Besides his practice ids, searches for his name to type, his extra spelling and his first
    // name, case-insensitively. Rows are cut to 200 characters for the failure message.
    for (const QString& riga : dopo)
        for (const QString& segno : m_id[QStringLiteral("luca")] + QStringList{"luca r", "lcua", "Luca"})
            if (riga.contains(segno, Qt::CaseInsensitive))
                rimaste << riga.left(200);
    QVERIFY2(rimaste.isEmpty(), qPrintable(rimaste.join(u'\n')));
    // Everybody else's rows are all there.
    for (const QString& id : m_id[QStringLiteral("anna")] + m_id[QStringLiteral("bruno")])
        QVERIFY(dopo.filter(id).size() > 1);
}

void TestAzioniDati::chiudiLAnno_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addRow("sì") << int(Messaggi::Si);
    QTest::addRow("no") << int(Messaggi::No);
}

// The year is exported (a CSV per class holding that class's practices only, one of the whole year, the class
// lists as PDF with the class in the heading); Yes deletes the year's practices and keeps the next year's, and
// the classes move up to 3A and 5B without Anna, unticked. No keeps every practice, and no class moves.
void TestAzioniDati::chiudiLAnno()
{
    QFETCH(int, risposta);
    apri();
    QSqlDatabase& db = m_archivio->connessione();
    ServiziDati& s = m_finestra->azioniDati()->servizi();
    // The year is closed after its end: its lists are still headed with it.
    s.adesso = [] { return QDateTime(QDate(2026, 9, 15), QTime(8, 0)); };
    QStringList anni;
    QString proposto;
    // Records the years offered and the one proposed, then always picks 2025/2026.
    s.sceltaAnno = [&](const QStringList& tutti, const QString& p) {
        anni = tutti;
        proposto = p;
        return kAnno;
    };
    QStringList albero;
    // Builds the real end-of-year dialog and records each class as "old -> new" and each pupil
    // with [x] when ticked, then unticks Anna. The recording happens before the untick, so every
    // pupil shows [x].
    s.passaggio = [&](const QString& anno, const QList<ClasseDaPassare>& classi) -> std::optional<SceltaPassaggio> {
        DialogoFineAnno dialogo(anno, classi);
        QTreeWidget* t = dialogo.albero();
        for (int c = 0; c < t->topLevelItemCount(); ++c) {
            QTreeWidgetItem* classe = t->topLevelItem(c);
            albero << classe->text(0) + QStringLiteral(" -> ") + classe->text(1);
            for (int i = 0; i < classe->childCount(); ++i) {
                QTreeWidgetItem* alunno = classe->child(i);
                albero << QStringLiteral("  ") + alunno->text(0) + (alunno->checkState(0) == Qt::Checked ? " [x]" : "");
                if (alunno->text(0).contains(QStringLiteral("Anna")))
                    alunno->setCheckState(0, Qt::Unchecked);
            }
        }
        // No cancels the move-up. The deletion question gets the same answer from the queued
        // message.
        if (risposta == Messaggi::No)
            return std::nullopt;
        return dialogo.scelta();
    };
    // Six practices, meaning Anna's 2, Luca's 2, Bruno's and Ciro's, and not Anna's October 2026
    // one. The expected text joins its parts with a carriage return.
    m_messaggi->aspetta(QStringLiteral("Le pratiche dell'anno scolastico 2025/2026 sono state esportate. Vuoi "
                                       "cancellare dal registro le sue 6 pratiche?") +
                            QChar(13) + QStringLiteral("Le pratiche cancellate non si possono recuperare."),
                        Messaggi::SiNoInformazione, QStringLiteral("Chiudi l'anno scolastico"), risposta);
    const QStringList prima = tutteLeRighe(db);
    esegui(QStringLiteral("AzioneChiudiAnno"));
    QCOMPARE(proposto, QStringLiteral("2026/2027"));
    // The newer year is listed first, and it is also the one proposed.
    QCOMPARE(anni, (QStringList{"2026/2027", kAnno}));
    QCOMPARE(albero, (QStringList{"2A -> 3A", "  Rossi Anna (Anna) [x]", "  Rossi Luca (Luca R.) [x]", "4B -> 5B",
                                  "  Neri Bruno (Bruno) [x]"}));

    const QDir uscita(m_uscita);
    // The whole-year CSV holds every 2025/2026 practice, unassigned Ciro included, in column 0.
    QStringList tutte = m_id["anna"] + m_id["luca"] + m_id["bruno"] + m_id["ciro"];
    tutte.sort();
    QCOMPARE(idDelCsv(uscita.filePath(QStringLiteral("Pratiche 2025-2026 tutte.csv")), 0), tutte);
    // The export happens even with No, but the store must be untouched.
    if (risposta == Messaggi::No)
        QCOMPARE(tutteLeRighe(db), prima);
    else
        passatoAllAnnoSeguente();
    // A QCOMPARE failing inside passatoAllAnnoSeguente only returns from that helper, so the
    // failure is checked here before going on.
    if (QTest::currentTestFailed())
        return;

    QStringList elenchi;
    for (const char* classe : {"2A", "4B"}) {
        const QString pdf = uscita.filePath(QStringLiteral("Elenco 2025-2026 classe %1.pdf").arg(classe));
        // The class list PDF must exist for each class. The skip comes only after the 2A PDF has
        // been checked.
        QVERIFY2(QFileInfo(pdf).size() > 0, qPrintable(pdf));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils (pdftotext) is not installed");
        // The order of the loop makes entry 0 the 2A list and entry 1 the 4B list, as the checks
        // below assume.
        elenchi << prova::esegui(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
        QVERIFY2(elenchi.last().contains(QStringLiteral("ANNO SCOLASTICO 2025/2026")) &&
                     elenchi.last().contains(QStringLiteral("Classe %1").arg(classe)),
                 qPrintable(elenchi.last()));
    }

    // Each class's files hold that class only.
    QStringList della2A = m_id["anna"] + m_id["luca"];
    della2A.sort();
    // Column 0 of each class CSV must hold that class's practices only. Ciro's appears only in the
    // whole-year file.
    QCOMPARE(idDelCsv(uscita.filePath(QStringLiteral("Pratiche 2025-2026 classe 2A.csv")), 0), della2A);
    QCOMPARE(idDelCsv(uscita.filePath(QStringLiteral("Pratiche 2025-2026 classe 4B.csv")), 0), m_id["bruno"]);
    QVERIFY(!elenchi[0].contains(QStringLiteral("Bruno")) && elenchi[0].contains(QStringLiteral("Anna")));
    QVERIFY(elenchi[1].contains(QStringLiteral("Bruno")) && !elenchi[1].contains(QStringLiteral("Anna")));
}

// After the year closed with Yes: the next year's practice is all that is left, and the classes moved up
// without Anna.
void TestAzioniDati::passatoAllAnnoSeguente()
{
    QSqlDatabase& db = m_archivio->connessione();
    QSqlQuery q(db);
    // Ordered by id, compared with the one-element list from init.
    QVERIFY(q.exec(QStringLiteral("SELECT id FROM pratica ORDER BY id")));
    QStringList rimaste;
    while (q.next())
        rimaste << q.value(0).toString();
    QCOMPARE(rimaste, m_id["anna dopo"]);
    QStringList classi;
    // On a read error value_or yields an empty list, and the comparison below fails.
    for (const Classe& c : classiDellAnno(db, QStringLiteral("2026/2027"), nullptr).value_or(QList<Classe>{}))
        for (const Iscritto& i : iscrittiDellaClasse(db, c.id, nullptr).value_or(QList<Iscritto>{}))
            classi << c.nome + u' ' + i.nomeDaDigitare;
    // Anna is not moved, having been unticked. Luca R. keeps his name to type in 3A. 4B becomes
    // 5B.
    QCOMPARE(classi, (QStringList{"3A Luca R.", "5B Bruno"}));
    QCOMPARE(m_finestra->statusBar()->currentMessage(),
             QStringLiteral("Classi dell'anno scolastico 2026/2027: 3A, 5B."));
}

// A folder that cannot be made: the teacher is told, and nothing is asked nor deleted.
void TestAzioniDati::esportazioneFallitaNonCancella()
{
    apri();
    // A plain file, so any folder path inside it cannot be created.
    QFile ostacolo(m_cartella->filePath(QStringLiteral("un file")));
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    // The output folder is "anno" under that file, which the export has to create and cannot.
    m_uscita = QDir(ostacolo.fileName()).filePath(QStringLiteral("anno"));
    m_finestra->azioniDati()->servizi().sceltaAnno = [](const QStringList&, const QString&) { return kAnno; };
    // The only message queued. The path is shown with native separators, and a single OK is
    // expected.
    m_messaggi->aspetta(QStringLiteral("L'anno scolastico 2025/2026 non si è potuto esportare: La cartella %1 non si "
                                       "può creare.")
                                .arg(QDir::toNativeSeparators(m_uscita)) +
                            QChar(13) + QStringLiteral("Non è stato cancellato nulla."),
                        Messaggi::SoloOk, QString(), Messaggi::Ok);
    const QStringList prima = tutteLeRighe(m_archivio->connessione());
    esegui(QStringLiteral("AzioneChiudiAnno"));
    // The store must be identical: no practice is deleted after a failed export.
    QCOMPARE(tutteLeRighe(m_archivio->connessione()), prima);
}

// The status bar says what the login role may see; a move up that the server refuses to a teacher is told with
// the role's name, and the teacher's deletion of the year leaves the other class's practices.
void TestAzioniDati::ruoloSulServer()
{
    // A private PostgreSQL server just for this test. The test is skipped, not failed, when it
    // cannot start.
    prova::ServerPostgres server;
    if (!server.avvia())
        QSKIP(qPrintable(QStringLiteral("PostgreSQL: ") + server.errore()));
    // Teacher roles maria and ugo, and the office role ufficio.
    QVERIFY2(server.preparaScuola(QStringLiteral(NUMERELLA_SCRIPT_SQL),
                                  {QStringLiteral("maria"), QStringLiteral("ugo")}, {QStringLiteral("ufficio")}),
             qPrintable(server.errore()));
    bool ok = false;
    ArchivioServer ufficio;
    QVERIFY2(ufficio.apri(server.configurazione(QStringLiteral("ufficio"))), qPrintable(ufficio.errore()));
    ErroreRegistro e;
    // The office enrolls one pupil in each of three classes, with no surname.
    const auto ids = aggiungiIscritti(ufficio.connessione(), kAnno,
                                      {{QStringLiteral("2A"), {}, QStringLiteral("Anna"), QStringLiteral("Anna")},
                                       {QStringLiteral("4B"), {}, QStringLiteral("Bruno"), QStringLiteral("Bruno")},
                                       {QStringLiteral("5C"), {}, QStringLiteral("Carla"), QStringLiteral("Carla")}},
                                      &e);
    QVERIFY2(ids, qPrintable(e.testo));
    // As the tables' owner, maria is given 2A and 5C. ugo is given no class.
    server.psql(QStringLiteral("INSERT INTO docente_classe SELECT 'maria', id FROM classe WHERE nome IN ('2A', '5C')"),
                QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    ArchivioServer pc;
    // The role that sends practices in. All three practices start on 2 March 2026, inside
    // 2025/2026, and Ciro has no pupil.
    QVERIFY2(pc.apri(server.configurazione(QStringLiteral("numerella_pc"))), qPrintable(pc.errore()));
    for (const char* nome : {"Anna", "Bruno", "Ciro"}) {
        PraticaRegistrata p = prova::pratica(QLatin1String(nome));
        p.inizio = QStringLiteral("2026-03-02T09:15:07+01:00");
        QVERIFY2(pc.invia(p), qPrintable(pc.errore()));
    }

    // Reopens the window logged in as the given role; each call replaces the previous reader.
    const auto come = [&](const QString& ruolo) {
        const ConfigurazioneServer c = server.configurazione(ruolo);
        apri([c] { return std::make_unique<Letture>(c); });
    };
    come(QStringLiteral("ufficio"));
    QVERIFY2(m_finestra->statoTesto().endsWith(QStringLiteral("Il ruolo ufficio può vedere tutte le classi.")),
             qPrintable(m_finestra->statoTesto()));
    come(QStringLiteral("ugo"));
    QVERIFY2(m_finestra->statoTesto().endsWith(
                 QStringLiteral("Il ruolo ugo non ha classi: può vedere solo i nomi non ancora assegnati.")),
             qPrintable(m_finestra->statoTesto()));
    come(QStringLiteral("maria"));
    QVERIFY2(m_finestra->statoTesto().endsWith(
                 QStringLiteral("Il ruolo maria può vedere le classi 2A, 5C e i nomi non ancora assegnati.")),
             qPrintable(m_finestra->statoTesto()));

    // Maria closes the year: her practices (Anna's, and Ciro's, whom no pupil has) are exported and deleted,
    // Bruno's stay. She is told before that moving the classes up is the office's, and nothing tries it.
    ServiziDati& s = m_finestra->azioniDati()->servizi();
    s.sceltaAnno = [](const QStringList&, const QString&) { return kAnno; };
    int passaggiChiesti = 0;
    // Counts calls and would move every class up. The expected count is zero, because a teacher is
    // only told the move belongs to the office.
    s.passaggio = [&](const QString&, const QList<ClasseDaPassare>& classi) {
        ++passaggiChiesti;
        SceltaPassaggio scelta;
        for (const ClasseDaPassare& c : classi)
            scelta.passaggi.append({c.classe.id, nomeSeguente(c.classe.nome)});
        return std::optional(scelta);
    };
    const QString allaSegreteria =
        QStringLiteral("Il passaggio delle classi all'anno scolastico seguente spetta alla segreteria.");
    // Two practices: Anna's (2A) and Ciro's (unassigned). Bruno's, in 4B, is outside maria's view.
    m_messaggi->aspetta(QStringLiteral("Le pratiche dell'anno scolastico 2025/2026 sono state esportate. Vuoi "
                                       "cancellare dal registro le sue 2 pratiche?") +
                            QChar(13) + QStringLiteral("Le pratiche cancellate non si possono recuperare.") +
                            QChar(13) + allaSegreteria,
                        Messaggi::SiNoInformazione, QStringLiteral("Chiudi l'anno scolastico"), Messaggi::Si);
    esegui(QStringLiteral("AzioneChiudiAnno"));
    // Only Bruno's practice remains; trim strips any padding the name column keeps.
    QCOMPARE(server.psql(QStringLiteral("SELECT string_agg(trim(nome), ',' ORDER BY nome) FROM pratica")),
             QStringLiteral("Bruno"));
    // No class was created for the next year.
    QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM classe WHERE anno = '2026/2027'")), QStringLiteral("0"));
    QCOMPARE(passaggiChiesti, 0);
    // Only the deletion question was shown; nothing about a failed move-up.
    QVERIFY2(m_messaggi->mostrati.size() == 1, qPrintable(m_messaggi->mostrati.join(u'\n')));
    QCOMPARE(m_finestra->statusBar()->currentMessage(),
             QStringLiteral("Cancellate 2 pratiche dell'anno scolastico 2025/2026. Il ruolo maria cancella solo le "
                            "pratiche delle sue classi e dei nomi non ancora assegnati: quelle delle altre classi "
                            "restano nel registro. ") +
                 allaSegreteria);

    // Bruno's practice is there, yet not Maria's to see nor to delete: she is told why nothing goes.
    m_messaggi->aspetta(QStringLiteral("Non ci sono pratiche iniziate prima del 01/09/2026. Il ruolo maria cancella "
                                       "solo le pratiche delle sue classi e dei nomi non ancora assegnati: quelle "
                                       "delle altre classi restano nel registro."),
                        Messaggi::SoloOk, QString(), Messaggi::Ok);
    // The cutoff comes from the window clock set in init, 1 September 2026.
    m_finestra->cancellaVecchie();
    // Waits until the queued message has been consumed, since cancellaVecchie runs asynchronously.
    QTRY_VERIFY_WITH_TIMEOUT(m_messaggi->attesi.isEmpty(), 20000);
    QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM pratica")), QStringLiteral("1"));

    // A role the school lets read and not delete: the refusal names it.
    server.psql(QStringLiteral("CREATE ROLE lettore LOGIN; GRANT SELECT ON ALL TABLES IN SCHEMA public TO lettore"),
                QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(server.errore()));
    // Default start from prova::pratica; the expected question counts it as one practice before
    // the cutoff. Bruno's in 4B is not visible to this role.
    QVERIFY(pc.invia(prova::pratica(QStringLiteral("Dario"))));
    come(QStringLiteral("lettore"));
    QVERIFY2(m_finestra->statoTesto().endsWith(
                 QStringLiteral("Il ruolo lettore non ha classi: può vedere solo i nomi non ancora assegnati.")),
             qPrintable(m_finestra->statoTesto()));
    m_messaggi->aspetta(QStringLiteral("Vuoi cancellare le 1 pratiche iniziate prima del 01/09/2026?") + QChar(13) +
                            QStringLiteral("Le pratiche cancellate non si possono recuperare."),
                        Messaggi::SiNoInformazione, QStringLiteral("Cancella le pratiche"), Messaggi::Si);
    // Cleared so exactly the question and the refusal are counted.
    m_messaggi->mostrati.clear();
    m_finestra->cancellaVecchie();
    QTRY_COMPARE_WITH_TIMEOUT(m_messaggi->mostrati.size(), 2, 20000);
    QVERIFY2(m_messaggi->mostrati.last().startsWith(
                 QStringLiteral("Il server della scuola non permette al ruolo lettore di cancellare queste pratiche.") +
                 QChar(13)),
             qPrintable(m_messaggi->mostrati.last()));
    // The refusal must be recorded as exactly one error. It is cleared after being counted.
    QCOMPARE(m_messaggi->errori.size(), 1);
    m_messaggi->errori.clear();
    // Nothing was deleted: Bruno's and Dario's practices are both still there.
    QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM pratica")), QStringLiteral("2"));
}

void TestAzioniDati::giuliaPassataDiClasse_data()
{
    QTest::addColumn<QString>("ruolo");
    QTest::addColumn<bool>("rigaDiComando");
    // Each role is tried once through the window and once through the command-line program.
    QTest::addRow("insegnante della classe nuova, finestra") << QStringLiteral("luigi") << false;
    QTest::addRow("insegnante della classe nuova, riga di comando") << QStringLiteral("luigi") << true;
    QTest::addRow("segreteria, finestra") << QStringLiteral("ufficio") << false;
    QTest::addRow("segreteria, riga di comando") << QStringLiteral("ufficio") << true;
    QTest::addRow("proprietario delle tabelle, finestra") << QStringLiteral("postgres") << false;
    QTest::addRow("proprietario delle tabelle, riga di comando") << QStringLiteral("postgres") << true;
}

// Giulia moved up from 2A (maria's) into 3A (luigi's), with a practice in each school year. Luigi sees only
// her 3A year: his export says what it lacks, his erase's question says what stays and that the office can
// erase it, and nothing is told erased that was not. The office's export and erase take every year, and the
// totals and facts kept by name go with the practices. Where the role owns the tables, the rows erased are
// no longer in the tables' files.
void TestAzioniDati::giuliaPassataDiClasse()
{
    QFETCH(QString, ruolo);
    QFETCH(bool, rigaDiComando);
    prova::ServerPostgres server;
    if (!server.avvia())
        QSKIP(qPrintable(QStringLiteral("PostgreSQL: ") + server.errore()));
    QVERIFY2(server.preparaScuola(QStringLiteral(NUMERELLA_SCRIPT_SQL),
                                  {QStringLiteral("maria"), QStringLiteral("luigi")}, {QStringLiteral("ufficio")}),
             qPrintable(server.errore()));
    bool ok = false;
    ArchivioServer ufficio;
    QVERIFY2(ufficio.apri(server.configurazione(QStringLiteral("ufficio"))), qPrintable(ufficio.errore()));
    ErroreRegistro e;
    // Giulia Bianchi and Anna Verdi in 2A; Anna's practice must survive every erase of Giulia.
    const auto ids = aggiungiIscritti(
        ufficio.connessione(), kAnno,
        {{QStringLiteral("2A"), QStringLiteral("Bianchi"), QStringLiteral("Giulia"), QStringLiteral("Giulia")},
         {QStringLiteral("2A"), QStringLiteral("Verdi"), QStringLiteral("Anna"), QStringLiteral("Anna")}},
        &e);
    QVERIFY2(ids, qPrintable(e.testo));
    // maria teaches 2A, the class Giulia starts in.
    server.psql(QStringLiteral("INSERT INTO docente_classe SELECT 'maria', id FROM classe WHERE nome = '2A'"),
                QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    ArchivioServer pc;
    QVERIFY2(pc.apri(server.configurazione(QStringLiteral("numerella_pc"))), qPrintable(pc.errore()));
    const auto invia = [&pc](const char* nome, const char* inizio) {
        PraticaRegistrata p = prova::pratica(QLatin1String(nome));
        p.inizio = QLatin1String(inizio);
        p.fine = p.inizio;
        return pc.invia(p);
    };
    QVERIFY(invia("Giulia", "2026-03-02T09:15:07+01:00"));
    QVERIFY(invia("Anna", "2026-03-02T10:15:07+01:00"));
    const auto classe2A = server.psql(QStringLiteral("SELECT id FROM classe WHERE nome = '2A'")).trimmed().toLongLong();
    // The office moves 2A up to 3A with no pupil held back, and gets back the new classes' ids.
    const auto nuove = passaAllAnnoSeguente(ufficio.connessione(), {{classe2A, QStringLiteral("3A")}}, {}, &e);
    QVERIFY2(nuove, qPrintable(e.testo));
    // Hands the new class to luigi by changing its teacher row, so luigi sees 3A but not 2A.
    server.psql(QStringLiteral("UPDATE docente_classe SET ruolo = 'luigi' WHERE classe = %1").arg(nuove->first()),
                QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    // Giulia's second practice, in the 2026/2027 year and so in 3A.
    QVERIFY(invia("Giulia", "2026-10-05T09:15:07+02:00"));
    // Giulia's enrolments, practices, operations, summary rows, whether any kept facts exist, and
    // Anna's practices, as one space-separated line.
    const auto contaGiulia = [&server] {
        return server
            .psql(QStringLiteral("SELECT (SELECT count(*) FROM iscritto WHERE nome = 'Giulia') || ' ' ||"
                                 " (SELECT count(*) FROM pratica WHERE alunno = 'giulia') || ' ' ||"
                                 " (SELECT count(*) FROM operazione o JOIN pratica p ON p.id = o.pratica"
                                 " WHERE p.alunno = 'giulia') || ' ' ||"
                                 " (SELECT count(*) FROM riepilogo_alunno WHERE alunno = 'giulia') || ' ' ||"
                                 " (SELECT count(*) > 0 FROM fatto_alunno WHERE alunno = 'giulia') || ' ' ||"
                                 " (SELECT count(*) FROM pratica WHERE alunno = 'anna')"))
            .trimmed();
    };
    // Two enrolments, two practices of 40 operations each, one summary row, some facts, and Anna's
    // one practice.
    QCOMPARE(contaGiulia(), QStringLiteral("2 2 80 1 true 1"));
    // What a role cannot reach, counted by the server: numbers only, and only of a pupil the caller sees.
    const QString fuori =
        QStringLiteral("SELECT * FROM dati_fuori_vista(%1)")
            .arg(server.psql(QStringLiteral("SELECT id FROM iscritto WHERE nome = 'Giulia' AND anno = '2026/2027'"))
                     .trimmed());
    // luigi cannot reach one enrolment and one practice, those of the 2A year. The office can
    // reach everything.
    QCOMPARE(server.psql(fuori, QStringLiteral("luigi"), &ok).trimmed(), QStringLiteral("1|1"));
    QCOMPARE(server.psql(fuori, QStringLiteral("ufficio"), &ok).trimmed(), QStringLiteral("0|0"));
    // Both roles must be refused: maria does not see the 3A pupil, and the practice-sending role
    // is not meant to read pupils.
    for (const char* altro : {"maria", "numerella_pc"}) {
        server.psql(fuori, QLatin1String(altro), &ok);
        QVERIFY2(!ok, altro);
    }

    // Only luigi's runs are partial: exit code 1, extra lines, and the older year left in place.
    const bool parziale = ruolo == u"luigi";
    if (rigaDiComando) {
        // The command-line program reads its server from the user settings in the temporary config
        // folder, reaching the server through its socket folder with SSL off.
        Impostazioni imp;
        imp.server.host = server.cartellaSocket();
        imp.server.porta = server.configurazione().porta;
        imp.server.utente = ruolo;
        imp.server.sslmode = QStringLiteral("disable");
        QVERIFY(scriviImpostazioniUtente(imp));
        const Uscita esportati = registro(
            {QStringLiteral("--esporta-alunno"), QStringLiteral("giulia"), QStringLiteral("--cartella"), m_uscita});
        // Exit 1 marks an export that left data out; 0 means everything was exported.
        QCOMPARE(esportati.codice, parziale ? 1 : 0);
        QCOMPARE(esportati.righe.size(), parziale ? 2 : 1);
        QVERIFY2(esportati.righe[0].startsWith(QStringLiteral("Dati di Giulia (3A) esportati in ")),
                 qPrintable(esportati.righe.join(u'\n')));
        if (parziale)
            QCOMPARE(esportati.righe[1],
                     QStringLiteral("Non esportate: 1 iscrizione e 1 pratica in classi che il ruolo "
                                    "luigi non vede: può esportarle la segreteria."));
        // The output folder must hold exactly one CSV, whatever its name.
        const QStringList csv = QDir(m_uscita).entryList({QStringLiteral("*.csv")});
        QCOMPARE(csv.size(), 1);
        // Column 1 of the "iscrizioni" rows lists the school years of the enrolments exported.
        QCOMPARE(idDelCsv(QDir(m_uscita).filePath(csv[0]), 1, QStringLiteral("iscrizioni")),
                 parziale ? QStringList{"2026/2027"} : (QStringList{"2025/2026", "2026/2027"}));
        QCOMPARE(idDelCsv(QDir(m_uscita).filePath(csv[0]), 1, QStringLiteral("pratiche")).size(), parziale ? 1 : 2);

        // Given as "Giulia" where the export used "giulia", so the name is expected to match
        // either way.
        const Uscita cancellati = registro({QStringLiteral("--cancella-alunno"), QStringLiteral("Giulia")});
        QCOMPARE(cancellati.codice, parziale ? 1 : 0);
        QStringList attese{parziale ? QStringLiteral("Cancellati i dati di Giulia (3A) che il ruolo luigi vede: "
                                                     "1 pratiche, 40 operazioni, 0 grafie, 1 iscrizioni.")
                                    : QStringLiteral("Cancellati i dati di Giulia (3A): 2 pratiche, 80 operazioni, "
                                                     "0 grafie, 2 iscrizioni.")};
        if (parziale)
            attese << QStringLiteral("Non cancellate: 1 iscrizione e 1 pratica in classi che il ruolo luigi non vede: "
                                     "può cancellarle la segreteria.");
        // Only the tables' owner can rewrite the files; other roles are told the deleted rows stay
        // readable.
        if (ruolo != u"postgres")
            attese << QStringLiteral("Le righe cancellate restano leggibili nei file del server finché il "
                                     "proprietario del database non esegue VACUUM FULL (vedi il README).");
        else
            attese << QStringLiteral("I file del server sono stati riscritti senza le righe cancellate "
                                     "(VACUUM FULL).");
        QCOMPARE(cancellati.righe, attese);
        // No line from the program itself on standard error.
        QVERIFY2(cancellati.errori.isEmpty(), qPrintable(cancellati.errori.join(u'\n')));
    } else {
        const ConfigurazioneServer c = server.configurazione(ruolo);
        apri([c] { return std::make_unique<Letture>(c); });
        m_finestra->azioniDati()->servizi().sceltaAlunno = [](const QList<AlunnoDelRegistro>& alunni, const QString&) {
            for (const AlunnoDelRegistro& a : alunni)
                if (a.nomeDaDigitare == u"Giulia" && a.classe == u"3A")
                    return std::optional(a);
            return std::optional<AlunnoDelRegistro>();
        };
        if (parziale)
            m_messaggi->aspetta(QStringLiteral("Il file non ha tutti i dati di Giulia (3A): mancano 1 iscrizione e "
                                               "1 pratica in classi che il ruolo luigi non vede. Può esportarli "
                                               "tutti la segreteria."),
                                Messaggi::SoloOk, QString(), Messaggi::Ok);
        esegui(QStringLiteral("AzioneEsportaDatiAlunno"));
        // The date in the name comes from s.adesso, set in init.
        const QString csv = QDir(m_uscita).filePath(QStringLiteral("Dati di Bianchi Giulia 3A 2026-06-20.csv"));
        QCOMPARE(idDelCsv(csv, 1, QStringLiteral("iscrizioni")),
                 parziale ? QStringList{"2026/2027"} : (QStringList{"2025/2026", "2026/2027"}));
        QCOMPARE(idDelCsv(csv, 1, QStringLiteral("pratiche")).size(), parziale ? 1 : 2);

        // luigi is asked about the 3A year only, told what stays and that the office can remove
        // it; other roles get the standard question with 2 practices, 80 operations, 0 spellings
        // and 2 enrolments.
        m_messaggi->aspetta(
            parziale ? QStringLiteral("Cancellare i dati di Giulia (3A) che il ruolo luigi può vedere: "
                                      "1 pratica, 40 operazioni, 0 grafie? Dal registro non si "
                                      "potranno più recuperare.") +
                           QChar(13) +
                           QStringLiteral("Restano nel registro 1 iscrizione e 1 pratica dello stesso "
                                          "alunno in classi che il ruolo luigi non vede: può "
                                          "cancellarle la segreteria.")
                     : domandaCancellazione(QStringLiteral("Giulia"), QStringLiteral("3A"), Cancellati{2, 80, 0, 2}),
            Messaggi::SiNoInformazione, QStringLiteral("Cancella i dati dell'alunno"), Messaggi::Si);
        esegui(QStringLiteral("AzioneCancellaDatiAlunno"));
        QCOMPARE(m_finestra->statusBar()->currentMessage(),
                 parziale ? QStringLiteral("Cancellati i dati di Giulia (3A) che il ruolo luigi vede: 1 pratiche, "
                                           "40 operazioni, 0 grafie, 1 iscrizioni. Restano 1 iscrizione e 1 pratica "
                                           "che può cancellare la segreteria.")
                          : QStringLiteral("Cancellati i dati di Giulia (3A): 2 pratiche, 80 operazioni, 0 grafie, 2 "
                                           "iscrizioni."));
    }
    // Luigi's erase leaves the 2A year whole; the others' leave nothing of Giulia, and all of Anna.
    QCOMPARE(contaGiulia(), parziale ? QStringLiteral("1 1 40 1 true 1") : QStringLiteral("0 0 0 0 false 1"));
    if (ruolo != u"postgres")
        return;
    // The files of the tables, their indexes and their TOAST, once written out, no longer hold her name.
    server.psql(QStringLiteral("CHECKPOINT"), QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    // The file paths, relative to the data folder, of every table, index and TOAST table in the
    // public schema.
    const QStringList file =
        server
            .psql(QStringLiteral("SELECT pg_relation_filepath(oid) FROM pg_class WHERE relnamespace ="
                                 " 'public'::regnamespace AND relkind IN ('r', 'i') UNION SELECT"
                                 " pg_relation_filepath(reltoastrelid) FROM pg_class WHERE relnamespace ="
                                 " 'public'::regnamespace AND reltoastrelid <> 0"))
            .split(u'\n', Qt::SkipEmptyParts);
    // Guards against a query that returns almost nothing, which would make the scan pass
    // vacuously.
    QVERIFY(file.size() > 10);
    QStringList conNome;
    for (const QString& f : file) {
        // In this layout the server's data folder sits at "dati" inside its socket folder.
        QFile dati(QDir(server.cartellaSocket()).filePath(QStringLiteral("dati/") + f.trimmed()));
        // Relations with no file on disk are skipped.
        if (!dati.open(QIODevice::ReadOnly))
            continue;
        const QByteArray tutto = dati.readAll();
        // Raw bytes are searched for both spellings of her name and for her surname.
        if (tutto.contains("Giulia") || tutto.contains("giulia") || tutto.contains("Bianchi"))
            conNome << f.trimmed();
    }
    QVERIFY2(conNome.isEmpty(), qPrintable(conNome.join(u' ')));
}

void TestAzioniDati::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QStringList>("rimasti"); // the roster's pupils after, "classe nome"
    // The roster after setup: Anna and Luca R. in both 2A and 3A, and Anna R. with Bruno in 4B.
    const QStringList tutti{"2A Anna", "2A Luca R.", "3A Anna", "3A Luca R.", "4B Anna R.", "4B Bruno"};
    // "@" is replaced with the output folder before the program runs.
    QTest::addRow("esporta") << QStringList{"--esporta-alunno", "Luca R.", "--cartella", "@"} << 0
                             << QStringLiteral("Dati di Luca R. (3A) esportati in ") << tutti;
    // Surname and first name with odd spacing and case still find Luca R.; both of his years'
    // enrolments go.
    QTest::addRow("cancella per cognome e nome")
        << QStringList{"--cancella-alunno", " rossi   LUCA"} << 0
        << QStringLiteral("Cancellati i dati di Luca R. (3A): 2 pratiche, 80 operazioni, 2 grafie, 2 iscrizioni.")
        << QStringList{"2A Anna", "3A Anna", "4B Anna R.", "4B Bruno"};
    // Naming the pupil in 2025/2026 still erases every year: her two 2025/2026 practices and the
    // October 2026 one, 40 operations each. Anna R. in 4B is another pupil and stays.
    QTest::addRow("cancella ogni anno da uno")
        << QStringList{"--cancella-alunno", "anna", "--anno", "2025/2026"} << 0
        << QStringLiteral("Cancellati i dati di Anna (2A): 3 pratiche, 120 operazioni, 0 grafie, 2 iscrizioni.")
        << QStringList{"2A Luca R.", "3A Luca R.", "4B Anna R.", "4B Bruno"};
    QTest::addRow("nessuno con quel nome")
        << QStringList{"--cancella-alunno", "Zeno"} << 2 << QStringLiteral("nessun alunno si chiama «Zeno»") << tutti;
    QTest::addRow("non in quell'anno") << QStringList{"--cancella-alunno", "Bruno", "--anno", "2026/2027"} << 2
                                       << QStringLiteral("nessun alunno si chiama «Bruno» nell'anno 2026/2027")
                                       << tutti;
    // Without a year this name matches both Anna in 2A/3A and Anna R. in 4B, so the program
    // refuses.
    QTest::addRow("due con quel nome") << QStringList{"--esporta-alunno", "Anna Rossi", "--cartella", "@"} << 2
                                       << QStringLiteral("più alunni si chiamano «Anna Rossi»") << tutti;
    QTest::addRow("anno non valido") << QStringList{"--esporta-alunno", "Anna", "--cartella", "@", "--anno", "2025"}
                                     << 2 << QStringLiteral("anno scolastico non valido: 2025") << tutti;
    QTest::addRow("senza cartella") << QStringList{"--esporta-alunno", "Anna"} << 2
                                    << QStringLiteral("--esporta-alunno vuole --cartella") << tutti;
}

// The office's command lines on this PC's store, where 2A moved up into 3A and 4B has another Anna Rossi: the
// pupil found by the name to type or by surname and name, in a year or in any; every year of the pupil goes;
// a name that names nobody or two pupils, or a year that is not one, is told on standard error with exit
// code 2, and nothing changes.
void TestAzioniDati::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, riga);
    QFETCH(QStringList, rimasti);
    QSqlDatabase& db = m_archivio->connessione();
    ErroreRegistro e;
    // The two classes of 2025/2026, expected in the order 2A, 4B.
    const auto classi = classiDellAnno(db, kAnno, &e);
    QVERIFY(classi && classi->size() == 2);
    // Only 2A moves, to 3A; 4B stays in 2025/2026.
    QVERIFY2(passaAllAnnoSeguente(db, {{classi->first().id, QStringLiteral("3A")}}, {}, &e), qPrintable(e.testo));
    // A second Anna Rossi, "Anna R.", in the last class (4B), so a surname-and-name lookup becomes
    // ambiguous.
    QVERIFY2(aggiungiIscritto(db, classi->last().id, QStringLiteral("Rossi"), QStringLiteral("Anna"),
                              QStringLiteral("Anna R."), &e),
             qPrintable(e.testo));
    argomenti.replaceInStrings(QStringLiteral("@"), m_uscita);
    const Uscita u = registro(argomenti);
    QCOMPARE(u.codice, codice);
    // Exit code 2 must come with exactly one matching line on standard error and nothing on
    // standard output. Other codes are checked on standard output.
    const QStringList& righe = codice == 2 ? u.errori : u.righe;
    QCOMPARE(righe.size(), 1);
    QVERIFY2(righe[0].contains(riga), qPrintable(righe[0]));
    if (codice == 2)
        QVERIFY(u.righe.isEmpty());
    QStringList dopo;
    // Every enrolment left, as "class name" and sorted. On a read error value_or gives an empty
    // list, and the comparison fails.
    for (const AlunnoDelRegistro& a : alunniDelRegistro(db, nullptr).value_or(QList<AlunnoDelRegistro>{}))
        dopo << a.classe + u' ' + a.nomeDaDigitare;
    dopo.sort();
    QCOMPARE(dopo, rimasti);
    // A successful export must leave one CSV whose "pratiche" rows are exactly Luca's two
    // practices.
    if (argomenti.first() == u"--esporta-alunno" && codice == 0) {
        const QStringList csv = QDir(m_uscita).entryList({QStringLiteral("*.csv")});
        QCOMPARE(csv.size(), 1);
        QCOMPARE(idDelCsv(QDir(m_uscita).filePath(csv[0]), 1, QStringLiteral("pratiche")), m_id["luca"]);
    }
}

// Builds the application object the widget tests need and runs every slot, with init and cleanup
// around each.
QTEST_MAIN(TestAzioniDati)
#include "TestAzioniDati.moc"
