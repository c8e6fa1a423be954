// The random-event driver's checks catch what they are meant to catch, and the faults that the driver
// found stay mended, each replayed with the few events that matter.
#include "Pilota.h"
#include "platform/Finestra.h"
#include "platform/ServiziQt.h"

#include <QLabel>
#include <QtTest>

using namespace numerella;
using namespace numerella::casuale;

namespace {

// Applies the events one by one; the faults found after any of them, with the events so far.
QString prova(Pilota& pilota, const QList<Evento>& eventi)
{
    for (const Evento& e : eventi) {
        const QStringList errori = pilota.applica(e);
        if (!errori.isEmpty())
            return errori.join('\n') + QStringLiteral("\nafter:\n") + pilota.ultimi().join('\n');
    }
    return {};
}

QList<Evento> scrivi(const QString& testo)
{
    QList<Evento> eventi;
    for (const QChar c : testo)
        eventi.append(c.isDigit() ? Evento::diTasto(Qt::Key(Qt::Key_0 + c.digitValue()), QString(c))
                                  : Evento::diTasto(Qt::Key(Qt::Key_A + c.toLower().unicode() - 'a'), QString(c)));
    return eventi;
}

Evento invio()
{
    return Evento::diTasto(Qt::Key_Return, QStringLiteral("\r"));
}

// From start-up, with the name typed key by key, to the first question of range 1 in the sum mode.
QList<Evento> finoAllaPrimaDomanda(const QList<Evento>& nome = scrivi(QStringLiteral("anna")))
{
    return nome + QList<Evento>{invio(), Evento::clic(QStringLiteral("FrmInizio"), QStringLiteral("Command1"))};
}

// The right answer checked, then the next operation.
QList<Evento> operazioneEsatta()
{
    Evento e = Evento::conTipo(Evento::Risposta, QStringLiteral("FrmOperativoMeno"));
    e.testo = QStringLiteral("check");
    return {e, Evento::clic(QStringLiteral("FrmOperativoMeno"), QStringLiteral("CmdOperazione"))};
}

// Ten right answers, then the first answer of the second exercise: the reports' menu entries are on.
QList<Evento> finoAiResoconti()
{
    QList<Evento> eventi;
    for (int k = 0; k < 10; ++k)
        eventi += operazioneEsatta();
    eventi.append(Evento::clic(QStringLiteral("FrmOperativoMeno"), QStringLiteral("CmdEsercizio")));
    eventi += operazioneEsatta();
    return eventi;
}

} // namespace

class TestCasuale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        preparaApplicazione();
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }

    void controllaRiga_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<bool>("valida");
        QTest::addRow("empty") << QString() << true;
        QTest::addRow("question half") << QStringLiteral(" 7 + 12 =  ?") << true;
        QTest::addRow("right") << QStringLiteral(" 7 + 12 =  ?  (19)   5 Tp") << true;
        QTest::addRow("wrong") << QStringLiteral(" 7 + 12 =  ?  (21)* 12 Tp") << true;
        QTest::addRow("addend, first place") << QStringLiteral(" ? +  3 =  7   (4)   0 Tp") << true;
        QTest::addRow("addend, second place") << QStringLiteral(" 3 +  ? = 10 (007)*  9 Tp") << true;
        QTest::addRow("empty answer keeps the last pad") << QStringLiteral(" 7 + 12 =  ?  ()*  5 Tp") << true;
        QTest::addRow("over 99 seconds") << QStringLiteral("45 + 53 =  ?  (97)* 123 Tp") << true;
        QTest::addRow("a right answer marked wrong") << QStringLiteral(" 7 + 12 =  ?  (19)*  5 Tp") << false;
        QTest::addRow("a wrong answer marked right") << QStringLiteral(" 7 + 12 =  ?  (21)   5 Tp") << false;
        QTest::addRow("answer not in six characters") << QStringLiteral(" 3 +  ? =  7 (4)   0 Tp") << false;
        QTest::addRow("two answer halves") << QStringLiteral(" 7 + 12 =  ?  (19)   5 Tp  (19)   5 Tp") << false;
        QTest::addRow("leading zero in the question") << QStringLiteral("07 + 12 =  ?") << false;
        QTest::addRow("addend above its sum") << QStringLiteral(" 9 +  ? =  5") << false;
        QTest::addRow("cut short") << QStringLiteral(" 7 + 12") << false;
    }
    void controllaRiga()
    {
        QFETCH(QString, riga);
        QFETCH(bool, valida);
        const QString errore = Controllore::controllaRiga(riga.toStdString());
        QVERIFY2(errore.isEmpty() == valida, qPrintable(errore));
    }

    // The exercise window in a combination of buttons that no row of its table has is caught, and so is a
    // counter out of step with the log.
    void statiFuoriTabella()
    {
        Pilota pilota(1);
        QCOMPARE(prova(pilota, finoAllaPrimaDomanda() + operazioneEsatta()), QString());
        Finestra* esercizio = pilota.programma().finestra(QStringLiteral("FrmOperativoMeno"));
        QVERIFY(esercizio);
        esercizio->findChild<QWidget*>(QStringLiteral("CmdStampa"))->show(); // a question offers the review
        QVERIFY(pilota.applica(Evento::conTipo(Evento::Orologio)).join('\n').contains("no state of its table"));
        esercizio->findChild<QWidget*>(QStringLiteral("CmdStampa"))->hide();
        pilota.programma().scheda.TotaleEsatte = 0;
        QVERIFY(pilota.applica(Evento::conTipo(Evento::Orologio)).join('\n').contains("TotaleEsatte 0"));
    }

    // Looking at a report that changed the record is caught (here the review's font message writes into it).
    void resocontoCheCambiaLaScheda()
    {
        Pilota pilota(1);
        QCOMPARE(prova(pilota, finoAllaPrimaDomanda() + finoAiResoconti()), QString());
        Programma& p = pilota.programma();
        p.stampanti.fonts.clear();
        p.messaggi.annota = [&p](const QString&) { p.scheda.TestoModo = "scritto"; };
        QVERIFY(pilota.applica(Evento::menu(QStringLiteral("FrmOperativoMeno"), QStringLiteral("mnuStampa")))
                    .join('\n')
                    .contains("changed the practice record"));
    }

    // Seed 22: a name that begins with "ß" was written "SS" by the certificate, and "Ss" when the certificate
    // became the active window again.
    void nomeStabileAllAttestato()
    {
        Pilota pilota(22);
        const QList<Evento> nome = {Evento::diTasto(Qt::Key_unknown, QStringLiteral("ß")),
                                    Evento::diTasto(Qt::Key_A, "a")};
        const QList<Evento> attestatoDueVolte = {
            Evento::menu(QStringLiteral("FrmOperativoMeno"), QStringLiteral("mnuAttestato")),
            Evento::conTipo(Evento::Attiva, QStringLiteral("FrmOperativoMeno")),
            Evento::conTipo(Evento::Attiva, QStringLiteral("FrmAttestato")),
        };
        QCOMPARE(prova(pilota, finoAllaPrimaDomanda(nome) + finoAiResoconti() + attestatoDueVolte), QString());
        QCOMPARE(QString::fromStdString(pilota.programma().scheda.NomeAlunno), QStringLiteral("ßa"));
    }
};

QTEST_MAIN(TestCasuale)
#include "TestCasuale.moc"
