// The teacher's window on a real SQLite store: the Pupils list, a pupil with the chart, a practice and
// its print-out, the visible table as CSV, deletion through scripted Yes/No boxes, the offer to turn the
// register on, and a store that cannot be read.
#include "ClasseDiProva.h"

#include "platform/Impostazioni.h"
#include "register/store/ArchivioLocale.h"
#include "teacher/data/FiloRegistro.h"
#include "teacher/data/Registro.h"
#include "teacher/dialogs/DialogoImpostazioni.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/views/VistaAlunno.h"
#include "teacher/views/VistaPratica.h"
#include "teacher/views/VistaSbagliate.h"
#include "teacher/window/FinestraRegistro.h"

#include "FakePlatform.h"
#include "FakePrinter.h"

#include <QAccessible>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/socket.h>

using namespace numerella;
using namespace numerella::docente;

namespace {

// Joins a question to the line that explains it in the expected message texts; the fake message
// box compares whole texts, so this character must match exactly.
const QChar kA_capo(13);

// Scans column 0 of the model in its current order with an exact, case-sensitive comparison and
// returns the first matching row, or -1 when no row matches. On a sorting or filtering view's
// model, the row is the one shown, not the one in the source.
int rigaDi(QAbstractItemModel& m, const QString& nome)
{
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.index(r, 0).data().toString() == nome)
            return r;
    return -1;
}

} // namespace

// Each slot runs between init and cleanup, so every case gets a fresh temporary folder, a newly
// written store, fresh fakes and a new window.
class TestFinestraRegistro : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void alunniAlunnoPratica();
    void alunnoAggiornato();
    void filtroEOrdine();
    void selezioneDopoOrdineEFiltro();
    void ordineDelleColonne_data();
    void ordineDelleColonne();
    void esportaLaTabella();
    void azioniDiOgniVista();
    void cancellaUnAlunno_data();
    void cancellaUnAlunno();
    void cancellaLeVecchie();
    void registroSpento();
    void archivioIlleggibile();
    void passaAUnArchivioIlleggibile();
    void registroMessoDaParte();
    void serverCheNonRisponde();
    void cambioDuranteLaConnessione();
    void chiusuraDuranteLaConnessione();
    void rispostaSuperata();
    void impostazioni();

private:
    // Shows and starts the window, then waits until the store has been opened successfully and the
    // Pupils list has loaded once.
    void apri();

    // Owns the temporary folder that holds the store, the settings and the exported file; it is
    // released last in cleanup.
    std::unique_ptr<QTemporaryDir> m_cartella;
    std::unique_ptr<prova::MessaggiFinti> m_messaggi;
    std::unique_ptr<prova::FabbricaStampanteFinta> m_stampanti;
    std::unique_ptr<FinestraRegistro> m_finestra;
    // Path that the save chooser always returns, so every export writes here whatever name was
    // proposed.
    QString m_fileCsv;
    QString m_proposta; // the name the export proposed last
    // Day handed to the window as "today"; it stays a null date until cancellaLeVecchie sets it
    // before each deletion.
    QDate m_giorno;
};

void TestFinestraRegistro::init()
{
    // A new temporary folder per case keeps one case's store and settings from reaching the next.
    m_cartella = std::make_unique<QTemporaryDir>();
    // The XDG locations are pointed into the temporary folder before anything resolves a path, so
    // the default store and the user settings used below are per-case files.
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
    // A separate writer fills the store before the window exists, with the class's seven practices
    // that later show as "Pratiche: 7."; it closes when init returns.
    ArchivioLocale scrittore;
    QVERIFY(scrittore.apri(percorsoArchivioPredefinito()));
    for (const PraticaRegistrata& p : prova::classeDiProva())
        QVERIFY(scrittore.scrivi(p));
    // The register is switched on for the user so that apri meets no offer to turn it on;
    // registroSpento overwrites this with defaults to get that offer.
    Impostazioni imp;
    imp.registro.attivo = true;
    QVERIFY(scriviImpostazioniUtente(imp));
    // The fakes are made before the window because ServiziRegistro takes references to them;
    // cleanup destroys the window first for the same reason.
    m_messaggi = std::make_unique<prova::MessaggiFinti>();
    m_stampanti = std::make_unique<prova::FabbricaStampanteFinta>();
    m_fileCsv = m_cartella->filePath(QStringLiteral("tabella.csv"));
    // The services are the scripted boxes, the fake printers, a save chooser, a provider of
    // today's day, an empty entry and a widget callback that always answers false.
    m_finestra = std::make_unique<FinestraRegistro>(ServiziRegistro{*m_messaggi,
                                                                    *m_stampanti,
                                                                    [this](const QString& proposta) {
                                                                        // Only the file name is kept, so cases compare bare
                                                                        // names such as "alunni.csv"; the returned path
                                                                        // never depends on the proposal.
                                                                        m_proposta = QFileInfo(proposta).fileName();
                                                                        return m_fileCsv;
                                                                    },
                                                                    [this] { return m_giorno; },
                                                                    {},
                                                                    [](QWidget*) { return false; }});
}

