// The teacher's reading of the register on real stores: the aggregates, a pupil's practices and chart, the
// most-missed sums, deletion, the CSV read back by Python's csv module, the printed class list read back
// from its PDF, and the same figures from the private PostgreSQL server.
#include "ArchivioVecchio.h"
#include "ClasseDiProva.h"
#include "LetturaCsv.h"
#include "LetturaPdf.h"
#include "ServerPostgres.h"

#include "platform/RegistroRisultati.h"
#include "platform/StampanteQt.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "teacher/actions/Csv.h"
#include "teacher/data/Registro.h"
#include "teacher/printouts/Stampe.h"
#include "teacher/views/Grafico.h"

#include "FakePlatform.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;
using namespace numerella::docente;

namespace {

// Turns an ISO timestamp with an offset into milliseconds since the epoch, the unit of the chart's
// x values.
double ms(const char* iso)
{
    return double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch());
}

// Names are compared case-folded, so "anna" finds "Anna" and "NICOLÒ" finds "Nicolò". The pointer
// is valid only while `elenco` lives.
const Alunno* cerca(const QVector<Alunno>& elenco, const QString& nome)
{
    for (const Alunno& a : elenco)
        if (a.nome.toCaseFolded() == nome.toCaseFolded())
            return &a;
    return nullptr;
}

} // namespace

class TestArchivioDocente : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aggregati_data();
    void aggregati();
    void periodo();
    void perChiaveComePerNome();
    void praticheEGrafico();
    void graficoDiUnaONessunaPratica();
    void sbagliate();
    void cancellaSoloQuellAlunno();
    void cancellaPrimaDiUnGiorno();
    void csvLettoDaPython();
    void rigaDiComando_data();
    void rigaDiComando();
    void archivioGuasto_data();
    void archivioGuasto();
    void elencoDellaClasseInPdf();
    void foglioDellaPraticaInPdf();
    void serverDellaScuola();

private:
    // This PC's store, opened.
    static void apri(Letture& a);

    // Each test gets a new folder from init, which cleanup deletes with everything written during
    // the test.
    std::unique_ptr<QTemporaryDir> m_cartella;
};

void TestArchivioDocente::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    // On Unix, QStandardPaths reads these variables, so the standard data and configuration
    // locations of this process move into the test's folder.
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
    // The writer's block is init itself: the store is closed when init returns, before any test
    // reads it.
    ArchivioLocale scrittore;
    QVERIFY2(scrittore.apri(percorsoArchivioPredefinito()), qPrintable(scrittore.errore()));
    for (const PraticaRegistrata& p : prova::classeDiProva())
        QVERIFY2(scrittore.scrivi(p), qPrintable(scrittore.errore()));
}

void TestArchivioDocente::cleanup()
{
    m_cartella.reset();
}

void TestArchivioDocente::apri(Letture& a)
{
    // A failed opening is only logged; the test then fails on the figures it reads.
    if (!a.apri())
        qWarning() << a.errore();
}

void TestArchivioDocente::aggregati_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("varianti");
    QTest::addColumn<int>("complete");
    QTest::addColumn<int>("incompiute");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<double>("media");
    QTest::addColumn<int>("migliore");
    QTest::addColumn<double>("secondiPerOperazione");
    // Anna: grades 6, 8, 10 complete; times 400 + 200 + 100 + 60 over 40 + 40 + 40 + 10 answers.
    QTest::addRow("tre grafie") << "Anna" << QStringList{"anna", "ANNA", "Anna"} << 3 << 1
                                << "2026-11-20T10:00:00+01:00" << 8.0 << 10 << 760.0 / 130;
    // Ò has a case-folded form beyond ASCII, so both spellings count as one pupil.
    QTest::addRow("maiuscole oltre ASCII") << "Nicolò" << QStringList{"NICOLÒ", "Nicolò"} << 2 << 0
                                           << "2026-10-03T11:00:00+02:00" << 6.0 << 7 << 320.0 / 80;
    // With no complete practice, the expected mean and best grade are -1, and the time is 30 s
    // over 5 answers, so 6.
    QTest::addRow("solo incompiute") << prova::kNomeDifficile << QStringList{prova::kNomeDifficile} << 0 << 1
                                     << "2026-10-05T12:00:00+02:00" << -1.0 << -1 << 30.0 / 5;
}

