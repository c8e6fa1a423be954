// The register's store on the PC, on real SQLite files in a temporary folder: what goes in comes out of
// the public views field by field, once; the schema's way up from every older version; a corrupt file.
#include "PraticheDiProva.h"
#include "register/reads/Letture.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;

class TestArchivio : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cartella.emplace();
        QVERIFY(m_cartella->isValid());
        m_file = m_cartella->filePath(QStringLiteral("numerella/registro.sqlite"));
    }

    void viste_data();
    void viste();
    void scritturaDoppiaNonCambiaNulla();
    void impostazioniDellaConnessione();
    void migrazioni_data();
    void migrazioni();
    void versioneFuturaNonToccata();
    void lettoDallInsegnante_data();
    void lettoDallInsegnante();
    void riepilogoDegliAlunni();
    void fileCorrottoSpostato_data();
    void fileCorrottoSpostato();
    void eliminaLeVecchie();
    void archivioGuastoTieneLaPostaInUscita();
    void praticaInCorso();

private:
    QList<QVariantList> righe(QSqlDatabase& db, const QString& sql, const QString& id)
    {
        QSqlQuery q(db);
        q.prepare(sql);
        q.addBindValue(id);
        if (!q.exec())
            qWarning() << q.lastError().text();
        QList<QVariantList> r;
        while (q.next()) {
            QVariantList riga;
            for (int i = 0; i < q.record().count(); ++i)
                riga << q.value(i);
            r << riga;
        }
        return r;
    }

    std::optional<QTemporaryDir> m_cartella;
    QString m_file;
};

void TestArchivio::viste_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("risposte");
    QTest::addRow("completa") << QStringLiteral("Giulia") << 40;
    QTest::addRow("incompiuta") << QStringLiteral("Luca") << 13;
    QTest::addRow("una sola risposta") << QStringLiteral("Ada") << 1;
    QTest::addRow("apici e punto e virgola") << QStringLiteral("O'Brien\"; DROP TABLE pratica; --") << 40;
    QTest::addRow("accenti ed emoji") << QStringLiteral("Niccolò Ümit 😀🧮") << 7;
}

void TestArchivio::viste()
{
    QFETCH(QString, nome);
    QFETCH(int, risposte);
    ArchivioLocale a;
    QVERIFY2(a.apri(m_file), qPrintable(a.errore()));
    const PraticaRegistrata p = prova::pratica(nome, risposte);
    QVERIFY2(a.scrivi(p), qPrintable(a.errore()));

    const auto pratiche = righe(a.connessione(),
                                QStringLiteral("SELECT id, nome, computer, inizio, fine, fascia, modo, completa,"
                                               " risposte, esatte, voto, giudizio FROM pratiche WHERE id = ?"),
                                p.id);
    QCOMPARE(pratiche.size(), 1);
    const QVariantList& r = pratiche.constFirst();
    QCOMPARE(r.at(0).toString(), p.id);
    QCOMPARE(r.at(1).toString(), nome);
    QCOMPARE(r.at(2).toString(), p.computer);
    QCOMPARE(r.at(3).toString(), QStringLiteral("2026-03-02T09:15:07+01:00"));
    QCOMPARE(r.at(4).toString(), QStringLiteral("2026-03-02T09:31:40+01:00"));
    QCOMPARE(r.at(5).toInt(), 3);
    QCOMPARE(r.at(6).toString(), p.modo);
    QCOMPARE(r.at(7).toInt(), risposte == 40 ? 1 : 0);
    QCOMPARE(r.at(8).toInt(), risposte);
    QCOMPARE(r.at(9).toInt(), p.esatte);
    QCOMPARE(r.at(10).toInt(), p.voto);
    QCOMPARE(r.at(11).toString(), p.giudizio);

    const auto operazioni = righe(a.connessione(),
                                  QStringLiteral("SELECT pratica, numero, primo, secondo, forma, attesa, data, esatta,"
                                                 " secondi, riga FROM operazioni WHERE pratica = ? ORDER BY numero"),
                                  p.id);
    QCOMPARE(operazioni.size(), risposte);
    for (int i = 0; i < risposte; ++i) {
        const OperazioneRegistrata& o = p.operazioni.at(i);
        const QVariantList& r = operazioni.at(i);
        QCOMPARE(r.at(0).toString(), p.id);
        QCOMPARE(r.at(1).toInt(), o.numero);
        QCOMPARE(r.at(2).toLongLong(), o.primo);
        QCOMPARE(r.at(3).toLongLong(), o.secondo);
        QCOMPARE(r.at(4).toInt(), o.forma);
        QCOMPARE(r.at(5).toString(), o.attesa);
        QCOMPARE(r.at(6).toString(), o.data);
        QCOMPARE(r.at(7).toInt(), o.esatta ? 1 : 0);
        QCOMPARE(r.at(8).toLongLong(), o.secondi);
        QCOMPARE(r.at(9).toString(), o.riga);
    }
    // The account and the four times are in the table beside the view.
    const auto tempi =
        righe(a.connessione(),
              QStringLiteral("SELECT utente, tempo1, tempo2, tempo3, tempo4 FROM pratica WHERE id = ?"), p.id);
    QCOMPARE(tempi.constFirst(), (QVariantList{p.utente, p.tempi[0], p.tempi[1], p.tempi[2], p.tempi[3]}));
    QCOMPARE(a.leggi(p.id), std::optional(p));
}

