#pragma once
// An operation line of the log read back: its question, the numbers shown, the answer and the seconds.
#include <QString>
#include <string>

namespace numerella::casuale {

struct RigaLetta
{
    int forma = 0;
    long numero1 = 0, numero2 = 0; // the two numbers shown: the addends (shape 1), or addend and sum
    long esatta = 0;
    bool risposta = false; // an answer half follows the question
    QString data;
    bool giusta = false;
    long secondi = 0;
};

// Reads a line that is not empty; a fault in words when it is not of the documented form.
QString leggiRiga(const std::string& testo, RigaLetta& r);

} // namespace numerella::casuale
