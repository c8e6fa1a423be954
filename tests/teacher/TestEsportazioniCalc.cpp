// Every kind of CSV export opened as a teacher's double click opens it: LibreOffice Calc, headless, with the
// CSV filter of an Italian spreadsheet (';', '"', UTF-8). Names typed the way a formula begins stay text: no
// cell is a formula and each name reads as typed (Calc shows the apostrophe that marks a text). A number the
// program writes, a negative one too, stays a number. Under the usual umask every export, CSV or PDF, is
// readable by its owner alone.
#include "PraticheDiProva.h"

#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "teacher/actions/Csv.h"
#include "teacher/actions/DatiAlunno.h"
#include "teacher/actions/FineAnno.h"

#include "FakePlatform.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <sys/stat.h>

using namespace numerella;
using namespace numerella::docente;

namespace {

const QString kAnno = QStringLiteral("2026/2027");
const QString kCollegamento = QStringLiteral("=HYPERLINK(\"http://x\";\"Clicca\")");
const QString kSomma = QStringLiteral("@SUM(A1)");
// Assigned to Luca R. of 2A: in his data and in his class's file.
const QStringList kSuoi{kCollegamento, kSomma};
// Names of no pupil: in the facts, which name such pupils by what they typed.
const QStringList kLiberi{QStringLiteral("+1"), QStringLiteral("-2")};
const QStringList kTutti = kSuoi + kLiberi;
// Only a table can hold these (the names pupils type have no tab nor line end).
const QString kTabulazione = QStringLiteral("\t=1+1");
const QString kRitorno = QStringLiteral("\r=1+1");

// One cell of a sheet as Calc saved it.
struct Cella
{
    QString testo;
    QString tipo; // office:value-type
    QString valore;
    bool formula = false;
};

// The cells of a flat OpenDocument spreadsheet, row by row.
QList<Cella> celle(const QString& fods)
{
    QFile f(fods);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString tabella = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    const QString ufficio = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString testo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    QXmlStreamReader x(&f);
    QList<Cella> tutte;
    Cella* cella = nullptr;
    int paragrafi = 0;
    bool dentro = false; // in a paragraph of the cell
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.namespaceUri() == tabella &&
            (x.name() == u"table-cell" || x.name() == u"covered-table-cell")) {
            tutte.append(Cella{});
            cella = &tutte.last();
            cella->formula = x.attributes().hasAttribute(tabella, QStringLiteral("formula"));
            cella->tipo = x.attributes().value(ufficio, QStringLiteral("value-type")).toString();
            cella->valore = x.attributes().value(ufficio, QStringLiteral("value")).toString();
            paragrafi = 0;
        } else if (x.isEndElement() && x.namespaceUri() == tabella && x.name().endsWith(u"table-cell")) {
            cella = nullptr;
        } else if (cella && x.isStartElement() && x.namespaceUri() == testo) {
            if (x.name() == u"p" && paragrafi++ > 0)
                cella->testo += u'\n';
            if (x.name() == u"p")
                dentro = true;
            else if (x.name() == u"tab")
                cella->testo += u'\t';
            else if (x.name() == u"line-break")
                cella->testo += u'\n';
            else if (x.name() == u"s")
                cella->testo += QString(qMax(1, x.attributes().value(testo, QStringLiteral("c")).toInt()), u' ');
        } else if (x.isEndElement() && x.namespaceUri() == testo && x.name() == u"p") {
            dentro = false;
        } else if (cella && dentro && x.isCharacters()) {
            cella->testo += x.text();
        }
    }
    return x.hasError() ? QList<Cella>{} : tutte;
}

// The name as a spreadsheet shows it: as typed (a carriage return being a line break in a cell), behind an
// apostrophe when it begins the way a formula does.
bool leggeCome(const Cella& c, const QString& nome)
{
    const QString visto = QString(nome).replace(u'\r', u'\n');
    return c.tipo == u"string" && !c.formula && (c.testo == visto || c.testo == u'\'' + visto);
}

mode_t permessi(const QString& percorso)
{
    struct stat s
    {};
    return ::stat(QFile::encodeName(percorso).constData(), &s) == 0 ? s.st_mode & 07777 : 07777;
}

} // namespace

class TestEsportazioniCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void esportazioniPrivate();
    void nessunaFormulaInCalc_data();
    void nessunaFormulaInCalc();

private:
    std::unique_ptr<QTemporaryDir> m_cartella;
    QString m_uscita; // every export, and the folder of the year's files
    QString m_fogli;  // the exports as Calc saved them
    mode_t m_umask = 0;
    QStringList m_file;
    QString m_soffice;
    QByteArray m_uscitaCalc; // what Calc said
};

void TestEsportazioniCalc::initTestCase()
{
    m_umask = ::umask(022);
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
    m_uscita = m_cartella->filePath(QStringLiteral("esportazioni"));
    m_fogli = m_cartella->filePath(QStringLiteral("fogli"));
    QVERIFY(QDir().mkpath(m_uscita) && QDir().mkpath(m_fogli));

    // Luca R. of 2A, with two spellings assigned to him; two names of no pupil.
    ArchivioLocale archivio;
    QVERIFY2(archivio.apri(percorsoArchivioPredefinito()), qPrintable(archivio.errore()));
    QSqlDatabase& db = archivio.connessione();
    const auto ids = aggiungiIscritti(
        db, kAnno, {{QStringLiteral("2A"), QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca R.")}},
        nullptr);
    QVERIFY(ids && ids->size() == 1);
    for (const QString& g : kSuoi)
        QVERIFY(assegnaGrafia(db, g, ids->at(0), nullptr));
    int giorno = 1;
    for (const QString& nome : kTutti + QStringList{QStringLiteral("Luca R.")}) {
        PraticaRegistrata p = prova::pratica(nome, 40);
        p.inizio = QStringLiteral("2026-10-%1T09:00:00+02:00").arg(giorno++, 2, 10, QLatin1Char('0'));
        p.fine = p.inizio;
        QVERIFY2(archivio.scrivi(p), qPrintable(archivio.errore()));
    }

    // The practices and the facts from the program's command line.
    for (const auto& [opzione, file] : {std::pair{"--esporta", "pratiche.csv"}, {"--esporta-fatti", "fatti.csv"}}) {
        QProcess registro;
        registro.start(QStringLiteral(NUMERELLA_REGISTRO_PROGRAMMA),
                       {QString::fromLatin1(opzione), QDir(m_uscita).filePath(QString::fromLatin1(file))});
        QVERIFY(registro.waitForFinished(60000));
        QVERIFY2(registro.exitCode() == 0, registro.readAllStandardError().constData());
    }
    // A pupil's data, as CSV and PDF.
    ErroreRegistro errore;
    const auto dati = esportaIscritto(db, ids->at(0), &errore);
    QVERIFY2(dati, qPrintable(errore.testo));
    QString motivo;
    QVERIFY2(salvaDatiAlunnoCsv(*dati, QDir(m_uscita).filePath(QStringLiteral("alunno.csv")), &motivo),
             qPrintable(motivo));
    QVERIFY2(salvaDatiAlunnoPdf(*dati, QDir(m_uscita).filePath(QStringLiteral("alunno.pdf")),
                                QDateTime(QDate(2026, 12, 1), QTime(9, 0)), &motivo),
             qPrintable(motivo));
    archivio.chiudi();
    // The year's files, into a folder of their own that the export makes.
    Letture lettura(percorsoArchivioPredefinito());
    QVERIFY2(lettura.apri(), qPrintable(lettura.errore()));
    const QString cartellaAnno = QDir(m_uscita).filePath(QStringLiteral("anno"));
    EsportazioneAnno anno = esportaAnno(lettura, kAnno, cartellaAnno);
    QVERIFY2(anno.errore.isEmpty(), qPrintable(anno.errore));
    prova::MessaggiFinti messaggi;
    QVERIFY2(salvaElenchiPdf(anno, cartellaAnno, QDate(2026, 12, 1), messaggi), qPrintable(anno.errore));
    QVERIFY2(messaggi.problemi().isEmpty(), qPrintable(messaggi.problemi()));
    lettura.chiudi();
    // A table as the window shows it: names, and numbers held as numbers.
    QStandardItemModel tabella(0, 2);
    tabella.setHorizontalHeaderLabels({QStringLiteral("alunno"), QStringLiteral("differenza")});
    int n = -3;
    for (const QString& nome : kTutti + QStringList{kTabulazione, kRitorno}) {
        auto* numero = new QStandardItem;
        numero->setData(n++, Qt::DisplayRole);
        tabella.appendRow({new QStandardItem(nome), numero});
    }
    QVERIFY2(salvaTabella(tabella, QDir(m_uscita).filePath(QStringLiteral("tabella.csv")), &motivo),
             qPrintable(motivo));

    QDirIterator tutti(m_uscita, QDir::Files, QDirIterator::Subdirectories);
    while (tutti.hasNext())
        m_file << tutti.next();
    m_file.sort();

    // Every CSV file opened by Calc at once (it takes seconds to start), saved as flat XML.
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty())
        return;
    QStringList argomenti{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(m_cartella->filePath(QStringLiteral("profilo"))).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("fods"),
                          QStringLiteral("--infilter=CSV:59,34,76,1"),
                          QStringLiteral("--outdir"),
                          m_fogli};
    for (const QString& f : std::as_const(m_file))
        if (f.endsWith(QStringLiteral(".csv")))
            argomenti << f;
    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(m_soffice, argomenti);
    QVERIFY(calc.waitForFinished(300000));
    m_uscitaCalc = calc.readAll();
}

void TestEsportazioniCalc::cleanupTestCase()
{
    ::umask(m_umask);
}

void TestEsportazioniCalc::esportazioniPrivate()
{
    QCOMPARE(m_file.size(), 8); // 5 CSV files, the pupil's PDF, the class list and the year's two CSV files
    QStringList aperti;         // every file that others may read, with its permissions
    for (const QString& f : std::as_const(m_file))
        if (permessi(f) != 0600)
            aperti << QStringLiteral("%1: %2")
                          .arg(QDir(m_uscita).relativeFilePath(f))
                          .arg(permessi(f), 4, 8, QLatin1Char('0'));
    QVERIFY2(aperti.isEmpty(), qPrintable(aperti.join(QStringLiteral(", "))));
    const QString anno = QDir(m_uscita).filePath(QStringLiteral("anno"));
    QVERIFY2(permessi(anno) == 0700, qPrintable(QString::number(permessi(anno), 8)));
}

void TestEsportazioniCalc::nessunaFormulaInCalc_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("nomi"); // each must read as typed
    QTest::addRow("pratiche") << "pratiche.csv" << kTutti;
    QTest::addRow("fatti") << "fatti.csv" << kLiberi;
    QTest::addRow("dati di un alunno") << "alunno.csv" << kSuoi;
    QTest::addRow("anno, tutte") << "anno/Pratiche 2026-2027 tutte.csv" << kTutti;
    QTest::addRow("anno, classe 2A") << "anno/Pratiche 2026-2027 classe 2A.csv" << kSuoi;
    QTest::addRow("tabella") << "tabella.csv" << kTutti + QStringList{kTabulazione, kRitorno};
}

