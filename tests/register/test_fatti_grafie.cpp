// A pupil's facts for the review follow the pupil of the roster, not the spelling: every spelling the pupil
// owns (the name to type, those assigned) in this year and in the years the class moved up from, on a
// SQLite file and on a private PostgreSQL server alike; never the facts of another pupil who typed the same
// name in another year.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/roster/Classi.h"
#include "register/reads/Fatti.h"

#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace numerella;

namespace {

using prova::praticaCon;

// The facts' first numbers, which the fixture makes tell where each answer came from.
std::set<long> primi(const std::vector<StoriaFatto>& storie)
{
    std::set<long> s;
    for (const StoriaFatto& f : storie)
        s.insert(f.fatto.primo);
    return s;
}

QString iso(const QDate& giorno)
{
    return giorno.toString(Qt::ISODate) + QStringLiteral("T09:00:00+01:00");
}

} // namespace

class TestFattiGrafie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_server.avvia(), qPrintable(m_server.errore())); }
    void init() { QVERIFY2(m_server.azzera({}), qPrintable(m_server.errore())); }

    void perAlunno_data();
    void perAlunno();

private:
    prova::ServerPostgres m_server;
};

void TestFattiGrafie::perAlunno_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QList<long>>("attesi");
    for (const bool server : {false, true}) {
        const char* dove = server ? "server" : "file";
        // Anna's own name this year and last (her class moved up), the misspelling assigned to her, and a
        // practice of her name from before any roster.
        QTest::addRow("%s: Anna", dove) << server << QStringLiteral("Anna") << QList<long>{1, 2, 3, 9};
        QTest::addRow("%s: la grafia assegnata", dove) << server << QStringLiteral(" ANAN ") << QList<long>{1, 2, 3, 9};
        // This year's Marco is not last year's Marco of a class that did not move up.
        QTest::addRow("%s: un altro Marco", dove) << server << QStringLiteral("Marco") << QList<long>{5};
        // A pupil of last year whose class has not moved up yet.
        QTest::addRow("%s: classe non ancora passata", dove) << server << QStringLiteral("Pia") << QList<long>{6};
        // A name of no pupil: its own practices, as before the roster.
        QTest::addRow("%s: nessun alunno", dove) << server << QStringLiteral("Zeno") << QList<long>{7};
        QTest::addRow("%s: nessuna risposta", dove) << server << QStringLiteral("Nessuno") << QList<long>{};
    }
}

void TestFattiGrafie::perAlunno()
{
    QFETCH(bool, server);
    QFETCH(QString, nome);
    QFETCH(QList<long>, attesi);
    QTemporaryDir cartella;
    ArchivioLocale locale;
    ArchivioServer remoto;
    QVERIFY2(server ? remoto.apri(m_server.configurazione())
                    : locale.apri(cartella.filePath(QStringLiteral("registro.sqlite"))),
             qPrintable(server ? remoto.errore() : locale.errore()));
    QSqlDatabase& db = server ? remoto.connessione() : locale.connessione();
    const auto scrivi = [&](const QString& chi, const QDate& giorno, long primo) {
        const PraticaRegistrata p = praticaCon(chi, iso(giorno), {{primo, 1, 1, true, 1500}});
        return server ? remoto.invia(p) : locale.scrivi(p, true);
    };

    // This school year (the server's and the PC's clock decide it) and the two before.
    const QString anno = annoScolastico(QDate::currentDate());
    const QDate inizio(anno.left(4).toInt(), 9, 1);
    const QString scorso = annoScolastico(inizio.addDays(-1));
    ErroreRegistro e;
    const auto c1a = aggiungiClasse(db, scorso, QStringLiteral("1A"), &e);
    const auto c1b = aggiungiClasse(db, scorso, QStringLiteral("1B"), &e);
    QVERIFY2(c1a && c1b, qPrintable(e.testo));
    QVERIFY(aggiungiIscritto(db, *c1a, QStringLiteral("Rossi"), QStringLiteral("Anna"), QStringLiteral("Anna"), &e));
    QVERIFY(aggiungiIscritto(db, *c1b, QStringLiteral("Neri"), QStringLiteral("Marco"), QStringLiteral("Marco"), &e));
    QVERIFY(aggiungiIscritto(db, *c1b, {}, QStringLiteral("Pia"), QStringLiteral("Pia"), &e));
    const auto nuove = passaAllAnnoSeguente(db, {{*c1a, QStringLiteral("2A")}}, {}, &e);
    QVERIFY2(nuove && nuove->size() == 1, qPrintable(e.testo));
    QVERIFY(aggiungiIscritto(db, nuove->at(0), QStringLiteral("Bruni"), QStringLiteral("Marco"),
                             QStringLiteral("Marco"), &e));
    const auto iscritti = iscrittiDellaClasse(db, nuove->at(0), &e);
    QVERIFY2(iscritti && iscritti->size() == 2, qPrintable(e.testo));
    const qint64 anna = iscritti->at(0).nome == QStringLiteral("Anna") ? iscritti->at(0).id : iscritti->at(1).id;

    QVERIFY(scrivi(QStringLiteral("Anna"), inizio.addYears(-2), 9));
    QVERIFY(scrivi(QStringLiteral("Anna"), inizio.addDays(-100), 1));
    QVERIFY(scrivi(QStringLiteral("Marco"), inizio.addDays(-100), 4));
    QVERIFY(scrivi(QStringLiteral("Pia"), inizio.addDays(-90), 6));
    QVERIFY(scrivi(QStringLiteral("anna"), inizio.addDays(10), 2));
    QVERIFY(scrivi(QStringLiteral("Anan"), inizio.addDays(11), 3));
    QVERIFY(scrivi(QStringLiteral("Marco"), inizio.addDays(12), 5));
    QVERIFY(scrivi(QStringLiteral("Zeno"), inizio.addDays(13), 7));
    QVERIFY2(assegnaGrafia(db, QStringLiteral("Anan"), anna, &e), qPrintable(e.testo));

    const auto storie = leggiFatti(db, nome, &e);
    QVERIFY2(storie, qPrintable(e.testo));
    const std::set<long> letti = primi(*storie);
    QCOMPARE(QList<long>(letti.begin(), letti.end()), attesi);
}

QTEST_GUILESS_MAIN(TestFattiGrafie)
#include "test_fatti_grafie.moc"
