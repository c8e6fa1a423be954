// The reads and exports limited to a class of the roster, on the PC's file and on the private server: two
// classes of this school year, a pupil with a spelling assigned to it, a pupil whose name another pupil typed
// in the year before, a name of no pupil. Each read and each export takes back exactly its class's practices,
// and a pupil of the roster is one pupil whatever it typed, never another of the same name in another year.
#include "ArchivioVecchio.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"

#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "teacher/actions/Csv.h"
#include "teacher/data/FiloRegistro.h"
#include "teacher/data/Registro.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/views/VistaAlunno.h"
#include "teacher/views/VistaSbagliate.h"
#include "teacher/window/FinestraRegistro.h"

#include "FakePlatform.h"
#include "FakePrinter.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <map>

using namespace numerella;
using namespace numerella::docente;

namespace {

// One practice of the fixture: the name typed, the day, its answers (operation n asks 10 + n and 200 - n,
// missed when n % 3 == 0), and the row of the Pupils list it belongs to ("name#class", the name alone for
// no pupil).
struct Prova
{
    // The name as the pupil typed it, stored as is, and the date alone in ISO form, to which
    // registrata adds the clock times.
    QString nome, giorno;
    // The number of operations in the practice; every expected read is derived from it. For
    // example, 4 operations give 4 facts tried and 4 / 3 = 1 missed sum.
    int risposte;
    // riga groups the expected rows and classe drives the class filter. An empty classe belongs to
    // no class, so that practice is chosen only when no class is asked for.
    QString riga, classe;
};

// This year 2A has three practices (Anna twice, Luca once) and 4B has one (Bruno), while two
// practices have no class. 1A, of 2025/2026, has the March Luca. The six distinct riga values are
// the six rows of the Pupils list for all classes.
const QList<Prova> kPratiche{
    {QStringLiteral("Anna"), QStringLiteral("2026-10-01"), 1, QStringLiteral("Anna#2A"), QStringLiteral("2A")},
    {QStringLiteral(" ana "), QStringLiteral("2026-10-02"), 2, QStringLiteral("Anna#2A"), QStringLiteral("2A")},
    {QStringLiteral("Luca"), QStringLiteral("2026-10-03"), 4, QStringLiteral("Luca#2A"), QStringLiteral("2A")},
    // Bruno never typed his name to type, only a spelling assigned to him.
    {QStringLiteral("Brnuo"), QStringLiteral("2026-10-04"), 8, QStringLiteral("Bruno#4B"), QStringLiteral("4B")},
    // Another Luca, of the year before.
    {QStringLiteral("Luca"), QStringLiteral("2026-03-10"), 16, QStringLiteral("Luca#1A"), QStringLiteral("1A")},
    {QStringLiteral("Zeta"), QStringLiteral("2026-10-05"), 32, QStringLiteral("Zeta"), QString()},
    // No pupil had this name in the year before: typed as this year's Anna types it.
    {QStringLiteral("Anna"), QStringLiteral("2026-03-11"), 5, QStringLiteral("Anna"), QString()},
};

// prova::pratica builds the answers from the count. Because inizio is the day followed by a fixed
// time, the first ten characters of inizio give back giorno, which every read of days below relies
// on.
PraticaRegistrata registrata(const Prova& p)
{
    PraticaRegistrata r = prova::pratica(p.nome, p.risposte);
    r.inizio = p.giorno + QStringLiteral("T09:15:07+01:00");
    r.fine = p.giorno + QStringLiteral("T09:31:40+01:00");
    return r;
}

// Filters the fixture by class and by an inclusive date range; an empty class or an invalid date
// leaves that side open. For example, 2A from 2026-10-02 to 2026-10-04 keeps " ana " and the Luca
// of 10-03, while Brnuo's 10-04 falls out by class.
QList<Prova> dellaClasse(const QString& classe, const QDate& da = {}, const QDate& a = {})
{
    QList<Prova> scelte;
    for (const Prova& p : kPratiche) {
        const QDate giorno = QDate::fromString(p.giorno, Qt::ISODate);
        if ((classe.isEmpty() || p.classe == classe) && (!da.isValid() || giorno >= da) &&
            (!a.isValid() || giorno <= a))
            scelte.append(p);
    }
    return scelte;
}

QString nomeDellaRiga(const QString& riga)
{
    // "Anna#2A" gives "Anna", and "Zeta", which has no '#', comes back whole.
    return riga.section(u'#', 0, 0);
}

// The fixture's practices grouped by their row: "name=what" sorted.
QString perRiga(const QList<Prova>& pratiche, const std::function<QString(const QList<Prova>&)>& cosa)
{
    // Grouping by riga keeps same-name pupils apart: Anna#2A and Anna, and Luca#2A and Luca#1A,
    // each give their own entry.
    std::map<QString, QList<Prova>> righe;
    for (const Prova& p : pratiche)
        righe[p.riga].append(p);
    QStringList testi;
    for (const auto& [riga, sue] : righe)
        testi << nomeDellaRiga(riga) + u'=' + cosa(sue);
    // The "name=what" strings are sorted, not the rows, matching the sort perAlunno applies to
    // what the store returns. With all classes, the alunni read expects "Anna=1 Anna=2 Bruno=1
    // Luca=1 Luca=1 Zeta=1".
    testi.sort();
    return testi.join(u' ');
}

// Taken by value, so the caller's list stays as it was. The sorted, comma-joined days make each
// comparison independent of the order in which the store returns practices.
QString giorni(QStringList elenco)
{
    elenco.sort();
    return elenco.join(u',');
}

QString giorniDi(const QList<Prova>& pratiche)
{
    QStringList g;
    for (const Prova& p : pratiche)
        g << p.giorno;
    return giorni(g);
}

// quanto turns an operation count into what is counted: tutte counts every fact tried, and
// sbagliate counts the missed sums. For 2A, tutte gives 1 + 2 + 4 = 7 and sbagliate gives 0 + 0 +
// 1 = 1.
int somma(const QList<Prova>& pratiche, int (*quanto)(int))
{
    int s = 0;
    for (const Prova& p : pratiche)
        s += quanto(p.risposte);
    return s;
}

// A pupil's facts are those of its longest practice.
int fattiDiUnAlunno(const QList<Prova>& pratiche)
{
    // Operation n asks the same fact in every practice, so a practice of r operations asks facts 1
    // to r and the longest one covers the rest. Anna#2A's practices of 1 and 2 operations give 2.
    int fatti = 0;
    for (const Prova& p : pratiche)
        fatti = std::max(fatti, p.risposte);
    return fatti;
}

// The class map counts each pupil once per fact met.
int fattiDellaClasse(const QList<Prova>& pratiche)
{
    // Takes the per-row maximum and then sums the rows. For 2A this is Anna#2A 2 + Luca#2A 4 = 6,
    // while the attempts of 2A total 7.
    std::map<QString, QList<Prova>> righe;
    for (const Prova& p : pratiche)
        righe[p.riga].append(p);
    int fatti = 0;
    for (const auto& [riga, sue] : righe)
        fatti += fattiDiUnAlunno(sue);
    return fatti;
}

int tutte(int r)
{
    return r;
}

int sbagliate(int r)
{
    // Counts the n from 1 to r with n % 3 == 0: 4 gives 1, 16 gives 5 and 32 gives 10.
    return r / 3;
}

// The CSV read back: its rows split at ';' (no field of the fixture is quoted), the header first.
QList<QStringList> righeCsv(const QByteArray& byte)
{
    QList<QStringList> righe;
    QString testo = QString::fromUtf8(byte);
    // Drops the byte order mark that may open the text, so the header's first field compares as
    // written.
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    // Rows end in CRLF; SkipEmptyParts drops the empty piece after the last line end.
    for (const QString& riga : testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        righe << riga.split(u';');
    return righe;
}

} // namespace

// Fills a local SQLite store and a PostgreSQL server with the same fixture, then checks every
// class-limited read on both. The stores are filled once in initTestCase, and only cancellazioni
// deletes from them.
class TestFiltroClasse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void letture_data();
    void letture();
    void vistaAlunni();
    void rigaDiComando_data();
    void rigaDiComando();
    void finestraCancellaUnAlunno();
    void registroSenzaClassi();
    void classeConChiNonHaPraticato();
    // Last: it changes the stores.
    void cancellazioni_data();
    // Qt Test runs the private slots in the order they are declared, so this deleting test sees
    // stores that no earlier test has changed.
    void cancellazioni();

private:
    // Writes the fixture's practices and roster to a store: the classes' ids by name.
    bool riempi(QSqlDatabase& db, const std::function<bool(const PraticaRegistrata&)>& scrivi);
    // Opens the reader for "sqlite" (the default store) or for any other engine name (the server).
    std::unique_ptr<Letture> apri(const QString& motore);