void TestArchivioDocente::aggregati()
{
    QFETCH(QString, nome);
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    const QVector<Alunno> alunni = a.alunni();
    QCOMPARE(alunni.size(), 3);
    const Alunno* x = cerca(alunni, nome);
    QVERIFY(x);
    QStringList trovate = x->varianti;
    trovate.sort();
    QFETCH(QStringList, varianti);
    varianti.sort();
    QCOMPARE(trovate, varianti);
    QTEST(x->complete, "complete");
    QTEST(x->incompiute, "incompiute");
    QTEST(x->ultima, "ultima");
    QTEST(x->media(), "media");
    QTEST(x->migliore, "migliore");
    QFETCH(double, secondiPerOperazione);
    // The value comes from a division, so it is compared within a tolerance rather than exactly.
    QVERIFY(qAbs(x->secondiPerOperazione() - secondiPerOperazione) < 1e-9);
    // Seven practices in all: Anna's four, Nicolò's two and the third pupil's one.
    QCOMPARE(a.contaPratiche(), 7);
}

void TestArchivioDocente::periodo()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    // October only: Anna's two October practices, both of Nicolò's, the third pupil's.
    const Periodo ottobre{QDate(2026, 10, 1), QDate(2026, 10, 31)};
    // Five: Anna's two in October, Nicolò's two and the third pupil's one.
    QCOMPARE(a.contaPratiche(ottobre), 5);
    const QVector<Alunno> alunni = a.alunni(ottobre);
    QCOMPARE(alunni.size(), 3);
    const Alunno* anna = cerca(alunni, QStringLiteral("anna"));
    QVERIFY(anna);
    QCOMPARE(anna->complete, 2);
    QCOMPARE(anna->incompiute, 0);
    QCOMPARE(anna->media(), 7.0);
    // Both ends are whole days: the 20th of November is kept by "a" = the 20th.
    QCOMPARE(a.contaPratiche({QDate(2026, 11, 20), QDate(2026, 11, 20)}), 1);
    // An empty end date leaves the period open on that side.
    QCOMPARE(a.contaPratiche({QDate(2026, 11, 21), {}}), 0);
}

namespace {

// What the teacher's lists show of a store, in one text to compare.
QString quadro(Letture& a)
{
    QStringList righe;
    const Periodo ottobre{QDate(2026, 10, 1), QDate(2026, 10, 31)};
    // Each store is read twice, over the whole store (an empty Periodo) and over October only.
    for (const Periodo& p : {Periodo{}, ottobre}) {
        righe << QString::number(a.contaPratiche(p));
        for (Alunno x : a.alunni(p)) {
            x.varianti.sort();
            righe << QStringLiteral("%1 [%2] %3 %4 %5 %6 %7 %8 %9")
                         .arg(x.nome, x.varianti.join(u'|'))
                         .arg(x.complete)
                         .arg(x.incompiute)
                         .arg(x.ultima)
                         .arg(x.sommaVoti)
                         .arg(x.migliore)
                         .arg(x.secondi)
                         .arg(x.risposte);
            for (const Pratica& q : a.pratiche(x.varianti, p))
                righe << q.id + u' ' + q.inizio;
            // The most-missed list is capped at five sums per pupil.
            for (const SommaSbagliata& s : a.sbagliate(x.varianti, p, 5))
                righe << QStringLiteral("%1+%2 %3 %4/%5")
                             .arg(s.primo)
                             .arg(s.secondo)
                             .arg(s.forma)
                             .arg(s.sbagliate)
                             .arg(s.chieste);
        }
    }
    // Sorting makes the comparison independent of the order in which each store returns pupils and
    // practices.
    righe.sort();
    return righe.join(u'\n');
}

} // namespace