void TestFinestraRegistro::cleanup()
{
    // The window goes first so that nothing it owns still refers to the fakes or the folder being
    // removed below.
    m_finestra.reset();
    // A reader let go while a server was being tried ends by itself: before the next test's folder.
    QVERIFY(FiloRegistro::attendiTutti(QDeadlineTimer(30000)));
    // Any unexpected or mismatched box recorded by the fake fails the case here; cases that check
    // a box's text separately clear errori before they end.
    QVERIFY2(m_messaggi->problemi().isEmpty(), qPrintable(m_messaggi->problemi()));
    m_messaggi.reset();
    m_stampanti.reset();
    // The folder is removed only after every reader has finished, so no thread still has the store
    // open.
    m_cartella.reset();
}

void TestFinestraRegistro::apri()
{
    // Both spies exist before show and avvia, so neither signal can be emitted before it is
    // watched.
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    QSignalSpy caricata(m_finestra->alunni(), &VistaAlunni::caricata);
    m_finestra->show();
    m_finestra->avvia();
    // Opening must be reported exactly once and as a success, then the list must load once; the
    // long timeouts allow for the background reader.
    QTRY_COMPARE_WITH_TIMEOUT(pronto.size(), 1, 20000);
    QCOMPARE(pronto.first().first().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 1, 20000);
}

void TestFinestraRegistro::alunniAlunnoPratica()
{
    apri();
    // Seven is the number of practices in the class written by init.
    QVERIFY2(m_finestra->statoTesto().contains(QStringLiteral("Pratiche: 7.")), qPrintable(m_finestra->statoTesto()));
    QAbstractItemModel& alunni = m_finestra->alunni()->modello();
    // Three rows, because spellings of one name are grouped into one pupil (filtroEOrdine shows
    // two spellings on one row).
    QCOMPARE(alunni.rowCount(), 3);
    const int anna = rigaDi(alunni, QStringLiteral("Anna"));
    QVERIFY(anna >= 0);
    // Column 4 is the average mark, shown with a decimal comma and one decimal, as in "8,0".
    QCOMPARE(alunni.index(anna, 4).data().toString(), QStringLiteral("8,0"));

    QSignalSpy alunnoPronto(m_finestra->alunno(), &VistaAlunno::caricata);
    // Emitting activated stands in for the teacher opening the row; the window must switch to that
    // pupil's view.
    emit m_finestra->alunni()->tabella()->activated(alunni.index(anna, 0));
    QVERIFY(alunnoPronto.wait(20000));
    QCOMPARE(m_finestra->vistaCorrente(), m_finestra->alunno());
    // Four practices, matching the title's three complete and one incomplete.
    QCOMPARE(m_finestra->alunno()->modello().rowCount(), 4);
    QCOMPARE(m_finestra->alunno()->titolo()->text(), QStringLiteral("Anna: 3 pratiche complete, 1 incompiute"));
    QChart* grafico = m_finestra->alunno()->grafico()->chart();
    QCOMPARE(grafico->series().size(), 2);
    // The chart's summary is what a screen reader gets.
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(m_finestra->alunno()->grafico());
    QVERIFY(ai);
    QVERIFY2(ai->text(QAccessible::Description).startsWith(QStringLiteral("Voti di Anna: numeri da 1 a 10")),
             qPrintable(ai->text(QAccessible::Description)));

    QSignalSpy praticaPronta(m_finestra->pratica(), &VistaPratica::caricata);
    QAbstractItemModel& pratiche = m_finestra->alunno()->modello();
    emit m_finestra->alunno()->tabella()->activated(pratiche.index(0, 0));
    QVERIFY(praticaPronta.wait(20000));
    QCOMPARE(m_finestra->vistaCorrente(), m_finestra->pratica());
    // Expects the pupil table's first row to be the first practice of the class as written.
    const PraticaRegistrata attesa = prova::classeDiProva().first();
    // riga(k) counts the forty lines from 1 while operazioni is indexed from 0, hence k - 1.
    for (int k = 1; k <= 40; ++k)
        QCOMPARE(m_finestra->pratica()->riga(k)->text(), attesa.operazioni[k - 1].riga);
    QCOMPARE(m_finestra->pratica()->tempo(1)->text(), QStringLiteral("Tempo totale:    100 sec."));

    // Printed as the pupil's sheet: the forty lines in their four places, the four times.
    m_finestra->stampa();
    QCOMPARE(m_stampanti->documenti.size(), 1);
    const auto& foglio = *m_stampanti->documenti.first();
    QCOMPARE(foglio.cosa, QStringLiteral("Operazioni"));
    QVERIFY(foglio.finito);
    // 1 + 40 + 4 = 45 entries: one before the lines, the forty lines at indices 1 to 40, then the
    // four times.
    QCOMPARE(foglio.righe.size(), 1 + 40 + 4);
    QCOMPARE(foglio.righe[1].testo, attesa.operazioni[0].riga);
    QCOMPARE(QPoint(foglio.righe[1].x, foglio.righe[1].y), QPoint(1000, 2000));
    QCOMPARE(QPoint(foglio.righe[11].x, foglio.righe[11].y), QPoint(6000, 2000));
    QCOMPARE(QPoint(foglio.righe[21].x, foglio.righe[21].y), QPoint(1000, 6400));
    QCOMPARE(QPoint(foglio.righe[40].x, foglio.righe[40].y), QPoint(6000, 10000));

    // Back goes one step, to the pupil's view, not to the list.
    m_finestra->indietro();
    QCOMPARE(m_finestra->vistaCorrente(), m_finestra->alunno());
    QSignalSpy sbagliate(m_finestra->sbagliate(), &VistaSbagliate::caricata);
    // Asked from a pupil's view, the most-missed sums are that pupil's; the top row reports 4 in
    // its count column.
    m_finestra->mostraSbagliate();
    QVERIFY(sbagliate.wait(20000));
    QCOMPARE(m_finestra->sbagliate()->modello().index(0, 0).data().toString(), QStringLiteral("13 + 197 = ?"));
    QCOMPARE(m_finestra->sbagliate()->modello().index(0, 1).data().toString(), QStringLiteral("4"));
}

