/*
 * Builds the settings dialog from a copy of the settings given: three groups of widgets (results
 * register, school server, voice), each set from that copy, a note naming the user's settings
 * file, and Save and Cancel. impostazioni() starts again from the copy and overwrites only the
 * fields the widgets show, so any other field passes through unchanged. salva() writes that
 * result; accepting the dialog alone writes nothing.
 */
#include "teacher/dialogs/DialogoImpostazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace numerella::docente {

namespace {

// A line edit with an object name, as the other widgets get through setObjectName.
QLineEdit* campo(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* c = new QLineEdit(testo, genitore);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

DialogoImpostazioni::DialogoImpostazioni(const Impostazioni& imp, std::function<QString()> mancaPerLaVoce,
                                         QWidget* genitore)
    : QDialog(genitore), m_originali(imp)
{
    setObjectName(QStringLiteral("DialogoImpostazioni"));
    setWindowTitle(QStringLiteral("Impostazioni del registro"));

    auto* registro = new QGroupBox(QStringLiteral("Registro dei risultati"), this);
    m_attivo = new QCheckBox(QStringLiteral("&Conserva i risultati di ogni pratica"), registro);
    m_attivo->setObjectName(QStringLiteral("Attivo"));
    m_attivo->setChecked(imp.registro.attivo);
    m_giorni = new QSpinBox(registro);
    m_giorni->setObjectName(QStringLiteral("ConservaGiorni"));
    // 0 shows "per sempre" instead of "0 giorni" and is returned as 0; the range reaches 36500
    // days.
    m_giorni->setRange(0, 36500);
    m_giorni->setSpecialValueText(QStringLiteral("per sempre"));
    m_giorni->setSuffix(QStringLiteral(" giorni"));
    m_giorni->setValue(imp.registro.conservaGiorni);
    auto* formaRegistro = new QFormLayout(registro);
    formaRegistro->addRow(m_attivo);
    formaRegistro->addRow(QStringLiteral("&Tieni le pratiche per:"), m_giorni);

    auto* server = new QGroupBox(QStringLiteral("Server della scuola (PostgreSQL)"), this);
    m_host = campo(server, "Host", imp.server.host);
    m_host->setPlaceholderText(QStringLiteral("vuoto: nessun server"));
    m_porta = new QSpinBox(server);
    m_porta->setObjectName(QStringLiteral("Porta"));
    // QSpinBox clamps a stored port outside 1–65535 into the range when the value is set.
    m_porta->setRange(1, 65535);
    m_porta->setValue(imp.server.porta);
    m_database = campo(server, "Database", imp.server.database);
    m_utente = campo(server, "Utente", imp.server.utente);
    m_sslmode = new QComboBox(server);
    m_sslmode->setObjectName(QStringLiteral("Sslmode"));
    // Editable, so a value outside the six listed can be typed, and setCurrentText shows a stored
    // one even when it is none of them.
    m_sslmode->setEditable(true);
    m_sslmode->addItems({QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                         QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")});
    m_sslmode->setCurrentText(imp.server.sslmode);
    auto* formaServer = new QFormLayout(server);
    formaServer->addRow(QStringLiteral("&Indirizzo:"), m_host);
    formaServer->addRow(QStringLiteral("&Porta:"), m_porta);
    formaServer->addRow(QStringLiteral("&Database:"), m_database);
    formaServer->addRow(QStringLiteral("&Utente:"), m_utente);
    formaServer->addRow(QStringLiteral("Connessione &sicura (sslmode):"), m_sslmode);
    auto* password = new QLabel(QStringLiteral("La password non si scrive qui: il server la legge dal file "
                                               ".pgpass dell'utente."),
                                server);
    password->setWordWrap(true);
    formaServer->addRow(password);

    auto* voce = new QGroupBox(QStringLiteral("Voce"), this);
    m_voce = new QCheckBox(QStringLiteral("&Leggi ad alta voce domande e risposte"), voce);
    m_voce->setObjectName(QStringLiteral("VoceAttiva"));
    m_voce->setChecked(imp.voce.attiva);
    m_velocita = new QComboBox(voce);
    m_velocita->setObjectName(QStringLiteral("VoceVelocita"));
    m_velocita->addItems({QStringLiteral("più lenta"), QStringLiteral("normale"), QStringLiteral("più veloce")});
    // The speed -1, 0 or 1 maps to index 0, 1 or 2; impostazioni() subtracts 1 to map it back.
    m_velocita->setCurrentIndex(imp.voce.velocita + 1);
    // What this PC lacks for the voice (a synthesiser, a language), as the voice itself tells it.
    m_statoVoce = new QLabel(voce);
    m_statoVoce->setObjectName(QStringLiteral("StatoVoce"));
    m_statoVoce->setWordWrap(true);
    // `mancaPerLaVoce` may be empty: no text is asked for, and the label stays hidden, as it does
    // when nothing is missing.
    const QString manca = mancaPerLaVoce ? mancaPerLaVoce() : QString();
    m_statoVoce->setText(manca);
    m_statoVoce->setVisible(!manca.isEmpty());
    auto* formaVoce = new QFormLayout(voce);
    formaVoce->addRow(m_voce);
    formaVoce->addRow(QStringLiteral("&Velocità:"), m_velocita);
    formaVoce->addRow(m_statoVoce);

    // The settings file's path is shown with the platform's separators.
    auto* nota = new QLabel(QStringLiteral("Le impostazioni valgono per questo utente e sono lette da NUMERELLA.1 "
                                           "al prossimo avvio (%1).")
                                .arg(QDir::toNativeSeparators(fileImpostazioniUtente())),
                            this);
    nota->setWordWrap(true);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(registro);
    colonna->addWidget(server);
    colonna->addWidget(voce);
    colonna->addWidget(nota);
    colonna->addWidget(pulsanti);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

Impostazioni DialogoImpostazioni::impostazioni() const
{
    // Starting from m_originali keeps every field the dialog has no widget for.
    Impostazioni imp = m_originali;
    imp.registro.attivo = m_attivo->isChecked();
    imp.registro.conservaGiorni = m_giorni->value();
    // The texts are trimmed, so a host of only blanks is returned empty.
    imp.server.host = m_host->text().trimmed();
    imp.server.porta = m_porta->value();
    imp.server.database = m_database->text().trimmed();
    imp.server.utente = m_utente->text().trimmed();
    imp.server.sslmode = m_sslmode->currentText().trimmed();
    imp.voce.attiva = m_voce->isChecked();
    imp.voce.velocita = m_velocita->currentIndex() - 1;
    return imp;
}

bool DialogoImpostazioni::salva()
{
    // Returns what scriviImpostazioniUtente reports about writing the settings the widgets now
    // show.
    return scriviImpostazioniUtente(impostazioni());
}

} // namespace numerella::docente
