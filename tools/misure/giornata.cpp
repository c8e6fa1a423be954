// A school day in one process: whole practices one after another, with every window of the program and
// the real window manager. Each practice gives forty answers (mostly right, some wrong); at the
// end-of-practice box the review window, the certificate and the printed operations sheet (the real Qt
// printer, to a temporary PDF file) are opened, then "No" starts the next practice. Prints the resident
// memory (VmHWM, VmRSS) and the heap in use after each practice, and the ratio of the last practice's
// figures to the first's.
//   giornata [--pratiche N]     (10 by default, at least 2)
#include "FakeCore.h"
#include "FakePlatform.h"
#include "platform/GestoreFinestre.h"
#include "platform/Servizi.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "windows/Finestre.h"
#include "windows/exercise/FrmOperativoMeno.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"
#include "windows/start/FrmInizio.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace numerella;

namespace {

// The end-of-practice box runs what the pupil does while it is up, and answers "No"; any other box is
// noted, answered OK and makes the run fail.
class MessaggiGiornata : public Messaggi
{
public:
    std::function<void()> allaFine;
    int fini = 0;
    int inattesi = 0;
    int mostra(const QString& testo, int stile, const QString&) override
    {
        if (stile == kStileFinePratica && allaFine) {
            ++fini;
            allaFine();
            return No;
        }
        ++inattesi;
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(testo));
        return Ok;
    }
};

class TerminazioneGiornata : public Terminazione
{
public:
    bool finita = false;
    void terminaSubito() override { finita = true; }
    void nessunaFinestra() override { finita = true; }
};

struct Memoria
{
    long hwm = 0, rss = 0; // kB, from /proc/self/status
    long heap = 0;         // kB the allocator has handed out and not had back
};

Memoria leggiMemoria()
{
    Memoria m;
    m.heap = long(mallinfo2().uordblks / 1024);
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    for (const QByteArray& riga : stato.readAll().split('\n')) {
        const QList<QByteArray> parti = riga.simplified().split(' ');
        if (parti.size() < 2)
            continue;
        if (parti[0] == "VmHWM:")
            m.hwm = parti[1].toLong();
        else if (parti[0] == "VmRSS:")
            m.rss = parti[1].toLong();
    }
    return m;
}

// The offscreen platform notes every window request it cannot honour (raise, size hints): not a fault.
void filtraMessaggi(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    if (testo.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tipo, contesto, testo)));
}

// Lets the event loop run as it would between two key presses: repaints, activations, deferred deletes.
void lasciaScorrere()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class T = QPushButton> T* figlio(QWidget* finestra, const char* nome)
{
    T* w = finestra ? finestra->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
    if (!w)
        qFatal("control %s not found", nome);
    return w;
}

struct Giornata
{
    Modulo1 scheda;
    prova::OrologioFinto orologio;
    prova::CasualeFinto caso;
    prova::SuonoFinto suono;
    MessaggiGiornata messaggi;
    prova::CicalinoFinto cicalino;
    prova::AvviatoreFinto avviatore;
    FabbricaStampanteQt stampanti{messaggi};
    TerminazioneGiornata terminazione;
    GestoreFinestre finestre{terminazione};
    Pratica pratica{scheda, {orologio, caso, suono, {}}};
    Servizi servizi{pratica, orologio, caso, suono, messaggi, cicalino, avviatore, stampanti, finestre, {}};
    QString foglio; // the PDF file of the operations sheet
    int fogliStampati = 0;

    Giornata(const QString& cartella) : foglio(cartella + QStringLiteral("/operazioni.pdf"))
    {
        finestre.impostaServizi(servizi);
        dichiaraFinestre(finestre);
        stampanti.impostaFileOutput(foglio);
        messaggi.allaFine = [this] { rivedi(); };
    }

    // The pupil types a name and picks the second range: the exercise window opens on its first question.
    FrmOperativoMeno* inizia()
    {
        finestre.carica(QStringLiteral("frmSfondo"));
        lasciaScorrere();
        auto* inizio = finestre.caricata<FrmInizio>();
        auto* nome = figlio<QLineEdit>(inizio, "txtNome");
        QTest::keyClicks(nome, QStringLiteral("giulia"));
        QTest::keyClick(nome, Qt::Key_Return);
        figlio(inizio, "Command2")->click();
        lasciaScorrere();
        return finestre.caricata<FrmOperativoMeno>();
    }

