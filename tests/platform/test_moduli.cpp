// Sound and printing through the modules loaded at first use: the real modules play and print, and a
// module that is missing or broken means silence, or the printer's fault message once, with the program
// going on.
#include "FakePlatform.h"
#include "platform/CaricatoreModuli.h"
#include "platform/ServiziQt.h"
#include "platform/SuonoQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace numerella;
using namespace numerella::prova;

namespace {

QString scriviFile(const QTemporaryDir& cartella, const QString& nome, const QByteArray& contenuto)
{
    const QString percorso = cartella.filePath(nome);
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(contenuto);
    return percorso;
}

} // namespace

class TestModuli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cartella;
    QString m_rotto; // a file that is not a module

    // The modules that cannot serve: a missing file, a file that is no module, and `altro`, a module of the
    // other kind.
    void moduliAssenti(const QString& altro)
    {
        QTest::addColumn<QString>("modulo");
        QTest::newRow("mancante") << m_cartella.filePath(QStringLiteral("manca.so"));
        QTest::newRow("rotto") << m_rotto;
        QTest::newRow("altro") << altro;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cartella.isValid());
        // No printer: the sheet goes to a PDF file in the documents folder of a home of the test's own.
        qputenv("HOME", m_cartella.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_cartella.filePath(QStringLiteral("config")).toUtf8());
        qputenv("CUPS_SERVER", m_cartella.filePath(QStringLiteral("nessun-server")).toUtf8());
        preparaApplicazione();
        m_rotto = scriviFile(m_cartella, QStringLiteral("rotto.so"), "questo non e un modulo");
        QVERIFY(!m_rotto.isEmpty());
    }

    // The module is loaded at the first sound, not before, and a sound goes through it.
    void suonoDalModulo()
    {
        SuonoDaModulo suono(QStringLiteral(NUMERELLA_MODULO_SUONO));
        QVERIFY(!suono.moduloProvato());
        suono.riproduci(NUMERELLA_CHIME);
        QVERIFY(suono.moduloProvato());
        QVERIFY(suono.attivo());
        suono.riproduci(NUMERELLA_CHIME);
    }

    // A missing or unreadable sound file means silence; the player is made at the first file that exists
    // and kept for the next ones.
    void suonoMancanteSilenzioso()
    {
        const QString rotto = scriviFile(m_cartella, QStringLiteral("positivo.wav"), "questo non e un file WAVE");
        SuonoQt suono;
        suono.riproduci(m_cartella.filePath(QStringLiteral("manca/positivo.wav")).toStdString());
        suono.riproduci("");
        QVERIFY(suono.sorgente().isEmpty());
        suono.riproduci(rotto.toStdString());
        QCOMPARE(suono.sorgente(), QUrl::fromLocalFile(rotto));
        suono.riproduci(NUMERELLA_CHIME);
        QCOMPARE(suono.sorgente(), QUrl::fromLocalFile(QStringLiteral(NUMERELLA_CHIME)));
        suono.riproduci(m_cartella.filePath(QStringLiteral("manca.wav")).toStdString());
        QCOMPARE(suono.sorgente(), QUrl::fromLocalFile(QStringLiteral(NUMERELLA_CHIME)));
    }

    void moduloSuonoAssente_data() { moduliAssenti(QStringLiteral(NUMERELLA_MODULO_STAMPA)); }
    // Without its module the program is silent and goes on.
    void moduloSuonoAssente()
    {
        QFETCH(QString, modulo);
        SuonoDaModulo suono(modulo);
        suono.riproduci(NUMERELLA_CHIME);
        suono.riproduci(NUMERELLA_CHIME);
        QVERIFY(suono.moduloProvato());
        QVERIFY(!suono.attivo());
    }

    // Through the printing module, with no printer, the sheet is saved as a PDF file in the documents
    // folder and the pupil is told where; the font list is read without loading the module.
    void stampaDalModulo()
    {
        MessaggiFinti messaggi;
        FabbricaStampanteDaModulo fabbrica(messaggi, QStringLiteral(NUMERELLA_MODULO_STAMPA));
        const QStringList fonts = fabbrica.elencoFont();
        QVERIFY(!fonts.isEmpty());
        QVERIFY(!fabbrica.moduloProvato());

        const QDir documenti(m_cartella.filePath(QStringLiteral("Documents")));
        auto stampante = fabbrica.crea(QStringLiteral("Prova"));
        QVERIFY(fabbrica.moduloProvato());
        QCOMPARE(stampante->fonts(), fonts);
        stampante->impostaFont(fonts.constFirst());
        stampante->stampaRiga(QStringLiteral("3 + 4 = 7"));
        QVERIFY(stampante->fineDocumento());
        const QStringList pdf = documenti.entryList({QStringLiteral("Prova *.pdf")}, QDir::Files);
        QCOMPARE(pdf.size(), 1);
        QVERIFY(QFileInfo(documenti.filePath(pdf.constFirst())).size() > 0);
        QCOMPARE(messaggi.mostrati.size(), 1);
        QVERIFY2(messaggi.mostrati.constFirst().contains(pdf.constFirst()), qPrintable(messaggi.mostrati.constFirst()));
    }

    void moduloStampaAssente_data() { moduliAssenti(QStringLiteral(NUMERELLA_MODULO_SUONO)); }
    // Without its module a document tells the printer's fault once and reports failure; the next document
    // tells it again, and nothing ends the program.
    void moduloStampaAssente()
    {
        QFETCH(QString, modulo);
        MessaggiFinti messaggi;
        FabbricaStampanteDaModulo fabbrica(messaggi, modulo);
        for (int documento = 0; documento < 2; ++documento) {
            messaggi.aspetta(kStampaNonRiuscita, Messaggi::SoloOk, {}, Messaggi::Ok);
            auto stampante = fabbrica.crea(QStringLiteral("Prova"));
            QCOMPARE(stampante->fonts(), fabbrica.elencoFont());
            stampante->stampaRiga(QStringLiteral("3 + 4 = 7"));
            stampante->stampaImmagine(nullptr);
            QVERIFY(!stampante->fineDocumento());
            QVERIFY2(messaggi.problemi().isEmpty(), qPrintable(messaggi.problemi()));
        }
    }
};

QTEST_MAIN(TestModuli)
#include "test_moduli.moc"