    // Holds the XDG folders, and with them the default store, plus the old-version copy made by
    // registroSenzaClassi.
    QTemporaryDir m_cartella;
    prova::ServerPostgres m_server;
    // Each store gives its classes its own ids, so the ids are kept per engine; riempi fills them.
    QHash<QString, QHash<QString, qint64>> m_classi; // by engine, by name
};

bool TestFiltroClasse::riempi(QSqlDatabase& db, const std::function<bool(const PraticaRegistrata&)>& scrivi)
{
    // The practices are written before any class or pupil exists. The reads must still give them
    // to roster pupils by typed name and assigned spelling.
    for (const Prova& p : kPratiche)
        if (!scrivi(registrata(p)))
            return false;
    ErroreRegistro errore;
    const auto a2 = aggiungiClasse(db, QStringLiteral("2026/2027"), QStringLiteral("2A"), &errore);
    const auto b4 = aggiungiClasse(db, QStringLiteral("2026/2027"), QStringLiteral("4B"), &errore);
    // 1A belongs to 2025/2026, so its Luca shares his name with 2A's Luca from another year.
    const auto a1 = aggiungiClasse(db, QStringLiteral("2025/2026"), QStringLiteral("1A"), &errore);
    if (!a2 || !b4 || !a1)
        return false;
    const auto anna =
        aggiungiIscritto(db, *a2, QStringLiteral("Rossi"), QStringLiteral("Anna"), QStringLiteral("Anna"), &errore);
    const auto bruno =
        aggiungiIscritto(db, *b4, QStringLiteral("Bianchi"), QStringLiteral("Bruno"), QStringLiteral("Bruno"), &errore);
    // Both Lucas enrol under the same name, so only class and year tell them apart. "Ana" is
    // assigned to Anna so that the typed " ana " is expected under Anna#2A, and "Brnuo" is
    // assigned to Bruno, who never typed his own name.
    const bool fatto =
        anna && bruno &&
        aggiungiIscritto(db, *a2, QStringLiteral("Verdi"), QStringLiteral("Luca"), QStringLiteral("Luca"), &errore) &&
        aggiungiIscritto(db, *a1, QStringLiteral("Neri"), QStringLiteral("Luca"), QStringLiteral("Luca"), &errore) &&
        assegnaGrafia(db, QStringLiteral("Ana"), *anna, &errore) &&
        assegnaGrafia(db, QStringLiteral("Brnuo"), *bruno, &errore);
    if (!fatto) {
        qWarning() << errore.testo;
        return false;
    }
    // Keyed by the same engine names that letture_data and apri use.
    const QString motore = db.driverName() == u"QPSQL" ? QStringLiteral("postgres") : QStringLiteral("sqlite");
    m_classi[motore] = {{QStringLiteral("2A"), *a2}, {QStringLiteral("4B"), *b4}, {QStringLiteral("1A"), *a1}};
    return true;
}