// The lists read through the pupils' keys and totals show what the names alone showed: the same practices in
// a store of version 2 (before the keys, as the teacher's program finds a file the pupil's program has not
// opened since), which the teacher's program brings up to the latest as it opens it, keys and totals made
// from the names.
void TestArchivioDocente::perChiaveComePerNome()
{
    QString perChiave;
    {
        Letture a(percorsoArchivioPredefinito());
        apri(a);
        perChiave = quadro(a);
    }
    QVERIFY(perChiave.contains(QStringLiteral("Nicolò")));
    QTemporaryDir cartella;
    const QString vecchio = cartella.filePath(QStringLiteral("vecchio.sqlite"));
    QString errore;
    // The copy is brought back to schema version 2, the layout without the pupils' keys and
    // totals.
    QVERIFY2(prova::copiaAllaVersione(percorsoArchivioPredefinito(), vecchio, 2, &errore), qPrintable(errore));
    Letture a(vecchio);
    apri(a);
    // Opening brings the copy up to the current schema.
    QCOMPARE(versioneSqlite(a.connessione()), versioneSchema());
    // The same text means the keys and totals built during the upgrade reproduce every figure read
    // from the current store.
    QCOMPARE(quadro(a), perChiave);
}

void TestArchivioDocente::praticheEGrafico()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    const Alunno anna = *cerca(a.alunni(), QStringLiteral("Anna"));
    const QVector<Pratica> pratiche = a.pratiche(anna.varianti);
    QCOMPARE(pratiche.size(), 4);
    // Practices come back in order of their start, oldest first.
    for (int i = 1; i < pratiche.size(); ++i)
        QVERIFY(pratiche[i - 1].inizio <= pratiche[i].inizio);
    QCOMPARE(pratiche.first().secondi, 400);
    QCOMPARE(pratiche.first().nome, QStringLiteral("Anna"));
    // The stored name keeps its spelling and spaces as typed; " anna " is still joined to Anna.
    QCOMPARE(pratiche[1].nome, QStringLiteral(" anna "));

    // One series a range; the unfinished practice draws no point.
    const auto punti = puntiDelGrafico(pratiche);
    // Keys are ranges: two complete practices in range 1 and one in range 3. The unfinished fourth
    // practice adds no key.
    QCOMPARE(punti.keys(), (QList<int>{1, 3}));
    QCOMPARE(punti[1], (QList<QPointF>{{ms("2026-10-01T09:00:00+02:00"), 6}, {ms("2026-10-08T09:00:00+02:00"), 8}}));
    QCOMPARE(punti[3], (QList<QPointF>{{ms("2026-11-05T10:00:00+01:00"), 10}}));
    std::unique_ptr<QChart> grafico(nuovoGrafico(punti));
    QCOMPARE(grafico->series().size(), 2);
    const QString sintesi = sintesiDelGrafico(anna.nome, punti);
    QVERIFY2(sintesi.contains(QStringLiteral("numeri da 1 a 10, 2 pratiche complete dal 01/10/2026 al 08/10/2026, "
                                             "voto da 6 a 8, ultimo 8")),
             qPrintable(sintesi));
    QVERIFY2(sintesi.contains(QStringLiteral("1 pratica completa il 05/11/2026")), qPrintable(sintesi));

    const std::optional<DettaglioPratica> d = a.pratica(pratiche.first().id);
    QVERIFY(d);
    QCOMPARE(d->operazioni.size(), 40);
    QCOMPARE(d->operazioni[2].riga, prova::pratica().operazioni[2].riga);
    QCOMPARE(d->operazioni[2].esatta, false);
    // The four exercises of that practice took 100 s each.
    QCOMPARE(d->tempi, (std::array<qint64, 4>{100, 100, 100, 100}));
    // An unknown id gives an empty optional, not an error.
    QVERIFY(!a.pratica(QStringLiteral("nessuna")));
}

