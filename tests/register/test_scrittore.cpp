// The register's worker thread on real SQLite files: it writes what it is handed, keeps in memory and
// tries again what cannot be written, deletes what is past its days at start; and the program's listener
// stamps each practice and reaches the worker through the real module.
#include "ErroreCatturato.h"
#include "FakeCore.h"
#include "PraticheDiProva.h"
#include "core/Pratica.h"
#include "core/Scelte.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "register/store/ArchivioLocale.h"
#include "register/worker/Scrittore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace numerella;

namespace {

int conta(const QString& file, const QString& sql = QStringLiteral("SELECT count(*) FROM pratiche"))
{
    ArchivioLocale a;
    if (!QFile::exists(file) || !a.apri(file))
        return -1;
    QSqlQuery q(a.connessione());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

ResocontoCondiviso resoconto(int risposte)
{
    auto copia = std::make_shared<Resoconto>();
    Resoconto& r = *copia;
    r.nome = "Zoë l'\"ape\"; 🐝";
    r.fascia = 2;
    r.modo = "Trova un addendo";
    r.completa = risposte == 40;
    r.risposte = risposte;
    r.esatte = risposte / 2;
    r.voto = r.completa ? 6 : 0;
    r.giudizio = r.completa ? "Sufficiente" : "";
    r.tempi = {61, risposte > 10 ? 70 : 0, 0, 0};
    for (int n = 1; n <= risposte; ++n)
        r.operazioni.push_back({n, 3L * n, 100L - n, 2, std::to_string(103 + 2 * n), n % 2 ? "1" : "2", n % 2 == 0,
                                long(n), std::to_string(n) + ") riga"});
    for (OperazioneSvolta& o : r.operazioni) {
        o.millisecondi = 1000L * o.numero + 250;
        o.ripasso = o.numero % 3 == 0;
    }
    return copia;
}

// A small file system of its own (tmpfs), mounted while it lives; root only.
class DiscoPiccolo
{
public:
    explicit DiscoPiccolo(const QString& cartella) : m_cartella(cartella)
    {
        QDir().mkpath(cartella);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=2m"), QStringLiteral("numerella-prova"), cartella});
        m_montato = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        m_errore = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
    }
    ~DiscoPiccolo()
    {
        if (m_montato)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_cartella});
    }
    bool montato() const { return m_montato; }
    QString errore() const { return m_errore; }

    // Fills what is left of it with one file; removing that file gives the space back.
    bool riempi(const QString& file)
    {
        const int fd = open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray blocco(4096, 'x');
        for (qsizetype quanto = blocco.size(); quanto > 0;)
            if (write(fd, blocco.constData(), std::size_t(quanto)) < 0) {
                if (errno != ENOSPC)
                    break;
                quanto /= 2; // the last pages
            }
        close(fd);
        return errno == ENOSPC;
    }

private:
    QString m_cartella;
    QString m_errore;
    bool m_montato = false;
};

} // namespace

