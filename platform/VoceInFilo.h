#pragma once
// A voice whose engine lives on a thread of its own: making it (the speech service reached, its voices
// listed and one chosen) and every sentence run there, so the window that hands a sentence over never waits
// for the speech service.
#include "platform/Voce.h"

#include <QThread>
#include <functional>
#include <memory>

namespace numerella {

class OperaioVoce;

class VoceInFilo : public Voce
{
public:
    using Fabbrica = std::function<std::unique_ptr<Voce>()>;
    // Starts the thread and makes the voice there with crea; the voice lives and dies on that thread.
    explicit VoceInFilo(Fabbrica crea);
    // Drops the sentence not yet said and stops the thread, which destroys the voice there. A voice still
    // being made, or inside a sentence, is waited for at most kAttesaChiusuraMs; then the thread is let go to
    // end on its own (platform/FiliLasciati.h), so the program's end never waits for the speech service.
    ~VoceInFilo() override;
    static constexpr int kAttesaChiusuraMs = 200;

    // Hands the sentence over and returns at once; the sentence being said is cut short. Sentences are not
    // queued: those handed over while the voice is being made, or while its thread is busy, give way to the
    // latest, the only one said.
    void pronuncia(const std::string& frase) override;

private:
    QThread* m_filo;        // deleted here once joined; let go otherwise (platform/FiliLasciati.h)
    OperaioVoce* m_operaio; // lives on m_filo, deleted there as the thread finishes
};

} // namespace numerella
