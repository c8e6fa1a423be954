// The map of facts on a store whose answers are known: each pupil's facts and the class's counts (on the PC's
// file and on the private PostgreSQL server, which must agree), the CSV of --esporta-fatti read back by
// Python, the cells' letters and accessible texts, a click that lists a fact's tries, the map printed to a
// PDF, and the pupil's practices with the count of their review.
#include "LetturaCsv.h"
#include "LetturaPdf.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"

#include "platform/RegistroRisultati.h"
#include "platform/StampanteQt.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "teacher/actions/Csv.h"
#include "teacher/data/FiloRegistro.h"
#include "teacher/views/Tabellina.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/views/VistaAlunno.h"
#include "teacher/views/VistaSbagliate.h"
#include "teacher/views/VistaTabellina.h"
#include "teacher/window/FinestraRegistro.h"

#include "FakePlatform.h"
#include "FakePrinter.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;
using namespace numerella::docente;

namespace {

// One answer: the fact, right or not, its time (ms < 0: written before milliseconds were kept, whole
// seconds only), the answer typed, whether the review brought it.
struct Risposta
{
    // primo and secondo are the fact's two numbers. praticaCon reads forma to choose the expected
    // answer: 1 gives their sum, 2 gives primo, and any other value gives secondo.
    long primo, secondo;
    int forma;
    bool esatta;
    qint64 ms;
    // Read only for a wrong answer; a right answer stores the expected text in its place.
    const char* data = "";
    bool ripasso = false;
    // Used only when ms is negative, as the whole seconds of that answer.
    qint64 secondi = 0;
};

// Builds one stored practice from a list of answers. Start and end are the same instant, and
// operations are numbered from 1. The answer count and the right count are both taken from the
// list, so the practice's totals always match its operations.
PraticaRegistrata praticaCon(const QString& nome, const QString& inizio, const QList<Risposta>& risposte)
{
    PraticaRegistrata p = prova::pratica(nome, 0);
    p.inizio = inizio;
    p.fine = inizio;
    p.risposte = int(risposte.size());
    int n = 0;
    for (const Risposta& r : risposte) {
        OperazioneRegistrata o;
        o.numero = ++n;
        o.primo = r.primo;
        o.secondo = r.secondo;
        o.forma = r.forma;
        // Example: {7, 5, 1} expects "12", {2, 2, 2} expects "2" and {9, 9, 3} expects "9".
        o.attesa = QString::number(r.forma == 1 ? r.primo + r.secondo : r.forma == 2 ? r.primo : r.secondo);
        o.esatta = r.esatta;
        // A right answer is stored as the expected text; a wrong one is stored as Risposta::data,
        // so Bruno's wrong 7 + 5 is stored as "13".
        o.data = r.esatta ? o.attesa : QString::fromLatin1(r.data);
        o.millisecondi = r.ms;
        // Integer division drops the fraction, so 2100 ms becomes 2 seconds. For ms -1 the given
        // secondi (2 in classe) are kept, and the millisecond field stays -1.
        o.secondi = r.ms >= 0 ? r.ms / 1000 : r.secondi;
        o.ripasso = r.ripasso;
        o.riga = QStringLiteral("%1) %2 + %3").arg(n).arg(r.primo).arg(r.secondo);
        // A bool adds as 0 or 1, so esatte counts the right answers.
        p.esatte += r.esatta;
        p.operazioni.append(o);
    }
    return p;
}

// Anna (two spellings) in three practices, Bruno in one; the second practice of Anna brought three facts
// back by the review.
QList<PraticaRegistrata> classe()
{
    // The same facts recur across practices, so every expected row below can be traced by hand.
    // Anna's 3 + 4 is wrong once at 1000 ms, then right at 5000, 2000 and 2500 ms. That gives 4
    // tries, 3 right, last three EEE and a median of (2000 + 2500) / 2 = 2250. Her 5 + 5 answers
    // carry only whole seconds (2), and the rows expect 2999 ms for them.
    return {
        praticaCon(QStringLiteral("Anna"), QStringLiteral("2026-10-01T09:00:00+02:00"),
                   {{7, 5, 1, true, 2100},
                    {3, 4, 1, false, 1000, "8"},
                    {2, 2, 2, true, 1000},
                    {30, 45, 1, true, 2000},
                    {38, 45, 1, false, 2000, "73"},
                    {5, 5, 1, true, -1, "", false, 2}}),
        praticaCon(QStringLiteral("Anna"), QStringLiteral("2026-10-08T09:00:00+02:00"),
                   {{7, 5, 1, true, 2900, "", true},
                    {3, 4, 1, true, 5000, "", true},
                    {2, 2, 2, true, 1000, "", true},
                    {30, 45, 1, false, 4000, "65"},
                    {38, 45, 1, false, 1500, "74"},
                    {5, 5, 1, true, -1, "", false, 2}}),
        praticaCon(QStringLiteral(" anna "), QStringLiteral("2026-11-05T10:00:00+01:00"),
                   {{3, 4, 1, true, 2000},
                    {7, 5, 1, true, 2100},
                    {3, 4, 1, true, 2500},
                    {2, 2, 2, false, 1000, "5"},
                    {30, 45, 1, true, 2000},
                    {38, 45, 1, true, 2000},
                    {9, 9, 3, true, 4000}}),
        praticaCon(
            QStringLiteral("Bruno"), QStringLiteral("2026-10-02T11:00:00+02:00"),
            {{7, 5, 1, false, 1000, "13"}, {2, 2, 2, true, 1000}, {2, 2, 2, true, 1200}, {30, 45, 1, true, 5000}}),
    };
}

// The facts' export as its rows, without the header: one line per pupil and fact.
const QStringList kRigheFatti = {
    "Anna;2;2;2;3;2;EES;1000;da_ripassare",   "Anna;3;4;1;4;3;EEE;2250;fluente", "Anna;5;5;1;2;2;EE;2999;fluente",
    "Anna;7;5;1;3;3;EEE;2100;fluente",        "Anna;9;9;3;1;1;E;4000;in_corso",  "Anna;30;45;1;3;2;ESE;2000;fluente",
    "Anna;38;45;1;3;1;SSE;2000;da_ripassare", "Bruno;2;2;2;2;2;EE;1100;fluente", "Bruno;7;5;1;1;0;S;1000;da_ripassare",
    "Bruno;30;45;1;1;1;E;5000;in_corso",
};

// The class's counts: fact, pupils who met it, fluent, to review.
const QStringList kClasse = {"2+2/2: 2 1 1", "3+4/1: 1 1 0",   "5+5/1: 1 1 0",  "7+5/1: 2 1 1",
                             "9+9/3: 1 0 0", "30+45/1: 2 1 0", "38+45/1: 1 0 1"};

// Formats each pupil's fact as an export line. The fact's key becomes a display name through nomi,
// and a missing key gives an empty name. The fields pass through campiCsv before the ';' join, so
// every text is escaped as the CSV writer escapes it.
QStringList righe(const QVector<FattoDiAlunno>& fatti, const QHash<QString, QString>& nomi)
{
    QStringList r;
    for (const FattoDiAlunno& f : fatti)
        r.append(campiCsv(campiFatto(nomi.value(f.chiave), f, kSecondiFluenza)).join(u';'));
    return r;
}

// One line per class fact: the numbers and shape, then the pupils who met it, how many are fluent
// and how many must review, in kClasse's layout.
QStringList righe(const QVector<FattoDiClasse>& fatti)
{
    QStringList r;
    for (const FattoDiClasse& f : fatti)
        r.append(QStringLiteral("%1+%2/%3: %4 %5 %6")
                     .arg(f.fatto.primo)
                     .arg(f.fatto.secondo)
                     .arg(f.fatto.forma)
                     .arg(f.alunni)
                     .arg(f.fluenti)
                     .arg(f.daRipassare));
    return r;
}

// This PC's store, opened in the reader's thread.
std::unique_ptr<Letture> aperto()
{
    // A failed open is only warned about; the reader is returned all the same, and the caller sees
    // no failure at this point.
    auto a = std::make_unique<Letture>(percorsoArchivioPredefinito());
    if (!a->apri())
        qWarning() << a->errore();
    return a;
}

} // namespace

