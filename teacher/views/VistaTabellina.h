#pragma once
// Tabellina: which sums a pupil knows by heart, or how many pupils of the class know each. Sums within 20 as
// three grids (one a shape), the others by kind of calculation with their counts in each state; clicking a
// fact lists its tries.
#include "teacher/views/Tabella.h"
#include "teacher/views/Tabellina.h"
#include "teacher/views/Vista.h"

#include <array>

class QLabel;
class QTableView;

namespace numerella::docente {

class VistaTabellina : public Vista
{
    Q_OBJECT
public:
    explicit VistaTabellina(QWidget* genitore = nullptr);

    // The class when `alunno` is empty; `secondiFluenza` the settings' fluency time.
    void mostra(const std::optional<Alunno>& alunno, const Periodo& periodo, double secondiFluenza);
    void ricarica() override;
    QAbstractItemModel* tabellaMostrata() override { return &m_gruppiOrdinati; }
    QString nomeEsportazione() const override { return QStringLiteral("tabellina"); }
    bool principale() const override { return true; }
    bool stampabile() const override { return true; }
    bool stampa(FabbricaStampante& stampanti, Messaggi& messaggi) override;
    std::optional<Alunno> alunnoMostrato() const override { return m_alunno; }

    // Lists the tries of a fact (as a click on its cell does).
    void mostraTentativi(const Fatto& fatto);

    const Mappa& mappa() const { return m_mappa; }
    QTableView* griglia(int forma) const { return m_griglie[std::size_t(forma - 1)]; }
    ModelloGriglia& modelloGriglia(int forma) { return *m_modelli[std::size_t(forma - 1)]; }
    const ModelloRighe<GruppoFatti>& gruppi() const { return m_gruppi; }
    const ModelloRighe<TentativoDiFatto>& tentativi() const { return m_tentativi; }
    QLabel* titoloTentativi() const { return m_titoloTentativi; }

signals:
    // The tries of the fact clicked are on screen.
    void tentativiMostrati();

private:
    SceltaFatti scelta() const;
    // The cells as wide as a pupil's letter or the class's counts.
    void dimensionaGriglie();

    std::optional<Alunno> m_alunno;
    Periodo m_periodo;
    double m_secondi = kSecondiFluenza;
    Mappa m_mappa;
    std::array<ModelloGriglia*, 3> m_modelli{};
    std::array<QTableView*, 3> m_griglie{};
    ModelloRighe<GruppoFatti> m_gruppi;
    FiltroTabella m_gruppiOrdinati;
    ModelloRighe<TentativoDiFatto> m_tentativi;
    QLabel* m_titolo;
    QLabel* m_titoloTentativi;
    QTableView* m_tabellaTentativi;
    // The list of tries has its own line of requests: a click does not drop the map being read.
    Turno m_turnoTentativi{this};
};

} // namespace numerella::docente
