// The school's roster on both engines (a SQLite file in a temporary folder, the private PostgreSQL server):
// which practices belong to which pupil, by the name to type and the spellings assigned, year by year; the
// names nobody has; a pupil's data exported and erased to the last row; the year's end.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace numerella;

namespace {

// One store of either engine, opened and brought up to date.
class Archivio
{
public:
    explicit Archivio(bool server, prova::ServerPostgres& pg) : m_server(server)
    {
        if (server) {
            m_remoto = std::make_unique<ArchivioServer>();
            m_aperto = m_remoto->apri(pg.configurazione());
        } else {
            m_file = m_cartella.filePath(QStringLiteral("registro.sqlite"));
            m_locale = std::make_unique<ArchivioLocale>();
            m_aperto = m_locale->apri(m_file);
        }
    }
    bool aperto() const { return m_aperto; }
    QSqlDatabase& db() { return m_server ? m_remoto->connessione() : m_locale->connessione(); }
    bool scrivi(const PraticaRegistrata& p) { return m_server ? m_remoto->invia(p) : m_locale->scrivi(p, true); }
    QString file() const { return m_file; }
    // Every row of every table of the store as text, one line a row, for a search of what must be gone.
    QStringList tutteLeRighe()
    {
        QSqlQuery q(db());
        QStringList tabelle;
        q.exec(m_server ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'")
                        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next())
            tabelle << q.value(0).toString();
        QStringList righe;
        for (const QString& t : tabelle) {
            QSqlQuery r(db());
            if (!r.exec(QStringLiteral("SELECT * FROM ") + t))
                righe << QStringLiteral("illeggibile: ") + t;
            while (r.next()) {
                QStringList campi{t};
                for (int i = 0; i < r.record().count(); ++i)
                    campi << r.value(i).toString();
                righe << campi.join(u'|');
            }
        }
        return righe;
    }
    qint64 conta(const QString& sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
    }

private:
    bool m_server;
    QTemporaryDir m_cartella;
    QString m_file;
    std::unique_ptr<ArchivioLocale> m_locale;
    std::unique_ptr<ArchivioServer> m_remoto;
    bool m_aperto = false;
};

PraticaRegistrata praticaDel(const QString& nome, const QString& giorno, int risposte = 40)
{
    PraticaRegistrata p = prova::pratica(nome, risposte);
    p.inizio = giorno + QStringLiteral("T09:15:07+01:00");
    p.fine = giorno + QStringLiteral("T09:31:40+01:00");
    return p;
}

} // namespace

class TestClassi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_server.avvia(), qPrintable(m_server.errore())); }

    void anniENomi_data();
    void anniENomi();

    void motori_data();
    void appartenenza_data() { motori_data(); }
    void appartenenza();
    void cancellazione_data() { motori_data(); }
    void cancellazione();
    void fineAnno_data() { motori_data(); }
    void fineAnno();
    void cambioNome_data() { motori_data(); }
    void cambioNome();

private:
    std::unique_ptr<Archivio> apri();
    prova::ServerPostgres m_server;
};

void TestClassi::anniENomi_data()
{
    QTest::addColumn<QDate>("giorno");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("seguente");
    QTest::addRow("autunno") << QDate(2026, 12, 13) << "2026/2027"
                             << "2027/2028";
    QTest::addRow("primo settembre") << QDate(2026, 9, 1) << "2026/2027"
                                     << "2027/2028";
    QTest::addRow("fine agosto") << QDate(2026, 8, 31) << "2025/2026"
                                 << "2026/2027";
    QTest::addRow("gennaio") << QDate(2027, 1, 7) << "2026/2027"
                             << "2027/2028";
}

void TestClassi::anniENomi()
{
    QFETCH(QDate, giorno);
    QFETCH(QString, anno);
    QFETCH(QString, seguente);
    QCOMPARE(annoScolastico(giorno), anno);
    QCOMPARE(annoSeguente(anno), seguente);
    QCOMPARE(annoSeguente(QStringLiteral("2026/2028")), QString());
    QCOMPARE(annoSeguente(QStringLiteral("2026")), QString());
    QCOMPARE(nomeSeguente(QStringLiteral("2A")), QStringLiteral("3A"));
    QCOMPARE(nomeSeguente(QStringLiteral("Classe 4 B")), QStringLiteral("Classe 5 B"));
    QCOMPARE(nomeSeguente(QStringLiteral("Pesci")), QString());
}