void TestFiltroClasse::initTestCase()
{
    QVERIFY(m_cartella.isValid());
    // Points the per-user data and configuration folders into the temporary folder. The default
    // store and settings are therefore created there, and the command-line program started later
    // inherits this environment and reads the same store.
    qputenv("XDG_DATA_HOME", m_cartella.filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella.filePath(QStringLiteral("sistema")).toLocal8Bit());
    {
        ArchivioLocale scrittore;
        QVERIFY2(scrittore.apri(percorsoArchivioPredefinito()), qPrintable(scrittore.errore()));
        QVERIFY(riempi(scrittore.connessione(), [&](const PraticaRegistrata& p) { return scrittore.scrivi(p); }));
    }
    // The server is started here and stopped in cleanupTestCase.
    QVERIFY2(m_server.avvia(), qPrintable(m_server.errore()));
    ArchivioServer scrittore;
    QVERIFY2(scrittore.apri(m_server.configurazione()), qPrintable(scrittore.errore()));
    // The server writer sends practices with invia, where the local one uses scrivi.
    QVERIFY(riempi(scrittore.connessione(), [&](const PraticaRegistrata& p) { return scrittore.invia(p); }));
}

void TestFiltroClasse::cleanupTestCase()
{
    m_server.ferma();
}

std::unique_ptr<Letture> TestFiltroClasse::apri(const QString& motore)
{
    // A failed open is only logged; each caller verifies aperto(), so the test fails at that
    // point.
    auto a = motore == u"sqlite" ? std::make_unique<Letture>(percorsoArchivioPredefinito())
                                 : std::make_unique<Letture>(m_server.configurazione());
    if (!a->apri())
        qWarning() << a->errore();
    return a;
}