class TestScrittore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cartella.emplace();
        m_file = m_cartella->filePath(QStringLiteral("dati/numerella/registro.sqlite"));
    }

    void scriveTuttoPrimaDiTerminare()
    {
        auto s = avviaScrittore({m_file, 365, {}});
        QList<PraticaRegistrata> pratiche;
        for (int i = 0; i < 25; ++i) {
            pratiche << prova::pratica(QStringLiteral("P%1").arg(i), 1 + i % 40);
            s->consegna(pratiche.constLast());
        }
        QVERIFY(s->termina(30000));
        ArchivioLocale a;
        QVERIFY(a.apri(m_file));
        for (const PraticaRegistrata& p : pratiche)
            QCOMPARE(a.leggi(p.id), std::optional(p));
        QCOMPARE(conta(m_file, QStringLiteral("SELECT in_attesa FROM stato_invio")), 0); // no server: no outbox
    }

    // The store's folder cannot be made (a file stands where it should be; a folder without permission when
    // the tests do not run as root): the practices stay in memory and are written once it can be.
    void cartellaNonScrivibile_data()
    {
        QTest::addColumn<bool>("permessi");
        QTest::addRow("un file al posto della cartella") << false;
        if (geteuid() != 0)
            QTest::addRow("cartella senza permesso di scrittura") << true;
    }

    void cartellaNonScrivibile()
    {
        QFETCH(bool, permessi);
        const QString cartella = QFileInfo(m_file).absolutePath();
        const QString genitore = QFileInfo(cartella).absolutePath();
        QVERIFY(QDir().mkpath(genitore));
        if (permessi) {
            QVERIFY(QFile::setPermissions(genitore, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QFile ostacolo(cartella);
            QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        }
        prova::ErroreCatturato errore(m_cartella->filePath(QStringLiteral("stderr.txt")));
        auto s = avviaScrittore({m_file, 365, {}}, PauseRegistro{50, 200});
        const PraticaRegistrata a = prova::pratica(QStringLiteral("Prima"), 40);
        const PraticaRegistrata b = prova::pratica(QStringLiteral("Seconda"), 3);
        s->consegna(a);
        s->consegna(b);
        QTRY_VERIFY_WITH_TIMEOUT(errore.testo().contains(QStringLiteral("archivio non scrivibile")), 20000);
        QVERIFY(!QFile::exists(m_file));
        if (permessi)
            QVERIFY(QFile::setPermissions(genitore, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        else
            QVERIFY(QFile::remove(cartella));
        QTRY_COMPARE_WITH_TIMEOUT(conta(m_file), 2, 20000);
        QVERIFY(s->termina(30000));
        QVERIFY(errore.testo().contains(QStringLiteral("scrittura ripresa")));
        ArchivioLocale archivio;
        QVERIFY(archivio.apri(m_file));
        QCOMPARE(archivio.leggi(a.id), std::optional(a));
        QCOMPARE(archivio.leggi(b.id), std::optional(b));
    }

    // The disk is full when the worker starts, or fills while its store is open: the practice stays in
    // memory, one line says so, and it is written once there is room again; what was there is untouched.
    void discoPieno_data()
    {
        QTest::addColumn<bool>("giaAperto");
        QTest::addRow("full at start") << false;
        QTest::addRow("fills while open") << true;
    }
    void discoPieno()
    {
        QFETCH(bool, giaAperto);
        if (geteuid() != 0)
            QSKIP("a full disk needs a small file system of the test's own, which only root can mount");
        const QString cartella = m_cartella->filePath(QStringLiteral("disco"));
        DiscoPiccolo disco(cartella);
        if (!disco.montato())
            QSKIP(qPrintable(QStringLiteral("no small file system here: ") + disco.errore()));
        const QString file = cartella + QStringLiteral("/registro.sqlite");
        const QString zavorra = cartella + QStringLiteral("/zavorra");
        const PraticaRegistrata prima = prova::pratica(QStringLiteral("Prima"), 40);
        const PraticaRegistrata dopo = prova::pratica(QStringLiteral("Durante"), 40);
        prova::ErroreCatturato errore(m_cartella->filePath(QStringLiteral("stderr.txt")));
        std::unique_ptr<ScrittoreRegistro> s;
        if (giaAperto) {
            s = avviaScrittore({file, 0, {}}, PauseRegistro{50, 200});
            s->consegna(prima);
            QTRY_COMPARE_WITH_TIMEOUT(conta(file), 1, 20000);
            QVERIFY(disco.riempi(zavorra));
        } else {
            {
                ArchivioLocale a;
                QVERIFY(a.apri(file));
                QVERIFY(a.scrivi(prima));
            }
            QVERIFY(disco.riempi(zavorra));
            s = avviaScrittore({file, 0, {}}, PauseRegistro{50, 200});
        }
        s->consegna(dopo);
        QTRY_VERIFY_WITH_TIMEOUT(errore.testo().contains(QStringLiteral("archivio non scrivibile")), 20000);
        QVERIFY(QFile::remove(zavorra));
        QTRY_VERIFY_WITH_TIMEOUT(errore.testo().contains(QStringLiteral("scrittura ripresa")), 20000);
        QVERIFY(s->termina(30000));
        // One line for the fault, however many tries failed (the same fault is not told again).
        QCOMPARE(errore.testo().count(QStringLiteral("archivio non scrivibile")), 1);
        ArchivioLocale archivio;
        QVERIFY(archivio.apri(file));
        QCOMPARE(archivio.leggi(prima.id), std::optional(prima));
        QCOMPARE(archivio.leggi(dopo.id), std::optional(dopo));
        QCOMPARE(conta(file), 2);
        QSqlQuery q(archivio.connessione());
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }

    // The disk stays full until the program ends: the practices wait in memory, then in a small file (beside
    // the store, or in the runtime folder when not even that fits); the next start, with room again, writes them into
    // the store and takes the file away.
    void discoPienoFinoAllUscita()
    {
        if (geteuid() != 0)
            QSKIP("a full disk needs a small file system of the test's own, which only root can mount");
        const QString cartella = m_cartella->filePath(QStringLiteral("disco"));
        DiscoPiccolo disco(cartella);
        if (!disco.montato())
            QSKIP(qPrintable(QStringLiteral("no small file system here: ") + disco.errore()));
        const QString esecuzione = m_cartella->filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(esecuzione));
        QVERIFY(QFile::setPermissions(esecuzione, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(esecuzione));
        const QString file = cartella + QStringLiteral("/registro.sqlite");
        const QString zavorra = cartella + QStringLiteral("/zavorra");
        const PraticaRegistrata prima = prova::pratica(QStringLiteral("Prima"), 40);
        const PraticaRegistrata a = prova::pratica(QStringLiteral("Piena"), 40);
        const PraticaRegistrata b = prova::pratica(QStringLiteral("Piena anche"), 7);
        {
            ArchivioLocale archivio;
            QVERIFY(archivio.apri(file));
            QVERIFY(archivio.scrivi(prima));
        }
        QVERIFY(disco.riempi(zavorra));
        {
            prova::ErroreCatturato errore(m_cartella->filePath(QStringLiteral("stderr.txt")));
            auto s = avviaScrittore({file, 0, {}}, PauseRegistro{50, 200});
            s->consegna(a);
            s->consegna(b);
            QTRY_VERIFY_WITH_TIMEOUT(errore.testo().contains(QStringLiteral("archivio non scrivibile")), 20000);
            QVERIFY(!s->termina(30000));
            // Beside the store when the few bytes fit there still, in the runtime folder otherwise.
            QVERIFY2(errore.testo().contains(QStringLiteral("2 pratiche messe da parte in ") + esecuzione) ||
                         errore.testo().contains(QStringLiteral("2 pratiche messe da parte in ") + file),
                     qPrintable(errore.testo()));
        }
        QVERIFY(QFile::remove(zavorra));
        QCOMPARE(conta(file), 1);
        {
            prova::ErroreCatturato errore(m_cartella->filePath(QStringLiteral("stderr2.txt")));
            auto s = avviaScrittore({file, 0, {}}, PauseRegistro{50, 200});
            QVERIFY(s->termina(30000));
            QVERIFY2(errore.testo().contains(QStringLiteral("2 pratiche messe da parte riprese")),
                     qPrintable(errore.testo()));
        }
        ArchivioLocale archivio;
        QVERIFY(archivio.apri(file));
        QCOMPARE(archivio.leggi(a.id), std::optional(a));
        QCOMPARE(archivio.leggi(b.id), std::optional(b));
        QCOMPARE(QDir(cartella).entryList({QStringLiteral("*.sospese-*"), QStringLiteral("*.presa-*")}, QDir::Files),
                 QStringList{});
        QCOMPARE(QDir(esecuzione + QStringLiteral("/numerella")).entryList(QDir::Files | QDir::Hidden), QStringList{});
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // A practice past conserva_giorni that still waits for the server is kept, and one line says so.
    void nonEliminaQuelleInAttesa()
    {
        const QDateTime adesso = QDateTime::currentDateTime();
        PraticaRegistrata inviata = prova::pratica(QStringLiteral("Vecchia inviata"));
        inviata.inizio = istanteIso(adesso.addDays(-20));
        PraticaRegistrata attesa = prova::pratica(QStringLiteral("Vecchia in attesa"));
        attesa.inizio = istanteIso(adesso.addDays(-20));
        {
            ArchivioLocale a;
            QVERIFY(a.apri(m_file));
            QVERIFY(a.scrivi(inviata) && a.scrivi(attesa, true));
        }
        prova::ErroreCatturato errore(m_cartella->filePath(QStringLiteral("stderr.txt")));
        auto s = avviaScrittore({m_file, 10, {}});
        QVERIFY(s->termina(30000));
        QCOMPARE(conta(m_file, QStringLiteral("SELECT count(*) FROM pratiche WHERE nome = 'Vecchia inviata'")), 0);
        QCOMPARE(conta(m_file, QStringLiteral("SELECT count(*) FROM pratiche WHERE nome = 'Vecchia in attesa'")), 1);
        QCOMPARE(conta(m_file, QStringLiteral("SELECT in_attesa FROM stato_invio")), 1);
        QVERIFY2(errore.testo().contains(QStringLiteral("1 pratiche vecchie tenute perché attendono il server")),
                 qPrintable(errore.testo()));
    }

    void eliminaLeVecchieAllAvvio()
    {
        const QDateTime adesso = QDateTime::currentDateTime();
        PraticaRegistrata vecchia = prova::pratica(QStringLiteral("Vecchia"));
        vecchia.inizio = istanteIso(adesso.addDays(-11));
        PraticaRegistrata recente = prova::pratica(QStringLiteral("Recente"));
        recente.inizio = istanteIso(adesso.addDays(-9));
        {
            ArchivioLocale a;
            QVERIFY(a.apri(m_file));
            QVERIFY(a.scrivi(vecchia) && a.scrivi(recente));
        }
        auto s = avviaScrittore({m_file, 10, {}});
        QVERIFY(s->termina(30000));
        QCOMPARE(conta(m_file), 1);
        QCOMPARE(conta(m_file, QStringLiteral("SELECT count(*) FROM pratiche WHERE nome = 'Recente'")), 1);
    }

    // The listener: nothing is loaded before the first question; the id and start are made then, the end
    // when the practice is handed over; a new practice gets a new id.
    void ascoltatoreTimbra()
    {
        QList<PraticaRegistrata> consegnate;
        struct Finto : ScrittoreRegistro
        {
            QList<PraticaRegistrata>* dove;
            void consegna(const PraticaRegistrata& p) override { dove->append(p); }
            bool termina(int) override { return true; }
        };
        int fabbricati = 0;
        QDateTime ora(QDate(2026, 3, 2), QTime(9, 15, 7), QTimeZone(3600));
        int ids = 0;
        RegistroRisultati registro(
            [&]() -> std::unique_ptr<ScrittoreRegistro> {
                ++fabbricati;
                auto f = std::make_unique<Finto>();
                f->dove = &consegnate;
                return f;
            },
            {[&] { return ora; }, [&] { return QStringLiteral("id-%1").arg(++ids); }, QStringLiteral("pc7"),
             QStringLiteral("alunno")});
        QCOMPARE(fabbricati, 0);
        Modulo1 m;
        registro.domandaMostrata(m);
        QCOMPARE(fabbricati, 1);
        ora = ora.addSecs(60);
        registro.domandaMostrata(m); // the second question: the same practice
        ora = ora.addSecs(900);
        registro.praticaFinita(resoconto(40));
        ora = ora.addSecs(30);
        registro.praticaIniziata();
        registro.domandaMostrata(m);
        // Left before its first answer: the next practice has its own id and start.
        ora = ora.addSecs(40);
        registro.praticaIniziata();
        registro.domandaMostrata(m);
        ora = ora.addSecs(120);
        registro.praticaIncompiuta(resoconto(4));
        QCOMPARE(fabbricati, 1);
        QCOMPARE(consegnate.size(), 2);
        const PraticaRegistrata& a = consegnate.at(0);
        QCOMPARE(a.id, QStringLiteral("id-1"));
        QCOMPARE(a.inizio, QStringLiteral("2026-03-02T09:15:07+01:00"));
        QCOMPARE(a.fine, QStringLiteral("2026-03-02T09:31:07+01:00"));
        QCOMPARE(a.computer, QStringLiteral("pc7"));
        QCOMPARE(a.utente, QStringLiteral("alunno"));
        QCOMPARE(a.nome, QStringLiteral("Zoë l'\"ape\"; 🐝"));
        QCOMPARE(a.modo, QStringLiteral("Trova un addendo"));
        QVERIFY(a.completa);
        QCOMPARE(a.operazioni.size(), 40);
        QCOMPARE(a.operazioni.at(39).riga, QStringLiteral("40) riga"));
        QCOMPARE(a.operazioni.at(1).esatta, true);
        const PraticaRegistrata& b = consegnate.at(1);
        QCOMPARE(b.id, QStringLiteral("id-3"));
        QCOMPARE(b.inizio, QStringLiteral("2026-03-02T09:32:17+01:00"));
        QVERIFY(!b.completa);
        QCOMPARE(b.risposte, 4);
        QCOMPARE(b.tempi, (std::array<qint64, 4>{61, 0, 0, 0}));
    }

    // An answer's time as the clock measured it, to the millisecond, beside the whole seconds shown; the
    // operations that the review did not bring back say so.
    void tempiAlMillisecondo()
    {
        QList<PraticaRegistrata> consegnate;
        struct Finto : ScrittoreRegistro
        {
            QList<PraticaRegistrata>* dove;
            void consegna(const PraticaRegistrata& p) override { dove->append(p); }
            bool termina(int) override { return true; }
        };
        RegistroRisultati registro([&]() -> std::unique_ptr<ScrittoreRegistro> {
            auto f = std::make_unique<Finto>();
            f->dove = &consegnate;
            return f;
        });
        Modulo1 scheda;
        prova::OrologioFinto orologio;
        prova::CasualeFinto caso;
        prova::SuonoFinto suono;
        Pratica pratica(scheda, {orologio, caso, suono, "/cartella"});
        pratica.aggiungiOsservatore(registro);
        pratica.impostaNome("Giulia");
        pratica.scegliFascia(kFasce[1]);
        pratica.scegliModo(kModi[0]);
        pratica.inizia();
        for (const float secondi : {2.75f, 0.5f, 3.0f}) {
            pratica.nuovaDomanda();
            orologio.ora += secondi;
            pratica.scriviRisposta(scheda.RispostaEsatta);
            pratica.verifica(scheda.RispostaEsatta);
            pratica.prossimaOperazione();
        }
        pratica.termina(); // left after three answers
        QCOMPARE(consegnate.size(), 1);
        const QList<OperazioneRegistrata>& o = consegnate.at(0).operazioni;
        QCOMPARE(o.size(), 3);
        QCOMPARE(o.at(0).secondi, 2);
        QCOMPARE(o.at(0).millisecondi, 2750);
        QCOMPARE(o.at(1).secondi, 0);
        QCOMPARE(o.at(1).millisecondi, 500);
        QCOMPARE(o.at(2).millisecondi, 3000);
        QVERIFY(!o.at(0).ripasso && !o.at(1).ripasso && !o.at(2).ripasso);
    }

    // The program's way: settings, the real module, the worker, the file.
    void perIlModulo()
    {
        Impostazioni imp;
        QVERIFY(!RegistroRisultati::daImpostazioni(imp, QStringLiteral(NUMERELLA_MODULO_REGISTRO)));
        imp.registro.attivo = true;
        qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toUtf8());
        auto registro = RegistroRisultati::daImpostazioni(imp, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
        QVERIFY(registro);
        QVERIFY(!registro->avviato());
        QVERIFY(!QFile::exists(m_file));
        registro->domandaMostrata(Modulo1{});
        registro->praticaIncompiuta(resoconto(9));
        // Handed over on this thread, the practice is written once its event loop turns, before any end.
        QTRY_COMPARE_WITH_TIMEOUT(conta(m_file), 1, 30000);
        QVERIFY(registro->termina(30000));
        QCOMPARE(conta(m_file, QStringLiteral("SELECT count(*) FROM operazioni")), 9);
        // Each answer's milliseconds and whether it came from the review, as the practice told them.
        QCOMPARE(conta(m_file, QStringLiteral("SELECT sum(millisecondi) FROM operazioni")), 45 * 1000 + 9 * 250);
        QCOMPARE(conta(m_file, QStringLiteral("SELECT sum(ripasso) FROM operazione")), 3);
        // The computer, read at the first question rather than at start.
        {
            ArchivioLocale a;
            QVERIFY(a.apri(m_file));
            QSqlQuery q(a.connessione());
            QVERIFY(q.exec(QStringLiteral("SELECT computer, utente FROM pratica")) && q.next());
            QCOMPARE(q.value(0).toString(), QSysInfo::machineHostName());
            // The account's name is not kept unless the settings ask for it.
            QCOMPARE(q.value(1).toString(), QString());
        }
        // The clock's moments are kept as the computer's local time with its offset.
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        for (const char* colonna : {"inizio", "fine"}) {
            ArchivioLocale a;
            QVERIFY(a.apri(m_file));
            QSqlQuery q(a.connessione());
            QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM pratiche").arg(QLatin1String(colonna))) && q.next());
            const QDateTime t = QDateTime::fromString(q.value(0).toString(), Qt::ISODate);
            QVERIFY2(t.isValid() && t.offsetFromUtc() == offset, qPrintable(q.value(0).toString()));
            QVERIFY(qAbs(t.secsTo(QDateTime::currentDateTime())) < 600);
        }
    }

private:
    std::optional<QTemporaryDir> m_cartella;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestScrittore)
#include "test_scrittore.moc"
