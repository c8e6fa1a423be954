#include "platform/Lettore.h"

#include "core/Frasi.h"

#include <QLabel>

namespace numerella {

QString paroleLette(const QString& didascalia)
{
    const std::string testo = didascalia.toStdString();
    const std::string parole = paroleDellaDidascalia(testo);
    return parole == testo ? QString() : QString::fromStdString(parole);
}

void mostraTesto(QLabel* etichetta, const QString& testo)
{
    etichetta->setText(testo);
    // An empty name gives the label back its text as its name.
    etichetta->setAccessibleName(paroleLette(testo));
}

} // namespace numerella