// Builds 10 reads for every engine and choice, plus the class map and the facts export for the 4
// choices that name a class: 2 × (6 × 10 + 4 × 2) = 136 rows.
void TestFiltroClasse::letture_data()
{
    QTest::addColumn<QString>("motore");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<QString>("attesa");
    struct Scelta
    {
        QString classe;
        QDate da, a;
    };
    // October 2 to 4 inclusive: for all classes this selects " ana ", the 10-03 Luca and Brnuo.
    const QDate da(2026, 10, 2), a(2026, 10, 4);
    for (const QString& motore : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
        for (const Scelta& s :
             {Scelta{QStringLiteral("2A")}, Scelta{QStringLiteral("4B")}, Scelta{QStringLiteral("1A")}, Scelta{},
              Scelta{QStringLiteral("2A"), da, a}, Scelta{QString(), da, a}}) {
            const QString& classe = s.classe;
            const QList<Prova> sue = dellaClasse(classe, s.da, s.a);
            // Gives row names such as "postgres 2A in ottobre sbagliate"; the date part is added
            // only when a range is set.
            const QString nome = motore + u' ' + (classe.isEmpty() ? QStringLiteral("tutte") : classe) + u' ' +
                                 (s.da.isValid() ? QStringLiteral("in ottobre ") : QString());
            auto riga = [&](const char* lettura, const QString& attesa) {
                QTest::newRow(qPrintable(nome + QLatin1String(lettura)))
                    << motore << classe << s.da << s.a << lettura << attesa;
            };
            riga("contaPratiche", QString::number(sue.size()));
            riga("perOgniPratica", giorniDi(sue));
            riga("alunni", perRiga(sue, [](const QList<Prova>& p) { return QString::number(p.size()); }));
            riga("pratiche", perRiga(sue, giorniDi));
            riga("sbagliate per alunno",
                 perRiga(sue, [](const QList<Prova>& p) { return QString::number(somma(p, sbagliate)); }));
            riga("sbagliate", QString::number(somma(sue, sbagliate)));
            riga("fattiDiAlunni", QString::number(somma(sue, tutte)));
            riga("fatti per alunno",
                 perRiga(sue, [](const QList<Prova>& p) { return QString::number(somma(p, tutte)); }));
            // Each practice has at least one operation (the fewest is 1), so each selected
            // practice has exactly one attempt at the first fact.
            riga("tentativiDiFatto", QString::number(sue.size()));
            riga("esportaPratiche", giorniDi(sue));
            // The class map and the facts export are built only for a chosen class.
            if (!classe.isEmpty()) {
                // The class map counts each pupil once per fact met.
                riga("fattiDiClasse", QString::number(fattiDellaClasse(sue)));
                // Expects the same per-row totals as "fatti per alunno", keyed by pupil name.
                riga("esportaFatti",
                     perRiga(sue, [](const QList<Prova>& p) { return QString::number(somma(p, tutte)); }));
            }
        }
}

void TestFiltroClasse::letture()
{
    QFETCH(QString, motore);
    QFETCH(QString, classe);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(QString, lettura);
    QFETCH(QString, attesa);
    const std::unique_ptr<Letture> a = apri(motore);
    QVERIFY(a->aperto());
    Periodo periodo{dal, al};
    // QHash::value gives 0 for a missing key, so "all classes" leaves classe at 0. The QCOMPARE
    // also catches a named class that has no stored id.
    periodo.classe = m_classi.value(motore).value(classe);
    QCOMPARE(periodo.classe != 0, !classe.isEmpty());
    const SceltaFatti scelta{{}, periodo};

    // Each pupil's row read by the pupil: the pupil of the roster itself, a name of no pupil by its spellings.
    auto perAlunno = [&](const std::function<QString(const Alunno&, const Periodo&)>& cosa) {
        // Each pupil gets its own copy of the period, narrowed to its roster id; that id is 0 for
        // a name of no pupil, so such a name is read by its spellings.
        QStringList testi;
        for (const Alunno& x : a->alunni(periodo)) {
            Periodo suo = periodo;
            suo.iscritto = x.iscritto;
            testi << x.nome + u'=' + cosa(x, suo);
        }
        testi.sort();
        return testi.join(u' ');
    };
    QString letta;
    if (lettura == u"contaPratiche")
        letta = QString::number(a->contaPratiche(periodo));
    else if (lettura == u"perOgniPratica") {
        QStringList g;
        // The comma operator appends the date and then returns true for every practice.
        QVERIFY(a->perOgniPratica(periodo, [&g](const Pratica& p) { return g << p.inizio.left(10), true; }));
        letta = giorni(g);
    } else if (lettura == u"alunni")
        letta = perAlunno([](const Alunno& x, const Periodo&) { return QString::number(x.complete + x.incompiute); });
    else if (lettura == u"pratiche")
        letta = perAlunno([&](const Alunno& x, const Periodo& suo) {
            QStringList g;
            for (const Pratica& p : a->pratiche(x.varianti, suo))
                g << p.inizio.left(10);
            return giorni(g);
        });
    else if (lettura == u"sbagliate per alunno")
        letta = perAlunno([&](const Alunno& x, const Periodo& suo) {
            int chieste = 0;
            // Sums chieste over the pupil's missed sums; the expected value is r / 3 per practice.
            for (const SommaSbagliata& s : a->sbagliate(x.varianti, suo, -1))
                chieste += s.chieste;
            return QString::number(chieste);
        });
    else if (lettura == u"sbagliate") {
        int chieste = 0;
        for (const SommaSbagliata& s : a->sbagliate({}, periodo, -1))
            chieste += s.chieste;
        letta = QString::number(chieste);
    } else if (lettura == u"fattiDiAlunni") {
        const auto fatti = a->fattiDiAlunni(scelta);
        QVERIFY2(fatti, qPrintable(a->errore()));
        int tentativi = 0;
        for (const FattoDiAlunno& f : *fatti)
            tentativi += f.tentativi;
        letta = QString::number(tentativi);
    } else if (lettura == u"fatti per alunno")
        // As the pupil's map asks: the keys of its spellings, and the pupil of the roster.
        letta = perAlunno([&](const Alunno& x, const Periodo& suo) {
            // Builds the keys of the pupil's map from its spellings through chiaveAlunno, next to
            // the roster id held in suo.
            QStringList chiavi;
            for (const QString& v : x.varianti)
                chiavi << chiaveAlunno(v);
            int tentativi = 0;
            // If the read fails, value_or counts 0 attempts, which then differs from any expected
            // non-zero total.
            for (const FattoDiAlunno& f : a->fattiDiAlunni({chiavi, suo}).value_or(QVector<FattoDiAlunno>{}))
                tentativi += f.tentativi;
            return QString::number(tentativi);
        });
    else if (lettura == u"fattiDiClasse") {
        const auto fatti = a->fattiDiClasse(scelta, 3.0);
        QVERIFY2(fatti, qPrintable(a->errore()));
        int alunni = 0;
        for (const FattoDiClasse& f : *fatti)
            alunni += f.alunni;
        letta = QString::number(alunni);
    } else if (lettura == u"tentativiDiFatto") {
        // The first operation of every practice: 11 + 199, the box in the first place.
        const auto tentativi = a->tentativiDiFatto(scelta, {11, 199, 2});
        QVERIFY2(tentativi, qPrintable(a->errore()));
        letta = QString::number(tentativi->size());
    } else if (lettura == u"esportaPratiche") {
        QBuffer uscita;
        uscita.open(QIODevice::WriteOnly);
        QString errore;
        QVERIFY2(esportaPratiche(*a, periodo, uscita, &errore), qPrintable(errore));
        const QList<QStringList> righe = righeCsv(uscita.data());
        // The start column is found by its header name, so the column's position in the export
        // does not matter.
        const int inizio = righe.value(0).indexOf(QStringLiteral("inizio"));
        QStringList g;
        for (const QStringList& r : righe.mid(1))
            g << r.value(inizio).left(10);
        letta = giorni(g);
    } else if (lettura == u"esportaFatti") {
        QBuffer uscita;
        uscita.open(QIODevice::WriteOnly);
        QString errore;
        QVERIFY2(esportaFatti(*a, periodo, 3.0, uscita, &errore), qPrintable(errore));
        std::map<QString, int> tentativi;
        for (const QStringList& r : righeCsv(uscita.data()).mid(1))
            tentativi[r.value(0)] += r.value(4).toInt();
        QStringList testi;
        for (const auto& [nome, n] : tentativi)
            testi << nome + u'=' + QString::number(n);
        letta = testi.join(u' ');
    } else
        QFAIL("lettura sconosciuta");
    // Checked after every kind of read: a read that failed quietly must not pass just because its
    // result matched.
    QVERIFY2(!a->guasto(), qPrintable(a->errore()));
    QCOMPARE(letta, attesa);
}

void TestFiltroClasse::vistaAlunni()
{
    const QString file = percorsoArchivioPredefinito();
    // Opened in the reader's thread, as the window does.
    FiloRegistro lettore([file] {
        auto a = std::make_unique<Letture>(file);
        a->apri();
        return a;
    });
    VistaAlunni vista;
    vista.usaFilo(&lettore);
    QSignalSpy caricata(&vista, &VistaAlunni::caricata);
    QVERIFY(vista.classe()->isHidden());
    vista.ricarica();
    QVERIFY(caricata.wait(10000));
    // The classes arrive before the pupils on the reader's one thread.
    QVERIFY(!vista.classe()->isHidden());
    QStringList voci;
    for (int i = 0; i < vista.classe()->count(); ++i)
        voci << vista.classe()->itemText(i);
    // The combo's items are checked only when the current date falls in school year 2026/2027;
    // otherwise the list is compared with itself. Then 1A, of another year, shows its year.
    const bool quest = annoScolastico(QDate::currentDate()) == u"2026/2027";
    QCOMPARE(voci, quest ? QStringList({"Tutte le classi", "2A", "4B", "1A (2025/2026)"}) : voci);
    // One row per distinct riga of the fixture: six.
    QCOMPARE(vista.totale(), 6);

    // The entry is found by the class id of the SQLite store; changing the selection reloads the
    // list and emits caricata again.
    vista.classe()->setCurrentIndex(vista.classe()->findData(m_classi.value(QStringLiteral("sqlite")).value("2A")));
    QVERIFY(caricata.wait(10000));
    QCOMPARE(vista.periodo().classe, m_classi.value(QStringLiteral("sqlite")).value("2A"));
    QStringList nomi;
    for (const Alunno& a : vista.mostrati())
        nomi << a.nome;
    nomi.sort();
    QCOMPARE(nomi, QStringList({"Anna", "Luca"}));
    // The table's export follows the view.
    QBuffer uscita;
    uscita.open(QIODevice::WriteOnly);
    // Exports the table as shown, so only the two 2A pupils may appear.
    QVERIFY(esportaTabella(*vista.tabellaMostrata(), uscita));
    QStringList esportati;
    for (const QStringList& r : righeCsv(uscita.data()).mid(1))
        esportati << r.value(0);
    esportati.sort();
    QCOMPARE(esportati, nomi);
    // The class list prints that class, by name, under its school year.
    prova::FabbricaStampanteFinta stampanti;
    prova::MessaggiFinti messaggi;
    QVERIFY(vista.stampa(stampanti, messaggi));
    QCOMPARE(stampanti.documenti.size(), 1);
    QStringList righe;
    for (const auto& r : stampanti.documenti[0]->righe)
        righe << r.testo;
    // The first line names the school year of the class, and the second names the class.
    QCOMPARE(righe.value(0), QStringLiteral("REGISTRO DI NUMERELLA.1 - ANNO SCOLASTICO 2026/2027"));
    QCOMPARE(righe.value(1), QStringLiteral("Classe 2A"));
    QCOMPARE(righe.size(), 3 + 2 + 1);
}

void TestFiltroClasse::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("attesa"); // the days exported, or the pupils' names of the facts
    // Both spellings of the year option are used: with '=' here and as a separate argument below.
    const QString anno = QStringLiteral("--anno=2026/2027");
    QTest::newRow("pratiche 2A") << QStringList{"--esporta", "-", "--classe", "2A", anno} << 0
                                 << giorniDi(dellaClasse("2A"));
    QTest::newRow("pratiche 1A dell'anno prima")
        << QStringList{"--esporta", "-", "--classe", "1A", "--anno", "2025/2026"} << 0 << giorniDi(dellaClasse("1A"));
    // The lowercase "2a" must still find class 2A.
    QTest::newRow("fatti 2A") << QStringList{"--esporta-fatti", "-", "--classe", "2a", anno} << 0
                              << QStringLiteral("Anna,Luca");
    // 1A exists, but in 2025/2026, so within 2026/2027 it counts as missing and the program exits
    // with 2.
    QTest::newRow("classe di un altro anno") << QStringList{"--esporta", "-", "--classe", "1A", anno} << 2 << QString();
    QTest::newRow("classe che non c'è") << QStringList{"--esporta-fatti", "-", "--classe", "9Z"} << 2 << QString();
}

