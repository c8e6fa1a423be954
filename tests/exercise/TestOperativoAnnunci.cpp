// What a screen reader is told while the pupil works: with Qt's AT-SPI bridge active (a private D-Bus
// session and accessibility bus, see con-atspi), each new verdict, number and counter is announced as a
// change of name, and the name is the text on the screen.
#include "BancoOperativo.h"
#include "platform/ServiziQt.h"

#include <QAccessible>
#include <QList>
#include <QPointer>

using namespace numerella;
using namespace numerella::prova;

namespace {

QList<QPointer<QObject>> g_nomiCambiati;

void registraEvento(QAccessibleEvent* evento)
{
    if (evento->type() == QAccessible::NameChanged)
        g_nomiCambiati.append(evento->object());
}

} // namespace

class TestOperativoAnnunci : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        preparaApplicazione();
        QAccessible::installUpdateHandler(registraEvento);
        // The bridge switches itself on once it has reached the accessibility bus.
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000),
                 "the AT-SPI bridge never became active (is the accessibility bus running?)");
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void ogniCambioEAnnunciato()
    {
        BancoOperativo b;
        b.prepara({7, 12, 1});
        b.f = qobject_cast<FrmOperativoMeno*>(b.env.finestre.mostra(QStringLiteral("FrmOperativoMeno")));
        QVERIFY(b.f);
        g_nomiCambiati.clear();
        b.tastierino(QStringLiteral("19"));
        b.prepara({8, 9, 1});
        b.b("CmdVerifica")->click();
        QCOMPARE(b.l("LblEsito")->text(), QStringLiteral("E S A T T O"));
        for (const char* nome : {"LblEsito", "LblTempoParziale", "LblIstruzione"})
            QVERIFY2(g_nomiCambiati.contains(b.l(nome)), nome);
        for (const char* nome : {"LblTempoParziale", "LblIstruzione"})
            QCOMPARE(QAccessible::queryAccessibleInterface(b.l(nome))->text(QAccessible::Name), b.l(nome)->text());
        // The verdict, spelled letter by letter on the screen, by its word.
        QCOMPARE(QAccessible::queryAccessibleInterface(b.l("LblEsito"))->text(QAccessible::Name),
                 QStringLiteral("Esatto"));
        g_nomiCambiati.clear();
        b.b("CmdOperazione")->click();
        QStringList visti;
        for (const auto& o : g_nomiCambiati)
            visti << (o ? o->objectName() : QStringLiteral("-"));
        for (const char* nome : {"LblNumero1", "LblNumero2", "LblOperazione"})
            QVERIFY2(g_nomiCambiati.contains(b.l(nome)), qPrintable(nome + (": " + visti.join(' '))));
        QCOMPARE(QAccessible::queryAccessibleInterface(b.l("LblNumero1"))->text(QAccessible::Name),
                 QStringLiteral("8"));
        QCOMPARE(QAccessible::queryAccessibleInterface(b.l("LblOperazione"))->text(QAccessible::Name),
                 QStringLiteral("2"));
        QCOMPARE(b.env.messaggi.problemi(), QString());
    }
};

QTEST_MAIN(TestOperativoAnnunci)
#include "TestOperativoAnnunci.moc"