void TestClassi::motori_data()
{
    QTest::addColumn<bool>("server");
    QTest::addRow("file") << false;
    QTest::addRow("server") << true;
}

std::unique_ptr<Archivio> TestClassi::apri()
{
    QFETCH(bool, server);
    if (server && !m_server.azzera())
        return nullptr;
    auto a = std::make_unique<Archivio>(server, m_server);
    return a->aperto() ? std::move(a) : nullptr;
}

// Each practice belongs to the pupil whose name to type is its name in its school year, or to whom its
// spelling was assigned, for the practices already there and those to come; the other names wait to be
// assigned; a name or spelling is one pupil's only.
void TestClassi::appartenenza()
{
    auto a = apri();
    QVERIFY(a);
    ErroreRegistro e;
    const QString anno = QStringLiteral("2025/2026");
    const auto c2a = aggiungiClasse(a->db(), anno, QStringLiteral("2A"), &e);
    const auto c4b = aggiungiClasse(a->db(), anno, QStringLiteral("4B"), &e);
    QVERIFY2(c2a && c4b, qPrintable(e.testo));
    QVERIFY(!aggiungiClasse(a->db(), anno, QStringLiteral("2A"), &e));
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);
    const auto luca =
        aggiungiIscritto(a->db(), *c2a, QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca R."), &e);
    const auto lucaB =
        aggiungiIscritto(a->db(), *c4b, QStringLiteral("Bassi"), QStringLiteral("Luca"), QStringLiteral("Luca B."), &e);
    const auto anna = aggiungiIscritto(a->db(), *c4b, {}, QStringLiteral("Anna"), QStringLiteral("Anna"), &e);
    QVERIFY2(luca && lucaB && anna, qPrintable(e.testo));
    QVERIFY(!aggiungiIscritto(a->db(), *c4b, {}, QStringLiteral("Luca"), QStringLiteral(" luca r. "), &e));
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);

    for (const auto& [nome, giorno] : std::initializer_list<std::pair<const char*, const char*>>{
             {" LUCA R. ", "2025-10-01"}, // Luca of 2A, whatever the case and blanks
             {"Anna", "2026-08-31"},      // the year's last day
             {"Anna", "2026-09-01"},      // the next year's first: nobody's, that year has no roster
             {"Lcua", "2025-11-03"},      // a typo, assigned below
             {"Lcua", "2025-11-04"},
             {"Luca", "2025-12-01"}}) // two Lucas: whose, the teacher decides
        QVERIFY(a->scrivi(praticaDel(QLatin1String(nome), QLatin1String(giorno))));
    auto dell = [&](qint64 iscritto) {
        return a->conta(QStringLiteral("SELECT count(*) FROM pratica_iscritto WHERE iscritto = %1").arg(iscritto));
    };
    QCOMPARE(dell(*luca), 1);
    QCOMPARE(dell(*anna), 1);
    QCOMPARE(dell(*lucaB), 0);
    auto daAssegnare = [&] {
        QStringList nomi;
        ErroreRegistro e2;
        const auto lista = nomiDaAssegnare(a->db(), anno, &e2);
        if (!lista)
            return QStringList{e2.testo};
        for (const NomeDaAssegnare& n : *lista)
            nomi << QStringLiteral("%1:%2:%3").arg(n.chiave, n.grafia).arg(n.pratiche);
        return nomi;
    };
    QCOMPARE(daAssegnare(), (QStringList{"lcua:Lcua:2", "luca:Luca:1"}));

    QVERIFY2(assegnaGrafia(a->db(), QStringLiteral(" LCUA"), *luca, &e), qPrintable(e.testo));
    QVERIFY(!assegnaGrafia(a->db(), QStringLiteral("lcua"), *lucaB, &e)); // already Luca's
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);
    QVERIFY(!assegnaGrafia(a->db(), QStringLiteral("Anna"), *lucaB, &e)); // Anna's name to type
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("lcua"), QStringLiteral("2026-02-02")))); // a later one
    QCOMPARE(dell(*luca), 4);
    QCOMPARE(daAssegnare(), QStringList{"luca:Luca:1"});
    // Nothing in a practice was rewritten.
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM pratica WHERE nome = 'Lcua' AND alunno = 'lcua'")), 2);

    const auto classi = classiDellAnno(a->db(), anno, &e);
    QVERIFY(classi);
    QCOMPARE(classi->size(), 2);
    QCOMPARE(classi->at(1).nome, QStringLiteral("4B"));
    const auto di4b = iscrittiDellaClasse(a->db(), *c4b, &e);
    QVERIFY(di4b);
    QCOMPARE(di4b->size(), 2);
    QCOMPARE(di4b->at(0).nomeDaDigitare, QStringLiteral("Anna")); // no surname first
    QCOMPARE(di4b->at(1).cognome, QStringLiteral("Bassi"));
}