class TestTabellina : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fattiSulPc();
    void esportaFatti_data();
    void esportaFatti();
    void celleDellaMappa_data();
    void celleDellaMappa();
    void alunnoSoloDiNome();
    void clicSuUnFatto();
    void mappaInPdf();
    void ripassoNellePratiche();
    void dallaFinestra_data();
    void dallaFinestra();
    void serverDellaScuola();
    void operazioneComeLaVideLAlunno_data();
    void operazioneComeLaVideLAlunno();

private:
    // A fresh temporary folder for each test, holding the store and the settings; resetting it in
    // cleanup deletes both.
    std::unique_ptr<QTemporaryDir> m_cartella;
};

// The XDG variables are pointed into the temporary folder before the store is opened at its
// default path. The four practices of classe() are then written there, so every test starts from
// the same known store.
void TestTabellina::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
    ArchivioLocale scrittore;
    QVERIFY2(scrittore.apri(percorsoArchivioPredefinito()), qPrintable(scrittore.errore()));
    for (const PraticaRegistrata& p : classe())
        QVERIFY2(scrittore.scrivi(p), qPrintable(scrittore.errore()));
}

void TestTabellina::cleanup()
{
    // Reader threads may still be using the store, so all of them are awaited, for up to 30 s,
    // before the folder holding it is deleted.
    QVERIFY(FiloRegistro::attendiTutti(QDeadlineTimer(30000)));
    m_cartella.reset();
}

