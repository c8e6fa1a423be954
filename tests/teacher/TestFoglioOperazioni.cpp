// One practice's operations sheet, printed by the pupil's review window and by the teacher's program from
// the register, both to PDF: the two files read back give the same text. Without Courier both say the same
// and print nothing.
#include "LetturaPdf.h"
#include "PraticaDiProva.h"
#include "PraticheDiProva.h"

#include "core/Variabili.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "register/store/ArchivioLocale.h"
#include "teacher/data/Registro.h"
#include "teacher/printouts/Stampe.h"
#include "windows/reports/FrmStampa.h"

#include "FakePrinter.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;

class TestFoglioOperazioni : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stessoTestoNeiDuePdf_data();
    void stessoTestoNeiDuePdf();
    void senzaCourierLoStessoMessaggio();

private:
    // The practice as the teacher's program reads it back from the register.
    std::optional<letture::DettaglioPratica> dalRegistro(const PraticaRegistrata& p);
    // The practice in the pupil's program, as its drill leaves it.
    static void nellaScheda(Modulo1& scheda, const PraticaRegistrata& p);

    QTemporaryDir m_cartella;
};

void TestFoglioOperazioni::initTestCase()
{
    // No CUPS server answers here: the machine's own printers never take part.
    qputenv("CUPS_SERVER", QFile::encodeName(m_cartella.filePath(QStringLiteral("nessun-server.sock"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_cartella.filePath(QStringLiteral("dati"))));
    preparaApplicazione();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils (pdftotext) is not installed");
}

std::optional<letture::DettaglioPratica> TestFoglioOperazioni::dalRegistro(const PraticaRegistrata& p)
{
    ArchivioLocale scrittore;
    if (!scrittore.apri(percorsoArchivioPredefinito()) || !scrittore.scrivi(p))
        return std::nullopt;
    letture::Letture lettore(percorsoArchivioPredefinito());
    if (!lettore.apri())
        return std::nullopt;
    return lettore.pratica(p.id);
}

void TestFoglioOperazioni::nellaScheda(Modulo1& scheda, const PraticaRegistrata& p)
{
    scheda.NumeroOperazione = p.risposte;
    for (const OperazioneRegistrata& o : p.operazioni)
        scheda.ElencoOperazioni(o.numero) = o.riga.toStdString();
    for (int k = 1; k <= 4; ++k)
        scheda.TestoTempoEsercizio(k) = Str(long(p.tempi[std::size_t(k - 1)]));
}

void TestFoglioOperazioni::stessoTestoNeiDuePdf_data()
{
    QTest::addColumn<int>("risposte");
    QTest::addRow("completa") << 40;
    QTest::addRow("fermata al terzo esercizio") << 23;
}

void TestFoglioOperazioni::stessoTestoNeiDuePdf()
{
    QFETCH(int, risposte);
    const PraticaRegistrata p = prova::pratica(QStringLiteral("Giulia"), risposte);
    const std::optional<letture::DettaglioPratica> d = dalRegistro(p);
    QVERIFY(d);

    prova::MessaggiRegistrati messaggi;
    FabbricaStampanteQt insegnante(messaggi);
    if (fontPassoFisso(insegnante.elencoFont()).isEmpty())
        QSKIP("no Courier font on this machine");
    const QString suo = m_cartella.filePath(QStringLiteral("insegnante-%1.pdf").arg(risposte));
    insegnante.impostaFileOutput(suo);
    QVERIFY(docente::stampaPratica(insegnante, messaggi, *d));

    prova::Ambiente env;
    nellaScheda(env.scheda, p);
    FabbricaStampanteQt alunno(messaggi);
    const QString dellAlunno = m_cartella.filePath(QStringLiteral("alunno-%1.pdf").arg(risposte));
    alunno.impostaFileOutput(dellAlunno);
    const auto servizi = prova::serviziConStampante(env, messaggi, alunno);
    env.registra<FrmStampa>(FrmStampa::kNome);
    env.finestre.carica<FrmStampa>(FrmStampa::kNome)->stampa();
    QCOMPARE(messaggi.testi, QStringList());

    const QStringList layout{QStringLiteral("-layout")};
    const QString testoInsegnante = prova::esegui(QStringLiteral("pdftotext"), layout + QStringList{suo, "-"});
    const QString testoAlunno = prova::esegui(QStringLiteral("pdftotext"), layout + QStringList{dellAlunno, "-"});
    QVERIFY2(testoAlunno.contains(QStringLiteral("SCUOLA ELEMENTARE DI")), qPrintable(testoAlunno));
    QVERIFY(testoAlunno.simplified().contains(p.operazioni.constLast().riga.simplified()));
    // The pupil's program writes a time with the blank of a positive number before it; pdftotext's blanks
    // are its guess of the layout: the words are compared.
    QCOMPARE(testoInsegnante.simplified(), testoAlunno.simplified());
    QCOMPARE(prova::paginePdf(suo), 1);
    QCOMPARE(prova::paginePdf(dellAlunno), 1);
}

void TestFoglioOperazioni::senzaCourierLoStessoMessaggio()
{
    const PraticaRegistrata p = prova::pratica(QStringLiteral("Giulia"), 40);
    const std::optional<letture::DettaglioPratica> d = dalRegistro(p);
    QVERIFY(d);
    prova::MessaggiRegistrati messaggi;
    prova::FabbricaStampanteFinta senzaCourier;
    senzaCourier.fonts = {QStringLiteral("Arial")};
    QVERIFY(!docente::stampaPratica(senzaCourier, messaggi, *d));
    prova::Ambiente env;
    nellaScheda(env.scheda, p);
    const auto servizi = prova::serviziConStampante(env, messaggi, senzaCourier);
    env.registra<FrmStampa>(FrmStampa::kNome);
    env.finestre.carica<FrmStampa>(FrmStampa::kNome)->stampa();
    QCOMPARE(messaggi.testi, QStringList(3, kSenzaFontPassoFisso));
    QVERIFY(senzaCourier.documenti.isEmpty());
}

QTEST_MAIN(TestFoglioOperazioni)
#include "TestFoglioOperazioni.moc"