// A refresh of a pupil's view, and of the most-missed sums, shows what the register holds now.
void TestFinestraRegistro::alunnoAggiornato()
{
    apri();
    QAbstractItemModel& alunni = m_finestra->alunni()->modello();
    QSignalSpy alunnoPronto(m_finestra->alunno(), &VistaAlunno::caricata);
    emit m_finestra->alunni()->tabella()->activated(alunni.index(rigaDi(alunni, QStringLiteral("Anna")), 0));
    QVERIFY(alunnoPronto.wait(20000));
    {
        // A second connection changes the store behind the window; the scope closes it before the
        // refresh reads.
        ArchivioLocale a;
        QVERIFY(a.apri(percorsoArchivioPredefinito()));
        QSqlQuery q(a.connessione());
        // Removes Anna's one incomplete practice, selected by the written name, so the refresh
        // must show three rows and zero incomplete.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica WHERE nome = 'Anna' AND completa = 0")));
    }
    // Refreshes the current view; the same spy waits for a second load, because wait counts only
    // new emissions.
    m_finestra->aggiorna();
    QVERIFY(alunnoPronto.wait(20000));
    QCOMPARE(m_finestra->alunno()->modello().rowCount(), 3);
    QCOMPARE(m_finestra->alunno()->titolo()->text(), QStringLiteral("Anna: 3 pratiche complete, 0 incompiute"));
    // And her most-missed sums, once she has no practice left.
    QSignalSpy sbagliate(m_finestra->sbagliate(), &VistaSbagliate::caricata);
    m_finestra->mostraSbagliate();
    QVERIFY(sbagliate.wait(20000));
    QVERIFY(m_finestra->sbagliate()->modello().rowCount() > 0);
    {
        ArchivioLocale a;
        QVERIFY(a.apri(percorsoArchivioPredefinito()));
        QSqlQuery q(a.connessione());
        // Deletes by the grouping key column, which removes every practice of hers whatever the
        // spelling.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica WHERE alunno = 'anna'")));
    }
    // The most-missed view is now current, so this refresh reloads it and it must come back empty.
    m_finestra->aggiorna();
    QVERIFY(sbagliate.wait(20000));
    QCOMPARE(m_finestra->sbagliate()->modello().rowCount(), 0);
}

void TestFinestraRegistro::filtroEOrdine()
{
    apri();
    VistaAlunni* v = m_finestra->alunni();
    // Column 1 holds the count of complete practices; sorted descending, the pupil with the most
    // comes first.
    v->tabella()->sortByColumn(1, Qt::DescendingOrder);
    QCOMPARE(v->modello().index(0, 0).data().toString(), QStringLiteral("Anna"));
    // Two spellings with one practice each: the latest one's is shown.
    QCOMPARE(v->modello().index(1, 0).data().toString(), QStringLiteral("NICOLÒ"));
    // A lowercase part of the name still matches, so the name filter ignores case and matches
    // substrings.
    v->filtro()->setText(QStringLiteral("nicol"));
    QCOMPARE(v->modello().rowCount(), 1);
    v->filtro()->setText(QStringLiteral("NICOLÒ"));
    QCOMPARE(v->modello().rowCount(), 1);
    // Clearing the filter brings back all three pupils without asking the store again.
    v->filtro()->clear();
    QCOMPARE(v->modello().rowCount(), 3);
    // A range of days asks the database again.
    QSignalSpy caricata(v, &VistaAlunni::caricata);
    // Changing the start day reloads from the store, unlike the name filter, hence the wait for a
    // new load.
    v->dal()->setDate(QDate(2026, 11, 1));
    QVERIFY(caricata.wait(20000));
    QCOMPARE(v->modello().rowCount(), 1);
    QCOMPARE(v->modello().index(0, 1).data().toString(), QStringLiteral("1"));
}

namespace {

QString sceltoIn(QTableView* t)
{
    // Rows are read from the selection model, which reports column 0 of each selected row.
    const QModelIndexList righe = t->selectionModel()->selectedRows();
    // On anything but one selected row the text gives the count, so a failed comparison shows how
    // many rows were selected.
    return righe.size() == 1 ? righe.first().data().toString() : QStringLiteral("%1 righe scelte").arg(righe.size());
}

} // namespace

