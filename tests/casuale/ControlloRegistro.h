#pragma once
// The results register under the random events: each run of the program has its register, as the program
// has when the register is on, writing through its worker to one store that outlives the runs; after every
// event each practice told so far is in the store once, in the order told, as it was told, and nothing else
// but the practice under way, which is written answer by answer.
#include "Programma.h"
#include "platform/RegistroRisultati.h"
#include "platform/RipassoDalRegistro.h"
#include "register/store/ArchivioLocale.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace numerella::casuale {

class ControlloRegistro : public OsservatorePratica
{
public:
    explicit ControlloRegistro(bool ripasso = false);
    ~ControlloRegistro() override;

    // A run begins: its register listens to its practice (after this check, which notes what is told).
    void collega(Programma& p);
    // The run has ended (the practice told, as the program does): its register finishes its writing.
    QStringList scollega();
    // Waits, while the event loop turns, until the store has every practice told, then compares.
    QStringList controlla();
    // Practices told and found in the store so far.
    int verificate() const { return m_verificate; }
    // Operations told that the review brought back, and plans handed to the practice.
    int daRipasso() const { return m_daRipasso; }
    int piani() const { return m_piani; }

    void domandaMostrata(const Modulo1& r) override;
    void praticaFinita(const ResocontoCondiviso& c) override { m_dette.push_back(c); }
    void praticaIncompiuta(const ResocontoCondiviso& c) override { m_dette.push_back(c); }

private:
    int righe();
    QStringList confronta(int indice, const QString& id);

    QTemporaryDir m_cartella;
    QString m_file;
    std::unique_ptr<RegistroRisultati> m_registro;
    bool m_conRipasso;
    std::unique_ptr<RipassoDalRegistro> m_ripasso;
    int m_daRipasso = 0;
    int m_piani = 0;
    QStringList m_erroriRipasso; // told at the next check
    Programma* m_programma = nullptr;
    ArchivioLocale m_lettura;
    std::vector<ResocontoCondiviso> m_dette;
    int m_verificate = 0;
};

} // namespace numerella::casuale
