// The roster read from small CSV files written to a temporary folder, as schools' registers export them: each
// order of the titles, both separators, both encodings, a BOM, quoting, lines refused with their reason, and
// files that cannot be read at all. Then the names pupils type made unique in a school year, and the closest
// names suggested for one that matches nobody.
#include "register/roster/Anagrafe.h"
#include "register/roster/NomiDaDigitare.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace numerella;

namespace {

// A pupil as "Cognome|Nome|Classe@riga"; a refused line as "riga: a piece of its reason".
QStringList descrivi(const QList<AlunnoLetto>& alunni)
{
    QStringList d;
    for (const AlunnoLetto& a : alunni)
        d << QStringLiteral("%1|%2|%3@%4").arg(a.cognome, a.nome, a.classe).arg(a.riga);
    return d;
}

// "Cognome|Nome" or "Cognome|Nome|existing name to type".
QList<AlunnoDaNominare> alunniDa(const QStringList& righe)
{
    QList<AlunnoDaNominare> alunni;
    for (const QString& r : righe) {
        const QStringList c = r.split(u'|');
        // value() yields an empty string for a missing piece, so "Cognome|Nome" gives a pupil with
        // no existing name to type and "|Nome" one with no surname.
        alunni.append({c.value(0), c.value(1), c.value(2)});
    }
    return alunni;
}

} // namespace

// QtTest runs the private slots in declaration order, each x_data slot filling the rows for slot
// x, which then runs once per row.
class TestAnagrafe : public QObject
{
    Q_OBJECT

private:
    // Every file a test writes goes in this folder, which QTemporaryDir removes with its contents
    // when the test object is destroyed.
    QTemporaryDir m_cartella;
    // Counter behind the file names; the first file written is elenco1.csv.
    int m_file = 0;

    // Writes the bytes to a new file in the folder and returns its path; a failed or short write
    // ends the whole run, since every check after it would be reading the wrong content.
    QString scrivi(const QByteArray& contenuto)
    {
        // Incrementing before use gives each row its own file, so no row reads what an earlier row
        // left behind.
        const QString percorso = m_cartella.filePath(QStringLiteral("elenco%1.csv").arg(++m_file));
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
            qFatal("cannot write %s", qPrintable(percorso));
        return percorso;
    }

private slots:
    // If the folder could not be created, failing here stops QtTest from running any other test
    // function.
    void initTestCase() { QVERIFY(m_cartella.isValid()); }

    void importa_data();
    void importa();
    void illeggibile_data();
    void illeggibile();
    void fileCasuali();

    void nomiDaDigitare_data();
    void nomiDaDigitare();
    void nomiCasuali();
    void senzaNome();
    void nomeScritto_data();
    void nomeScritto();

    void distanza_data();
    void distanza();
    void suggerimenti_data();
    void suggerimenti();
};

