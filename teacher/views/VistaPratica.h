#pragma once
// A practice: its forty log lines in four columns of ten, as the review window shows them, with the
// time of each exercise under its column.
#include "teacher/views/Vista.h"

#include <QList>
#include <optional>

class QLabel;
class QPushButton;

namespace numerella::docente {

class FiloRegistro;

class VistaPratica : public Vista
{
    Q_OBJECT
public:
    explicit VistaPratica(QWidget* genitore = nullptr);

    // Shows the practice of that id, of the pupil `alunno`.
    void mostra(const QString& id, const std::optional<Alunno>& alunno = std::nullopt);
    // A practice never changes once written: there is nothing to read again.
    void ricarica() override {}
    bool stampabile() const override { return true; }
    // The operations sheet of the practice shown; nothing while none is.
    bool stampa(FabbricaStampante& stampanti, Messaggi& messaggi) override;
    std::optional<Alunno> alunnoMostrato() const override { return m_alunno; }
    // Deleting a whole pupil is offered from the pupils' list or the pupil's page, not from one practice.
    std::optional<Alunno> alunnoDaCancellare() const override { return std::nullopt; }
    const std::optional<DettaglioPratica>& dettaglio() const { return m_dettaglio; }
    QLabel* riga(int numero) const { return m_righe.value(numero - 1); }
    QLabel* tempo(int esercizio) const { return m_tempi.value(esercizio - 1); }

signals:
    void stampaChiesta();

private:
    void riempi();

    std::optional<DettaglioPratica> m_dettaglio;
    std::optional<Alunno> m_alunno;
    QLabel* m_titolo;
    QList<QLabel*> m_righe;
    QList<QLabel*> m_tempi;
    QPushButton* m_stampa;
};

} // namespace numerella::docente
