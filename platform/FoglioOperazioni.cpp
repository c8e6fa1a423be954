/*
 * Prints the operations sheet on a printer made by the factory. It first picks Courier or Courier
 * New from the printer's fonts, then prints the heading, up to forty log lines at the places
 * postoRigaFoglio gives, and the four exercise times, and ends the document.
 */
#include "platform/FoglioOperazioni.h"

#include "platform/Interfacce.h"
#include "platform/Stampante.h"

#include <algorithm>

namespace numerella {

namespace {

constexpr long kRighePerBlocco = 10;
constexpr int kRighe = 40;

} // namespace

QString fontPassoFisso(const QStringList& fonts)
{
    for (const QString& nome : fonts)
        if (nome == QLatin1String("Courier") || nome == QLatin1String("Courier New"))
            return nome;
    return {};
}

// Worked for the default base row 2000: i=1 is (1000,2000), i=10 is (1000,5600), i=11 is
// (6000,2000), i=21 is (1000,6400) and i=31 is (6000,6400). The lower blocks therefore start one
// row below the end of the upper ones.
QPoint postoRigaFoglio(long i, long rigaBase)
{
    constexpr long n = kRighePerBlocco;
    int x = 1000, y = int(rigaBase + 400 * (i - 1));
    // The tests follow one another: the last one that holds sets the place.
    if (i > n) {
        x = 6000;
        y = int(rigaBase + 400 * (i - n - 1));
    }
    if (i > 2 * n) {
        x = 1000;
        y = int(rigaBase + 400 * (i - n));
    }
    if (i > 3 * n) {
        x = 6000;
        y = int(rigaBase + 400 * (i - 2 * n));
    }
    return {x, y};
}

bool stampaFoglioOperazioni(FabbricaStampante& stampanti, Messaggi& messaggi, const FoglioOperazioni& foglio)
{
    const QString font = fontPassoFisso(stampanti.elencoFont());
    // No printer is created at all when the font is missing.
    if (font.isEmpty()) {
        messaggi.mostra(kSenzaFontPassoFisso);
        return false;
    }
    std::unique_ptr<Stampante> s = stampanti.crea(QStringLiteral("Operazioni"));
    s->impostaFont(font);
    // Every sheet starts the same way: the heading is never bold, whatever the last sheet did.
    s->impostaGrassetto(false);
    s->impostaX(1000);
    s->impostaY(1000);
    s->impostaDimensione(18);
    s->stampaRiga(QStringLiteral("SCUOLA ELEMENTARE DI_____________________   "));
    s->impostaX(1000);
    s->impostaY(1500);
    s->impostaDimensione(12);
    s->impostaGrassetto(true);
    // Lines beyond forty are not printed; a shorter list prints only the lines it has.
    for (int k = 1; k <= std::min<int>(kRighe, int(foglio.righe.size())); ++k) {
        const QPoint posto = postoRigaFoglio(k);
        s->impostaX(posto.x());
        s->impostaY(posto.y());
        s->stampaRiga(foglio.righe[k - 1]);
    }
    // Below the lowest log line, which for i=40 lies at y=10000.
    const int posti[4][2] = {{1000, 11000}, {6000, 11000}, {1000, 12000}, {6000, 12000}};
    for (int k = 1; k <= 4; ++k) {
        s->impostaX(posti[k - 1][0]);
        s->impostaY(posti[k - 1][1]);
        s->stampaRiga(QStringLiteral("Eser. n.%1: Tempo tot. ").arg(k) + foglio.tempi[std::size_t(k - 1)] +
                      QStringLiteral(" secondi"));
    }
    // The sheet's result is whatever the printer reports on ending the document.
    return s->fineDocumento();
}

} // namespace numerella
