// Where the program reads its chime: beside itself in a build tree, in the data folder once installed,
// for a copy installed or unpacked under any prefix.
#include "app/CartellaDati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace numerella;

namespace {

const QString kSuono = QStringLiteral("positivo.wav");

bool creaFile(const QString& cartella)
{
    QFile file(QDir(cartella).filePath(kSuono));
    return QDir().mkpath(cartella) && file.open(QIODevice::WriteOnly) && file.write("RIFF", 4) == 4;
}

} // namespace

class TestCartellaDati : public QObject
{
    Q_OBJECT

private slots:
    void cercaAccantoEPoiNeiDati_data()
    {
        QTest::addColumn<QString>("prefisso"); // below the temporary folder
        QTest::addColumn<bool>("accanto");     // the chime lies beside the program
        QTest::addColumn<bool>("neiDati");     // the chime lies in the data folder
        QTest::addColumn<QString>("attesa");   // "bin" or "dati"

        QTest::addRow("installed: only in the data folder") << "usr" << false << true << "dati";
        QTest::addRow("installed under another prefix") << "opt/scuola" << false << true << "dati";
        QTest::addRow("build tree: beside the program") << "build" << true << false << "bin";
        QTest::addRow("beside the program comes first") << "usr" << true << true << "bin";
        QTest::addRow("nowhere: the program's folder") << "usr" << false << false << "bin";
    }

    void cercaAccantoEPoiNeiDati()
    {
        QFETCH(QString, prefisso);
        QFETCH(bool, accanto);
        QFETCH(bool, neiDati);
        QFETCH(QString, attesa);

        QTemporaryDir radice;
        QVERIFY(radice.isValid());
        const QDir base(radice.filePath(prefisso));
        const QString bin = base.filePath(QStringLiteral(NUMERELLA_PROVA_BINDIR));
        const QString dati = base.filePath(QStringLiteral(NUMERELLA_PROVA_DATADIR));
        QVERIFY(QDir().mkpath(bin));
        if (accanto)
            QVERIFY(creaFile(bin));
        if (neiDati)
            QVERIFY(creaFile(dati));

        const QString trovata = cartellaDati(bin, kSuono);
        QCOMPARE(QDir(trovata).canonicalPath(), QDir(attesa == QLatin1String("dati") ? dati : bin).canonicalPath());
    }

    // The modules: beside the program first, then in the program's folder of libraries.
    void moduliAccantoEPoiNellaCartellaDelleLibrerie()
    {
        QTemporaryDir radice;
        QVERIFY(radice.isValid());
        const QDir base(radice.filePath(QStringLiteral("usr")));
        const QString bin = base.filePath(QStringLiteral(NUMERELLA_PROVA_BINDIR));
        const QDir moduli(base.filePath(QStringLiteral(NUMERELLA_PROVA_MODULIDIR)));
        const QString modulo = QStringLiteral("numerella_suono.so");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(moduli.path()));
        QFile installato(moduli.filePath(modulo));
        QVERIFY(installato.open(QIODevice::WriteOnly));
        installato.close();
        QCOMPARE(QFileInfo(percorsoModulo(bin, modulo)).canonicalFilePath(),
                 QFileInfo(moduli.filePath(modulo)).canonicalFilePath());
        QFile accanto(QDir(bin).filePath(modulo));
        QVERIFY(accanto.open(QIODevice::WriteOnly));
        accanto.close();
        QCOMPARE(QFileInfo(percorsoModulo(bin, modulo)).canonicalFilePath(),
                 QFileInfo(QDir(bin).filePath(modulo)).canonicalFilePath());
    }

    // The data folder of a different program, or a chime one folder off, is not taken for ours.
    void soloLaCartellaDelProgramma()
    {
        QTemporaryDir radice;
        QVERIFY(radice.isValid());
        const QDir base(radice.path());
        const QString bin = base.filePath(QStringLiteral(NUMERELLA_PROVA_BINDIR));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(creaFile(base.filePath(QStringLiteral("share"))));
        QVERIFY(creaFile(base.filePath(QStringLiteral("share/altro"))));
        QCOMPARE(QDir(cartellaDati(bin, kSuono)).canonicalPath(), QDir(bin).canonicalPath());
    }
};

QTEST_GUILESS_MAIN(TestCartellaDati)
#include "test_cartella_dati.moc"
