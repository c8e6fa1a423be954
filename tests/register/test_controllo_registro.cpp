// The register's part of the installation check, on a real SQLite file and the private PostgreSQL server:
// what it says of a sound set-up, of a store that cannot be written and of a role that may not add practices,
// and that it leaves nothing behind.
#include "ServerPostgres.h"
#include "register/store/VerificaRegistro.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace numerella;

// Tests verificaRegistro on a real SQLite path and on a private PostgreSQL server that is started
// once for the whole class. archivioDelPc gives only a local path and expects one row.
// ruoliDelServer also gives a server configuration and expects two rows; the second says whether
// the chosen role can add practices. Before each data row the server is reset, the schema script
// is loaded and a read-only role is created, so no row depends on the one before it. Every slot
// puts its files in the one temporary folder.
class TestControlloRegistro : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_server.avvia(), qPrintable(m_server.errore())); }
    void archivioDelPc();
    void ruoliDelServer_data();
    void ruoliDelServer();

private:
    prova::ServerPostgres m_server;
    QTemporaryDir m_cartella;
};

void TestControlloRegistro::archivioDelPc()
{
    ConfigurazioneRegistro c;
    // The pc subfolder is never made by the test, yet the single row must not be a fault.
    c.percorso = m_cartella.filePath(QStringLiteral("pc/registro.sqlite"));
    QList<RigaVerifica> righe = verificaRegistro(c);
    QCOMPARE(righe.size(), 1);
    QVERIFY2(!righe[0].guasto && righe[0].testo.endsWith(QStringLiteral("registro.sqlite scrivibile")),
             qPrintable(righe[0].testo));

    // A file where the folder should be.
    QFile intralcio(m_cartella.filePath(QStringLiteral("intralcio")));
    QVERIFY(intralcio.open(QIODevice::WriteOnly));
    intralcio.close();
    c.percorso = m_cartella.filePath(QStringLiteral("intralcio/registro.sqlite"));
    righe = verificaRegistro(c);
    QVERIFY2(righe[0].guasto && righe[0].testo.contains(QStringLiteral("non apribile")), qPrintable(righe[0].testo));
}

void TestControlloRegistro::ruoliDelServer_data()
{
    QTest::addColumn<QString>("ruolo");
    QTest::addColumn<bool>("guasto");
    QTest::addColumn<QString>("detto");
    QTest::addRow("il ruolo dei PC") << QStringLiteral("numerella_pc") << false
                                     << QStringLiteral("risponde, il ruolo numerella_pc può aggiungere pratiche");
    QTest::addRow("un ruolo che legge soltanto") << QStringLiteral("solo_lettura") << true
                                                 << QStringLiteral("il ruolo solo_lettura non può aggiungere pratiche");
    QTest::addRow("un ruolo che non c'è")
        << QStringLiteral("nessuno") << true << QStringLiteral("non risponde con il ruolo nessuno");
}

void TestControlloRegistro::ruoliDelServer()
{
    QFETCH(QString, ruolo);
    QFETCH(bool, guasto);
    QFETCH(QString, detto);
    // solo_lettura is handed to the reset, and it is created again below on every data row.
    QVERIFY2(m_server.azzera({QStringLiteral("solo_lettura")}), qPrintable(m_server.errore()));
    bool ok = false;
    QVERIFY2(m_server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server.errore()));
    // solo_lettura is created by postgres with SELECT only, so it can connect and read but not
    // insert; this gives the faulty second row.
    m_server.psql(QStringLiteral("CREATE ROLE solo_lettura LOGIN; GRANT SELECT ON ALL TABLES IN SCHEMA public TO"
                                 " solo_lettura"),
                  QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server.errore()));

    ConfigurazioneRegistro c;
    c.percorso = m_cartella.filePath(QStringLiteral("server/registro.sqlite"));
    // For the nessuno row no such role exists, so the server does not answer at all rather than
    // refusing the insert.
    c.server = m_server.configurazione(ruolo);
    const QList<RigaVerifica> righe = verificaRegistro(c);
    // Row 0 is the local file, sound in every case here; row 1 is the server.
    QCOMPARE(righe.size(), 2);
    QVERIFY2(!righe[0].guasto, qPrintable(righe[0].testo));
    QCOMPARE(righe[1].guasto, guasto);
    QVERIFY2(righe[1].testo.contains(detto), qPrintable(righe[1].testo));
    // The practice it tried is taken back.
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM pratica")).trimmed(), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestControlloRegistro)
#include "test_controllo_registro.moc"