void TestArchivio::scritturaDoppiaNonCambiaNulla()
{
    ArchivioLocale a;
    QVERIFY(a.apri(m_file));
    const PraticaRegistrata p = prova::pratica(QStringLiteral("Giulia"), 40);
    QVERIFY(a.scrivi(p, true));
    PraticaRegistrata altra = prova::pratica(QStringLiteral("Altro nome"), 5, p.id);
    QVERIFY(a.scrivi(p, true));
    QVERIFY(a.scrivi(altra, true));
    QCOMPARE(a.leggi(p.id), std::optional(p));
    QSqlQuery q(a.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT (SELECT count(*) FROM pratiche), (SELECT count(*) FROM operazioni),"
                                  " (SELECT in_attesa FROM stato_invio)")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 40);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(a.inAttesa(), QStringList{p.id});
    QVERIFY(a.inviate({p.id}));
    QVERIFY(a.inAttesa().isEmpty());
    QVERIFY(a.annotaInvio(QStringLiteral("FATAL: password authentication failed")));
    QVERIFY(q.exec(QStringLiteral("SELECT in_attesa, ultimo_errore FROM stato_invio")) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toString(), QStringLiteral("FATAL: password authentication failed"));
}

void TestArchivio::impostazioniDellaConnessione()
{
    ArchivioLocale a;
    QVERIFY(a.apri(m_file));
    QSqlQuery q(a.connessione());
    const QList<std::pair<const char*, QVariant>> attese{
        {"PRAGMA journal_mode", QStringLiteral("wal")},
        {"PRAGMA synchronous", 2}, // FULL
        {"PRAGMA foreign_keys", 1},
        {"PRAGMA busy_timeout", 30000},
        {"PRAGMA user_version", versioneSchema()},
    };
    for (const auto& [sql, atteso] : attese) {
        QVERIFY2(q.exec(QLatin1String(sql)) && q.next(), sql);
        QCOMPARE(q.value(0).toString(), atteso.toString());
    }
}

void TestArchivio::migrazioni_data()
{
    QTest::addColumn<int>("da");
    for (int v = 0; v < versioneSchema(); ++v)
        QTest::addRow("dalla versione %d", v) << v;
}