void TestTabellina::fattiSulPc()
{
    Letture a(percorsoArchivioPredefinito());
    QVERIFY2(a.apri(), qPrintable(a.errore()));
    // Keys are lower case: "Anna" and " anna " both fall under "anna", so Anna's rows join the
    // tries of all three of her practices.
    const QHash<QString, QString> nomi{{QStringLiteral("anna"), QStringLiteral("Anna")},
                                       {QStringLiteral("bruno"), QStringLiteral("Bruno")}};
    // An empty filter takes every pupil and every date.
    const auto tutti = a.fattiDiAlunni({});
    QVERIFY2(tutti, qPrintable(a.errore()));
    QCOMPARE(righe(*tutti, nomi), kRigheFatti);
    // One pupil by the keys of its spellings.
    const auto bruno = a.fattiDiAlunni({{QStringLiteral("bruno")}, {}});
    QVERIFY(bruno);
    // Rows come ordered by pupil and then by fact, so Bruno's three rows are the last ones, from
    // index 7 on.
    QCOMPARE(righe(*bruno, nomi), kRigheFatti.mid(7));
    const auto classe = a.fattiDiClasse({}, kSecondiFluenza);
    QVERIFY2(classe, qPrintable(a.errore()));
    // Example: 7 + 5 was met by 2 pupils. It is fluent for Anna and to review for Bruno, whose
    // only try was wrong, hence "2 1 1".
    QCOMPARE(righe(*classe), kClasse);
    // The fluency time is a bound that counts itself: Anna's last 3 + 4 took 2.0 and 2.5 seconds. A longer
    // time never makes a fact last missed fluent (Bruno's 7 + 5).
    QCOMPARE(righe(*a.fattiDiClasse({}, 2.5)).value(1), QStringLiteral("3+4/1: 1 1 0"));
    QCOMPARE(righe(*a.fattiDiClasse({}, 2.0)).value(1), QStringLiteral("3+4/1: 1 0 0"));
    QCOMPARE(righe(*a.fattiDiClasse({}, 6.0)).value(3), QStringLiteral("7+5/1: 2 1 1"));
    // From October 5th: Anna's first practice and Bruno's are out.
    const auto ottobre = a.fattiDiAlunni({{}, {QDate(2026, 10, 5), {}}});
    QVERIFY(ottobre);
    QCOMPARE(righe(*ottobre, nomi).value(3), QStringLiteral("Anna;7;5;1;2;2;EE;2500;fluente"));
    // Only Anna's second and third practices remain: 7 facts, all hers. Row 3 is 7 + 5, answered
    // in 2900 and 2100 ms, with a median of 2500.
    QCOMPARE(ottobre->size(), 7);
}