// Each row is a file's bytes, the pupils expected in file order, the refused lines, and the
// encoding and separator the reader must detect.
void TestAnagrafe::importa_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QStringList>("alunni");
    QTest::addColumn<QStringList>("rifiutate"); // "riga: piece of the reason"
    // Name of the encoding the reader reports, compared as text.
    QTest::addColumn<QString>("codifica");
    // A one-character string, compared with the detected separator turned into a string.
    QTest::addColumn<QString>("separatore");

    QTest::addRow("titoli Cognome;Nome;Classe")
        << QByteArray("Cognome;Nome;Classe\nRossi;Luca;2A\nBianchi;Anna;4B\n")
        << QStringList{"Rossi|Luca|2A@2", "Bianchi|Anna|4B@3"} << QStringList{} << "UTF-8"
        << ";";
    // Titles are matched whatever their order, case and surrounding spaces; field values are
    // trimmed and inner runs of spaces collapse, so "  De  Luca " becomes "De Luca"; CRLF endings
    // and a comma separator are detected.
    QTest::addRow("titoli in altro ordine, maiuscole, spazi, virgola, CRLF")
        << QByteArray(" classe , NOME ,cognome\r\n2A, Luca ,Rossi\r\n4B,Anna Maria,  De  Luca \r\n")
        << QStringList{"Rossi|Luca|2A@2", "De Luca|Anna Maria|4B@3"} << QStringList{} << "UTF-8"
        << ",";
    // Without a Classe column every class is empty.
    QTest::addRow("Nome prima di Cognome, senza Classe")
        << QByteArray("NOME;COGNOME\nLuca;Rossi\n") << QStringList{"Rossi|Luca|@2"} << QStringList{} << "UTF-8"
        << ";";
    // A lone Nome column leaves both surname and class empty.
    QTest::addRow("sola colonna Nome") << QByteArray("Nome\nLuca\nAnna\n") << QStringList{"|Luca|@2", "|Anna|@3"}
                                       << QStringList{} << "UTF-8"
                                       << ";";
    QTest::addRow("un nome per riga, righe vuote saltate")
        << QByteArray("Luca\n\n  Anna  \n   \nMarco") << QStringList{"|Luca|@1", "|Anna|@3", "|Marco|@5"}
        << QStringList{} << "UTF-8"
        << ";";
    // A leading BOM must not stick to the first title, or the Cognome column would not be found.
    QTest::addRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBF"
                                                 "Cognome;Nome;Classe\nSciascia;Nicolò;2A\n")
                                   << QStringList{"Sciascia|Nicolò|2A@2"} << QStringList{} << "UTF-8"
                                   << ";";
    // The mark is skipped however many times it opens the file and also at the start of a data
    // line.
    QTest::addRow("BOM due volte, come da un file salvato di nuovo")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "Nome;Classe\n\xEF\xBB\xBFLuca;2A\n")
        << QStringList{"|Luca|2A@2"} << QStringList{} << "UTF-8"
        << ";";
    // Non-ASCII letters without a BOM are still taken as UTF-8, and the comma is chosen as
    // separator.
    QTest::addRow("UTF-8 senza BOM") << QByteArray("Cognome,Nome\nD’Amico,Zoë\n") << QStringList{"D’Amico|Zoë|@2"}
                                     << QStringList{} << "UTF-8"
                                     << ",";
    // Decomposed accents, as some spreadsheets write them: the o and a combining grave accent (CC 80) are read
    // as the one ò that a keyboard types.
    QTest::addRow("accenti scomposti") << QByteArray("Nome\nNicolo\xCC\x80\n") << QStringList{"|Nicolò|@2"}
                                       << QStringList{} << "UTF-8"
                                       << ";";
    // Windows-1252: ò is F2, the typographic apostrophe 92 (not in Latin-1), È C8.
    QTest::addRow("Windows-1252") << QByteArray("Cognome;Nome;Classe\nD\x92"
                                                "Amico;Nicol\xF2;2A\n\xC8rcole;Jos\xE9;4B\n")
                                  << QStringList{"D’Amico|Nicolò|2A@2", "Èrcole|José|4B@3"} << QStringList{}
                                  << "Windows-1252"
                                  << ";";
    QTest::addRow("virgolette: separatori, virgolette doppie, a capo dentro un campo")
        << QByteArray("\"Cognome\",\"Nome\",\"Classe\"\n"
                      "\"Rossi\",\"Luca\",\"2A, plesso \"\"Verdi\"\"\"\n"
                      "\"Bianchi\",\"Maria\nGrazia\",\"4B\"\n"
                      " \"Neri\" , \"Anna\" ,4B\n")
        << QStringList{"Rossi|Luca|2A, plesso \"Verdi\"@2", "Bianchi|Maria Grazia|4B@3", "Neri|Anna|4B@5"}
        << QStringList{} << "UTF-8"
        << ",";
    // A lone CR ends a line just as LF does.
    QTest::addRow("fine riga CR soltanto") << QByteArray("Nome;Classe\rLuca;2A\rAnna;2A\r")
                                           << QStringList{"|Luca|2A@2", "|Anna|2A@3"} << QStringList{} << "UTF-8"
                                           << ";";
    // Tab is detected as a separator too.
    QTest::addRow("tabulazione") << QByteArray("Cognome\tNome\tClasse\nRossi\tLuca\t2A\n")
                                 << QStringList{"Rossi|Luca|2A@2"} << QStringList{} << "UTF-8"
                                 << "\t";
    // Columns with other titles are ignored, a trailing separator adds no field, and lines of
    // nothing but separators are skipped without being refused.
    QTest::addRow("altre colonne ignorate, campi vuoti in coda, righe di soli separatori")
        << QByteArray("Cognome;Nome;Data di nascita;Classe;Codice fiscale;\n"
                      "Rossi;Luca;01/02/2019;2A;RSSLCU19B01H501X;\n;;;;;\n;;;;;\n")
        << QStringList{"Rossi|Luca|2A@2"} << QStringList{} << "UTF-8"
        << ";";
    QTest::addRow("righe di intestazione prima dei titoli")
        << QByteArray(
               "Istituto Comprensivo Verdi, Roma\nElenco alunni 2026/2027\n\nCognome;Nome;Classe\nRossi;Luca;2A\n")
        << QStringList{"Rossi|Luca|2A@5"} << QStringList{"1: prima della riga dei titoli", "2: prima della riga"}
        << "UTF-8"
        << ";";
    QTest::addRow("righe rifiutate con il loro motivo")
        << QByteArray("Cognome;Nome;Classe\n"
                      "Rossi;;2A\n"                               // 2: no name
                      "Rossi;Luca;2A\n"                           // 3
                      "ROSSI; luca ;2A\n"                         // 4: the same pupil again
                      "Bianchi;Anna;\n"                           // 5: no class
                      "Verdi;Marco3;2A\n"                         // 6: a digit in the name
                      "Totale alunni: 3\n"                        // 7: a footer, no name
                      "Neri;Giulia;4B\n"                          // 8
                      "\"Gialli;Ugo;4B\n"                         // 9: quotes never closed
                      "Blu;Ada;4B\n"                              // 10: read after the broken line
                      + QByteArray(61, 'a') + ";Ugo;4B\n"         // 11: too long
                      + "Rosa;Eva;" + QByteArray(41, '1') + "\n") // 12: class too long
        << QStringList{"Rossi|Luca|2A@3", "Neri|Giulia|4B@8", "Blu|Ada|4B@10"}
        << QStringList{"2: manca il nome", "4: ripete la riga 3", "5: manca la classe", "6: caratteri",
                       "7: manca il nome", "9: virgolette",       "11: troppo lung",    "12: troppo lung"}
        << "UTF-8"
        << ";";
    // A name or class that a spreadsheet would take for a formula never enters the roster; a hyphen inside
    // a name is a name's own.
    QTest::addRow("nomi e classi come formule rifiutati")
        << QByteArray("Cognome;Nome;Classe\n"
                      "Rossi;Luca;2A\n"                                          // 2
                      "\"=HYPERLINK(\"\"http://x\"\";\"\"Clicca\"\")\";Ugo;2A\n" // 3
                      "+Rossi;Ugo;2A\n"                                          // 4
                      "-Rossi;Ugo;2A\n"                                          // 5
                      "Rossi;-Ugo;2A\n"                                          // 6
                      "@Rossi;Ugo;2A\n"                                          // 7
                      "Verdi;Anna;-2A\n"                                         // 8
                      "Verdi;Anna;=2A\n"                                         // 9
                      "Verdi;Anna;@2A\n"                                         // 10
                      "Neri-Bianchi;Anna-Maria;2A\n")                            // 11
        << QStringList{"Rossi|Luca|2A@2", "Neri-Bianchi|Anna-Maria|2A@11"}
        << QStringList{"3: caratteri",
                       "4: caratteri",
                       "5: comincia con un segno",
                       "6: comincia con un segno",
                       "7: caratteri",
                       "8: comincia con un segno",
                       "9: comincia con un segno",
                       "10: comincia con un segno"}
        << "UTF-8"
        << ";";
    // In a one-name-per-line file, a line with two values is refused with a reason naming the
    // title row, and the names around it keep their own line numbers.
    QTest::addRow("un nome per riga con due valori su una riga")
        << QByteArray("Luca\nRossi;Anna\nMarco\n") << QStringList{"|Luca|@1", "|Marco|@3"}
        << QStringList{"2: riga dei titoli"} << "UTF-8"
        << ";";
}

