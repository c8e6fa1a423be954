// Qt's own texts speak Italian whatever the machine's locale: the name box's context menu and the
// program's command-line help.
#include "Ambiente.h"
#include "platform/ServiziQt.h"
#include "platform/TraduzioniQt.h"
#include "windows/start/FrmInizio.h"

#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace numerella;

class TestTestiQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        preparaApplicazione();
        // If the translations fail to load, initTestCase fails and no test runs.
        QVERIFY(caricaTraduzioniQt());
    }

    void menuDellaCasellaDelNome()
    {
        prova::Ambiente env;
        env.registra<FrmInizio>(QStringLiteral("FrmInizio"));
        QWidget* inizio = env.finestre.mostra(QStringLiteral("FrmInizio"));
        QVERIFY(inizio);
        auto* nome = inizio->findChild<QLineEdit*>(QStringLiteral("txtNome"));
        QVERIFY(nome);
        // The menu a right click opens.
        std::unique_ptr<QMenu> menu(nome->createStandardContextMenu());
        // Strips the '&' accelerator marks and the tab-separated shortcut, so "&Undo\tCtrl+Z"
        // would compare as "Undo".
        QStringList voci;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                voci.append(a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        for (const char* voce : {"Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina", "Seleziona tutto"})
            QVERIFY2(voci.contains(QLatin1String(voce)), qPrintable(voci.join(QStringLiteral(", "))));
        // Also requires the English names to be absent, so a menu in both languages fails.
        QVERIFY2(!voci.contains(QStringLiteral("Undo")) && !voci.contains(QStringLiteral("Paste")),
                 qPrintable(voci.join(QStringLiteral(", "))));
    }

    void aiutoDellaRigaDiComando()
    {
        QProcess programma;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // All three variables force an English C locale on the child process, so any Italian text
        // must come from the program's own translations.
        ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        ambiente.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        programma.setProcessEnvironment(ambiente);
        programma.start(QStringLiteral(NUMERELLA_PROGRAMMA), {QStringLiteral("--help")});
        // Fails if the program has not finished within 60 seconds.
        QVERIFY(programma.waitForFinished(60000));
        QCOMPARE(programma.exitCode(), 0);
        const QString aiuto = QString::fromUtf8(programma.readAllStandardOutput());
        for (const char* testo : {"Utilizzo:", "Opzioni:", "Mostra l'aiuto sulle opzioni della riga di comando.",
                                  "Mostra le informazioni sulla versione."})
            QVERIFY2(aiuto.contains(QString::fromUtf8(testo)), qPrintable(aiuto));
        QVERIFY2(!aiuto.contains(QStringLiteral("Displays")) && !aiuto.contains(QStringLiteral("Usage")),
                 qPrintable(aiuto));
    }
};

QTEST_MAIN(TestTestiQt)
#include "test_testi_qt.moc"
