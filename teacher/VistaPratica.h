#pragma once
// A practice: its forty log lines in four columns of ten, as the review window shows them, with the
// time of each exercise under its column.
#include "teacher/Registro.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace numerella::docente {

class Lettore;

class VistaPratica : public QWidget
{
    Q_OBJECT
public:
    explicit VistaPratica(QWidget* genitore = nullptr);

    void mostra(Lettore* lettore, const QString& id);
    const std::optional<DettaglioPratica>& dettaglio() const { return m_dettaglio; }
    QLabel* riga(int numero) const { return m_righe.value(numero - 1); }
    QLabel* tempo(int esercizio) const { return m_tempi.value(esercizio - 1); }

signals:
    void stampaChiesta();
    void caricata();
    void errore(const QString& testo);

private:
    void riempi();

    int m_richiesta = 0;
    std::optional<DettaglioPratica> m_dettaglio;
    QLabel* m_titolo;
    QList<QLabel*> m_righe;
    QList<QLabel*> m_tempi;
    QPushButton* m_stampa;
};

} // namespace numerella::docente