// A store left at an older version, with a practice in it when it had the tables: opened, it is brought up
// to the latest, keeps what it had, and takes new practices.
void TestArchivio::migrazioni()
{
    QFETCH(int, da);
    const PraticaRegistrata vecchia = prova::pratica(QStringLiteral("Vecchia"), 40);
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vecchia"));
        db.setDatabaseName(m_file);
        QVERIFY(db.open());
        const ErroreRegistro errore = migraSqlite(db, da);
        QVERIFY2(!errore, qPrintable(errore.testo));
        QCOMPARE(versioneSqlite(db), da);
        if (da >= 1) {
            // A name whose key needs Unicode's case folding and the outer blanks taken off.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo,"
                                     " completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4%1)"
                                     " VALUES (?, ' ÉBE Ñ ', 'pc', 'u', '2026-01-01T08:00:00+01:00',"
                                     " '2026-01-01T08:20:00+01:00', 1, ' Calcola gli addendi', 1, 40, 30, 8,"
                                     " 'Distinto', 1, 2, 3, 4%2)")
                          .arg(da >= 3 ? QStringLiteral(", alunno") : QString(),
                               da >= 3 ? QStringLiteral(", ?") : QString()));
            q.addBindValue(vecchia.id);
            if (da >= 3)
                q.addBindValue(QStringLiteral("ébe ñ"));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO da_inviare VALUES (?)")));
            q.addBindValue(vecchia.id);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchia"));

    ArchivioLocale a;
    QVERIFY2(a.apri(m_file), qPrintable(a.errore()));
    QVERIFY(a.fileSpostato().isEmpty());
    QCOMPARE(versioneSqlite(a.connessione()), versioneSchema());
    QSqlQuery q(a.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*), (SELECT in_attesa FROM stato_invio) FROM pratiche")) && q.next());
    QCOMPARE(q.value(0).toInt(), da >= 1 ? 1 : 0);
    QCOMPARE(q.value(1).toInt(), da >= 1 ? 1 : 0);
    const PraticaRegistrata nuova = prova::pratica(QStringLiteral("Ébe ñ"), 40);
    QVERIFY(a.scrivi(nuova));
    QCOMPARE(a.leggi(nuova.id), std::optional(nuova));
    // The old practice has its pupil's key, and the pupil's totals count it with the new one.
    QVERIFY(q.exec(QStringLiteral("SELECT alunno, count(*) FROM pratica GROUP BY alunno")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ébe ñ"));
    QCOMPARE(q.value(1).toInt(), da >= 1 ? 2 : 1);
    QVERIFY(!q.next());
    QVERIFY(q.exec(QStringLiteral("SELECT grafia, pratiche, complete, ultima, somma_voti, migliore FROM "
                                  "riepilogo_alunno WHERE alunno = 'ébe ñ' ORDER BY grafia")));
    if (da >= 1) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ÉBE Ñ"));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(3).toString(), QStringLiteral("2026-01-01T08:00:00+01:00"));
        QCOMPARE(q.value(4).toInt(), 8);
        QCOMPARE(q.value(5).toInt(), 8);
    }
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Ébe ñ"));
    QCOMPARE(q.value(1).toInt(), 1);
    QVERIFY(!q.next());
    // The mode, kept by versions before 5 as the exercise window's caption, is the list's entry.
    if (da >= 1 && da < 5) {
        q.prepare(QStringLiteral("SELECT modo FROM pratiche WHERE id = ?"));
        q.addBindValue(vecchia.id);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Calcolo degli addendi"));
    }
    QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
}

void TestArchivio::lettoDallInsegnante_data()
{
    QTest::addColumn<int>("da");
    for (int v = 1; v < versioneSchema(); ++v)
        QTest::addRow("dalla versione %d", v) << v;
}

