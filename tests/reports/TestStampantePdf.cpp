// The printer layer on Qt: the font list, the print-out and the certificate written to PDF files and
// read back, the PDF made when there is no printer, and printer faults.
#include "Ambiente.h"
#include "LetturaPdf.h"
#include "PraticaDiProva.h"
#include "platform/FoglioOperazioni.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"

#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace numerella;
using namespace numerella::prova;

namespace {

// Font source filled by the test, so the factory's ordering can be checked without the machine's
// fonts. passoFisso answers true for any name in fissi, even one that famiglie does not list,
// which is how the rows below model a fixed-pitch alias.
class FontFinti : public OrigineFont
{
public:
    QStringList elenco;
    QStringList fissi;
    QStringList famiglie() override { return elenco; }
    bool passoFisso(const QString& nome) override { return fissi.contains(nome); }
};

// The one text expected when the print itself fails; guastiDetti compares it exactly in the case
// where the output file cannot be written.
const QString kGuasto = QStringLiteral("La stampa non è riuscita: controlla che la stampante sia accesa e pronta.");

} // namespace

// The temporary folder lives for the whole case. init builds a fresh environment, message log,
// factory and services for each test, so messages and output settings from one test never reach
// the next.
class TestStampantePdf : public QObject
{
    Q_OBJECT
    QTemporaryDir cartella;
    std::unique_ptr<Ambiente> env;
    std::unique_ptr<MessaggiRegistrati> messaggi;
    std::unique_ptr<FabbricaStampanteQt> fabbrica;
    std::unique_ptr<Servizi> servizi;

    // Fills the record with n practice lines through riempiPratica; rigaDiProva(k) is the text
    // that line k should come back as.
    void pratica(int n) { riempiPratica(env->scheda, n); }

private slots:
    // CUPS_SERVER is set before preparaApplicazione and points at a socket path in the empty
    // temporary folder, so there is never a printer and never a default destination.
    void initTestCase()
    {
        // No CUPS server answers here: the machine's own printers never take part.
        qputenv("CUPS_SERVER", QFile::encodeName(cartella.filePath(QStringLiteral("nessun-server.sock"))));
        preparaApplicazione();
        QVERIFY(cartella.isValid());
        // A QSKIP in initTestCase skips every test of the case.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils (pdftotext) is not installed");
    }
    void init()
    {
        // The factory and the services are built over *messaggi; cleanup resets messaggi only
        // after them.
        env = std::make_unique<Ambiente>();
        messaggi = std::make_unique<MessaggiRegistrati>();
        fabbrica = std::make_unique<FabbricaStampanteQt>(*messaggi);
        servizi = serviziConStampante(*env, *messaggi, *fabbrica);
        env->registra<FrmStampa>(QStringLiteral("FrmStampa"));
        env->registra<FrmAttestato>(QStringLiteral("FrmAttestato"));
    }
    void cleanup()
    {
        env.reset();
        servizi.reset();
        fabbrica.reset();
        messaggi.reset();
    }

    // The rows show the ordering rule. A fixed-pitch Courier New always goes first, whether
    // installed or only an alias. A Courier alias that is not installed goes right after it. An
    // installed Courier keeps its place, and the other families keep their order. An installed
    // Courier New that is not fixed pitch stays where it is.
    void elencoDeiFont_data()
    {
        QTest::addColumn<QStringList>("famiglie");
        QTest::addColumn<QStringList>("fissi");
        QTest::addColumn<QStringList>("elenco");
        QTest::addRow("alias a passo fisso")
            << QStringList{"Arial", "DejaVu Sans", "Times"} << QStringList{"Courier", "Courier New"}
            << QStringList{"Courier New", "Courier", "Arial", "DejaVu Sans", "Times"};
        QTest::addRow("solo Courier New")
            << QStringList{"Arial"} << QStringList{"Courier New"} << QStringList{"Courier New", "Arial"};
        QTest::addRow("nessun passo fisso")
            << QStringList{"Arial", "Times"} << QStringList{} << QStringList{"Arial", "Times"};
        // An installed "Courier New" (the core fonts of many school PCs) goes to the front all the same.
        QTest::addRow("Courier New installato")
            << QStringList{"Zeta", "Courier New"} << QStringList{"Courier New"} << QStringList{"Courier New", "Zeta"};
        QTest::addRow("Courier New installato, Courier alias")
            << QStringList{"Arial", "Courier New", "Zeta"} << QStringList{"Courier", "Courier New"}
            << QStringList{"Courier New", "Courier", "Arial", "Zeta"};
        QTest::addRow("Courier installato, Courier New alias")
            << QStringList{"Arial", "Courier", "Zeta"} << QStringList{"Courier", "Courier New"}
            << QStringList{"Courier New", "Arial", "Courier", "Zeta"};
        QTest::addRow("Courier New non a passo fisso")
            << QStringList{"Courier", "Courier New"} << QStringList{"Courier"} << QStringList{"Courier", "Courier New"};
        QTest::addRow("nessun font") << QStringList{} << QStringList{} << QStringList{};
    }
    // Whenever Courier New counts as fixed pitch, fontPassoFisso must choose it from the ordered
    // list.
    void elencoDeiFont()
    {
        QFETCH(QStringList, famiglie);
        QFETCH(QStringList, fissi);
        QFETCH(QStringList, elenco);
        auto origine = std::make_unique<FontFinti>();
        origine->elenco = famiglie;
        origine->fissi = fissi;
        FabbricaStampanteQt f(*messaggi, std::move(origine));
        QCOMPARE(f.elencoFont(), elenco);
        if (fissi.contains(QStringLiteral("Courier New")))
            QCOMPARE(fontPassoFisso(f.elencoFont()), QStringLiteral("Courier New"));
    }