void TestFiltroClasse::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, uscita);
    QFETCH(QString, attesa);
    QProcess registro;
    // The child inherits the XDG variables set in initTestCase, so it reads this test's store.
    registro.start(QStringLiteral(NUMERELLA_REGISTRO_PROGRAMMA), argomenti << QStringLiteral("--locale"));
    QVERIFY(registro.waitForFinished(60000));
    const QString errori = QString::fromUtf8(registro.readAllStandardError());
    QCOMPARE(registro.exitCode(), uscita);
    if (uscita != 0) {
        // One line in Italian, naming the class.
        QCOMPARE(errori.count(u'\n'), 1);
        QVERIFY2(errori.contains(QStringLiteral("non c'è la classe")), qPrintable(errori));
        QVERIFY(registro.readAllStandardOutput().isEmpty());
        return;
    }
    const QList<QStringList> righe = righeCsv(registro.readAllStandardOutput());
    QStringList letti;
    const bool fatti = argomenti.contains(QStringLiteral("--esporta-fatti"));
    const int colonna = fatti ? 0 : righe.value(0).indexOf(QStringLiteral("inizio"));
    // Each day or name is kept only once; giorni then sorts them before the comparison.
    for (const QStringList& r : righe.mid(1))
        if (!letti.contains(r.value(colonna).left(fatti ? -1 : 10)))
            letti << r.value(colonna).left(fatti ? -1 : 10);
    QCOMPARE(giorni(letti), attesa);
}