// The pupil chosen stays chosen while the teacher sorts the list or narrows it by name.
void TestFinestraRegistro::selezioneDopoOrdineEFiltro()
{
    apri();
    VistaAlunni* v = m_finestra->alunni();
    QTableView* t = v->tabella();
    // The row is looked up in the view's own model, so it is the row as shown.
    t->selectRow(rigaDi(*t->model(), QStringLiteral("NICOLÒ")));
    QCOMPARE(sceltoIn(t), QStringLiteral("NICOLÒ"));
    t->sortByColumn(1, Qt::DescendingOrder);
    QCOMPARE(sceltoIn(t), QStringLiteral("NICOLÒ"));
    // scelto must report the pupil of the selected row, not of whatever now sits at its old row
    // number.
    QCOMPARE(v->scelto()->nome, QStringLiteral("NICOLÒ"));
    // "o" matches "NICOLÒ" regardless of case, so the selected row stays visible and stays
    // selected.
    v->filtro()->setText(QStringLiteral("o"));
    QCOMPARE(sceltoIn(t), QStringLiteral("NICOLÒ"));
    QCOMPARE(v->scelto()->nome, QStringLiteral("NICOLÒ"));
    v->filtro()->clear();
    QCOMPARE(sceltoIn(t), QStringLiteral("NICOLÒ"));
}

// Each column sorts by what it means: numbers as numbers, days and times as moments (whatever their offset
// from UTC), names by their letters.
void TestFinestraRegistro::ordineDelleColonne_data()
{
    // Each row names the column to sort and the texts expected from top to bottom when it is
    // sorted ascending.
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QStringList>("attesi");
    // Dario's practices: seconds 4 * 60, 4 * 100, 4 * 25 (40 answers each), and one begun at 08:30 UTC, after
    // the 09:00 one of an offset of two hours.
    QTest::addRow("quando") << 0 << QStringList{"01/10/2026 09:00", "01/10/2026 08:30", "02/10/2026 10:00"};
    // 4 × 25 = 100, 4 × 60 = 240 and 4 × 100 = 400 seconds.
    QTest::addRow("secondi") << 6 << QStringList{"100", "240", "400"};
    // A text sort would give "10", "80", "9"; the expected 9, 10, 80 requires a numeric sort.
    QTest::addRow("voto") << 4 << QStringList{"9", "10", "80"};
}

void TestFinestraRegistro::ordineDelleColonne()
{
    {
        // The three practices of a new pupil are written before apri, so the first load already
        // includes him.
        ArchivioLocale a;
        QVERIFY(a.apri(percorsoArchivioPredefinito()));
        QVERIFY(a.scrivi(prova::praticaDellaClasse(QStringLiteral("Dario"), QStringLiteral("2026-10-01T09:00:00+02:00"),
                                                   1, 10, 40, 60)));
        QVERIFY(a.scrivi(prova::praticaDellaClasse(QStringLiteral("Dario"), QStringLiteral("2026-10-01T08:30:00+00:00"),
                                                   1, 80, 40, 100)));
        QVERIFY(a.scrivi(prova::praticaDellaClasse(QStringLiteral("Dario"), QStringLiteral("2026-10-02T10:00:00+02:00"),
                                                   1, 9, 40, 25)));
    }
    apri();
    // The view's model is used so that rows come in the order shown.
    QAbstractItemModel& alunni = *m_finestra->alunni()->tabella()->model();
    QSignalSpy alunnoPronto(m_finestra->alunno(), &VistaAlunno::caricata);
    emit m_finestra->alunni()->tabella()->activated(alunni.index(rigaDi(alunni, QStringLiteral("Dario")), 0));
    QVERIFY(alunnoPronto.wait(20000));
    QTableView* t = m_finestra->alunno()->tabella();
    QFETCH(int, colonna);
    QFETCH(QStringList, attesi);
    // Ascending order is checked, then descending must give exactly the reverse, which holds only
    // because the three values never tie.
    t->sortByColumn(colonna, Qt::AscendingOrder);
    QStringList visti;
    for (int r = 0; r < t->model()->rowCount(); ++r)
        visti << t->model()->index(r, colonna).data().toString();
    QCOMPARE(visti, attesi);
    t->sortByColumn(colonna, Qt::DescendingOrder);
    std::reverse(attesi.begin(), attesi.end());
    visti.clear();
    for (int r = 0; r < t->model()->rowCount(); ++r)
        visti << t->model()->index(r, colonna).data().toString();
    QCOMPARE(visti, attesi);
}