void TestArchivioDocente::graficoDiUnaONessunaPratica()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    const Alunno zoe = *cerca(a.alunni(), prova::kNomeDifficile);
    const auto nessuno = puntiDelGrafico(a.pratiche(zoe.varianti));
    // The third pupil has only an unfinished practice, so there is no point and no series.
    QVERIFY(nessuno.isEmpty());
    std::unique_ptr<QChart> vuoto(nuovoGrafico(nessuno));
    QCOMPARE(vuoto->series().size(), 0);
    QCOMPARE(sintesiDelGrafico(QStringLiteral("Zoè"), nessuno),
             QStringLiteral("Voti di Zoè: nessuna pratica completa."));

    const QVector<Pratica> una = a.pratiche({QStringLiteral("Nicolò")});
    QCOMPARE(una.size(), 1);
    const auto punto = puntiDelGrafico(una);
    std::unique_ptr<QChart> grafico(nuovoGrafico(punto));
    QCOMPARE(grafico->series().size(), 1);
    // The single point lies inside the axis's range, not on its edge.
    auto* asse = qobject_cast<QDateTimeAxis*>(grafico->axes(Qt::Horizontal).constFirst());
    QVERIFY(asse);
    // Both comparisons are strict: the axis must be widened around a single point, not start or
    // end on it.
    QVERIFY(asse->min().toMSecsSinceEpoch() < punto[2].first().x());
    QVERIFY(asse->max().toMSecsSinceEpoch() > punto[2].first().x());
}

void TestArchivioDocente::sbagliate()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    // The class: operation 3 was in all seven practices; 6 and 9 in six (the third pupil answered five);
    // the rest of the missed ones in the five complete practices. Right-only operations never appear.
    const QVector<SommaSbagliata> classe = a.sbagliate({}, {}, 100);
    // Thirteen sums were ever answered wrongly. Each first addend is 10 plus a multiple of 3, for
    // example 13, 16 and 19 for the first three.
    QCOMPARE(classe.size(), 13);
    QCOMPARE(classe[0].primo, 13);
    QCOMPARE(classe[0].secondo, 197);
    QCOMPARE(classe[0].forma, 1);
    QCOMPARE(classe[0].sbagliate, 7);
    QCOMPARE(classe[0].chieste, 7);
    QCOMPARE(classe[1].primo, 16);
    QCOMPARE(classe[1].sbagliate, 6);
    QCOMPARE(classe[2].primo, 19);
    QCOMPARE(classe[2].sbagliate, 6);
    for (int i = 3; i < classe.size(); ++i)
        QCOMPARE(classe[i].sbagliate, 5);
    for (const SommaSbagliata& s : classe)
        QCOMPARE((s.primo - 10) % 3, 0);
    // The last argument caps the list: with 2, only the two most-missed sums come back.
    QCOMPARE(a.sbagliate({}, {}, 2).size(), 2);

    // One pupil, all spellings joined: Anna missed operations 3, 6 and 9 in four practices.
    const Alunno anna = *cerca(a.alunni(), QStringLiteral("Anna"));
    const QVector<SommaSbagliata> suoi = a.sbagliate(anna.varianti, {}, 100);
    QCOMPARE(suoi.size(), 13);
    QCOMPARE(suoi[0].sbagliate, 4);
    QCOMPARE(suoi[2].sbagliate, 4);
    QCOMPARE(suoi[3].sbagliate, 3);
    // A period: November only, Anna's two practices there.
    QCOMPARE(a.sbagliate(anna.varianti, {QDate(2026, 11, 1), {}}, 100)[0].sbagliate, 2);
}

