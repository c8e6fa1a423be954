#pragma once
// A voice that records what it is asked to say, and which sentences were cut short by the next one.
#include "platform/Voce.h"

#include <string>
#include <vector>

namespace numerella::prova {

class VoceFinta : public Voce
{
public:
    void pronuncia(const std::string& frase) override
    {
        if (m_parla)
            interrotte.push_back(frasi.back());
        frasi.push_back(frase);
        m_parla = true;
    }
    // The sentence being said comes to its end.
    void finisci() { m_parla = false; }
    bool parla() const { return m_parla; }

    std::vector<std::string> frasi;      // every sentence, in order
    std::vector<std::string> interrotte; // those cut short by the next sentence

private:
    bool m_parla = false;
};

} // namespace numerella::prova
