#pragma once
// Pupils: one row a pupil with the figures the database aggregates, sortable, filtered by name, by a range
// of days and by a class of the roster (the choice of a class shows only when the store has classes).
#include "teacher/views/Tabella.h"
#include "teacher/views/Vista.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace numerella::docente {

class FiloRegistro;

class VistaAlunni : public Vista
{
    Q_OBJECT
public:
    explicit VistaAlunni(QWidget* genitore = nullptr);

    // Reads the classes and the pupils of the period again; empties the list when no register is open.
    void ricarica() override;
    QAbstractItemModel* tabellaMostrata() override { return &m_filtrato; }
    QString nomeEsportazione() const override { return QStringLiteral("alunni"); }
    bool stampabile() const override { return true; }
    // The class list, the pupils in the order and filter shown, with the period and the class in its heading.
    bool stampa(FabbricaStampante& stampanti, Messaggi& messaggi) override;
    std::optional<Alunno> alunnoMostrato() const override { return scelto(); }
    bool principale() const override { return true; }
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
    QComboBox* classe() const { return m_classe; }
    // The class chosen; nullopt for every class.
    std::optional<Classe> classeScelta() const;

signals:
    void alunnoAperto(const numerella::docente::Alunno& alunno);

private:
    void apri(const QModelIndex& indice);
    // Chooses the row of that pupil, when it is shown.
    void scegli(const Alunno& alunno);
    void leggiAlunni();
    void mostraClassi(const QVector<Classe>& classi);

    ModelloRighe<Alunno> m_modello;
    FiltroTabella m_filtrato;
    QLineEdit* m_filtro;
    QDateEdit* m_da;
    QDateEdit* m_a;
    QLabel* m_etichettaClasse;
    QComboBox* m_classe;
    QVector<Classe> m_classi;
    Turno m_turnoClassi{this};
    QTableView* m_tabella;
};

// The earliest day of the date fields, which they show as "nessun limite".
inline const QDate kSenzaLimite{2000, 1, 1};

} // namespace numerella::docente