// A store the pupil's program has not opened since an update, opened by the teacher's program: brought up to
// the latest version as it is opened, it reads as a store that was always there: the pupil by its key, its
// practice, its facts (an answer without milliseconds as its seconds plus 999) and the whole register's counts.
void TestArchivio::lettoDallInsegnante()
{
    QFETCH(int, da);
    const QString id = prova::nuovoId();
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vecchia"));
        db.setDatabaseName(m_file);
        QVERIFY(db.open());
        const ErroreRegistro errore = migraSqlite(db, da);
        QVERIFY2(!errore, qPrintable(errore.testo));
        QSqlQuery q(db);
        // With the key that the writer of a version with keys sets.
        q.prepare(QStringLiteral("INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo,"
                                 " completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4%1)"
                                 " VALUES (?, ' Ébe ', 'pc', 'u', '2026-02-01T09:00:00+01:00', 'f', 1, 'm', 0, 2,"
                                 " 1, 0, '', 5, 0, 0, 0%2)")
                      .arg(da >= 3 ? QStringLiteral(", alunno") : QString(),
                           da >= 3 ? QStringLiteral(", 'ébe'") : QString()));
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        q.prepare(QStringLiteral("INSERT INTO operazione (pratica, numero, primo, secondo, forma, attesa, data,"
                                 " esatta, secondi, riga) VALUES (?, 1, 2, 3, 1, '5', '5', 1, 2, 'r'),"
                                 " (?, 2, 2, 3, 1, '5', '6', 0, 4, 'r')"));
        q.addBindValue(id);
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vecchia"));
    {
        letture::Letture a(m_file);
        QVERIFY2(a.apri(), qPrintable(a.errore()));
        QCOMPARE(versioneSqlite(a.connessione()), versioneSchema());
        QCOMPARE(a.contaPratiche(), 1);
        const QVector<letture::Alunno> alunni = a.alunni();
        QCOMPARE(alunni.size(), 1);
        QCOMPARE(alunni[0].nome, QStringLiteral("Ébe"));
        QCOMPARE(alunni[0].incompiute, 1);
        QCOMPARE(alunni[0].risposte, 2);
        QCOMPARE(a.pratiche(alunni[0].varianti).size(), 1);
        QCOMPARE(a.sbagliate(alunni[0].varianti, {}).size(), 1);
        const auto fatti = a.fattiDiAlunni({});
        QVERIFY(fatti && fatti->size() == 1);
        QCOMPARE(fatti->at(0).chiave, QStringLiteral("ébe"));
        QCOMPARE(fatti->at(0).tentativi, 2);
        QCOMPARE(fatti->at(0).esatte, 1);
        QCOMPARE(fatti->at(0).millisecondiMediani, 3999);
        const auto classe = a.fattiDiClasse({}, 5.0);
        QVERIFY(classe && classe->size() == 1);
        QCOMPARE(classe->at(0).alunni, 1);
        QCOMPARE(classe->at(0).daRipassare, 1);
        QVERIFY(a.classi().isEmpty());
        QVERIFY(!a.guasto());
    }
    // The writer then finds it at its version.
    ArchivioLocale archivio;
    QVERIFY2(archivio.apri(m_file), qPrintable(archivio.errore()));
    QVERIFY(archivio.scrivi(prova::pratica(), false));
}

void TestArchivio::versioneFuturaNonToccata()
{
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("futura"));
        db.setDatabaseName(m_file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 99")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("futura"));
    ArchivioLocale a;
    QVERIFY(!a.apri(m_file));
    QVERIFY(QFile::exists(m_file)); // a newer program's store is left alone, not moved aside
    QVERIFY(a.fileSpostato().isEmpty());
}

