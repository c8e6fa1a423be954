#pragma once
// Pupils: one row a pupil with the figures the database aggregates, sortable, filtered by name and by a
// range of days.
#include "teacher/Registro.h"
#include "teacher/Tabella.h"

#include <QWidget>
#include <optional>

class QDateEdit;
class QLineEdit;
class QTableView;

namespace numerella::docente {

class Lettore;

class VistaAlunni : public QWidget
{
    Q_OBJECT
public:
    explicit VistaAlunni(QWidget* genitore = nullptr);

    // Reads the pupils again from `lettore` (kept for later reloads).
    void carica(Lettore* lettore);
    void ricarica() { carica(m_lettore); }
    Periodo periodo() const;
    // The pupils in the order and filter shown.
    QVector<Alunno> mostrati() const;
    std::optional<Alunno> scelto() const;
    // Every pupil read, whatever the filter.
    int totale() const { return m_modello.rowCount(); }

    // The table as shown: sorted and filtered.
    FiltroTabella& modello() { return m_filtrato; }
    QTableView* tabella() const { return m_tabella; }
    QLineEdit* filtro() const { return m_filtro; }
    QDateEdit* dal() const { return m_da; }
    QDateEdit* al() const { return m_a; }

signals:
    void alunnoAperto(const numerella::docente::Alunno& alunno);
    void caricata();
    void errore(const QString& testo);

private:
    void apri(const QModelIndex& indice);
    // Chooses the row of the pupil of that key, when it is shown.
    void scegli(const QString& chiave);

    Lettore* m_lettore = nullptr;
    int m_richiesta = 0;
    ModelloRighe<Alunno> m_modello;
    FiltroTabella m_filtrato;
    QLineEdit* m_filtro;
    QDateEdit* m_da;
    QDateEdit* m_a;
    QTableView* m_tabella;
};

// The earliest day of the date fields, which they show as "nessun limite".
inline const QDate kSenzaLimite{2000, 1, 1};

} // namespace numerella::docente