void TestArchivioDocente::cancellaSoloQuellAlunno()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    const Alunno anna = *cerca(a.alunni(), QStringLiteral("Anna"));
    // The return value is the number of practices deleted: all four of Anna's spellings.
    QCOMPARE(a.cancellaAlunno(anna.varianti), 4);
    QCOMPARE(a.contaPratiche(), 3);
    const QVector<Alunno> rimasti = a.alunni();
    QCOMPARE(rimasti.size(), 2);
    QVERIFY(!cerca(rimasti, QStringLiteral("Anna")));
    QCOMPARE(cerca(rimasti, QStringLiteral("Nicolò"))->complete, 2);
    QCOMPARE(cerca(rimasti, prova::kNomeDifficile)->incompiute, 1);
    // Their operations went with them; the others' are whole.
    ArchivioLocale lettore;
    QVERIFY(lettore.apri(percorsoArchivioPredefinito()));
    QSqlQuery q(lettore.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM operazioni")) && q.next());
    // 85 operations remain: Nicolò's two practices of 40 each and the third pupil's 5. Anna's 130
    // are gone.
    QCOMPARE(q.value(0).toInt(), 40 + 40 + 5);
    // The SQLite file is checked after the deletion as well as the counts.
    QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
}

void TestArchivioDocente::cancellaPrimaDiUnGiorno()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    // Before the 3rd of October: Anna's first and Nicolò's first.
    QCOMPARE(a.cancellaPrimaDi(QDate(2026, 10, 3)), 2);
    QCOMPARE(a.contaPratiche(), 5);
    // Nothing remains up to and including the 2nd of October.
    QCOMPARE(a.contaPratiche({{}, QDate(2026, 10, 2)}), 0);
}

void TestArchivioDocente::csvLettoDaPython()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    const QString file = m_cartella->filePath(QStringLiteral("pratiche.csv"));
    QFile uscita(file);
    QVERIFY(uscita.open(QIODevice::WriteOnly));
    QString errore;
    QVERIFY2(esportaPratiche(a, {}, uscita, &errore), qPrintable(errore));
    uscita.close();
    const QList<QStringList> righe = prova::leggiCsvConPython(file);
    // Eight rows: a header and one row for each of the seven practices.
    QCOMPARE(righe.size(), 8);
    // Fields are separated by ';'. Only the first twelve headers are fixed here.
    QCOMPARE(righe[0].mid(0, 12),
             QString("id;nome;computer;inizio;fine;fascia;modo;completa;risposte;esatte;voto;giudizio").split(u';'));
    QStringList nomi;
    for (const QStringList& r : righe.mid(1))
        nomi.append(r[1]);
    QVERIFY2(nomi.contains(prova::kNomeDifficile), qPrintable(nomi.join(u'|')));
    QVERIFY(nomi.contains(QStringLiteral(" anna ")));
    QVERIFY(nomi.contains(QStringLiteral("NICOLÒ")));
    // The first practice by its start, field by field.
    QCOMPARE(righe[1].mid(3, 10), (QStringList{"2026-10-01T09:00:00+02:00", "2026-10-01T09:00:00+02:00", "1",
                                               "Trova la somma", "1", "40", "27", "6", "BUONO", "400"}));
}

void TestArchivioDocente::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("pratiche");
    QTest::addRow("tutto, su standard output") << QStringList{"--esporta", "-"} << 7;
    // The dates are given in two forms, ISO and dd/MM/yyyy, and the October figure is the same 5
    // as in periodo().
    QTest::addRow("in un file, ottobre") << QStringList{"--da", "2026-10-01", "--a", "31/10/2026", "--esporta", "FILE"}
                                         << 5;
    // Options are also accepted in the "--name=value" form.
    QTest::addRow("locale, da novembre") << QStringList{"--locale", "--da=2026-11-01", "--esporta=FILE"} << 2;
}

