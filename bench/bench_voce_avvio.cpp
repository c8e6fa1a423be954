// The voice at start, as the program has it (linking no Qt TextToSpeech): reading the settings and making
// the voice and its reader, whether Qt TextToSpeech is loaded before the first question, and the first
// question handed to the voice through its module (screen reader asked, module loaded, the voice's thread
// started, sentence handed over: the engine is made on the voice's thread), and the voice closed while its
// engine is still being made.
#include "platform/Impostazioni.h"
#include "platform/VoceDaModulo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace numerella;

namespace {

bool ttsCaricato()
{
    QFile mappe(QStringLiteral("/proc/self/maps"));
    return mappe.open(QIODevice::ReadOnly) && mappe.readAll().contains("libQt6TextToSpeech");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<double> avvio;
    std::unique_ptr<VoceDaModulo> voce;
    std::unique_ptr<LettoreVoce> lettore;
    for (int i = 0; i < 101; ++i) {
        QElapsedTimer t;
        t.start();
        const ImpostazioniVoce impostazioni = leggiImpostazioni().voce;
        voce = std::make_unique<VoceDaModulo>(QStringLiteral(NUMERELLA_MODULO_VOCE), impostazioni.velocita);
        lettore = std::make_unique<LettoreVoce>(*voce);
        avvio.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    std::sort(avvio.begin(), avvio.end());
    std::printf("start-up, voice on (settings read, voice and reader made), median of 101: %.1f us\n", avvio[50]);
    std::printf("before the first question: module asked for %s, Qt TextToSpeech loaded %s\n",
                voce->moduloProvato() ? "yes" : "no", ttsCaricato() ? "yes" : "no");
    Modulo1 r;
    r.Addendo1 = 7;
    r.Addendo2 = 5;
    r.Forma = 1;
    QElapsedTimer t;
    t.start();
    lettore->domandaMostrata(r);
    std::printf("first question handed over (screen reader asked, module loaded, voice's thread started): %.2f ms; "
                "voice active %s, Qt TextToSpeech loaded %s\n",
                double(t.nsecsElapsed()) / 1e6, voce->attiva() ? "yes" : "no", ttsCaricato() ? "yes" : "no");
    t.restart();
    lettore.reset();
    voce.reset();
    std::printf("voice closed while its engine is being made (thread joined): %.1f ms\n",
                double(t.nsecsElapsed()) / 1e6);
    return 0;
}
