#pragma once
// A roster's import from the Classi view: the CSV file chosen, read and planned on the window's reader, the plan
// shown to the teacher, and the new pupils stored only after the teacher's yes (ScrittureAnagrafe).
#include "teacher/data/FiloRegistro.h"

#include <QObject>
#include <QWidget>
#include <functional>

namespace numerella::docente {

struct PianoImportazione;
class ScrittureAnagrafe;

// What the roster's import asks of the outside world, behind seams that tests replace.
struct ServiziClassi
{
    // The roster file to import (empty: the teacher gave up).
    std::function<QString()> fileAnagrafe;
    // Shows the import's preview; true when the teacher confirms.
    std::function<bool(QWidget* genitore, const PianoImportazione& piano, const QString& anno)> confermaImportazione;
};

class ImportazioneClassi : public QObject
{
    Q_OBJECT
public:
    // `lettore`: the window's reader now; `anno`: the year the view shows now; `genitore` the preview's parent.
    ImportazioneClassi(std::function<FiloRegistro*()> lettore, std::function<QString()> anno,
                       ScrittureAnagrafe& scritture, QWidget* genitore);

    void usaServizi(ServiziClassi servizi) { m_servizi = std::move(servizi); }
    // Into the year `anno`: on a file without a Classe column (or with `soloClasse`) into `classe`.
    void importa(const QString& anno, const QString& classe, bool soloClasse);

signals:
    // Nothing was stored: what the view says, the error if any, and the end.
    void esito(const QString& testo);
    void errore(const QString& testo);
    void finita();

private:
    std::function<FiloRegistro*()> m_lettore;
    std::function<QString()> m_anno;
    ScrittureAnagrafe& m_scritture;
    QWidget* m_genitore;
    ServiziClassi m_servizi;
    Turno m_turno{this};
};

} // namespace numerella::docente
