// The voice module: the Italian voice of speech-dispatcher on Qt TextToSpeech.
#include "platform/Moduli.h"
#include "platform/VoceInFilo.h"
#include "platform/VoceQt.h"

#include <QObject>

namespace numerella {

class ModuloVoceQt : public QObject, public ModuloVoce
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NUMERELLA_MODULO_VOCE_IID)
    Q_INTERFACES(numerella::ModuloVoce)

public:
    // The engine is made and speaks on the voice's own thread: the window never waits for the service.
    std::unique_ptr<Voce> creaVoce(double velocita) override
    {
        return std::make_unique<VoceInFilo>([velocita] { return std::make_unique<VoceQt>(velocita); });
    }
    QString diagnosi() override { return VoceQt(0).mancanza(); }
};

} // namespace numerella

#include "ModuloVoce.moc"