// The pupils' totals kept by the triggers equal those counted again from the practices, after practices
// written, deleted (among them a spelling's latest and best) and changed by hand.
void TestArchivio::riepilogoDegliAlunni()
{
    ArchivioLocale a;
    QVERIFY(a.apri(m_file));
    QSqlQuery q(a.connessione());
    const auto eliminaPratica = [&](const QString& id) {
        QSqlQuery d(a.connessione());
        d.prepare(QStringLiteral("DELETE FROM pratica WHERE id = ?"));
        d.addBindValue(id);
        return d.exec();
    };
    const auto confronta = [&]() -> bool {
        const QString tenuti =
            QStringLiteral("SELECT alunno, grafia, pratiche, complete, ultima, somma_voti, migliore, risposte, secondi "
                           "FROM riepilogo_alunno");
        const QString contati =
            QStringLiteral("SELECT alunno, trim(nome), count(*), sum(completa), max(inizio), sum(completa * voto), "
                           "coalesce(max(CASE WHEN completa = 1 THEN voto END), -1), sum(risposte), "
                           "sum(tempo1 + tempo2 + tempo3 + tempo4) FROM pratica GROUP BY alunno, trim(nome)");
        QSqlQuery d(a.connessione());
        for (const QString& sql : {QString(tenuti + QStringLiteral(" EXCEPT ") + contati),
                                   QString(contati + QStringLiteral(" EXCEPT ") + tenuti)}) {
            if (!d.exec(sql)) {
                qWarning() << d.lastError().text();
                return false;
            }
            if (d.next()) {
                qWarning() << "differisce:" << d.value(0) << d.value(1) << d.value(2) << d.value(4) << d.value(6);
                return false;
            }
        }
        return true;
    };
    QList<PraticaRegistrata> scritte;
    const QStringList nomi{QStringLiteral("Anna"), QStringLiteral("ANNA "), QStringLiteral(" anna"),
                           QStringLiteral("Lüca"), QStringLiteral("LÜCA"),  QStringLiteral("Zoë")};
    for (int k = 0; k < 18; ++k) {
        PraticaRegistrata p = prova::pratica(nomi[k % nomi.size()], k % 4 == 3 ? 12 : 40);
        p.inizio = QStringLiteral("2026-03-%1T09:15:07+01:00").arg(10 + k);
        p.voto = k % 7 + 3;
        p.tempi = {k, 2 * k, 0, 5};
        QVERIFY(a.scrivi(p));
        scritte.append(p);
    }
    QVERIFY(confronta());
    QVERIFY(q.exec(QStringLiteral("SELECT count(DISTINCT alunno), count(*) FROM riepilogo_alunno")) && q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    QCOMPARE(q.value(1).toInt(), 6);
    // The latest of one spelling, the best complete one of another, an unfinished one.
    QVERIFY(eliminaPratica(scritte[12].id));
    QVERIFY(confronta());
    QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica WHERE id = (SELECT id FROM pratica WHERE completa = 1 "
                                  "AND alunno = 'lüca' ORDER BY voto DESC LIMIT 1)")));
    QVERIFY(confronta());
    QVERIFY(eliminaPratica(scritte[3].id));
    QVERIFY(confronta());
    // A spelling's last practice takes its row away; a name changed by hand moves the practice.
    QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica WHERE nome = 'Zoë'")));
    QVERIFY(confronta());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM riepilogo_alunno WHERE alunno = 'zoë'")) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.prepare(QStringLiteral("UPDATE pratica SET nome = 'Luca', alunno = 'luca', voto = 10 WHERE id = ?")));
    q.addBindValue(scritte[4].id);
    QVERIFY(q.exec());
    QVERIFY(confronta());
    QVERIFY(q.exec(QStringLiteral("DELETE FROM pratica WHERE inizio < '2026-03-20'")));
    QVERIFY(confronta());
    // The same practice written again changes nothing.
    QVERIFY(a.scrivi(scritte[17]));
    QVERIFY(confronta());
}

void TestArchivio::fileCorrottoSpostato_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addRow("testo") << QByteArray("questo non e' un archivio\n").repeated(200);
    QTest::addRow("pagine rovinate") << QByteArray(); // filled below from a real store
}

