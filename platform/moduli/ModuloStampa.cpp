// The printing module: the default printer on Qt Print Support, or a PDF file without one.
#include "platform/Moduli.h"
#include "platform/StampanteQt.h"

#include <QObject>

namespace numerella {

class ModuloStampaQt : public QObject, public ModuloStampa
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NUMERELLA_MODULO_STAMPA_IID)
    Q_INTERFACES(numerella::ModuloStampa)

public:
    std::unique_ptr<FabbricaStampante> creaFabbrica(Messaggi& messaggi) override
    {
        return std::make_unique<FabbricaStampanteQt>(messaggi);
    }
};

} // namespace numerella

#include "ModuloStampa.moc"
