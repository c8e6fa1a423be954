// Prints a sample operations sheet and a sample certificate of a whole practice to two PDF files:
//   stampe_esempio FOGLIO.pdf ATTESTATO.pdf
// The practice is played by the drill itself, with a clock that ticks a few seconds per answer.
#include "Ambiente.h"
#include "core/Drill.h"
#include "core/Flusso.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

using namespace numerella;
using namespace numerella::prova;

namespace {

// A message box that prints each text on standard error and answers Ok at once, so printing can
// run with no one there to click.
class MessaggiSuStderr : public Messaggi
{
public:
    int mostra(const QString& testo, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(testo));
        return Ok;
    }
};

// Plays one whole practice of forty answers through the drill itself. Each turn picks the level,
// shows the question, moves the clock on, answers, and then follows the verdict. At the end of an
// exercise it starts a new one, except after the fortieth answer. Otherwise it moves to the next
// operation.
void giocaPratica(Ambiente& env)
{
    Modulo1& r = env.scheda;
    sceltaDiGiulia(r);
    r.TestoModo = " Calcola la somma o gli addendi";
    ContestoDrill c{env.orologio, env.caso, env.suono, "/cartella/del/programma"};
    StatoOperativo stato;
    iniziaPratica(r);
    for (int n = 1; n <= 40; ++n) {
        livello(r, c);
        visualizza(r, stato, c);
        // The clock moves on 3 + n % 7 seconds per answer, so 3 to 9 seconds: n = 1 gives 4 and n
        // = 7 gives 3.
        env.orologio.ora += float(3 + n % 7);
        // Wrong at n = 4, 13, 22, 31 and 40, so five of the forty answers are wrong.
        const bool sbaglia = n % 9 == 4;
        // A wrong answer is the expected number plus one. std::stoi needs RispostaEsatta to hold a
        // number.
        const std::string risposta = sbaglia ? std::to_string(std::stoi(r.RispostaEsatta) + 1) : r.RispostaEsatta;
        r.Risposta = risposta; // as typing it in the answer box does
        const Verdetto v = verifica(r, stato, risposta, c);
        if (v.fineEsercizio && n < 40)
            nuovoEsercizio(r);
        else if (!v.fineEsercizio)
            prossimaOperazione(r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    preparaApplicazione();
    if (argc != 3) {
        std::fprintf(stderr, "use: stampe_esempio FOGLIO.pdf ATTESTATO.pdf\n");
        return 2;
    }
    Ambiente env;
    MessaggiSuStderr messaggi;
    FabbricaStampanteQt fabbrica(messaggi);
    Servizi servizi{env.pratica,  env.orologio,  env.caso, env.suono,    messaggi,
                    env.cicalino, env.avviatore, fabbrica, env.finestre, {}};
    env.finestre.impostaServizi(servizi);
    env.registra<FrmStampa>(QStringLiteral("FrmStampa"));
    env.registra<FrmAttestato>(QStringLiteral("FrmAttestato"));
    giocaPratica(env);

    // The factory's output file is switched before each print: the sheet goes to the first path,
    // the certificate to the second.
    fabbrica.impostaFileOutput(QString::fromLocal8Bit(argv[1]));
    env.finestre.carica<FrmStampa>(QStringLiteral("FrmStampa"))->stampa();
    fabbrica.impostaFileOutput(QString::fromLocal8Bit(argv[2]));
    // The certificate is shown and activated before its print button is clicked, since activation
    // is what fills in its texts.
    auto* attestato = env.finestre.carica<FrmAttestato>(QStringLiteral("FrmAttestato"));
    attestato->show();
    attestato->Form_Activate();
    attestato->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    return 0;
}