void TestFiltroClasse::finestraCancellaUnAlunno()
{
    // A store of its own: the window deletes.
    QTemporaryDir cartella;
    const QByteArray dati = qgetenv("XDG_DATA_HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", cartella.filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", cartella.filePath(QStringLiteral("config")).toLocal8Bit());
    // riempi replaces the ids of the SQLite store with those of this new store. The guard puts the
    // ids and the XDG variables back for the tests that follow.
    const auto classi = m_classi;
    auto ripristina = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", dati);
        qputenv("XDG_CONFIG_HOME", config);
        m_classi = classi;
    });
    {
        ArchivioLocale scrittore;
        QVERIFY2(scrittore.apri(percorsoArchivioPredefinito()), qPrintable(scrittore.errore()));
        QVERIFY(riempi(scrittore.connessione(), [&](const PraticaRegistrata& p) { return scrittore.scrivi(p); }));
    }
    Impostazioni imp;
    imp.registro.attivo = true;
    // The settings are written into this test's configuration folder, where the window reads them.
    QVERIFY(scriviImpostazioniUtente(imp));
    prova::MessaggiFinti messaggi;
    prova::FabbricaStampanteFinta stampanti;
    {
        FinestraRegistro finestra(ServiziRegistro{messaggi, stampanti, {}, {}, {}, [](QWidget*) { return false; }});
        VistaAlunni* v = finestra.alunni();
        QSignalSpy caricata(v, &VistaAlunni::caricata);
        finestra.show();
        finestra.avvia();
        QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 1, 20000);
        // Two pupils called Luca, of two years, in the list of every class: this year's is chosen.
        int luca = -1;
        const QVector<Alunno> mostrati = v->mostrati();
        for (int r = 0; r < mostrati.size(); ++r)
            if (mostrati[r].nome == u"Luca" && mostrati[r].ultima.startsWith(QStringLiteral("2026-10")))
                luca = r;
        QVERIFY(luca >= 0);
        QCOMPARE(std::count_if(mostrati.cbegin(), mostrati.cend(), [](const Alunno& a) { return a.nome == u"Luca"; }),
                 2);
        // His page and his most-missed sums: his one practice, not the other Luca's.
        QSignalSpy suaPagina(finestra.alunno(), &VistaAlunno::caricata);
        // Emitting activated on the row opens that pupil's page, as a double click would.
        emit v->tabella()->activated(v->modello().index(luca, 0));
        QVERIFY(suaPagina.wait(20000));
        QCOMPARE(finestra.alunno()->modello().rowCount(), 1);
        QSignalSpy sbagliate(finestra.sbagliate(), &VistaSbagliate::caricata);
        finestra.mostraSbagliate();
        QVERIFY(sbagliate.wait(20000));
        // 13 + 197, his third operation, missed once in his practice of four.
        QCOMPARE(finestra.sbagliate()->modello().rowCount(), 1);
        finestra.mostraAlunni();
        v->tabella()->setCurrentIndex(v->modello().index(luca, 0));
        bool chiesto = false;
        // The question's two sentences are joined by a carriage return; the fake answers Si and
        // records that it was asked.
        messaggi.aspetta(QStringLiteral("Vuoi cancellare l'unica pratica di Luca?") + QChar(13) +
                             QStringLiteral("Le pratiche cancellate non si possono recuperare."),
                         Messaggi::SiNoInformazione, QStringLiteral("Cancella le pratiche"), Messaggi::Si,
                         [&chiesto] { chiesto = true; });
        finestra.cancellaAlunno();
        QTRY_VERIFY_WITH_TIMEOUT(chiesto, 20000);
        // The deletion reloads the list, hence a second caricata.
        QTRY_COMPARE_WITH_TIMEOUT(caricata.size(), 2, 20000);
    }
    // The window is gone by now; waiting for every reader thread ensures the file is read only
    // after they have finished.
    QVERIFY(FiloRegistro::attendiTutti(QDeadlineTimer(30000)));
    QVERIFY2(messaggi.problemi().isEmpty(), qPrintable(messaggi.problemi()));
    // Luca of 2A's practice went; that of the Luca of the year before stays.
    Letture a(percorsoArchivioPredefinito());
    QVERIFY(a.apri());
    QStringList g;
    QVERIFY(a.perOgniPratica({}, [&g](const Pratica& p) { return g << p.inizio.left(10), true; }));
    // Only 2026-10-03, the practice of 2A's Luca, is gone.
    QCOMPARE(giorni(g), QStringLiteral("2026-03-10,2026-03-11,2026-10-01,2026-10-02,2026-10-04,2026-10-05"));
}