void TestArchivioDocente::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    const QString file = m_cartella->filePath(QStringLiteral("uscita.csv"));
    // FILE stands for the output path inside the test's folder, so every row can be read by the
    // same Python reader.
    argomenti.replaceInStrings(QStringLiteral("FILE"), file);
    QProcess programma;
    programma.setProgram(QStringLiteral(NUMERELLA_REGISTRO_PROGRAMMA));
    programma.setArguments(argomenti);
    programma.start();
    QVERIFY(programma.waitForFinished(60000));
    QCOMPARE(programma.exitCode(), 0);
    const QByteArray standard = programma.readAllStandardOutput();
    // With "-" the CSV arrives on standard output; it is saved to the file so it is parsed like
    // the other rows. When the CSV goes to a file, nothing may reach standard output.
    if (argomenti.contains(QStringLiteral("-"))) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(standard);
    } else {
        QVERIFY(standard.isEmpty());
    }
    const QList<QStringList> righe = prova::leggiCsvConPython(file);
    QFETCH(int, pratiche);
    // One header row plus the expected number of practices.
    QCOMPARE(righe.size(), pratiche + 1);
    QCOMPARE(righe[0][0], QStringLiteral("id"));
}

void TestArchivioDocente::archivioGuasto_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QList<ErroreRegistro::Tipo>>("tipi");
    using T = ErroreRegistro::Tipo;
    // An empty content removes the file and writes nothing in its place: the store is absent.
    QTest::addRow("assente") << QByteArray() << "Su questo computer non c'è ancora un registro"
                             << QList<T>{T::NonApribile};
    // A 40-byte block that starts with SQLite's header, NUL included, is repeated 200 times. The
    // engine may report it either as corrupt or as not a database, and both kinds are accepted.
    QTest::addRow("danneggiato") << QByteArray("SQLite format 3\0garbage garbage garbage", 40).repeated(200)
                                 << "Il registro di questo computer è danneggiato o non è un registro"
                                 << QList<T>{T::Corrotto, T::NonUnArchivio};
    QTest::addRow("un altro file") << QByteArray("id;nome\n1;Anna\n") << "Il registro di questo computer"
                                   << QList<T>{T::NonUnArchivio};
}

void TestArchivioDocente::archivioGuasto()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, messaggio);
    const QString percorso = percorsoArchivioPredefinito();
    QVERIFY(QFile::remove(percorso));
    // The write-ahead log and shared-memory files left by init are removed too, so only the
    // content written here is read.
    QFile::remove(percorso + QStringLiteral("-wal"));
    QFile::remove(percorso + QStringLiteral("-shm"));
    if (!contenuto.isEmpty()) {
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    Letture a(percorso);
    QVERIFY(!a.apri());
    QVERIFY2(a.errore().startsWith(messaggio), qPrintable(a.errore()));
    // The kind comes from the engine's code, whatever the words.
    QFETCH(QList<ErroreRegistro::Tipo>, tipi);
    QVERIFY2(tipi.contains(a.guasto().tipo), qPrintable(a.guasto().codice));
    // Nothing is created or changed by a reader.
    QCOMPARE(QFileInfo(percorso).size(), qint64(contenuto.size()));
    QCOMPARE(QFileInfo::exists(percorso), !contenuto.isEmpty());
}