void TestTabellina::esportaFatti_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QStringList>("attese");
    // "-" sends the CSV to standard output; the next row passes the same option in the
    // --option=value form.
    QTest::addRow("tutto") << QStringList{"--esporta-fatti", "-"} << kRigheFatti;
    // Up to October 2nd only Anna's first practice and Bruno's remain, so each of Anna's facts has
    // a single try. Her 5 + 5, stored in whole seconds, still comes out as 2999.
    QTest::addRow("fino al 2 ottobre, locale")
        << QStringList{"--locale", "--a", "2026-10-02", "--esporta-fatti=-"}
        << QStringList{"Anna;2;2;2;1;1;E;1000;in_corso",   "Anna;3;4;1;1;0;S;1000;da_ripassare",
                       "Anna;5;5;1;1;1;E;2999;in_corso",   "Anna;7;5;1;1;1;E;2100;in_corso",
                       "Anna;30;45;1;1;1;E;2000;in_corso", "Anna;38;45;1;1;0;S;2000;da_ripassare",
                       "Bruno;2;2;2;2;2;EE;1100;fluente",  "Bruno;7;5;1;1;0;S;1000;da_ripassare",
                       "Bruno;30;45;1;1;1;E;5000;in_corso"};
    // The pupil by the spelling of the period's practices, as the lists of that period show it.
    QTest::addRow("da novembre") << QStringList{"--da", "01/11/2026", "--esporta-fatti", "-"}
                                 << QStringList{
                                        "anna;2;2;2;1;0;S;1000;da_ripassare", "anna;3;4;1;2;2;EE;2250;fluente",
                                        "anna;7;5;1;1;1;E;2100;in_corso",     "anna;9;9;3;1;1;E;4000;in_corso",
                                        "anna;30;45;1;1;1;E;2000;in_corso",   "anna;38;45;1;1;1;E;2000;in_corso"};
}

// Runs the built program as a separate process. It inherits the environment set in init, so it
// reads the same store in the temporary folder.
void TestTabellina::esportaFatti()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QStringList, attese);
    QProcess programma;
    programma.setProgram(QStringLiteral(NUMERELLA_REGISTRO_PROGRAMMA));
    programma.setArguments(argomenti);
    programma.start();
    // One minute at most, so a hung program fails here instead of blocking the run.
    QVERIFY(programma.waitForFinished(60000));
    QCOMPARE(programma.exitCode(), 0);
    const QByteArray csv = programma.readAllStandardOutput();
    // Rows must end in CRLF, as the CSV writer ends them.
    QVERIFY(csv.contains("\r\n"));
    // Reading the output back through Python checks the quoting with a parser other than this
    // program's own.
    const QList<QStringList> lette = prova::leggiCsvConPython(csv);
    QVERIFY(!lette.isEmpty());
    // The first row read is the header; the data rows follow it.
    QCOMPARE(lette[0].join(u';'), QStringLiteral("alunno;primo;secondo;forma;tentativi;esatte;ultime3;"
                                                 "millisecondi_mediani;stato"));
    QStringList righeLette;
    for (const QStringList& r : lette.mid(1))
        righeLette.append(r.join(u';'));
    QCOMPARE(righeLette, attese);
}