    // Neither family in the list is fixed pitch. Printing must then give the missing-font message
    // twice and no other message.
    void senzaCourierIlMessaggio()
    {
        auto origine = std::make_unique<FontFinti>();
        origine->elenco = {"Arial", "Times"};
        fabbrica = std::make_unique<FabbricaStampanteQt>(*messaggi, std::move(origine));
        servizi = serviziConStampante(*env, *messaggi, *fabbrica);
        pratica(10);
        auto* w = env->finestre.carica<FrmStampa>(QStringLiteral("FrmStampa"));
        w->stampa();
        QCOMPARE(messaggi->testi,
                 QStringList(2, QStringLiteral("Devi installare il font Courier o il font Courier New")));
    }

    // Uses the real system source. It expects Courier New to resolve to a fixed-pitch font on this
    // machine and Arial not to. The test's default factory must find some fixed-pitch font.
    void ilSistemaHaUnCourier()
    {
        OrigineFontSistema sistema;
        QVERIFY(sistema.passoFisso(QStringLiteral("Courier New")));
        QVERIFY(!sistema.passoFisso(QStringLiteral("Arial")));
        QVERIFY(!fontPassoFisso(fabbrica->elencoFont()).isEmpty());
    }

    void ilFoglioSuPdf()
    {
        const QString file = cartella.filePath(QStringLiteral("foglio.pdf"));
        // Sends the print to this PDF file instead of to a printer.
        fabbrica->impostaFileOutput(file);
        pratica(40);
        env->finestre.carica<FrmStampa>(QStringLiteral("FrmStampa"))->stampa();
        QCOMPARE(messaggi->testi, QStringList());
        QCOMPARE(paginePdf(file), 1);

        // Every place of the sheet, in points from the page's top-left (the printable area starts at the margin).
        auto punti = [](int twips) { return (kMarginePdfTwips + twips) / 20.0; };
        struct Atteso
        {
            int x, y;
            QString testo;
            double punti;
        };
        QList<Atteso> attesi = {{1000, 1000, "SCUOLA ELEMENTARE DI_____________________", 18}};
        const int campioni[] = {1, 10, 11, 20, 21, 30, 31, 40};
        const QPoint posti[] = {{1000, 2000}, {1000, 5600},  {6000, 2000}, {6000, 5600},
                                {1000, 6400}, {1000, 10000}, {6000, 6400}, {6000, 10000}};
        for (int i = 0; i < 8; ++i)
            attesi.append({posti[i].x(), posti[i].y(), rigaDiProva(campioni[i]), 12});
        // The four times as riempiPratica leaves them. The fourth has no number between its words.
        attesi.append({1000, 11000, "Eser. n.1: Tempo tot.  57 secondi", 12});
        attesi.append({6000, 11000, "Eser. n.2: Tempo tot.  102 secondi", 12});
        attesi.append({1000, 12000, "Eser. n.3: Tempo tot.  8 secondi", 12});
        attesi.append({6000, 12000, "Eser. n.4: Tempo tot.  secondi", 12});

        // The cut just left of the right column splits each row into two lines. That gives 1
        // heading, 20 rows × 2 lines = 40, and 2 rows of times × 2 = 4.
        const QList<RigaPdf> righe = righePdf(file, {punti(6000) - 1});
        QCOMPARE(righe.size(), 1 + 40 + 4);
        for (const Atteso& a : attesi) {
            const RigaPdf* trovata = nullptr;
            // A line matches when its baseline is within 2 points and its first word within 40
            // points of the expected place. If more than one matches, the last one wins.
            for (const RigaPdf& r : righe)
                if (std::abs(r.inizio.y() - punti(a.y)) < 2.0 && std::abs(r.sinistraParola - punti(a.x)) < 40)
                    trovata = &r;
            QVERIFY2(trovata, qPrintable(QStringLiteral("no line at %1, %2").arg(a.x).arg(a.y)));
            // Takes the line's text from the expected x onward.
            QCOMPARE(testoDa(*trovata, punti(a.x)), a.testo);
            // A fixed-pitch character is 0.6 of the size: the size in points.
            QVERIFY2(std::abs(trovata->carattere - 0.6 * a.punti) < 0.1, qPrintable(a.testo));
        }
        // The font found, bold for the lines and regular for the heading.
        const QString famiglia = QFontInfo(QFont(fontPassoFisso(fabbrica->elencoFont())))
                                     .family()
                                     .section(QLatin1Char('['), 0, 0) // "Nimbus Mono PS [urw]": without the foundry
                                     .remove(QLatin1Char(' '));
        const QStringList fonts = fontPdf(file);
        // Exactly two fonts are embedded, and exactly one of them is the bold face.
        QCOMPARE(fonts.size(), 2);
        for (const QString& f : fonts)
            QVERIFY2(f.contains(famiglia), qPrintable(f + " / " + famiglia));
        QVERIFY(fonts.filter("Bold").size() == 1);
    }

