// The sound module: the chime player on Qt Multimedia.
#include "platform/Moduli.h"
#include "platform/SuonoQt.h"

#include <QObject>

namespace numerella {

class ModuloSuonoQt : public QObject, public ModuloSuono
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NUMERELLA_MODULO_SUONO_IID)
    Q_INTERFACES(numerella::ModuloSuono)

public:
    std::unique_ptr<Suono> creaSuono() override { return std::make_unique<SuonoQt>(); }
};

} // namespace numerella

#include "ModuloSuono.moc"
