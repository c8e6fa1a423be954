#pragma once
// The outside world of the random-event driver: a clock that the driver moves (midnight included), message
// boxes answered at random among their buttons, a printer that sometimes fails, a launcher that sometimes
// finds no program, and silence. Every random choice comes from the driver's one seeded generator, so a
// seed replays a whole run.
#include "core/Strumenti.h"
#include "platform/Interfacce.h"
#include "platform/Stampante.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <random>

namespace numerella::casuale {

using Generatore = std::mt19937_64;

// A whole number 0 <= n < limite.
inline int tira(Generatore& g, int limite)
{
    return int(std::uniform_int_distribution<int>(0, limite - 1)(g));
}
// True with probability p.
inline bool probabile(Generatore& g, double p)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(g) < p;
}

class OrologioCasuale : public Orologio
{
public:
    float ora = 36000.0f; // seconds since midnight
    int giorno = 0;       // days since the first one of the run
    float secondi() override { return ora; }
    std::string data() override;
    // Moves the clock on; past midnight it starts again from 0 on the next day.
    void avanza(double secondi);
};

class SuonoMuto : public Suono
{
public:
    long suonati = 0;
    void riproduci(const std::string&) override { ++suonati; }
};

class CicalinoMuto : public Cicalino
{
public:
    long beep_ = 0;
    void beep() override { ++beep_; }
};

// Answers every box at random among the buttons of its style; scripted answers, when given, come first.
class MessaggiCasuali : public Messaggi
{
public:
    explicit MessaggiCasuali(Generatore& g) : m_g(g) {}
    int mostra(const QString& testo, int stile, const QString& titolo) override;

    std::deque<int> risposte;                   // scripted answers, used in order before the random ones
    std::function<void(const QString&)> annota; // told of every box and its answer
    QStringList errori;                         // boxes that no button could answer
    long mostrati = 0;
    long finiPratica = 0; // end-of-practice questions

private:
    Generatore& m_g;
};

class AvviatoreCasuale : public Avviatore
{
public:
    explicit AvviatoreCasuale(Generatore& g) : m_g(g) {}
    bool avvia(const QString&) override { return probabile(m_g, 0.5); }

private:
    Generatore& m_g;
};

class TerminazioneFinta : public Terminazione
{
public:
    bool subito = false;
    bool senzaFinestre = false;
    void terminaSubito() override { subito = true; }
    void nessunaFinestra() override { senzaFinestre = true; }
};

// What the last document held.
struct Documento
{
    QString cosa;
    QStringList righe;
    int immagini = 0;
    QStringList pulsantiNellImmagine; // buttons visible in a printed window image
};

// The default printer. Its font list is drawn when the program starts; a document fails at its end now
// and then and then tells the pupil, as the real printer does. In the quiet mode (used by the checks,
// never by the pupil) it neither fails nor speaks.
class FabbricaStampanteCasuale : public FabbricaStampante
{
public:
    FabbricaStampanteCasuale(Generatore& g, Messaggi& messaggi);
    QStringList elencoFont() override { return fonts; }
    std::unique_ptr<Stampante> crea(const QString& cosa) override;
    // Draws a new font list: both fixed-pitch fonts in either order, only one, or none.
    void scegliFont();

    QStringList fonts;
    bool quieta = false;
    Documento ultimo; // the last document printed
    long documenti = 0;
    long guasti = 0;
    QStringList errori;

private:
    friend class StampanteCasuale;
    Generatore& m_g;
    Messaggi& m_messaggi;
};

} // namespace numerella::casuale