void TestTabellina::celleDellaMappa_data()
{
    QTest::addColumn<bool>("classe");
    QTest::addColumn<int>("forma");
    QTest::addColumn<int>("primo");
    QTest::addColumn<int>("secondo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("accessibile");
    // For one pupil each cell shows a single letter: F fluent, R to review, C in progress, · never
    // seen.
    QTest::addRow("fluente") << false << 1 << 7 << 5 << "F"
                             << "7 + 5: fluente, 3 tentativi, ultimo 2,1 secondi";
    QTest::addRow("da ripassare") << false << 2 << 2 << 2 << "R"
                                  << "? + 2 = 4: da ripassare, 3 tentativi, ultimo 1,0 secondi";
    QTest::addRow("in corso") << false << 3 << 9 << 9 << "C"
                              << "9 + ? = 18: in corso, 1 tentativo, ultimo 4,0 secondi";
    // Only 7 + 5 was ever asked, so 5 + 7 is a different cell with no tries.
    QTest::addRow("mai vista") << false << 1 << 5 << 7 << "·"
                               << "5 + 7: mai vista";
    // Over the class, the letter is followed by the fluent pupils over the pupils who met the
    // fact. 7 + 5 is fluent for Anna and to review for Bruno, giving 1/2 with R.
    QTest::addRow("classe, metà e metà") << true << 1 << 7 << 5 << "R 1/2"
                                         << "7 + 5: fluente per 1 alunno su 2, da ripassare per 1";
    QTest::addRow("classe, in corso") << true << 3 << 9 << 9 << "C 0/1"
                                      << "9 + ? = 18: fluente per 0 alunni su 1, "
                                         "in corso per 1";
    // 0 + 0 has a cell in the grid even though no practice asked it.
    QTest::addRow("classe, mai vista") << true << 1 << 0 << 0 << "·"
                                       << "0 + 0: mai vista";
}

// Loads a map on the reader's thread, waits for the view's loaded signal, then reads one cell's
// letter, accessible text and colour.
void TestTabellina::celleDellaMappa()
{
    QFETCH(bool, classe);
    QFETCH(int, forma);
    QFETCH(int, primo);
    QFETCH(int, secondo);
    QFETCH(QString, testo);
    QFETCH(QString, accessibile);
    FiloRegistro lettore(aperto);
    VistaTabellina vista;
    vista.usaFilo(&lettore);
    QSignalSpy caricata(&vista, &Vista::caricata);
    Alunno anna;
    anna.nome = QStringLiteral("Anna");
    anna.varianti = {QStringLiteral("Anna"), QStringLiteral("anna")};
    // An empty optional asks for the whole class instead of one pupil.
    vista.mostra(classe ? std::nullopt : std::optional(anna), {}, kSecondiFluenza);
    QVERIFY(caricata.wait(20000));
    // In the grid of the chosen shape, rows are the first number and columns the second.
    const QModelIndex cella = vista.modelloGriglia(forma).index(primo, secondo);
    QCOMPARE(cella.data().toString(), testo);
    QCOMPARE(cella.data(Qt::AccessibleTextRole).toString(), accessibile);
    // Colour and letter go together: the background is the state's, whatever the letter says.
    QCOMPARE(cella.data(Qt::BackgroundRole).value<QColor>(),
             aspettoStato(vista.mappa().cella({primo, secondo, forma}).stato).sfondo);
    // A pair beyond 20 has no cell.
    QVERIFY(!vista.modelloGriglia(forma).index(15, 6).data().isValid());
    QCOMPARE(vista.modelloGriglia(forma).flags(vista.modelloGriglia(forma).index(15, 6)), Qt::NoItemFlags);
    // The facts beyond 20, by kind of calculation.
    QStringList gruppi;
    for (const GruppoFatti& g : vista.gruppi().righe())
        gruppi.append(QStringLiteral("%1: %2 %3 %4").arg(g.nome()).arg(g.fluenti).arg(g.inCorso).arg(g.daRipassare));
    const QStringList attesi =
        classe ? QStringList{"Senza riporto, risultato da 70 a 79: 1 1 0", "Con riporto, risultato da 80 a 89: 0 0 1"}
               : QStringList{"Senza riporto, risultato da 70 a 79: 1 0 0", "Con riporto, risultato da 80 a 89: 0 0 1"};
    QCOMPARE(gruppi, attesi);
}

// A pupil known by the name alone (no spellings listed) is that pupil, never the whole class.
void TestTabellina::alunnoSoloDiNome()
{
    FiloRegistro lettore(aperto);
    VistaTabellina vista;
    vista.usaFilo(&lettore);
    QSignalSpy caricata(&vista, &Vista::caricata);
    Alunno bruno;
    bruno.nome = QStringLiteral("Bruno");
    vista.mostra(bruno, {}, kSecondiFluenza);
    QVERIFY(caricata.wait(20000));
    // Bruno's only 7 + 5 was wrong, so his cell shows R. Only Anna met 3 + 4, so a dot there shows
    // the class was not loaded.
    QCOMPARE(vista.modelloGriglia(1).index(7, 5).data().toString(), QStringLiteral("R"));
    QCOMPARE(vista.modelloGriglia(1).index(3, 4).data().toString(), QStringLiteral("·"));
}

void TestTabellina::clicSuUnFatto()
{
    FiloRegistro lettore(aperto);
    VistaTabellina vista;
    // The view is sized and shown so that visualRect gives a real position for the mouse click.
    vista.resize(1200, 800);
    vista.show();
    vista.usaFilo(&lettore);
    QSignalSpy caricata(&vista, &Vista::caricata);
    Alunno anna;
    anna.nome = QStringLiteral("Anna");
    anna.varianti = {QStringLiteral("Anna"), QStringLiteral("anna")};
    vista.mostra(anna, {}, kSecondiFluenza);
    QVERIFY(caricata.wait(20000));
    QSignalSpy tentativi(&vista, &VistaTabellina::tentativiMostrati);
    QTableView* griglia = vista.griglia(1);
    const QModelIndex cella = griglia->model()->index(3, 4);
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, griglia->visualRect(cella).center());
    QVERIFY(tentativi.wait(20000));
    QVERIFY2(vista.titoloTentativi()->text().contains(QStringLiteral("3 + 4: fluente, 4 tentativi")),
             qPrintable(vista.titoloTentativi()->text()));
    // The latest first: when, who, the answer, right or wrong, the seconds.
    QStringList righe;
    const auto& m = vista.tentativi();
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList campi;
        for (int c = 0; c < m.columnCount(); ++c)
            campi.append(m.index(r, c).data().toString());
        righe.append(campi.join(u'|'));
    }
    // Both November 5th tries fall in the same minute: operation 3 (2500 ms) is listed before
    // operation 1 (2000 ms). A right answer shows the expected "7", and the wrong one shows the
    // stored "8".
    QCOMPARE(righe, (QStringList{"05/11/2026 10:00|anna|7|giusta|2,5", "05/11/2026 10:00|anna|7|giusta|2,0",
                                 "08/10/2026 09:00|Anna|7|giusta|5,0", "01/10/2026 09:00|Anna|8|sbagliata|1,0"}));
    // Over the class, the tries of every pupil.
    vista.mostra(std::nullopt, {}, kSecondiFluenza);
    QVERIFY(caricata.wait(20000));
    // Asks for a fact's tries directly, without clicking a cell.
    vista.mostraTentativi({7, 5, 1});
    QVERIFY(tentativi.wait(20000));
    QCOMPARE(vista.tentativi().rowCount(), 4);
    QCOMPARE(vista.tentativi().riga(3).nome, QStringLiteral("Anna"));
    // Newest first across pupils: Bruno's try of October 2nd comes before Anna's of October 1st,
    // and his answer is the wrong "13".
    QCOMPARE(vista.tentativi().riga(2).nome, QStringLiteral("Bruno"));
    QCOMPARE(vista.tentativi().riga(2).data, QStringLiteral("13"));
}

