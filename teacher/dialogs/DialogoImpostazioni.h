#pragma once
// Settings: the register on or off, the days kept, the school server's fields (never a password) and the
// voice, written to the user's settings file, which the pupil's program reads at its next start.
#include "platform/Impostazioni.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace numerella::docente {

class DialogoImpostazioni : public QDialog
{
    Q_OBJECT
public:
    // `mancaPerLaVoce` tells what this PC lacks for the voice (empty when nothing); it may be empty.
    DialogoImpostazioni(const Impostazioni& impostazioni, std::function<QString()> mancaPerLaVoce,
                        QWidget* genitore = nullptr);

    // The settings as the fields show them.
    Impostazioni impostazioni() const;
    // Writes them to the user's file; false when it cannot be written.
    bool salva();

private:
    Impostazioni m_originali;
    QCheckBox* m_attivo;
    QSpinBox* m_giorni;
    QLineEdit* m_host;
    QSpinBox* m_porta;
    QLineEdit* m_database;
    QLineEdit* m_utente;
    QComboBox* m_sslmode;
    QCheckBox* m_voce;
    QComboBox* m_velocita;
    QLabel* m_statoVoce;
};

} // namespace numerella::docente
