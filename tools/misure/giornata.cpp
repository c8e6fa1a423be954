// A school day in one process: whole practices one after another, with every window of the program and
// the real window manager. Each practice gives forty answers (mostly right, some wrong); at the
// end-of-practice box the review window, the certificate and the printed operations sheet (the real Qt
// printer, to a temporary PDF file) are opened, then "No" starts the next practice. Prints the resident
// memory (VmHWM, VmRSS) and the heap in use after each practice, the ratio of the last practice's
// figures to the first's and what the heap gained a practice from the second on.
//   giornata [--pratiche N] [--registro] [--voce] [--lascia] [--fine-brusca]
//     --pratiche N    practices played (10 by default, at least 2)
//     --registro      the results register on, in a store in a temporary folder, loaded from its module
//     --voce          the voice on, loaded from its module (run it under tests/platform/con-voce)
//     --lascia        the tool's fakes keep every sound played and every seed, as the tests' fakes do
//                     (otherwise they only count, so that the tool itself keeps nothing a practice)
//     --fine-brusca   after the last practice the process ends at once (_exit), closing nothing: a heap
//                     profiler then counts as leaked all that the day holds at its end
#include "FakeCore.h"
#include "FakePlatform.h"
#include "platform/GestoreFinestre.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "platform/Servizi.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "platform/VoceDaModulo.h"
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
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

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

// The tests' fakes keep every seed and every sound played, some bytes for each answer: a day of them would
// be counted as the program's. These only count, unless told to keep as the tests' fakes do.
class CasualeGiornata : public prova::CasualeFinto
{
public:
    bool lascia = false;
    int semine = 0;
    void semina(float lettura) override
    {
        ++semine;
        if (lascia)
            CasualeFinto::semina(lettura);
    }
};

class SuonoGiornata : public prova::SuonoFinto
{
public:
    bool lascia = false;
    int suoni = 0;
    void riproduci(const std::string& file) override
    {
        ++suoni;
        if (lascia)
            SuonoFinto::riproduci(file);
    }
};

class AvviatoreGiornata : public prova::AvviatoreFinto
{
public:
    bool lascia = false;
    int avvii = 0;
    bool avvia(const QString& programma) override
    {
        ++avvii;
        return lascia ? AvviatoreFinto::avvia(programma) : riesce;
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
    CasualeGiornata caso;
    SuonoGiornata suono;
    MessaggiGiornata messaggi;
    prova::CicalinoFinto cicalino;
    AvviatoreGiornata avviatore;
    FabbricaStampanteQt stampanti{messaggi};
    TerminazioneGiornata terminazione;
    GestoreFinestre finestre{terminazione};
    Pratica pratica{scheda, {orologio, caso, suono, {}}};
    Servizi servizi{pratica, orologio, caso, suono, messaggi, cicalino, avviatore, stampanti, finestre, {}};
    QString foglio; // the PDF file of the operations sheet
    int fogliStampati = 0;
    std::unique_ptr<RegistroRisultati> registro;
    std::unique_ptr<VoceDaModulo> voce;
    std::unique_ptr<LettoreVoce> lettore;

    Giornata(const QString& cartella, bool lascia) : foglio(cartella + QStringLiteral("/operazioni.pdf"))
    {
        caso.lascia = suono.lascia = avviatore.lascia = lascia;
        finestre.impostaServizi(servizi);
        dichiaraFinestre(finestre);
        stampanti.impostaFileOutput(foglio);
        messaggi.allaFine = [this] { rivedi(); };
    }

    ~Giornata()
    {
        if (registro)
            pratica.rimuoviOsservatore(*registro);
        if (lettore)
            pratica.rimuoviOsservatore(*lettore);
    }

    // The results register as the program makes it from its settings, its store in the given folder.
    void accendiRegistro(const QString& cartellaDati)
    {
        qputenv("XDG_DATA_HOME", cartellaDati.toUtf8());
        Impostazioni impostazioni;
        impostazioni.registro.attivo = true;
        registro = RegistroRisultati::daImpostazioni(impostazioni, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
        if (!registro)
            qFatal("no register");
        pratica.aggiungiOsservatore(*registro);
    }

    // The voice as the program makes it: the reader of the practice, F5 asking for the question again.
    void accendiVoce()
    {
        voce = std::make_unique<VoceDaModulo>(QStringLiteral(NUMERELLA_MODULO_VOCE), 0);
        lettore = std::make_unique<LettoreVoce>(*voce);
        pratica.aggiungiOsservatore(*lettore);
        servizi.ripetiDomanda = [this] { lettore->domandaRipetuta(scheda); };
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
        std::fprintf(stderr, "use: giornata [--pratiche N] [--registro] [--voce] [--lascia] [--fine-brusca], N at "
                             "least 2\n");
        return 2;
    }
    const bool conRegistro = argomenti.contains(QStringLiteral("--registro"));
    const bool conVoce = argomenti.contains(QStringLiteral("--voce"));
    const bool lascia = argomenti.contains(QStringLiteral("--lascia"));
    const bool brusca = argomenti.contains(QStringLiteral("--fine-brusca"));
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;

    Memoria prima, seconda, ultima;
    {
        Giornata g(cartella.path(), lascia);
        if (conRegistro)
            g.accendiRegistro(cartella.filePath(QStringLiteral("dati")));
        if (conVoce)
            g.accendiVoce();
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
            if (p == 2)
                seconda = m;
            ultima = m;
        }
        if (g.messaggi.fini != pratiche || g.fogliStampati != pratiche || g.messaggi.inattesi != 0 ||
            g.terminazione.finita) {
            std::fprintf(stderr, "the day went wrong: %d practices ended, %d sheets printed, %d unexpected boxes\n",
                         g.messaggi.fini, g.fogliStampati, g.messaggi.inattesi);
            return 1;
        }
        if (g.registro && !g.registro->avviato()) {
            std::fprintf(stderr, "the register was never started\n");
            return 1;
        }
        if (g.voce && !g.voce->moduloProvato()) {
            std::fprintf(stderr, "the voice never spoke\n");
            return 1;
        }
        std::printf("after %d / after 1: VmHWM %.3f, VmRSS %.3f (goal: within 1.05); heap from practice 2 to %d: "
                    "%+ld kB, %+.2f kB a practice\n",
                    pratiche, double(ultima.hwm) / double(prima.hwm), double(ultima.rss) / double(prima.rss), pratiche,
                    ultima.heap - seconda.heap, double(ultima.heap - seconda.heap) / std::max(1, pratiche - 2));
        if (brusca) {
            std::fflush(stdout);
            _exit(0);
        }
        if (g.registro)
            g.registro->termina();
    }
    return 0;
}