// A parent's request: everything about the pupil, read back, then erased to the last row (the other pupils'
// untouched); on the PC not even in the file's bytes.
void TestClassi::cancellazione()
{
    QFETCH(bool, server);
    auto a = apri();
    QVERIFY(a);
    ErroreRegistro e;
    const QString anno = QStringLiteral("2025/2026");
    const auto c = aggiungiClasse(a->db(), anno, QStringLiteral("3C"), &e);
    QVERIFY2(c, qPrintable(e.testo));
    const auto zeb = aggiungiIscritto(a->db(), *c, QStringLiteral("Quarzi"), QStringLiteral("Zebedeo"),
                                      QStringLiteral("Zebedeo"), &e);
    const auto ada = aggiungiIscritto(a->db(), *c, {}, QStringLiteral("Ada"), QStringLiteral("Ada"), &e);
    QVERIFY2(zeb && ada, qPrintable(e.testo));
    QVERIFY(assegnaDocente(a->db(), QStringLiteral("maestra"), *c, &e));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Zebedeo"), QStringLiteral("2025-10-01"))));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Zebedeo"), QStringLiteral("2025-10-02"), 7)));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Zbedeoo"), QStringLiteral("2025-10-03"), 12)));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Ada"), QStringLiteral("2025-10-01"))));
    QVERIFY(assegnaGrafia(a->db(), QStringLiteral("Zbedeoo"), *zeb, &e));

    const auto dati = esportaIscritto(a->db(), *zeb, &e);
    QVERIFY2(dati, qPrintable(e.testo));
    QCOMPARE(dati->iscrizioni.righe.size(), 1);
    QCOMPARE(dati->iscrizioni.righe[0].at(dati->iscrizioni.colonne.indexOf(QStringLiteral("cognome"))).toString(),
             QStringLiteral("Quarzi"));
    QCOMPARE(dati->assegnazioni.righe.size(), 1);
    QCOMPARE(dati->pratiche.righe.size(), 3);
    QCOMPARE(dati->operazioni.righe.size(), 40 + 7 + 12);
    const int nome = int(dati->pratiche.colonne.indexOf(QStringLiteral("nome")));
    QCOMPARE(dati->pratiche.righe[2].at(nome).toString(), QStringLiteral("Zbedeoo")); // by start
    QCOMPARE(dati->operazioni.colonne.first(), QStringLiteral("pratica"));

    const auto via = cancellaIscritto(a->db(), *zeb, &e);
    QVERIFY2(via, qPrintable(e.testo));
    QCOMPARE(via->pratiche, 3);
    QCOMPARE(via->operazioni, 59);
    QCOMPARE(via->assegnazioni, 1);
    QCOMPARE(via->iscrizioni, 1);
    const QStringList righe = a->tutteLeRighe();
    for (const QString& riga : righe)
        QVERIFY2(!riga.contains(QStringLiteral("zebedeo"), Qt::CaseInsensitive) &&
                     !riga.contains(QStringLiteral("zbedeoo"), Qt::CaseInsensitive) &&
                     !riga.contains(QStringLiteral("Quarzi")) && !riga.startsWith(QStringLiteral("illeggibile")),
                 qPrintable(riga));
    QVERIFY(righe.filter(QStringLiteral("Ada")).size() >= 3); // her practice, her totals, herself
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM operazione")), 40);
    QCOMPARE(a->conta(QStringLiteral("SELECT sum(pratiche) FROM riepilogo_alunno")), 1);
    QVERIFY(!esportaIscritto(a->db(), *zeb, &e));
    if (!server) // the file and its log as they are on the disk: the erased bytes overwritten
        for (const QString& f : {a->file(), a->file() + QStringLiteral("-wal")}) {
            QFile file(f);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray byte = file.readAll();
            for (const char* nome : {"Zebedeo", "Zbedeoo", "Quarzi"})
                QVERIFY2(!byte.contains(nome), qPrintable(f + u' ' + QLatin1String(nome)));
        }
}

