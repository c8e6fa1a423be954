#pragma once
// The chime player on Qt Multimedia, built into the sound module (Moduli.h).
#include "core/Strumenti.h"

#include <QUrl>
#include <memory>

class QSoundEffect;

namespace numerella {

// Plays a WAVE file without waiting; the player is created on the first sound and kept for the next ones.
class SuonoQt : public Suono
{
public:
    SuonoQt();
    ~SuonoQt() override;
    void riproduci(const std::string& file) override;
    // The file the player holds; empty before the first sound.
    QUrl sorgente() const;

private:
    std::unique_ptr<QSoundEffect> m_effetto;
};

} // namespace numerella