void TestAnagrafe::importa()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QStringList, alunni);
    QFETCH(QStringList, rifiutate);
    QFETCH(QString, codifica);
    QFETCH(QString, separatore);

    // Each row's bytes go to a fresh file that is then read by path.
    const AnteprimaAnagrafe a = leggiAnagrafe(scrivi(contenuto));
    // A failed read prints the reader's own message.
    QVERIFY2(a.valida(), qPrintable(a.errore));
    // Pupils must come out in file order with their exact line numbers.
    QCOMPARE(descrivi(a.alunni), alunni);
    QCOMPARE(a.rifiutate.size(), rifiutate.size());
    for (qsizetype i = 0; i < rifiutate.size(); ++i) {
        const RigaRifiutata& r = a.rifiutate[i];
        // section() splits at the first colon only, so "11: troppo lung" gives line "11" and the
        // reason piece "troppo lung".
        const QString riga = rifiutate[i].section(u':', 0, 0);
        const QString motivo = rifiutate[i].section(u':', 1).trimmed();
        QCOMPARE(QString::number(r.riga), riga);
        // Only a piece of the reason is required, so wording around it may change.
        QVERIFY2(r.motivo.contains(motivo), qPrintable(QStringLiteral("%1: %2").arg(r.riga).arg(r.motivo)));
        // A refused line keeps some of its text for display, never empty and at most 80
        // characters.
        QVERIFY(!r.testo.isEmpty() && r.testo.size() <= 80);
    }
    QCOMPARE(a.codifica, codifica);
    QCOMPARE(QString(a.separatore), separatore);
}