void TestTabellina::mappaInPdf()
{
    Letture a(percorsoArchivioPredefinito());
    QVERIFY(a.apri());
    const auto fatti = a.fattiDiAlunni({{QStringLiteral("anna")}, {}});
    QVERIFY(fatti);
    prova::MessaggiFinti messaggi;
    FabbricaStampanteQt stampanti(messaggi);
    // The regular expressions below rely on the columns lining up in the extracted text, and for
    // that the code requires a Courier font.
    if (!stampanti.elencoFont().contains(QStringLiteral("Courier New")) &&
        !stampanti.elencoFont().contains(QStringLiteral("Courier")))
        QSKIP("no Courier font on this machine");
    const QString pdf = m_cartella->filePath(QStringLiteral("tabellina.pdf"));
    stampanti.impostaFileOutput(pdf);
    QVERIFY(stampaMappa(stampanti, messaggi, mappaDiAlunno(*fatti, kSecondiFluenza), QStringLiteral("di Anna"),
                        QDate(2026, 12, 12)));
    QVERIFY2(messaggi.problemi().isEmpty(), qPrintable(messaggi.problemi()));
    const QString testo =
        prova::esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(testo.contains(QStringLiteral("Tabellina di Anna al 12/12/2026")), qPrintable(testo));
    QVERIFY(testo.contains(QStringLiteral("F fluente, C in corso, R da ripassare, · mai vista")));
    // Row 7 of a + b = ?: 7 + 5 fluent among facts never asked; row 3: 3 + 4 fluent.
    QVERIFY2(testo.contains(QRegularExpression(QStringLiteral("\\n\\s*7(\\s+·){5}\\s+F(\\s+·){8}\\s*\\n"))),
             qPrintable(testo));
    // Row 3 runs from column 0 to 17, since 3 + 17 = 20: four dots, F at column 4, then thirteen
    // dots. Row 7 likewise stops at column 13.
    QVERIFY(testo.contains(QRegularExpression(QStringLiteral("\\n\\s*3(\\s+·){4}\\s+F(\\s+·){13}\\s*\\n"))));
    QVERIFY(testo.contains(QRegularExpression(QStringLiteral("Con riporto, risultato da 80 a 89\\s+0\\s+0\\s+1"))));
    // The section heading is expected exactly three times in the printed map.
    QCOMPARE(testo.count(QStringLiteral("Somme fino a 20")), 3);
}