// The year's end: its practices go (the next year's stay); classes move up with their pupils but those left
// out, with their teachers and spellings; the pupil is the same one, and erased in every year at once.
void TestClassi::fineAnno()
{
    auto a = apri();
    QVERIFY(a);
    ErroreRegistro e;
    const auto c = aggiungiClasse(a->db(), QStringLiteral("2025/2026"), QStringLiteral("2A"), &e);
    QVERIFY2(c, qPrintable(e.testo));
    const auto luca = aggiungiIscritto(a->db(), *c, {}, QStringLiteral("Luca"), QStringLiteral("Luca"), &e);
    const auto rita = aggiungiIscritto(a->db(), *c, {}, QStringLiteral("Rita"), QStringLiteral("Rita"), &e);
    QVERIFY2(luca && rita, qPrintable(e.testo));
    QVERIFY(assegnaGrafia(a->db(), QStringLiteral("Lcua"), *luca, &e));
    QVERIFY(assegnaDocente(a->db(), QStringLiteral("maestra"), *c, &e));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Luca"), QStringLiteral("2025-10-01"))));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Lcua"), QStringLiteral("2026-09-20")))); // next year's

    const auto nuove = passaAllAnnoSeguente(a->db(), {{*c, nomeSeguente(QStringLiteral("2A"))}}, {*rita}, &e);
    QVERIFY2(nuove && nuove->size() == 1, qPrintable(e.testo));
    const auto classi = classiDellAnno(a->db(), QStringLiteral("2026/2027"), &e);
    QVERIFY(classi && classi->size() == 1);
    QCOMPARE(classi->at(0).nome, QStringLiteral("3A"));
    const auto in3a = iscrittiDellaClasse(a->db(), nuove->at(0), &e);
    QVERIFY(in3a && in3a->size() == 1);
    QCOMPARE(in3a->at(0).nomeDaDigitare, QStringLiteral("Luca"));
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM docente_classe WHERE ruolo = 'maestra'")), 2);
    // The spelling came along: the next year's practice of "Lcua" is Luca's of 3A.
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM pratica_iscritto WHERE classe = %1").arg(nuove->at(0))), 1);
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM pratica_iscritto WHERE classe = %1").arg(*c)), 1);
    // A spelling that would come along onto a name to type of the new year: refused whole.
    const auto c2b = aggiungiClasse(a->db(), QStringLiteral("2025/2026"), QStringLiteral("2B"), &e);
    QVERIFY(c2b);
    const auto lea = aggiungiIscritto(a->db(), *c2b, {}, QStringLiteral("Lea"), QStringLiteral("Lea"), &e);
    QVERIFY(lea && assegnaGrafia(a->db(), QStringLiteral("Luca"), *lea, &e) == false); // Luca's name to type
    QVERIFY(assegnaGrafia(a->db(), QStringLiteral("Ugo"), *lea, &e));
    const auto c3a = classiDellAnno(a->db(), QStringLiteral("2026/2027"), &e);
    QVERIFY(aggiungiIscritto(a->db(), c3a->at(0).id, {}, QStringLiteral("Ugo"), QStringLiteral("Ugo"), &e));
    QVERIFY(!passaAllAnnoSeguente(a->db(), {{*c2b, QStringLiteral("3B")}}, {}, &e));
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM classe WHERE nome = '3B'")), 0);
    QVERIFY(cancellaIscritto(a->db(), *lea, &e));
    // Moving up twice into the same class is refused whole.
    QVERIFY(!passaAllAnnoSeguente(a->db(), {{*c, QStringLiteral("3A")}}, {}, &e));
    QCOMPARE(e.tipo, ErroreRegistro::Tipo::Duplicato);
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM iscritto")), 4); // Luca twice, Rita, Ugo

    const auto cancellate = cancellaPraticheDellAnno(a->db(), QStringLiteral("2025/2026"), &e);
    QVERIFY2(cancellate, qPrintable(e.testo));
    QCOMPARE(*cancellate, 1);
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM pratica")), 1);

    const auto via = cancellaIscritto(a->db(), in3a->at(0).id, &e);
    QVERIFY2(via, qPrintable(e.testo));
    QCOMPARE(via->iscrizioni, 2); // both years
    QCOMPARE(via->assegnazioni, 2);
    QCOMPARE(via->pratiche, 1);
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM iscritto WHERE nome IN ('Rita', 'Ugo')")),
             2); // Rita, left in 2A, and Ugo; nobody else
}