void TestAnagrafe::illeggibile_data()
{
    // Written, except "-": no file, "/": a folder, "+": 10 MiB and 1 byte, "!": a file its reader may not read.
    QTest::addColumn<QByteArray>("contenuto");
    // A piece that the error message must contain.
    QTest::addColumn<QString>("motivo");

    QTest::addRow("mancante") << QByteArray("-") << "non esiste";
    QTest::addRow("cartella") << QByteArray("/") << "cartella";
    QTest::addRow("troppo grande") << QByteArray("+") << "troppo grande";
    QTest::addRow("senza permesso") << QByteArray("!") << "non si può leggere";
    // An empty file, one of blank lines and one of separators alone are all reported as empty
    // rather than as missing titles.
    QTest::addRow("vuoto") << QByteArray() << "è vuoto";
    QTest::addRow("solo righe vuote") << QByteArray("\r\n  \n\n") << "è vuoto";
    QTest::addRow("solo separatori") << QByteArray(";;;\n ; ;\n") << "è vuoto";
    // Titles alone, or titles with a line of separators, report that no pupil was found.
    QTest::addRow("solo i titoli") << QByteArray("Cognome;Nome;Classe\n;;\n") << "nessun alunno";
    QTest::addRow("senza colonna Nome") << QByteArray("Cognome;Classe\nRossi;2A\n") << "manca la colonna Nome";
    // Three values with no title row cannot be a one-name-per-line file, so the Nome column is
    // reported missing.
    QTest::addRow("tre colonne senza titoli") << QByteArray("Rossi;Luca;2A\n") << "manca la colonna Nome";
    // Content that is not a text list is refused with its own reason instead of being read as
    // garbled names.
    QTest::addRow("foglio xlsx") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml"
                                 << "foglio di calcolo";
    // The explicit lengths keep the bytes past the first NUL, which the plain const char*
    // constructor would cut off.
    QTest::addRow("foglio xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10) << "foglio di calcolo";
    QTest::addRow("binario") << QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR", 16) << "non è un file di testo";
    // UTF-16 is refused with a reason naming it.
    QTest::addRow("UTF-16") << QByteArray("\xFF\xFEN\x00o\x00m\x00\x65\x00\n\x00", 12) << "UTF-16";
}

void TestAnagrafe::illeggibile()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, motivo);

    QString percorso;
    // A path in the folder that no call to scrivi ever creates.
    if (contenuto == "-") {
        percorso = m_cartella.filePath(QStringLiteral("nessuno.csv"));
    } else if (contenuto == "/") {
        // The folder's own path, to be refused as a folder.
        percorso = m_cartella.path();
    } else if (contenuto == "+") {
        percorso = scrivi("Nome\nLuca\n");
        // resize() pads with zeros to one byte over kByteAnagrafeMassimi; the size must be refused
        // before the content is read.
        QVERIFY(QFile::resize(percorso, kByteAnagrafeMassimi + 1));
    } else if (contenuto == "!") {
        // Running as root ignores read permission, so the refusal could not happen.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        percorso = scrivi("Nome\nLuca\n");
        // Leaves only write permission for the owner, so opening for reading fails.
        QVERIFY(QFile::setPermissions(percorso, QFileDevice::WriteOwner));
    } else {
        percorso = scrivi(contenuto);
    }
    const AnteprimaAnagrafe a = leggiAnagrafe(percorso);
    QVERIFY(!a.valida());
    QVERIFY2(a.errore.contains(motivo), qPrintable(a.errore));
    // The message names the file, so the user can tell which one failed.
    QVERIFY2(a.errore.contains(percorso), qPrintable(a.errore));
    // A failed read returns no partial pupils or refused lines.
    QVERIFY(a.alunni.isEmpty() && a.rifiutate.isEmpty());
}

