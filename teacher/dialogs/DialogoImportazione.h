#pragma once
// The preview of a roster's import, before anything is stored: the pupils to add with their names to type,
// the file's lines refused with the reason, the pupils already there, the new classes and the names to
// review. The teacher imports or gives up.
#include <QDialog>
#include <QStringList>

class QLabel;
class QTableWidget;

namespace numerella::docente {

struct PianoImportazione;

// The preview's rows, one a pupil or line: what happens to it ("Da aggiungere", "Rifiutata", "Già presente",
// "Da rivedere"), the file's line, class, surname, name, and the name to type (or the reason, or the name
// proposed instead).
QList<QStringList> righeAnteprima(const PianoImportazione& piano);
// The preview's summary: the counts and the new classes.
QString riassuntoAnteprima(const PianoImportazione& piano, const QString& anno);

class DialogoImportazione : public QDialog
{
    Q_OBJECT
public:
    DialogoImportazione(const PianoImportazione& piano, const QString& anno, QWidget* genitore = nullptr);

    QTableWidget* tabella() const { return m_tabella; }
    QLabel* riassunto() const { return m_riassunto; }

private:
    QLabel* m_riassunto;
    QTableWidget* m_tabella;
};

} // namespace numerella::docente
