// The PC's store holds children's results: whatever the umask, the store, its WAL and shared-memory files and
// the file of practices set aside are readable by their owner alone (0600), in a folder of the owner alone
// (0700); a store left readable by an older program is tightened when it is opened.
#include "PraticheDiProva.h"

#include "register/store/ArchivioLocale.h"
#include "register/worker/PraticheSospese.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace numerella;

namespace {

mode_t permessi(const QString& percorso)
{
    struct stat s
    {};
    return ::stat(QFile::encodeName(percorso).constData(), &s) == 0 ? s.st_mode & 07777 : 07777;
}

QString ottale(mode_t m)
{
    return QStringLiteral("%1").arg(m, 4, 8, QLatin1Char('0'));
}

} // namespace

class TestFilePrivati : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void archivioPrivato_data();
    void archivioPrivato();
    void sospesePrivate_data();
    void sospesePrivate();

private:
    std::unique_ptr<QTemporaryDir> m_cartella;
    mode_t m_umask = 0;
    QString m_dati; // the folder of the store, as the program makes it
};

void TestFilePrivati::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    m_dati = QFileInfo(percorsoArchivioPredefinito()).absolutePath();
    m_umask = ::umask(022);
}

void TestFilePrivati::cleanup()
{
    ::umask(m_umask);
    m_cartella.reset();
}

void TestFilePrivati::archivioPrivato_data()
{
    QTest::addColumn<int>("maschera");
    QTest::addColumn<bool>("esistente"); // made readable by all (0644 in 0755) before this open
    QTest::addRow("umask 022") << 022 << false;
    QTest::addRow("umask 000") << 0 << false;
    QTest::addRow("umask 022, file di tutti") << 022 << true;
}

void TestFilePrivati::archivioPrivato()
{
    QFETCH(int, maschera);
    QFETCH(bool, esistente);
    const QString file = percorsoArchivioPredefinito();
    const QStringList tutti{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
    if (esistente) {
        {
            ArchivioLocale archivio;
            QVERIFY2(archivio.apri(file), qPrintable(archivio.errore()));
        }
        for (const QString& f : tutti)
            if (QFileInfo::exists(f))
                QVERIFY(::chmod(QFile::encodeName(f).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_dati).constData(), 0755) == 0);
    }
    ::umask(mode_t(maschera));
    ArchivioLocale archivio;
    QVERIFY2(archivio.apri(file), qPrintable(archivio.errore()));
    QVERIFY2(archivio.scrivi(prova::pratica(QStringLiteral("Anna"), 40)), qPrintable(archivio.errore()));
    for (const QString& f : tutti) {
        QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        QVERIFY2(permessi(f) == 0600, qPrintable(QStringLiteral("%1: %2").arg(f, ottale(permessi(f)))));
    }
    QVERIFY2(permessi(m_dati) == 0700, qPrintable(ottale(permessi(m_dati))));
}

void TestFilePrivati::sospesePrivate_data()
{
    QTest::addColumn<int>("maschera");
    QTest::addRow("umask 022") << 022;
    QTest::addRow("umask 000") << 0;
}

void TestFilePrivati::sospesePrivate()
{
    QFETCH(int, maschera);
    ::umask(mode_t(maschera));
    QString errore;
    const QString file = mettiDaParte(percorsoArchivioPredefinito(),
                                      {PraticaSospesa{prova::pratica(QStringLiteral("Anna"), 40), false}}, &errore);
    QVERIFY2(!file.isEmpty(), qPrintable(errore));
    QCOMPARE(QFileInfo(file).absolutePath(), m_dati);
    QVERIFY2(permessi(file) == 0600, qPrintable(ottale(permessi(file))));
    QVERIFY2(permessi(m_dati) == 0700, qPrintable(ottale(permessi(m_dati))));
}

QTEST_GUILESS_MAIN(TestFilePrivati)
#include "test_file_privati.moc"