void TestTabellina::ripassoNellePratiche()
{
    FiloRegistro lettore(aperto);
    VistaAlunno vista;
    vista.usaFilo(&lettore);
    QSignalSpy caricata(&vista, &Vista::caricata);
    Alunno anna;
    anna.nome = QStringLiteral("Anna");
    anna.varianti = {QStringLiteral("Anna"), QStringLiteral("anna")};
    vista.mostra(anna, {});
    QVERIFY(caricata.wait(20000));
    // The Ripasso column is found by its header, so a change in column order doesn't break the
    // check.
    int colonna = -1;
    for (int c = 0; c < vista.modello().columnCount(); ++c)
        if (vista.modello().headerData(c, Qt::Horizontal).toString() == QStringLiteral("Ripasso"))
            colonna = c;
    QVERIFY(colonna >= 0);
    QStringList ripasso;
    for (int r = 0; r < vista.modello().rowCount(); ++r)
        ripasso.append(vista.modello().index(r, colonna).data().toString());
    // By date: the second practice had three operations from the review, the others none.
    QCOMPARE(ripasso, (QStringList{"", "3", ""}));
}

void TestTabellina::dallaFinestra_data()
{
    QTest::addColumn<QString>("secondi");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("anna");
    // Anna's last two tries of 3 + 4 took 2.0 and 2.5 seconds.
    QTest::addRow("2 secondi") << "2"
                               << "C 0/1"
                               << "C";
    // A value that isn't a number. The row's name and expected letters assume 3 seconds, at which
    // Anna's 3 + 4 is fluent.
    QTest::addRow("valore sbagliato: 3 secondi") << "tre"
                                                 << "F 1/1"
                                                 << "F";
}

// The map from the window's menu: the class's with nobody chosen, then the chosen pupil's, with the fluency
// time of the settings; printed as the window prints.
void TestTabellina::dallaFinestra()
{
    QFETCH(QString, secondi);
    Impostazioni imp;
    imp.registro.attivo = true;
    QVERIFY(scriviImpostazioniUtente(imp));
    {
        QSettings f(fileImpostazioniUtente(), QSettings::IniFormat);
        // The seconds are written as raw text after the settings are saved, so an unreadable value
        // such as "tre" can reach the window. The block then destroys the QSettings, which writes
        // the file before the window starts.
        f.setValue(QStringLiteral("fluenza/secondi"), secondi);
    }
    prova::MessaggiFinti messaggi;
    prova::FabbricaStampanteFinta stampanti;
    FinestraRegistro finestra(ServiziRegistro{messaggi, stampanti, {}, {}, {}, [](QWidget*) { return false; }});
    QSignalSpy caricata(finestra.alunni(), &VistaAlunni::caricata);
    finestra.show();
    finestra.avvia();
    QVERIFY(caricata.wait(20000));
    QSignalSpy mappa(finestra.tabellina(), &Vista::caricata);
    // With no current row, the map is the class's.
    finestra.alunni()->tabella()->setCurrentIndex(QModelIndex());
    finestra.findChild<QAction*>(QStringLiteral("AzioneTabellina"))->trigger();
    QVERIFY(mappa.wait(20000));
    // Triggering the action also switches the window to the map view.
    QCOMPARE(finestra.vistaCorrente(), finestra.tabellina());
    QFETCH(QString, classe);
    // Over the class only Anna met 3 + 4, so the count is out of 1.
    QCOMPARE(finestra.tabellina()->modelloGriglia(1).index(3, 4).data().toString(), classe);

    // Goes back to the pupil list and selects Anna's row, so the same action then shows her map.
    finestra.mostraAlunni();
    QAbstractItemModel& alunni = finestra.alunni()->modello();
    for (int r = 0; r < alunni.rowCount(); ++r)
        if (alunni.index(r, 0).data().toString() == QStringLiteral("Anna"))
            finestra.alunni()->tabella()->setCurrentIndex(alunni.index(r, 0));
    finestra.findChild<QAction*>(QStringLiteral("AzioneTabellina"))->trigger();
    QVERIFY(mappa.wait(20000));
    QFETCH(QString, anna);
    QCOMPARE(finestra.tabellina()->modelloGriglia(1).index(3, 4).data().toString(), anna);
    QCOMPARE(finestra.tabellina()->alunnoMostrato()->nome, QStringLiteral("Anna"));

    finestra.stampa();
    // The fake printer factory keeps every document it makes; exactly one must be produced, and it
    // must be finished.
    QCOMPARE(stampanti.documenti.size(), 1);
    const prova::DocumentoFinto& foglio = *stampanti.documenti.first();
    QCOMPARE(foglio.cosa, QStringLiteral("Tabellina"));
    QVERIFY(foglio.finito);
    QStringList testi;
    for (const auto& r : foglio.righe)
        testi.append(r.testo);
    QVERIFY2(testi.join(u'\n').contains(QStringLiteral("Tabellina di Anna al ")), qPrintable(testi.join(u'\n')));
    QVERIFY2(messaggi.problemi().isEmpty(), qPrintable(messaggi.problemi()));
}