void TestAnagrafe::fileCasuali()
{
    // Bytes of what CSV files are made of, in any order (seeded): a preview or a message, never both, and every
    // line number within the file.
    QRandomGenerator caso(24);
    const QByteArray pezzi[] = {";",    ",",       "\t",     "\"",   "\"\"", "\r",       "\n",   "\r\n",         " ",
                                "Nome", "Cognome", "Classe", "Luca", "2A",   "\xC3\xA8", "\x92", "\xEF\xBB\xBF", "1"};
    for (int prova = 0; prova < 1000; ++prova) {
        QByteArray dati;
        // bounded(40) gives 0 to 39 pieces, so empty input is among the cases.
        for (int i = caso.bounded(40); i > 0; --i)
            dati += pezzi[caso.bounded(int(std::size(pezzi)))];
        // Reads the bytes directly, with no file involved.
        const AnteprimaAnagrafe a = leggiAnagrafeDa(dati, QStringLiteral("prova"));
        // Counting each CR and LF gives an upper bound on the lines: "Luca\r\nAnna" gives 3 though
        // it has 2, which only loosens the check.
        const int righe = int(dati.count('\n') + dati.count('\r')) + 1;
        // A valid preview holds something; an invalid one holds nothing.
        QVERIFY(a.valida() ? !a.alunni.isEmpty() || !a.rifiutate.isEmpty()
                           : a.alunni.isEmpty() && a.rifiutate.isEmpty());
        for (const AlunnoLetto& x : a.alunni)
            QVERIFY2(x.riga >= 1 && x.riga <= righe && !x.nome.isEmpty(), dati.toPercentEncoding().constData());
        for (const RigaRifiutata& x : a.rifiutate)
            QVERIFY2(x.riga >= 1 && x.riga <= righe && !x.motivo.isEmpty(), dati.toPercentEncoding().constData());
    }
}