void TestFiltroClasse::registroSenzaClassi()
{
    // A store older than the roster (version 7), brought up as it is opened: it has no class, and the whole
    // register reads everything, as the store it was copied from does.
    const QString copia = m_cartella.filePath(QStringLiteral("vecchio.sqlite"));
    QString errore;
    // The copy is at version 7; opening it with Letture brings it up to the current schema.
    QVERIFY2(prova::copiaAllaVersione(percorsoArchivioPredefinito(), copia, 7, &errore), qPrintable(errore));
    Letture a(copia);
    QVERIFY2(a.apri(), qPrintable(a.errore()));
    QCOMPARE(versioneSqlite(a.connessione()), versioneSchema());
    QVERIFY(a.classi().isEmpty());
    Periodo periodo;
    // The 2A id comes from the current store. The copy has no classes, so filtering by it matches
    // nothing.
    periodo.classe = m_classi.value(QStringLiteral("sqlite")).value("2A");
    QCOMPARE(a.contaPratiche(periodo), 0);
    QVERIFY(a.alunni(periodo).isEmpty());
    QVERIFY(a.fattiDiAlunni({{}, periodo})->isEmpty());
    // With no filter, all seven fixture practices are counted.
    QCOMPARE(a.contaPratiche(), kPratiche.size());
    Letture attuale(percorsoArchivioPredefinito());
    QVERIFY2(attuale.apri(), qPrintable(attuale.errore()));
    // Formats the unfiltered class map as "first+second:pupils/fluent/toReview", or returns the
    // error text if the read fails.
    const auto classe = [](Letture& l) {
        const auto fatti = l.fattiDiClasse({}, 3.0);
        if (!fatti)
            return l.errore();
        QStringList righe;
        for (const FattoDiClasse& f : *fatti)
            righe << QStringLiteral("%1+%2:%3/%4/%5")
                         .arg(f.fatto.primo)
                         .arg(f.fatto.secondo)
                         .arg(f.alunni)
                         .arg(f.fluenti)
                         .arg(f.daRipassare);
        return righe.join(u' ');
    };
    // Without a class filter the roster does not change the class map, so the copy and the current
    // store agree.
    QCOMPARE(classe(a), classe(attuale));
    QVERIFY(!a.guasto());
}