void TestArchivio::fileCorrottoSpostato()
{
    QFETCH(QByteArray, contenuto);
    QString idVecchio;
    if (contenuto.isEmpty()) {
        // A real store with many practices, whose middle pages are overwritten.
        {
            ArchivioLocale a;
            QVERIFY(a.apri(m_file));
            for (int i = 0; i < 30; ++i)
                QVERIFY(a.scrivi(prova::pratica()));
            QSqlQuery q(a.connessione());
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        }
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 16384);
        f.seek(4096);
        f.write(QByteArray(f.size() - 8192, '\x5a'));
    } else {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    const QByteArray prima = [&] {
        QFile f(m_file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    ArchivioLocale a;
    QVERIFY2(a.apri(m_file), qPrintable(a.errore()));
    QVERIFY(!a.fileSpostato().isEmpty());
    QVERIFY(QFileInfo(a.fileSpostato()).fileName().startsWith(QStringLiteral("registro.sqlite.corrotto-")));
    QFile spostato(a.fileSpostato());
    QVERIFY(spostato.open(QIODevice::ReadOnly));
    QCOMPARE(spostato.readAll(), prima); // kept as it was, for whoever may rescue it
    const PraticaRegistrata p = prova::pratica();
    QVERIFY(a.scrivi(p));
    QCOMPARE(a.leggi(p.id), std::optional(p));
}

void TestArchivio::eliminaLeVecchie()
{
    ArchivioLocale a;
    QVERIFY(a.apri(m_file));
    const QDateTime adesso = QDateTime::currentDateTime();
    QStringList tenute;
    // Ages in days, and offsets that put the same instant in other zones' words.
    for (const auto& [giorni, offset] : QList<std::pair<int, int>>{{0, 0}, {29, 3600}, {31, -5 * 3600}, {400, 0}}) {
        PraticaRegistrata p = prova::pratica();
        p.inizio = adesso.addDays(-giorni).toOffsetFromUtc(offset).toString(Qt::ISODate);
        QVERIFY(a.scrivi(p, giorni == 31)); // the old one that waits for the server is kept
        if (giorni <= 31)
            tenute << p.id;
    }
    QCOMPARE(a.eliminaPiuVecchie(0), 0);
    QCOMPARE(a.eliminaPiuVecchie(30), 1);
    QSqlQuery q(a.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT id FROM pratiche ORDER BY inizio DESC")));
    QStringList rimaste;
    while (q.next())
        rimaste << q.value(0).toString();
    std::sort(rimaste.begin(), rimaste.end());
    std::sort(tenute.begin(), tenute.end());
    QCOMPARE(rimaste, tenute);
    // Their operations and their places in the outbox went with them.
    QVERIFY(q.exec(QStringLiteral("SELECT (SELECT count(*) FROM operazioni), (SELECT count(*) FROM da_inviare)")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 120);
    QCOMPARE(q.value(1).toInt(), 1);
}

// A store damaged while practices wait for the server: moved aside, and its waiting practices, read from the
// old file where it can still be read, wait in the new store's outbox.
void TestArchivio::archivioGuastoTieneLaPostaInUscita()
{
    QList<PraticaRegistrata> attese;
    {
        ArchivioLocale a;
        QVERIFY(a.apri(m_file));
        QSqlQuery q(a.connessione());
        QVERIFY(q.exec(QStringLiteral("DROP INDEX pratica_alunno")));
        for (int i = 0; i < 30; ++i) {
            const PraticaRegistrata p = prova::pratica(QStringLiteral("Alunno %1").arg(i), 1 + i);
            QVERIFY(a.scrivi(p, i % 3 == 0));
            if (i % 3 == 0)
                attese << p;
        }
        // The pupils' index made last, on the file's last pages; those pages are then damaged.
        QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
        const qint64 primaPagina = q.value(0).toLongLong() + 1;
        QVERIFY(q.exec(QStringLiteral("CREATE INDEX pratica_alunno ON pratica (alunno, inizio, id, nome, computer, "
                                      "fine, fascia, modo, completa, risposte, esatte, voto, giudizio, tempo1, tempo2, "
                                      "tempo3, tempo4)")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        const qint64 pagina = q.value(0).toLongLong();
        q.finish();
        a.chiudi();
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > primaPagina * pagina);
        f.seek((primaPagina - 1) * pagina);
        f.write(QByteArray(f.size() - (primaPagina - 1) * pagina, '\x5a'));
    }
    ArchivioLocale a;
    QVERIFY2(a.apri(m_file), qPrintable(a.errore()));
    QVERIFY(!a.fileSpostato().isEmpty());
    QStringList ids;
    for (const PraticaRegistrata& p : attese)
        ids << p.id;
    QCOMPARE(a.inAttesa(), ids);
    for (const PraticaRegistrata& p : attese)
        QCOMPARE(a.leggi(p.id), std::optional(p));
}

// A practice written answer by answer: unfinished while under way; never ended by another program while
// its own process runs; ended at a later start once that process is gone, its end the time of its last
// answer; completed whole by its own end.
void TestArchivio::praticaInCorso()
{
    ArchivioLocale a;
    QVERIFY(a.apri(m_file));
    const PraticaRegistrata intera = prova::pratica(QStringLiteral("In corso"), 40);
    PraticaRegistrata parte = intera;
    for (int k = 0; k < 5; ++k) {
        parte.operazioni = {intera.operazioni.at(k)};
        parte.risposte = k + 1;
        parte.fine = QStringLiteral("2026-03-02T09:2%1:00+01:00").arg(k);
        QVERIFY2(a.scriviRisposta(parte), qPrintable(a.errore()));
    }
    auto letta = a.leggi(intera.id);
    QVERIFY(letta);
    QVERIFY(!letta->completa);
    QCOMPARE(letta->risposte, 5);
    QCOMPARE(letta->operazioni, intera.operazioni.mid(0, 5));
    // This process runs: nothing is ended, however often another program starts.
    QCOMPARE(a.chiudiAbbandonate(true), 0);
    QCOMPARE(a.inAttesa(), QStringList{});

    // Held by a process that is gone (the same computer and boot, a process id that no process has now).
    QSqlQuery q(a.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT processo FROM pratica_aperta")) && q.next());
    QStringList processo = q.value(0).toString().split(u' ');
    QCOMPARE(processo.size(), 4);
    processo[2] = QStringLiteral("999999999");
    q.finish();
    QVERIFY(q.prepare(QStringLiteral("UPDATE pratica_aperta SET processo = ?")));
    q.addBindValue(processo.join(u' '));
    QVERIFY(q.exec());
    QCOMPARE(a.chiudiAbbandonate(true), 1);
    QCOMPARE(a.inAttesa(), QStringList{intera.id});
    letta = a.leggi(intera.id);
    QCOMPARE(letta->fine, QStringLiteral("2026-03-02T09:24:00+01:00"));
    // Ended: a late answer, or its end, changes it no more.
    parte.operazioni = {intera.operazioni.at(5)};
    QVERIFY(a.scriviRisposta(parte));
    QVERIFY(a.scrivi(intera, true));
    QCOMPARE(a.leggi(intera.id)->operazioni.size(), 5);

    // A practice under way completed whole by its own end.
    const PraticaRegistrata altra = prova::pratica(QStringLiteral("Finita"), 40);
    parte = altra;
    parte.operazioni = {altra.operazioni.at(0)};
    parte.risposte = 1;
    QVERIFY(a.scriviRisposta(parte));
    QVERIFY(a.scrivi(altra, true));
    QCOMPARE(a.leggi(altra.id), std::optional(altra));
    QCOMPARE(a.inAttesa(), (QStringList{intera.id, altra.id}));
}

QTEST_GUILESS_MAIN(TestArchivio)
#include "test_archivio.moc"