void TestAnagrafe::nomiDaDigitare_data()
{
    QTest::addColumn<QStringList>("alunni");   // "Cognome|Nome|existing name to type"
    QTest::addColumn<QStringList>("proposti"); // "*" before an existing pupil's changed name

    // When first names differ, the first name alone is proposed.
    QTest::addRow("nomi diversi") << QStringList{"Rossi|Luca", "Bianchi|Anna"} << QStringList{"Luca", "Anna"};
    // Two equal first names each take their surname's initial and a dot.
    QTest::addRow("due Luca") << QStringList{"Rossi|Luca", "Bianchi|Luca"} << QStringList{"Luca R.", "Luca B."};
    // Only the names whose initials clash take a second letter; the other keeps one.
    QTest::addRow("iniziali uguali") << QStringList{"Rossi|Luca", "Russo|Luca", "Bianchi|Luca"}
                                     << QStringList{"Luca Ro.", "Luca Ru.", "Luca B."};
    // Letters are added until the surnames differ; a whole surname gets no dot, so a surname that
    // is a prefix of another is written out in full.
    QTest::addRow("più lettere") << QStringList{"Rossi|Luca", "Rossini|Luca", "Ross|Luca"}
                                 << QStringList{"Luca Rossi", "Luca Rossin.", "Luca Ross"};
    // Equal first names are found ignoring case and spaces, and the proposal is written with a
    // capital first letter.
    QTest::addRow("stessa chiave, maiuscole")
        << QStringList{"ROSSI|LUCA", "bianchi| luca "} << QStringList{"Luca R.", "Luca B."};
    // The space and the apostrophe count as surname characters, so the letters taken run past
    // them.
    QTest::addRow("cognome con spazio o apostrofo")
        << QStringList{"Di Stefano|Luca", "Di Maio|Luca", "D'Amico|Ugo", "Dalla|Ugo"}
        << QStringList{"Luca Di S.", "Luca Di M.", "Ugo D'A.", "Ugo Da."};
    // Identical surnames cannot be told apart by letters, so the first keeps the initial and the
    // others get numbers from 2.
    QTest::addRow("stesso cognome") << QStringList{"Rossi|Luca", "Rossi|Luca", "Rossi|Luca"}
                                    << QStringList{"Luca R.", "Luca R. 2", "Luca R. 3"};
    // Without surnames, clashing names are numbered from 1 and a unique name stays bare.
    QTest::addRow("senza cognome") << QStringList{"|Luca", "|Luca", "|Anna"} << QStringList{"Luca 1", "Luca 2", "Anna"};
    // An existing pupil's bare name is changed, and marked, once a new pupil shares it.
    QTest::addRow("un Luca esistente e uno nuovo")
        << QStringList{"Rossi|Luca|Luca", "Bianchi|Luca"} << QStringList{"*Luca R.", "Luca B."};
    // A name that is not the pupil's first name is kept as the teacher chose it.
    QTest::addRow("un nome scelto dall'insegnante resta")
        << QStringList{"Rossi|Luca|Lucone", "Bianchi|Luca"} << QStringList{"Lucone", "Luca B."};
    QTest::addRow("esistenti già distinti restano")
        << QStringList{"Rossi|Luca|Luca R.", "Bianchi|Luca|Luca B.", "Verdi|Luca"}
        << QStringList{"Luca R.", "Luca B.", "Luca V."};
    // Among existing names, only the bare one clashing with a newcomer changes.
    QTest::addRow("esistente nudo tra distinti") << QStringList{"Rossi|Luca|Luca", "Bianchi|Luca|Luca B.", "Verdi|Luca"}
                                                 << QStringList{"*Luca R.", "Luca B.", "Luca V."};
    // Names that are already unique stay as they are.
    QTest::addRow("senza nuovi nulla cambia")
        << QStringList{"Rossi|Luca|Luca", "Bianchi|Luca|Luca B."} << QStringList{"Luca", "Luca B."};
    // A name typed by another pupil counts as taken even though it is not that pupil's first name.
    QTest::addRow("nome già preso da un altro")
        << QStringList{"Verdi|Marisole|Sole", "Neri|Sole"} << QStringList{"Sole", "Sole N."};
    // The existing typed name holds the single initial, so the newcomer with that surname needs a
    // second letter.
    QTest::addRow("lettere già prese") << QStringList{"Verdi|Ugo|Luca R.", "Rossi|Luca", "Bianchi|Luca"}
                                       << QStringList{"Luca R.", "Luca Ro.", "Luca B."};
    // Existing names equal by key: the first keeps its name, the second is changed and marked.
    QTest::addRow("esistenti doppi") << QStringList{"Rossi|Luca|Luca", "Bianchi|Luca|luca"}
                                     << QStringList{"Luca", "*Luca B."};
    // At most 15 characters: "Gianmaria Franc" is the first name cut to 15, and "Maria France R."
    // shortens the first name to leave room for the initial.
    QTest::addRow("al più 15 caratteri") << QStringList{"Rossi|Maria Francesca", "Verdi|Gianmaria Francesco",
                                                        "Bianchi|Maria Francesca"}
                                         << QStringList{"Maria France R.", "Gianmaria Franc", "Maria France B."};
    // A decomposed accent is proposed composed, as a keyboard types it.
    QTest::addRow("accento scomposto") << QStringList{QStringLiteral("Neri|Nicolo\u0300")} << QStringList{"Nicolò"};
    // When the letters needed would not fit in 15 characters, numbering is used instead.
    QTest::addRow("cognomi lunghi quasi uguali")
        << QStringList{"Abbondanzierix|Luca", "Abbondanzierix|Luca", "Abbondanzieriy|Luca"}
        << QStringList{"Luca 1", "Luca 2", "Luca 3"};
    // All-caps or all-lowercase names are recased, but mixed case such as "McKenzie" is kept.
    QTest::addRow("maiuscole e minuscole da registro")
        << QStringList{"ROSSI|MARIA GRAZIA", "verdi|anna", "Neri|McKenzie"}
        << QStringList{"Maria Grazia", "Anna", "McKenzie"};
}

void TestAnagrafe::nomiDaDigitare()
{
    QFETCH(QStringList, alunni);
    QFETCH(QStringList, proposti);

    const QList<AlunnoDaNominare> da = alunniDa(alunni);
    // One proposal for each pupil, in the same order.
    const QList<NomeProposto> p = proponiNomiDaDigitare(da);
    QStringList ottenuti;
    QSet<QString> chiavi;
    for (const NomeProposto& n : p) {
        // A star marks a proposal that changes an existing pupil's name, matching the column's
        // notation.
        ottenuti << (n.cambiato ? u'*' + n.nome : n.nome);
        QVERIFY2(n.nome.size() <= 15, qPrintable(n.nome));
        // Keys are trimmed and case-folded, as clashes are judged.
        chiavi.insert(n.nome.trimmed().toCaseFolded());
    }
    QCOMPARE(ottenuti, proposti);
    // As many distinct keys as proposals means no two proposals clash.
    QCOMPARE(chiavi.size(), p.size());
    // Each proposal passes the check the teacher's own edits go through.
    for (qsizetype i = 0; i < p.size(); ++i) {
        QStringList altri;
        for (qsizetype j = 0; j < p.size(); ++j)
            if (j != i)
                altri << p[j].nome;
        // An empty reason means the name is accepted.
        QCOMPARE(motivoNomeNonValido(p[i].nome, altri), QString());
    }
}

