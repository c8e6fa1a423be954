#pragma once
// Everything a window needs from outside itself, handed to each window at construction.
#include "core/Pratica.h"
#include "core/Strumenti.h"
#include "platform/Interfacce.h"
#include "platform/Stampante.h"

#include <functional>
#include <string>

namespace numerella {

class GestoreFinestre;

struct Servizi
{
    Pratica& pratica; // the practice: its record to read, its functions to change it
    Orologio& orologio;
    FonteCasuale& caso;
    Suono& suono;
    Messaggi& messaggi;
    Cicalino& cicalino;
    Avviatore& avviatore;
    FabbricaStampante& stampanti;
    GestoreFinestre& finestre;
    std::string cartellaProgramma;
    // The pupil asks to hear the question on screen again (the exercise window's F5); whoever reads the
    // practice aloud answers. Empty: the key does nothing.
    std::function<void()> ripetiDomanda = {};
};

} // namespace numerella
