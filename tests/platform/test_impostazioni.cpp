// The settings' cascade on real files: /etc/xdg-like system folders (XDG_CONFIG_DIRS, the first one
// strongest) under the user's own (XDG_CONFIG_HOME), key by key; inline comments; malformed values.
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;

// Every test runs against a fresh temporary folder with three configuration roots: "utente" serves
// as XDG_CONFIG_HOME, and "laboratorio" then "sistema" serve as XDG_CONFIG_DIRS, so a test sees
// only the files it writes itself.
class TestImpostazioni : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function. The variables are set again each time because
    // senzaXdgConfigDirsVale_etc_xdg unsets XDG_CONFIG_DIRS, and the next test must not inherit
    // that.
    void init()
    {
        // Replacing the held QTemporaryDir destroys the previous one, which removes its folder and
        // every file in it, and then creates a new empty folder.
        m_cartella.emplace();
        qputenv("XDG_CONFIG_HOME", percorso(QStringLiteral("utente")).toUtf8());
        // The list uses ':' as its separator, and "laboratorio" comes first, so it outranks
        // "sistema" for any key both define.
        qputenv("XDG_CONFIG_DIRS",
                (percorso(QStringLiteral("laboratorio")) + u':' + percorso(QStringLiteral("sistema"))).toUtf8());
    }

    // No file exists in any root, so every value read must be its default, and no warnings are
    // raised.
    void senzaFileIPredefiniti()
    {
        QStringList avvisi;
        const Impostazioni imp = leggiImpostazioni(&avvisi);
        QVERIFY(avvisi.isEmpty());
        QCOMPARE(imp.registro.attivo, false);
        QCOMPARE(imp.registro.conservaGiorni, 365);
        QVERIFY(!imp.server.attivo());
        QCOMPARE(imp.server.porta, 5432);
        QCOMPARE(imp.server.database, QStringLiteral("numerella"));
        QCOMPARE(imp.server.sslmode, QStringLiteral("prefer"));
        QCOMPARE(imp.voce.attiva, false);
        QCOMPARE(imp.fluenza.secondi, 3.0);
        QCOMPARE(imp.ripasso.attivo, false);
        QCOMPARE(imp.ripasso.quota, 25);
        // What a school needs and no more: no copy on the PC of what the server has, no account name.
        QCOMPARE(imp.registro.conservaDopoInvio, false);
        QCOMPARE(imp.registro.conservaUtente, false);
        // The default also has to carry through to the configuration derived from the settings.
        QCOMPARE(configurazioneRegistro(imp).conservaDopoInvio, false);
    }

    // The fluency time as a school writes it for its younger classes, with a decimal comma or point.
    void secondiDellaFluenza_data()
    {
        // Each row runs secondiDellaFluenza once, with that value written after "secondi=".
        QTest::addColumn<QByteArray>("valore");
        QTest::addColumn<double>("secondi");
        QTest::addRow("intero") << QByteArray("6") << 6.0;
        // A decimal comma is accepted: "2,5" reads as 2.5.
        QTest::addRow("virgola") << QByteArray("2,5") << 2.5;
        QTest::addRow("punto") << QByteArray("4.5") << 4.5;
    }

    void secondiDellaFluenza()
    {
        QFETCH(QByteArray, valore);
        QFETCH(double, secondi);
        // The [ripasso] section follows [fluenza] in the same file, so a section after the one
        // under test is still read.
        scrivi(QStringLiteral("sistema"), "[fluenza]\nsecondi=" + valore + "\n[ripasso]\nattivo=true\nquota=40\n");
        QStringList avvisi;
        const Impostazioni imp = leggiImpostazioni(&avvisi);
        // If this fails, it prints every warning, one per line.
        QVERIFY2(avvisi.isEmpty(), qPrintable(avvisi.join(u'\n')));
        QCOMPARE(imp.fluenza.secondi, secondi);
        QCOMPARE(imp.ripasso.attivo, true);
        QCOMPARE(imp.ripasso.quota, 40);
    }

    // The file as a school writes it, comments and all.
    void commentiInRiga()
    {
        // Each inline "; ..." comment must be dropped along with the spaces before it. For
        // example, "attivo=true          ; ..." must read as true, and "sslmode=require        ;
        // ..." as exactly "require".
        scrivi(QStringLiteral("sistema"), "[registro]\n"
                                          "attivo=true          ; true keeps results\n"
                                          "conserva_giorni=30   ; older practices are deleted after start-up\n"
                                          "[server]\n"
                                          "host=/run/postgresql ; a folder path means a Unix socket\n"
                                          "porta=5433\n"
                                          "database=scuola\n"
                                          "utente=numerella_pc\n"
                                          "sslmode=require        ; passed to libpq as it is\n");
        QStringList avvisi;
        const Impostazioni imp = leggiImpostazioni(&avvisi);
        QVERIFY2(avvisi.isEmpty(), qPrintable(avvisi.join(u'\n')));
        QCOMPARE(imp.registro.attivo, true);
        QCOMPARE(imp.registro.conservaGiorni, 30);
        QCOMPARE(imp.server.host, QStringLiteral("/run/postgresql"));
        QCOMPARE(imp.server.porta, 5433);
        QCOMPARE(imp.server.database, QStringLiteral("scuola"));
        QCOMPARE(imp.server.utente, QStringLiteral("numerella_pc"));
        QCOMPARE(imp.server.sslmode, QStringLiteral("require"));
    }

    // Each key comes from the strongest file that has it: the user's, then the first system folder, then
    // the next; a key no file has keeps its default.
    void cascataChiavePerChiave()
    {
        // Worked example: conserva_giorni is 100 in sistema and 200 in laboratorio, so it reads
        // 200. porta is 6000, 7000 and 8000 across the three files, so the user's 8000 wins.
        scrivi(QStringLiteral("sistema"), "[registro]\nattivo=true\nconserva_giorni=100\n[server]\nhost=db.scuola\n"
                                          "porta=6000\n");
        scrivi(QStringLiteral("laboratorio"), "[registro]\nconserva_giorni=200\n[server]\nporta=7000\n");
        scrivi(QStringLiteral("utente"), "[server]\nporta=8000\n[voce]\nattiva=true\n");
        const Impostazioni imp = leggiImpostazioni();
        QCOMPARE(imp.registro.attivo, true);        // only the system's
        QCOMPARE(imp.registro.conservaGiorni, 200); // the lab's over the system's
        QCOMPARE(imp.server.host, QStringLiteral("db.scuola"));
        QCOMPARE(imp.server.porta, 8000); // the user's over both
        QCOMPARE(imp.voce.attiva, true);
        QCOMPARE(imp.server.database, QStringLiteral("numerella")); // nobody's: the default
    }

    // Only a key set in the user file is checked, so whatever the machine's own system folder
    // holds cannot change the result.
    void senzaXdgConfigDirsVale_etc_xdg()
    {
        qunsetenv("XDG_CONFIG_DIRS");
        scrivi(QStringLiteral("utente"), "[registro]\nconserva_giorni=12\n");
        // /etc/xdg of the machine may hold anything; the user's key wins all the same.
        QCOMPARE(leggiImpostazioni().registro.conservaGiorni, 12);
    }

    // Each row is a file holding one bad value and the "section/key" name its warning must
    // mention. For example, 3.2 seconds is rejected while 4.5 is accepted, and 0 and 12 are both
    // refused.
    void valoriMalformati_data()
    {
        QTest::addColumn<QByteArray>("riga");
        QTest::addColumn<QString>("chiave");
        QTest::addRow("booleano") << QByteArray("[registro]\nattivo=forse\n") << QStringLiteral("registro/attivo");
        QTest::addRow("giorni non numerici")
            << QByteArray("[registro]\nconserva_giorni=un anno\n") << QStringLiteral("registro/conserva_giorni");
        QTest::addRow("giorni negativi") << QByteArray("[registro]\nconserva_giorni=-5\n")
                                         << QStringLiteral("registro/conserva_giorni");
        // 70000 is larger than any port number can be.
        QTest::addRow("porta fuori misura") << QByteArray("[server]\nporta=70000\n") << QStringLiteral("server/porta");
        QTest::addRow("velocita") << QByteArray("[voce]\nvelocita=3\n") << QStringLiteral("voce/velocita");
        QTest::addRow("secondi non numerici")
            << QByteArray("[fluenza]\nsecondi=tre\n") << QStringLiteral("fluenza/secondi");
        QTest::addRow("secondi nulli") << QByteArray("[fluenza]\nsecondi=0\n") << QStringLiteral("fluenza/secondi");
        QTest::addRow("secondi non a mezzi")
            << QByteArray("[fluenza]\nsecondi=3.2\n") << QStringLiteral("fluenza/secondi");
        QTest::addRow("secondi oltre dieci")
            << QByteArray("[fluenza]\nsecondi=12\n") << QStringLiteral("fluenza/secondi");
        QTest::addRow("ripasso") << QByteArray("[ripasso]\nattivo=spesso\n") << QStringLiteral("ripasso/attivo");
        QTest::addRow("quota oltre il tutto")
            << QByteArray("[ripasso]\nquota=150\n") << QStringLiteral("ripasso/quota");
    }

    // A malformed value falls back to the weaker file's value or the default, with one warning.
    void valoriMalformati()
    {
        QFETCH(QByteArray, riga);
        QFETCH(QString, chiave);
        // The bad value goes in the user file, and no weaker file exists, so the fallback can only
        // be the default.
        scrivi(QStringLiteral("utente"), riga);
        QStringList avvisi;
        const Impostazioni imp = leggiImpostazioni(&avvisi);
        // Each bad value produces exactly one warning.
        QCOMPARE(avvisi.size(), 1);
        QVERIFY2(avvisi.constFirst().contains(chiave), qPrintable(avvisi.constFirst()));
        // Every checked field is compared with a default-built Impostazioni, so a bad value must
        // not leak into any other key either.
        const Impostazioni base;
        QCOMPARE(imp.registro.attivo, base.registro.attivo);
        QCOMPARE(imp.registro.conservaGiorni, base.registro.conservaGiorni);
        QCOMPARE(imp.server.porta, base.server.porta);
        QCOMPARE(imp.voce.velocita, base.voce.velocita);
        QCOMPARE(imp.fluenza.secondi, base.fluenza.secondi);
        QCOMPARE(imp.ripasso.attivo, base.ripasso.attivo);
        QCOMPARE(imp.ripasso.quota, base.ripasso.quota);
    }

    // This is a round trip: the values the user changes are written to the user file, then read
    // back through the whole cascade.
    void scrittaDallUtenteRiletta()
    {
        scrivi(QStringLiteral("sistema"), "[registro]\nattivo=true\n[server]\nhost=db.scuola\n");
        Impostazioni imp = leggiImpostazioni();
        imp.registro.conservaGiorni = 90;
        // On reading, a ';' starts an inline comment, so this name checks that the written value
        // survives the semicolon and the quotes.
        imp.server.utente = QStringLiteral("maestra; \"A\"");
        imp.fluenza.secondi = 4.5;
        imp.ripasso = {true, 30};
        imp.registro.conservaDopoInvio = true;
        imp.registro.conservaUtente = true;
        QVERIFY(scriviImpostazioniUtente(imp));
        // The file is written under the user's root, not under a system folder.
        QVERIFY(fileImpostazioniUtente().startsWith(percorso(QStringLiteral("utente"))));
        const Impostazioni letta = leggiImpostazioni();
        QCOMPARE(letta.registro.attivo, true);
        QCOMPARE(letta.registro.conservaGiorni, 90);
        // host was only ever set in the system file, and it must still read the same after the
        // user file is written.
        QCOMPARE(letta.server.host, QStringLiteral("db.scuola"));
        QCOMPARE(letta.server.utente, QStringLiteral("maestra; \"A\""));
        QCOMPARE(letta.fluenza.secondi, 4.5);
        QCOMPARE(letta.ripasso.attivo, true);
        QCOMPARE(letta.ripasso.quota, 30);
        QCOMPARE(letta.registro.conservaDopoInvio, true);
        QCOMPARE(letta.registro.conservaUtente, true);
        QFile scritto(fileImpostazioniUtente());
        QVERIFY(scritto.open(QIODevice::ReadOnly));
        // The written file must not contain the text "password" anywhere.
        QVERIFY(!scritto.readAll().contains("password"));
    }

private:
    QString percorso(const QString& nome) const { return m_cartella->filePath(nome); }
    // Creates <root>/numerella/numerella.conf, making any missing folders first. If the open
    // fails, QVERIFY records the failure and returns from this helper only, not from the test that
    // called it.
    void scrivi(const QString& dove, const QByteArray& testo)
    {
        QDir().mkpath(percorso(dove) + QStringLiteral("/numerella"));
        QFile f(percorso(dove) + QStringLiteral("/numerella/numerella.conf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes when f goes out of scope, so its contents are on disk before the test
        // reads the settings.
        f.write(testo);
    }

    // The member is held as an optional so that init can replace the folder before each test.
    std::optional<QTemporaryDir> m_cartella;
};

// This runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestImpostazioni)
#include "test_impostazioni.moc"