void TestArchivioDocente::elencoDellaClasseInPdf()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    prova::MessaggiFinti messaggi;
    FabbricaStampanteQt stampanti(messaggi);
    // The printouts need a Courier font; without one the test is skipped, not failed.
    if (!stampanti.elencoFont().contains(QStringLiteral("Courier New")) &&
        !stampanti.elencoFont().contains(QStringLiteral("Courier")))
        QSKIP("no Courier font on this machine");
    const QString pdf = m_cartella->filePath(QStringLiteral("elenco.pdf"));
    stampanti.impostaFileOutput(pdf);
    // Enough pupils for two sheets: the class's three, then more names.
    QVector<Alunno> alunni = a.alunni();
    // Sixty more names, from "Alunno 01" to "Alunno 60", push the list onto a second sheet.
    for (int i = 1; i <= 60; ++i) {
        Alunno x;
        x.nome = QStringLiteral("Alunno %1").arg(i, 2, 10, QLatin1Char('0'));
        x.complete = i;
        alunni.append(x);
    }
    QVERIFY(stampaElenco(stampanti, messaggi, alunni, QDate(2026, 12, 12)));
    QVERIFY2(messaggi.problemi().isEmpty(), qPrintable(messaggi.problemi()));
    const QString testo =
        prova::esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(testo.contains(QStringLiteral("ANNO SCOLASTICO 2026/2027")), qPrintable(testo));
    QVERIFY(testo.contains(QStringLiteral("Elenco della classe al 12/12/2026")));
    // Anna's row shows 3 complete, 1 unfinished, her last date, a mean of 8,0, a best of 10, and
    // 760/130 ≈ 5.85 printed with one decimal as 5,8.
    QVERIFY(testo.contains(QRegularExpression(QStringLiteral("Anna\\s+3\\s+1\\s+20/11/2026\\s+8,0\\s+10\\s+5,8"))));
    QVERIFY(testo.contains(QRegularExpression(QStringLiteral("(?i)Nicolò\\s+2\\s+0"))));
    QVERIFY(testo.contains(QStringLiteral("Alunno 60")));
    QCOMPARE(prova::paginePdf(pdf), 2);
    // The heading is printed once on each of the two pages.
    QCOMPARE(testo.count(QStringLiteral("ANNO SCOLASTICO")), 2);
    // The school year changes between the 31st of August and the 1st of September.
    QCOMPARE(annoScolastico(QDate(2027, 8, 31)), QStringLiteral("2026/2027"));
    QCOMPARE(annoScolastico(QDate(2027, 9, 1)), QStringLiteral("2027/2028"));
}

void TestArchivioDocente::foglioDellaPraticaInPdf()
{
    Letture a(percorsoArchivioPredefinito());
    apri(a);
    const QVector<Pratica> pratiche = a.pratiche({QStringLiteral("Anna")});
    const std::optional<DettaglioPratica> d = a.pratica(pratiche.first().id);
    QVERIFY(d);
    prova::MessaggiFinti messaggi;
    FabbricaStampanteQt stampanti(messaggi);
    if (!stampanti.elencoFont().contains(QStringLiteral("Courier New")) &&
        !stampanti.elencoFont().contains(QStringLiteral("Courier")))
        QSKIP("no Courier font on this machine");
    const QString pdf = m_cartella->filePath(QStringLiteral("pratica.pdf"));
    stampanti.impostaFileOutput(pdf);
    QVERIFY(stampaPratica(stampanti, messaggi, *d));
    const QString testo =
        prova::esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(testo.contains(QStringLiteral("SCUOLA ELEMENTARE DI")));
    // The layout's blanks are pdftotext's guess: words are compared, not blanks.
    const QString parole = testo.simplified();
    for (const Operazione& o : d->operazioni)
        QVERIFY2(parole.contains(o.riga.simplified()), qPrintable(o.riga));
    // The fourth exercise's time, 100 s, matches the practice's tempi.
    QVERIFY(testo.contains(QStringLiteral("Eser. n.4: Tempo tot. 100 secondi")));
    QCOMPARE(prova::paginePdf(pdf), 1);
}

