// Focus requests, the program's button and the pictures drawn at build time.
#include "DisegnaSvg.h"
#include "assets/ImmaginiFisse.h"
#include "platform/Aspetto.h"
#include "platform/Pulsante.h"
#include "platform/ServiziQt.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

using namespace numerella;

namespace {

// The application's style, noting the palette each button is drawn with: its identity (cacheKey) is part
// of the key under which the style keeps the button's pictures in the process's picture cache.
class SpiaPulsanti : public QProxyStyle
{
public:
    QList<qint64> chiavi;
    QList<QColor> colori; // the background each button was drawn with
    QList<QPalette::ColorGroup> gruppi;
    void drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* pittore,
                     const QWidget* w) const override
    {
        if (elemento == CE_PushButton) {
            auto* io = const_cast<SpiaPulsanti*>(this);
            io->chiavi.append(qint64(opzione->palette.cacheKey()));
            io->colori.append(opzione->palette.color(QPalette::Button));
            io->gruppi.append(opzione->palette.currentColorGroup());
        }
        QProxyStyle::drawControl(elemento, opzione, pittore, w);
    }
};

} // namespace

class TestControlli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparaApplicazione(); }

    // A hidden or disabled control, or one inside a hidden frame, cannot take the focus: the request is ignored.
    void daiFuocoIgnoraIControlliNascosti()
    {
        QWidget finestra;
        auto* primo = new QLineEdit(&finestra);
        auto* nascosto = new QLineEdit(&finestra);
        auto* spento = new QLineEdit(&finestra);
        auto* cornice = new QFrame(&finestra);
        auto* dentro = new QLineEdit(cornice);
        nascosto->hide();
        spento->setEnabled(false);
        cornice->hide();
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        daiFuoco(primo);
        QCOMPARE(finestra.focusWidget(), primo);

        for (QWidget* w : {static_cast<QWidget*>(nascosto), static_cast<QWidget*>(spento),
                           static_cast<QWidget*>(dentro), static_cast<QWidget*>(nullptr)}) {
            daiFuoco(w);
            QCOMPARE(finestra.focusWidget(), primo);
        }
        nascosto->show();
        daiFuoco(nascosto);
        QCOMPARE(finestra.focusWidget(), nascosto);
    }

    // A window not yet shown: the request does not fail and the control has the focus once shown.
    void daiFuocoPrimaDellaPrimaApparizione()
    {
        QWidget finestra;
        new QLineEdit(&finestra);
        auto* secondo = new QLineEdit(&finestra);
        daiFuoco(secondo);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QCOMPARE(finestra.focusWidget(), secondo);
    }

    void pulsantePremutoDaInvio_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<int>("pressioni");
        QTest::addRow("Invio") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::addRow("Invio del tastierino") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::addRow("Ctrl+Invio") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::addRow("una lettera") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }
    void pulsantePremutoDaInvio()
    {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(int, pressioni);
        QWidget finestra;
        new QLineEdit(&finestra);
        auto* p = new Pulsante(QStringLiteral("CmdVerifica"), QStringLiteral("V e r i f i c a "), &finestra);
        QCOMPARE(p->objectName(), QStringLiteral("CmdVerifica"));
        // A screen reader names the button by the words of its caption, which is spelled letter by letter.
        QCOMPARE(p->text(), QStringLiteral("V e r i f i c a "));
        QCOMPARE(QAccessible::queryAccessibleInterface(p)->text(QAccessible::Name), QStringLiteral("Verifica"));
        QSignalSpy premuto(p, &QPushButton::clicked);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        p->setFocus();
        QTest::keyClick(p, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        QCOMPARE(premuto.count(), pressioni);
    }

    // Pressing a button in code runs its handler at once, even while the button is hidden.
    void pulsanteNascostoPremutoDalCodice()
    {
        QWidget finestra;
        auto* p = new Pulsante(QStringLiteral("CmdEsercizio"), QStringLiteral("Nuovo esercizio"), &finestra);
        int volte = 0;
        QObject::connect(p, &QPushButton::clicked, p, [&] { ++volte; });
        p->hide();
        p->click();
        QCOMPARE(volte, 1);
        finestra.show();
        p->click();
        QCOMPARE(volte, 2);
    }

    // The buttons of a new window with the same look are drawn with the palette of the earlier windows'
    // buttons, so the style finds their pictures already in the cache instead of keeping new ones for good
    // (a day of practices opens the same windows again and again); a button of another look is drawn
    // with its own colours, also when more looks than the shared ones come along.
    void pulsantiDiNuoveFinestreRiusanoLeChiavi()
    {
        SpiaPulsanti spia;
        const auto disegna = [&spia](const QColor& sfondo, const QString& testo = QStringLiteral("OK"),
                                     bool acceso = true) {
            QWidget finestra;
            Pulsante* p = nuovoPulsante(&finestra, QStringLiteral("CmdOk"), testo, arial(12, true), sfondo);
            coloraTesto(p, Qt::darkBlue);
            p->setStyle(&spia);
            p->resize(90, 30);
            p->setEnabled(acceso);
            spia.chiavi.clear();
            spia.colori.clear();
            spia.gruppi.clear();
            finestra.grab();
            return spia.chiavi;
        };
        const QColor verde = rgb(0, 192, 0), giallo = rgb(255, 255, 128);
        const QList<qint64> prima = disegna(verde);
        QCOMPARE(prima.size(), 1);
        QCOMPARE(spia.colori, QList<QColor>{verde});
        QCOMPARE(disegna(verde, QStringLiteral("Fine")), prima);
        // A disabled button shares the palette too, and is drawn with its disabled colours.
        QCOMPARE(disegna(verde, QStringLiteral("OK"), false), prima);
        QCOMPARE(spia.gruppi, QList<QPalette::ColorGroup>{QPalette::Disabled});
        QCOMPARE(disegna(verde), prima);
        QVERIFY(spia.gruppi != QList<QPalette::ColorGroup>{QPalette::Disabled});
        const QList<qint64> altra = disegna(giallo);
        QVERIFY(altra != prima);
        QCOMPARE(spia.colori, QList<QColor>{giallo});
        QCOMPARE(disegna(verde), prima);
        QCOMPARE(disegna(giallo), altra);
        for (int i = 0; i < 100; ++i) {
            const QColor sfondo = rgb(i, 255 - i, 3 * i % 256);
            disegna(sfondo);
            QCOMPARE(spia.colori, QList<QColor>{sfondo});
        }
        QCOMPARE(disegna(verde), prima);
    }

    // The style's standard icons, made when first drawn, are those of Fusion: a message box and a menu bar
    // still show them.
    void iconeStandardDifferite()
    {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        for (QStyle::StandardPixmap quale :
             {QStyle::SP_MessageBoxInformation, QStyle::SP_ToolBarHorizontalExtensionButton}) {
            const QIcon icona = QApplication::style()->standardIcon(quale);
            QVERIFY(!icona.isNull());
            const QImage attesa = fusion->standardIcon(quale).pixmap(32, 32).toImage();
            QVERIFY(!attesa.isNull());
            QCOMPARE(icona.pixmap(32, 32).toImage(), attesa);
        }
    }

    void immaginiIncorporate_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("lato");
        QTest::newRow("mano") << "mano" << 32;
        for (int lato : kLatiIcona)
            QTest::addRow("icona %d", lato) << "icona" << lato;
    }
    // The pictures shown at start are the SVG pictures as drawn now, at each side the program asks for.
    void immaginiIncorporate()
    {
        QFETCH(QString, nome);
        QFETCH(int, lato);
        const QImage incorporata = immagineIncorporata(qPrintable(nome), lato);
        QCOMPARE(incorporata.size(), QSize(lato, lato));
        QSvgRenderer disegno(QStringLiteral(":/assets/%1.svg").arg(nome));
        QVERIFY(disegno.isValid());
        QCOMPARE(incorporata, disegnaSvg(disegno, lato));
        QVERIFY(immagineIncorporata(qPrintable(nome), lato + 1).isNull());
    }
};

QTEST_MAIN(TestControlli)
#include "test_controlli.moc"