    void lAttestatoSuPdf()
    {
        const QString file = cartella.filePath(QStringLiteral("attestato.pdf"));
        fabbrica->impostaFileOutput(file);
        env->scheda.NomeAlunno = "giulia";
        env->scheda.TotaleEsatte = 36;
        env->scheda.NumeroOperazione = 40;
        auto* w = env->finestre.carica<FrmAttestato>(QStringLiteral("FrmAttestato"));
        // Form_Activate runs before show here; the CUPS test calls it after. Command2 prints the
        // certificate to the file set above.
        w->Form_Activate();
        w->show();
        w->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        QCOMPARE(messaggi->testi, QStringList());
        QCOMPARE(paginePdf(file), 1);
        QCOMPARE(immaginiPdf(file), 1);
        // The finishing button must be visible once the certificate has printed.
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("CmdFine"))->isVisible());
    }

    void senzaStampanteUnPdfNeiDocumenti()
    {
        // The folder does not exist yet, so the print must create it as well as the file.
        const QString documenti = cartella.filePath(QStringLiteral("Documenti/nuova"));
        fabbrica->impostaCartellaDocumenti(documenti);
        pratica(10);
        // Under umask 022 the file would normally be readable by group and others. The check below
        // requires that only the owner's read and write bits remain.
        const mode_t prima = ::umask(022); // the pupil's sheet is the account's alone whatever the umask
        env->finestre.carica<FrmStampa>(QStringLiteral("FrmStampa"))->stampa();
        ::umask(prima);
        const QStringList pdf = QDir(documenti).entryList({QStringLiteral("Operazioni *.pdf")});
        QCOMPARE(pdf.size(), 1);
        const QString file = QDir(documenti).filePath(pdf[0]);
        QCOMPARE(paginePdf(file), 1);
        // The User bits describe the running user, who owns the file, so they are masked out. What
        // remains must be exactly mode 0600.
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(messaggi->testi.size(), 1);
        // The message and the native path are joined by a carriage return, QChar(13).
        QCOMPARE(messaggi->testi[0],
                 QStringLiteral("Non c'è una stampante predefinita: il documento è stato salvato nel file") +
                     QChar(13) + QDir::toNativeSeparators(file));
        // A second sheet in the same second gets a file of its own.
        env->finestre.caricata<FrmStampa>(QStringLiteral("FrmStampa"))->stampa();
        QCOMPARE(QDir(documenti).entryList({QStringLiteral("Operazioni *.pdf")}).size(), 2);
    }

    // Each row puts a regular file where a directory is needed. In the first row, the output PDF
    // path runs through it. In the second, the documents folder does.
    void guastiDetti_data()
    {
        QTest::addColumn<bool>("cartellaImpossibile");
        QTest::addRow("la stampante non parte") << false;
        QTest::addRow("cartella impossibile") << true;
    }
    void guastiDetti()
    {
        QFETCH(bool, cartellaImpossibile);
        QFile ostacolo(cartella.filePath(QStringLiteral("un-file")));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        if (cartellaImpossibile)
            fabbrica->impostaCartellaDocumenti(ostacolo.fileName() + QStringLiteral("/sotto"));
        else
            fabbrica->impostaFileOutput(ostacolo.fileName() + QStringLiteral("/sotto/foglio.pdf"));
        pratica(10);
        auto* w = env->finestre.carica<FrmStampa>(QStringLiteral("FrmStampa"));
        w->stampa();
        QCOMPARE(messaggi->testi.size(), 1);
        // Which message is expected depends on what failed: the print gives kGuasto, and the
        // folder gives its own text.
        if (!cartellaImpossibile)
            QCOMPARE(messaggi->testi[0], kGuasto);
        else
            QVERIFY(messaggi->testi[0].contains(QStringLiteral("non è stato possibile creare la cartella")));
        // The program goes on: the window and the practice are still there.
        QVERIFY(env->finestre.caricata(QStringLiteral("FrmStampa")));
        QCOMPARE(env->scheda.ElencoOperazioni(10), rigaDiProva(10).toStdString());
        // A fresh printer from the same factory still writes to the same bad place, so closing its
        // document must report failure.
        auto stampante = fabbrica->crea(QStringLiteral("Attestato"));
        stampante->stampaRiga(QStringLiteral("x"));
        QVERIFY(!stampante->fineDocumento());
    }
};

QTEST_MAIN(TestStampantePdf)
#include "TestStampantePdf.moc"