void TestFinestraRegistro::esportaLaTabella()
{
    apri();
    // Export writes to m_fileCsv, because the chooser returns it whatever name is proposed.
    m_finestra->esportaTabella();
    QFile f(m_fileCsv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray byte = f.readAll();
    // The file must begin with these three marker bytes; mid(3) drops them before the rest is
    // decoded as UTF-8.
    QVERIFY(byte.startsWith("\xEF\xBB\xBF"));
    const QString testo = QString::fromUtf8(byte.mid(3));
    // Fields are separated by semicolons and every record ends with a carriage return and line
    // feed.
    QVERIFY(testo.startsWith(QStringLiteral("Alunno;Complete;Incompiute;Ultima pratica;Voto medio;Voto migliore;"
                                            "Secondi per operazione\r\n")));
    // The hard name quoted, its quotes doubled, its line break kept.
    QVERIFY2(testo.contains(QStringLiteral("\"Zoè \"\"la\"\"; rossa\nbis\";0;1;05/10/2026;—;—;6,0\r\n")),
             qPrintable(testo));
}

// What Print and Export do on each view: the list and a practice print, the three tables export under their
// own names, the practice says what is exported.
void TestFinestraRegistro::azioniDiOgniVista()
{
    apri();
    // The action is found by its object name, so renaming it in the window breaks this lookup.
    auto* stampa = m_finestra->findChild<QAction*>(QStringLiteral("AzioneStampa"));
    QVERIFY(stampa);
    QCOMPARE(m_finestra->vistaCorrente(), m_finestra->alunni());
    QVERIFY(stampa->isEnabled());
    m_finestra->esportaTabella();
    // Each view proposes its own file name for the export.
    QCOMPARE(m_proposta, QStringLiteral("alunni.csv"));

    QAbstractItemModel& alunni = m_finestra->alunni()->modello();
    QSignalSpy alunnoPronto(m_finestra->alunno(), &VistaAlunno::caricata);
    emit m_finestra->alunni()->tabella()->activated(alunni.index(rigaDi(alunni, QStringLiteral("Anna")), 0));
    QVERIFY(alunnoPronto.wait(20000));
    // Printing is offered on the list and on a practice but not on a pupil's table.
    QVERIFY(!stampa->isEnabled());
    m_finestra->esportaTabella();
    QCOMPARE(m_proposta, QStringLiteral("pratiche di Anna.csv"));

    QSignalSpy praticaPronta(m_finestra->pratica(), &VistaPratica::caricata);
    emit m_finestra->alunno()->tabella()->activated(m_finestra->alunno()->modello().index(0, 0));
    QVERIFY(praticaPronta.wait(20000));
    QVERIFY(stampa->isEnabled());
    m_proposta.clear();
    // A practice has no table to export, so a box explains what can be exported and the chooser is
    // never called, which is why m_proposta stays empty.
    m_messaggi->aspetta(QStringLiteral("Si esportano le tabelle: gli alunni, le pratiche di un alunno e le somme più "
                                       "sbagliate."),
                        Messaggi::SoloOk, {}, Messaggi::Ok);
    m_finestra->esportaTabella();
    QVERIFY(m_proposta.isEmpty());
    // Deleting a whole pupil is not offered from one of her practices.
    m_messaggi->aspetta(QStringLiteral("Scegli prima un alunno nell'elenco degli alunni."), Messaggi::SoloOk, {},
                        Messaggi::Ok);
    // From a practice view, deletion only points back to the list: one box, nothing removed.
    m_finestra->cancellaAlunno();

    // The most-missed sums of the pupil whose practice is shown.
    QSignalSpy sbagliate(m_finestra->sbagliate(), &VistaSbagliate::caricata);
    // From a practice, the most-missed sums are those of the pupil whose practice is shown.
    m_finestra->mostraSbagliate();
    QVERIFY(sbagliate.wait(20000));
    QVERIFY(!stampa->isEnabled());
    QCOMPARE(m_finestra->sbagliate()->modello().index(0, 1).data().toString(), QStringLiteral("4"));
    m_finestra->esportaTabella();
    QCOMPARE(m_proposta, QStringLiteral("somme sbagliate.csv"));
    // Back from the most-missed sums returns to the practice they were opened from, and Print
    // comes back with it.
    m_finestra->indietro();
    QCOMPARE(m_finestra->vistaCorrente(), m_finestra->pratica());
    QVERIFY(stampa->isEnabled());
}

void TestFinestraRegistro::cancellaUnAlunno_data()
{
    // risposta is the scripted answer to the box, rimasti the rows left in the list and dal an
    // optional start day for the list.
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("rimasti");
    QTest::addColumn<QDate>("dal");
    // No: all three pupils stay, and the store keeps all seven practices.
    QTest::addRow("no") << int(Messaggi::No) << 3 << QDate();
    // Yes: Anna's four practices go, 7 - 4 = 3 stay in the store, and two pupils remain listed.
    QTest::addRow("sì") << int(Messaggi::Si) << 2 << QDate();
    // The list shows only November ("ANNA" and "Anna"): " anna ", of October, is Anna too, and goes with her.
    QTest::addRow("sì, dal 01/11/2026") << int(Messaggi::Si) << 0 << QDate(2026, 11, 1);
}

void TestFinestraRegistro::cancellaUnAlunno()
{
    QFETCH(int, risposta);
    QFETCH(int, rimasti);
    QFETCH(QDate, dal);
    apri();
    VistaAlunni* v = m_finestra->alunni();
    if (dal.isValid()) {
        QSignalSpy caricata(v, &VistaAlunni::caricata);
        v->dal()->setDate(dal);
        QVERIFY(caricata.wait(20000));
    }
    // Making the row current is how the pupil to delete is chosen.
    v->tabella()->setCurrentIndex(v->modello().index(rigaDi(v->modello(), QStringLiteral("Anna")), 0));
    bool chiesto = false;
    // The box counts all four of her practices, not only those in the list's range of days.
    m_messaggi->aspetta(QStringLiteral("Vuoi cancellare tutte le 4 pratiche di Anna?") + kA_capo +
                            QStringLiteral("Le pratiche cancellate non si possono recuperare."),
                        Messaggi::SiNoInformazione, QStringLiteral("Cancella le pratiche"), risposta,
                        [&chiesto] { chiesto = true; });
    QSignalSpy caricata(v, &VistaAlunni::caricata);
    m_finestra->cancellaAlunno();
    // The box comes only after the count has been read, so the check retries until it appears.
    QTRY_VERIFY_WITH_TIMEOUT(chiesto, 20000);
    // Only a yes deletes and reloads the list.
    if (risposta == Messaggi::Si)
        QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 1, 20000);
    QCOMPARE(v->modello().rowCount(), rimasti);
    Letture a(percorsoArchivioPredefinito());
    QVERIFY(a.apri());
    // The store is read through a new reader, independent of the window.
    QCOMPARE(a.contaPratiche(), risposta == Messaggi::Si ? 3 : 7);
}