    // Forty answers; every seventh is wrong. The fortieth brings up the end-of-practice box.
    void svolgiPratica(FrmOperativoMeno* esercizio)
    {
        auto* box = figlio<QLineEdit>(esercizio, "TxtRisultato");
        for (int n = 1; n <= kOperazioniPerPratica; ++n) {
            orologio.ora += float(2 + n % 5);
            const int esatta = QString::fromStdString(scheda.RispostaEsatta).trimmed().toInt();
            const int risposta = n % 7 == 3 ? esatta + 1 : esatta;
            QTest::keyClicks(box, QString::number(risposta));
            QTest::keyClick(box, Qt::Key_Return);
            lasciaScorrere();
            if (n == kOperazioniPerPratica)
                break;
            if (n % kOperazioniPerEsercizio == 0)
                figlio(esercizio, "CmdEsercizio")->click();
            else
                figlio(esercizio, "CmdOperazione")->click();
            lasciaScorrere();
        }
    }

    // While the end-of-practice box is up: the review window from the menu, the certificate from the
    // review window, closed again, the operations sheet printed, the review window closed.
    void rivedi()
    {
        auto* esercizio = finestre.caricata<FrmOperativoMeno>();
        figlio<QAction>(esercizio, "mnuStampa")->trigger();
        lasciaScorrere();
        auto* rivista = finestre.caricata<FrmStampa>();
        figlio(rivista, "Command2")->click();
        lasciaScorrere();
        auto* attestato = finestre.caricata<FrmAttestato>();
        attestato->Form_Activate();
        attestato->grab();
        figlio(attestato, "CmdFine")->click();
        lasciaScorrere();
        QFile::remove(foglio);
        figlio(rivista, "cmdStampaS")->click();
        if (QFileInfo(foglio).size() > 0)
            ++fogliStampati;
        figlio(rivista, "Command1")->click();
        lasciaScorrere();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    preparaApplicazione();
    qInstallMessageHandler(filtraMessaggi);
    int pratiche = 10;
    const QStringList argomenti = app.arguments();
    const qsizetype i = argomenti.indexOf(QStringLiteral("--pratiche"));
    if (i >= 0 && i + 1 < argomenti.size())
        pratiche = argomenti.at(i + 1).toInt();
    if (pratiche < 2) {
        std::fprintf(stderr, "use: giornata [--pratiche N], N at least 2\n");
        return 2;
    }
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;

    Memoria prima, ultima;
    {
        Giornata g(cartella.path());
        FrmOperativoMeno* esercizio = g.inizia();
        if (!esercizio) {
            std::fprintf(stderr, "the exercise window did not open\n");
            return 1;
        }
        std::printf("%-10s %12s %12s %12s\n", "practice", "VmHWM kB", "VmRSS kB", "heap kB");
        for (int p = 1; p <= pratiche; ++p) {
            g.svolgiPratica(esercizio);
            lasciaScorrere();
            const Memoria m = leggiMemoria();
            std::printf("%-10d %12ld %12ld %12ld\n", p, m.hwm, m.rss, m.heap);

            std::fflush(stdout);
            if (p == 1)
                prima = m;
            ultima = m;
        }
        if (g.messaggi.fini != pratiche || g.fogliStampati != pratiche || g.messaggi.inattesi != 0 ||
            g.terminazione.finita) {
            std::fprintf(stderr, "the day went wrong: %d practices ended, %d sheets printed, %d unexpected boxes\n",
                         g.messaggi.fini, g.fogliStampati, g.messaggi.inattesi);
            return 1;
        }
    }
    std::printf("after %d / after 1: VmHWM %.3f, VmRSS %.3f (goal: within 1.05)\n", pratiche,
                double(ultima.hwm) / double(prima.hwm), double(ultima.rss) / double(prima.rss));
    return 0;
}