// A pupil's name to type changed: unique in the year among names to type and assigned spellings (its own in
// another case is not taken); the practices follow the name, those of the old name wait to be assigned.
void TestClassi::cambioNome()
{
    auto a = apri();
    QVERIFY(a);
    ErroreRegistro e;
    const QString anno = QStringLiteral("2025/2026");
    const auto c2a = aggiungiClasse(a->db(), anno, QStringLiteral("2A"), &e);
    QVERIFY2(c2a, qPrintable(e.testo));
    const auto luca =
        aggiungiIscritto(a->db(), *c2a, QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca"), &e);
    const auto anna = aggiungiIscritto(a->db(), *c2a, {}, QStringLiteral("Anna"), QStringLiteral("Anna"), &e);
    QVERIFY2(luca && anna, qPrintable(e.testo));
    QVERIFY(assegnaGrafia(a->db(), QStringLiteral("Ana"), *anna, &e));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Luca"), QStringLiteral("2025-10-01"))));
    QVERIFY(a->scrivi(praticaDel(QStringLiteral("Luca R."), QStringLiteral("2025-10-02"))));

    for (const auto& [nome, tipo] : std::initializer_list<std::pair<const char*, ErroreRegistro::Tipo>>{
             {" anna ", ErroreRegistro::Tipo::Duplicato}, // another pupil's name to type
             {"ANA", ErroreRegistro::Tipo::Duplicato},    // another pupil's assigned spelling
             {"  ", ErroreRegistro::Tipo::Altro}}) {
        QVERIFY2(!cambiaNomeDaDigitare(a->db(), *luca, QLatin1String(nome), &e), nome);
        QCOMPARE(e.tipo, tipo);
    }
    QVERIFY2(cambiaNomeDaDigitare(a->db(), *luca, QStringLiteral("LUCA"), &e), qPrintable(e.testo)); // its own
    QVERIFY2(cambiaNomeDaDigitare(a->db(), *luca, QStringLiteral(" Luca R. "), &e), qPrintable(e.testo));
    const auto di2a = iscrittiDellaClasse(a->db(), *c2a, &e);
    QVERIFY(di2a);
    QCOMPARE(di2a->at(1).nomeDaDigitare, QStringLiteral("Luca R."));
    QCOMPARE(a->conta(QStringLiteral("SELECT count(*) FROM pratica_iscritto WHERE iscritto = %1").arg(*luca)), 1);
    const auto nomi = nomiDaAssegnare(a->db(), anno, &e);
    QVERIFY(nomi);
    QCOMPARE(nomi->size(), 1);
    QCOMPARE(nomi->first().grafia, QStringLiteral("Luca"));
    // The freed name is anyone's again.
    QVERIFY2(assegnaGrafia(a->db(), QStringLiteral("luca"), *luca, &e), qPrintable(e.testo));

    QVERIFY(assegnaDocente(a->db(), QStringLiteral("maria"), *c2a, &e));
    QVERIFY(assegnaDocente(a->db(), QStringLiteral("bruno"), *c2a, &e));
    QCOMPARE(docentiDellaClasse(a->db(), *c2a, &e), (QStringList{"bruno", "maria"}));
    QVERIFY(togliDocente(a->db(), QStringLiteral("maria"), *c2a, &e));
    QCOMPARE(docentiDellaClasse(a->db(), *c2a, &e), QStringList{"bruno"});
}

QTEST_GUILESS_MAIN(TestClassi)
#include "test_classi.moc"