void TestTabellina::serverDellaScuola()
{
    prova::ServerPostgres server;
    // A server that can't start fails the test rather than skipping it.
    if (!server.avvia())
        QFAIL(qPrintable(server.errore()));
    {
        // The writer lives in its own block, so it is destroyed before the reader opens the
        // server.
        ArchivioServer scrittore;
        QVERIFY2(scrittore.apri(server.configurazione()), qPrintable(scrittore.errore()));
        for (const PraticaRegistrata& p : classe())
            QVERIFY2(scrittore.invia(p), qPrintable(scrittore.errore()));
    }
    Letture a(server.configurazione());
    QVERIFY2(a.apri(), qPrintable(a.errore()));
    const QHash<QString, QString> nomi{{QStringLiteral("anna"), QStringLiteral("Anna")},
                                       {QStringLiteral("bruno"), QStringLiteral("Bruno")}};
    const auto tutti = a.fattiDiAlunni({});
    QVERIFY2(tutti, qPrintable(a.errore()));
    QCOMPARE(righe(*tutti, nomi), kRigheFatti);
    const auto classe = a.fattiDiClasse({}, kSecondiFluenza);
    QVERIFY2(classe, qPrintable(a.errore()));
    QCOMPARE(righe(*classe), kClasse);
    const auto ottobre = a.fattiDiAlunni({{QStringLiteral("anna")}, {QDate(2026, 10, 5), {}}});
    QVERIFY(ottobre);
    QCOMPARE(righe(*ottobre, nomi).value(3), QStringLiteral("Anna;7;5;1;2;2;EE;2500;fluente"));
    const auto tentativi = a.tentativiDiFatto({{QStringLiteral("anna")}, {}}, {3, 4, 1});
    QVERIFY2(tentativi, qPrintable(a.errore()));
    QCOMPARE(tentativi->size(), 4);
    // Newest first: the last of Anna's four 3 + 4 tries is the wrong "8" of October 1st, and the
    // first is the 2500 ms try of November 5th.
    QCOMPARE(tentativi->last().data, QStringLiteral("8"));
    QCOMPARE(tentativi->first().millisecondi, 2500);
    // In date order, Anna's second practice is October 8th's, which had three operations brought
    // by the review.
    QCOMPARE(a.pratiche({QStringLiteral("Anna")}).value(1).ripasso, 3);
}

void TestTabellina::operazioneComeLaVideLAlunno_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<QString>("testo");
    // The exercise window shows the first number in every shape and hides the second in shapes 2 and 3.
    QTest::addRow("somma") << 1 << "7 + 5 = ?";
    QTest::addRow("il numero nascosto a sinistra") << 2 << "? + 7 = 12";
    QTest::addRow("il numero nascosto a destra") << 3 << "7 + ? = 12";
}

// The sums most often wrong and the map name an operation as the pupil saw it.
void TestTabellina::operazioneComeLaVideLAlunno()
{
    QFETCH(int, forma);
    QFETCH(QString, testo);
    // testoFatto returns a std::string, and it must start with the same five characters as the
    // pupil's text, for example "? + 7" for shape 2.
    QCOMPARE(testoOperazione(7, 5, forma), testo);
    QVERIFY(QString::fromStdString(testoFatto({7, 5, forma})).startsWith(testo.left(5)));
}

QTEST_MAIN(TestTabellina)
#include "TestTabellina.moc"
