/*
 * Runs a roster import in two halves. importa asks for the file, then reads and plans it against
 * the register on the reader's thread. The answer comes back to this object, where the teacher
 * confirms and ScrittureAnagrafe stores the plan. Outcomes with nothing stored emit esito,
 * possibly errore, and finita. The stored path reports only through ScrittureAnagrafe's signals.
 */
#include "teacher/views/ImportazioneClassi.h"

#include "register/roster/Anagrafe.h"
#include "teacher/actions/ImportaAlunni.h"
#include "teacher/views/ScrittureAnagrafe.h"

namespace numerella::docente {

ImportazioneClassi::ImportazioneClassi(std::function<FiloRegistro*()> lettore, std::function<QString()> anno,
                                       ScrittureAnagrafe& scritture, QWidget* genitore)
    : QObject(genitore), m_lettore(std::move(lettore)), m_anno(std::move(anno)), m_scritture(scritture),
      m_genitore(genitore)
{}

void ImportazioneClassi::importa(const QString& anno, const QString& classe, bool soloClasse)
{
    // Without a reader, a file service or a file name, the function returns without emitting
    // anything, not even finita.
    FiloRegistro* lettore = m_lettore();
    if (!lettore || !m_servizi.fileAnagrafe)
        return;
    const QString file = m_servizi.fileAnagrafe();
    if (file.isEmpty())
        return;
    // The file is read and the plan made on the reader's thread; nothing is stored before the teacher's yes.
    lettore->chiedi<EsitoImportazione>(
        m_turno,
        [file, anno, classe, soloClasse](Accesso& a) {
            // The worker captures everything by value and never touches this object; only the
            // answer callback does.
            const AnteprimaAnagrafe anteprima = leggiAnagrafe(file);
            EsitoImportazione esito;
            if (!anteprima.valida()) {
                esito.errore = anteprima.errore;
                return esito;
            }
            // A file without a Classe column can only go into a class the teacher has already
            // chosen.
            if (!anteprima.haClasse && classe.isEmpty()) {
                esito.errore = QStringLiteral("Il file non ha la colonna Classe: scegli prima la classe in cui "
                                              "aggiungere gli alunni.");
                return esito;
            }
            // The class is passed empty only when the file has its own Classe column and
            // soloClasse is false, so the file's classes are used. Otherwise every pupil goes into
            // `classe`.
            return pianificaNelRegistro(a.anagrafe(), anteprima, anno,
                                        anteprima.haClasse && !soloClasse ? QString() : classe);
        },
        [this, anno](const EsitoImportazione& esito, const ErroreRegistro&) {
            // On an error, the signals come in this order: esito, errore, finita.
            if (!esito.errore.isEmpty()) {
                emit this->esito(QStringLiteral("Nessun alunno importato."));
                emit errore(esito.errore);
                emit finita();
                return;
            }
            // If the view's year has changed since the request, the plan is treated as cancelled
            // instead of being shown for the wrong year. A missing confirm service also cancels.
            if (anno != m_anno() || !m_servizi.confermaImportazione ||
                !m_servizi.confermaImportazione(m_genitore, esito.piano, anno)) {
                emit this->esito(QStringLiteral("Importazione annullata: nessun alunno aggiunto."));
                emit finita();
                return;
            }
            // finita is not emitted here; the store's outcome arrives through ScrittureAnagrafe's
            // esito, rifiutata and scritta.
            m_scritture.salvaImportazione(anno, esito.piano);
        });
}

} // namespace numerella::docente