void TestFinestraRegistro::cancellaLeVecchie()
{
    apri();
    // Nothing before the first practice: said, nothing asked.
    m_giorno = QDate(2026, 9, 1);
    bool detto = false;
    m_messaggi->aspetta(QStringLiteral("Non ci sono pratiche iniziate prima del 01/09/2026."), Messaggi::SoloOk, {},
                        Messaggi::Ok, [&detto] { detto = true; });
    // With nothing older than the day, the teacher is told and no yes/no box is shown.
    m_finestra->cancellaVecchie();
    QTRY_VERIFY_WITH_TIMEOUT(detto, 20000);
    // Before the 3rd of October: Anna's first practice and Nicolò's first.
    m_giorno = QDate(2026, 10, 3);
    m_messaggi->aspetta(QStringLiteral("Vuoi cancellare le 2 pratiche iniziate prima del 03/10/2026?") + kA_capo +
                            QStringLiteral("Le pratiche cancellate non si possono recuperare."),
                        Messaggi::SiNoInformazione, QStringLiteral("Cancella le pratiche"), Messaggi::Si);
    QSignalSpy caricata(m_finestra->alunni(), &VistaAlunni::caricata);
    m_finestra->cancellaVecchie();
    // Once deletion is confirmed, the list reloads once.
    QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 1, 20000);
    Letture a(percorsoArchivioPredefinito());
    QVERIFY(a.apri());
    // 7 - 2 = 5 practices remain.
    QCOMPARE(a.contaPratiche(), 5);
    // A range open at the start and ending the day before the cut-off must now hold no practice.
    QCOMPARE(a.contaPratiche({{}, QDate(2026, 10, 2)}), 0);
}

void TestFinestraRegistro::registroSpento()
{
    // Default settings are written, which the expected offer shows leave the register off.
    QVERIFY(scriviImpostazioniUtente(Impostazioni{}));
    // The offer names the store's file in native separators; answering yes turns the register on
    // and goes on to open it.
    m_messaggi->aspetta(
        QStringLiteral("Il registro dei risultati è spento: NUMERELLA.1 non conserva le pratiche degli alunni.") +
            kA_capo +
            QStringLiteral("Vuoi accenderlo per questo utente? Di ogni pratica saranno conservati il nome scritto "
                           "dall'alunno, il giorno, la fascia, le risposte, il voto e i tempi, nel file %1 di questo "
                           "computer.")
                .arg(QDir::toNativeSeparators(percorsoArchivioPredefinito())),
        Messaggi::SiNoInformazione, QStringLiteral("Registro di NUMERELLA.1"), Messaggi::Si);
    apri();
    // Yes is saved to the user's settings, not just used for this opening.
    QVERIFY(leggiImpostazioni().registro.attivo);
    QCOMPARE(m_finestra->alunni()->modello().rowCount(), 3);
}

void TestFinestraRegistro::archivioIlleggibile()
{
    const QString percorso = percorsoArchivioPredefinito();
    // The store and its -wal and -shm files are removed, so nothing left from init can stand in
    // for the damaged file.
    for (const QString& f : {percorso, percorso + QStringLiteral("-wal"), percorso + QStringLiteral("-shm")})
        QFile::remove(f);
    QFile guasto(percorso);
    QVERIFY(guasto.open(QIODevice::WriteOnly));
    // 4096 bytes of one repeated letter make a file that cannot be read as a store.
    guasto.write(QByteArray(4096, 'x'));
    guasto.close();
    bool detto = false;
    // An empty expected text with a callback: the box is answered, its real text is checked below
    // and the resulting mismatch is cleared.
    m_messaggi->aspetta(QString(), Messaggi::SoloOk, QString(), Messaggi::Ok, [&detto] { detto = true; });
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    m_finestra->avvia();
    QVERIFY(pronto.wait(20000));
    // Opening is reported as failed, and the window falls back to an empty status.
    QCOMPARE(pronto.first().first().toBool(), false);
    QVERIFY(detto);
    // The text is checked apart (the fake compares whole texts): the reason in Italian, then the program goes on.
    QVERIFY2(m_messaggi->mostrati.constLast().startsWith(
                 QStringLiteral("Il registro di questo computer è danneggiato o non è un registro")),
             qPrintable(m_messaggi->mostrati.constLast()));
    m_messaggi->errori.clear();
    QCOMPARE(m_finestra->statoTesto(), QStringLiteral("Nessun registro aperto"));
    // The damaged file is left where it was, at its full size.
    QCOMPARE(QFileInfo(percorso).size(), 4096);
}

