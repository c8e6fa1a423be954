/*
 * Plays a local sound file through one QSoundEffect that is made on first use and reused, setting
 * its source only when the file changes.
 */
#include "platform/SuonoQt.h"

#include <QFileInfo>
#include <QSoundEffect>

namespace numerella {

SuonoQt::SuonoQt() = default;
SuonoQt::~SuonoQt() = default;

void SuonoQt::riproduci(const std::string& file)
{
    const QString percorso = QString::fromStdString(file);
    // A missing file plays nothing and leaves the player and its source as they were.
    if (!QFileInfo::exists(percorso))
        return;
    if (!m_effetto)
        m_effetto = std::make_unique<QSoundEffect>();
    const QUrl indirizzo = QUrl::fromLocalFile(percorso);
    if (m_effetto->source() != indirizzo)
        m_effetto->setSource(indirizzo);
    m_effetto->play();
}

QUrl SuonoQt::sorgente() const
{
    return m_effetto ? m_effetto->source() : QUrl();
}

} // namespace numerella
