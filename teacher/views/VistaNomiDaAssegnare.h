#pragma once
// The names of a school year's practices that belong to no pupil (a misspelling, a pupil not in the roster),
// each with the closest names to type of the year's classes, and the assignment of the chosen one to a
// pupil: from then on that spelling is the pupil's, for the practices there and those to come.
#include "register/roster/Classi.h"
#include "register/roster/NomiDaDigitare.h"
#include "teacher/views/ScrittureAnagrafe.h"
#include "teacher/views/Tabella.h"
#include "teacher/views/Vista.h"
#include "teacher/views/VistaClassi.h"

class QComboBox;
class QLabel;
class QTableView;

namespace numerella::docente {

// A row of the list: the name and its suggestions.
struct NomeConSuggerimenti
{
    NomeDaAssegnare nome;
    QList<Suggerimento> suggerimenti;
};

class VistaNomiDaAssegnare : public Vista
{
    Q_OBJECT
public:
    explicit VistaNomiDaAssegnare(QWidget* genitore = nullptr);

    void ricarica() override;
    QAbstractItemModel* tabellaMostrata() override { return &m_ordinato; }
    QString nomeEsportazione() const override { return QStringLiteral("nomi da assegnare"); }
    bool principale() const override { return true; }

    void scegliAnno(const QString& anno);
    // Chooses the row of the name written `grafia`; false when the list has none.
    bool scegliNome(const QString& grafia);
    // Assigns the chosen name to the pupil chosen in the pupils' box.
    void assegna();

    QString anno() const { return m_anno; }
    FiltroTabella& modello() { return m_ordinato; }
    QTableView* tabella() const { return m_tabella; }
    // The pupils the chosen name may go to: its suggestions first, then every pupil of the year.
    QComboBox* alunni() const { return m_alunni; }
    QLabel* titolo() const { return m_titolo; }
    QLabel* esito() const { return m_esito; }

private:
    struct Dati;
    void mostraDati(const Dati& dati);
    void mostraAlunni();
    // The chosen row, -1 when none.
    int rigaScelta() const;

    QString m_anno;
    QList<Iscritto> m_iscritti;
    QHash<qint64, QString> m_classi; // the class's name by id
    Scritture m_scritture{this};
    ModelloRighe<NomeConSuggerimenti> m_modello;
    FiltroTabella m_ordinato;
    QComboBox* m_sceltaAnno;
    QLabel* m_titolo;
    QTableView* m_tabella;
    QComboBox* m_alunni;
    QLabel* m_esito;
};

} // namespace numerella::docente