void TestEsportazioniCalc::nessunaFormulaInCalc()
{
    QFETCH(QString, file);
    QFETCH(QStringList, nomi);
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: scripts/installa installs it");
    const QString fods =
        QDir(m_fogli).filePath(QFileInfo(QDir(m_uscita).filePath(file)).completeBaseName() + QStringLiteral(".fods"));
    QVERIFY2(QFileInfo::exists(fods), m_uscitaCalc.constData());
    const QList<Cella> lette = celle(fods);
    QVERIFY(!lette.isEmpty());
    for (const Cella& c : lette)
        QVERIFY2(!c.formula, qPrintable(QStringLiteral("formula in %1: %2").arg(file, c.testo)));
    for (const QString& nome : nomi)
        QVERIFY2(std::any_of(lette.begin(), lette.end(), [&](const Cella& c) { return leggeCome(c, nome); }),
                 qPrintable(QStringLiteral("%1 does not read «%2»").arg(file, nome)));
    if (file == u"tabella.csv") // the program's own numbers, the negative ones too
        for (const int n : {-3, -2, 0, 2})
            QVERIFY2(std::any_of(lette.begin(), lette.end(),
                                 [&](const Cella& c) { return c.tipo == u"float" && c.valore == QString::number(n); }),
                     qPrintable(QString::number(n)));
}

QTEST_MAIN(TestEsportazioniCalc)
#include "TestEsportazioniCalc.moc"