void TestArchivioDocente::serverDellaScuola()
{
    prova::ServerPostgres server;
    // A missing server fails this test rather than skipping it.
    if (!server.avvia())
        QFAIL(qPrintable(server.errore()));
    {
        // The writer is closed at the end of its block, before the reader opens the store.
        ArchivioServer scrittore;
        QVERIFY2(scrittore.apri(server.configurazione()), qPrintable(scrittore.errore()));
        for (const PraticaRegistrata& p : prova::classeDiProva())
            QVERIFY2(scrittore.invia(p), qPrintable(scrittore.errore()));
    }
    const ConfigurazioneServer c = server.configurazione();
    // The server's settings are copied field by field into the teacher's settings type.
    ImpostazioniServer imp;
    imp.host = c.host;
    imp.porta = c.porta;
    imp.database = c.database;
    imp.utente = c.utente;
    imp.sslmode = c.sslmode;
    {
        Letture a(configurazioneServer(imp));
        QVERIFY2(a.apri(), qPrintable(a.errore()));
        QCOMPARE(a.contaPratiche(), 7);
        const QVector<Alunno> alunni = a.alunni();
        QCOMPARE(alunni.size(), 3);
        const Alunno anna = *cerca(alunni, QStringLiteral("Anna"));
        QCOMPARE(anna.complete, 3);
        QCOMPARE(anna.media(), 8.0);
        QCOMPARE(anna.secondi, 760);
        QCOMPARE(a.pratiche(anna.varianti).size(), 4);
        const std::optional<DettaglioPratica> d = a.pratica(a.pratiche(anna.varianti).first().id);
        QVERIFY2(d, qPrintable(a.errore()));
        QCOMPARE(d->operazioni.size(), 40);
        QCOMPARE(d->tempi[3], 100);
        // The most-missed sum is the same as in the local store: wrong in all seven practices.
        QCOMPARE(a.sbagliate({}, {}, 1).value(0).sbagliate, 7);
        // Nothing is left waiting to be sent.
        QCOMPARE(a.statoInvio().inAttesa, 0);
    }
    // A role that may read but not delete: refused, and said so; nothing is gone.
    bool ok = false;
    // The role gets SELECT only, on the tables and the views, and nothing that would allow a
    // deletion.
    server.psql(QStringLiteral("CREATE ROLE sola_lettura LOGIN; GRANT SELECT ON pratica, operazione, pratiche, "
                               "operazioni TO sola_lettura;"),
                QStringLiteral("postgres"), &ok);
    QVERIFY(ok);
    {
        ImpostazioniServer lettore = imp;
        lettore.utente = QStringLiteral("sola_lettura");
        Letture a(configurazioneServer(lettore));
        QVERIFY2(a.apri(), qPrintable(a.errore()));
        // -1 marks a refused deletion, and the error's kind is Permesso.
        QCOMPARE(a.cancellaAlunno({QStringLiteral("Anna")}), -1);
        QVERIFY2(a.errore().contains(QStringLiteral("ruolo dell'insegnante")), qPrintable(a.errore()));
        QCOMPARE(a.guasto().tipo, ErroreRegistro::Tipo::Permesso);
    }
    {
        // Nothing is gone (counted from the pupils' totals, which the teacher's role reads).
        Letture a(configurazioneServer(imp));
        QVERIFY(a.apri());
        QCOMPARE(a.contaPratiche(), 7);
        const Alunno nicolo = *cerca(a.alunni(), QStringLiteral("Nicolò"));
        QCOMPARE(a.cancellaAlunno(nicolo.varianti), 2);
        QCOMPARE(a.contaPratiche(), 5);
        // 135 operations remain: the 215 of the seven practices minus Nicolò's 80.
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM operazione")).trimmed(), QStringLiteral("135"));
    }
    // A server that is not there: an Italian message, no wait beyond the time-out.
    server.ferma();
    Letture a(configurazioneServer(imp));
    QVERIFY(!a.apri());
    QVERIFY2(a.errore().startsWith(QStringLiteral("Il server della scuola non risponde o rifiuta l'accesso")),
             qPrintable(a.errore()));
    QCOMPARE(a.guasto().tipo, ErroreRegistro::Tipo::Connessione);
}

QTEST_MAIN(TestArchivioDocente)
#include "TestArchivioDocente.moc"