// A class's list names every pupil of the class: one who never practised (or not in the period) too, with
// nothing counted, and never a pupil of another class.
void TestFiltroClasse::classeConChiNonHaPraticato()
{
    QTemporaryDir cartella;
    // The test uses a file of its own, so the roster here has no part in the other tests.
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    qint64 classe = 0;
    {
        ArchivioLocale archivio;
        QVERIFY2(archivio.apri(file), qPrintable(archivio.errore()));
        ErroreRegistro e;
        const auto c = aggiungiClasse(archivio.connessione(), QStringLiteral("2026/2027"), QStringLiteral("3C"), &e);
        const auto altra =
            aggiungiClasse(archivio.connessione(), QStringLiteral("2026/2027"), QStringLiteral("3D"), &e);
        QVERIFY2(c && altra, qPrintable(e.testo));
        classe = *c;
        QVERIFY(aggiungiIscritto(archivio.connessione(), *c, {}, QStringLiteral("Pia"), QStringLiteral("Pia"), &e));
        QVERIFY(aggiungiIscritto(archivio.connessione(), *c, {}, QStringLiteral("Ugo"), QStringLiteral("Ugo"), &e));
        QVERIFY(aggiungiIscritto(archivio.connessione(), *altra, {}, QStringLiteral("Eva"), QStringLiteral("Eva"), &e));
        // The typed "ugo" is expected to count for the enrolled Ugo.
        QVERIFY(archivio.scrivi(registrata({QStringLiteral("ugo"), QStringLiteral("2026-10-01"), 40, {}, {}}), true));
    }
    Letture a(file);
    QVERIFY2(a.apri(), qPrintable(a.errore()));
    // Formats each row as "name=practices/enrolled", where the last value is 1 for a roster pupil.
    const auto elenco = [&a](const Periodo& periodo) {
        QStringList righe;
        for (const Alunno& x : a.alunni(periodo))
            righe << QStringLiteral("%1=%2/%3").arg(x.nome).arg(x.complete + x.incompiute).arg(x.iscritto != 0);
        righe.sort();
        return righe.join(u' ');
    };
    // Periodo is given as {from, to, class}: no dates, class 3C.
    QCOMPARE(elenco({{}, {}, classe}), QStringLiteral("Pia=0/1 Ugo=1/1"));
    // From November 1 the October practice falls outside, yet Ugo is still listed, with 0.
    QCOMPARE(elenco({QDate(2026, 11, 1), {}, classe}), QStringLiteral("Pia=0/1 Ugo=0/1"));
    // The whole register lists those who practised.
    QCOMPARE(elenco({}), QStringLiteral("Ugo=1/1"));
    QVERIFY(!a.guasto());
}

void TestFiltroClasse::cancellazioni_data()
{
    QTest::addColumn<QString>("motore");
    // Each engine has its own store, so each row deletes the same three practices.
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

void TestFiltroClasse::cancellazioni()
{
    QFETCH(QString, motore);
    const std::unique_ptr<Letture> a = apri(motore);
    QVERIFY(a->aperto());
    // Luca of 2A: exactly his practice, not that of the Luca of the year before.
    qint64 luca = 0;
    // Found through the 2A list, so the id is that of this year's Luca.
    for (const Alunno& x : a->alunni({{}, {}, m_classi.value(motore).value("2A")}))
        if (x.nome == u"Luca")
            luca = x.iscritto;
    QVERIFY(luca != 0);
    // Returns the number of practices deleted: only his one.
    QCOMPARE(a->cancellaAlunno({QStringLiteral("Luca")}, luca), 1);
    // The name of no pupil, by its spelling: not the practice of this year's Anna typed the same way.
    for (const Alunno& x : a->alunni())
        if (x.nome == u"Anna" && x.iscritto == 0)
            QCOMPARE(a->cancellaAlunno(x.varianti), 1);
    // The practices of 4B begun before December: Bruno's only.
    QCOMPARE(a->cancellaPrimaDi(QDate(2026, 12, 1), m_classi.value(motore).value("4B")), 1);
    // Remaining are the 1A Luca (03-10), Anna's two 2A practices (10-01 and 10-02) and Zeta
    // (10-05). Deleted are the 2A Luca (10-03), the classless Anna (03-11) and Bruno's 4B practice
    // (10-04).
    QStringList g;
    QVERIFY(a->perOgniPratica({}, [&g](const Pratica& p) { return g << p.inizio.left(10), true; }));
    QCOMPARE(giorni(g), QStringLiteral("2026-03-10,2026-10-01,2026-10-02,2026-10-05"));
}

QTEST_MAIN(TestFiltroClasse)
#include "TestFiltroClasse.moc"