void TestAnagrafe::nomiCasuali()
{
    // Many pupils of few, long, alike names and surnames, some already named: every proposal ends, is unique
    // by key, fits the box, and an existing pupil's name changes only where it says so.
    QRandomGenerator caso(24);
    // Few names, some long and one equal to a surname, so clashes and truncation happen often.
    const QStringList nomi{"Luca", "Maria Francesca", "Gianmaria Francesco", "Ugo", "Ada", "Anna Maria Luisa", "Li"};
    const QStringList cognomi{"Rossi",      "Ross", "Rossini", "Abbondanzierix", "Abbondanzieriy", "D'Amico",
                              "Di Stefano", "",     "Li",      "Bianchi"};
    for (int prova = 0; prova < 20; ++prova) {
        QList<AlunnoDaNominare> alunni;
        for (int i = 0; i < 300; ++i) {
            // Each pupil starts with no existing name to type.
            AlunnoDaNominare a{cognomi[caso.bounded(int(cognomi.size()))], nomi[caso.bounded(int(nomi.size()))], {}};
            // One pupil in three already has a name: half the first name cut to 15, half one of 50
            // short codes, so existing names clash among themselves too.
            if (caso.bounded(3) == 0)
                a.nomeDaDigitare = caso.bounded(2) ? a.nome.left(15) : QStringLiteral("N%1").arg(caso.bounded(50));
            alunni << a;
        }
        const QList<NomeProposto> p = proponiNomiDaDigitare(alunni);
        // No pupil is dropped, even among 300.
        QCOMPARE(p.size(), alunni.size());
        QSet<QString> chiavi;
        for (qsizetype i = 0; i < p.size(); ++i) {
            QVERIFY2(!p[i].nome.trimmed().isEmpty() && p[i].nome.size() <= 15, qPrintable(p[i].nome));
            chiavi.insert(p[i].nome.trimmed().toCaseFolded());
            // A new pupil's proposal is never marked as a change; an existing one is marked
            // exactly when its name differs.
            if (alunni[i].nomeDaDigitare.isEmpty())
                QVERIFY(!p[i].cambiato);
            else
                QCOMPARE(p[i].nome == alunni[i].nomeDaDigitare, !p[i].cambiato);
        }
        QCOMPARE(chiavi.size(), p.size());
    }
}

void TestAnagrafe::senzaNome()
{
    // No name to propose for a pupil without a name: the teacher's check refuses the empty one.
    const QList<NomeProposto> p = proponiNomiDaDigitare(
        {{QString(), QStringLiteral(" "), QString()}, {QStringLiteral("Rossi"), QStringLiteral("Luca"), QString()}});
    // The blank-named pupil gets an empty, unmarked proposal, and the other pupil is unaffected by
    // it.
    QCOMPARE(p, (QList<NomeProposto>{{QString(), false}, {QStringLiteral("Luca"), false}}));
}

void TestAnagrafe::nomeScritto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("altri");
    // A piece of the reason; empty means the name must be accepted.
    QTest::addColumn<QString>("motivo"); // a piece of it; empty: valid

    QTest::addRow("valido") << "Luca B." << QStringList{"Luca R."} << QString();
    // Spaces around the name are ignored.
    QTest::addRow("spazi intorno") << " Luca B. " << QStringList{"Luca"} << QString();
    QTest::addRow("vuoto") << "" << QStringList{} << "vuoto";
    QTest::addRow("solo spazi") << "   " << QStringList{} << "vuoto";
    // Sixteen characters are refused with a reason naming 15, and fifteen are accepted.
    QTest::addRow("16 caratteri") << "Mariafrancescaaa" << QStringList{} << "15";
    QTest::addRow("15 caratteri") << "Mariafrancescaa" << QStringList{} << QString();
    // A clash is found ignoring case and surrounding spaces.
    QTest::addRow("già di un altro") << "LUCA r." << QStringList{"Anna", " luca R."} << "già";
}

void TestAnagrafe::nomeScritto()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, altri);
    QFETCH(QString, motivo);

    const QString m = motivoNomeNonValido(nome, altri);
    if (motivo.isEmpty())
        QCOMPARE(m, QString());
    else
        QVERIFY2(m.contains(motivo), qPrintable(m));
}