// From a register that was read to one that cannot be: the list does not keep the first one's pupils.
void TestFinestraRegistro::passaAUnArchivioIlleggibile()
{
    apri();
    QCOMPARE(m_finestra->alunni()->modello().rowCount(), 3);
    // The damaged file sits apart from the default store, which still holds the first register.
    const QString guasto = m_cartella->filePath(QStringLiteral("guasto.sqlite"));
    QFile f(guasto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    bool detto = false;
    m_messaggi->aspetta(QString(), Messaggi::SoloOk, QString(), Messaggi::Ok, [&detto] { detto = true; });
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    // apriArchivio takes a factory for the reader, so the window can open a store other than the
    // default one.
    m_finestra->apriArchivio([guasto] { return std::make_unique<Letture>(guasto); });
    QVERIFY(pronto.wait(20000));
    QCOMPARE(pronto.first().first().toBool(), false);
    QVERIFY(detto);
    m_messaggi->errori.clear(); // the box's text is checked by archivioIlleggibile
    // After the failed switch the list is empty instead of still showing the first register's
    // pupils.
    QCOMPARE(m_finestra->alunni()->modello().rowCount(), 0);
}

void TestFinestraRegistro::registroMessoDaParte()
{
    // The register found a damaged file, moved it aside and began a new one: the teacher is told.
    const QString spostato = percorsoArchivioPredefinito() + QStringLiteral(".corrotto-2026-12-01T08.00.00");
    QFile f(spostato);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("guasto");
    f.close();
    apri();
    QVERIFY2(m_finestra->statoTesto().contains(QStringLiteral("Un registro danneggiato è stato messo da parte come "
                                                              "registro.sqlite.corrotto-2026-12-01T08.00.00")),
             qPrintable(m_finestra->statoTesto()));
    // Still said after a refresh, beside the new count.
    {
        ArchivioLocale a;
        QVERIFY(a.apri(percorsoArchivioPredefinito()));
        QSqlQuery q(a.connessione());
        // Deleting the row with the largest rowid drops the count from seven to six.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica WHERE rowid = (SELECT max(rowid) FROM pratica)")));
    }
    m_finestra->aggiorna();
    // The refresh runs on the reader, so the new count is awaited; the note about the set-aside
    // file must still be there.
    QTRY_VERIFY_WITH_TIMEOUT(m_finestra->statoTesto().contains(QStringLiteral("Pratiche: 6.")), 20000);
    QVERIFY2(m_finestra->statoTesto().contains(QStringLiteral("Un registro danneggiato è stato messo da parte")),
             qPrintable(m_finestra->statoTesto()));
}

void TestFinestraRegistro::serverCheNonRisponde()
{
    Impostazioni imp;
    imp.registro.attivo = true;
    // A host inside the temporary folder where nothing answers makes the server attempt fail.
    imp.server.host = m_cartella->filePath(QStringLiteral("nessun-server"));
    QVERIFY(scriviImpostazioniUtente(imp));
    // A yes/no box with this title is expected; its text is checked in parts below and the
    // whole-text mismatch is then cleared.
    m_messaggi->aspetta(QString(), Messaggi::SiNoInformazione, QStringLiteral("Registro di NUMERELLA.1"), Messaggi::Si);
    apri();
    const QString domanda = m_messaggi->mostrati.constFirst();
    QVERIFY2(domanda.startsWith(QStringLiteral("Il server della scuola non risponde o rifiuta l'accesso")),
             qPrintable(domanda));
    QVERIFY(domanda.endsWith(kA_capo + QStringLiteral("Vuoi leggere il registro di questo computer?")));
    m_messaggi->errori.clear();
    // Saying yes falls back to this computer's register, with its three pupils.
    QVERIFY(m_finestra->statoTesto().contains(QStringLiteral("registro di questo computer")));
    QCOMPARE(m_finestra->alunni()->modello().rowCount(), 3);
}

namespace {

// A server that takes connections and never says a word: libpq waits for its answer until its time-out
// (ten seconds), then closes the connection.
struct ServerMuto
{
    QTcpServer tcp;
    // Listening on the loopback address with no port given lets the system pick a free one.
    bool avvia() { return tcp.listen(QHostAddress::LocalHost); }
    ConfigurazioneServer configurazione() const
    {
        ConfigurazioneServer c;
        c.host = QStringLiteral("127.0.0.1");
        // serverPort is valid only after avvia has succeeded.
        c.porta = tcp.serverPort();
        c.utente = QStringLiteral("insegnante");
        // No TLS is asked for, so the client connects over plain TCP.
        c.sslmode = QStringLiteral("disable");
        return c;
    }
};

// Whether the client at the other end of `s` still waits on its connection: what it sent is read, and the
// connection is neither closed nor reset. Read from the socket itself, without the event loop.
bool ancoraInAttesa(QTcpSocket* s)
{
    char letti[512];
    for (;;) {
        // MSG_DONTWAIT makes the check return at once instead of blocking on a silent client.
        const ssize_t n = ::recv(int(s->socketDescriptor()), letti, sizeof letti, MSG_DONTWAIT);
        // Data from the client is drained and the read is repeated until nothing is left.
        if (n > 0)
            continue;
        // Zero means the client closed; an error other than "nothing to read" (for example a
        // reset) also means it no longer waits.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

} // namespace

// While the school's server is being tried, the teacher switches to this PC's register: the window answers at
// once, while the server is still being tried, and the register she chose is the one shown.
void TestFinestraRegistro::cambioDuranteLaConnessione()
{
    ServerMuto muto;
    QVERIFY(muto.avvia());
    // The new connection proves that the window's reader has reached the server and is now
    // waiting.
    QSignalSpy collegato(&muto.tcp, &QTcpServer::newConnection);
    m_finestra->show();
    const ConfigurazioneServer c = muto.configurazione();
    m_finestra->apriArchivio([c] { return std::make_unique<Letture>(c); });
    QVERIFY(collegato.wait(20000));
    QTcpSocket* connessione = muto.tcp.nextPendingConnection();
    QVERIFY(connessione);
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    QSignalSpy caricata(m_finestra->alunni(), &VistaAlunni::caricata);
    // avvia(true) switches to this computer's register while the server attempt is still pending.
    m_finestra->avvia(true);
    // Checked at once: a connection still open means avvia returned without waiting for the server
    // to give up.
    QVERIFY2(ancoraInAttesa(connessione), "the window waited for the server");
    QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 1, 20000);
    // Only the local register's opening is reported, once and as a success.
    QCOMPARE(pronto.size(), 1);
    QCOMPARE(pronto.first().first().toBool(), true);
    QCOMPARE(m_finestra->alunni()->modello().rowCount(), 3);
    QVERIFY(m_finestra->statoTesto().contains(QStringLiteral("registro di questo computer")));
}

// Closing the window while the server is being tried waits for it two seconds at most: the window is gone
// while the server is still being tried.
void TestFinestraRegistro::chiusuraDuranteLaConnessione()
{
    ServerMuto muto;
    QVERIFY(muto.avvia());
    QSignalSpy collegato(&muto.tcp, &QTcpServer::newConnection);
    m_finestra->show();
    const ConfigurazioneServer c = muto.configurazione();
    m_finestra->apriArchivio([c] { return std::make_unique<Letture>(c); });
    QVERIFY(collegato.wait(20000));
    QTcpSocket* connessione = muto.tcp.nextPendingConnection();
    QVERIFY(connessione);
    m_finestra->close();
    // Destroying the window must not wait for the server's own time-out; cleanup later waits for
    // the abandoned reader.
    m_finestra.reset();
    QVERIFY2(ancoraInAttesa(connessione), "the closing waited for the server");
}

// The answer of a register left behind never overtakes the one chosen after it: the server's failure,
// arriving late, asks nothing and closes nothing.
void TestFinestraRegistro::rispostaSuperata()
{
    ConfigurazioneServer assente;
    assente.host = m_cartella->filePath(QStringLiteral("nessun-server"));
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    QSignalSpy caricata(m_finestra->alunni(), &VistaAlunni::caricata);
    m_finestra->show();
    // The attempt on an absent server is started and then at once superseded by the local
    // register.
    m_finestra->apriArchivio([assente] { return std::make_unique<Letture>(assente); });
    m_finestra->avvia(true);
    QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 1, 20000);
    // The server's reader is gone, and with it every answer it had to give.
    QTRY_COMPARE_WITH_TIMEOUT(FiloRegistro::vivi(), 1, 20000);
    QCOMPARE(pronto.size(), 1);
    QCOMPARE(pronto.first().first().toBool(), true);
    // The superseded failure showed no box at all.
    QVERIFY(m_messaggi->mostrati.isEmpty());
    QCOMPARE(m_finestra->alunni()->modello().rowCount(), 3);
}

void TestFinestraRegistro::impostazioni()
{
    Impostazioni imp;
    imp.registro.attivo = true;
    // The callback's text is what the dialog shows as the state of the voice.
    DialogoImpostazioni dialogo(imp, [] { return QStringLiteral("Manca la sintesi vocale."); });
    QCOMPARE(dialogo.findChild<QLabel*>(QStringLiteral("StatoVoce"))->text(),
             QStringLiteral("Manca la sintesi vocale."));
    dialogo.findChild<QSpinBox*>(QStringLiteral("ConservaGiorni"))->setValue(30);
    // Spaces around the host are trimmed on saving, as the read-back below expects.
    dialogo.findChild<QLineEdit*>(QStringLiteral("Host"))->setText(QStringLiteral("  server.scuola.it "));
    dialogo.findChild<QLineEdit*>(QStringLiteral("Utente"))->setText(QStringLiteral("insegnante"));
    dialogo.findChild<QCheckBox*>(QStringLiteral("VoceAttiva"))->setChecked(true);
    QVERIFY(dialogo.salva());
    const Impostazioni letto = leggiImpostazioni();
    QCOMPARE(letto.registro.attivo, true);
    QCOMPARE(letto.registro.conservaGiorni, 30);
    QCOMPARE(letto.server.host, QStringLiteral("server.scuola.it"));
    QCOMPARE(letto.server.utente, QStringLiteral("insegnante"));
    QCOMPARE(letto.voce.attiva, true);
    QFile file(fileImpostazioniUtente());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved settings file contains the word "password" nowhere, whatever its case.
    QVERIFY(!file.readAll().toLower().contains("password"));
}

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestFinestraRegistro)
#include "TestFinestraRegistro.moc"
