#pragma once
// The program's side of the voice module (Moduli.h): loaded the first time the voice speaks, so that a
// program with the voice off never loads Qt TextToSpeech. While a screen reader runs the voice is quiet:
// the screen reader already reads the exercise, and two voices at once help nobody.
#include "platform/CaricatoreModuli.h"
#include "platform/Voce.h"

#include <QString>
#include <functional>
#include <memory>

namespace numerella {

// True when AT-SPI says a screen reader is running (org.a11y.Status ScreenReaderEnabled on the session
// bus). No session bus, or no accessibility bus, means none.
bool lettoreSchermoAttivo();

class VoceDaModulo : public Voce
{
public:
    using LettoreSchermo = std::function<bool()>;
    VoceDaModulo(QString percorsoModulo, double velocita, LettoreSchermo lettoreSchermo = lettoreSchermoAttivo);
    ~VoceDaModulo() override;

    void pronuncia(const std::string& frase) override;
    // True once the module has been asked for (at the first sentence, unless a screen reader runs).
    bool moduloProvato() const { return m_modulo.provato(); }
    // True when the sentences go to the module's voice.
    bool attiva() const { return m_voce != nullptr; }

private:
    CaricatoreModulo m_modulo;
    double m_velocita;
    LettoreSchermo m_lettoreSchermo;
    bool m_provata = false;
    std::unique_ptr<Voce> m_voce;
};

// What the voice lacks on this computer, said for the teacher with the Debian package that brings it
// ("Manca ...: installare il pacchetto ..."); empty when the voice can speak Italian. Looks for the Qt
// plugin, the speech service and its espeak-ng engine, then asks the service itself (through the module)
// for an Italian voice.
QString diagnosiVoce(const QString& percorsoModulo);

} // namespace numerella