void TestAnagrafe::distanza_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distanza");

    QTest::addRow("uguali") << "Luca"
                            << "Luca" << 0;
    // Swapping two adjacent letters costs one edit, not two substitutions.
    QTest::addRow("scambio") << "Lcua"
                             << "Luca" << 1;
    QTest::addRow("scambio in coda") << "Luac"
                                     << "Luca" << 1;
    QTest::addRow("mancante") << "Mrco"
                              << "Marco" << 1;
    // From empty, each letter is one insertion.
    QTest::addRow("vuoto") << ""
                           << "abc" << 3;
    QTest::addRow("kitten") << "kitten"
                            << "sitting" << 3;
    // A swap followed by an insertion between the swapped letters costs 2; a distance that forbids
    // editing a swapped pair would count 3.
    QTest::addRow("scambio poi inserimento") << "ca"
                                             << "abc" << 2;
    // A changed accent is one substitution.
    QTest::addRow("accento") << "nicolò"
                             << "nicolo" << 1;
    // A character outside the basic plane takes two UTF-16 units but counts as one, so moving it
    // past "a" is a single swap.
    QTest::addRow("fuori dal piano base") << QString::fromUtf8("\xF0\x9F\x98\x80"
                                                               "a")
                                          << QString::fromUtf8("a\xF0\x9F\x98\x80") << 1;
}

void TestAnagrafe::distanza()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distanza);
    QCOMPARE(distanzaNomi(a, b), distanza);
    // The distance must not depend on argument order.
    QCOMPARE(distanzaNomi(b, a), distanza);
}

void TestAnagrafe::suggerimenti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("candidati");
    QTest::addColumn<int>("quanti");
    QTest::addColumn<QStringList>("attesi"); // "name:distance"

    // Candidates with short and long names, some close to each other.
    const QStringList classe{"Luca R.", "Luca", "Lia", "Anna", "Marco", "Marta", "Alessandro", "Alessandra"};
    // Only candidates near enough are suggested: "Lcua" is one swap from Luca, while Lia is two
    // edits away and not suggested.
    QTest::addRow("Lcua") << "Lcua" << classe << 3 << QStringList{"Luca:1"};
    // The typed name is trimmed and case-folded before comparing.
    QTest::addRow("chiave") << "  LCUA " << classe << 3 << QStringList{"Luca:1"};
    QTest::addRow("scambio") << "Mraco" << classe << 3 << QStringList{"Marco:1"};
    // "Mart" is one insertion from Marta; Marco, two edits away, is left out of this short name's
    // suggestions.
    QTest::addRow("troncato") << "Mart" << classe << 3 << QStringList{"Marta:1"};
    // A longer name admits farther matches: Alessandro at 2 and Alessandra at 3, nearest first.
    QTest::addRow("lungo: fino a 3") << "Alesandroo" << classe << 3 << QStringList{"Alessandro:2", "Alessandra:3"};
    QTest::addRow("nessuno") << "Xyz" << classe << 3 << QStringList{};
    // Equal distances are sorted by name ignoring case, and Luca, too far, is left out.
    QTest::addRow("pari: per nome") << "Zara" << QStringList{"Sara", "mara", "Lara", "Luca"} << 3
                                    << QStringList{"Lara:1", "mara:1", "Sara:1"};
    // No more than quanti suggestions are returned.
    QTest::addRow("al più quanti") << "Zara" << QStringList{"Sara", "Mara", "Lara"} << 2
                                   << QStringList{"Lara:1", "Mara:1"};
    // Candidates equal by key are suggested once, under the first spelling.
    QTest::addRow("la stessa chiave una volta")
        << "Lcua" << QStringList{"Luca", " luca", "LUCA"} << 3 << QStringList{"Luca:1"};
    // Of three candidates, only the one a single edit away is expected.
    QTest::addRow("il migliore prima") << "Giula" << QStringList{"Giulio", "Giulia", "Giuliana"} << 3
                                       << QStringList{"Giulia:1"};
}

void TestAnagrafe::suggerimenti()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, candidati);
    QFETCH(int, quanti);
    QFETCH(QStringList, attesi);

    QStringList ottenuti;
    // Each suggestion is written as name:distance, and the comparison also checks their order.
    for (const Suggerimento& s : suggerisciNomi(nome, candidati, quanti))
        ottenuti << QStringLiteral("%1:%2").arg(s.nome).arg(s.distanza);
    QCOMPARE(ottenuti, attesi);
}

// Creates a QCoreApplication, since no GUI is needed, and runs every slot; the moc include after
// it is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestAnagrafe)
#include "test_anagrafe.moc"
